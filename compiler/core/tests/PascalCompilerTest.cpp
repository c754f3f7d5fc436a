/*
 * Compiles small units and programs in a scratch folder and checks what a user would see: the
 * message numbers, texts and positions, and whether a .vlb library lands on disk. The tests write
 * sources with Write, run them with Compile and then read the collected messages through Numbers
 * or Find. Messages stay in the list from one Compile to the next, so a test that compiles
 * repeatedly clears them first. The last two tests work without the fixture: one checks the order
 * in which folders are searched, the other which machine and code generator a device name selects.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "compiler/codegen/p16/P16CodeGen.h"
#include "compiler/codegen/p16enh/P16EnhCodeGen.h"
#include "compiler/codegen/p18/P18CodeGen.h"
#include "compiler/core/tests/CompilerFixture.h"
#include "compiler/frontend/library/VLBFile.h"
#include "compiler/mir/MirMachine.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"

namespace vel::test {
namespace {

using TPipeline = TCompilerFixture;

TEST_F(TPipeline, UnitCompileReportsHintsAndWritesItsLibrary) {
  const int32_t errors =
      Compile("Lib_1.vrsc", "unit Lib_1;\nvar counter: byte;\nimplementation\nend.\n", true);
  ASSERT_EQ(errors, 0) << (Messages.empty() ? "" : Messages.front().Text);
  // 1015 opens a compilation and 1010 closes it, so this pair alone means a run with nothing else
  // to report.
  ASSERT_EQ(Numbers(), (std::vector<int32_t>{1015, 1010}));
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Hint);
  EXPECT_EQ(Messages[0].Text, "Hint: Compiling unit \"" + (Folder / "Lib_1.vrsc") + "\"");
  EXPECT_EQ(Messages[1].Text, "Hint: Unit \"Lib_1.vrsc\" has been recompiled");

  TVLBFile library;
  ASSERT_EQ(library.LoadFromFile(Folder / "Lib_1.vlb", TVlbLoadMode::All), 0);
  EXPECT_EQ(library.LoadedVersion, VlbFormatVersion);
  std::vector<int> kinds;
  for (const auto& info : library.GeneralInfos) kinds.push_back(info->Kind);
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 5, 8}));
  // The indexes below are positions in the list, not kinds: position 4 holds kind 5 and position 5
  // holds kind 8.
  EXPECT_EQ(library.GeneralInfos[0]->Text, "P16F877A");
  EXPECT_EQ(library.GeneralInfos[1]->Text, "Lib_1.vrsc");
  EXPECT_EQ(library.GeneralInfos[2]->Value, FileAge(Folder / "Lib_1.vrsc"));
  EXPECT_EQ(library.GeneralInfos[3]->Value, 0);
  EXPECT_EQ(library.GeneralInfos[3]->Text, "zzz");
  EXPECT_EQ(library.GeneralInfos[4]->Value, 0);
  EXPECT_EQ(library.GeneralInfos[5]->Value, 0);
  bool counterWritten = false;
  for (const auto& symbol : library.Symbols) counterWritten |= symbol->Name == "counter";
  EXPECT_TRUE(counterWritten);
}

TEST_F(TPipeline, ProgramWithEmptyBodyCompiles) {
  EXPECT_EQ(Compile("main.vrsc", "program main;\nvar a, b: word;\nbegin\nend.\n", false), 0)
      << (Messages.empty() ? "" : Messages.front().Text);
  EXPECT_TRUE(FileExists(Folder / "main.vlb"));
}

// Columns count from 1, so in "uses Self;" the error sits on the unit's name at column 6. A failed
// unit gets neither the closing hint 1010 nor a library.
TEST_F(TPipeline, UnitUsingItselfIsError322AndWritesNoLibrary) {
  Compile("Self.vrsc", "unit Self;\nuses Self;\nimplementation\nend.\n", true);
  const TErrorStructure* error = Find(322);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "Unit cannot recursively use itself");
  EXPECT_EQ(error->Line, 2);
  EXPECT_EQ(error->Column, 6);
  EXPECT_EQ(Find(1010), nullptr);
  EXPECT_FALSE(FileExists(Folder / "Self.vlb"));
}

// The two spaces after "uses" move the name to column 7, which shows that the position is the
// name's own and not a fixed distance from the keyword.
TEST_F(TPipeline, MissingUsedUnitIsError307AtItsName) {
  Compile("main.vrsc", "program main;\nuses  Nowhere;\nbegin\nend.\n", false);
  const TErrorStructure* error = Find(307);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "File \"Nowhere.vrsc\" not found");
  EXPECT_EQ(error->Line, 2);
  EXPECT_EQ(error->Column, 7);
}

TEST_F(TPipeline, UsedUnitIsBuiltBeforeTheProgram) {
  Write("Shared1.vrsc", "unit Shared1;\nvar shared: byte;\nimplementation\nend.\n");
  EXPECT_EQ(Compile("main.vrsc", "program main;\nuses Shared1;\nbegin\nend.\n", false), 0)
      << (Messages.empty() ? "" : Messages.front().Text);
  // Both 1015 hints come before either 1010: the second compilation starts while the first is
  // still open, and the two then finish one after the other.
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1015, 1015, 1010, 1010}));
  EXPECT_TRUE(FileExists(Folder / "Shared1.vlb"));
  EXPECT_TRUE(FileExists(Folder / "main.vlb"));
}

TEST_F(TPipeline, UsedUnitIsRebuiltOnlyWhenItsSourceChanged) {
  const std::string source =
      Write("Shared2.vrsc", "unit Shared2;\nvar shared: byte;\nimplementation\nend.\n");
  const std::string program = "program main;\nuses Shared2;\nbegin\nend.\n";
  // Tells whether this run compiled Shared2. Messages must be emptied first, or the 1015 of an
  // earlier run would be found again and the answer would stay true.
  auto compilesShared = [&] {
    UnitInfoCache.Clear();  // a new run
    Messages.clear();
    EXPECT_EQ(Compile("main.vrsc", program, false), 0);
    for (const TErrorStructure& m : Messages)
      if (m.Number == 1015 && m.FileName == "Shared2.vrsc") return true;
    return false;
  };
  EXPECT_TRUE(compilesShared());
  EXPECT_FALSE(compilesShared());
  // The date moves an hour back, not forward, so a rebuild here shows that any changed date
  // counts, not just a newer one. Setting it explicitly also spares the test from waiting for the
  // clock to advance.
  ASSERT_TRUE(FileSetDate(source, DateTimeToFileDate(std::time(nullptr) - 3600)));
  EXPECT_TRUE(compilesShared());
  EXPECT_FALSE(compilesShared());
}

TEST_F(TPipeline, RecursiveUnitsAreError368) {
  Write("A.vrsc", "unit A;\nuses B;\nimplementation\nend.\n");
  Write("B.vrsc", "unit B;\nuses A;\nimplementation\nend.\n");
  // The cycle is between A and B; the program only enters it through A, yet it gets no library
  // either.
  Compile("main.vrsc", "program main;\nuses A;\nbegin\nend.\n", false);
  const TErrorStructure* error = Find(368);
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->Text.find("Recursive build of units is not allowed"), std::string::npos);
  EXPECT_FALSE(FileExists(Folder / "main.vlb"));
}

// A long token is echoed in part; a file's path is named whole.
TEST_F(TPipeline, MessagesNameALongFilePathWhole) {
  const std::string sub(80, 'd');
  std::filesystem::create_directory(Folder / sub);
  ASSERT_EQ(Compile(sub + "/Lib_1.vrsc", "unit Lib_1;\nimplementation\nend.\n", true), 0);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages[0].Text, "Hint: Compiling unit \"" + (Folder / sub) + "/Lib_1.vrsc\"");
}

TEST_F(TPipeline, LibraryThatCannotBeSavedIsAnError) {
  // A folder that already bears the library's name makes the save fail without touching any access
  // rights.
  std::filesystem::create_directory(Folder / "Blocked.vlb");
  Compile("Blocked.vrsc", "unit Blocked;\nimplementation\nend.\n", true);
  const TErrorStructure* error = Find(355);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "File \"" + (Folder / "Blocked.vlb") + "\" is not accessible");
  EXPECT_EQ(Find(1010), nullptr);
  EXPECT_GT(Compiler.GetErrorCount(), 0);
}

TEST_F(TPipeline, SyntaxErrorTextNamesExpectedAndFoundTokens) {
  Compile("main.vrsc", "program main\nbegin\nend.\n", false);
  const TErrorStructure* error = Find(304);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text, "Syntax error: Expected \";\" but \"begin\" found");
  EXPECT_EQ(error->Line, 2);
  EXPECT_EQ(error->Column, 1);
}

TEST_F(TPipeline, PositionsInsideAndAfterIncludedFilesAreTheirOwn) {
  struct TCase {
    std::string_view Included;
    std::string_view Error;
  };
  constexpr TCase cases[] = {
      {"var a: byte;\nvar  a: byte;", "decl.inc 2/6"},
      {"var a: byte;\nvar b: byte;", "main.vrsc 4/7"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Included);
    Messages.clear();
    Write("decl.inc", std::string(c.Included));
    Compile("main.vrsc", "program main;\n{$I decl.inc}\nvar y: byte;\nvar   y: byte;\nbegin\nend.\n", false);
    const TErrorStructure* error = Find(314);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->FileName + " " + std::to_string(error->Line) + "/" + std::to_string(error->Column),
              c.Error);
  }
}

TEST_F(TPipeline, RoutineChecksOfTheClosingStep) {
  struct TCase {
    std::string_view Source;
    std::vector<int32_t> Numbers;
  };
  // An unused parameter and an unused local give one 1001 each and the compilation still succeeds.
  // A forward heading that never gets its body gives 356, and then 1010 is absent.
  const TCase cases[] = {
      {"program main;\nprocedure p(a: byte);\nvar unused: byte;\nbegin\nend;\nbegin\nend.\n",
       {1015, 1001, 1001, 1010}},
      {"program main;\nprocedure p; forward;\nbegin\nend.\n", {1015, 356}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    Messages.clear();
    Compile("main.vrsc", std::string(c.Source), false);
    EXPECT_EQ(Numbers(), c.Numbers);
    EXPECT_EQ(FileExists(Folder / "main.vlb"), c.Numbers.back() == 1010);
    // The cases share one folder, so a library left by a successful case would make the next
    // case's file check see the wrong file.
    std::filesystem::remove(Folder / "main.vlb");
  }
}

TEST(TUsedUnitFiles, SearchPathsComeBeforeTheWorkingFolder) {
  TTempFolder folder;
  std::filesystem::create_directories(folder / "lib");
  std::filesystem::create_directories(folder / "work");
  // Both exists in the two folders and Local only in the working one, so the results tell which
  // folder was looked in first.
  for (const std::string path : {"lib/Both.vrsc", "work/Both.vrsc", "work/Local.vrsc"})
    TStringList().SaveToFile(folder / path);
  // The working folder belongs to the whole process, so it is put back before the results are
  // compared. The checks in between are EXPECTs because a failing ASSERT would return with the
  // folder still changed.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder / "work");
  TStringList paths;
  paths.Add(folder / "lib/");
  std::string both = "Both", local = "Local", missing = "Missing";
  EXPECT_TRUE(FindInSearchPaths(both, ".vrsc", paths));
  EXPECT_TRUE(FindInSearchPaths(local, ".vrsc", paths));
  EXPECT_FALSE(FindInSearchPaths(missing, ".vrsc", paths));
  std::filesystem::current_path(previous);
  // The name is rewritten in place: with the search path in front when found there, with just the
  // extension when found in the working folder, and not at all when the search fails.
  EXPECT_EQ(both, folder / "lib/Both.vrsc");
  EXPECT_EQ(local, "Local.vrsc");
  EXPECT_EQ(missing, "Missing");
}

TEST(TFamilyChoice, DeviceNameChoosesMachineAndGenerator) {
  // The compiler receives a pointer to the project, so the project is declared first and is
  // destroyed last.
  TProjectInfo project;
  TTestCompiler compiler;
  // The same compiler is switched from device to device, so each call must replace the machine and
  // generator chosen by the one before.
  auto choose = [&](std::string_view device) {
    project.DeviceName = device;
    compiler.SetProjectInfo(&project);
  };
  choose("P18F45K22");
  EXPECT_NE(dynamic_cast<TMIRmachinePIC18*>(compiler.FMir.get()), nullptr);
  EXPECT_NE(dynamic_cast<TP18CodeGen*>(compiler.FCodeGen.get()), nullptr);
  choose("P16F1937");
  EXPECT_NE(dynamic_cast<TMIRmachinePIC16_Enh*>(compiler.FMir.get()), nullptr);
  EXPECT_NE(dynamic_cast<TP16EnhCodeGen*>(compiler.FCodeGen.get()), nullptr);
  choose("P16F877A");
  EXPECT_NE(dynamic_cast<TMIRmachinePIC16*>(compiler.FMir.get()), nullptr);
  EXPECT_NE(dynamic_cast<TP16CodeGen*>(compiler.FCodeGen.get()), nullptr);
}

}  // namespace
}  // namespace vel::test
