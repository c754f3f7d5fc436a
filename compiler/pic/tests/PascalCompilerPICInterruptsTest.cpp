// Interrupt handlers registered at the end of a unit: vectors, levels and save variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/core/tests/CompilerTestSupport.h"

namespace vel {
namespace {

using testing::TCompileRun;

// The save variables are looked up by these exact names when a handler is registered. The PIC18
// set belongs to the low-priority handler.
constexpr const char* Pic16SaveVariables = "var __saveSTATUS, __savePCLATH: byte;\n";
constexpr const char* Pic18SaveVariables = "var __Low_saveWREG, __Low_saveSTATUS, __Low_saveBSR: byte;\n";

// A missing routine is reported here by name, but null is still returned, because EXPECT does not
// end the calling test.
TSymbol* Routine(TCompileRun<>& run, const std::string& name) {
  TSymbol* routine = run.Compiler.FindGlobalSymbol(name, false);
  EXPECT_NE(routine, nullptr) << name;
  return routine;
}

// The references are recorded on the unit's module routine, not on the handler, and the expected
// lists also fix their order.
std::vector<std::string> ModuleReferences(TCompileRun<>& run) {
  std::vector<std::string> names;
  for (TSymbol* s : *run.Compiler.ModuleRoutine()->FuncPart->UsedSymbols) names.push_back(s->Name);
  return names;
}

TEST(PicInterrupts, Pic16HandlerGetsItsVectorAndSaveVariables) {
  TCompileRun<> run("P16F877A");
  run.Compile(std::string("program prog;\n") + Pic16SaveVariables +
              "procedure interrupt;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  TSymbol* handler = Routine(run, "interrupt");
  ASSERT_NE(handler, nullptr);
  // On this family the single interrupt vector is address 4. The name "interrupt" alone selects
  // it, and a device with one vector uses level 0.
  EXPECT_EQ(handler->FuncPart->VectorAddress, 4);
  EXPECT_EQ(handler->FuncPart->InterruptLevel, 0);
  EXPECT_EQ(ModuleReferences(run), (std::vector<std::string>{"__saveSTATUS", "__savePCLATH"}));
  TSymbol* saved = run.Compiler.FindLocalSymbol("__saveSTATUS", nullptr);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->FoundByAsmName);
}

TEST(PicInterrupts, SaveVariablesAreLeftOutWithoutContextSaving) {
  struct TCase {
    const char* Heading;
    bool ContextSavingOff;
  };
  // Neither program declares a save variable, so an attempt to look one up would end in error 303.
  // Saving is switched off once for the single handler with "ics 3" and once for the whole
  // compiler.
  const TCase cases[] = {{"procedure interrupt; ics 3;", false}, {"procedure interrupt;", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Heading);
    TCompileRun<> run("P16F877A");
    run.Compiler.ContextSavingOff = c.ContextSavingOff;
    run.Compile(std::string("program prog;\n") + c.Heading + "\nbegin\nend;\nbegin\nend.\n");
    EXPECT_EQ(run.CompileErrors(), "");
    // The handler must still be given its vector when nothing is saved.
    EXPECT_EQ(Routine(run, "interrupt")->FuncPart->VectorAddress, 4);
  }
}

TEST(PicInterrupts, MissingSaveVariableIsError303) {
  TCompileRun<> run("P16F877A");
  // Only one of the two variables is declared, so the message must name the other one. The error
  // arises while the handler is registered, and the unit's library is then not written.
  run.Compile("program prog;\nvar __savePCLATH: byte;\nprocedure interrupt;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors().substr(0, 4), "303 ");
  EXPECT_NE(run.CompileErrors().find("\"__saveSTATUS\""), std::string::npos) << run.Report();
  EXPECT_FALSE(run.LibraryWritten());
}

TEST(PicInterrupts, RoutineAtTheVectorBecomesTheHandler) {
  TCompileRun<> run("P16F877A");
  // Here the address makes the handler, not the name. The level becomes 0, where a routine that is
  // no handler keeps -1.
  run.Compile(std::string("program prog;\n") + Pic16SaveVariables +
              "procedure Tick; org 4;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(Routine(run, "Tick")->FuncPart->VectorAddress, 4);
  EXPECT_EQ(Routine(run, "Tick")->FuncPart->InterruptLevel, 0);
}

// The plain name takes the high-priority vector 8 with level 1, and "interrupt_low" takes vector
// 24 with level 0. The references hold just the three variables of the low handler, although both
// handlers are present.
TEST(PicInterrupts, Pic18HandlersOfBothPriorities) {
  TCompileRun<> run("P18F4520");
  run.Compile(std::string("program prog;\n") + Pic18SaveVariables +
              "procedure interrupt;\nbegin\nend;\nprocedure interrupt_low;\nbegin\nend;\nbegin\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  EXPECT_EQ(Routine(run, "interrupt")->FuncPart->VectorAddress, 8);
  EXPECT_EQ(Routine(run, "interrupt")->FuncPart->InterruptLevel, 1);
  EXPECT_EQ(Routine(run, "interrupt_low")->FuncPart->VectorAddress, 24);
  EXPECT_EQ(Routine(run, "interrupt_low")->FuncPart->InterruptLevel, 0);
  EXPECT_EQ(ModuleReferences(run),
            (std::vector<std::string>{"__Low_saveWREG", "__Low_saveSTATUS", "__Low_saveBSR"}));
}

// In vector-table mode a routine at a table vector is a handler, of low priority unless "ilevel"
// says otherwise; the low ones need the save variables of the low-priority handler.
TEST(PicInterrupts, Pic18VectorTableHandlers) {
  struct TCase {
    const char* Heading;
    int32_t Level;
    bool Saves;
  };
  // Level and saving are separate: the second case needs no variables because its level is 1,
  // while the third stays at level 0 and drops them through "ics 3". Vector 7 is odd, which is
  // allowed because it is an entry number in this mode.
  const TCase cases[] = {
      {"procedure OnIoc; iv 7;", 0, true},
      {"procedure OnIoc; iv 7; ilevel 1;", 1, false},
      {"procedure OnIoc; iv 7; ics 3;", 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Heading);
    TCompileRun<> run("P18F26K42");
    // The mode has to be set before Compile. The cast to a reference throws if the device does not
    // come with PIC18 data, so the device must be a PIC18.
    dynamic_cast<TMcuInfoPIC18&>(*run.Mcu).SetVectorMode(1);
    run.Compile(std::string("program prog;\n") + Pic18SaveVariables + c.Heading +
                "\nbegin\nend;\nbegin\nend.\n");
    EXPECT_EQ(run.CompileErrors(), "");
    EXPECT_EQ(Routine(run, "OnIoc")->FuncPart->VectorAddress, 7);
    EXPECT_EQ(Routine(run, "OnIoc")->FuncPart->InterruptLevel, c.Level);
    const std::vector<std::string> saves{"__Low_saveWREG", "__Low_saveSTATUS", "__Low_saveBSR"};
    // When nothing is saved the reference list must be empty, which also catches a lookup that
    // succeeds without being wanted.
    EXPECT_EQ(ModuleReferences(run), c.Saves ? saves : std::vector<std::string>{});
  }
}

TEST(PicInterrupts, SecondHandlerForOneVectorIsError373) {
  TCompileRun<> run("P18F4520");
  // The first routine takes vector 8 by its name and the second asks for it with "iv 8". No save
  // variables are declared, as a high-priority handler needs none.
  run.Compile(
      "program prog;\nprocedure interrupt;\nbegin\nend;\nprocedure Other; iv 8;\nbegin\nend;\n"
      "begin\nend.\n");
  const auto* error = run.Find(373);
  ASSERT_NE(error, nullptr) << run.Report();
  EXPECT_EQ(error->Text, "high priority interrupt handler redefined: (interrupt, Other)");
  // The clash is found when the handlers are registered at the end of the unit, so the message
  // belongs to no source line.
  EXPECT_EQ(error->Line, 0);
  EXPECT_FALSE(run.LibraryWritten());
}

TEST(PicInterrupts, McuOfAnotherFamilyStopsTheUnit) {
  TCompileRun<> run("P16F877A");
  TProjectInfo pic18;
  pic18.SetDeviceName("P18F4520");
  // The run was set up with PIC16 data, and only the project's device is exchanged, so the two
  // disagree about the family. That gives error 321 and no library.
  run.Compiler.SetProjectInfo(&pic18);
  run.Compile("program prog;\nbegin\nend.\n");
  const auto* error = run.Find(321);
  ASSERT_NE(error, nullptr) << run.Report();
  EXPECT_FALSE(run.LibraryWritten());
}

}  // namespace
}  // namespace vel
