#include "compiler/frontend/symbols/RecordPool.h"

#include <new>
#include <thread>
#include <type_traits>

namespace vel {

constinit TRecordPool TheRecordPool{};
static_assert(std::is_trivially_destructible_v<TRecordPool>);

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;

void Hold() {
  while (TheRecordPool.Busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}
void Release() {
  TheRecordPool.Busy.clear(std::memory_order_release);
}

}  // namespace

void* PoolAllocateSlowly(std::size_t size) {
  if (!TRecordPool::Pooled(size)) return ::operator new(size);
  const std::size_t granules = TRecordPool::Granules(size);
  Hold();
  void* block = TheRecordPool.Take(granules);
  Release();
  if (block) return block;
  // A new chunk, taken from the heap with the pool free; the rest of the old one is left unused:
  // at most one largest block.
  char* chunk = static_cast<char*>(::operator new(ChunkSize));
  Hold();
  TheRecordPool.Next = chunk + granules * TRecordPool::Granule;
  TheRecordPool.End = chunk + ChunkSize;
  Release();
  return chunk;
}

void PoolRelease(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!TRecordPool::Pooled(size)) {
    ::operator delete(block);
    return;
  }
  TRecordPool::TFreeBlock*& head = TheRecordPool.Free[TRecordPool::Granules(size)];
  Hold();
  head = new (block) TRecordPool::TFreeBlock{head};
  Release();
}

}  // namespace vel
