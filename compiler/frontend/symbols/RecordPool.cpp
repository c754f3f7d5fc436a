#include "compiler/frontend/symbols/RecordPool.h"

#include <array>
#include <atomic>
#include <new>
#include <thread>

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

// Holds the pool for the scope.
class TPoolLock {
 public:
  explicit TPoolLock(TPool& pool) : FPool(pool) {
    while (FPool.Busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~TPoolLock() { FPool.Busy.clear(std::memory_order_release); }
  TPoolLock(const TPoolLock&) = delete;
  TPoolLock& operator=(const TPoolLock&) = delete;

 private:
  TPool& FPool;
};

// Never destroyed: objects released during the program's end still find it.
TPool& Pool() {
  static TPool* const pool = new TPool;
  return *pool;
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

}  // namespace

void* PoolAllocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  const std::size_t granules = Granules(size);
  TPool& pool = Pool();
  const TPoolLock lock(pool);
  if (TFreeBlock* block = pool.Free[granules]) {
    pool.Free[granules] = block->Next;
    return block;
  }
  const std::size_t bytes = granules * Granule;
  if (static_cast<std::size_t>(pool.End - pool.Next) < bytes) {
    // The rest of the old chunk is left unused: at most one largest block.
    pool.Next = static_cast<char*>(::operator new(ChunkSize));
    pool.End = pool.Next + ChunkSize;
  }
  void* block = pool.Next;
  pool.Next += bytes;
  return block;
}

void PoolRelease(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!Pooled(size)) {
    ::operator delete(block);
    return;
  }
  const std::size_t granules = Granules(size);
  TPool& pool = Pool();
  const TPoolLock lock(pool);
  pool.Free[granules] = new (block) TFreeBlock{pool.Free[granules]};
}

}  // namespace vel
