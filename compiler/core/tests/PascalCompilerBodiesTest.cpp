/*
 * Checks how routine bodies, labels, asm blocks and delays are compiled. Most tests pass a small
 * program to a TCompileRun, then read its error messages, its instruction listing or the asm lines
 * the compiler asked for; the asm line splitter and the delay generator are also called directly.
 * Listing entry 0 is the routine's opening, so the code under test starts at entry 1. Delay
 * expectations are cycle counts: at four clocks per instruction cycle, a delay takes microseconds
 * times MHz divided by 4 cycles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;
using testing::TDelayRecorder;
using testing::TRecordingCompiler;
using testing::TStatementCompiler;

// The error does not stop code generation: the goto and the label it aims at are still emitted
// with the same number, 0. The reported error does keep the library from being written.
TEST(PascalCompilerBodies, ExitInTheMainProgramStillJumpsToTheEnd) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nbegin\n  exit;\nend.\n");
  const auto* error = run.Find(342);
  ASSERT_NE(error, nullptr) << run.Report();
  EXPECT_EQ(error->Text, "Exit cannot be called from the main block");
  EXPECT_EQ(error->Line, 3);
  const std::vector<std::string> expected = {"_main:\r\n  begin   (midx: 0)", "\tgoto\t0   (midx: 0)",
                                             "0:   (midx: 0)", "  end\r\n   (midx: 0)"};
  EXPECT_EQ(run.Listing(), expected);
  EXPECT_FALSE(run.LibraryWritten());
}

// The same jump as in the main block, but legal here, so the error list must stay empty. The goto
// in entry 1 and the label in entry 2 share number 0.
TEST(PascalCompilerBodies, ExitInAProcedureJumpsToItsEnd) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nprocedure A;\nbegin\n  exit;\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const std::vector<std::string> listing = run.Listing();
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(listing[1], "\tgoto\t0   (midx: 0)");
  EXPECT_EQ(listing[2], "0:   (midx: 0)");
}

// The org statement stands inside the main block, yet its value ends up as the address of the
// module routine itself.
TEST(PascalCompilerBodies, OrgAfterTheMainBeginPlacesTheProgram) {
  TCompileRun<> run;
  run.Compile("program prog;\nbegin\n  org 256;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(run.Compiler.ModuleRoutine()->Address, 256);
}

TEST(PascalCompilerBodies, RecordResultIsReachedThroughTheCallersArea) {
  TCompileRun<> run;
  run.Compile(
      "program prog;\ntype R = record x, y: byte; end;\nfunction F: R;\nbegin\n  Result.x := 1;\nend;\n"
      "begin\nend.\n");
  const std::vector<std::string> listing = run.Listing();
  ASSERT_GE(listing.size(), 2u);
  // F stores a one-byte address taken from R0 in a local before its first statement; the record is
  // then written through that address.
  EXPECT_EQ(listing[1], "\tF_local_result <1> <- R0   (midx: 0)");
  // The result lives in the caller's area: no copy into a return value.
  EXPECT_NE(std::find(listing.begin(), listing.end(), "\treturn   (midx: 0)"), listing.end());
  // The search covers the whole listing, since a copy into a return value could appear anywhere in
  // it.
  for (const std::string& line : listing) EXPECT_EQ(line.find("_return_val"), std::string::npos) << line;
  EXPECT_EQ(run.Find(348), nullptr);
}

TEST(PascalCompilerBodies, LabelsAndGotos) {
  struct TCase {
    const char* Source;
    int32_t Number;
    int32_t Line;
    int32_t Column;
    const char* Text;
  };
  // Columns count from 1, so in the second case the name after two spaces, "goto" and a space is
  // at column 8. The label that is never placed has column 0, because it is found when the body
  // ends and keeps just the line of its goto.
  const TCase cases[] = {
      // A declared label that is never placed: reported at the goto's line when the body ends.
      {"program prog;\nlabel here;\nbegin\n  goto here;\nend.\n", 303, 4, 0,
       "Identifier \"here\" was not declared"},
      // A goto to a name that is no label.
      {"program prog;\nbegin\n  goto nowhere;\nend.\n", 303, 3, 8, "Identifier \"nowhere\" was not declared"},
      // A label placed twice.
      {"program prog;\nlabel here;\nbegin\nhere:\nhere:\nend.\n", 314, 5, 1,
       "Identifier \"here\" has been already declared in \"main\""},
      // A label that was never declared.
      {"program prog;\nbegin\nthere:\nend.\n", 303, 3, 1, "Identifier \"there\" was not declared"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    // A new compiler for each case, so labels and messages of one program cannot reach the next.
    TCompileRun<TStatementCompiler> run;
    run.Compile(c.Source);
    const auto* error = run.Find(c.Number);
    ASSERT_NE(error, nullptr) << run.Report();
    EXPECT_EQ(error->Text, c.Text);
    EXPECT_EQ(error->Line, c.Line);
    EXPECT_EQ(error->Column, c.Column);
  }
}

// The label gets its number when it is placed, and the later goto reuses it: entry 1 is label 0
// and entry 2 jumps to 0.
TEST(PascalCompilerBodies, GotoBackToAPlacedLabel) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nlabel again;\nbegin\nagain:\n  goto again;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const std::vector<std::string> listing = run.Listing();
  ASSERT_EQ(listing.size(), 5u);
  EXPECT_EQ(listing[1], "0:   (midx: 0)");
  EXPECT_EQ(listing[2], "\tgoto\t0   (midx: 0)");
}

TEST(PascalCompilerBodies, GotoAheadToALabelPlacedLater) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nlabel ahead;\nbegin\n  goto ahead;\n  exit;\nahead:\nend.\n");
  // The exit in the main block reports error 342 by design, so the test cannot ask for an empty
  // error list. It asks that no undeclared identifier (303) is reported.
  EXPECT_EQ(run.Find(303), nullptr) << run.Report();
  const std::vector<std::string> listing = run.Listing();
  ASSERT_EQ(listing.size(), 6u);
  // The goto fixes number 0 before the label has been seen. The label must take that same number
  // when it is placed at entry 3, after the code of the exit at entry 2.
  EXPECT_EQ(listing[1], "\tgoto\t0   (midx: 0)");
  EXPECT_EQ(listing[3], "0:   (midx: 0)");
}

TEST(PascalCompilerBodies, AsmBlockLinesKeepTheirOwnLines) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nbegin\n  asm\n    nop\n\n    movlw 5 ; five\n  \n  end;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const auto& requests = run.Compiler.AsmRequests;
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "nop");
  EXPECT_EQ(requests[0].Line, 4);
  EXPECT_EQ(requests[0].RecordKind, 1);
  EXPECT_EQ(requests[1].Text, "movlw 5 ; five");
  EXPECT_EQ(requests[1].Line, 6);
}

TEST(PascalCompilerBodies, AsmBlockWithoutEndIsAnError) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nbegin\n  asm\n    nop\n");
  const auto* error = run.Find(304);
  ASSERT_NE(error, nullptr) << run.Report();
  // The source ends inside the block, and the message names the last asm text read as the thing
  // found in place of "end".
  EXPECT_EQ(error->Text, "Syntax error: Expected \"end\" but \"nop\" found");
}

TEST(PascalCompilerBodies, SplitAsmLine) {
  struct TCase {
    const char* Line;
    int32_t Highest;
    const char* Mnemonic;
    std::vector<std::string> Operands;
  };
  // Highest is the last operand index, so the result has Highest + 1 slots and unused ones are
  // empty strings. Tabs and blanks both separate the mnemonic, and blanks around a comma are
  // dropped.
  const TCase cases[] = {
      {"MOVWF PORTB", 1, "MOVWF", {"PORTB", ""}},
      {"ADDWF\tx , F", 1, "ADDWF", {"x", "F"}},
      {"addwf x, 1, 0", 2, "addwf", {"x", "1", "0"}},
      {"addwf x, 1, 0", 1, "addwf", {"x", "1"}},  // a comma with every slot filled ends the split
      {"NOP", 1, "NOP", {"", ""}},
      {"", 1, "", {"", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // Starts with a value so that the empty line proves the mnemonic is overwritten and not left
    // alone.
    std::string mnemonic = "old";
    std::vector<std::string> operands;
    TRecordingCompiler::Split(c.Line, mnemonic, operands, c.Highest);
    EXPECT_EQ(mnemonic, c.Mnemonic);
    EXPECT_EQ(operands, c.Operands);
  }
}

TEST(PascalCompilerBodies, CompileDelayCountsCyclesIntoLoopsAndNops) {
  using TLoop = TDelayRecorder::TLoop;
  struct TCase {
    const char* Name;
    double Clock;
    long double Microseconds;
    std::vector<TLoop> Loops;
    std::vector<int64_t> Nops;
  };
  // A one-level loop with count n takes 3n + 1 cycles, and a count of 0 runs 256 times. 10 us at 8
  // MHz is 20 cycles: 3 * 6 + 1 = 19, plus one nop. 777 cycles are 769 for a full loop, 7 for a
  // count of 2 and one nop. With two levels Counts[0] is the inner counter: 1 and 2 give 778
  // cycles, as the inner counter wraps to 256 on its second pass.
  const TCase cases[] = {
      {"10 us at 8 MHz", 8, 10, {{.Levels = 1, .Counts = {6, 0, 0, 0}}}, {1}},
      {"100 cycles at 4 MHz", 4, 100, {{.Levels = 1, .Counts = {33, 0, 0, 0}}}, {}},
      {"10 cycles", 4, 10, {{.Levels = 1, .Counts = {3, 0, 0, 0}}}, {}},
      {"one cycle", 4, 1, {}, {1}},
      {"777 cycles: a capped counter and a second loop",
       4,
       777,
       {{.Levels = 1, .Counts = {0, 0, 0, 0}}, {.Levels = 1, .Counts = {2, 0, 0, 0}}},
       {1}},
      {"778 cycles take two levels", 4, 778, {{.Levels = 2, .Counts = {1, 2, 0, 0}}}, {}},
      {"1 s at 20 MHz", 20, 1000000, {{.Levels = 3, .Counts = {110, 94, 26, 0}}}, {1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCompileRun<TDelayRecorder> run("P16F877A", c.Clock);
    run.Compiler.DelayMicroseconds(c.Microseconds);
    ASSERT_EQ(run.Compiler.Loops.size(), c.Loops.size());
    for (size_t i = 0; i < c.Loops.size(); ++i) {
      EXPECT_EQ(run.Compiler.Loops[i].Levels, c.Loops[i].Levels);
      // All four counters are compared, so the ones above the loop's level must be 0 too.
      for (int k = 0; k < 4; ++k) EXPECT_EQ(run.Compiler.Loops[i].Counts[k], c.Loops[i].Counts[k]) << k;
    }
    EXPECT_EQ(run.Compiler.Nops, c.Nops);
    EXPECT_TRUE(run.Messages.empty()) << run.Report();
  }
}

TEST(PascalCompilerBodies, DelayBuiltinsEmitTheLoopLines) {
  struct TCase {
    const char* Device;
    const char* Statement;
    std::vector<std::string> Lines;
  };
  // At 8 MHz, 1 ms is 2000 cycles. The outer counter R12 is loaded before the inner R13; 3 and 151
  // take 1998 cycles and the two nops fill the rest. The P18 device differs from the P16 one in
  // its jump, BRA in place of GOTO. A zero delay gives no lines.
  const TCase cases[] = {
      {"P16F877A", "Delay_us(10)", {"MOVLW\t6", "MOVWF\tR13", "DECFSZ R13, F", "GOTO L__main1", "NOP"}},
      {"P18F4520", "Delay_us(10)", {"MOVLW\t6", "MOVWF\tR13", "DECFSZ R13, F", "BRA  L__main1", "NOP"}},
      {"P16F877A",
       "Delay_ms(1)",
       {"MOVLW\t3", "MOVWF\tR12", "MOVLW\t151", "MOVWF\tR13", "DECFSZ R13, F", "GOTO L__main1",
        "DECFSZ R12, F", "GOTO L__main1", "NOP", "NOP"}},
      {"P16F877A", "Delay_us(0)", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + c.Statement);
    TCompileRun<> run(c.Device, 8);
    run.Compile(std::string("program prog;\nbegin\n  ") + c.Statement + ";\nend.\n");
    EXPECT_EQ(run.CompileErrors(), "");
    std::vector<std::string> lines;
    for (const auto& request : run.Compiler.AsmRequests) {
      lines.push_back(request.Text);
      EXPECT_EQ(request.Line, 3);
    }
    EXPECT_EQ(lines, c.Lines);
  }
}

TEST(PascalCompilerBodies, CompileDelayLongerThanOneLoopIsSplit) {
  TCompileRun<TDelayRecorder> run("P16F877A", 4);
  // At 4 MHz one microsecond is one cycle. 12918587911 cycles is the length of a four-level loop
  // with every counter running 256 times, so the 100 cycles beyond it need a second loop: 3 * 33 +
  // 1 = 100.
  run.Compiler.DelayMicroseconds(12918587911.0L + 100);
  const auto& loops = run.Compiler.Loops;
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].Levels, 4);
  EXPECT_EQ(loops[1].Levels, 1);
  EXPECT_EQ(loops[1].Counts[0], 33);
}

TEST(PascalCompilerBodies, CompileDelayTooSmallGivesHint22AndNoCode) {
  // At 0.001 MHz one microsecond is 0.00025 of an instruction cycle, too little even for a nop.
  // The user gets a warning, with no loop and no nop.
  TCompileRun<TDelayRecorder> run("P16F877A", 0.001);
  run.Compiler.DelayMicroseconds(1);
  EXPECT_TRUE(run.Compiler.Loops.empty());
  EXPECT_TRUE(run.Compiler.Nops.empty());
  ASSERT_EQ(run.Messages.size(), 1u);
  EXPECT_EQ(run.Messages[0].Number, 1022);
  EXPECT_EQ(run.Messages[0].Text, "Warning: Value of Time argument is too small, no code generated");
}

}  // namespace
}  // namespace vel
