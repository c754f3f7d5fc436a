// The free stretches of program memory, in ascending address order.
#pragma once

#include <cstdint>
#include <vector>

namespace vel {

// Addresses and lengths in the device's program units (words on the PIC16 families, bytes on PIC18).
struct TROMMemoryChunk {
  int32_t Start = 0;
  int32_t Length = 0;
};

class TROMMemoryChunksList {
 public:
  // Each operation returns the block's address, or a negative number when it does not fit and
  // then changes nothing; Used counts the units handed out.
  // First fit; with evenStart a chunk at an odd address is used from the next unit.
  int32_t Allocate(int32_t size, bool evenStart);
  // First fit at a multiple of the alignment; the units skipped before it are given up.
  int32_t AllocateAligned(int32_t size, int32_t alignment);
  // The block at the address must be free; a chunk is split around it.
  int32_t Reserve(int32_t address, int32_t size);
  // The first chunk that starts within [low, high - size + 1] and holds the block.
  int32_t AllocateInRange(int32_t size, int32_t low, int32_t high);

  void Add(int32_t start, int32_t length) { Chunks.push_back({.Start = start, .Length = length}); }
  void Clear() {
    Chunks.clear();
    Used = 0;
  }

  std::vector<TROMMemoryChunk> Chunks;
  int32_t Used = 0;

 private:
  int32_t TakeFront(std::size_t chunk, int32_t skipped, int32_t size);
};

}  // namespace vel
