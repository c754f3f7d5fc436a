// Built-in routines of the base compiler, compiled in small programs and read from their MIR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

// Declarations shared by the tests; each body uses these names. The three words of TRec make it 6
// bytes, and P and PB point to targets of different sizes, so that results depending on the
// target's size can be told apart.
constexpr const char* Variables =
    "type TRec = record A, B, C: word; end;\n"
    "var B: byte; W: word; D: dword; C: char; R: TRec; P: ^word; PB: ^byte; I: byte; S: string[10];\n"
    "Items: array[0..3] of word;\n";

// The instructions of the routine, without their type-index suffix.
std::vector<std::string> RoutineCode(TCompileRun<>& run, const std::string& routine = "_main") {
  std::vector<std::string> lines;
  bool inside = false;
  for (const std::string& line : run.Listing()) {
    // The colon belongs to the match; without it a routine whose name merely starts the same way
    // would be taken as well.
    if (line.rfind(routine + ":", 0) == 0) inside = true;
    if (inside && line.rfind("  end", 0) == 0) break;
    if (!inside || line.empty() || line[0] != '\t') continue;
    // Cuts the leading tab and the suffix: "\tgoto\t0   (midx: 0)" has the suffix at position 7,
    // so 6 characters from position 1 remain, "goto\t0". The length is one less than the position
    // because the tab is skipped.
    lines.push_back(line.substr(1, line.find("   (midx") - 1));
  }
  return lines;
}

// The body is put directly before "end.", so it must finish with its own semicolon and line break.
std::vector<std::string> CompileBody(TCompileRun<>& run, const std::string& body) {
  run.Compile(std::string("program p;\n") + Variables + "begin\n" + body + "end.\n");
  return RoutineCode(run);
}

TEST(Builtins, ConstantsAndViewsWithoutCode) {
  struct TCase {
    const char* Body;
    std::vector<std::string> Code;
  };
  // Constant arguments are folded: hi($1234) is $12 = 18, lo is $34 = 52, and HiWord($12345678) is
  // $1234 = 4660. For variables the selector becomes a byte offset, +1 for hi, +2 for HiWord and
  // +3 for highest. chr and ord of variables show up as a changed view of the operand, with no
  // extra instruction.
  const TCase cases[] = {
      {"B := hi($1234);\n", {"_B <1> <- 18"}},       {"B := lo($1234);\n", {"_B <1> <- 52"}},
      {"B := higher($123456);\n", {"_B <1> <- 18"}}, {"B := highest(5);\n", {"_B <1> <- 0"}},
      {"W := LoWord(5);\n", {"_W <2> <- 5"}},        {"W := HiWord($12345678);\n", {"_W <2> <- 4660"}},
      {"W := sizeof(word);\n", {"_W <2> <- 2"}},     {"W := sizeof(R);\n", {"_W <2> <- 6"}},
      {"W := sizeof(TRec);\n", {"_W <2> <- 6"}},     {"B := hi(W);\n", {"_B <1> <- _W+1"}},
      {"B := highest(D);\n", {"_B <1> <- _D+3"}},    {"W := HiWord(D);\n", {"_W <2> <- _D+2"}},
      {"C := chr(65);\n", {"_C <1> <- 65"}},         {"B := ord('A');\n", {"_B <1> <- 65"}},
      {"C := chr(B);\n", {"_C <1> <- Chr(B)"}},      {"B := ord(C);\n", {"_B <1> <- Ord(C)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<> run;
    EXPECT_EQ(CompileBody(run, c.Body), c.Code);
    EXPECT_EQ(run.CompileErrors(), "");
  }
}

TEST(Builtins, ConstantResultsHaveTheirTypes) {
  TCompileRun<> run;
  // An empty program is compiled first; the same compiler then gets loose tokens, and the built-in
  // is called directly so that its result symbol can be examined.
  run.Compile("program p;\nbegin\nend.\n");
  run.Compiler.StartTokensForTest("LoWord(5)");
  TSymbol* word = run.Compiler.BuiltinLoWord();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->TypeKind, TSymbolTypeKind::_tkWord);
  EXPECT_EQ(word->Size, 2);
  EXPECT_EQ(word->Value, 5);
  run.Compiler.StartTokensForTest("chr(65)");
  TSymbol* character = run.Compiler.BuiltinChr();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->TypeKind, TSymbolTypeKind::_tkChar);
  EXPECT_EQ(character->Value, 65);
  // The routine is accepted with and without parentheses.
  for (const char* text : {"GetVersion", "GetVersion()"}) {
    SCOPED_TRACE(text);
    run.Compiler.StartTokensForTest(text);
    TSymbol* version = run.Compiler.BuiltinGetVersion();
    ASSERT_NE(version, nullptr);
    std::string chars;
    for (TSymbol* v : *version->InitValues) chars += static_cast<char>(v->Value);
    // The explicit length 6 takes in the closing zero, which the constant's value list holds as
    // its last element.
    EXPECT_EQ(chars, std::string("7.3.0", 6));
  }
}

TEST(Builtins, DateTimeIsATextOnlyWithoutErrors) {
  TCompileRun<> run;
  run.Compile("program p;\nbegin\nend.\n");
  run.Compiler.StartTokensForTest("GetDateTime()");
  TSymbol* text = run.Compiler.BuiltinGetDateTime();
  ASSERT_NE(text, nullptr);
  EXPECT_GT(text->InitValues->size(), 6u);
  // A single recorded error is enough: the built-in then returns null instead of a text.
  run.Compiler.ErrorCount = 1;
  run.Compiler.StartTokensForTest("GetDateTime");
  EXPECT_EQ(run.Compiler.BuiltinGetDateTime(), nullptr);
}

TEST(Builtins, SelectorsReachPartsThroughPointers) {
  TCompileRun<> run;
  run.Compile(std::string("program p;\n") + Variables +
              "procedure Q(var V: word);\nbegin\nB := hi(V);\nend;\nbegin\nB := hi(P^);\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  // A var parameter holds an address, so the selector cannot be a fixed offset on a name. The
  // address is loaded, 1 is added to reach the high byte, and the byte is read through the result.
  EXPECT_EQ(RoutineCode(run, "_Q"), (std::vector<std::string>{"T0 <1> <- FARG_Q_V", "T1 <1> <-  T0 + 1",
                                                              "T3 <1> <- *T1", "_B <1> <- T3"}));
  // P^ takes the same path as the var parameter. Temporaries are numbered on through the whole
  // program, so main starts at T4 after the ones Q used.
  EXPECT_EQ(RoutineCode(run),
            (std::vector<std::string>{"T4 <1> <- _P", "T5 <1> <-  T4 + 1", "T7 <1> <- *T5", "_B <1> <- T7"}));
}

TEST(Builtins, VariablesChange) {
  struct TCase {
    const char* Body;
    std::vector<std::string> Code;
  };
  // inc on a pointer moves by whole targets: P points to a word, so the step is 2 * 1. A constant
  // bit number selects a bit directly, counted within its byte, so bit 9 of W is shown as b1. A
  // variable bit number needs a mask, 1 shl I, which is combined with B by or.
  const TCase cases[] = {
      {"inc(B);\n", {"T0 <1> <-  _B + 1", "_B <1> <- T0"}},
      {"dec(W);\n", {"T0 <2> <-  _W - 1", "_W <2> <- T0"}},
      {"inc(P);\n", {"T1 <1> <-  2 * 1", "T0 <1> <-  _P + T1", "_P <1> <- T0"}},
      {"SetBit(B, 3);\n", {"_B.b3 <0> <- 1"}},
      {"ClearBit(W, 9);\n", {"_W.b1 <0> <- 0"}},
      {"SetBit(B, I);\n", {"T1 <1> <-  1 shl _I", "T2 <1> <-  T1 | _B", "_B <1> <- T2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<> run;
    EXPECT_EQ(CompileBody(run, c.Body), c.Code);
    EXPECT_EQ(run.CompileErrors(), "");
  }
}

TEST(Builtins, TestBitIsACondition) {
  TCompileRun<> run;
  const std::vector<std::string> code = CompileBody(run, "if TestBit(B, 2) then B := 1;\n");
  EXPECT_EQ(run.CompileErrors(), "");
  ASSERT_GE(code.size(), 2u);
  // The condition is inverted: when the bit is clear, the jump skips the assignment.
  EXPECT_EQ(code[1], "if (!_B.b2) then goto 4");
}

TEST(Builtins, ClockConstants) {
  TCompileRun<> run("P16F877A", 19.6608);
  // Both constants are rounded to the nearest whole number: 19.6608 MHz gives 20, and 19660.8 kHz
  // gives 19661.
  EXPECT_EQ(CompileBody(run, "B := Clock_MHz;\nW := Clock_kHz;\n"),
            (std::vector<std::string>{"_B <1> <- 20", "_W <2> <- 19661"}));
}

TEST(Builtins, Errors) {
  struct TCase {
    const char* Body;
    int32_t Number;
    const char* Text;
  };
  // The bounds are tested just past the last valid value where there is one: bit 8 of a byte whose
  // bits are 0 to 7, and -1 for an address that must not be negative. New(P) fails because these
  // declarations contain no GetMem.
  const TCase cases[] = {
      {"B := highest(W);\n", 375, "Operator \"Highest\" is not applicable to operand \"W\""},
      {"B := hi(C);\n", 375, "Operator \"Hi\" is not applicable to operand \"C\""},
      {"C := chr(300);\n", 305, "Argument is out of range \"300\""},
      {"B := ord(5);\n", 373, "5 must be of char type"},
      {"for I := 0 to 3 do inc(I);\n", 349, "Assignment to for loop variable is not allowed"},
      {"inc(R);\n", 304, "Syntax error: Expected \"integral type or pointer\" but \"record\" found"},
      {"SetBit(B, 8);\n", 305, "Argument is out of range \"8\""},
      {"exit;\n", 342, "Exit cannot be called from the main block"},
      {"New(P);\n", 303, "Identifier \"GetMem\" was not declared"},
      {"New(B);\n", 304, "Syntax error: Expected \"pointer\" but \"byte\" found"},
      {"W := sizeof();\n", 303, "Identifier \"(\" was not declared"},
      {"OrgAll(-1);\n", 305, "Argument is out of range \"-1. Argument must be greater than or equal to 0.\""},
      {"OrgAll(B);\n", 304,
       "Syntax error: Expected \"complex expression\" but \"constant expression\" found"},
      {"SetOrg(Missing, 4);\n", 303, "Identifier \"Missing\" was not declared"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TCompileRun<> run;
    // The returned code is dropped on purpose. The error is looked up by number, so a case may
    // report further messages without failing.
    CompileBody(run, c.Body);
    const auto* error = run.Find(c.Number);
    ASSERT_NE(error, nullptr) << run.Report();
    EXPECT_EQ(error->Text, c.Text);
  }
}

TEST(Builtins, ExitInMainStillJumps) {
  TCompileRun<> run;
  // RoutineCode drops the label line, so the jump alone is left. It is emitted although the same
  // statement is reported as error 342.
  EXPECT_EQ(CompileBody(run, "exit;\n"), (std::vector<std::string>{"goto\t0"}));
}

TEST(Builtins, NewAndDisposePassThePointerAndTheTargetSize) {
  TCompileRun<> run;
  // New and Dispose call routines named GetMem and FreeMem, so the program supplies empty ones
  // with matching parameters.
  run.Compile(std::string("program p;\n") + Variables +
              "procedure GetMem(var Ptr: ^byte; Size: word); begin end;\n"
              "procedure FreeMem(var Ptr: ^byte; Size: word); begin end;\n"
              "begin\nNew(P);\nDispose(PB);\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  // The pointer itself is passed by address (#_P), which lets the callee change it. The size comes
  // from the pointer's target: 2 for the word behind P and 1 for the byte behind PB.
  EXPECT_EQ(RoutineCode(run),
            (std::vector<std::string>{"FARG_GetMem_Ptr <1> <- #_P", "FARG_GetMem_Size <2> <- 2",
                                      "CALL _GetMem", "FARG_FreeMem_Ptr <1> <- #_PB",
                                      "FARG_FreeMem_Size <2> <- 1", "CALL _FreeMem"}));
}

TEST(Builtins, PlacementSettings) {
  TCompileRun<> run;
  run.Compile(std::string("program p;\n") + Variables +
              "procedure Target; begin end;\nbegin\nSetOrg(Target, $100);\nOrgAll(0);\n"
              "SetHandlerTableSize(12);\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(run.Compiler.FindGlobalSymbol("Target", false)->Address, 0x100);
  // Zero is the lowest address OrgAll accepts; -1 is refused in the error cases above.
  EXPECT_EQ(run.Compiler.OrgAllAddress(), 0);
  EXPECT_EQ(run.Compiler.HandlerTableSize(), 12);
}

// The procedure named interrupt is placed at address 4, and the hint must name both. Messages are
// searched by text, since the hint need not be the first or the sole one.
TEST(Builtins, SetOrgAtAVectorIsAHint) {
  TCompileRun<> run;
  run.Compile("program p;\nprocedure interrupt; begin end;\nbegin\nSetOrg(interrupt, 4);\nend.\n");
  bool found = false;
  for (const auto& m : run.Messages)
    found = found || m.Text == "Hint: interrupt handler (interrupt at 0x0004)";
  EXPECT_TRUE(found) << run.Report();
}

// Returns the names in a routine's call list in their stored order. The routine must exist as a
// global symbol with a call list, as nothing is checked for null.
std::vector<std::string> ReferencedItems(TCompileRun<>& run, const std::string& routine) {
  std::vector<std::string> names;
  for (const TCallItem& item : *run.Compiler.FindGlobalSymbol(routine, false)->FuncPart->Calls)
    names.push_back(item.Symbol->Name);
  return names;
}

// Routines listed with SetFuncCall take the place of the pointer item in the call graph.
TEST(Builtins, SetFuncCallGivesCallEdges) {
  TCompileRun<> run;
  run.Compile(
      "program p;\ntype TRun = procedure;\nprocedure Target; begin end;\nprocedure Other; begin end;\n"
      "procedure Caller;\nvar F: ^TRun;\nbegin\nSetFuncCall(Target, Other);\nF := @Target;\nF^;\nend;\n"
      "procedure Plain;\nbegin\nSetFuncCall(Other);\nend;\n"
      "begin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  // Caller calls through F, yet F is not in the list: the two routines named in SetFuncCall stand
  // there in its place, in the order given.
  EXPECT_EQ(ReferencedItems(run, "Caller"), (std::vector<std::string>{"Target", "Other"}));
  // Plain calls nothing through a pointer, and the edge to Other is still added.
  EXPECT_EQ(ReferencedItems(run, "Plain"), (std::vector<std::string>{"Other"}));
}

TEST(Builtins, NamesAreFoundWithoutRegardToCase) {
  TCompileRun<> run;
  EXPECT_EQ(CompileBody(run, "B := HI($1234);\nW := SIZEOF(word);\n"),
            (std::vector<std::string>{"_B <1> <- 18", "_W <2> <- 2"}));
}

}  // namespace
}  // namespace vel
