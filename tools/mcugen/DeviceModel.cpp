// Memory maps of the devices, from gputils' files and the family rules.
#include "tools/mcugen/DeviceModel.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::array<TVectorRule, 1> Pic16Vectors{{{.Name = "Interrupt", .Address = 0x0004}}};
constexpr std::array<TVectorRule, 2> Pic18Vectors{{
    {.Name = "Interrupt_High", .Address = 0x0008},
    {.Name = "Interrupt_Low", .Address = 0x0018},
}};

// R0..R15 on every family: the code generators use all sixteen (delay counters R10..R13, W saved
// in R15 on interrupt entry). The PIC16 families keep them in common RAM; PIC18 from address 0.
constexpr std::array<TFamilyRules, 3> FamilyRules{{
    {.Family = TDeviceFamily::PIC16,
     .CallStackDepth = 8,
     .BankSize = 128,
     .WorkingRegisters = 16,
     .Vectors = Pic16Vectors.data(),
     .VectorCount = 1},
    {.Family = TDeviceFamily::PIC16_Enh,
     .CallStackDepth = 16,
     .BankSize = 128,
     .WorkingRegisters = 16,
     .Vectors = Pic16Vectors.data(),
     .VectorCount = 1},
    {.Family = TDeviceFamily::PIC18,
     .CallStackDepth = 31,
     .BankSize = 256,
     .WorkingRegisters = 16,
     .Vectors = Pic18Vectors.data(),
     .VectorCount = 2},
}};

static_assert([] {
  for (std::size_t i = 0; i < FamilyRules.size(); ++i) {
    if (static_cast<std::size_t>(FamilyRules[i].Family) != i) return false;
  }
  return true;
}());

// Core registers mirrored into every bank: PIC16 INDF, PCL, STATUS, FSR, PCLATH, INTCON;
// enhanced PIC16 the twelve registers from INDF0 to INTCON.
constexpr std::array<TAddressRange, 3> Pic16CoreMirrors{{{0x00, 0x00}, {0x02, 0x04}, {0x0A, 0x0B}}};
constexpr std::array<TAddressRange, 1> Pic16EnhCoreMirrors{{{0x00, 0x0B}}};

const TEquate* FindEquate(const std::vector<TEquate>& list, std::string_view name) {
  for (const TEquate& e : list) {
    if (e.Name == name) return &e;
  }
  return nullptr;
}

bool HasRegister(const TProcessorHeader& header, std::string_view name, int64_t address) {
  const TEquate* e = FindEquate(header.Registers, name);
  return e && e->Value == address;
}

// Sorted, with overlapping and adjacent ranges joined.
std::vector<TAddressRange> Merge(std::vector<TAddressRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](auto& a, auto& b) { return a.Start < b.Start; });
  std::vector<TAddressRange> merged;
  for (const TAddressRange& r : ranges) {
    if (!merged.empty() && r.Start <= merged.back().End + 1)
      merged.back().End = std::max(merged.back().End, r.End);
    else
      merged.push_back(r);
  }
  return merged;
}

// The ranges without the bytes of `cut`.
std::vector<TAddressRange> Without(const std::vector<TAddressRange>& ranges, const TAddressRange& cut) {
  std::vector<TAddressRange> rest;
  for (const TAddressRange& r : ranges) {
    if (r.End < cut.Start || r.Start > cut.End) {
      rest.push_back(r);
      continue;
    }
    if (r.Start < cut.Start) rest.push_back({r.Start, cut.Start - 1});
    if (r.End > cut.End) rest.push_back({cut.End + 1, r.End});
  }
  return rest;
}

// The compiler tells the enhanced core by the name: four digits at its end once every "LIN"
// is removed (P16F1827, P16LF1829LIN).
bool NamedEnhanced(const std::string& name) {
  const std::string rest = StringReplaceAll(name, "LIN", "");
  return name.size() >= 5 && rest.size() >= 4 &&
         std::all_of(rest.end() - 4, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Mid-range cores have PCLATH at 0x0A; the enhanced core adds BSR at 0x08; baseline has neither.
// A device whose name the compiler would give another family (P12LF1840T39A) is left out.
std::optional<TDeviceFamily> FamilyOf(const std::string& name, const TProcessorHeader& header) {
  if (name.starts_with("P18")) return TDeviceFamily::PIC18;
  if (!HasRegister(header, "PCLATH", 0x0A)) return std::nullopt;
  const bool enhanced = HasRegister(header, "BSR", 0x08);
  if (enhanced != NamedEnhanced(name)) return std::nullopt;
  return enhanced ? TDeviceFamily::PIC16_Enh : TDeviceFamily::PIC16;
}

// Registers in header order; a name that also has <name>L at its address and <name>H after it
// is the pair, declared as one word. PIC18 also gets its FSR pairs FSR0..FSR2.
std::vector<TSfr> RegistersOf(const TProcessorHeader& header, TDeviceFamily family) {
  std::vector<TSfr> registers;
  std::set<std::string> names;
  for (const TEquate& e : header.Registers) {
    if (!names.insert(e.Name).second) continue;
    const TEquate* low = FindEquate(header.Registers, e.Name + "L");
    const TEquate* high = FindEquate(header.Registers, e.Name + "H");
    const bool pair = low && high && low->Value == e.Value && high->Value == e.Value + 1;
    registers.push_back({.Name = e.Name, .Address = e.Value, .Size = pair ? 2 : 1});
  }
  if (family == TDeviceFamily::PIC18) {
    for (const char* pair : {"FSR0", "FSR1", "FSR2"}) {
      const TEquate* low = FindEquate(header.Registers, std::string(pair) + "L");
      if (low && !names.contains(pair)) registers.push_back({.Name = pair, .Address = low->Value, .Size = 2});
    }
  }
  return registers;
}

std::vector<TAddressRange> RangesOf(const TLinkerScript& script, TLkrKind kind, bool wantProtected) {
  std::vector<TAddressRange> ranges;
  for (const TLkrRange& r : script.Ranges) {
    if (r.Kind == kind && r.Protected == wantProtected) ranges.push_back({r.Start, r.End});
  }
  return ranges;
}

// PIC16 families: the first unprotected shared bank holds the working registers when it is big
// enough (common RAM, reachable from every bank), else the start of bank 0's general RAM.
bool PlaceRxPic16(TDevice& device, const TLinkerScript& script, int32_t count) {
  std::vector<TAddressRange> shared = RangesOf(script, TLkrKind::ShareBank, false);
  std::vector<TAddressRange> gpr = Merge(RangesOf(script, TLkrKind::DataBank, false));
  std::vector<TAddressRange> candidates;
  if (!shared.empty()) candidates.push_back(shared.front());
  if (!gpr.empty()) candidates.push_back(gpr.front());
  for (const TAddressRange& r : candidates) {
    if (r.End - r.Start + 1 >= count) {
      device.Rx = {r.Start, r.Start + count - 1};
      return true;
    }
  }
  return false;
}

void MapPic16Mirrors(TDevice& device, const TLinkerScript& script) {
  std::vector<TAddressRange> core;
  for (std::size_t bank = 0; bank < device.Banks.size(); ++bank) {
    const int64_t base = device.Banks[bank].Start;
    if (device.Family == TDeviceFamily::PIC16_Enh) {
      for (const TAddressRange& r : Pic16EnhCoreMirrors) core.push_back({base + r.Start, base + r.End});
    } else {
      for (const TAddressRange& r : Pic16CoreMirrors) core.push_back({base + r.Start, base + r.End});
    }
  }
  device.MappedGroups.push_back(core);
  // Each shared bank: its RAM and the protected ranges that mirror it.
  std::vector<std::string> names;
  for (const TLkrRange& r : script.Ranges) {
    if (r.Kind == TLkrKind::ShareBank && std::find(names.begin(), names.end(), r.Name) == names.end()) {
      names.push_back(r.Name);
    }
  }
  for (const std::string& name : names) {
    std::vector<TAddressRange> group;
    for (const TLkrRange& r : script.Ranges) {
      if (r.Kind == TLkrKind::ShareBank && r.Name == name) group.push_back({r.Start, r.End});
    }
    if (group.size() > 1) device.MappedGroups.push_back(group);
  }
}

void BuildBanks(TDevice& device, int64_t maxRam, int32_t bankSize) {
  const int64_t count = (maxRam + bankSize) / bankSize;
  for (int64_t bank = 0; bank < count; ++bank)
    device.Banks.push_back({bank * bankSize, bank * bankSize + bankSize - 1});
}

bool BuildPic16Map(TDevice& device, const TProcessorHeader& header, const TLinkerScript& script,
                   const TFamilyRules& rules) {
  BuildBanks(device, header.MaxRam, rules.BankSize);
  if (!PlaceRxPic16(device, script, rules.WorkingRegisters)) return false;
  std::vector<TAddressRange> ram = RangesOf(script, TLkrKind::DataBank, false);
  for (const TAddressRange& r : RangesOf(script, TLkrKind::ShareBank, false)) ram.push_back(r);
  device.Ram = Without(Merge(ram), device.Rx);
  // A RAM range must stay inside one bank.
  std::vector<TAddressRange> split;
  for (const TAddressRange& r : device.Ram) {
    int64_t start = r.Start;
    while (start / rules.BankSize != r.End / rules.BankSize) {
      const int64_t bankEnd = (start / rules.BankSize + 1) * rules.BankSize - 1;
      split.push_back({start, bankEnd});
      start = bankEnd + 1;
    }
    split.push_back({start, r.End});
  }
  device.Ram = split;
  device.BadRam = Merge(header.BadRam);
  MapPic16Mirrors(device, script);
  return !device.Ram.empty();
}

bool BuildPic18Map(TDevice& device, const TProcessorHeader& header, const TLinkerScript& script,
                   const TFamilyRules& rules) {
  BuildBanks(device, header.MaxRam, rules.BankSize);
  std::vector<TAddressRange> gpr = RangesOf(script, TLkrKind::DataBank, false);
  for (const TAddressRange& r : RangesOf(script, TLkrKind::AccessBank, false)) {
    gpr.push_back(r);
    device.AccessBank = std::max(device.AccessBank, r.End + 1);
  }
  if (gpr.empty() || device.AccessBank == 0) return false;
  for (const TAddressRange& r : gpr) device.GprEnd = std::max(device.GprEnd, r.End + 1);
  // All of data memory is RAM; what lies between the general-purpose ranges below GPREND
  // (special-function registers, unimplemented bytes) and the working registers are excluded.
  device.Ram = {{0, header.MaxRam}};
  device.Rx = {0, rules.WorkingRegisters - 1};
  std::vector<TAddressRange> bad = header.BadRam;
  bad.push_back(device.Rx);
  int64_t next = 0;
  for (const TAddressRange& r : Merge(gpr)) {
    if (r.Start > next) bad.push_back({next, r.Start - 1});
    next = r.End + 1;
  }
  device.BadRam = Merge(bad);
  return true;
}

}  // namespace

const TFamilyRules& RulesOf(TDeviceFamily family) {
  return FamilyRules[static_cast<std::size_t>(family)];
}

std::optional<TDevice> BuildDevice(const std::string& name, const TProcessorHeader& header,
                                   const TLinkerScript& script, const TFieldTexts& sharedFieldTexts) {
  const std::optional<TDeviceFamily> family = FamilyOf(name, header);
  if (!family || header.MaxRam <= 0) return std::nullopt;
  const TFamilyRules& rules = RulesOf(*family);
  TDevice device;
  device.Name = name;
  device.Family = *family;
  for (const TLkrRange& r : script.Ranges) {
    if (r.Kind == TLkrKind::CodePage && !r.Protected) device.RomEnd = std::max(device.RomEnd, r.End);
    if (r.Kind == TLkrKind::CodePage && StartsText("eedata", r.Name)) device.EepromSize = r.End - r.Start + 1;
  }
  if (device.RomEnd == 0) return std::nullopt;
  const bool mapped = *family == TDeviceFamily::PIC18 ? BuildPic18Map(device, header, script, rules)
                                                      : BuildPic16Map(device, header, script, rules);
  if (!mapped) return std::nullopt;
  device.Constants.push_back({.Name = "W", .Value = 0});
  device.Constants.push_back({.Name = "F", .Value = 1});
  for (const TEquate& e : header.FamilyEquates) {
    if (!StartsText("FSR", e.Name)) device.Constants.push_back(e);
  }
  device.Registers = RegistersOf(header, *family);
  device.BitGroups = header.BitGroups;
  device.Config = ConfigRegistersOf(header, *family, sharedFieldTexts);
  return device;
}

}  // namespace vel
