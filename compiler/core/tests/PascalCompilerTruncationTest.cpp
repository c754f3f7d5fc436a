// Programs cut short or missing a piece compile to errors, never to a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

TEST(PascalCompilerTruncation, DamagedProgramsReportErrors) {
  const char* programs[] = {"routines", "loops", "cases", "nested", "params"};
  for (const char* name : programs) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(VEL_SOURCE_DIR) + "/tests/fixtures/mir/" + name + ".vrsc", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable fixture gives an empty source, and the loop below would then pass without
    // compiling anything.
    ASSERT_FALSE(source.empty());
    TCompileRun<> run;
    // One compiler serves all cuts of a program, so each compilation starts with a Reset, after
    // which the device and project are handed over again.
    auto compile = [&](const std::string& text) {
      run.Compiler.Reset();
      run.Compiler.SetMcuInfo(run.Mcu.get());
      run.Compiler.SetProjectInfo(&run.Project);
      return run.Compile(text);
    };
    // The bound keeps cut + 6 inside the source, so the second substr cannot throw: with 30
    // characters the cuts are 0 and 11.
    for (size_t cut = 0; cut + 8 < source.size(); cut += 11) {
      SCOPED_TRACE(cut);
      // Cut short, and missing six characters.
      EXPECT_GT(compile(source.substr(0, cut)), 0);
      // The error count is not checked, since a program may still be valid without these six
      // characters, for instance if they were in a comment.
      compile(source.substr(0, cut) + source.substr(cut + 6));
    }
  }
}

TEST(PascalCompilerTruncation, DeepNestingIsAnErrorNotAStackOverflow) {
  const int depth = 100000;
  auto repeat = [](std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  struct TCase {
    const char* Name;
    std::string Source;
    const char* Error;
  };
  // In every row 256 levels pass and the 257th is reported. The first parenthesis is at column 8,
  // so the error is at 8 + 256 = 264; "begin " takes six columns, giving 1 + 6 * 256 = 1537; an
  // array level takes fifteen, giving 10 + 15 * 256 = 3850.
  const TCase cases[] = {
      {"parentheses",
       "program p;\nvar a: byte;\nbegin\n  a := " + repeat("(", depth) + "1" + repeat(")", depth) +
           ";\nend.\n",
       "333 4/264 Expression is too complicated"},
      {"signs", "program p;\nvar a: byte;\nbegin\n  a := " + repeat("-", depth) + "1;\nend.\n",
       "333 4/264 Expression is too complicated"},
      {"indexes",
       "program p;\nvar a: array[0..1] of byte;\nbegin\n  a[" + repeat("a[", depth) + "0" +
           repeat("]", depth + 1) + " := 1;\nend.\n",
       "333 4/517 Expression is too complicated"},
      {"blocks",
       "program p;\nvar a: byte;\nbegin\n" + repeat("begin ", depth) + "a := 1;" + repeat(" end;", depth) +
           "\nend.\n",
       "373 4/1537 Statements are nested too deeply"},
      {"arrays", "program p;\ntype t = " + repeat("array[0..1] of ", depth) + "byte;\nbegin\nend.\n",
       "373 2/3850 Types are nested too deeply"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<> run;
    EXPECT_GT(run.Compile(c.Source), 0);
    // Only the first error is fixed here; the ones that may follow it are left open.
    EXPECT_EQ(run.CompileErrors().substr(0, run.CompileErrors().find('\n')), c.Error);
  }
}

}  // namespace
}  // namespace vel
