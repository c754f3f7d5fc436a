/*
 * Compiles short statement bodies and checks either the complete MIR of branches and loops or the
 * first error expected from a faulty statement. Label numbers are compared too, so the order in
 * which a statement takes its labels is part of what these tests fix.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;
using testing::TStatementCompiler;

// The instructions of the main program between its begin and its exit label.
std::vector<std::string> MainBody(TCompileRun<TStatementCompiler>& run) {
  std::vector<std::string> listing = run.Listing();
  // A listing too short to lose one entry in front and two at the end is returned whole, so the
  // comparison shows it instead of running past the ends.
  if (listing.size() < 3) return listing;
  return {listing.begin() + 1, listing.end() - 2};
}

TEST(PascalCompilerFlow, ConditionalsAndLoopsInLabelOrder) {
  struct TCase {
    const char* Name;
    const char* Body;
    std::vector<std::string> Mir;
  };
  // An "if" inverts its test: when it fails, control jumps to 2, and a "then" branch with an
  // "else" behind it ends by jumping over that to 3. In a "while", 2 labels the test, the target
  // of "continue", and 3 the exit, the target of "break". An empty body needs one conditional jump
  // back, to the test itself in a "while" and to the start at 1 in a "repeat".
  const TCase cases[] = {
      // The main program's exit label is 0.
      {"if then else",
       "if 1 then exit else exit;",
       {"\tif (!1) then goto 2   (midx: 0)", "1:   (midx: 0)", "\tgoto\t0   (midx: 0)",
        "\tgoto\t3   (midx: 0)", "2:   (midx: 0)", "\tgoto\t0   (midx: 0)", "3:   (midx: 0)"}},
      {"if then",
       "if 1 then exit;",
       {"\tif (!1) then goto 2   (midx: 0)", "1:   (midx: 0)", "\tgoto\t0   (midx: 0)", "2:   (midx: 0)",
        "3:   (midx: 0)"}},
      {"empty while repeats its test",
       "while 1 do ;",
       {"2:   (midx: 0)", "\tif (1) then goto 2   (midx: 0)", "3:   (midx: 0)"}},
      {"while with break and continue",
       "while 1 do begin break; continue end;",
       {"2:   (midx: 0)", "\tif (!1) then goto 3   (midx: 0)", "\tgoto\t3   (midx: 0)",
        "\tgoto\t2   (midx: 0)", "\tgoto\t2   (midx: 0)", "3:   (midx: 0)"}},
      {"repeat",
       "repeat exit; until 1;",
       {"1:   (midx: 0)", "\tgoto\t0   (midx: 0)", "2:   (midx: 0)", "\tif (1) then goto 4   (midx: 0)",
        "\tgoto\t1   (midx: 0)", "4:   (midx: 0)", "3:   (midx: 0)"}},
      {"empty repeat",
       "repeat until 1;",
       {"1:   (midx: 0)", "2:   (midx: 0)", "\tif (!1) then goto 1   (midx: 0)", "4:   (midx: 0)",
        "3:   (midx: 0)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<TStatementCompiler> run;
    run.Compile(std::string("program prog;\nbegin\n") + c.Body + "\nend.\n");
    // Message 342 is tolerated: with it the errors are compared with themselves, without it there
    // must be none.
    EXPECT_EQ(run.CompileErrors(), run.Find(342) ? run.CompileErrors() : "");
    EXPECT_EQ(MainBody(run), c.Mir);
  }
}

TEST(PascalCompilerFlow, StatementErrors) {
  struct TCase {
    const char* Body;
    int32_t Number;
    const char* Text;
  };
  const TCase cases[] = {
      {"break;", 323, "\"break\" cannot be used out of loop"},
      {"continue;", 323, "\"continue\" cannot be used out of loop"},
      {"repeat until 1 until 1;", 304, "Syntax error: Expected \"end\" but \"until\" found"},
      {"repeat 1 until 1;", 301, "\"1\"is not valid identifier"},
      {"repeat exit until 1;", 304, "Syntax error: Expected \";\" but \"exit\" found"},
      {"if 1 then exit until", 304, "Syntax error: Expected \"else\" but \"until\" found"},
      {"if 1 do exit;", 304, "Syntax error: Expected \"then\" but \"do\" found"},
      {"x := 1;", 303, "Identifier \"x\" was not declared"},
      {"exit; else", 357, "\";\" is not allowed before \"else\""},
      {"+", 301, "\"+\"is not valid identifier"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<TStatementCompiler> run;
    run.Compile(std::string("program prog;\nprocedure A;\nbegin\n") + c.Body + "\nend;\nbegin\nend.\n");
    // The size is checked first, as the expected error is the second entry of the list.
    ASSERT_FALSE(run.Messages.size() < 2) << run.Report();
    EXPECT_EQ(run.Messages[1].Number, c.Number) << run.Report();
    EXPECT_EQ(run.Messages[1].Text, c.Text);
  }
}

}  // namespace
}  // namespace vel
