// Whole programs built by tallix, counted in their listing: what each shape of source costs at
// the lowest and the highest optimisation level.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "compiler/linker/tests/ProgramListing.h"

namespace vel {
namespace {

using testing::BuildListing;
using testing::TProgramListing;

constexpr const char* SizeDevices[] = {"P16F887", "P16F1825", "P18F4520"};

std::string Listed(const std::vector<std::string>& code) {
  std::string text;
  for (const std::string& line : code) text += line + "\n";
  return text;
}

// main's instructions of a program at -O0 and -O6, per device.
struct TSizeCase {
  const char* Name;
  const char* Source;
  int Main[3][2];  // per device of SizeDevices: at -O0, at -O6
};

void ExpectMainSizes(std::span<const TSizeCase> cases) {
  for (const TSizeCase& c : cases)
    for (int d = 0; d < 3; ++d)
      for (int l = 0; l < 2; ++l) {
        const int level = l == 0 ? 0 : 6;
        SCOPED_TRACE(std::string(c.Name) + ", " + SizeDevices[d] + " -O" + std::to_string(level));
        TProgramListing listing = BuildListing(SizeDevices[d], c.Source, level);
        ASSERT_EQ(listing.Error, "");
        EXPECT_EQ(static_cast<int>(listing.Main().size()), c.Main[d][l]) << Listed(listing.Main());
      }
}

TEST(CodeSize, GlobalsComputedInPlace) {
  const TSizeCase cases[] = {
      {"a global read right after it is computed",
       "program prog;\nvar B: byte; Mid: word; Sum: dword;\nbegin\n  Mid := Mid * 3 + B;\n  Sum := Sum + "
       "Mid;\n"
       "  Sum := Sum + B;\nend.\n",
       {{78, 78}, {31, 31}, {28, 28}}},
  };
  ExpectMainSizes(cases);
}

}  // namespace
}  // namespace vel
