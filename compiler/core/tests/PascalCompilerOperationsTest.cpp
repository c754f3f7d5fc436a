// Operands, designators, folding and narrowing through the real expression and statement levels.
#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

// The whole compiler without built-in routines.
class TOperationsCompiler : public testing::TRecordingCompiler {
 public:
  using TPascalCompiler::FModuleRoutine;
  bool IsBuiltinRoutine(std::string_view /*name*/) override { return false; }
};

struct TProgram {
  std::string Errors;
  std::vector<std::string> Body;
};

// Compiles a program whose main block is `body` and returns its errors and main-block MIR.
TProgram CompileBody(const std::string& declarations, const std::string& body) {
  testing::TCompileRun<TOperationsCompiler> run;
  run.Compile("program p;\n" + declarations + "\nbegin\n" + body + "\nend.");
  TProgram program{.Errors = run.CompileErrors(), .Body = {}};
  for (const std::string& line : run.Listing())
    if (line.find("<-") != std::string::npos) program.Body.push_back(line);
  return program;
}

TEST(PascalCompilerOperations, ByteOutOfRange) {
  const TProgram p = CompileBody("var b: byte;", "b := 300;");
  EXPECT_EQ(p.Errors.substr(0, p.Errors.find('\n')), "305 4/6 Argument is out of range \"300\" to \"byte\"");
}

// The operation's own instruction: its text up to the optimiser's marks, and its width.
std::string Operation(const std::string& line) {
  return line.substr(0, line.find("  ", line.find("<-") + 4)) + line.substr(line.find("(midx"));
}

// b := w1 + w2 computes the sum in one byte; (w1 + w2) div c keeps the full sum.
TEST(PascalCompilerOperations, NarrowedWidths) {
  struct TCase {
    std::string Body;
    std::vector<std::string> Operations;
  };
  const TCase cases[] = {
      {"b := w1 + w2;", {"\tT0 <2> <-  _w1 + _w2(midx: 0)"}},
      {"b := (w1 + w2) div c;", {"\tT0 <2> <-  _w1 + _w2(midx: 1)", "\tT1 <2> <-  T0 / _c(midx: 1)"}},
      {"w1 := w1 + w2;", {"\tT0 <2> <-  _w1 + _w2(midx: 1)"}},
      {"b := w1 + w2 * c;", {"\tT0 <2> <-  _w2 * _c(midx: 0)", "\tT1 <2> <-  _w1 + T0(midx: 0)"}},
      {"b := (w1 + w2) shr 2;", {"\tT0 <2> <-  _w1 + _w2(midx: 1)", "\tT1 <2> <-  T0 shr 2(midx: 1)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    const TProgram p = CompileBody("var w1, w2, c: word; b: byte;", c.Body);
    EXPECT_EQ(p.Errors, "");
    std::vector<std::string> operations;
    for (size_t i = 0; i + 1 < p.Body.size(); ++i) operations.push_back(Operation(p.Body[i]));
    EXPECT_EQ(operations, c.Operations);
  }
}

TEST(PascalCompilerOperations, ConstantSelectorsNeedNoCode) {
  const TProgram p =
      CompileBody("var arr: array[0..9] of word; w: word; x: word;", "arr[3] := 1; w.12 := 1; x := arr[1];");
  EXPECT_EQ(p.Errors, "");
  ASSERT_EQ(p.Body.size(), 3u);
  EXPECT_NE(p.Body[0].find("_arr+6 <2> <-"), std::string::npos) << p.Body[0];
  EXPECT_NE(p.Body[1].find("_w.b4"), std::string::npos) << p.Body[1];
  EXPECT_NE(p.Body[2].find("_arr+2"), std::string::npos) << p.Body[2];
}

TEST(PascalCompilerOperations, FoldedAssignments) {
  struct TCase {
    std::string Body;
    std::string Value;
  };
  const TCase cases[] = {
      {"i := 7 div 2;", "3"}, {"i := -7 div 2;", "-3"},    {"i := -7 mod 2;", "-1"},
      {"i := 7 / 2;", "3"},   {"i := $1234 shr 8;", "18"}, {"i := $1234 and $FF;", "52"},
      {"i := ca[3];", "40"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    const TProgram p =
        CompileBody("const ca: array[0..3] of byte = (10, 20, 30, 40);\nvar i: integer;", c.Body);
    EXPECT_EQ(p.Errors, "");
    ASSERT_EQ(p.Body.size(), 1u);
    EXPECT_NE(p.Body[0].find("_i <2> <- " + c.Value + " "), std::string::npos) << p.Body[0];
  }
}

TEST(PascalCompilerOperations, RealQuotientIntoARealDestination) {
  const TProgram p = CompileBody("var r: real;", "r := 7 / 2;");
  EXPECT_EQ(p.Errors, "");
  ASSERT_EQ(p.Body.size(), 1u);
  EXPECT_NE(p.Body[0].find("3.5"), std::string::npos) << p.Body[0];
}

// Designators and casts in assignments: the first error, or the text of the assigned instruction.
TEST(PascalCompilerOperations, DesignatorsAndCasts) {
  struct TCase {
    std::string Body;
    std::string Expected;
  };
  const TCase cases[] = {
      {"x := r.b;", "_x <1> <- _r+1 "},
      {"x := k.1;", "_x <1> <- 0 "},
      {"x := k.0;", "_x <1> <- 1 "},
      {"x := s[1];", "_x <1> <- 98 "},
      {"x := byte(w);", "_x <1> <- _w "},
      {"x := integer(3.7);", "_x <1> <- 3 "},
      {"x := integer(1e30);", "305 Argument is out of range"},
      {"x := bit(x);", "378 Illegal typecast: bit"},
      {"x := byte();", "301 \")\"is not valid identifier"},
      {"f := p = 5;", "373 Pointers can be compared to compatible pointers or zero value"},
      {"f := p = x;", "304 Syntax error: Expected \"Compile time know constant\" but \"x\" found"},
      {"x := r.c;", "303 Identifier \"c\" was not declared"},
      {"x := w.16;", "305 Argument is out of range \"16\""},
      {"x := w.(-1);", "305 Argument is out of range \"-1\""},
      {"x := k.(-1);", "305 Argument is out of range \"-1\""},
      {"x := x.;", "301 \";\"is not valid identifier"},
      {"x := arr[10];", "305 Argument is out of range \"10\""},
      {"x := arr[2000000000];", "305 Argument is out of range \"2000000000\""},
      {"x := x.(x + 1);", "_x <1> <- T"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    testing::TCompileRun<TOperationsCompiler> run;
    run.Compile(
        "program p;\ntype TR = record a: byte; b: word; end;\nconst k = 5; s: array[0..2] of char = 'ab';\n"
        "var arr: array[1..9] of word; w: word; x: byte; f: boolean; p: ^word; r: TR;\nbegin\n" +
        c.Body + "\nend.");
    std::string found;
    for (const auto& m : run.Messages)
      if (m.Number >= 300 && m.Number < 1000 && m.Text.rfind("Internal error", 0) != 0) {
        found = std::to_string(m.Number) + " " + m.Text;
        break;
      }
    if (found.empty())
      for (const std::string& line : run.Listing())
        if (line.find("_x <1> <-") != std::string::npos) found = line;
    EXPECT_NE(found.find(c.Expected), std::string::npos) << found;
  }
}

// Concatenations of several pieces share the routine's area, which holds every piece: the store
// into the shorter destination cuts the text, the joins never do.
TEST(PascalCompilerOperations, ConcatenationArea) {
  testing::TCompileRun<TOperationsCompiler> run;
  run.Compile(
      "program p;\nvar s: string[5]; a, b, c: string[4];\nbegin\ns := a + b + c;\ns := a + b + c + a;\nend.");
  std::vector<int32_t> hints;
  for (const auto& m : run.Messages)
    if (m.Number == 1019) hints.push_back(m.Line);
  EXPECT_EQ(hints, (std::vector<int32_t>{4, 5}));
  std::vector<std::string> areas;
  for (TSymbol* local : *run.Compiler.FModuleRoutine->FuncPart->Locals)
    if (local->Name.rfind("???addstrings_temp_", 0) == 0)
      areas.push_back(local->AsmName + " " + std::to_string(local->Size));
  EXPECT_EQ(areas, (std::vector<std::string>{"_???addstrings_temp_main 17"}));
}

// Two pieces are joined in the destination only when they always fit it; otherwise they go
// through the routine's area, with hint 19, as longer chains do.
TEST(PascalCompilerOperations, TwoPiecesJoinInTheDestinationWhenTheyFit) {
  struct TCase {
    const char* Body;
    bool ThroughArea;
  };
  const TCase cases[] = {
      {"s := a + b;", true},   {"t := a + b;", false}, {"s := a + 'x';", false},
      {"s := s + 'x';", true}, {"t := t + c;", true},  {"s := c + a;", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    testing::TCompileRun<TOperationsCompiler> run;
    run.Compile(
        std::string("program p;\nvar s: string[5]; t: string[8]; a, b: string[4]; c: char;\nbegin\n") +
        c.Body + "\nend.");
    bool throughArea = false;
    for (const std::string& line : run.Listing())
      throughArea = throughArea || line.find("???addstrings_temp_") != std::string::npos;
    EXPECT_EQ(throughArea, c.ThroughArea);
    EXPECT_EQ(run.Find(1019) != nullptr, c.ThroughArea);
  }
}

// A join passed for an open string parameter is built in a temporary of its pieces' lengths
// whose address is passed; with an open string among its pieces it has no length: an error.
TEST(PascalCompilerOperations, JoinsPassedForOpenStringParameters) {
  struct TCase {
    const char* Body;
    int32_t AreaSize;  // 0: no area
  };
  const TCase cases[] = {{"Take(a + '+' + a);", 10}, {"Take(a + c);", 6}, {"Take(a);", 0}};
  const std::string declarations =
      "var a: string[4]; c: char;\nprocedure __CS2S; begin end;\n"
      "procedure Take(var s: string);\nbegin\nend;\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    testing::TCompileRun<TOperationsCompiler> run;
    run.Compile("program p;\n" + declarations + "begin\n" + c.Body + "\nend.");
    EXPECT_EQ(run.CompileErrors(), "");
    int32_t areaSize = 0;
    for (TSymbol* local : *run.Compiler.FModuleRoutine->FuncPart->Locals)
      if (local->Name == "???addstrings_temp_main") areaSize = local->Size;
    EXPECT_EQ(areaSize, c.AreaSize);
  }
  testing::TCompileRun<TOperationsCompiler> run;
  run.Compile("program p;\n" + declarations +
              "procedure Pass(var t: string);\nbegin\nTake(t + '!');\nend;\nbegin\nPass(a);\nend.");
  EXPECT_NE(run.CompileErrors().find("Join with an open string has no size"), std::string::npos)
      << run.CompileErrors();
}

}  // namespace
}  // namespace vel
