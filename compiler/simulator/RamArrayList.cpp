/*
 * Keeps data memory as separate byte ranges and turns an address into a range plus an offset.
 * Reads and writes share one linear search in insertion order, so both reach the same byte where
 * ranges overlap.
 */
#include "compiler/simulator/RamArrayList.h"

#include <algorithm>

namespace vel {

TRamArrayRange::TRamArrayRange(int32_t first, int32_t last) : First(first), Last(last) {
  // Computed in 64 bits because the span of two int32_t bounds may not fit in 32; 0x10 to 0x1F
  // gives 16 bytes.
  const int64_t size = int64_t{last} - first + 1;
  Bytes.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
}

int32_t TRamArrayList::AddRange(int32_t first, int32_t last) {
  FRanges.push_back(std::make_unique<TRamArrayRange>(first, last));
  return 0;
}

TRamArrayRange* TRamArrayList::FindRange(int32_t address) const {
  const auto a = static_cast<uint32_t>(address);
  for (const auto& r : FRanges)
    if (static_cast<uint32_t>(r->First) <= a && a <= static_cast<uint32_t>(r->Last)) return r.get();
  return nullptr;
}

uint8_t TRamArrayList::ReadByte(int32_t address) const {
  const TRamArrayRange* r = FindRange(address);
  if (r == nullptr) return 0;
  // The offset is the distance from First: address 0x12 in a range from 0x10 is byte 2.
  return r->Bytes[static_cast<uint32_t>(address) - static_cast<uint32_t>(r->First)];
}

void TRamArrayList::WriteByte(int32_t address, uint8_t value) {
  TRamArrayRange* r = FindRange(address);
  if (r != nullptr) r->Bytes[static_cast<uint32_t>(address) - static_cast<uint32_t>(r->First)] = value;
}

void TRamArrayList::Clear() {
  for (auto& r : FRanges) std::fill(r->Bytes.begin(), r->Bytes.end(), uint8_t{0});
}

void TRamArrayList::CopyFrom(const TRamArrayList& other) {
  // Ranges pair up by position; a pair with different bounds keeps its old bytes.
  const std::size_t n = std::min(FRanges.size(), other.FRanges.size());
  for (std::size_t i = 0; i < n; ++i)
    if (FRanges[i]->First == other.FRanges[i]->First && FRanges[i]->Last == other.FRanges[i]->Last)
      FRanges[i]->Bytes = other.FRanges[i]->Bytes;
}

}  // namespace vel
