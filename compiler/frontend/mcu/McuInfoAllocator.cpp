// RAM allocation in the MCU description: free-byte search, block placement and bits.
#include "compiler/frontend/mcu/McuInfo.h"

#include <algorithm>

#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

// Places variables in data memory and marks their bytes as taken. Allocate either searches for
// room through FindFreeBlock or checks a caller's fixed address, then MarkBlock claims the bytes.
// The search, the check and the marking all step with NextBlockByte, so a family that changes the
// step changes all three alike. The family hooks also decide where a block may not continue and
// how far it may reach. Single bits are dealt out of one shared byte, remembered in BitByteAddress
// and BitIndex between calls.
bool TMcuInfoPIC::FindFreeInRange(const TRamRange& range, int64_t& address, int64_t alignment) {
  int64_t offset = 0;
  if (address >= 0) {
    if (!range.Contains(address)) return false;
    offset = address - range.RangeStart;
    if (!range.IsFreeOffset(offset)) return false;
  }
  for (;;) {
    if (range.IsFreeOffset(offset) && (alignment <= 1 || (range.RangeStart + offset) % alignment == 0)) {
      address = range.RangeStart + offset;
      return true;
    }
    ++offset;
    if (alignment > 1) {
      while ((range.RangeStart + offset) % alignment != 0) ++offset;
    }
    if (offset >= TRamRange::MapBits) return false;
  }
}

bool TMcuInfoPIC::IsFreeAddress(int64_t address) const {
  for (const TRamRange& range : Current()) {
    // A start address of 0 or more with alignment 0 makes FindFreeInRange test just that byte, so
    // it never moves on to a later one.
    int64_t probe = address;
    if (FindFreeInRange(range, probe, 0)) return true;
  }
  return false;
}

int64_t TMcuInfoPIC::NextFreeAddress(int64_t address) const {
  int64_t lowest = -1;
  for (const TRamRange& range : Current()) {
    // Ranges need not be sorted: the lowest hit so far is kept, and a range that ends too early or
    // starts no lower than that hit is skipped.
    if (range.RangeEnd < address || (lowest >= 0 && range.RangeStart >= lowest)) continue;
    const int64_t offset = range.NextFreeOffset(std::max<int64_t>(address - range.RangeStart, 0));
    // The map can have more bits than the range has bytes, so an offset past RangeEnd is no real
    // address.
    if (offset < 0 || range.RangeStart + offset > range.RangeEnd) continue;
    if (lowest < 0 || range.RangeStart + offset < lowest) lowest = range.RangeStart + offset;
  }
  return lowest;
}

int64_t TMcuInfoPIC::NextBlockByte(int64_t address, uint8_t) const {
  return address + 1;
}

bool TMcuInfoPIC::CrossesAccessBank(int64_t, int64_t, uint8_t) const {
  return false;
}

int64_t TMcuInfoPIC::FixedAddress(int64_t address, uint8_t) const {
  return address;
}

bool TMcuInfoPIC::BlockBeyondGpr(int64_t, int32_t) const {
  return false;
}

int64_t TMcuInfoPIC::FindFreeBlock(int32_t size, uint8_t mode) const {
  const TRangeArray& ranges = Current();
  if (ranges.empty()) return -1;
  int64_t candidate = -1;
  for (const TRamRange& range : ranges) {
    int64_t probe = -1;
    if (FindFreeInRange(range, probe, 0)) {
      candidate = probe;
      break;
    }
  }
  if (candidate < 0) return -1;
  const int64_t lastEnd = ranges.back().RangeEnd;
  // Modes above 0 need a block of several bytes to stay within one bank.
  const bool sameBank = size > 1 && mode > 0;
  for (;;) {
    if (candidate > lastEnd) return -1;
    // The first address a block may start at after this candidate failed, -1 while it holds.
    int64_t next = -1;
    int64_t previous = candidate;
    int64_t byte = candidate;
    // Each failure yields a start beyond the current candidate, so the search moves forward and
    // ends. With a bank ending at 0x7F, a 4-byte block tried at 0x7E fails at 0x80 and is tried
    // again from 0x80.
    for (int32_t j = 0; j < size && next < 0; ++j) {
      if (!IsFreeAddress(byte)) {
        next = byte + 1;
      } else if (int32_t bad = FindRamRange(byte); bad >= 0) {
        next = CurrentExcludedRanges()[bad].RangeEnd + 1;
      } else if (int32_t icd = FindIcdRange(byte); icd >= 0) {
        next = IcdRanges()[icd].RangeEnd + 1;
      } else if (j > 0 && ((sameBank && FindBank(previous) != FindBank(byte)) ||
                           CrossesAccessBank(previous, byte, mode))) {
        next = byte;  // a block may start where this one crossed
      }
      previous = byte;
      byte = NextBlockByte(byte, mode);
    }
    if (next < 0) return candidate;
    candidate = NextFreeAddress(next);
    if (candidate < 0) return -1;
  }
}

bool TMcuInfoPIC::BlockHitsExcluded(int64_t address, int32_t size, uint8_t mode) const {
  int64_t byte = address;
  for (int32_t j = 0; j < size; ++j) {
    // Only excluded and ICD ranges count here; bytes already taken do not refuse a fixed block.
    if (FindRamRange(byte) >= 0 || FindIcdRange(byte) >= 0) return true;
    byte = NextBlockByte(byte, mode);
  }
  return false;
}

void TMcuInfoPIC::MarkBlock(int64_t address, int32_t size, uint8_t mode) {
  int64_t byte = address;
  for (int32_t j = 0; j < size; ++j) {
    AllocateAt(byte);
    byte = NextBlockByte(byte, mode);
  }
}

// Returns 0 on success, 1 when a fixed block touches an excluded range, 2 when it ends past the
// last range, and 3 when there is no room, no range or a negative size.
int32_t TMcuInfoPIC::Allocate(int64_t& address, int32_t size, int32_t& bitIndex, uint8_t mode) {
  const TRangeArray& ranges = Current();
  if (ranges.empty() || size < 0) return 3;
  if (size > 0) {
    if (address < 0) {
      address = FindFreeBlock(size, mode);
      if (address < 0 || BlockBeyondGpr(address, size)) return 3;
    } else {
      address = FixedAddress(address, mode);
      if (BlockHitsExcluded(address, size, mode)) return 1;
      if (address + size - 1 > ranges.back().RangeEnd) return 2;
    }
    MarkBlock(address, size, mode);
    return 0;
  }
  // A bit: eight to a byte; address 0 or below asks for the next bit.
  if (address > 0) return 0;
  int32_t result = 0;
  // Eight bits used up the current byte, so the ninth request takes a new one through the byte
  // path above.
  if (BitIndex >= 8) {
    int64_t byteAddress = address;
    int32_t unused = 0;
    result = Allocate(byteAddress, 1, unused, 0);
    if (result != 0) {
      // No byte: hand out no bit, and make the next request search again.
      BitIndex = 16;
      address = -1;
      bitIndex = -1;
      return result;
    }
    AllocateAt(byteAddress);
    BitIndex = 0;
    BitByteAddress = byteAddress;
  }
  address = BitByteAddress;
  bitIndex = BitIndex;
  ++BitIndex;
  return result;
}

// ---- enhanced PIC16: linear data addressing in mode 0 ----

// After the last general-purpose byte of a bank (low byte 0x6F or 0xEF) the block skips the
// 48 bytes of common RAM and core registers and continues at the next bank's first one.
int64_t TMcuInfoPIC16_Enh::NextBlockByte(int64_t address, uint8_t mode) const {
  // 0x6F + 49 is 0xA0 and 0xEF + 49 is 0x120, each the first general-purpose byte of the next
  // bank.
  if (mode == 0 && ((address & 0xFF) == 0x6F || (address & 0xFF) == 0xEF)) return address + 49;
  return address + 1;
}

int64_t TMcuInfoPIC16_Enh::FixedAddress(int64_t address, uint8_t mode) const {
  // Addresses from 8192 (0x2000) up are linear; they become banked ones before Allocate compares
  // them with the ranges.
  if (mode != 0 || address <= 8191) return address;
  return LinearToBankedAddress(static_cast<int32_t>(address));
}

// ---- PIC18 ----

bool TMcuInfoPIC18::CrossesAccessBank(int64_t previous, int64_t address, uint8_t mode) const {
  // Access RAM can end in the middle of a bank, which the bank comparison in FindFreeBlock cannot
  // see. Only the step out of it counts.
  return mode == 2 && IsAccessBankAddress(previous) && !IsAccessBankAddress(address);
}

bool TMcuInfoPIC18::BlockBeyondGpr(int64_t address, int32_t size) const {
  // GprEnd is exclusive: with 3840, two bytes fit at 3838 but not at 3839.
  return address + size - 1 >= GprEnd;
}

}  // namespace vel
