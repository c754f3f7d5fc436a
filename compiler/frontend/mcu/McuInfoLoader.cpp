// Reading ".vdev" definition files (XML) into the MCU description.
#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileBuffer.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

// A required element is missing: the family's main parse step ends with one counted error.
struct EMissingElement : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Definitions never describe more than 64 KB of data memory or 4096 banks; anything larger is
// refused rather than expanded into millions of 256-byte pieces.
constexpr int64_t MaxRangeBytes = 0x10000;
constexpr int32_t MaxBankNumber = 4095;

pugi::xml_node Required(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node node = parent.child(name);
  if (!node) throw EMissingElement(name);
  return node;
}

bool TryInteger(const pugi::xml_node& node, int32_t& value) {
  return node && TryStrToInt(node.text().get(), value);
}

// MIN_ADDR and MAX_ADDR; a missing or non-integer text gives 0.
TRange ReadPair(const pugi::xml_node& node) {
  int32_t low = 0;
  int32_t high = 0;
  if (!TryInteger(node.child("MIN_ADDR"), low)) low = 0;
  if (!TryInteger(node.child("MAX_ADDR"), high)) high = 0;
  TRange range;
  range.SetRange(low, high);
  return range;
}

TRamRange MakeRamRange(int64_t start, int64_t end) {
  TRamRange range;
  range.SetRange(start, end);
  return range;
}

// Pieces of at most 256 bytes.
std::vector<TRamRange> SplitRange(int64_t start, int64_t end) {
  std::vector<TRamRange> pieces;
  while (end - start + 1 > TRamRange::MapBits) {
    pieces.push_back(MakeRamRange(start, start + TRamRange::MapBits - 1));
    start += TRamRange::MapBits;
  }
  pieces.push_back(MakeRamRange(start, end));
  return pieces;
}

// Consecutive siblings named `name`, from the first such child of `parent`.
template <typename F>
void ForEachSibling(const pugi::xml_node& parent, const char* name, F&& visit) {
  for (pugi::xml_node node = parent.child(name); node && std::string_view(node.name()) == name;
       node = node.next_sibling()) {
    if (!visit(node)) return;
  }
}

// Exchange sort by address, as the vector lists have always been sorted.
void SortByAddress(std::vector<TMcuVector>& vectors) {
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    for (std::size_t j = i + 1; j < vectors.size(); ++j) {
      if (vectors[j].Address < vectors[i].Address) std::swap(vectors[i], vectors[j]);
    }
  }
}

// Each element's NAME with the number under `key`, sorted by it; an element without the number is skipped.
void ReadVectorList(const pugi::xml_node& list, const char* key, std::vector<TMcuVector>& vectors) {
  for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
    if (entry.type() != pugi::node_element) continue;
    int32_t number = 0;
    if (!TryInteger(entry.child(key), number)) continue;
    vectors.push_back({.Name = Required(entry, "NAME").text().get(), .Address = number});
  }
  SortByAddress(vectors);
}

}  // namespace

// ---- shared steps ----

int32_t TMcuInfoPIC::ReadInteger(const pugi::xml_node& node, int32_t fallback, bool countError) {
  int32_t value = 0;
  if (TryInteger(node, value)) return value;
  if (countError) AddError();
  return fallback;
}

static bool AppendSplit(TMcuInfoPIC& mcu, TRangeArray& target, const TRange& range) {
  if (range.Size() > MaxRangeBytes) {
    mcu.AddError();
    return false;
  }
  for (TRamRange& piece : SplitRange(range.RangeStart, range.RangeEnd)) target.push_back(piece);
  return true;
}

void TMcuInfoPIC::ReadRamRanges(const pugi::xml_node& ram) {
  SelectMemorySpace(0);
  for (pugi::xml_node child = ram.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) AppendSplit(*this, RamRanges, ReadPair(child));
  }
}

// BANK elements: NUMBER and an address pair each; a bank over 256 bytes is split, its further
// pieces appended. A bad NUMBER is counted and ends the list.
void TMcuInfoPIC::ReadBanks(const pugi::xml_node& root) {
  ForEachSibling(root, "BANK", [&](const pugi::xml_node& bank) {
    int32_t number = 0;
    if (!TryInteger(Required(bank, "NUMBER"), number) || number < 0 || number > MaxBankNumber) {
      AddError();
      return false;
    }
    const TRange range = ReadPair(bank);
    if (range.Size() > MaxRangeBytes) {
      AddError();
      return false;
    }
    std::vector<TRamRange> pieces = SplitRange(range.RangeStart, range.RangeEnd);
    if (Banks.size() < static_cast<std::size_t>(number) + 1) Banks.resize(number + 1);
    Banks[number] = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i) Banks.push_back(pieces[i]);
    return true;
  });
  SelectMemorySpace(0);
}

void TMcuInfoPIC::ReadVectors(const pugi::xml_node& ivt) {
  ReadVectorList(ivt, "ADDRESS", Vectors);
}

void TMcuInfoPIC::ReadRx(const pugi::xml_node& rx) {
  AppendSplit(*this, RxRanges, ReadPair(rx));
}

void TMcuInfoPIC::ReadLibraries(const pugi::xml_node& libraries) {
  for (pugi::xml_node entry = libraries.first_child(); entry; entry = entry.next_sibling()) {
    if (entry.type() != pugi::node_element) continue;
    const pugi::xml_node type = entry.child("TYPE");
    const pugi::xml_node file = entry.child("FILE");
    const pugi::xml_node alias = entry.child("ALIAS");
    if (!type || !file || !alias) {
      AddError();
      return;
    }
    const std::string fileName = file.text().get();
    if (Trim(fileName).empty()) AddError();
    if (SameText(type.text().get(), "SYSTEM")) {
      SystemLibraryFiles.Add(fileName);
      SystemLibraryAliases.Add(alias.text().get());
    } else {
      const int32_t index = LibraryFiles.Add(fileName);
      LibraryAliases.push_back({.Alias = alias.text().get(), .FileIndex = index});
    }
  }
}

void TMcuInfoPIC::ReadIcd(const pugi::xml_node& icd, std::vector<TRange>& icdRanges, bool countErrors) {
  const pugi::xml_node breakpoints = icd.child("HWBRKPNO");
  const pugi::xml_node start = icd.child("START_ADDR");
  if (breakpoints) HwBreakpoints = ReadInteger(breakpoints, HwBreakpoints, countErrors);
  if (start) IcdStartAddress = ReadInteger(start, IcdStartAddress, countErrors);
  ForEachSibling(icd, "BADRAM", [&](const pugi::xml_node& bad) {
    icdRanges.push_back(ReadPair(bad));
    return true;
  });
  IcdInfoComplete = breakpoints && start;
}

void TMcuInfoPIC::ReadBadRam(const pugi::xml_node& root) {
  ForEachSibling(root, "BADRAM", [&](const pugi::xml_node& bad) {
    AppendSplit(*this, Excluded[0], ReadPair(bad));
    return true;
  });
}

void TMcuInfoPIC::ReadEeprom(const pugi::xml_node& eeprom) {
  const TRange range = ReadPair(eeprom);
  EepromRange.SetRange(range.RangeStart, range.RangeEnd);
  HasEeprom = true;
}

// The span of the configuration words' addresses (CFGBITS/CFGBITSn/WADDR).
void TMcuInfoPIC::ReadConfigAddresses(const pugi::xml_node& cfg) {
  for (pugi::xml_node word = cfg.child("CFGBITS").first_child(); word; word = word.next_sibling()) {
    int32_t address = 0;
    if (!TryInteger(word.child("WADDR"), address)) continue;
    if (!HasConfig)
      ConfigRange.SetRange(address, address);
    else
      ConfigRange.SetRange(std::min<int64_t>(ConfigRange.RangeStart, address),
                           std::max<int64_t>(ConfigRange.RangeEnd, address));
    HasConfig = true;
  }
}

// Each optional element on its own: a failure inside one counts an error and stops only it.
template <typename F>
static void ReadOptional(TMcuInfoPIC& mcu, const pugi::xml_node& node, F&& read) {
  if (!node) return;
  try {
    read(node);
  } catch (const std::exception&) {
    mcu.AddError();
  }
}

std::unique_ptr<TMcuInfoPIC> CreateMcuInfo(std::string_view deviceName) {
  switch (DeviceFamily(deviceName)) {
    case TPicFamily::PIC18:
      return std::make_unique<TMcuInfoPIC18>();
    case TPicFamily::PIC16_Enh:
      return std::make_unique<TMcuInfoPIC16_Enh>();
    default:
      return std::make_unique<TMcuInfoPIC16>();
  }
}

bool TMcuInfoPIC::LoadFromFile(const std::string& fileName) {
  const std::string bare = ExtractBareFileName(fileName);
  Family = static_cast<uint8_t>(DeviceFamily(bare));
  IsPic18 = Family == static_cast<uint8_t>(TPicFamily::PIC18);
  ClearDefinition();
  const std::string path = ResolvePathCase(fileName);
  if (!FileExists(path)) return false;
  try {
    // Parsed in place: the document points into the buffer, which outlives it.
    TFileBuffer bytes;
    pugi::xml_document document;
    const pugi::xml_node root =
        bytes.Read(path) && document.load_buffer_inplace(bytes.Data(), bytes.View().size())
            ? document.document_element()
            : pugi::xml_node();
    if (!root) {
      AddError();
      return false;
    }
    Parse(root);
  } catch (const std::exception&) {
    AddError();
    return false;
  }
  Loaded = ErrorCount == 0;
  return Loaded;
}

// ---- PIC16 and enhanced PIC16 ----

void TMcuInfoPIC16::ReadMainElements(const pugi::xml_node& root) {
  const TRange rom = ReadPair(Required(root, "ROM"));
  const int64_t pages = (rom.RangeEnd + 1) / 2048;
  int64_t start = rom.RangeStart;
  for (int64_t page = 0; page < pages; ++page, start += 2048) {
    TRange range;
    range.SetRange(start, start + 2047);
    RomRanges.push_back(range);
  }
  if (start < rom.RangeEnd) {
    TRange range;
    range.SetRange(start, rom.RangeEnd);
    RomRanges.push_back(range);
  }
  ReadRamRanges(Required(root, "RAM"));
  ReadBanks(root);
  if (Banks.empty()) throw EMissingElement("BANK");
  SfrRanges.push_back(MakeRamRange(0, Banks.back().RangeEnd));
  if (const pugi::xml_node ivt = root.child("IVT")) {
    ReadVectors(ivt);
    if (Vectors.size() >= 2) {
      VectorSpacing = static_cast<int32_t>(Vectors[1].Address - Vectors[0].Address);
      if (VectorSpacing <= 0) AddError();
    }
  }
  if (const pugi::xml_node callStack = root.child("CALLSTACK")) {
    if (const pugi::xml_node max = callStack.child("max")) CallStackDepth = ReadInteger(max, 0, true);
  }
  if (const pugi::xml_node rx = root.child("RX")) ReadRx(rx);
  if (const pugi::xml_node libraries = root.child("LIBRARIES")) ReadLibraries(libraries);
}

void TMcuInfoPIC16::ReadMappedMemory(const pugi::xml_node& root) {
  ForEachSibling(root, "MAPPEDMEMORY", [&](const pugi::xml_node& groupNode) {
    TMappedMemorys group;
    int64_t pending = 0;
    for (pugi::xml_node child = groupNode.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = child.name();
      int32_t value = 0;
      if (name == "MIN_ADDR") {
        if (TryInteger(child, value))
          pending = value;
        else
          AddError();
      } else if (name == "MAX_ADDR") {
        if (!TryInteger(child, value)) {
          AddError();
          continue;
        }
        TMappedMemory item;
        item.Range.SetRange(pending, value);
        group.Items.push_back(item);
      }
    }
    MappedGroups.push_back(std::move(group));
    return true;
  });
}

void TMcuInfoPIC16::Parse(const pugi::xml_node& root) {
  try {
    ReadMainElements(root);
  } catch (const std::exception&) {
    AddError();
    return;
  }
  ReadOptional(*this, root.child("ICD"), [&](const pugi::xml_node& icd) { ReadIcd(icd, IcdExcluded, true); });
  ReadOptional(*this, root.child("BADRAM"), [&](const pugi::xml_node&) { ReadBadRam(root); });
  ReadOptional(*this, root.child("MAPPEDMEMORY"), [&](const pugi::xml_node&) { ReadMappedMemory(root); });
  ReadOptional(*this, root.child("EEPROM"), [&](const pugi::xml_node& eeprom) { ReadEeprom(eeprom); });
  ReadOptional(*this, root.child("CFG"), [&](const pugi::xml_node& cfg) { ReadConfigAddresses(cfg); });
}

// ---- PIC18 ----

void TMcuInfoPIC18::ReadAccessBank(const pugi::xml_node& node) {
  int32_t size = 0;
  if (!TryInteger(node, size)) {
    AddError();
    return;
  }
  AccessLow.SetRange(0, int64_t{size} - 1);
  const int64_t ramEnd = RamRanges.empty() ? 0 : RamRanges.back().RangeEnd;
  const int64_t end = ramEnd > 4095 + 128 ? ramEnd : 4095;
  AccessHigh.SetRange(end + size - 255, end);
}

void TMcuInfoPIC18::ReadMivt(const pugi::xml_node& mivt) {
  ReadVectorList(mivt, "VECTOR", MivtVectors);
}

void TMcuInfoPIC18::ReadMainElements(const pugi::xml_node& root) {
  pugi::xml_node rom = root.child("ROM");
  if (!rom) rom = root.child("EXT_ROM");
  if (rom) RomRanges.push_back(ReadPair(rom));
  if (const pugi::xml_node ram = root.child("RAM")) ReadRamRanges(ram);
  ReadBanks(root);
  if (const pugi::xml_node gprEnd = root.child("GPREND")) {
    GprEnd = ReadInteger(gprEnd, 3840, true);
    SfrRanges.push_back(MakeRamRange(GprEnd, RamRanges.empty() ? 0 : RamRanges.back().RangeEnd));
  }
  if (const pugi::xml_node access = root.child("ACCESSBANK")) ReadAccessBank(access);
  if (const pugi::xml_node rx = root.child("RX")) ReadRx(rx);
  if (const pugi::xml_node max = Required(root, "CALLSTACK").child("MAX")) {
    CallStackDepth = ReadInteger(max, 0, true);
  }
  if (const pugi::xml_node ivt = root.child("IVT")) {
    ReadVectors(ivt);
    VectorSpacing = Vectors.size() < 2 ? 0 : static_cast<int32_t>(Vectors[1].Address - Vectors[0].Address);
    if (VectorSpacing <= 0) AddError();
  }
  if (const pugi::xml_node mivt = root.child("MIVT")) ReadMivt(mivt);
  if (const pugi::xml_node libraries = root.child("LIBRARIES")) ReadLibraries(libraries);
}

void TMcuInfoPIC18::Parse(const pugi::xml_node& root) {
  try {
    ReadMainElements(root);
  } catch (const std::exception&) {
    AddError();
  }
  if (ErrorCount > 0) {
    AddError();
    return;
  }
  ReadOptional(*this, root.child("ICD"),
               [&](const pugi::xml_node& icd) { ReadIcd(icd, IcdExcluded, false); });
  SelectMemorySpace(0);
  ReadOptional(*this, root.child("BADRAM"), [&](const pugi::xml_node&) { ReadBadRam(root); });
  ReadOptional(*this, root.child("EEPROM"), [&](const pugi::xml_node& eeprom) { ReadEeprom(eeprom); });
  ReadOptional(*this, root.child("CFG"), [&](const pugi::xml_node& cfg) { ReadConfigAddresses(cfg); });
  ErrorCount = 0;
}

}  // namespace vel
