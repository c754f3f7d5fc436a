// Writing ".vdev" definitions and ".vrsc" definition units.
#include "tools/mcugen/DefinitionWriter.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tools/mcugen/RuntimeUnits.h"
#include "tools/mcugen/SupplyVoltage.h"

namespace vel {

namespace {

// Rename rule of the definition units: a register, bit or constant whose name the language
// reserves is declared with "_" appended (TO -> TO_, IN -> IN_). A name that holds a digit or
// "_" is never reserved, so the renamed one is free, and so is the "<name>_bit" of a bit.
// Reserved are the keywords (also those recognised only in some contexts), the built-in type
// names and the names of the built-in routines, all compared without regard to case.
constexpr std::string_view ReservedNames[] = {
    // keywords
    "ABSOLUTE", "ABSTRACT", "ALIGNED", "AND", "ARRAY", "AS", "ASM", "ASSEMBLER", "AT", "ATOMIC", "BDATA",
    "BEGIN", "CASE", "CCM", "CLASS", "CODE", "COMPACT", "CONST", "CONSTRUCTOR", "DATA", "DEFAULT",
    "DESTRUCTOR", "DIV", "DMA", "DO", "DOWNTO", "DYNAMIC", "ELSE", "END", "EXCEPT", "EXPORT", "EXPORTS",
    "EXTERNAL", "FAR", "FILE", "FINALLY", "FOR", "FORWARD", "FUNCTION", "GOTO", "ICS", "IDATA", "IF",
    "ILEVEL", "IMPLEMENTATION", "IN", "INHERITED", "INITIALIZATION", "INLINE", "INTERFACE", "IO", "IS", "IV",
    "LABEL", "LARGE", "LDM", "LIBRARY", "MESSAGE", "MOD", "NEAR", "NOT", "OBJECT", "OCRAM", "OF", "ON", "OR",
    "ORG", "OUT", "OVERRIDE", "PACKED", "PASCAL", "PDATA", "PRIVATE", "PROCEDURE", "PROGRAM", "PROPERTY",
    "PROTECTED", "PSVMEM", "PUBLIC", "PUBLISHED", "RAISE", "RECORD", "REGISTER", "REPEAT", "RX", "SET", "SFR",
    "SHL", "SHR", "SMALL", "STRING", "THEN", "TO", "TRY", "TYPE", "UNIT", "UNTIL", "USES", "VAR", "VIRTUAL",
    "VOLATILE", "WHILE", "WITH", "XDATA", "XOR", "YDATA", "CDECL", "STDCALL", "FINALIZATION", "SAFECALL",
    "DISPID", "THREADVAR", "AUTOMATED", "DISPINTERFACE", "RESOURCESTRING", "STRINGRESOURCE", "OVERLOAD",
    "REINTRODUCE", "DEPRECATED", "PLATFORM", "FINAL", "SEALED", "HELPER", "OPERATOR", "PACKAGE", "CONTAINS",
    "REQUIRES", "READ", "WRITE", "STORED", "NODEFAULT", "READONLY", "WRITEONLY", "IMPLEMENTS", "INDEX",
    "NAME", "NIL", "TRUE", "FALSE",
    // built-in types
    "BIT", "SBIT", "BYTE", "SHORT", "CHAR", "BOOLEAN", "WORD", "INTEGER", "DWORD", "LONGINT", "REAL",
    "DOUBLE",
    // built-in routines
    "DELAY_MS", "DELAY_US", "CLOCK_KHZ", "CLOCK_MHZ", "NOP", "INC", "DEC", "LO", "HI", "HIGHER", "HIGHEST",
    "EXIT", "CHR", "ORD", "SETFUNCCALL", "SETBIT", "CLEARBIT", "TESTBIT", "SIZEOF", "ORGALL", "RESET",
    "CLRWDT", "GETVERSION", "GETDATETIME", "DISABLECONTEXTSAVING", "GOSUB", "SLEEP", "RETURN", "SETORG",
    "DOGETVERSION", "DOGETDATETIME", "LOWORD", "HIWORD", "NEW", "DISPOSE", "SETHANDLERTABLESIZE", "GETMEM",
    "FREEMEM"};

std::string Hex(int64_t value, int digits = 4) {
  return "0x" + IntToHex(value, digits);
}

void Pair(std::string& out, std::string_view indent, std::string_view element, const TAddressRange& r) {
  out += std::string(indent) + "<" + std::string(element) + "><MIN_ADDR>" + Hex(r.Start) +
         "</MIN_ADDR><MAX_ADDR>" + Hex(r.End) + "</MAX_ADDR></" + std::string(element) + ">\n";
}

// Names already declared in a unit, compared without regard to case.
class TNameSet {
 public:
  bool Add(const std::string& name) { return FNames.insert(UpperCase(name)).second; }

 private:
  std::set<std::string> FNames;
};

std::string Dollar(int64_t value) {
  return Joined("$", IntToHex(value, 4));
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// <CFG><CFGBITS>: COUNT and CFGBITS0.. one per register; each with its FIELD list (COUNT,
// FIELD0..), each field with its SETTING list (COUNT, SETTING0..).
void ConfigBits(std::string& out, const std::vector<TConfigRegister>& registers) {
  out += "  <CFG>\n    <CFGBITS>\n      <COUNT>" + std::to_string(registers.size()) + "</COUNT>\n";
  for (std::size_t r = 0; r < registers.size(); ++r) {
    const TConfigRegister& reg = registers[r];
    const std::string word = Joined("CFGBITS", std::to_string(r));
    out += "      <" + word + ">\n        <SKEY>" + Escaped(reg.Key) + "</SKEY>\n        <WADDR>" +
           Dollar(reg.Address) + "</WADDR>\n        <WUNUSED>" + Dollar(reg.UnusedMask) +
           "</WUNUSED>\n        <FIELD>\n          <COUNT>" + std::to_string(reg.Fields.size()) +
           "</COUNT>\n";
    for (std::size_t f = 0; f < reg.Fields.size(); ++f) {
      const TConfigField& field = reg.Fields[f];
      const std::string name = Joined("FIELD", std::to_string(f));
      out += "          <" + name + ">\n            <SKEY>" + Escaped(field.Key) + "</SKEY><SDESC>" +
             Escaped(field.Description) + "</SDESC><WMASK>" + Dollar(field.Mask) +
             "</WMASK><WINIT>-1</WINIT><SFLAGS></SFLAGS>\n            <SETTING>\n              <COUNT>" +
             std::to_string(field.Settings.size()) + "</COUNT>\n";
      for (std::size_t s = 0; s < field.Settings.size(); ++s) {
        const TConfigSetting& setting = field.Settings[s];
        const std::string element = Joined("SETTING", std::to_string(s));
        out += "              <" + element + "><WREQ>" + Dollar(field.Mask) + "</WREQ><WVALUE>" +
               Dollar(setting.Value) + "</WVALUE><SDESC>" + Escaped(setting.Description) + "</SDESC></" +
               element + ">\n";
      }
      out += "            </SETTING>\n          </" + name + ">\n";
    }
    out += "        </FIELD>\n      </" + word + ">\n";
  }
  out += "    </CFGBITS>\n  </CFG>\n";
}

// The in-circuit debugger's element, by family: its hardware breakpoints, the first program
// address of its executive (none inside program memory on the enhanced core, which keeps it in
// test memory) and the RAM it claims in a debug build: the top of the first RAM range on the
// mid-range core, the top of the general-purpose RAM on PIC18.
void IcdElement(std::string& out, const TDevice& device) {
  int32_t breakpoints = 1;
  int64_t start = device.RomEnd + 1;
  std::optional<TAddressRange> claimed;
  switch (device.Family) {
    case TDeviceFamily::PIC16:
      start = device.RomEnd - 0xFF;
      if (!device.Ram.empty() && device.Ram[0].End - device.Ram[0].Start >= 31)
        claimed = TAddressRange{device.Ram[0].End - 10, device.Ram[0].End};
      break;
    case TDeviceFamily::PIC16_Enh:
      breakpoints = 3;
      break;
    case TDeviceFamily::PIC18:
      breakpoints = 3;
      start = device.RomEnd + 1 - 0x240;
      if (device.GprEnd >= 0x100) claimed = TAddressRange{device.GprEnd - 12, device.GprEnd - 1};
      break;
  }
  out += "  <ICD>\n    <HWBRKPNO>" + std::to_string(breakpoints) + "</HWBRKPNO>\n    <START_ADDR>" +
         Hex(start) + "</START_ADDR>\n";
  if (claimed) Pair(out, "    ", "BADRAM", *claimed);
  out += "  </ICD>\n";
}

}  // namespace

std::string PascalName(std::string_view name) {
  const std::string upper = UpperCase(name);
  const bool reserved =
      std::find(std::begin(ReservedNames), std::end(ReservedNames), upper) != std::end(ReservedNames);
  return reserved ? std::string(name) + "_" : std::string(name);
}

std::string DefinitionText(const TDevice& device, const std::vector<std::string>& libraries) {
  const TFamilyRules& rules = RulesOf(device.Family);
  const bool pic18 = device.Family == TDeviceFamily::PIC18;
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MCU_DEFINITION>\n";
  Pair(out, "  ", "ROM", {0, device.RomEnd});
  out += "  <RAM>\n";
  for (const TAddressRange& r : device.Ram) Pair(out, "    ", "RANGE", r);
  out += "  </RAM>\n";
  for (std::size_t bank = 0; bank < device.Banks.size(); ++bank) {
    out += "  <BANK><NUMBER>" + std::to_string(bank) + "</NUMBER><MIN_ADDR>" + Hex(device.Banks[bank].Start) +
           "</MIN_ADDR><MAX_ADDR>" + Hex(device.Banks[bank].End) + "</MAX_ADDR></BANK>\n";
  }
  if (pic18) {
    out += "  <GPREND>" + Hex(device.GprEnd) + "</GPREND>\n";
    out += "  <ACCESSBANK>" + std::to_string(device.AccessBank) + "</ACCESSBANK>\n";
  }
  out += "  <IVT>\n";
  for (int32_t i = 0; i < rules.VectorCount; ++i) {
    out += "    <VECTOR><ADDRESS>" + Hex(rules.Vectors[i].Address) + "</ADDRESS><NAME>" +
           rules.Vectors[i].Name + "</NAME></VECTOR>\n";
  }
  out += "  </IVT>\n";
  // The PIC16 loaders read "max", the PIC18 loader "MAX".
  const char* depth = pic18 ? "MAX" : "max";
  out += std::string("  <CALLSTACK><") + depth + ">" + std::to_string(rules.CallStackDepth) + "</" + depth +
         "></CALLSTACK>\n";
  Pair(out, "  ", "RX", device.Rx);
  out += "  <LIBRARIES>\n";
  for (const std::string_view alias : kSystemLibraryAliases) {
    out += "    <LIBRARY><TYPE>SYSTEM</TYPE><FILE>__Lib_" + std::string(alias) + "</FILE><ALIAS>" + std::string(alias) +
           "</ALIAS></LIBRARY>\n";
  }
  for (const std::string& unit : libraries)
    out += "    <LIBRARY><TYPE>USER</TYPE><FILE>" + unit + "</FILE><ALIAS>" + LibraryAlias(unit) + "</ALIAS></LIBRARY>\n";
  out += "  </LIBRARIES>\n";
  for (const TAddressRange& r : device.BadRam) Pair(out, "  ", "BADRAM", r);
  for (const std::vector<TAddressRange>& group : device.MappedGroups) {
    out += "  <MAPPEDMEMORY>\n";
    for (const TAddressRange& r : group) {
      out += "    <MIN_ADDR>" + Hex(r.Start) + "</MIN_ADDR><MAX_ADDR>" + Hex(r.End) + "</MAX_ADDR>\n";
    }
    out += "  </MAPPEDMEMORY>\n";
  }
  if (device.EepromSize) Pair(out, "  ", "EEPROM", {0, *device.EepromSize - 1});
  if (const std::optional<TSupplyVoltage> vdd = SupplyVoltageOf(device.Name)) {
    out += std::string("  <VDD><RANGE><MIN>") + vdd->Low + "</MIN><MAX>" + vdd->High +
           "</MAX></RANGE><NOMINAL>" + vdd->Nominal + "</NOMINAL></VDD>\n";
  }
  IcdElement(out, device);
  ConfigBits(out, device.Config);
  out += "</MCU_DEFINITION>\n";
  return out;
}

// unit P16F877A;
// const W = 0; register; ...                       operand constants (plain assembler names)
//       ICS_AUTO = 0; ICS_OFF = 3;                  the "ics" modes of interrupt handlers
// var PORTA: byte; absolute 0x0005; volatile; sfr;  registers (pairs as word)
//     R0: byte; absolute 0x0070; volatile; rx;      working registers
// const RA0 = 0; register; ...                     bit numbers
// var RA0_bit: sbit at PORTA.0;                     bits
// implementation
// end.
std::string UnitText(const TDevice& device) {
  TNameSet declared;
  std::string constants;
  for (const TEquate& c : device.Constants) {
    const std::string name = PascalName(c.Name);
    if (declared.Add(name)) constants += "  " + name + " = " + std::to_string(c.Value) + "; register;\n";
  }
  for (const auto& [name, mode] : {std::pair{"ICS_AUTO", 0}, std::pair{"ICS_OFF", 3}})
    if (declared.Add(name)) constants += "  " + std::string(name) + " = " + std::to_string(mode) + ";\n";
  std::string registers;
  std::vector<std::pair<std::string, std::string>> registerNames;  // header name, declared name
  for (const TSfr& sfr : device.Registers) {
    const std::string name = PascalName(sfr.Name);
    if (!declared.Add(name)) continue;
    registerNames.emplace_back(sfr.Name, name);
    registers += "  " + name + ": " + (sfr.Size == 2 ? "word" : "byte") + "; absolute " + Hex(sfr.Address) +
                 "; volatile; sfr;\n";
  }
  for (int64_t i = 0; i < device.Rx.End - device.Rx.Start + 1; ++i) {
    const std::string name = Joined("R", std::to_string(i));
    if (declared.Add(name)) {
      registers += "  " + name + ": byte; absolute " + Hex(device.Rx.Start + i) + "; volatile; rx;\n";
    }
  }
  std::string bitNumbers;
  for (const TBitGroup& group : device.BitGroups) {
    for (const TEquate& bit : group.Bits) {
      const std::string name = PascalName(bit.Name);
      if (declared.Add(name)) bitNumbers += "  " + name + " = " + std::to_string(bit.Value) + "; register;\n";
    }
  }
  std::string bits;
  for (const TBitGroup& group : device.BitGroups) {
    auto reg = std::find_if(registerNames.begin(), registerNames.end(),
                            [&](const auto& entry) { return entry.first == group.Register; });
    if (reg == registerNames.end()) continue;
    for (const TEquate& bit : group.Bits) {
      const std::string name = bit.Name + "_bit";
      if (declared.Add(name))
        bits += "  " + name + ": sbit at " + reg->second + "." + std::to_string(bit.Value) + ";\n";
    }
  }
  // An empty section would not parse: only sections with declarations are written.
  std::string out = "// Registers of the " + device.Name + ", generated from gputils' processor header.\n";
  out += "unit " + device.Name + ";\n";
  if (!constants.empty()) out += "\nconst\n" + constants;
  if (!registers.empty()) out += "\nvar\n" + registers;
  if (!bitNumbers.empty()) out += "\nconst\n" + bitNumbers;
  if (!bits.empty()) out += "\nvar\n" + bits;
  out += "\nimplementation\n\nend.\n";
  return out;
}

}  // namespace vel
