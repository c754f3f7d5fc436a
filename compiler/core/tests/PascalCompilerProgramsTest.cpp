// Whole programs compiled into MIR listings compared with the fixtures in tests/fixtures/mir.
// VEL_UPDATE_FIXTURES=1 rewrites the expected listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TCompileRun;

// The line number and text of the first line where the two texts differ.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t line = 1;
  size_t e = 0;
  size_t a = 0;
  while (e < expected.size() || a < actual.size()) {
    // For a last line without a newline find returns npos, and min turns that into the size of the
    // text, so the line ends where the text ends.
    const size_t eEnd = std::min(expected.find('\n', e), expected.size());
    const size_t aEnd = std::min(actual.find('\n', a), actual.size());
    const std::string left = expected.substr(e, eEnd - e);
    const std::string right = actual.substr(a, aEnd - a);
    if (left != right)
      return "line " + std::to_string(line) + ":\n  expected: " + left + "\n  actual:   " + right;
    e = eEnd + 1;
    a = aEnd + 1;
    ++line;
  }
  return {};
}

TEST(PascalCompilerPrograms, MirListingsMatchTheFixtures) {
  const char* programs[] = {"routines", "loops", "cases", "nested", "params", "addresses", "calls"};
  const std::string folder = std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/";
  // The presence of the variable is what counts, so even an empty value or 0 rewrites the
  // fixtures.
  const bool update = std::getenv("VEL_UPDATE_FIXTURES") != nullptr;
  for (const char* name : programs) {
    SCOPED_TRACE(name);
    TCompileRun<> run;
    run.Compile(testing::ReadFileText(folder + name + ".vrsc"), std::string(name) + ".vrsc");
    EXPECT_EQ(run.CompileErrors(), "");
    const std::string dump = run.Dump();
    const std::string expectedPath = folder + name + ".mir";
    // The temporary stream is closed at the end of this statement, before the file is read again
    // below. Binary mode keeps the line ends of the dump unchanged. After an update the comparison
    // therefore runs against the listing just written.
    if (update) std::ofstream(expectedPath, std::ios::binary) << dump;
    const std::string expected = testing::ReadFileText(expectedPath);
    // Comparing inside EXPECT_TRUE keeps both whole listings out of a failure report, which shows
    // the first differing line instead.
    EXPECT_TRUE(expected == dump) << FirstDifference(expected, dump);
  }
}

}  // namespace
}  // namespace vel
