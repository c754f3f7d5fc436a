// The heap of a tallix process: its reserve advised for huge pages, untouched, and used by the
// next blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "compiler/driver/ProcessHeap.h"

namespace vel {
namespace {

// /proc/self/smaps read without the heap, whose state it describes.
char HeapTestSmaps[1 << 20];

// The entry of /proc/self/smaps for the mapping that holds `address`; empty when none does.
std::string_view HeapTestMapping(const void* address) {
  const int fd = open("/proc/self/smaps", O_RDONLY);
  std::size_t size = 0;
  for (ssize_t n = 1; fd >= 0 && n > 0 && size < sizeof HeapTestSmaps - 1; size += n)
    n = read(fd, HeapTestSmaps + size, sizeof HeapTestSmaps - 1 - size);
  if (fd >= 0) close(fd);
  HeapTestSmaps[size] = '\0';
  const std::string_view text(HeapTestSmaps, size);
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  for (std::size_t line = 0; line < text.size();) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    const std::size_t next = text.find("\nVmFlags:", line);
    if (next == std::string_view::npos) break;
    const std::size_t end = text.find('\n', next + 1);
    if (std::sscanf(text.data() + line, "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2 && from <= at && at < to)
      return text.substr(line, end - line);
    line = end == std::string_view::npos ? text.size() : end + 1;
  }
  return {};
}

TEST(ProcessHeap, ReserveIsAdvisedForHugePagesUntouchedAndTakesTheNextBlocks) {
  constexpr std::size_t reserve = std::size_t{4} << 20;
  void* start = ReserveHugePageHeap(reserve);
  if (start == nullptr) GTEST_SKIP() << "no huge-page heap with this C library, allocator or kernel";
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  EXPECT_EQ(first % (std::uintptr_t{2} << 20), 0u);
  // Both ends of the reserve lie in one mapping advised for huge pages ("hg"), of which no page
  // was touched before the advice (a touched 4 KB page keeps its 2 MB from being a huge page).
  const std::string_view mapping = HeapTestMapping(start);
  EXPECT_NE(mapping.find(" hg"), std::string_view::npos) << mapping;
  EXPECT_NE(mapping.find("\nRss:                   0 kB\n"), std::string_view::npos) << mapping;
  const void* last = static_cast<const char*>(start) + reserve - 1;
  EXPECT_EQ(HeapTestMapping(last), mapping);
  // A block larger than any freed so far, and larger than the default threshold for mapping a
  // block on its own, comes from the reserve (its header may sit just below the boundary).
  void* block = std::malloc(std::size_t{1} << 20);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  EXPECT_GE(at + 64, first);
  EXPECT_LT(at, first + reserve);
  std::free(block);
}

}  // namespace
}  // namespace vel
