// The end of the HEX file: the configuration words of the project's configuration file and the
// records of an EEPROM HEX file, then one end record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "compiler/frontend/mcu/ConfigValues.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/HexRecords.h"
#include "compiler/linker/P16P18Linker.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// Byte address of the data EEPROM in the HEX image, per family.
constexpr std::array<uint32_t, 3> EepromBase{0x4200, 0x1E000, 0xF00000};

std::string Hex(int64_t value) {
  return "0x" + IntToHex(value, 4);
}

}  // namespace

// Reads the configuration words and writes them as one block from the lowest address, the
// addresses the file leaves out erased (all bits set). A file made for another device writes
// nothing and says so.
void TP16P18Linker::WriteConfigWords() {
  std::vector<TConfigValue> values;
  const std::string& file = FProject->CfgFileName;
  if (LoadConfigValues(file, FProject->DeviceName, values) != 0) {
    const std::string bare = ExtractBareFileName(FProject->ProjectFileName) + ".cfg";
    if (!FileExists(ResolvePathCase(file)))
      Hint(TLinkMessage::FileNotFound, 1, "", bare, "");
    else
      Warning(TLinkMessage::Text, 1, "",
              "Configuration file '" + bare + "' is unreadable or not made for " + FProject->DeviceName +
                  "; no configuration words written");
    return;
  }
  if (values.empty() || !CheckConfigValues(values)) return;
  std::stable_sort(values.begin(), values.end(),
                   [](const TConfigValue& a, const TConfigValue& b) { return a.Address < b.Address; });
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i].Address == values[i - 1].Address) {
      Error(TLinkMessage::Text, 1, "",
            "Configuration word at " + Hex(values[i].Address) + " is given twice in '" + ExtractFileName(file) + "'");
      return;
    }
  const uint32_t unit = Family() == 2 ? 1 : 2;
  // The PIC16 configuration lies below 64 KB; the others always name their upper address.
  if (Family() != 0) FHexUpperAddress = -1;
  THexWriter hex(FHexLines, FHexUpperAddress);
  hex.Begin(static_cast<uint32_t>(values.front().Address) * unit);
  int32_t address = values.front().Address;
  for (const TConfigValue& v : values) {
    for (; address <= v.Address; ++address) {
      const auto value = static_cast<uint32_t>(address == v.Address ? v.Value : -1);
      std::array<uint8_t, 2> bytes{static_cast<uint8_t>(value & 0xFF),
                                   static_cast<uint8_t>((value >> 8) & 0xFF)};
      hex.Put(std::span<const uint8_t>(bytes.data(), unit));
    }
  }
}

// Every entry names an integer address within the device's configuration words and a value that
// fits a word (14 bits on the PIC16 families, a byte on PIC18); the first one that does not is an
// error naming it.
bool TP16P18Linker::CheckConfigValues(const std::vector<TConfigValue>& values) {
  const int32_t widest = Family() == 2 ? 0xFF : 0x3FFF;
  // The PIC18 configuration bytes start at 0x300000 even where the description leaves out the
  // first, unimplemented ones.
  const int64_t first = Family() == 2 ? FMcu->ConfigRange.RangeStart & ~int64_t{0xF} : FMcu->ConfigRange.RangeStart;
  const int64_t last = FMcu->ConfigRange.RangeEnd;
  for (const TConfigValue& v : values) {
    std::string why;
    if (!v.Parsed)
      why = "is not an address and a value";
    else if (!FMcu->HasConfig || v.Address < first || v.Address > last)
      why = "names an address outside the configuration words of " + FProject->DeviceName +
            (FMcu->HasConfig ? " (" + Hex(first) + " to " + Hex(last) + ")" : "");
    else if (v.Value < 0 || v.Value > widest)
      why = "has a value wider than the configuration word (at most " + Hex(widest) + ")";
    else
      continue;
    Error(TLinkMessage::Text, 1, "",
          "Configuration entry '" + v.Entry + "' in '" + ExtractFileName(FProject->CfgFileName) + "' " + why);
    return false;
  }
  return true;
}

// Appends the EEPROM file's records after checking each one; its end record is replaced by the
// linker's own.
void TP16P18Linker::MergeEepromHex() {
  const std::string& file = FProject->EepromHexFile;
  TStringList lines;
  const std::string path = ResolvePathCase(file);
  if (!FileExists(path) || !lines.LoadFromFile(path)) {
    Hint(TLinkMessage::FileNotFound, 1, "", file, "");
    return;
  }
  const uint32_t base = EepromBase[Family()];
  const uint32_t end = base + static_cast<uint32_t>(FMcu->EepromRange.Size()) * (Family() == 2 ? 1 : 2);
  uint32_t upper = base & 0xFFFF0000;
  TStringList merged;
  // The file's records count from the EEPROM's upper address unless it names its own.
  if (Family() != 0 && (lines.Count() == 0 || !lines[0].starts_with(":02000004")))
    merged.Add(HexExtendedAddressRecord(upper >> 16));
  // What each EEPROM byte was given: records may overlap only where they agree.
  std::vector<int16_t> given(end - base, -1);
  const auto fail = [&](int line, const std::string& why) {
    Error(TLinkMessage::Text, line + 1, file, "EEPROM HEX file '" + ExtractFileName(file) + "': " + why);
  };
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i].empty()) continue;
    const std::optional<THexRecord> record = ParseHexRecord(lines[i]);
    if (!record || (record->Type != 0 && record->Type != 1 && record->Type != 4) ||
        (record->Type == 4 && record->Data.size() != 2))
      return fail(i, "line " + IntToStr(i + 1) + " is not a valid record");
    if (record->Type == 1) break;
    if (record->Type == 4) {
      upper = static_cast<uint32_t>(record->Data[0] << 24 | record->Data[1] << 16);
    } else {
      const uint32_t first = upper | record->Address;
      if (!FMcu->HasEeprom || first < base || first + record->Data.size() > end)
        return fail(i, "data at " + Hex(first) + " lies outside the EEPROM");
      for (std::size_t k = 0; k < record->Data.size(); ++k) {
        const uint32_t address = first + static_cast<uint32_t>(k);
        int16_t& byte = given[address - base];
        if (byte >= 0 && byte != record->Data[k])
          return fail(i, "data at " + Hex(address) + " is given twice with different values");
        byte = record->Data[k];
      }
    }
    merged.Add(lines[i]);
  }
  FHexLines.AddStrings(merged);
}

}  // namespace vel
