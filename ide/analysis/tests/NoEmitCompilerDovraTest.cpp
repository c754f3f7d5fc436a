/*
 * Runs the analysis compiler on small source texts and checks what it leaves behind: fold regions,
 * symbols, messages and the module's name and end. TAnalysis holds the compiler with its
 * definitions and project data, and its Run repeats the full sequence from Reset to Compile, so
 * one object can also show what carries over between runs. Regions and errors are turned into
 * short strings with line and column, which lets a table of cases state its results as text. Most
 * tests build a new TAnalysis per source; those about reuse run the same one twice.
 */
#include "ide/analysis/NoEmitCompilerDovra.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/frontend/source/PascalParser.h"

namespace vel::ide {
namespace {

// An analysis compiler with the editor's five fold definitions, run as the editor runs it.
class TAnalysis {
 public:
  // The kinds of the words are still 0 here; the Reset inside Run resolves them before anything is
  // parsed.
  TAnalysis() {
    for (const auto& [open, close] : std::vector<std::pair<const char*, const char*>>{
             {"begin", "end"}, {"repeat", "until"}, {"record", "end"}, {"case", "end"}, {"asm", "end"}}) {
      auto definition = std::make_unique<TFoldRangeDefinition>();
      definition->SetOpenKeywords(open);
      definition->SetCloseKeywords(close);
      Definitions.push_back(std::move(definition));
    }
    // The compiler keeps a pointer to this vector, so a test can change the definitions and the
    // next Run sees the change.
    Compiler.FoldDefinitions = &Definitions;
    Info.SetClock(8.0);
  }

  // Errors as "line:column text". With `mcu` the run gets the description, as with a project.
  int32_t Run(const std::string& source, const std::string& fileName = "/work/Analysed.vrsc",
              TMcuInfoAbstract* mcu = nullptr) {
    // Cleared first, so the list holds the errors of this run alone.
    Errors.clear();
    Compiler.SetProcessor(nullptr);
    // Keeps errors and drops the other messages, such as the hints Compile gives at its start and
    // end.
    Compiler.SetOnMessage([this](std::unique_ptr<TErrorStructure> m) {
      if (m->Kind == TMessageKind::Error)
        Errors.push_back(std::to_string(m->Line) + ":" + std::to_string(m->Column) + " " + m->Text);
    });
    Compiler.Reset();
    Compiler.SetProjectInfo(&Info);
    // Has to follow Reset, which drops the description. Null is ignored by the compiler, so a run
    // without `mcu` has none.
    Compiler.SetMcuInfo(mcu);
    Compiler.SetFileName(fileName);
    Compiler.LoadSource(source, true);
    // The argument has no effect: the first word of the source decides between program and unit.
    Compiler.Compile(false);
    return Compiler.ErrorCount;
  }

  // "begin 2:1-5:1": opening keyword, start line:column, end line:column.
  std::vector<std::string> Regions() const {
    std::vector<std::string> out;
    for (const TFoldRegion* r : Compiler.FoldRegions())
      out.push_back(r->Definition->OpenKeywords() + " " + std::to_string(r->StartLine) + ":" +
                    std::to_string(r->StartColumn) + "-" + std::to_string(r->EndLine) + ":" +
                    std::to_string(r->EndColumn));
    return out;
  }

  static std::vector<std::string> Names(const TStringList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
    return names;
  }

  // Declared before Compiler and so destroyed after it: the compiler and its regions point into
  // these definitions.
  TFoldDefinitions Definitions;
  TProjectInfo Info;
  TNoEmitCompilerDovra Compiler;
  std::vector<std::string> Errors;
};

TEST(NoEmitCompilerDovra, FoldRegionsOfBlocks) {
  struct TCase {
    const char* Name;
    const char* Source;
    std::vector<std::string> Regions;
  };
  // Three results are easy to misread. A region whose keywords share a line is removed, so "begin
  // A; end;" leaves no entry. Two regions may still start on one line, as the columns 3 and 9
  // show. One that is never closed is reported as "3:3-0:-1": the end line was set to 0 at opening
  // and the end column kept its initial -1.
  const TCase cases[] = {
      {"routine and module bodies",
       "program P;\n"
       "procedure A;\n"
       "begin\n"
       "  X := 1;\n"
       "end;\n"
       "begin\n"
       "  A;\n"
       "end.\n",
       {"begin 3:1-5:1", "begin 6:1-8:1"}},
      {"nested statements; repeat closes at its until",
       "program P;\n"
       "begin\n"
       "  if A then\n"
       "  begin\n"
       "    repeat\n"
       "      B;\n"
       "    until C;\n"
       "  end;\n"
       "  case D of\n"
       "    1: E;\n"
       "  end;\n"
       "end.\n",
       {"begin 2:1-12:1", "begin 4:3-8:3", "repeat 5:5-7:5", "case 9:3-11:3"}},
      {"two regions starting on one line",
       "program P;\n"
       "begin\n"
       "  begin case X of\n"
       "    1: Y;\n"
       "  end;\n"
       "  end;\n"
       "end.\n",
       {"begin 2:1-7:1", "begin 3:3-6:3", "case 3:9-5:3"}},
      {"blocks on one line give no region",
       "program P;\n"
       "begin\n"
       "  begin A; end;\n"
       "  repeat B until C;\n"
       "end.\n",
       {"begin 2:1-5:1"}},
      {"a routine body on one line gives none either",
       "program P;\n"
       "procedure A; begin end;\n"
       "begin\n"
       "end.\n",
       {"begin 3:1-4:1"}},
      {"records of type definitions",
       "program P;\n"
       "type\n"
       "  TR = record\n"
       "    A: byte;\n"
       "    B: word;\n"
       "  end;\n"
       "  TS = record C: byte; end;\n"
       "begin\n"
       "end.\n",
       {"record 3:8-6:3", "begin 8:1-9:1"}},
      {"an asm statement",
       "program P;\n"
       "begin\n"
       "  asm\n"
       "    nop\n"
       "  end;\n"
       "end.\n",
       {"begin 2:1-6:1", "asm 3:3-5:3"}},
      {"keywords in comments and strings do not count",
       "program P;\n"
       "begin\n"
       "  { begin }\n"
       "  S := 'repeat';\n"
       "  // case\n"
       "end.\n",
       {"begin 2:1-6:1"}},
      {"an unclosed repeat stays open, the block still closes",
       "program P;\n"
       "begin\n"
       "  repeat\n"
       "    A;\n"
       "end.\n",
       {"begin 2:1-5:1", "repeat 3:3-0:-1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new compiler for each case, so no regions or errors come from the case before.
    TAnalysis analysis;
    EXPECT_EQ(analysis.Run(c.Source), 0) << ::testing::PrintToString(analysis.Errors);
    EXPECT_EQ(analysis.Regions(), c.Regions);
  }
}

// Without a definition for "begin" the block opens no region, yet its end must still be found. The
// scan counts "begin" and "end" by their text, so the "repeat" inside is recorded and closed as
// usual.
TEST(NoEmitCompilerDovra, OnlyDefinedRangesOpenRegions) {
  TAnalysis analysis;
  analysis.Definitions.erase(analysis.Definitions.begin());  // no begin/end
  analysis.Run("program P;\nbegin\n  repeat\n    A;\n  until B;\nend.\n");
  EXPECT_EQ(analysis.Regions(), std::vector<std::string>{"repeat 3:3-5:3"});
  // 0 is the kind of an unresolved word, so it must not match a definition.
  EXPECT_EQ(analysis.Compiler.FindFoldDefinition(0), nullptr);
  EXPECT_EQ(analysis.Compiler.FindFoldDefinition(static_cast<uint8_t>(TBlockKind::bkBegin)), nullptr);

  // This frees the definitions that the last run's regions point to. Regions() may be called again
  // only after the next Run, whose Reset frees those regions.
  analysis.Definitions.clear();
  analysis.Run("program P;\nbegin\n  repeat\n    A;\n  until B;\nend.\n");
  EXPECT_TRUE(analysis.Regions().empty());
}

// The statements are only scanned: names they use are never looked up.
TEST(NoEmitCompilerDovra, ReadsDeclarationsAndSkipsStatements) {
  TAnalysis analysis;
  const int32_t errors = analysis.Run(
      "program Blink;\n"            // 1
      "uses Motors, Lcd;\n"         // 2
      "const Limit = 10;\n"         // 3
      "type TPair = record\n"       // 4
      "  A, B: byte;\n"             // 5
      "end;\n"                      // 6
      "var Zeta, Alpha: byte;\n"    // 7
      "procedure Second;\n"         // 8
      "begin\n"                     // 9
      "  Undeclared := Nowhere;\n"  // 10
      "end;\n"                      // 11
      "function First: byte;\n"     // 12
      "begin\n"                     // 13
      "end;\n"                      // 14
      "begin\n"                     // 15
      "  Second;\n"                 // 16
      "end.\n");                    // 17
  EXPECT_EQ(errors, 0) << ::testing::PrintToString(analysis.Errors);
  const TNoEmitCompilerDovra& c = analysis.Compiler;
  EXPECT_EQ(c.ModuleName, "Blink");
  EXPECT_EQ(c.ModuleEndLine, 17);
  // The used units are known by name although neither of them exists here.
  EXPECT_EQ(TAnalysis::Names(c.UsedUnits()), (std::vector<std::string>{"Motors", "Lcd"}));
  // Names come in source order and not sorted: Zeta stands before Alpha. The fields A and B of the
  // record do not appear among the globals.
  EXPECT_EQ(TAnalysis::Names(c.Globals()), (std::vector<std::string>{"Limit", "Zeta", "Alpha"}));
  EXPECT_EQ(TAnalysis::Names(c.Types()), std::vector<std::string>{"TPair"});
  const std::vector<std::string> routines = TAnalysis::Names(c.Routines());
  // The main routine is created before the declarations are parsed, so it has index 0 and the
  // declared routines start at 1.
  EXPECT_EQ(routines, (std::vector<std::string>{"main", "Second", "First"}));

  TSymbol* main = c.ModuleRoutine();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Name, "main");
  EXPECT_NE(main->Value, TNoEmitCompilerDovra::UnitBodyMark);
  // ParseMainBlock moves the main routine's declaration to the "begin" of the program body; a
  // procedure such as Second keeps the line of its heading.
  EXPECT_EQ(main->DeclLine, 15);  // its "begin"
  EXPECT_EQ(main->ScopeEndLine, 17);
  auto* second = static_cast<TSymbol*>(c.Routines().Objects(1));
  EXPECT_EQ(second->DeclLine, 8);
  EXPECT_EQ(second->ScopeEndLine, 11);
  // EndBlock sets this to 0 at the body's "end"; a forward without a body keeps 1.
  EXPECT_EQ(second->WorkValue2, 0);  // complete
}

// The unit has no body of its own, just the final "end.", which Compile reads itself. Its module
// routine exists all the same and must carry the mark.
TEST(NoEmitCompilerDovra, MarksTheBodyOfAUnit) {
  TAnalysis analysis;
  EXPECT_EQ(analysis.Run("unit Motors;\n"
                         "procedure Start;\n"
                         "implementation\n"
                         "procedure Start;\n"
                         "begin\n"
                         "end;\n"
                         "end.\n",
                         "/work/Motors.vrsc"),
            0)
      << ::testing::PrintToString(analysis.Errors);
  const TNoEmitCompilerDovra& c = analysis.Compiler;
  EXPECT_EQ(c.ModuleName, "Motors");
  EXPECT_EQ(c.ModuleEndLine, 7);
  EXPECT_EQ(c.ModuleRoutine()->Value, TNoEmitCompilerDovra::UnitBodyMark);
  // The mark is given to a module routine not called "main", so the two checks belong together.
  EXPECT_NE(c.ModuleRoutine()->Name, "main");
}

// Names of units that are not loaded stand in as placeholders, wherever a declaration uses them.
TEST(NoEmitCompilerDovra, NamesOfUnloadedUnitsGiveNoError) {
  struct TCase {
    const char* Name;
    const char* Declaration;
  };
  // Each declaration takes a different way to a placeholder: as a type, a value, the target or bit
  // of an "at" clause, the operand of "@", or an initialiser in parentheses. The record constant
  // also has a nested pair, so the skip must stop at the outer ")" and not at the first one.
  const TCase cases[] = {
      {"a constant", "const Top = MaxSpeed + 1;"},
      {"an array bound", "var Buffer: array[0..BufferSize - 1] of byte;"},
      {"a string length", "var Line: string[LineLength];"},
      {"a type", "var Motor: TMotorConfig;"},
      {"a pointer to a type", "var Next: ^TNode;"},
      {"a parameter type", "procedure Drive(var M: TMotor); begin end;"},
      {"an at clause", "var Led: sbit at LedPort.LedBit;"},
      {"an address", "var Where absolute BaseAddress: byte;"},
      {"a typed constant", "const Speeds: array[0..1] of byte = (Slow, Fast);"},
      {"a string constant", "const Greeting: string[8] = Welcome;"},
      {"an address constant", "const Here: ^byte = @Buffer2;"},
      {"a placeholder pointer", "const Link: ^TNode = (NextNode, 3);"},
      {"a record constant", "const Config: TMotorConfig =\n(\n  48000000, // clock\n  (0, Slow),\n  3\n);"},
      {"a size in a bound", "var Buffer: array[sizeof(TMotorConfig)] of byte;"},
      {"a cast pointer", "type TConfigPtr = ^TMotorConfig;\nvar Buffer: array[4] of byte;\n"
                         "procedure Store; begin TConfigPtr(@Buffer)^ := DefaultConfig; SetConfig(TConfigPtr(@Buffer)); end;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnalysis analysis;
    // The unit Motors is named but not loaded, so each unknown name has to be accepted without a
    // message.
    EXPECT_EQ(analysis.Run(std::string("program P;\nuses Motors;\n") + c.Declaration + "\nbegin\nend.\n"), 0)
        << ::testing::PrintToString(analysis.Errors);
    // Placeholders carry names that begin with "?", and they must stay out of the list of declared
    // globals.
    for (int i = 0; i < analysis.Compiler.Globals().Count(); ++i)
      EXPECT_FALSE(analysis.Compiler.Globals()[i].starts_with("?")) << analysis.Compiler.Globals()[i];
  }
}

TEST(NoEmitCompilerDovra, ReportsWhatTheCompilerReports) {
  struct TCase {
    const char* Name;
    const char* Source;
    std::string FirstError;
  };
  const TCase cases[] = {
      {"a broken declaration", "program P;\nvar Counter byte;\nbegin\nend.\n",
       "2:13 Syntax error: Expected \":\" but \"byte\" found"},
      {"a name declared twice", "program P;\nvar A: byte;\nvar A: word;\nbegin\nend.\n",
       "3:5 Identifier \"A\" has been already declared in \"Analysed.vrsc\""},
      {"org before the program body", "program P;\norg 0x10\nbegin\nend.\n",
       "2:1 Org for main procedure must be placed after main label"},
      {"a missing final dot", "program P;\nbegin\nend\n", "4:1 Syntax error: Expected \".\" but \"\" found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnalysis analysis;
    // Just a count above 0 is asked for, because one mistake may lead to further errors; the first
    // message is the one compared.
    EXPECT_GT(analysis.Run(c.Source), 0);
    // Stops the case here, since front() on an empty vector is undefined.
    ASSERT_FALSE(analysis.Errors.empty());
    EXPECT_EQ(analysis.Errors.front(), c.FirstError);
  }
}

TEST(NoEmitCompilerDovra, RecordsLabelsAsSymbols) {
  TAnalysis analysis;
  EXPECT_EQ(analysis.Run("program P;\n"
                         "procedure Loop;\n"
                         "label Again, Done;\n"
                         "begin\n"
                         "end;\n"
                         "begin\n"
                         "end.\n"),
            0)
      << ::testing::PrintToString(analysis.Errors);
  // Index 0 is the main routine, so Loop is at 1.
  auto* loop = static_cast<TSymbol*>(analysis.Compiler.Routines().Objects(1));
  const TStringList& labels = *loop->FuncPart->Labels;
  ASSERT_EQ(labels.Count(), 2);
  // The label list stores general objects; the cast also checks that the entry really is a symbol.
  auto* done = dynamic_cast<TSymbol*>(labels.Objects(1));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Name, "Done");
  EXPECT_EQ(done->DeclLine, 3);
  // In "label Again, Done;" the name Again covers columns 7 to 11, so Done starts at 14.
  EXPECT_EQ(done->DeclColumn, 14);

  // The same name twice in one label declaration is an error, while the labels above differ.
  TAnalysis twice;
  EXPECT_GT(twice.Run("program P;\nprocedure L;\nlabel A, A;\nbegin\nend;\nbegin\nend.\n"), 0);
}

// Later gets a body and Never does not. The list keeps both names, so the count is 2 in the end;
// what tells them apart is the object, which is null for the one that was resolved.
TEST(NoEmitCompilerDovra, ForwardsStayPendingUntilTheirBody) {
  TAnalysis analysis;
  EXPECT_EQ(analysis.Run("program P;\n"
                         "procedure Later; forward;\n"
                         "procedure Never; forward;\n"
                         "procedure Later;\n"
                         "begin\n"
                         "end;\n"
                         "begin\n"
                         "end.\n"),
            0)
      << ::testing::PrintToString(analysis.Errors);
  const TStringList& forwards = analysis.Compiler.PendingForwardRoutines();
  ASSERT_EQ(forwards.Count(), 2);
  EXPECT_EQ(forwards.Objects(forwards.IndexOf("Later")), nullptr);
  auto* never = static_cast<TSymbol*>(forwards.Objects(forwards.IndexOf("Never")));
  // Stops the test before the pointer is used below.
  ASSERT_NE(never, nullptr);
  EXPECT_EQ(never->WorkValue2, 1);
}

// The description belongs to the project of one run: a later run without a project does not
// reach it (it may be gone).
TEST(NoEmitCompilerDovra, ARunWithoutAProjectHasNoDevice) {
  // The address 0x400 lies outside the single bank 0x20 to 0x7F set up below, so the result
  // depends on whether a description is in force.
  const std::string source = "program P;\nvar High: byte; absolute 0x400;\nbegin\nend.\n";
  std::unique_ptr<TMcuInfoPIC> mcu = CreateFamilyMcuInfo("P16F887");
  mcu->Banks.emplace_back();
  mcu->Banks.back().SetRange(0x20, 0x7F);
  TAnalysis analysis;
  EXPECT_GT(analysis.Run(source, "/work/Analysed.vrsc", mcu.get()), 0);  // beyond the device's banks
  // Frees the description before the second run. A compiler that still held it would now read
  // freed memory; Reset has to have cleared the pointer.
  mcu.reset();
  EXPECT_EQ(analysis.Run(source), 0) << ::testing::PrintToString(analysis.Errors);
}

// The first run fails in a declaration and the second is correct. Module name, regions, globals
// and error count must all come from the second text, with nothing left over from the first.
TEST(NoEmitCompilerDovra, ReusedRunsStartAfresh) {
  TAnalysis analysis;
  EXPECT_GT(analysis.Run("program P;\nvar A byte;\nbegin\nend.\n"), 0);
  EXPECT_EQ(analysis.Run("program Q;\nvar A: byte;\nbegin\n  repeat\n  until A;\nend.\n"), 0);
  EXPECT_EQ(analysis.Compiler.ModuleName, "Q");
  EXPECT_EQ(analysis.Regions(), (std::vector<std::string>{"begin 3:1-6:1", "repeat 4:3-5:3"}));
  // Both texts declare A, so a list that had not been emptied could show the name twice or report
  // it as already declared.
  EXPECT_EQ(TAnalysis::Names(analysis.Compiler.Globals()), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace vel::ide
