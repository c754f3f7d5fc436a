/*
 * Hands out program memory by carving blocks from the list of free chunks. The searching
 * allocators walk the list from its front and pass the first chunk that fits to TakeFront, which
 * shortens or erases it and counts the block in Used. Reserve does the same for a block at a
 * chunk's start, but splits the chunk itself when the block lies further in. Nothing here sorts
 * the list, so first fit means lowest address only while Chunks is in ascending order.
 */
#include "compiler/linker/RomMemoryChunks.h"

namespace vel {

// Takes `skipped` units and then the block from the chunk's front; a chunk left empty goes.
int32_t TROMMemoryChunksList::TakeFront(std::size_t chunk, int32_t skipped, int32_t size) {
  TROMMemoryChunk& c = Chunks[chunk];
  const int32_t address = c.Start + skipped;
  c.Start += skipped + size;
  c.Length -= skipped + size;
  if (c.Length == 0) Chunks.erase(Chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
  Used += size;
  return address;
}

int32_t TROMMemoryChunksList::Allocate(int32_t size, bool evenStart) {
  for (std::size_t i = 0; i < Chunks.size(); ++i) {
    const int32_t skipped = evenStart && (Chunks[i].Start & 1) ? 1 : 0;
    if (Chunks[i].Length >= skipped + size) return TakeFront(i, skipped, size);
  }
  return -1;
}

int32_t TROMMemoryChunksList::AllocateAligned(int32_t size, int32_t alignment) {
  if (alignment <= 1) return Allocate(size, false);
  for (std::size_t i = 0; i < Chunks.size(); ++i) {
    const int32_t start = Chunks[i].Start;
    // The outer remainder turns a whole step into none: with alignment 8, start 16 skips (8 - 0) %
    // 8 = 0 and start 13 skips 3.
    const int32_t skipped = (alignment - start % alignment) % alignment;
    if (Chunks[i].Length >= skipped + size) return TakeFront(i, skipped, size);
  }
  return -1;
}

int32_t TROMMemoryChunksList::Reserve(int32_t address, int32_t size) {
  for (std::size_t i = 0; i < Chunks.size(); ++i) {
    // A copy, since the rest is computed from the old length after the entry has been shortened.
    const TROMMemoryChunk c = Chunks[i];
    if (address < c.Start || int64_t{address} + size > int64_t{c.Start} + c.Length) continue;
    if (address == c.Start) return TakeFront(i, 0, size);
    // The part before the address stays a chunk of its own.
    Chunks[i].Length = address - c.Start;
    const int32_t rest = c.Start + c.Length - (address + size);
    if (rest > 0) Chunks.insert(Chunks.begin() + static_cast<std::ptrdiff_t>(i) + 1, {address + size, rest});
    Used += size;
    return address;
  }
  return -1;
}

int32_t TROMMemoryChunksList::AllocateInRange(int32_t size, int32_t low, int32_t high) {
  for (std::size_t i = 0; i < Chunks.size(); ++i) {
    const TROMMemoryChunk& c = Chunks[i];
    if (c.Start >= low && int64_t{c.Start} + size - 1 <= high && c.Length >= size)
      return TakeFront(i, 0, size);
  }
  return -1;
}

}  // namespace vel
