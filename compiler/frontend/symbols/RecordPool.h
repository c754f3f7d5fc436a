// Blocks for the many small objects a build makes (symbols, library records): carved from large
// chunks and kept on a free list per size once released, so that one costs a few instructions
// instead of a heap call. Chunks are never returned. Under the address sanitizer every block is
// an ordinary heap block, so that its checks see each object.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VEL_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_POOL_BYPASSED 1
#endif
#endif

namespace vel {

// The pool's state. Taking a block is inline: it is about as short as a call. Waiting,
// new chunks, large blocks and releasing are in RecordPool.cpp.
struct TRecordPool {
  static constexpr std::size_t Granule = alignof(std::max_align_t);
  static constexpr std::size_t LargestBlock = 512;  // larger objects come from the heap

  struct TFreeBlock {
    TFreeBlock* Next;
  };

  static constexpr std::size_t Granules(std::size_t size) { return (size + Granule - 1) / Granule; }
  static constexpr bool Pooled(std::size_t size) {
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
    if (TFreeBlock* block = Free[granules]) {
      Free[granules] = block->Next;
      return block;
    }
    const std::size_t bytes = granules * Granule;
    if (static_cast<std::size_t>(End - Next) < bytes) return nullptr;
    void* block = Next;
    Next += bytes;
    return block;
  }

  std::atomic_flag Busy;                                       // held for a few instructions: a waiter spins
  std::array<TFreeBlock*, LargestBlock / Granule + 1> Free{};  // by size in granules
  char* Next = nullptr;                                        // the unused rest of the newest chunk
  char* End = nullptr;
};

// Set up before any code runs and never destroyed: objects released during the program's end
// still find it.
extern constinit TRecordPool TheRecordPool;

// A block of `size` when the pool is busy, used up or not for this size.
void* PoolAllocateSlowly(std::size_t size);
void PoolRelease(void* block, std::size_t size) noexcept;

inline void* PoolAllocate(std::size_t size) {
  if (!TRecordPool::Pooled(size) || TheRecordPool.Busy.test_and_set(std::memory_order_acquire)) [[unlikely]]
    return PoolAllocateSlowly(size);
  void* block = TheRecordPool.Take(TRecordPool::Granules(size));
  TheRecordPool.Busy.clear(std::memory_order_release);
  return block ? block : PoolAllocateSlowly(size);
}

}  // namespace vel

// Declares the class's own operators new and delete on the pool; a derived class inherits them
// with its own size.
#define VEL_POOL_ALLOCATED                                              \
  static void* operator new(std::size_t size) {                         \
    return ::vel::PoolAllocate(size);                                   \
  }                                                                     \
  static void operator delete(void* block, std::size_t size) noexcept { \
    ::vel::PoolRelease(block, size);                                    \
  }
