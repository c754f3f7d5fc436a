#include "compiler/driver/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace vel {

namespace {

// The sanitizers bring their own allocator, which the C library's settings do not reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// The C library's largest threshold for mapping a block on its own, and its default room added
// whenever the heap grows.
constexpr int kLargestMapThreshold = 32 << 20;
constexpr int kDefaultTopPad = 128 << 10;
// Room below the boundary for the gap block's header and the heap's own bookkeeping.
constexpr std::uintptr_t kGapSlack = 64;

std::uintptr_t RoundUp(std::uintptr_t value) {
  return (value + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

void* ReserveHugePageHeap(std::size_t reserve) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (!kOwnAllocator || reserve == 0) return nullptr;
  reserve = RoundUp(reserve);
  if (reserve > static_cast<std::size_t>(std::numeric_limits<int>::max()) - 2 * kHugePage) return nullptr;
  if (mallopt(M_MMAP_THRESHOLD, kLargestMapThreshold) == 0) return nullptr;
  mallopt(M_TRIM_THRESHOLD, -1);
  // One block from the top of the heap, the heap growing by the reserve with it; the heap writes
  // its bookkeeping at the block's end. Grown in place to end just below the next boundary after
  // that, the block leaves the top of the heap starting there, untouched. The block stays taken
  // and untouched but for its header and that bookkeeping.
  mallopt(M_TOP_PAD, static_cast<int>(reserve + 2 * kHugePage));
  void* block = std::malloc(kHugePage);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (block == nullptr) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t boundary = RoundUp(first + kHugePage + 2 * kGapSlack);
  if (std::realloc(block, boundary - first - kGapSlack) != block) return nullptr;
  // The free top of the heap: from just below the boundary, `keepcost` bytes long.
  const std::uintptr_t end = (boundary - 2 * kGapSlack + mallinfo2().keepcost) & ~(kHugePage - 1);
  void* start = reinterpret_cast<void*>(boundary);
  if (end <= boundary || madvise(start, end - boundary, MADV_HUGEPAGE) != 0) return nullptr;
  return start;
#else
  (void)reserve;
  return nullptr;
#endif
}

}  // namespace vel
