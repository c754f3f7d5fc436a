#include "compiler/frontend/symbols/RecordPool.h"

#include <array>
#include <atomic>
#include <new>
#include <thread>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#define VEL_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_POOL_BYPASSED 1
#endif
#endif

namespace vel {

namespace {

constexpr std::size_t Granule = alignof(std::max_align_t);
constexpr std::size_t LargestBlock = 512;  // larger objects come from the heap
constexpr std::size_t ChunkSize = 64 * 1024;

struct TFreeBlock {
  TFreeBlock* Next;
};

struct TPool {
  std::atomic_flag Busy;                                       // held for a few instructions: a waiter spins
  std::array<TFreeBlock*, LargestBlock / Granule + 1> Free{};  // by size in granules
  char* Next = nullptr;                                        // the unused rest of the newest chunk
  char* End = nullptr;
};

// Set up before any code runs and never destroyed: objects released during the program's end
// still find it.
constinit TPool ThePool{};
static_assert(std::is_trivially_destructible_v<TPool>);

// The pool is held for a few instructions at a time, so a waiter spins. Hold and Release take no
// saved registers and leave no cleanup on the fast path.
bool TryHold() {
  return !ThePool.Busy.test_and_set(std::memory_order_acquire);
}
void Hold() {
  while (!TryHold()) std::this_thread::yield();
}
void Release() {
  ThePool.Busy.clear(std::memory_order_release);
}

std::size_t Granules(std::size_t size) {
  return (size + Granule - 1) / Granule;
}

bool Pooled(std::size_t size) {
#ifdef VEL_POOL_BYPASSED
  (void)size;
  return false;
#else
  return size > 0 && size <= LargestBlock;
#endif
}

// A block of `granules` from the free list or the newest chunk; null when the chunk is used up.
// The pool is held.
void* Take(std::size_t granules) {
  TFreeBlock*& head = ThePool.Free[granules];
  if (TFreeBlock* block = head) {
    head = block->Next;
    return block;
  }
  const std::size_t bytes = granules * Granule;
  if (static_cast<std::size_t>(ThePool.End - ThePool.Next) < bytes) return nullptr;
  void* block = ThePool.Next;
  ThePool.Next += bytes;
  return block;
}

// The first block of a new chunk, which is taken from the heap with the pool free; the rest of
// the old chunk is left unused: at most one largest block.
[[gnu::noinline]] void* TakeFromNewChunk(std::size_t granules) {
  char* chunk = static_cast<char*>(::operator new(ChunkSize));
  Hold();
  ThePool.Next = chunk + granules * Granule;
  ThePool.End = chunk + ChunkSize;
  Release();
  return chunk;
}

// A block of `granules`; the pool is held and is released.
void* TakeHeld(std::size_t granules) {
  void* block = Take(granules);
  Release();
  return block ? block : TakeFromNewChunk(granules);
}

[[gnu::noinline, gnu::cold]] void* TakeAfterWait(std::size_t granules) {
  Hold();
  return TakeHeld(granules);
}

}  // namespace

void* PoolAllocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  const std::size_t granules = Granules(size);
  if (!TryHold()) [[unlikely]]
    return TakeAfterWait(granules);
  return TakeHeld(granules);
}

void PoolRelease(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!Pooled(size)) {
    ::operator delete(block);
    return;
  }
  TFreeBlock*& head = ThePool.Free[Granules(size)];
  Hold();
  head = new (block) TFreeBlock{head};
  Release();
}

}  // namespace vel
