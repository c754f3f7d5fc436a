// Reading ".vdev" definition files (XML) into the MCU description.
#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/mcu/McuInfoDocument.h"
#include "compiler/frontend/symbols/SymbolRules.h"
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
// ReadBanks sizes its list by the highest NUMBER, so this bound also limits the memory one BANK
// element can claim.
constexpr int32_t MaxBankNumber = 4095;

// The exception carries only the element's name; the Parse methods catch it and turn it into a
// counted error.
pugi::xml_node Present(const pugi::xml_node& node, const char* name) {
  if (!node) throw EMissingElement(name);
  return node;
}

pugi::xml_node Required(const pugi::xml_node& parent, const char* name) {
  return Present(parent.child(name), name);
}

// Looks the name up in the document's index of root children instead of walking the root again.
pugi::xml_node Required(const TMcuDocument& document, const char* name) {
  return Present(document.Child(name), name);
}

bool TryInteger(const pugi::xml_node& node, int32_t& value) {
  // A missing node gives false before any conversion, leaving `value` as it was.
  return node && TryStrToInt(node.text().get(), value);
}

// MIN_ADDR and MAX_ADDR; a missing or non-integer text gives 0.
TRange ReadPair(const pugi::xml_node& node) {
  int32_t low = 0;
  int32_t high = 0;
  // Zero is set again so that the result does not depend on what a failed conversion leaves
  // behind.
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

// Appends start..end in pieces of at most 256 bytes.
void AppendPieces(TRangeArray& target, int64_t start, int64_t end) {
  // 0..599 becomes 0..255, 256..511 and, after the loop, 512..599. A range of exactly 256 bytes
  // stays in one piece.
  for (; end - start + 1 > TRamRange::MapBits; start += TRamRange::MapBits)
    target.push_back(MakeRamRange(start, start + TRamRange::MapBits - 1));
  target.push_back(MakeRamRange(start, end));
}

// `first`, the first element named `name`, and its consecutive siblings of that name.
template <typename F>
void ForEachSibling(const pugi::xml_node& first, const char* name, F&& visit) {
  // The run ends at the first sibling with another name; elements of this name further on are not
  // visited.
  for (pugi::xml_node node = first; node && std::string_view(node.name()) == name;
       node = node.next_sibling()) {
    if (!visit(node)) return;
  }
}

// Exchange sort by address, as the vector lists have always been sorted.
void SortByAddress(std::vector<TMcuVector>& vectors) {
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    for (std::size_t j = i + 1; j < vectors.size(); ++j) {
      // Equal addresses can change their order: with A and B at 2 and C at 1, C swaps with A and
      // the result is C, B, A. A stable sort would list them differently.
      if (vectors[j].Address < vectors[i].Address) std::swap(vectors[i], vectors[j]);
    }
  }
}

// Each element's NAME with the number under `key`, sorted by it; an element without the number is skipped.
void ReadVectorList(const pugi::xml_node& list, const char* key, std::vector<TMcuVector>& vectors) {
  for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
    if (entry.type() != pugi::node_element) continue;
    int32_t number = 0;
    // The number is tested before NAME, so an entry without a number is skipped quietly, while a
    // numbered one without NAME throws and leaves the list unsorted.
    if (!TryInteger(entry.child(key), number)) continue;
    vectors.push_back({.Name = Required(entry, "NAME").text().get(), .Address = number});
  }
  SortByAddress(vectors);
}

}  // namespace

// ---- shared steps ----

int32_t TMcuInfoPIC::ReadInteger(const pugi::xml_node& node, int32_t fallback, bool countError) {
  int32_t value = 0;
  // A missing element and a text that is no integer are treated alike: both give the fallback and,
  // if asked, a counted error.
  if (TryInteger(node, value)) return value;
  if (countError) AddError();
  return fallback;
}

static bool AppendSplit(TMcuInfoPIC& mcu, TRangeArray& target, const TRange& range) {
  // The size is checked before splitting, so a huge range costs one error and appends nothing.
  if (range.Size() > MaxRangeBytes) {
    mcu.AddError();
    return false;
  }
  AppendPieces(target, range.RangeStart, range.RangeEnd);
  return true;
}

void TMcuInfoPIC::ReadRamRanges(const pugi::xml_node& ram) {
  SelectMemorySpace(0);
  for (pugi::xml_node child = ram.first_child(); child; child = child.next_sibling()) {
    // Each child element is taken as an address pair whatever its name. An oversized one is
    // counted and the following ones are still read.
    if (child.type() == pugi::node_element) AppendSplit(*this, RamRanges, ReadPair(child));
  }
}

// BANK elements: NUMBER and an address pair each; a bank over 256 bytes is split, its further
// pieces appended. A bad NUMBER is counted and ends the list.
void TMcuInfoPIC::ReadBanks(const pugi::xml_node& first) {
  ForEachSibling(first, "BANK", [&](const pugi::xml_node& bank) {
    int32_t number = 0;
    // A missing NUMBER throws and so ends the whole main step, while a bad one only ends this
    // list.
    if (!TryInteger(Required(bank, "NUMBER"), number) || number < 0 || number > MaxBankNumber) {
      AddError();
      return false;
    }
    const TRange range = ReadPair(bank);
    if (range.Size() > MaxRangeBytes) {
      AddError();
      return false;
    }
    const int64_t firstEnd = std::min<int64_t>(range.RangeEnd, range.RangeStart + TRamRange::MapBits - 1);
    // The index in Banks is the bank number, so numbers not yet seen leave default entries in
    // between. A repeated NUMBER replaces the earlier first piece.
    if (Banks.size() < static_cast<std::size_t>(number) + 1) Banks.resize(number + 1);
    Banks[number] = MakeRamRange(range.RangeStart, firstEnd);
    if (firstEnd < range.RangeEnd) AppendPieces(Banks, firstEnd + 1, range.RangeEnd);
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
    // An entry lacking one of its three parts ends the list; the libraries added before it stay.
    if (!type || !file || !alias) {
      AddError();
      return;
    }
    const std::string fileName = file.text().get();
    // A blank file name is counted, but the entry is still added.
    if (Trim(fileName).empty()) AddError();
    if (SameText(type.text().get(), "SYSTEM")) {
      SystemLibraryFiles.Add(fileName);
      SystemLibraryAliases.Add(alias.text().get());
    } else {
      // The alias keeps the index that Add returned, so it finds its file without relying on equal
      // positions in both lists.
      const int32_t index = LibraryFiles.Add(fileName);
      LibraryAliases.push_back({.Alias = alias.text().get(), .FileIndex = index});
    }
  }
}

void TMcuInfoPIC::ReadIcd(const pugi::xml_node& icd, std::vector<TRange>& icdRanges, bool countErrors) {
  const pugi::xml_node breakpoints = icd.child("HWBRKPNO");
  const pugi::xml_node start = icd.child("START_ADDR");
  // An absent element leaves the current value alone and is no error; `countErrors` matters only
  // for one whose text is no integer.
  if (breakpoints) HwBreakpoints = ReadInteger(breakpoints, HwBreakpoints, countErrors);
  if (start) IcdStartAddress = ReadInteger(start, IcdStartAddress, countErrors);
  ForEachSibling(icd.child("BADRAM"), "BADRAM", [&](const pugi::xml_node& bad) {
    icdRanges.push_back(ReadPair(bad));
    return true;
  });
  // Completeness means that both elements are present, even if their text could not be read as a
  // number.
  IcdInfoComplete = breakpoints && start;
}

void TMcuInfoPIC::ReadBadRam(const pugi::xml_node& first) {
  ForEachSibling(first, "BADRAM", [&](const pugi::xml_node& bad) {
    // Ranges are split into pieces here, unlike the ICD ones, which ReadIcd stores whole.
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
void TMcuInfoPIC::ReadConfigAddresses(const std::vector<std::string>& addresses) {
  for (const std::string& text : addresses) {
    int32_t address = 0;
    if (!TryStrToInt(text, address)) continue;
    // The first readable address opens the span as a single point and later ones widen it, so
    // their order does not matter: 10, 14, 12 gives 10..14.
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
    // Whatever the step stored before an exception remains in the description.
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
    // A name of any other family gets the plain PIC16 description.
    default:
      return std::make_unique<TMcuInfoPIC16>();
  }
}

bool TMcuInfoPIC::LoadFromFile(const std::string& fileName) {
  const std::string bare = ExtractBareFileName(fileName);
  // The family comes from the file name alone and is set even when the file turns out not to
  // exist.
  Family = static_cast<uint8_t>(DeviceFamily(bare));
  IsPic18 = Family == static_cast<uint8_t>(TPicFamily::PIC18);
  ClearDefinition();
  const std::string path = ExistingFile(fileName);
  // A file that is not found returns false without counting an error, unlike one that cannot be
  // read or parsed.
  if (path.empty()) return false;
  try {
    TMcuDocument document;
    if (!document.Load(path) || !document.Root()) {
      AddError();
      return false;
    }
    Parse(document);
  } catch (const std::exception&) {
    AddError();
    return false;
  }
  // One counted error is enough to fail the load. PIC18 clears the count after its optional
  // elements, so there only main-step errors matter.
  Loaded = ErrorCount == 0;
  return Loaded;
}

// ---- PIC16 and enhanced PIC16 ----

void TMcuInfoPIC16::ReadMainElements(const TMcuDocument& document) {
  const TRange rom = ReadPair(Required(document, "ROM"));
  // ROM is cut into pages of 2048 words: 0..8191 gives four pages and no rest, while 0..1023 gives
  // no page and is stored whole by the branch after the loop.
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
  ReadRamRanges(Required(document, "RAM"));
  ReadBanks(document.Child("BANK"));
  // The next line reads the last bank, so an empty list has to stop the step here.
  if (Banks.empty()) throw EMissingElement("BANK");
  SfrRanges.push_back(MakeRamRange(0, Banks.back().RangeEnd));
  if (const pugi::xml_node ivt = document.Child("IVT")) {
    ReadVectors(ivt);
    if (Vectors.size() >= 2) {
      // The vectors are sorted by now, so a spacing of 0 means two equal lowest addresses. Fewer
      // than two vectors are accepted here and leave the spacing alone.
      VectorSpacing = static_cast<int32_t>(Vectors[1].Address - Vectors[0].Address);
      if (VectorSpacing <= 0) AddError();
    }
  }
  if (const pugi::xml_node callStack = document.Child("CALLSTACK")) {
    // XML names are case-sensitive: this family reads "max", the PIC18 step reads "MAX".
    if (const pugi::xml_node max = callStack.child("max")) CallStackDepth = ReadInteger(max, 0, true);
  }
  if (const pugi::xml_node rx = document.Child("RX")) ReadRx(rx);
  if (const pugi::xml_node libraries = document.Child("LIBRARIES")) ReadLibraries(libraries);
}

void TMcuInfoPIC16::ReadMappedMemory(const pugi::xml_node& first) {
  ForEachSibling(first, "MAPPEDMEMORY", [&](const pugi::xml_node& groupNode) {
    TMappedMemorys group;
    int64_t pending = 0;
    // Pairs are formed by document order: a MIN_ADDR is remembered until the next MAX_ADDR
    // completes the range, so one element can hold several ranges.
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
    // The group is stored even when it got no ranges.
    MappedGroups.push_back(std::move(group));
    return true;
  });
}

void TMcuInfoPIC16::Parse(const TMcuDocument& document) {
  try {
    ReadMainElements(document);
  } catch (const std::exception&) {
    AddError();
    // Only an exception skips the optional elements. Errors counted without one let the reading go
    // on, though the load still fails in the end.
    return;
  }
  ReadOptional(*this, document.Child("ICD"),
               [&](const pugi::xml_node& icd) { ReadIcd(icd, IcdExcluded, true); });
  ReadOptional(*this, document.Child("BADRAM"), [&](const pugi::xml_node& first) { ReadBadRam(first); });
  ReadOptional(*this, document.Child("MAPPEDMEMORY"),
               [&](const pugi::xml_node& first) { ReadMappedMemory(first); });
  ReadOptional(*this, document.Child("EEPROM"), [&](const pugi::xml_node& eeprom) { ReadEeprom(eeprom); });
  // The CFG node only tells that the block exists; its addresses were collected while the document
  // was loaded, and the block's content may have been cut from the tree.
  ReadOptional(*this, document.Child("CFG"),
               [&](const pugi::xml_node&) { ReadConfigAddresses(document.ConfigAddresses()); });
}

// ---- PIC18 ----

void TMcuInfoPIC18::ReadAccessBank(const pugi::xml_node& node) {
  int32_t size = 0;
  if (!TryInteger(node, size)) {
    AddError();
    return;
  }
  AccessLow.SetRange(0, int64_t{size} - 1);
  // Uses the RAM ranges, so RAM has to be read before the access bank.
  const int64_t ramEnd = RamRanges.empty() ? 0 : RamRanges.back().RangeEnd;
  // The high part ends at 4095 unless RAM reaches beyond 4223; then it ends with the last RAM
  // range.
  const int64_t end = ramEnd > 4095 + 128 ? ramEnd : 4095;
  // Both parts together make 256 bytes: size 96 gives 0..95 and, with the end at 4095, 3936..4095,
  // which is 160 bytes.
  AccessHigh.SetRange(end + size - 255, end);
}

void TMcuInfoPIC18::ReadMivt(const pugi::xml_node& mivt) {
  ReadVectorList(mivt, "VECTOR", MivtVectors);
}

void TMcuInfoPIC18::ReadMainElements(const TMcuDocument& document) {
  pugi::xml_node rom = document.Child("ROM");
  // EXT_ROM stands in only when there is no ROM element; having neither is not an error.
  if (!rom) rom = document.Child("EXT_ROM");
  if (rom) RomRanges.push_back(ReadPair(rom));
  if (const pugi::xml_node ram = document.Child("RAM")) ReadRamRanges(ram);
  ReadBanks(document.Child("BANK"));
  if (const pugi::xml_node gprEnd = document.Child("GPREND")) {
    // A GPREND that is no integer sets 3840 but is still counted, and so fails the load.
    GprEnd = ReadInteger(gprEnd, 3840, true);
    SfrRanges.push_back(MakeRamRange(GprEnd, RamRanges.empty() ? 0 : RamRanges.back().RangeEnd));
  }
  if (const pugi::xml_node access = document.Child("ACCESSBANK")) ReadAccessBank(access);
  if (const pugi::xml_node rx = document.Child("RX")) ReadRx(rx);
  // CALLSTACK itself must exist, or the step ends here with the vectors and libraries unread; its
  // MAX may be absent.
  if (const pugi::xml_node max = Required(document, "CALLSTACK").child("MAX")) {
    CallStackDepth = ReadInteger(max, 0, true);
  }
  if (const pugi::xml_node ivt = document.Child("IVT")) {
    ReadVectors(ivt);
    // Unlike on PIC16, an IVT with fewer than two vectors gives spacing 0 and thus an error.
    VectorSpacing = Vectors.size() < 2 ? 0 : static_cast<int32_t>(Vectors[1].Address - Vectors[0].Address);
    if (VectorSpacing <= 0) AddError();
  }
  if (const pugi::xml_node mivt = document.Child("MIVT")) ReadMivt(mivt);
  if (const pugi::xml_node libraries = document.Child("LIBRARIES")) ReadLibraries(libraries);
}

void TMcuInfoPIC18::Parse(const TMcuDocument& document) {
  try {
    ReadMainElements(document);
  } catch (const std::exception&) {
    AddError();
  }
  // Any error of the main step, thrown or just counted, ends the parse with the count above zero,
  // so LoadFromFile reports failure.
  if (ErrorCount > 0) {
    AddError();
    return;
  }
  ReadOptional(*this, document.Child("ICD"),
               [&](const pugi::xml_node& icd) { ReadIcd(icd, IcdExcluded, false); });
  SelectMemorySpace(0);
  ReadOptional(*this, document.Child("BADRAM"), [&](const pugi::xml_node& first) { ReadBadRam(first); });
  ReadOptional(*this, document.Child("EEPROM"), [&](const pugi::xml_node& eeprom) { ReadEeprom(eeprom); });
  ReadOptional(*this, document.Child("CFG"),
               [&](const pugi::xml_node&) { ReadConfigAddresses(document.ConfigAddresses()); });
  // Reached only after a main step without errors, so this drops just the errors of the optional
  // elements: a bad ICD or EEPROM does not fail a PIC18 load.
  ErrorCount = 0;
}

}  // namespace vel
