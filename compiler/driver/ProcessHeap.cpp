#include "compiler/driver/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>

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
// The C library's largest threshold for mapping a block on its own.
constexpr int kLargestMapThreshold = 32 << 20;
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
  if (reserve + kHugePage >= static_cast<std::size_t>(kLargestMapThreshold)) return nullptr;
  if (mallopt(M_MMAP_THRESHOLD, kLargestMapThreshold) == 0) return nullptr;
  mallopt(M_TRIM_THRESHOLD, -1);
  // One block from the top of the heap that reaches a boundary plus the reserve; shrunk in place to
  // end just below the boundary, it gives the rest back to the top, which then starts there. The
  // shrunk block stays taken and untouched: only its header is ever written.
  const std::size_t length = reserve + kHugePage;
  void* block = std::malloc(length);
  if (block == nullptr) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t boundary = RoundUp(first + 2 * kGapSlack);
  const std::uintptr_t end = (first + length) & ~(kHugePage - 1);
  if (std::realloc(block, boundary - first - kGapSlack) != block) return nullptr;
  void* start = reinterpret_cast<void*>(boundary);
  if (end <= boundary || madvise(start, end - boundary, MADV_HUGEPAGE) != 0) return nullptr;
  return start;
#else
  (void)reserve;
  return nullptr;
#endif
}

}  // namespace vel
