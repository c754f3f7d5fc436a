/*
 * Compiles short sources that declare routines and checks what the compiler reports and which
 * calls it emits. Each test creates a run, some for a named device, compiles one source text, and
 * then reads the run's messages and listing. The sources cover plain, forward and external
 * routines, and procedures that become interrupt handlers through their name or their address. A
 * lookup by message number can give null, so it is asserted before its text or line is read.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;
using testing::TStatementCompiler;

// A call with empty parentheses gives the same CALL as one without. The labels before each end are
// numbered through the whole program: A has 0 and main has 1.
TEST(PascalCompilerRoutines, ProcedureBodyAndCallStatement) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nprocedure A;\nbegin\nend;\nbegin\n  A;\n  A();\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const std::vector<std::string> expected = {"_A:\r\n  begin   (midx: 0)",
                                             "0:   (midx: 0)",
                                             "  end\r\n   (midx: 0)",
                                             "_main:\r\n  begin   (midx: 0)",
                                             "\tCALL _A   (midx: 0)",
                                             "\tCALL _A   (midx: 0)",
                                             "1:   (midx: 0)",
                                             "  end\r\n   (midx: 0)"};
  EXPECT_EQ(run.Listing(), expected);
}

TEST(PascalCompilerRoutines, DeclarationErrors) {
  struct TCase {
    const char* Source;
    int32_t Number;
    // Zero means that the line is not checked.
    int32_t Line;
    const char* Text;
  };
  const TCase cases[] = {
      {"program prog;\nprocedure A; forward;\nbegin\nend.\n", 356, 0,
       "Forward routine \"A\" is missing implementation"},
      {"program prog;\nprocedure A;\nprocedure B;\nbegin\nend;\nbegin\nend;\nbegin\nend.\n", 373, 2,
       "Local routine declaration is not supported"},
      {"program prog;\nprocedure A;\nend.\n", 373, 3, "Routine 'A' is missing implementation"},
      {"program prog;\nprocedure A;\nbegin\nend;\nprocedure A;\nbegin\nend;\nbegin\nend.\n", 314, 5,
       "Identifier \"A\" has been already declared in \"prog.vrsc\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    TCompileRun<TStatementCompiler> run;
    // Compile gives a value above zero when the source has errors, and no library may be written
    // then.
    EXPECT_GT(run.Compile(c.Source), 0);
    const auto* message = run.Find(c.Number);
    ASSERT_NE(message, nullptr) << run.Report();
    EXPECT_EQ(message->Text, c.Text);
    if (c.Line > 0) {
      EXPECT_EQ(message->Line, c.Line);
    }
    EXPECT_FALSE(run.LibraryWritten());
  }
}

// The source is the one from the third case above. There the final error 373 is checked, here the
// syntax error 304 that the end in place of a body also causes.
TEST(PascalCompilerRoutines, MissingImplementationAlsoReportsTheMissingBegin) {
  TCompileRun<TStatementCompiler> run;
  run.Compile("program prog;\nprocedure A;\nend.\n");
  ASSERT_GE(run.Messages.size(), 3u) << run.Report();
  EXPECT_EQ(run.Messages[1].Number, 304);
  EXPECT_EQ(run.Messages[1].Text, "Syntax error: Expected \"begin\" but \"end\" found");
}

// An external routine has no body, yet the program may call it by its assembler name. The same
// declaration in the implementation section of a unit is an error.
TEST(PascalCompilerRoutines, ExternalRoutines) {
  TCompileRun<> run;
  run.Compile("program prog;\nprocedure Ext; external;\nbegin\n  Ext;\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const std::vector<std::string> listing = run.Listing();
  ASSERT_GE(listing.size(), 2u);
  // Entry 0 is the header of main, so the call is its first instruction.
  EXPECT_EQ(listing[1], "\tCALL _Ext   (midx: 0)");

  TCompileRun<> unit;
  unit.Compile("unit u;\nimplementation\nprocedure Ext; external;\nend.\n");
  const auto* error = unit.Find(373);
  ASSERT_NE(error, nullptr) << unit.Report();
  EXPECT_EQ(error->Text, "external specifier is not allowed in implementation section");
}

// The name alone makes these procedures handlers, with neither iv nor org in the source. The
// address depends on the device: interrupt goes to 0x0004 on the P16F877A and to 0x0008 on the
// P18F4520, which also has interrupt_low at 0x0018.
TEST(PascalCompilerRoutines, InterruptHandlersByName) {
  struct TCase {
    const char* Device;
    const char* Name;
    const char* Hint;
  };
  const TCase cases[] = {
      {"P16F877A", "interrupt", "Hint: interrupt handler (interrupt at 0x0004)"},
      {"P18F4520", "interrupt", "Hint: interrupt handler (interrupt at 0x0008)"},
      {"P18F4520", "interrupt_low", "Hint: interrupt handler (interrupt_low at 0x0018)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Device) + " " + c.Name);
    TCompileRun<TStatementCompiler> run(c.Device);
    run.Compile(std::string("program prog;\nprocedure ") + c.Name + ";\nbegin\nend;\nbegin\nend.\n");
    const auto* hint = run.Find(1021);
    ASSERT_NE(hint, nullptr) << run.Report();
    EXPECT_EQ(hint->Text, c.Hint);
    EXPECT_EQ(run.Find(373), nullptr) << run.Report();
  }
}

// 24 is 0x0018, the address of interrupt_low on this device, while a procedure named interrupt
// belongs at 0x0008. The hint with the requested address comes first and the error follows
// directly.
TEST(PascalCompilerRoutines, InterruptHandlerAtTheWrongVector) {
  TCompileRun<> run("P18F4520");
  run.Compile("program prog;\nprocedure interrupt; iv 24;\nbegin\nend;\nbegin\nend.\n");
  ASSERT_GE(run.Messages.size(), 3u) << run.Report();
  EXPECT_EQ(run.Messages[1].Number, 1021);
  EXPECT_EQ(run.Messages[1].Text, "Hint: interrupt handler (interrupt at 0x0018)");
  EXPECT_EQ(run.Messages[2].Number, 373);
  EXPECT_EQ(run.Messages[2].Text, "invalid interrupt address: 0x0018");
}

// Here the address makes the handler: org 4 is the interrupt vector of the P16F877A, so a
// procedure with an ordinary name gets the hint too.
TEST(PascalCompilerRoutines, OrgAtAVectorMakesAnInterruptHandler) {
  TCompileRun<> run("P16F877A");
  run.Compiler.ContextSavingOff = true;
  run.Compile("program prog;\nprocedure Handler; org 4;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  const auto* hint = run.Find(1021);
  ASSERT_NE(hint, nullptr) << run.Report();
  EXPECT_EQ(hint->Text, "Hint: interrupt handler (Handler at 0x0004)");
}

// The name that makes a handler on the P18F4520 is that of an ordinary procedure here, so no hint
// appears.
TEST(PascalCompilerRoutines, InterruptLowIsNoHandlerOnPic16) {
  TCompileRun<TStatementCompiler> run("P16F877A");
  run.Compile("program prog;\nprocedure interrupt_low;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.Find(1021), nullptr) << run.Report();
}

}  // namespace
}  // namespace vel
