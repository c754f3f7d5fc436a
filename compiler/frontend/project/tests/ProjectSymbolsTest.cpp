/*
 * Builds small programs with tallix and checks the symbol index and dictionary file that TProject
 * makes from the resulting libraries. TBuiltSymbolsProject writes and compiles the sources,
 * OpenBuiltProject loads the project and records its vector callbacks, and RebuildSymbols then
 * fills the name lists, the identifier checker and the dictionary. A last test feeds a prepared
 * library image to AddLibrarySymbols without running the compiler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/library/tests/VlbSamples.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

const std::string SymbolsBinFolder = std::string(VEL_BIN_DIR) + "/";

// Type names expected in every rebuilt dictionary, though the sources below declare their
// variables with byte and a record.
const char* const TypeWordList[] = {"bit",     "sbit",  "short",    "boolean", "byte", "char",  "word",
                                    "integer", "dword", "longword", "longint", "real", "double"};

// Lines of a dictionary file.
std::vector<std::string> DictionaryWords(const std::string& path) {
  TStringList lines;
  lines.LoadFromFile(path);
  std::vector<std::string> words;
  for (int i = 0; i < lines.Count(); ++i) words.push_back(lines[i]);
  return words;
}

// Compares exactly, so a test can tell "TOut" from "tout"; Occurrences below ignores case instead.
bool HasWord(const std::vector<std::string>& words, const std::string& word) {
  for (const std::string& w : words)
    if (w == word) return true;
  return false;
}

int Occurrences(const TStringList& names, const std::string& name) {
  int count = 0;
  for (int i = 0; i < names.Count(); ++i) count += SameText(names[i], name) ? 1 : 0;
  return count;
}

// A program with a record, a routine and a unit chain, and a library the project adds as a
// binary (built through a program of its own), all built by tallix for the device.
struct TBuiltSymbolsProject {
  // LibMain exists to get BinLib, and through it BinDep, compiled; Main never uses them, so their
  // symbols can reach the index only through the added binary. IVT_Custom is an ordinary byte
  // variable, yet its name makes the rebuild report it as a vector.
  explicit TBuiltSymbolsProject(const std::string& device) {
    Folder.Write("BinDep.vrsc", "unit BinDep;\nvar DepValue: byte;\nimplementation\nend.\n");
    Folder.Write("BinLib.vrsc",
                 "unit BinLib;\nuses BinDep;\nvar BinValue: byte;\nprocedure SetBin;\nimplementation\n"
                 "procedure SetBin;\nbegin\n  DepValue := 3;\nend;\nend.\n");
    Folder.Write("LibMain.vrsc", "program LibMain;\nuses BinLib;\nbegin\n  BinValue := 1;\nend.\n");
    Folder.Write("LibMain.vrprj", testing::ProjectFileText(device, 8000000, {"LibMain.vrsc"}));
    Folder.Write("UnitB.vrsc", "unit UnitB;\nvar BValue, IVT_Custom: byte;\nimplementation\nend.\n");
    Folder.Write("UnitA.vrsc",
                 "unit UnitA;\nuses UnitB;\nvar AValue: byte;\nprocedure DoA;\nimplementation\n"
                 "procedure DoA;\nbegin\n  AValue := BValue + IVT_Custom;\nend;\nend.\n");
    Folder.Write(
        "Main.vrsc",
        "program Main;\nuses UnitA;\ntype\n  TPoint = record\n    PosX, PosY: byte;\n  end;\n"
        "var\n  Counter: byte;\n  Spot: TPoint;\n\nprocedure Tick;\nbegin\n  Counter := Counter + 1;\n"
        "end;\n\nbegin\n  Tick;\n  Spot.PosX := AValue;\n  DoA;\nend.\n");
    Folder.Write("Main.vrprj", testing::ProjectFileText(device, 8000000, {"Main.vrsc"}));
    // Both projects are run even if the first fails. Failed stays set once raised, and Output
    // gathers the text of both runs for the failure message.
    for (const char* project : {"LibMain.vrprj", "Main.vrprj"}) {
      const testing::TTallixRun run =
          testing::RunTallix({"-MSF", "-PF" + Folder.Path() + project}, Folder.Path());
      Output += run.Output;
      if (run.ExitCode != 0) Failed = true;
    }
  }
  testing::TScratchFolder Folder;
  std::string Output;
  bool Failed = false;
};

// The project as the IDE holds it: read from its file, the device described, the binary added
// and the vector callbacks recorded.
void OpenBuiltProject(TProject& project, const TBuiltSymbolsProject& built, const std::string& device,
                      std::vector<std::string>& vectorEvents) {
  // Set before loading, since the load derives the standard search folders from it.
  project.Processor().ProgramFolder = SymbolsBinFolder;
  ASSERT_EQ(project.LoadFromFile(built.Folder.Path() + "Main.vrprj"), &project);
  ASSERT_TRUE(project.McuInfo()->LoadFromFile(SymbolsBinFolder + "Defs/" + device + ".vdev"));
  // The system libraries come from the device description, so this has to follow its loading.
  project.SystemLibraries.Assign(project.McuInfo()->GetSystemLibraryFiles());
  project.AddFile(built.Folder.Path() + "BinLib.vlb", false, -1, false, 0);
  // Both callbacks hold a reference to the caller's vector, which must stay alive for as long as
  // the project may rebuild.
  project.OnClearVectors = [&vectorEvents] { vectorEvents.push_back("clear"); };
  project.OnVector = [&vectorEvents](const TSymbol& vector) { vectorEvents.push_back(vector.Name); };
}

TEST(ProjectSymbols, RebuildIndexesWhatTheProjectReachesForEachFamily) {
  struct TCase {
    std::string Device;
    std::vector<std::string> Vectors;
  };
  // One rebuild reports in two rounds, each opened by "clear": first the vector symbols of the
  // project's units, then those of the device. The two P16 devices give one general vector, the
  // P18 device a low and a high one.
  const TCase cases[] = {
      {"P16F887", {"clear", "IVT_Custom", "clear", "IVT_GENERAL"}},
      {"P16F1825", {"clear", "IVT_Custom", "clear", "IVT_GENERAL"}},
      {"P18F4520", {"clear", "IVT_Custom", "clear", "IVT_LOW", "IVT_HIGH"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Device);
    const TBuiltSymbolsProject built(c.Device);
    ASSERT_FALSE(built.Failed) << built.Output;
    TProject project;
    std::vector<std::string> vectors;
    OpenBuiltProject(project, built, c.Device, vectors);

    project.RebuildSymbols();
    EXPECT_EQ(vectors, c.Vectors);
    const std::vector<std::string> words = DictionaryWords(project.DctFileName);
    // The words are in lower case because the checker ignores case by default. "depvalue" shows
    // that the units used by a binary are followed, and "status" is declared in none of the
    // written sources.
    for (const char* word : {"main", "tick", "counter", "spot", "tpoint", "posx", "posy", "avalue", "doa",
                             "bvalue", "binvalue", "depvalue", "status"})
      EXPECT_TRUE(HasWord(words, word)) << word;
    for (const char* word : TypeWordList) EXPECT_TRUE(HasWord(words, word)) << word;
    // The strict comparison checks two things at once: the words are sorted, and no two are equal
    // when case is ignored.
    for (std::size_t i = 1; i < words.size(); ++i)
      ASSERT_LT(CompareText(words[i - 1], words[i]), 0) << words[i - 1] << " before " << words[i];
    EXPECT_TRUE(project.IdentifierChecker.IsKnown("PosX"));
    EXPECT_FALSE(project.IdentifierChecker.IsKnown("Unknown"));
    // Every library is indexed once, however many units use it.
    EXPECT_EQ(Occurrences(project.DataNames, "BValue"), 1);
    EXPECT_EQ(Occurrences(project.RoutineNames, "Tick"), 1);
    // The two are the added BinLib and the BinDep it uses.
    EXPECT_EQ(project.BinaryLibrariesLoaded.Count(), 2);

    const std::string first = testing::ReadFileText(project.DctFileName);
    const int dataCount = project.DataNames.Count();
    // Emptied so that the comparison below sees the events of the second rebuild alone. That
    // rebuild must start afresh: the same dictionary, the same number of names and the same
    // events.
    vectors.clear();
    project.RebuildSymbols();
    EXPECT_EQ(testing::ReadFileText(project.DctFileName), first);
    EXPECT_EQ(project.DataNames.Count(), dataCount);
    EXPECT_EQ(vectors, c.Vectors);
  }
}

TEST(ProjectSymbols, APic18WithItsVectorTableReportsOnlyItsVectorSymbols) {
  const TBuiltSymbolsProject built("P18F4520");
  ASSERT_FALSE(built.Failed) << built.Output;
  TProject project;
  std::vector<std::string> vectors;
  OpenBuiltProject(project, built, "P18F4520", vectors);
  // The cast relies on the device being a P18 one. With mode 1 the second round is absent: no
  // further "clear", IVT_LOW or IVT_HIGH.
  static_cast<TMcuInfoPIC18*>(project.McuInfo())->SetVectorMode(1);
  project.RebuildSymbols();
  EXPECT_EQ(vectors, (std::vector<std::string>{"clear", "IVT_Custom"}));

  // Without callbacks nothing is reported, and the dictionary is the same.
  const std::string dictionary = testing::ReadFileText(project.DctFileName);
  // OnClearVectors remains set, yet not even "clear" may appear: without OnVector the whole report
  // is left out.
  project.OnVector = nullptr;
  vectors.clear();
  project.RebuildSymbols();
  EXPECT_TRUE(vectors.empty());
  EXPECT_EQ(testing::ReadFileText(project.DctFileName), dictionary);
}

TEST(ProjectSymbols, AddedLibrariesGiveTheirMembersWordsAndRewriteOnRequest) {
  testing::TScratchFolder folder;
  const std::string library = folder.Write("unit.vlb", testing::WrittenLibraryImage());
  TProject project;
  project.SetFileName(folder.Path() + "demo.vrprj");
  project.SearchPaths.Add(folder.Path());

  // With false the symbols are collected but the dictionary is not written, so its text is still
  // empty while R1 is already listed.
  project.AddLibrarySymbols("unit.vlb", false);
  EXPECT_TRUE(testing::ReadFileText(project.DctFileName).empty());
  EXPECT_GE(project.DataNames.IndexOf("R1"), 0);
  // The missing library adds nothing, but true still requests the rewrite, which brings out the
  // words gathered by the call before.
  project.AddLibrarySymbols("missing.vlb", true);
  // Records give their members through the type chain; a bit field only its own members.
  EXPECT_EQ(DictionaryWords(project.DctFileName),
            (std::vector<std::string>{"a",    "arr", "b0", "b1", "c1", "c2", "f",   "fp",   "in",    "l1",
                                      "main", "p1",  "p2", "r1", "r2", "sb", "tin", "tout", "tproc", "w"}));
  EXPECT_TRUE(project.IdentifierChecker.IsKnown("B1"));

  TProject sensitive;
  sensitive.SetFileName(folder.Path() + "other.vrprj");
  sensitive.SearchPaths.Add(folder.Path());
  // Set before the library is added, so its words keep their declared case and look-ups must match
  // it exactly.
  sensitive.IdentifierChecker.CaseSensitive = true;
  sensitive.AddLibrarySymbols("unit.vlb", true);
  const std::vector<std::string> words = DictionaryWords(sensitive.DctFileName);
  EXPECT_TRUE(HasWord(words, "TOut"));
  EXPECT_TRUE(sensitive.IdentifierChecker.IsKnown("TOut"));
  EXPECT_FALSE(sensitive.IdentifierChecker.IsKnown("tout"));
}

}  // namespace
}  // namespace vel
