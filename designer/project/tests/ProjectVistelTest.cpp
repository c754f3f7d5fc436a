/*
 * Tests a designer project through real files in a temporary fixture folder: the derived names,
 * the exact text of the information block, saving, loading and failed writes. The fixture names
 * the project, lists its designer file and loads a small board, in that order; most tests then
 * change some fields, save, and look at the files or read them into a second project. Dialog calls
 * are recorded by the folder, so a test can also check what the user was told. The last test
 * covers the choice between active project and imported controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "platform/IniFile.h"

namespace vel::designer {
namespace {

using testing::THardwareFolder;

// Copies the list into a vector, so that EXPECT_EQ compares it whole and prints it when it
// differs.
std::vector<std::string> ProjectLines(const TStringList& list, int from = 0) {
  std::vector<std::string> items;
  for (int i = from; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

// A project Demo.vrprj in the fixture's folder on a small HX8347-D board with the resistive panel.
class ProjectVistelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One line of start-up code and a portrait size are enough to show up in the block: 240x320
    // here is written there as 320x240.
    const std::string board = Folder.Write(
        "Small.XML",
        "<B><CONTROLLER>HX8347-D</CONTROLLER><TPCONTROLLER>Default</TPCONTROLLER><SIZE>240x320</SIZE>"
        "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>8000000</DEFAULT_CLOCK>"
        "<MCU_INIT><VELLORAN><LINE>init</LINE></VELLORAN></MCU_INIT></B>");
    Project.SetFileName(Folder.File("Demo.vrprj"));
    // Needs the designer file name that SetFileName has just derived. The entry becomes
    // DesignerFiles[0], the file that SaveToFile writes.
    Project.AddFileEntry(Project.DesignerFiles, Project.DesignerFileName, false, 7, -1, false);
    ASSERT_TRUE(Project.Board().LoadFromFile(board));
  }

  // Writes the screens' text and saves the project; the designer file's lines.
  TStringList SaveDemo() {
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(Project.SaveToFile(Project.ProjectFileName));
    TStringList lines;
    // Read from disk rather than taken from DesignerText, so the tests see what was really
    // written.
    EXPECT_TRUE(lines.LoadFromFile(Project.DesignerFiles[0]));
    return lines;
  }

  // Declared before Project so that it is built first and destroyed last: the project's
  // constructor already reads the controller catalogues.
  THardwareFolder Folder;
  TProjectVistel Project;
};

TEST_F(ProjectVistelTest, GeneratedNamesFollowTheProjectFile) {
  EXPECT_EQ(Project.DesignerFileName, Folder.File("Demo.vistel"));
  EXPECT_EQ(Project.BaseName, "Demo");
  EXPECT_EQ(Project.MainFile, Folder.File("Demo_main.vrsc"));
  EXPECT_EQ(Project.EventsFile, Folder.File("Demo_events_code.vrsc"));
  EXPECT_EQ(Project.DriverFile, Folder.File("Demo_driver.vrsc"));
  EXPECT_EQ(Project.ObjectsFile, Folder.File("Demo_objects.vrsc"));
  EXPECT_EQ(Project.ResourcesFile, Folder.File("Demo_resources.vrsc"));
  EXPECT_EQ(Project.TypesFile, Folder.File("Demo_types.vrsc"));
}

// The first name has 16 characters before its full stop and is cut to 8. The second stops at the
// first full stop, not at the extension, so "a.b" gives "a". The third has no folder, and none is
// added.
TEST(ProjectVistelNames, ResourceFileCutsAtTheFirstFullStopThenToEight) {
  EXPECT_EQ(TProjectVistel::ResourceFileName("/p/MyDisplayProject.vrprj"), "/p/MyDispla.RES");
  EXPECT_EQ(TProjectVistel::ResourceFileName("/p/a.b.vrprj"), "/p/a.RES");
  EXPECT_EQ(TProjectVistel::ResourceFileName("Demo.vrprj"), "Demo.RES");
}

TEST_F(ProjectVistelTest, InformationBlockLineForLine) {
  TStringList lines;
  // The list holds no older block, so nothing is removed and the new block's empty line comes
  // first.
  Project.WriteProjectInfo(lines);
  // The order and the spacing of the keys are part of the format. There is no DBC line, because
  // the display is not an SSD1963, and the sections between DIMENSIONS and INIT_MCU_CODE_START
  // come from the two controllers.
  const std::vector<std::string> expected = {
      "", "PROJECT_INFO_START", "VERSION        = 8", "BOARD          = Small", "DEFAULT_SCHEME = Default",
      "COMPILER       = Velloran", "CONTROLLER     = HX8347_D", "TPCONTROLLER   = Default",
      "CALIBRATION    = Manual", "TP_ENABLED     = True", "DIMENSIONS     = 320x240",
      // display controller
      "", "TFT_CONNECTION_START", "TFT_CS=LATE.2", "TFT_RST=LATC.1", "TFT_RST_Direction=TRISC.1",
      "TFT_CONNECTION_END", "",
      // touch controller
      "TP_CONNECTION_START", "DriveX_Left=LATB.0", "DriveX_Left_Direction=TRISB.0", "TP_CONNECTION_END", "",
      "TP_ADC_START", "READ_X_CH_NO  =0", "READ_Y_CH_NO  =0", "ADC_THRESHOLD =0", "X_MIN         =0",
      "X_MAX         =0", "Y_MIN         =0", "Y_MAX         =0", "TP_ADC_END", "", "ADC_CODE_START",
      "procedure Init_ADC();", "begin", " //Place your code here", "end;", "ADC_CODE_END",
      // code
      "", "INIT_MCU_CODE_START", "init", "INIT_MCU_CODE_END", "", "CUSTOM_TFT_ROUTINES = False",
      "AUXILIARY_CODE_START", "AUXILIARY_CODE_END", "", "SET_INDEX_CODE_START", "SET_INDEX_CODE_END", "",
      "WRITE_COMMAND_CODE_START", "WRITE_COMMAND_CODE_END", "", "WRITE_DATA_CODE_START",
      "WRITE_DATA_CODE_END",
      // external memory and resources
      "", "EXT_MEM_TYPE=", "EXT_MEM_DECL_CODE_START", "EXT_MEM_DECL_CODE_END", "", "INIT_EXT_MEM_CODE_START",
      "INIT_EXT_MEM_CODE_END", "", "GET_DATA_CODE_START", "GET_DATA_CODE_END", "", "RSRC_FORMAT = CODE",
      "RSRC_JPEG2BMP = True", "RSRC_FILESYS  = True", "EXT_RSRC      = False",
      "ONE_PIXEL_SPACE_WIDTH    = False", "PROJECT_INFO_END"};
  EXPECT_EQ(ProjectLines(lines), expected);
}

// Guards the removal of the old block together with the empty line before it, which has to work
// again at each save.
TEST_F(ProjectVistelTest, SavingTwiceLeavesOneBlockAfterTheScreens) {
  Project.DesignerText.Add("object Screen1: TQnDiagram");
  Project.DesignerText.Add("end");
  Project.DesignerText.Add("ScreenCount=1");
  SaveDemo();
  // The second save finds the block that the first one left in DesignerText.
  const TStringList lines = SaveDemo();
  EXPECT_EQ(lines[0], "object Screen1: TQnDiagram");
  EXPECT_EQ(lines[2], "ScreenCount=1");
  EXPECT_EQ(lines[4], "PROJECT_INFO_START");
  int blocks = 0;
  // The comparison adds 1 for a matching line and 0 for another.
  for (int i = 0; i < lines.Count(); ++i) blocks += lines[i] == "PROJECT_INFO_START";
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(lines[lines.Count() - 1], "PROJECT_INFO_END");
  std::string bytes;
  // The bytes are read directly, because a string list gives the lines without their endings.
  ASSERT_TRUE(ReadFileBytes(Project.DesignerFileName, bytes));
  EXPECT_NE(bytes.find("ScreenCount=1\r\n"), std::string::npos);

  TIniFile ini(Project.ProjectFileName);
  ASSERT_TRUE(ini.Load());
  // This key is not among those SaveToFile adds itself; it comes from the base class's part of the
  // save.
  EXPECT_EQ(ini.ReadString("Vistel", "File", ""), "Demo.vistel");
  EXPECT_EQ(ini.ReadString("Vistel", "_etDriver", ""), "Demo_driver.vrsc");
  EXPECT_FALSE(ini.ValueExists("Vistel", "_etTypes"));  // not an EVE project
}

TEST_F(ProjectVistelTest, GetEditorTypeComparesNamesWithoutRegardToCase) {
  // GetEditorType reads the project file on disk, so the section has to be saved first.
  SaveDemo();
  struct TCase {
    std::string File;
    int32_t Type;
  };
  // The numbers are places in TEditorType: 2 is _etDriver and 1 is _etMain. The first case also
  // shows that folder and case are ignored; Demo.vistel is found under the key "File", which is no
  // type, hence -1.
  const TCase cases[] = {{Folder.File("demo_DRIVER.vrsc"), 2},
                         {"Demo_main.vrsc", 1},
                         {"Demo.vistel", -1},
                         {"Other.vrsc", 0},
                         {"", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    EXPECT_EQ(TProjectVistel::GetEditorType(Project, c.File), c.Type);
  }
}

TEST_F(ProjectVistelTest, DesignerFileReadsBackIntoTheSameBlock) {
  // Every field changed here differs from what a new project or the small board would give, so a
  // value lost on the way shows up below. The leading spaces check that code lines are kept as
  // they are.
  Project.Board().McuInit.Add("  second line");
  Project.Board().TouchController->XMin = 120;
  Project.Board().CalibrationPreset = true;
  Project.OnePixelSpaceWidth = true;
  Project.Board().ExtMem.ResourcesInCode = false;
  Project.Board().ExtMem.Name = "MMC";
  // The project has no screens, so the designer file holds the block alone and can be compared
  // whole with a newly written one.
  const TStringList written = SaveDemo();

  TProjectVistel read;
  ASSERT_TRUE(read.LoadVistelFile(Project.DesignerFileName));
  EXPECT_EQ(read.Board().Name, "Small");
  EXPECT_EQ(read.Board().Width, 320);
  EXPECT_EQ(read.Board().TouchController->XMin, 120);
  EXPECT_TRUE(read.Board().CalibrationPreset);
  EXPECT_TRUE(read.Board().KeepLoadedConnections);
  EXPECT_TRUE(read.UsesBinaryResources());
  // The folder keeps its trailing slash, as the fixture's path for an empty name does.
  EXPECT_EQ(read.DesignerFolder, Folder.File(""));
  TStringList again;
  read.WriteProjectInfo(again);
  EXPECT_EQ(ProjectLines(again), ProjectLines(written));
  // Both controllers were found by the names written, so no warning was shown.
  EXPECT_TRUE(Folder.Dialogs.Calls().empty());
}

TEST_F(ProjectVistelTest, UnknownControllersWarnAndTakeTheDefaults) {
  TStringList lines;
  // The catalogue knows ILI9341, so only the touch controller falls back. The other lines each try
  // one reading rule: a DBC key for a display without it, a format in small letters and a flag
  // that is no boolean.
  for (const char* line : {"PROJECT_INFO_START", "CONTROLLER     = ILI9341", "TPCONTROLLER   = XPT9",
                           "DBC = True", "RSRC_FORMAT = code", "TP_ENABLED     = maybe", "PROJECT_INFO_END"})
    lines.Add(line);
  ASSERT_TRUE(lines.SaveToFile(Folder.File("Odd.vistel")));
  TProjectVistel read;
  // Both values are set against what the file says. DBC has to stay false although the file has
  // True, and the resource format has to change.
  read.Board().DBC = false;
  read.Board().ExtMem.ResourcesInCode = false;
  ASSERT_TRUE(read.LoadVistelFile(Folder.File("Odd.vistel")));
  // Checked before the call is looked at, since Calls()[0] needs an entry.
  ASSERT_EQ(Folder.Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Folder.Dialogs.Calls()[0].Instruction,
            "TP controller XPT9 does not exists in board and wiil be set to default one");
  EXPECT_EQ(read.Board().DisplayController->Name, "ILI9341");
  EXPECT_EQ(read.Board().TouchController->Name, "Default");
  EXPECT_FALSE(read.Board().DBC);            // not an SSD1963
  EXPECT_FALSE(read.UsesBinaryResources());  // "code" counts as code
  EXPECT_TRUE(read.TouchPanelEnabled);       // an unreadable flag stays as it was
}

// Loads an EVE design into a project that had an HX8347-D board, then saves it, so both the
// reading and the writing side of the EVE rules are covered.
TEST_F(ProjectVistelTest, EveDisplaysTakeTheirTouchEngineAndTheTypesFile) {
  TStringList lines;
  for (const char* line : {"PROJECT_INFO_START", "CONTROLLER     = FT813", "TPCONTROLLER   = Default",
                           "DIMENSIONS     = 800x480", "PROJECT_INFO_END"})
    lines.Add(line);
  ASSERT_TRUE(lines.SaveToFile(Folder.File("Eve.vistel")));
  ASSERT_TRUE(Project.LoadVistelFile(Folder.File("Eve.vistel")));
  // The file says Default, but an FT813 display brings its own touch controller.
  EXPECT_EQ(Project.Board().TouchController->Name, "FT81x");
  EXPECT_EQ(Project.Board().Height, 480);
  // Goes to Demo.vistel, not to Eve.vistel: the load changed DesignerFileName, but the entry in
  // DesignerFiles is used first.
  const TStringList written = SaveDemo();
  // IndexOf gives a negative number for a line that is not there; EVE designs leave this flag out.
  EXPECT_LT(written.IndexOf("CUSTOM_TFT_ROUTINES = False"), 0);
  EXPECT_GE(written.IndexOf("TOUCH_PANEL_START"), 0);
  TIniFile ini(Project.ProjectFileName);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.ReadString("Vistel", "_etTypes", ""), "Demo_types.vrsc");
}

TEST_F(ProjectVistelTest, AFailedWriteIsReportedAndTheDesignStaysModified) {
  // Shows that the project saves without trouble before its designer file is moved to a folder
  // that does not exist.
  SaveDemo();
  Project.SetDesignModified(true);
  // Cleared first so that the new entry becomes DesignerFiles[0].
  Project.DesignerFiles.Clear();
  Project.AddFileEntry(Project.DesignerFiles, Folder.File("missing/Demo.vistel"), false, 7, -1, false);
  // The project file and its section can still be written; only the third step fails, which is why
  // exactly one dialog is expected.
  EXPECT_FALSE(Project.SaveToFile(Project.ProjectFileName));
  ASSERT_EQ(Folder.Dialogs.Calls().size(), 1u);
  EXPECT_EQ(Folder.Dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_NE(Folder.Dialogs.Calls()[0].Content.find("missing/Demo.vistel"), std::string::npos);
  // SaveToFile leaves this flag alone, so the change is not forgotten after a failed save.
  EXPECT_TRUE(Project.DesignModified);
}

// Makes `project` the active project for its lifetime, or no project with nullptr.
class TActiveProjectScope {
 public:
  // Keeps the bare pointer and the former source, so the project must live longer than the scope.
  explicit TActiveProjectScope(TProject* project)
      : FPrevious(SetActiveProjectSource([project] { return project; })) {}
  // Runs also when an ASSERT leaves the test early, so no later test asks a project that is gone.
  ~TActiveProjectScope() { SetActiveProjectSource(FPrevious); }
  TActiveProjectScope(const TActiveProjectScope&) = delete;
  TActiveProjectScope& operator=(const TActiveProjectScope&) = delete;

 private:
  TActiveProjectSource FPrevious;
};

TEST(ProjectKinds, ActiveProjectOrElseTheImportedController) {
  // Has to exist before the project, whose constructor reads the controller catalogues.
  THardwareFolder folder;
  TProjectVistel project;
  TBoard& board = project.Board();
  board.DisplayController = board.Controllers().FindDisplayController("FT813");
  board.TouchController = board.Controllers().FindTouchController("FT5X06");
  {
    TActiveProjectScope scope(&project);
    EXPECT_TRUE(IsEveProject());
    EXPECT_TRUE(IsFT5XProject());
    SetImportedControllerName("ILI9341");
    EXPECT_TRUE(IsEveProject());  // the active project wins
  }
  // A plain project is active but has no board, so the answers now follow the imported name.
  TProject plain;
  TActiveProjectScope none(&plain);
  // FT800 contains "FT8" but is none of the four FT5X names, so only the first question is
  // answered with yes.
  SetImportedControllerName("FT800");
  EXPECT_TRUE(IsEveProject());
  EXPECT_FALSE(IsFT5XProject());
  EXPECT_TRUE(IsEveOrFT5XProject());
  // Also clears the process-wide name for the tests that run later.
  SetImportedControllerName("");
  EXPECT_FALSE(IsEveOrFT5XProject());
}

}  // namespace
}  // namespace vel::designer
