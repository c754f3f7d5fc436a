// The symbol search of code insight, the "Code Assistant" lists and the parameter hint over a unit
// analysed by the analysis compiler and a library built by tallix.
#include "ide/editor/SymbolSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "ide/analysis/NoEmitCompilerDovra.h"
#include "ide/editor/BuiltinProposals.h"
#include "ide/editor/CodeAssistant.h"
#include "ide/editor/CommentLinks.h"
#include "platform/StringList.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Needs the closing slash, because file names such as "Defs/P16F887.vdev" are appended to it
// directly.
const std::string SearchBinFolder = std::string(VEL_BIN_DIR) + "/";

// Lines of the analysed unit, numbered as the caret counts them.
const char* const SearchedUnit =
    "program Main;\n"                // 1
    "uses LibUnit;\n"                // 2
    "const Limit = 10;\n"            // 3
    "type\n"                         // 4
    "  TPoint = record\n"            // 5
    "    PosX, PosY: byte;\n"        // 6
    "  end;\n"                       // 7
    "  PPoint = ^TPoint;\n"          // 8
    "var\n"                          // 9
    "  Counter: byte;\n"             // 10
    "  Spot: TPoint;\n"              // 11
    "  Ptr: PPoint;\n"               // 12
    "  counter2: byte;\n"            // 13
    "procedure Tick(Step: byte);\n"  // 14
    "var Counter: word;\n"           // 15
    "begin\n"                        // 16
    "  Counter := Step;\n"           // 17
    "end;\n"                         // 18
    "begin\n"                        // 19
    "  Spot.PosX := 1;\n"            // 20
    "end.\n";                        // 21

// The library the project uses, built by tallix, and the unit above analysed with its symbols.
class SymbolSearchFixture : public ::testing::Test {
 protected:
  // Runs once for the whole suite, as it starts tallix and builds a project. The tests share the
  // result through the static members and must not change the files. LIMIT differs from the unit's
  // Limit in case alone, which the case option test needs.
  static void SetUpTestSuite() {
    Library = std::make_unique<vel::testing::TScratchFolder>();
    Library->Write(
        "LibUnit.vrsc",
        "unit LibUnit;\nconst LIMIT = 5;\nvar LibCount: byte;\nprocedure LibToggle(Pin, Level: byte);\n"
        "implementation\nprocedure LibToggle(Pin, Level: byte);\nbegin\n  LibCount := Pin + Level;\nend;\n"
        "end.\n");
    // The project's program only uses the library; the edited unit is analysed, not built.
    Library->Write("Build.vrsc", "program Build;\nuses LibUnit;\nbegin\n  LibToggle(1, 2);\nend.\n");
    Library->Write("Build.vrprj", vel::testing::ProjectFileText("P16F887", 8000000, {"Build.vrsc"}));
    Built = vel::testing::RunTallix({"-MSF", "-PF" + Library->Path() + "Build.vrprj"}, Library->Path());
  }
  static void TearDownTestSuite() { Library.reset(); }

  // Each test gets its own project, compiler and search. The program folder is set before the
  // project is loaded, and the symbols are rebuilt only after the project and the processor
  // definition are both in place.
  void SetUp() override {
    // A failed build is reported here, with the output of tallix, so each test shows the cause
    // instead of a later failed search.
    ASSERT_EQ(Built.ExitCode, 0) << Built.Output;
    Project.Processor().ProgramFolder = SearchBinFolder;
    ASSERT_EQ(Project.LoadFromFile(Library->Path() + "Build.vrprj"), &Project);
    ASSERT_TRUE(Project.McuInfo()->LoadFromFile(SearchBinFolder + "Defs/P16F887.vdev"));
    Project.RebuildSymbols();
    Analyse(SearchedUnit);
    Search.Project = &Project;
    Search.EditedFile = "Main.vrsc";
  }

  // Compiles the text in memory, without a file of that name being written, and rebuilds the
  // explorer groups from the result. Search keeps a pointer to Groups, so the member must stay
  // alive and in place while searches run.
  void Analyse(const std::string& source) {
    Compiler.SetProcessor(nullptr);
    Compiler.Reset();
    Compiler.SetProjectInfo(&Info);
    Compiler.SetFileName(Library->Path() + "Main.vrsc");
    Compiler.LoadSource(source, true);
    Compiler.Compile(false);
    Groups = CodeExplorerGroups(Compiler, Links, Compiler.ErrorCount, &Error);
    Search.Groups = &Groups;
  }

  std::vector<std::string> Names(const TSymbolList& list) const {
    std::vector<std::string> names;
    for (const TSymbol* symbol : list) names.push_back(symbol->Name);
    return names;
  }

  // Returns what the assistant would insert with the caret behind the last character of the line.
  // It also checks that inserted and displayed texts stay parallel, one display entry for each
  // insertion.
  std::vector<std::string> Inserted(const std::string& line, int32_t caretLine) const {
    TProposalLists lists;
    // Caret columns count from 1, so size + 1 is the place just after the text.
    EXPECT_TRUE(BuildCodeAssistant(Search, line, caretLine, static_cast<int32_t>(line.size()) + 1, lists));
    EXPECT_EQ(lists.Insert.size(), lists.Display.size());
    return lists.Insert;
  }

  static inline std::unique_ptr<vel::testing::TScratchFolder> Library;
  static inline vel::testing::TTallixRun Built;
  TProject Project;
  TProjectInfo Info;
  TNoEmitCompilerDovra Compiler;
  TCommentLinks Links;
  TSymbol Error;
  TExplorerNodes Groups;
  TSymbolSearch Search;
};

// Flags are sums of bits: 9 is 8 + 1, 12 is 8 + 4 and 1029 is 1024 + 4 + 1. The odd values ask for
// one symbol as the return value, the even ones fill the list and return null.
TEST_F(SymbolSearchFixture, FlagsChooseModeGroupsAndCaretLine) {
  struct TCase {
    std::string Word;
    int32_t Line;
    uint16_t Flags;
    std::vector<std::string> Found;  // a first match: the one symbol
    int32_t DeclLine;                // of the first match
  };
  const TCase cases[] = {
      {"Counter", 10, 9, {"Counter"}, 10},
      {"counter", 17, 9, {"Counter"}, 15},  // the local inside the routine
      {"counter", 10, 12, {"Counter"}, 0},
      {"counter", 10, 8, {"Counter", "counter2"}, 0},
      {"Lib", 10, 8, {"LibCount", "LibToggle", "LibUnit"}, 0},
      {"LibUnit", 2, 1029, {"LibUnit"}, 2},
      {"LibUnit", 10, 1029, {}, 0},
      {"Counter", 10, 1029, {}, 0},
      {"libtoggle", 10, 9, {"LibToggle"}, 6},  // from the library: its body
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Word + " on line " + std::to_string(c.Line) + " flags " + std::to_string(c.Flags));
    TSymbolList list;
    TSymbol* found = Search.FindSymbols(c.Word, c.Line, c.Flags, &list);
    if ((c.Flags & sfFirstMatch) != 0) {
      if (c.Found.empty()) {
        EXPECT_EQ(found, nullptr);
        continue;
      }
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Name, c.Found[0]);
      EXPECT_EQ(found->DeclLine, c.DeclLine);
      // A first match must leave the list alone even though one was passed in.
      EXPECT_TRUE(list.empty());
    } else {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(Names(list), c.Found);
    }
  }
  // The type names come in the order of their declaration, not sorted.
  EXPECT_EQ(Search.GetTypeNames(), (std::vector<std::string>{"TPoint", "PPoint"}));
  // Collecting without a list, or searching without an editor, finds nothing.
  EXPECT_EQ(Search.FindSymbols("Counter", 10, 8, nullptr), nullptr);
  Search.Groups = nullptr;
  EXPECT_EQ(Search.FindSymbols("Counter", 10, 9, nullptr), nullptr);
}

TEST_F(SymbolSearchFixture, CaseOptionKeepsOrDropsNamesDifferingInCase) {
  TSymbolList list;
  // Without the case option Limit and the library's LIMIT count as one name, and the symbol of the
  // edited unit is the one kept.
  Search.FindSymbols("lim", 10, 8, &list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Limit"}));
  Search.CaseSensitive = true;
  list.clear();
  Search.FindSymbols("lim", 10, 8, &list);
  EXPECT_EQ(list.size(), 2u);
  // Looks for the library symbol by its address, which proves that the second entry is the
  // project's own LIMIT and not another symbol of a similar name.
  EXPECT_NE(
      std::find(list.begin(), list.end(), Project.DataNames.Objects(Project.DataNames.IndexOf("LIMIT"))),
      list.end());
}

// The local types and the local tag move up to stand right behind p1, the last local or parameter
// that is a variable. T2 is added after T1 yet ends up before it, while g2, G and U keep their
// order behind them.
TEST(NameSpacedList, CopyToPlacesLocalTagsTypesAndUnitsAfterTheLastLocal) {
  struct TEntryShape {
    const char* Name;
    TSymbolKind Kind;
    TScopeClass Scope;
  };
  const TEntryShape shapes[] = {
      {"g1", TSymbolKind::_skVariable, TScopeClass::_scpGlobal},
      {"p1", TSymbolKind::_skVariable, TScopeClass::_scpParameter},
      {"T1", TSymbolKind::_skType, TScopeClass::_scpLocal},
      {"Tag", TSymbolKind::_skTag, TScopeClass::_scpLocal},
      {"g2", TSymbolKind::_skVariable, TScopeClass::_scpGlobal},
      {"G", TSymbolKind::_skType, TScopeClass::_scpGlobal},
      {"T2", TSymbolKind::_skType, TScopeClass::_scpLocal},
      {"U", TSymbolKind::_skUnit, TScopeClass::_scpNone},
  };
  // The list is filled with plain pointers, so this vector owns the symbols and is declared first
  // in order to outlive it.
  std::vector<std::unique_ptr<TSymbol>> symbols;
  TNameSpacedList list;
  for (const TEntryShape& shape : shapes) {
    symbols.push_back(std::make_unique<TSymbol>());
    symbols.back()->Name = shape.Name;
    symbols.back()->Kind = shape.Kind;
    symbols.back()->ScopeClass = shape.Scope;
    list.Add(symbols.back().get());
  }
  TSymbolList copied;
  list.CopyTo(copied);
  std::vector<std::string> names;
  for (const TSymbol* symbol : copied) names.push_back(symbol->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"g1", "p1", "T2", "T1", "Tag", "g2", "G", "U"}));
}

// The qualifiers come back in lower case with the nearest one first, so "Rec.Inner.X" gives inner,
// then rec. The word itself keeps its case. A "^" is a part of its own, an index such as [I] is
// dropped, and a dot with nothing before it gives no part.
TEST(SymbolSearchScan, WordAndQualifiersBeforeTheCaret) {
  struct TCase {
    std::string Line;
    std::string Word;
    std::vector<std::string> Parts;
  };
  const TCase cases[] = {
      {"  x := Coun", "Coun", {}},   {"  Spot.Po", "Po", {"spot"}},
      {"  Ptr^.", "", {"^", "ptr"}}, {"  Rec.Inner.X", "X", {"inner", "rec"}},
      {"  Arr[I].", "", {"arr"}},    {"  .x", "x", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const TQualifiedWord scanned = ScanQualifiedWord(c.Line, static_cast<int32_t>(c.Line.size()) + 1);
    EXPECT_EQ(scanned.Word, c.Word);
    EXPECT_EQ(scanned.Parts, c.Parts);
  }
}

TEST_F(SymbolSearchFixture, CodeAssistantOffersWhatTheCaretCanTake) {
  // A define line of the unit, as the explorer would list it.
  TSymbol define;
  define.Kind = TSymbolKind::_skDirective;
  define.Name = "#define MAX(a, b) ((a) > (b))";
  TStringList words;
  // From the whole define line only the macro name is taken, without its parameters and body, and
  // the same name is stored in AsmName.
  CollectSymbolWords(&define, words);
  ASSERT_EQ(words.Count(), 1);
  EXPECT_EQ(words[0], "MAX");
  EXPECT_EQ(define.AsmName, "MAX");
  // Hangs the define into the "Globals" group by hand. Search points to these groups, so the
  // assistant meets it like a symbol of the unit.
  for (TExplorerNode& group : Groups)
    if (group.Caption == "Globals") group.Children.push_back({"MAX", &define, ciConstant, {}});

  const std::vector<std::string> all = Inserted("  Counter := ", 20);
  const std::vector<TBuiltinProposal>& builtins = BuiltinProposals();
  // Guards the loop and the iterator arithmetic below, both of which need at least as many entries
  // as there are builtins.
  ASSERT_GT(all.size(), builtins.size());
  // The builtin proposals come first, in the order of their table, and the symbols of the program
  // follow.
  for (std::size_t i = 0; i < builtins.size(); ++i) EXPECT_EQ(all[i], builtins[i].Insert);
  EXPECT_EQ(all[0], "bit");
  EXPECT_EQ(all[12], "SetFuncCall");
  // The name occurs twice among all entries, so proposals with equal names are not merged here.
  EXPECT_EQ(std::count(all.begin(), all.end(), "SetFuncCall"), 2);
  const std::vector<std::string> symbols(all.begin() + static_cast<std::ptrdiff_t>(builtins.size()),
                                         all.end());
  for (const char* name : {"Counter", "Spot", "Tick", "TPoint", "MAX", "LibCount", "LibToggle"})
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), name), symbols.end()) << name;

  // A record variable and a dereferenced pointer to the same record type offer the same members,
  // and the builtins are left out behind a dot.
  EXPECT_EQ(Inserted("  Spot.", 20), (std::vector<std::string>{"PosX", "PosY"}));
  EXPECT_EQ(Inserted("  Spot.Po", 20), (std::vector<std::string>{"PosX", "PosY"}));
  EXPECT_EQ(Inserted("  Ptr^.", 20), (std::vector<std::string>{"PosX", "PosY"}));
  // An unknown qualifier still counts as handled: Inserted() expects true, just with nothing to
  // offer.
  EXPECT_TRUE(Inserted("  Nothing.", 20).empty());
  TProposalLists refused;
  // Right behind a "^" with no dot the assistant refuses, which differs from an empty list. The
  // text has 6 characters, hence column 7.
  EXPECT_FALSE(BuildCodeAssistant(Search, "  Ptr^", 20, 7, refused));
  EXPECT_TRUE(refused.Insert.empty());

  // Inside the routine its local shadows the global of that name.
  const std::vector<std::string> local = Inserted("  Cou", 17);
  EXPECT_EQ(std::count(local.begin(), local.end(), "Counter"), 1);
  TSymbolList found;
  Search.FindSymbols("Cou", 17, 8, &found);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0]->DeclLine, 15);

  // Editing the library's own unit: its library symbols are not offered.
  Search.EditedFile = "LibUnit.vrsc";
  const std::vector<std::string> own = Inserted("  Lib", 20);
  EXPECT_EQ(std::find(own.begin(), own.end(), "LibCount"), own.end());
  EXPECT_EQ(std::find(own.begin(), own.end(), "LibToggle"), own.end());
}

// Covers a builtin, an unknown routine, a library routine, one of the edited unit and a library
// function of the compiler's own, each with the index of the parameter at the caret.
TEST_F(SymbolSearchFixture, ParameterHintFindsTheRoutineAndTheParameter) {
  struct TCase {
    std::string Line;
    std::vector<std::string> Params;
    int32_t Index;
  };
  // The index counts from 0, so "SetBit(a," stands at parameter 1. In the LibToggle row the hint
  // belongs to the outer call and both commas are counted, which gives 2. An unknown name still
  // shows a hint, with a fixed text instead of parameters.
  const TCase cases[] = {
      {"  SetBit(a,", {"var Variable: byte..dword,", " Bit: byte"}, 1},
      {"  Unknown(", {"* no parameters expected *"}, 0},
      {"  LibToggle(a, Foo(b,", {"Pin : byte,", "Level : byte"}, 2},
      {"  Tick(", {"Step : byte"}, 0},
      {"  delay_ms(", {"const Time_In_ms: dword"}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const TParamHint hint = ParamHintAt(Search, c.Line, static_cast<int32_t>(c.Line.size()) + 1);
    EXPECT_TRUE(hint.Shown);
    EXPECT_EQ(SplitParamStrings(hint.Params), c.Params) << hint.Params;
    EXPECT_EQ(hint.Index, c.Index);
  }
  // With no open bracket before the caret there is no call, and so no hint.
  EXPECT_FALSE(ParamHintAt(Search, "  x := 1", 9).Shown);
}

}  // namespace
}  // namespace vel::ide
