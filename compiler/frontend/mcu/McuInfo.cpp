// MCU description: ranges, queries, clearing and the saved allocation states.
#include "compiler/frontend/mcu/McuInfo.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vel {

void TRange::SetRange(int64_t start, int64_t end) {
  RangeStart = start;
  RangeEnd = end;
}

void TRamRange::SetRange(int64_t start, int64_t end) {
  TRange::SetRange(start, end);
  // An inverted range stores its bounds but frees nothing. Bits are only added below, so a second
  // call keeps those set by the first.
  if (end < start) return;
  // The first min(size, MapBits) bits, set at once; the difference taken unsigned cannot overflow.
  const uint64_t span = static_cast<uint64_t>(end) - static_cast<uint64_t>(start);
  // Comparing before adding 1 keeps the largest span from wrapping to 0. For 0x20 to 0x6F the span
  // is 79 and count is 80, so the shift by 176 leaves bits 0 to 79 set.
  const std::size_t count = span >= MapBits - 1 ? MapBits : static_cast<std::size_t>(span) + 1;
  FreeMap |= ~TFreeMap() >> (MapBits - count);
}

int64_t TRamRange::NextFreeOffset(int64_t offset) const {
  offset = std::max<int64_t>(offset, 0);
  if (offset >= MapBits) return -1;
  // to_ullong throws when a bit above 63 is set, so each step masks the map down to its low word
  // first.
  static const TFreeMap lowWord(~0ULL);
  TFreeMap rest = FreeMap >> static_cast<std::size_t>(offset);
  // Bit 0 of rest always stands for offset base. From offset 10 with the first free bit at 80, the
  // first word is zero, base becomes 74, and bit 6 of the next word gives 80.
  for (int64_t base = offset; rest.any(); base += 64, rest >>= 64)
    if (const uint64_t word = (rest & lowWord).to_ullong(); word != 0) return base + std::countr_zero(word);
  return -1;
}

// ---- TMcuInfoAbstract ----

const TRangeArray& TMcuInfoAbstract::Current() const {
  static const TRangeArray empty;
  return CurrentRanges ? *CurrentRanges : empty;
}

// An address outside the selected ranges is ignored, and so is one whose offset lies beyond the
// free map.
void TMcuInfoAbstract::AllocateAt(int64_t address) {
  if (!CurrentRanges) return;
  for (TRamRange& range : *CurrentRanges) {
    if (range.Contains(address)) {
      range.MarkUsedOffset(address - range.RangeStart);
      return;
    }
  }
}

// Sizes come from the range bounds, not the free maps, so allocating does not change the result.
int64_t TMcuInfoAbstract::GetRamSize() const {
  int64_t size = 0;
  for (const TRamRange& range : Current()) size += range.Size();
  return size;
}

int64_t TMcuInfoAbstract::GetRomSize() const {
  int64_t size = 0;
  for (const TRange& range : RomRanges) size += range.Size();
  return size;
}

int64_t TMcuInfoAbstract::GetRomEnd() const {
  return RomRanges.empty() ? 0 : RomRanges.back().RangeEnd;
}

int64_t TMcuInfoAbstract::GetRamTop() const {
  const TRangeArray& ranges = Current();
  return ranges.empty() ? 0 : ranges.back().RangeEnd;
}

bool TMcuInfoAbstract::IsInterruptVector(int64_t address) const {
  return std::any_of(Vectors.begin(), Vectors.end(),
                     [&](const TMcuVector& v) { return v.Address == address; });
}

// The range arrays are emptied in place, so CurrentRanges stays a valid pointer and the selected
// space survives, now without ranges.
void TMcuInfoAbstract::Clear() {
  ErrorCount = 0;
  HasEeprom = false;
  HasConfig = false;
  BitIndex = 16;
  BitByteAddress = 0;
  for (TRangeArray* space : SpaceTable) {
    if (space) space->clear();
  }
  RomRanges.clear();
  Vectors.clear();
  LibraryFiles.Clear();
  LibraryAliases.clear();
  SystemLibraryFiles.Clear();
  SystemLibraryAliases.Clear();
  Loaded = false;
}

// ---- TMcuInfoPIC ----

TMcuInfoPIC::TMcuInfoPIC() {
  // These pointers refer to members of the same object, which is sound because the base class
  // forbids copying. Entries from 4 up stay null, hence the null tests in the loops over
  // SpaceTable.
  SpaceTable[0] = &RamRanges;
  SpaceTable[1] = &SfrRanges;
  SpaceTable[2] = &RxRanges;
  SpaceTable[3] = &Space3Ranges;
}

// Excluded and Banks are not reachable through SpaceTable, so the base Clear would miss them.
// Saved states and marks are left as they are.
void TMcuInfoPIC::ClearDefinition() {
  for (TRangeArray& excluded : Excluded) excluded.clear();
  Banks.clear();
  RxRanges.clear();
  CallStackDepth = 0;
  IcdInfoComplete = false;
  TMcuInfoAbstract::Clear();
}

void TMcuInfoPIC::Parse(const TMcuDocument&) {
  throw std::logic_error("the plain PIC description has no definition format");
}

int32_t TMcuInfoPIC::GetRxStart() const {
  return RxRanges.empty() ? -1 : static_cast<int32_t>(RxRanges.front().RangeStart);
}

int32_t TMcuInfoPIC::GetRxEnd() const {
  return RxRanges.empty() ? -1 : static_cast<int32_t>(RxRanges.back().RangeEnd);
}

int32_t TMcuInfoPIC::GetAreaEnd() const {
  const TRangeArray& excluded = CurrentExcludedRanges();
  return excluded.empty() ? 0 : static_cast<int32_t>(excluded.back().RangeEnd);
}

// The index is stored even when it is out of range: -1 becomes 255 and both pointers become null,
// after which lookups see empty arrays. The limit is 4, not SpaceCount, because Excluded has four
// entries.
void TMcuInfoPIC::SelectMemorySpace(int index) {
  SelectedSpace = static_cast<uint8_t>(index);
  SelectedArea = SelectedSpace;
  if (index >= 0 && index < 4) {
    CurrentRanges = SpaceTable[index];
    CurrentExcluded = &Excluded[index];
  } else {
    CurrentRanges = nullptr;
    CurrentExcluded = nullptr;
  }
}

const TRangeArray& TMcuInfoPIC::CurrentExcludedRanges() const {
  static const TRangeArray empty;
  return CurrentExcluded ? *CurrentExcluded : empty;
}

// Linear search in array order, so the first of several overlapping ranges wins; -1 when none
// matches.
template <typename TArray>
static int32_t FirstContaining(const TArray& ranges, int64_t address) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].Contains(address)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TMcuInfoPIC::FindBank(int64_t address) const {
  return FirstContaining(Banks, address);
}

int32_t TMcuInfoPIC::FindRamRange(int64_t address) const {
  return FirstContaining(CurrentExcludedRanges(), address);
}

const std::vector<TRange>& TMcuInfoPIC::IcdRanges() const {
  static const std::vector<TRange> empty;
  return empty;
}

// IcdRanges is virtual, so the list searched here is the one the family class supplies.
int32_t TMcuInfoPIC::FindIcdRange(int64_t address) const {
  if (!IcdBuild) return -1;
  return FirstContaining(IcdRanges(), address);
}

// Maps are stored by position alone, so a later restore matches them to ranges by index and relies
// on an unchanged range order.
void TMcuInfoPIC::SaveMaps(std::array<std::vector<TRamRange::TFreeMap>, SpaceCount>& maps) {
  for (int space = 0; space < SpaceCount; ++space) {
    if (!SpaceTable[space]) continue;
    maps[space].clear();
    for (const TRamRange& range : *SpaceTable[space]) maps[space].push_back(range.FreeMap);
  }
}

// Saved maps are fitted to the current number of ranges: new ranges get empty maps (nothing free).
void TMcuInfoPIC::RestoreMaps(std::array<std::vector<TRamRange::TFreeMap>, SpaceCount>& maps) {
  for (int space = 0; space < SpaceCount; ++space) {
    if (!SpaceTable[space]) continue;
    TRangeArray& ranges = *SpaceTable[space];
    // This resizes the caller's saved copy too: if there are now fewer ranges, the surplus maps
    // are lost for later restores.
    maps[space].resize(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) ranges[i].FreeMap = maps[space][i];
  }
}

void TMcuInfoPIC::SaveAllocationState() {
  StateBitIndex = BitIndex;
  StateBitByte = static_cast<int32_t>(BitByteAddress);
  SaveMaps(StateMaps);
  for (int space = 0; space < SpaceCount; ++space) {
    if (SpaceTable[space]) HasStateMaps[space] = true;
  }
}

void TMcuInfoPIC::SaveAllocationMark() {
  MarkBitIndex = BitIndex;
  MarkBitByte = static_cast<int32_t>(BitByteAddress);
  SaveMaps(MarkMaps);
}

// Before rolling back, the bit position reached is folded into the high marks, index and byte
// separately. Index 3 at byte 0x25, then index 1 at byte 0x30, leaves 3 and 0x30 for
// RewindAllocation.
void TMcuInfoPIC::RestoreAllocationState() {
  HighBitIndex = std::max(HighBitIndex, BitIndex);
  const auto lowByte = static_cast<uint16_t>(BitByteAddress & 0xFFFF);
  if (lowByte >= HighBitByte) HighBitByte = lowByte;
  BitIndex = StateBitIndex;
  BitByteAddress = StateBitByte;
  for (int space = 0; space < SpaceCount; ++space) {
    // A space that was never saved keeps its present map; restoring an empty save would mark all
    // its addresses used.
    if (!HasStateMaps[space] || !SpaceTable[space]) continue;
    TRangeArray& ranges = *SpaceTable[space];
    StateMaps[space].resize(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) ranges[i].FreeMap = StateMaps[space][i];
  }
}

// Combines two saves: the bit position from SaveAllocationState and the maps from
// SaveAllocationMark. No flag guards the maps, so without an earlier mark every range ends up with
// nothing free.
void TMcuInfoPIC::RestoreAllocationAndMark() {
  BitIndex = StateBitIndex;
  BitByteAddress = StateBitByte;
  RestoreMaps(MarkMaps);
}

// Moves only the bit position, to the high marks; the free maps are not touched.
void TMcuInfoPIC::RewindAllocation() {
  BitIndex = HighBitIndex;
  BitByteAddress = HighBitByte;
}

// The high marks are included so that a RestoreAllocationState during a trial placement can be
// undone as well.
TMcuInfoPIC::TAllocationSnapshot TMcuInfoPIC::TakeAllocationSnapshot() {
  TAllocationSnapshot snapshot;
  SaveMaps(snapshot.Maps);
  snapshot.BitIndex = BitIndex;
  snapshot.HighBitIndex = HighBitIndex;
  snapshot.HighBitByte = HighBitByte;
  snapshot.BitByteAddress = BitByteAddress;
  return snapshot;
}

void TMcuInfoPIC::RestoreAllocationSnapshot(TAllocationSnapshot& snapshot) {
  RestoreMaps(snapshot.Maps);
  BitIndex = snapshot.BitIndex;
  HighBitIndex = snapshot.HighBitIndex;
  HighBitByte = snapshot.HighBitByte;
  BitByteAddress = snapshot.BitByteAddress;
}

// ---- TMcuInfoPIC16 ----

void TMcuInfoPIC16::ClearDefinition() {
  MappedGroups.clear();
  IcdExcluded.clear();
  VectorSpacing = 0;
  TMcuInfoPIC::ClearDefinition();
}

int64_t TMcuInfoPIC16::GetRamSize() const {
  int64_t size = 0;
  for (const TRamRange& range : Current()) {
    size += range.Size();
    for (const TRamRange& bad : Excluded[0]) {
      // An excluded range counts only when it lies wholly inside one RAM range: 0x20 to 0x7F less
      // 0x70 to 0x7F gives 96 - 16 = 80. The exclusions are those of space 0, whichever space is
      // selected.
      if (bad.RangeStart >= range.RangeStart && bad.RangeEnd <= range.RangeEnd) size -= bad.Size();
    }
  }
  return size;
}

int32_t TMcuInfoPIC16::FindRomRange(int64_t address) const {
  return FirstContaining(RomRanges, address);
}

bool TMcuInfoPIC16::IsMappedAddress(int32_t bank, int64_t address) const {
  // Keeps the offset within a 128-byte bank and moves it to the given bank: address 0x83 with bank
  // 2 gives 3 + 256 = 0x103.
  const int64_t mirrored = (address & 127) + int64_t{bank} * 128;
  const auto holds = [](const TMappedMemorys& group, int64_t at) {
    return std::any_of(group.Items.begin(), group.Items.end(),
                       [at](const TMappedMemory& item) { return item.Range.Contains(at); });
  };
  return std::any_of(MappedGroups.begin(), MappedGroups.end(), [&](const TMappedMemorys& group) {
    // Both addresses must be in the same group; matches in two different groups do not make them
    // mirrors.
    return holds(group, address) && holds(group, mirrored);
  });
}

// ---- TMcuInfoPIC18 ----

void TMcuInfoPIC18::ClearDefinition() {
  VectorBase = 8;
  MivtVectors.clear();
  IcdExcluded.clear();
  VectorSpacing = 0;
  GprEnd = 0;
  AccessLow = TRange();
  AccessHigh = TRange();
  TMcuInfoPIC::ClearDefinition();
}

// Bytes of the selected space below GprEnd, less the excluded ranges of space 0 that end at or
// below GprEnd (each counted once, after the end of the one before it).
int64_t TMcuInfoPIC18::GetRamSize() const {
  int64_t size = 0;
  for (const TRamRange& range : Current()) {
    // GprEnd is exclusive while RangeEnd is inclusive. With GprEnd 0xF00, a range 0xE80 to 0xF7F
    // is cut at 0xEFF and adds 128 bytes.
    const int64_t end = std::min<int64_t>(range.RangeEnd, int64_t{GprEnd} - 1);
    if (end >= range.RangeStart) size += end - range.RangeStart + 1;
  }
  int64_t previousEnd = 0;
  for (const TRamRange& bad : Excluded[0]) {
    // Compares only with the entry just before, so the list has to be ordered by end address.
    // 0x300 to 0x30F listed twice in a row is subtracted once.
    if (bad.RangeEnd <= GprEnd && bad.RangeEnd > previousEnd) size -= bad.Size();
    previousEnd = bad.RangeEnd;
  }
  return size;
}

bool TMcuInfoPIC18::IsInterruptVector(int64_t address) const {
  // In vector-table mode the argument is matched against MivtVectors, whose Address field holds
  // vector numbers.
  if (VectorMode != 0) return IsVectorAddress(address);
  return TMcuInfoPIC::IsInterruptVector(address);
}

void TMcuInfoPIC18::SetVectorMode(int mode) {
  if (mode == 1) {
    VectorMode = 1;
    VectorSpacing = 2;
    return;
  }
  VectorMode = 0;
  // Derived from the first two sorted vectors, so this must run after they are loaded: 0x08 and
  // 0x18 give 16. Any mode other than 1 ends up here.
  VectorSpacing = Vectors.size() < 2 ? 0 : static_cast<int32_t>(Vectors[1].Address - Vectors[0].Address);
}

bool TMcuInfoPIC18::IsVectorAddress(int64_t address) const {
  return std::any_of(MivtVectors.begin(), MivtVectors.end(),
                     [&](const TMcuVector& v) { return v.Address == address; });
}

bool TMcuInfoPIC18::IsAccessBankAddress(int64_t address) const {
  return AccessLow.Contains(address) || AccessHigh.Contains(address);
}

}  // namespace vel
