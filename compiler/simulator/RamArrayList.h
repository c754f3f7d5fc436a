// Data-memory image of a debug session: address ranges of bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vel {

// One range of the image: bytes First..Last (inclusive), zero when created.
class TRamArrayRange {
 public:
  TRamArrayRange(int32_t first, int32_t last);

  int32_t First = 0;
  int32_t Last = 0;
  std::vector<uint8_t> Bytes;
};

// Ordered ranges; they may overlap and the first range that holds an address wins.
class TRamArrayList {
 public:
  // Appends a zero-filled range; returns 0.
  int32_t AddRange(int32_t first, int32_t last);
  // 0 when no range holds the address (addresses compared unsigned).
  uint8_t ReadByte(int32_t address) const;
  // Ignored when no range holds the address.
  void WriteByte(int32_t address, uint8_t value);
  // Zeroes every byte of every range.
  void Clear();
  // Makes this image's bytes equal to `other`'s where both have the same ranges.
  void CopyFrom(const TRamArrayList& other);

  // The bytes of the first range, for the simulators whose image is one range from 0.
  uint8_t* DirectBytes() { return FRanges.empty() ? nullptr : FRanges[0]->Bytes.data(); }
  const uint8_t* DirectBytes() const { return FRanges.empty() ? nullptr : FRanges[0]->Bytes.data(); }

  int RangeCount() const { return static_cast<int>(FRanges.size()); }
  const TRamArrayRange& Range(int index) const { return *FRanges[index]; }

 private:
  TRamArrayRange* FindRange(int32_t address) const;

  std::vector<std::unique_ptr<TRamArrayRange>> FRanges;
};

}  // namespace vel
