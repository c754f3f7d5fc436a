// The heap of a tallix process: its reserve advised for huge pages and used by the next blocks.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "compiler/driver/ProcessHeap.h"

namespace vel {
namespace {

// The "VmFlags:" line of the mapping of this process that holds `address`; "" when none does.
std::string HeapTestMappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2) {
      inside = from <= at && at < to;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line + " ";
    }
  }
  return "";
}

TEST(ProcessHeap, ReserveIsAdvisedForHugePagesAndTakesTheNextBlocks) {
  constexpr std::size_t reserve = std::size_t{4} << 20;
  void* start = ReserveHugePageHeap(reserve);
  if (start == nullptr) GTEST_SKIP() << "no huge-page heap with this C library, allocator or kernel";
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  EXPECT_EQ(first % (std::uintptr_t{2} << 20), 0u);
  // Both ends of the reserve lie in one mapping advised for huge pages ("hg").
  EXPECT_NE(HeapTestMappingFlags(start).find(" hg "), std::string::npos) << HeapTestMappingFlags(start);
  const void* last = static_cast<const char*>(start) + reserve - 1;
  EXPECT_NE(HeapTestMappingFlags(last).find(" hg "), std::string::npos) << HeapTestMappingFlags(last);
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
