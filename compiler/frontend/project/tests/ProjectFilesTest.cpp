/*
 * Exercises how TProject sorts, matches, renames and removes the files it lists, using a real
 * device description. The fixture prepares one project in a scratch folder, describes its device
 * and then hooks two callbacks, so a test sees the events its own calls raise. Tests build full
 * paths with File, change the project, then read back the lists, the stored TKorvaFile objects,
 * the search paths and the Modified mark. Library units, defines and definition libraries are
 * checked with the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

using testing::TScratchFolder;

// Ends in a slash because folder and file names are appended to it directly.
const std::string BinFolder = std::string(VEL_BIN_DIR) + "/";

// A project "demo.vrprj" in a scratch folder for a device whose description is loaded, with
// counters for its callbacks.
class ProjectFiles : public ::testing::Test {
 protected:
  // The program folder and project name are set before UseDevice, which adds the default search
  // paths. The callbacks are hooked last, so nothing raised by the setup is counted.
  void SetUp() override {
    Project.Processor().ProgramFolder = BinFolder;
    Project.SetFileName(Folder.Path() + "demo.vrprj");
    UseDevice("P18F45K22");
    Project.OnChange = [this](TProject&, const std::string& fileName) { Changes.push_back(fileName); };
    Project.OnEepromChange = [this] { ++EepromChanges; };
  }

  // Can be called again by a test to switch device. A failed assertion returns from this helper
  // alone, so a caller in a test body would carry on without a loaded description.
  void UseDevice(const std::string& device) {
    Project.SetDeviceName(device);
    ASSERT_TRUE(Project.McuInfo()->LoadFromFile(BinFolder + "Defs/" + device + ".vdev"));
    Project.AddDefaultSearchPaths();
    // Together with the next line this gives each test a clean start: later checks of Modified and
    // Changes see nothing left over from choosing the device.
    Project.SetModified(false);
    Changes.clear();
  }
  std::string File(const std::string& name) const { return Folder.Path() + name; }
  // The name must already be listed, as the index goes to Objects unchecked. The cast is unchecked
  // too, so this suits lists that store TKorvaFile objects, not LibraryUnits, whose objects hold
  // integers.
  const TKorvaFile& Entry(const TStringList& list, const std::string& name) const {
    return *static_cast<const TKorvaFile*>(list.Objects(list.IndexOf(name)));
  }

  TScratchFolder Folder;
  TProject Project;
  std::vector<std::string> Changes;
  int EepromChanges = 0;
};

TEST_F(ProjectFiles, AddFileSortsByExactExtension) {
  struct TCase {
    std::string Name;
    // A pointer to member, so a row names a list without needing a project; the loop applies it to
    // the fixture's Project.
    TStringList TProject::*List;
    bool FolderJoinsSearchPaths;
    // Whether the true passed as AddFile's fourth argument ends up as the entry's Unsaved flag.
    bool KeepsNewFlag;
    // Whether the kind passed, 3, is stored in the entry; otherwise the entry holds 0.
    bool KeepsKind;
  };
  const TCase cases[] = {
      {"src/main.vrsc", &TProject::Sources, true, true, true},
      {"src/part.VRPP", &TProject::Sources, true, true, true},
      {"lib/extra.vlb", &TProject::Binaries, true, true, false},
      {"out/demo.ASM", &TProject::Outputs, true, true, false},
      {"out/demo.lst", &TProject::Outputs, true, true, false},
      {"cfg/board.pld", &TProject::DefineFiles, true, true, false},
      {"img/Logo.PNG", &TProject::Images, true, true, false},
      {"img/photo.jpeg", &TProject::Images, true, true, false},
      {"img/icon.Gif", &TProject::Images, true, true, false},
      {"img/back.bmp", &TProject::Images, true, true, false},
      {"img/shot.jpg", &TProject::Images, true, true, false},
      {"inc/defs.h", &TProject::Headers, false, true, true},
      {"eeprom/data.ihex", &TProject::EepromFiles, true, true, false},
      {"links/comments.xml", &TProject::ActiveCommentsFiles, true, false, false},
      {"design/screen.vistel", &TProject::DesignerFiles, true, true, false},
      // Extensions that merely occur inside the image extensions, and no extension at all.
      {"doc/notes", &TProject::OtherFiles, true, true, false},
      {"doc/a.jpe", &TProject::OtherFiles, true, true, false},
      {"doc/b.pn", &TProject::OtherFiles, true, true, false},
      {"doc/c.g", &TProject::OtherFiles, true, true, false},
      {"doc/readme.txt", &TProject::OtherFiles, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = File(c.Name);
    // -1 means the file was not listed before; a file already listed gives its index instead. The
    // rows share one project, so the lists grow from row to row.
    EXPECT_EQ(Project.AddFile(file, false, -1, true, 3), -1);
    const TStringList& list = Project.*c.List;
    ASSERT_GE(list.IndexOf(file), 0);
    EXPECT_EQ(Entry(list, file).Unsaved, c.KeepsNewFlag);
    EXPECT_EQ(Entry(list, file).FileKind, c.KeepsKind ? 3 : 0);
    EXPECT_EQ(Project.SearchPaths.IndexOf(ExtractFilePath(file)) >= 0, c.FolderJoinsSearchPaths);
  }
  // The folder of an added header joins neither the search paths nor the header paths.
  EXPECT_EQ(Project.HeaderPaths.IndexOf(File("inc/")), -1);
  // Five rows expect OtherFiles, so this also shows that no other row left a second entry there.
  EXPECT_EQ(Project.OtherFiles.Count(), 5);
  // A folder inside the project is written relative to it.
  EXPECT_EQ(ObjectToInt(Project.SearchPaths.Objects(Project.SearchPaths.IndexOf(File("img/")))),
            TProject::RelativePath);
}

// The second argument of AddFile is the force switch: without it a listed file keeps its stored
// flag and kind, with it both are overwritten. Either way the existing index is returned and no
// entry is added.
TEST_F(ProjectFiles, AddFileOfAListedFileChangesOnlyWithForce) {
  Project.AddFile(File("a.txt"), false, -1, false, 0);
  Project.AddFile(File("b.txt"), false, -1, false, 0);
  const std::string header = File("inc/board.h");
  Project.AddFile(header, false, -1, false, 0);

  // Matches b.txt at index 1 despite the different case, and the new flag passed here is dropped.
  EXPECT_EQ(Project.AddFile(File("B.TXT"), false, -1, true, 0), 1);
  EXPECT_EQ(Project.OtherFiles.Count(), 2);
  EXPECT_FALSE(Entry(Project.OtherFiles, File("b.txt")).Unsaved);
  EXPECT_EQ(Project.AddFile(header, false, 0, true, 6), 0);
  EXPECT_EQ(Entry(Project.Headers, header).FileKind, 0);

  EXPECT_EQ(Project.AddFile(File("b.txt"), true, -1, true, 0), 1);
  EXPECT_EQ(Project.OtherFiles.Count(), 2);
  EXPECT_TRUE(Entry(Project.OtherFiles, File("b.txt")).Unsaved);
  EXPECT_EQ(Project.AddFile(header, true, 0, true, 6), 0);
  EXPECT_EQ(Entry(Project.Headers, header).FileKind, 6);
  // Adding files, forced or not, does not call OnChange.
  EXPECT_TRUE(Changes.empty());
}

// Position -1 appends. With a and b listed, position 1 puts c between them; position 7 lies past
// the three entries, so d goes to the end.
TEST_F(ProjectFiles, AddFilePutsANewFileAtThePosition) {
  Project.AddFile(File("a.txt"), false, -1, false, 0);
  Project.AddFile(File("b.txt"), false, -1, false, 0);
  Project.AddFile(File("c.txt"), false, 1, false, 0);
  Project.AddFile(File("d.txt"), false, 7, false, 0);
  EXPECT_EQ(Project.OtherFiles.CommaText(),
            File("a.txt") + "," + File("c.txt") + "," + File("b.txt") + "," + File("d.txt"));
}

TEST_F(ProjectFiles, TheProjectTakesOneEepromImageAndOnlyForADeviceWithEeprom) {
  ASSERT_TRUE(Project.McuInfo()->HasEeprom);
  EXPECT_EQ(Project.AddFile(File("first.ihex"), false, -1, false, 0), -1);
  EXPECT_EQ(EepromChanges, 1);
  // The result is -1 as for an added file, although the list keeps its first image and the
  // callback stays silent. The return value therefore does not tell whether the image was taken.
  EXPECT_EQ(Project.AddFile(File("more/second.IHEX"), false, -1, false, 0), -1);
  EXPECT_EQ(Project.EepromFiles.CommaText(), File("first.ihex"));
  EXPECT_EQ(EepromChanges, 1);
  // The folder of the refused image joins the search paths all the same.
  EXPECT_GE(Project.SearchPaths.IndexOf(File("more/")), 0);

  // A separate project is used so that the device without EEPROM gets its own callback counter and
  // an empty list.
  TProject other;
  other.Processor().ProgramFolder = BinFolder;
  other.SetDeviceName("P12C671");
  ASSERT_TRUE(other.McuInfo()->LoadFromFile(BinFolder + "Defs/P12C671.vdev"));
  ASSERT_FALSE(other.McuInfo()->HasEeprom);
  int fired = 0;
  other.OnEepromChange = [&fired] { ++fired; };
  EXPECT_EQ(other.AddFile(File("chip/data.ihex"), false, -1, false, 0), -1);
  EXPECT_EQ(other.EepromFiles.Count(), 0);
  EXPECT_EQ(fired, 0);
  EXPECT_GE(other.SearchPaths.IndexOf(File("chip/")), 0);
}

// Defines come as device name, family, PINDREL for build type 1, then the lines of the define
// files. Here " FOO " is trimmed, the empty line skipped, the second FOO dropped, and the file
// that does not exist adds nothing.
TEST_F(ProjectFiles, DefinesComeInTheirOrderEachOnce) {
  Project.SetBuildType(1);
  Project.AddFile(Folder.Write("board.pld", " FOO \r\n\r\nFOO\r\nBAR\r\n"), false, -1, false, 0);
  Project.AddFile(File("missing.pld"), false, -1, false, 0);
  TStringList defines;
  Project.GetDefines(&defines);
  EXPECT_EQ(defines.CommaText(), "P18F45K22,P18,PINDREL,FOO,BAR");

  Project.SetBuildType(0);
  defines.Clear();
  Project.GetDefines(&defines);
  EXPECT_EQ(defines.CommaText(), "P18F45K22,P18,FOO,BAR");
  // A null list is accepted; the check is that the call returns.
  Project.GetDefines(nullptr);
}

TEST_F(ProjectFiles, RemoveFileTakesTheFirstListThatHoldsIt) {
  const std::string source = File("main.vrsc");
  Project.AddFile(source, false, -1, false, 0);
  // The source now sits in two lists, which lets the test see that one call removes it from one of
  // them.
  Project.AddFileEntry(Project.OpenedFiles, source, false, 0, -1, false);
  Project.AddFile(File("logo.png"), false, -1, false, 0);
  Project.ActiveImageIndex = 0;
  Project.AddFile(File("data.ihex"), false, -1, false, 0);
  // Adding the image raised the callback, so the counter restarts before the removals are
  // measured.
  EepromChanges = 0;

  // The result is true when no list holds the file and false once an entry was removed.
  EXPECT_TRUE(Project.RemoveFile(File("nowhere.txt")));
  EXPECT_TRUE(Changes.empty());

  EXPECT_FALSE(Project.RemoveFile(source));
  EXPECT_EQ(Project.Sources.Count(), 0);
  EXPECT_EQ(Project.OpenedFiles.Count(), 1);
  // The callback fires once, with an empty file name rather than the name of the removed file.
  EXPECT_EQ(Changes, std::vector<std::string>{""});
  EXPECT_FALSE(Project.RemoveFile(source));
  EXPECT_EQ(Project.OpenedFiles.Count(), 0);

  EXPECT_FALSE(Project.RemoveFile(File("LOGO.png")));
  // Removing the active image resets the index to -1, so it does not point at an entry that is
  // gone.
  EXPECT_EQ(Project.ActiveImageIndex, -1);
  EXPECT_EQ(EepromChanges, 0);
  EXPECT_FALSE(Project.RemoveFile(File("data.ihex")));
  EXPECT_EQ(EepromChanges, 1);
  // Four removals succeeded: the source twice, the image and the EEPROM file. The failed one at
  // the start reported nothing.
  EXPECT_EQ(Changes.size(), 4u);
  // RemoveFile reports through callbacks but leaves the Modified mark alone, unlike
  // RemoveOpenedFile.
  EXPECT_FALSE(Project.Modified);
}

// A name that is not listed leaves the mark unset; a match that differs in case removes the entry
// and sets it.
TEST_F(ProjectFiles, OpenedFilesLeaveWithTheModifiedMark) {
  Project.AddFileEntry(Project.OpenedFiles, File("a.vrsc"), false, 0, -1, false);
  Project.RemoveOpenedFile(File("b.vrsc"));
  EXPECT_FALSE(Project.Modified);
  Project.RemoveOpenedFile(File("A.vrsc"));
  EXPECT_EQ(Project.OpenedFiles.Count(), 0);
  EXPECT_TRUE(Project.Modified);
}

TEST_F(ProjectFiles, ReplaceFileInListRenamesTheEntry) {
  TStringList& list = Project.OtherFiles;
  Project.AddFile(File("a.txt"), false, -1, false, 0);
  Project.AddFile(File("b.txt"), false, -1, false, 0);

  // False covers a completed rename. The entry keeps its slot, and its stored folder and file name
  // follow the new path.
  EXPECT_FALSE(ReplaceFileInList(&list, File("A.TXT"), File("docs/c.txt")));
  EXPECT_EQ(list[0], File("docs/c.txt"));
  EXPECT_EQ(Entry(list, File("docs/c.txt")).Folder, File("docs/"));
  EXPECT_EQ(Entry(list, File("docs/c.txt")).FileName, "c.txt");

  // True reports a clash: slot 0 already has the new name, so slot 1 stays as it was.
  EXPECT_TRUE(ReplaceFileInList(&list, File("b.txt"), File("docs/c.txt")));
  EXPECT_EQ(list[1], File("b.txt"));
  // An unlisted name and a null list also give false, so false alone does not prove that something
  // was renamed.
  EXPECT_FALSE(ReplaceFileInList(&list, File("none.txt"), File("d.txt")));
  EXPECT_FALSE(ReplaceFileInList(nullptr, File("b.txt"), File("d.txt")));

  // A change of case matches the entry itself and must not count as a clash.
  EXPECT_FALSE(ReplaceFileInList(&list, File("B.txt"), File("B.TXT")));
  EXPECT_EQ(list[1], File("B.TXT"));
  EXPECT_EQ(Entry(list, File("B.TXT")).FileName, "B.TXT");
}

TEST_F(ProjectFiles, HasFileInFolderLooksAtTheProjectsOwnLists) {
  Project.AddFile(File("inc/board.h"), false, -1, false, 0);
  Project.AddFileEntry(Project.OpenedFiles, File("open/x.vrsc"), false, 0, -1, false);
  EXPECT_TRUE(Project.HasFileInFolder(File("INC/")));
  EXPECT_FALSE(Project.HasFileInFolder(File("open/")));
  // The project folder gives false even though inc/ below it holds a file.
  EXPECT_FALSE(Project.HasFileInFolder(File("")));
}

// Units are kept by ascending key with -1 at the end. A unit with an equal key goes ahead of the
// earlier one, so AlsoTwo precedes Two. Adding Five again with key 1 changes nothing: it stays
// third with key 5.
TEST_F(ProjectFiles, LibraryUnitsFollowTheirOrderKeys) {
  Project.AddLibraryUnit("Five", 5);
  Project.AddLibraryUnit("Two", 2);
  Project.AddLibraryUnit("Nine", 9);
  Project.AddLibraryUnit("Last", -1);
  Project.AddLibraryUnit("Five", 1);
  Project.AddLibraryUnit("AlsoTwo", 2);
  EXPECT_EQ(Project.LibraryUnits.CommaText(), "AlsoTwo,Two,Five,Nine,Last");
  EXPECT_EQ(ObjectToInt(Project.LibraryUnits.Objects(2)), 5);
  EXPECT_TRUE(Project.Modified);

  Project.SetModified(false);
  Project.RemoveLibraryUnit("nothing");
  EXPECT_FALSE(Project.Modified);
  Project.RemoveLibraryUnit("five");
  EXPECT_EQ(Project.LibraryUnits.CommaText(), "AlsoTwo,Two,Nine,Last");
  EXPECT_TRUE(Project.Modified);

  Project.SetModified(false);
  Project.AddUsedLibrary("UART");
  Project.AddUsedLibrary("ADC");
  // Used libraries keep the order of adding, and a name equal but for case is not added twice.
  Project.AddUsedLibrary("uart");
  EXPECT_EQ(Project.UsedLibraries.CommaText(), "UART,ADC");
  EXPECT_TRUE(Project.Modified);
  Project.SetModified(false);
  Project.RemoveUsedLibrary("Uart");
  EXPECT_EQ(Project.UsedLibraries.CommaText(), "ADC");
  EXPECT_TRUE(Project.Modified);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(ProjectFiles, DefinitionLibrariesLoadOncePerProject) {
  UseDevice("P16F887");
  // The list of libraries lies in the project's folder under the device's name. Its empty line is
  // skipped, and the names resolve to the program's folder for the family.
  Folder.Write("P16F887.def", "__Lib_Math.vlb\r\n\r\n__Lib_System.vlb\r\n");
  EXPECT_EQ(Project.LoadDefLibraries(), 0);
  EXPECT_EQ(Project.DefLibrariesLoaded.CommaText(),
            BinFolder + "Uses/P16/__Lib_Math.vlb," + BinFolder + "Uses/P16/__Lib_System.vlb");
  const int routines = Project.RoutineNames.Count();
  EXPECT_GT(routines, 0);
  // A repeated load finds both libraries already recorded, so the routine names are not added a
  // second time.
  EXPECT_EQ(Project.LoadDefLibraries(), 0);
  EXPECT_EQ(Project.RoutineNames.Count(), routines);

  Folder.Write("P16F887.def", "__Lib_MathDouble.vlb\r\nmissing.vlb\r\n__Lib_Math.vlb\r\n");
  // One missing library makes the result nonzero but does not stop the rest: the new library is
  // loaded, giving three, and the one already loaded is not repeated.
  EXPECT_NE(Project.LoadDefLibraries(), 0);
  EXPECT_EQ(Project.DefLibrariesLoaded.Count(), 3);
  EXPECT_GE(Project.DefLibrariesLoaded.IndexOf(BinFolder + "Uses/P16/__Lib_MathDouble.vlb"), 0);
}

}  // namespace
}  // namespace vel
