/*
 * Checks which units a TProject lists and in what order, using real files and a real compiled
 * library. The suite writes a few small units once, compiles them, then changes the sources so
 * that one unit survives only as its library. Each test gets a fresh TProject loaded from the same
 * project file, alters its inputs and compares the resulting list as one string. The folder is
 * shared, so a file written by one test is still there for later ones unless it is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TScratchFolder;

const std::string UnitsBinFolder = std::string(VEL_BIN_DIR) + "/";

// Main uses UnitA, which uses UnitB; UnitC, which uses UnitD, is left only as its compiled
// library. Built once by tallix for the P16F887.
class ProjectUnits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Units = std::make_unique<TScratchFolder>();
    Units->Write("UnitB.vrsc", "unit UnitB;\nvar BValue: byte;\nimplementation\nend.\n");
    Units->Write("UnitA.vrsc",
                 "unit UnitA;\nuses UnitB;\nvar AValue: byte;\nprocedure DoA;\nimplementation\n"
                 "procedure DoA;\nbegin\n  AValue := BValue;\nend;\nend.\n");
    Units->Write("UnitD.vrsc", "unit UnitD;\nvar DValue: byte;\nimplementation\nend.\n");
    Units->Write("UnitC.vrsc",
                 "unit UnitC;\nuses UnitD;\nvar CValue: byte;\nprocedure SetC;\nimplementation\n"
                 "procedure SetC;\nbegin\n  DValue := 1;\nend;\nend.\n");
    // This first Main names UnitC so that the build takes it in and leaves the UnitC.vlb that
    // SetUp asks for.
    Units->Write("Main.vrsc", "program Main;\nuses UnitA, UnitC;\nbegin\n  DoA;\n  CValue := 2;\nend.\n");
    Units->Write("Main.vrprj", testing::ProjectFileText("P16F887", 8000000, {"Main.vrsc"}));
    // The result is only stored here. SetUp asserts on it, so a failed build fails each test and
    // shows the tool's output.
    Built = testing::RunTallix({"-MSF", "-PF" + Units->Path() + "Main.vrprj"}, Units->Path());
    // From here on Main no longer uses UnitC on disk, and UnitC exists only as a library.
    Units->Write("Main.vrsc", "program Main;\nuses UnitA;\nbegin\n  DoA;\nend.\n");
    // Must come after the build, which needs this source. UnitD keeps its source, so UnitC alone
    // has to be read from its library.
    std::filesystem::remove(Units->Path() + "UnitC.vrsc");
  }
  static void TearDownTestSuite() { Units.reset(); }

  void SetUp() override {
    ASSERT_EQ(Built.ExitCode, 0) << Built.Output;
    ASSERT_TRUE(std::filesystem::exists(Units->Path() + "UnitC.vlb"));
    Project.Processor().ProgramFolder = UnitsBinFolder;
    ASSERT_EQ(Project.LoadFromFile(Units->Path() + "Main.vrprj"), &Project);
    ASSERT_TRUE(Project.McuInfo()->LoadFromFile(UnitsBinFolder + "Defs/P16F887.vdev"));
  }

  // The unit list as names without folder; the units of the fixture folder start with "./".
  std::string UnitNames() const {
    // A unit in a subfolder also shows as "./" plus its bare name, because ExtractFileName drops
    // the folder: libs/LibUart reads ./LibUart.
    std::string names;
    for (int i = 0; i < Project.UnitList.Count(); ++i) {
      const std::string& unit = Project.UnitList[i];
      if (!names.empty()) names += ",";
      names += (StartsWithFolder(unit) ? "./" : "") + ExtractFileName(unit);
    }
    return names;
  }
  // With start 0, rfind can match only at index 0, which makes this a prefix test.
  static bool StartsWithFolder(const std::string& unit) { return unit.rfind(Units->Path(), 0) == 0; }
  std::string UnitFile(const std::string& name) const { return Units->Path() + name; }

  static inline std::unique_ptr<TScratchFolder> Units;
  static inline testing::TTallixRun Built;
  TProject Project;
};

// These three open each expected list, so index 3 is the first unit that is not a system unit.
const std::string SystemUnits = "__Lib_System,__Lib_Math,__Lib_MathDouble";

TEST_F(ProjectUnits, EachUnitFollowsTheUnitsItUses) {
  Project.UpdateUnitList();
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitB,./UnitA,./Main");
  // Entries are full paths without extension, which the shortened names above do not show.
  EXPECT_EQ(Project.UnitList[3], UnitFile("UnitB"));
}

// Main on disk uses UnitA alone, so UnitD and UnitC in the list prove that the text given here was
// read.
TEST_F(ProjectUnits, AnOpenEditorsTextCountsInsteadOfTheFile) {
  Project.EditorTexts = [this](const std::string& file, std::string& text) {
    if (!SameFileName(file, UnitFile("Main.vrsc"))) return false;
    // UnitC in the result shows that the P16 branch was taken; the other branch would put only
    // UnitB before Main.
    text = "program Main;\n{$IFDEF P16}\nuses UnitC, UnitA;\n{$ELSE}\nuses UnitB;\n{$ENDIF}\nbegin\nend.\n";
    return true;
  };
  Project.UpdateUnitList();
  // UnitC exists only compiled: its library names the units it uses.
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitD,./UnitC,./UnitB,./UnitA,./Main");
}

TEST_F(ProjectUnits, AddingAFileExtendsTheListAndRemovingItRecomputesIt) {
  Project.UpdateUnitList();
  const std::string extra =
      Units->Write("Extra.vrsc", "unit Extra;\nuses UnitB, UnitD;\nimplementation\nend.\n");
  Project.AddFile(extra, false, -1, false, 0);
  // UnitB is already listed and is not repeated. UnitD is new, so it goes in ahead of Extra,
  // behind the existing entries.
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitB,./UnitA,./Main,./UnitD,./Extra");
  Project.AddFile(UnitFile("UnitC.vlb"), false, -1, false, 0);
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitB,./UnitA,./Main,./UnitD,./Extra,./UnitC");

  Project.RemoveFile(extra);
  // UnitD outlives Extra because UnitC.vlb still needs it.
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitB,./UnitA,./Main,./UnitD,./UnitC");
  std::filesystem::remove(extra);
}

// The walk goes from CycMain to CycA to CycB and meets CycA again while it is still open. It stops
// there, yet the three open units are listed, innermost first.
TEST_F(ProjectUnits, AUsesCycleEndsTheWalk) {
  const std::string cycle = Units->Write("CycMain.vrsc", "program CycMain;\nuses CycA;\nbegin\nend.\n");
  // UnitB stands behind CycB so that its absence from the list shows that the walk did not go on.
  Units->Write("CycA.vrsc", "unit CycA;\nuses CycB, UnitB;\nimplementation\nend.\n");
  Units->Write("CycB.vrsc", "unit CycB;\nuses CycA;\nimplementation\nend.\n");
  Project.Sources.Clear();
  Project.AddFileEntry(Project.Sources, cycle, false, 0, -1, false);
  Project.AddFileEntry(Project.Sources, UnitFile("Main.vrsc"), false, 0, -1, false);
  Project.AddFileEntry(Project.Binaries, UnitFile("UnitC.vlb"), false, 0, -1, false);
  Project.UpdateUnitList();
  // CycA's later names and the later main files are not reached.
  EXPECT_EQ(UnitNames(), SystemUnits + ",./CycB,./CycA,./CycMain");
}

TEST_F(ProjectUnits, AMissingMainFileEndsTheWalk) {
  Project.Sources.Clear();
  Project.AddFileEntry(Project.Sources, UnitFile("Gone.vrsc"), false, 0, -1, false);
  Project.AddFileEntry(Project.Sources, UnitFile("Main.vrsc"), false, 0, -1, false);
  Project.UpdateUnitList();
  EXPECT_EQ(UnitNames(), SystemUnits);

  // A relative name is resolved, and without extension as source, then as library.
  Project.Sources.Clear();
  // The suite setup deleted UnitC.vrsc, so this bare name can only lead to UnitC.vlb, which brings
  // in UnitD.
  Project.Sources.Add("UnitC");
  Project.Sources.Add("Main.vrsc");
  Project.UpdateUnitList();
  EXPECT_EQ(UnitNames(), SystemUnits + ",./UnitD,./UnitC,./UnitB,./UnitA,./Main");
}

TEST_F(ProjectUnits, SelectedLibrariesOfTheDeviceComeFirst) {
  // A device that offers one library, "UART", found outside the project folder only.
  std::string definition = testing::ReadFileText(UnitsBinFolder + "Defs/P16F887.vdev");
  const std::size_t at = definition.find("</LIBRARIES>");
  ASSERT_NE(at, std::string::npos);
  definition.insert(at, "    <LIBRARY><TYPE>USER</TYPE><FILE>LibUart</FILE><ALIAS>UART</ALIAS></LIBRARY>\n");
  // The changed definition goes into a copy, so the one under Defs stays as it is for SetUp of the
  // other tests.
  ASSERT_TRUE(Project.McuInfo()->LoadFromFile(Units->Write("dev/P16F887.vdev", definition)));
  // A second LibUart in the project folder, there to be passed over in favour of the one on the
  // search path.
  Units->Write("LibUart.vrsc", "unit LibUart;\nimplementation\nend.\n");
  const std::string library = Units->Write("libs/LibUart.vrsc", "unit LibUart;\nimplementation\nend.\n");
  Project.SearchPaths.Add(Units->Path() + "libs/");
  // The device offers no such library, so the list gains nothing from it. The next call shows that
  // the alias UART is matched whatever its case.
  Project.AddUsedLibrary("Unknown");
  Project.AddUsedLibrary("uart");
  Project.UpdateUnitList();
  EXPECT_EQ(UnitNames(), SystemUnits + ",./LibUart,./UnitB,./UnitA,./Main");
  // Both LibUart files would read ./LibUart in UnitNames, so the full path is needed to tell which
  // one was taken.
  EXPECT_EQ(Project.UnitList[3], ChangeFileExt(library, ""));

  // A library unit adds its closure.
  Project.AddLibraryUnit("UnitC", 1);
  EXPECT_EQ(UnitNames(), SystemUnits + ",./LibUart,./UnitB,./UnitA,./Main,./UnitD,./UnitC");
  Project.RemoveLibraryUnit("UnitC");
  // UnitD leaves together with UnitC, as nothing else in the project needs it.
  EXPECT_EQ(UnitNames(), SystemUnits + ",./LibUart,./UnitB,./UnitA,./Main");
}

}  // namespace
}  // namespace vel
