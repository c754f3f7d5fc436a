// The History folders and the merge after each generation, on a scratch project with stand-in
// dialogs, settings and editor container.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QTest>

#include <filesystem>
#include <map>
#include <optional>

#include "designer/commands/CommandNames.h"
#include "designer/comparelist/CompareList.h"
#include "designer/comparelist/CompareListController.h"
#include "designer/comparelist/MergeEdits.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/GenerationStop.h"
#include "designer/core/SettingsController.h"
#include "designer/core/SettingsModel.h"
#include "designer/hardware/Controllers.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/tests/QtTestApp.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;
using TDesignerControllerKind::CompareList;
using TDesignerControllerKind::Editor;

// The editor container without open editors: a merged file goes over the project's file.
class TStandInEditors final : public TController {
 public:
  // The folder has to end in a slash, because file names are appended to it directly.
  explicit TStandInEditors(std::string projectFolder) : FFolder(std::move(projectFolder)) {}
  std::vector<std::string> Loaded;

 protected:
  void HandleStringCommand(std::string_view name, const std::string& path) override {
    // Other string commands sent to this controller are ignored.
    if (name != cmdLoad2EditorFromFile) return;
    std::string target = fs::path(path).filename().string();
    // Recorded with its suffix, so a test can tell that the merge result was loaded and not the
    // plain unit.
    Loaded.push_back(target);
    // "P_driver.vrscmg" becomes "P_driver.vrsc", the name of the file in the project.
    target.resize(target.size() - 2);  // less the "mg"
    fs::copy_file(path, FFolder + target, fs::copy_options::overwrite_existing);
  }

 private:
  std::string FFolder;
};

// The texts of one question, copied so that a test can check them after the dialog call has
// returned.
struct TAsked {
  std::string Title, Instruction, Content, Verification, Footer;
};

// A fresh project per test, with the real compare list and settings controllers registered around
// it. The dialog and the message line are answered from fields of the fixture, and tests drive
// everything by the commands a generation sends.
class CompareListControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board folder and the active project source are global. Both old values are kept here and
    // put back in TearDown.
    FBoardFolder = BoardDefinitionFolder();
    SetBoardDefinitionFolder(VEL_BIN_DIR "/Board Defs/");
    Project = std::make_unique<TProjectVistel>();
    ProjectFolder = Scratch / "Demo/";
    fs::create_directories(ProjectFolder);
    Project->SetFileName(ProjectFolder + "P.vrprj");
    FSource = SetActiveProjectSource([this] { return Project.get(); });
    Settings = &static_cast<TSettingsController*>(
                    RegisterDesignerController(TDesignerControllerKind::Settings, std::make_unique<TSettingsController>(Scratch / "settings.ini")))
                    ->Model();
    TCompareListHost host;
    // The host's functions read the fixture's fields when called, so a test may change BuildAll,
    // Tick or Answer between two generations.
    host.BuildAll = [this] { return BuildAll; };
    host.MessageLine = [this](const std::string& line) { Messages.push_back(line); };
    host.Ask = [this](const TDialogSetup& setup, bool& verified) {
      Asked.push_back({std::string(setup.Title), std::string(setup.Instruction), std::string(setup.Content),
                       std::string(setup.VerificationText), std::string(setup.Footer)});
      verified = Tick;
      return Answer;
    };
    // The registry takes over the controllers; the plain pointers kept here serve the tests until
    // TearDown frees them.
    Controller = static_cast<TCompareListController*>(
        RegisterDesignerController(CompareList, std::make_unique<TCompareListController>(host)));
    Editors = static_cast<TStandInEditors*>(
        RegisterDesignerController(Editor, std::make_unique<TStandInEditors>(ProjectFolder)));
  }
  void TearDown() override {
    // The controllers go first, while the project and the fields their host functions refer to
    // still exist.
    FreeDesignerControllers();
    SetActiveProjectSource(FSource);
    SetBoardDefinitionFolder(FBoardFolder);
  }

  // One generation that writes the units' texts into the project folder.
  void Generate(const std::map<std::string, std::string>& units) {
    // The first command lets the controller take stock of the project before its files are
    // overwritten, the second lets it merge. The writes between them play the code generator.
    ControlCenter().SendIntegerCommand(cmdOnGenerateCode, 0);
    for (const auto& [unit, text] : units) Write(unit, text);
    ControlCenter().SendIntegerCommand(cmdAfterGenerateCode, 0);
  }
  // Each write is stamped 4 seconds further ahead than the last: now + 4, then now + 8. Files
  // written within the same instant thus still differ clearly in age. The assertion ends just this
  // helper, not the calling test.
  void Write(const std::string& unit, const std::string& text) {
    ASSERT_TRUE(WriteFileBytes(ProjectFolder + unit, text));
    // Later than any copy made before.
    fs::last_write_time(ProjectFolder + unit, fs::file_time_type::clock::now() + std::chrono::seconds(Clock += 4));
  }
  // A failed read is not reported here; it shows when the test compares the contents.
  std::string Read(const std::string& path) const {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
  }
  // An empty path gives the History folder itself.
  std::string History(const std::string& path) const { return ProjectFolder + "History/" + path; }

  test::TTempFolder Scratch;
  std::string ProjectFolder;
  std::unique_ptr<TProjectVistel> Project;
  TSettingsModel* Settings = nullptr;
  TCompareListController* Controller = nullptr;
  TStandInEditors* Editors = nullptr;
  std::vector<std::string> Messages;
  std::vector<TAsked> Asked;
  bool BuildAll = false, Tick = false;
  int Answer = 7;
  int Clock = 0;

 private:
  TActiveProjectSource FSource;
  std::string FBoardFolder;
};

// The starting texts. Their line breaks are CR LF, which the expected merge results keep.
const std::map<std::string, std::string> First{{"P_main.vrsc", "program P;\r\nbegin\r\n  x := 1;\r\nend.\r\n"},
                                               {"P_driver.vrsc", "unit P_driver;\r\nleft := 10;\r\nend.\r\n"},
                                               {"P_resources.vrsc", "unit P_resources;\r\nend.\r\n"}};
// Each unit differs from First in one place: x goes from 1 to 2, left from 10 to 20, and the
// resources gain a line. A user edit beside such a place can be merged; one on the same line
// conflicts.
const std::map<std::string, std::string> Second{{"P_main.vrsc", "program P;\r\nbegin\r\n  x := 2;\r\nend.\r\n"},
                                                {"P_driver.vrsc", "unit P_driver;\r\nleft := 20;\r\nend.\r\n"},
                                                {"P_resources.vrsc", "unit P_resources;\r\nr;\r\nend.\r\n"}};

// With no earlier generation there is nothing to merge: both generated folders hold the same
// texts, and nothing is asked, reported or listed.
TEST_F(CompareListControllerTest, FirstGenerationFillsTheHistory) {
  Generate(First);
  for (const char* folder : {"", "Modified", "Generated", "OldGenerated"})
    EXPECT_TRUE(fs::is_directory(History(folder))) << folder;
  for (const auto& [unit, text] : First) {
    EXPECT_EQ(Read(History("Generated/" + unit)), text);
    EXPECT_EQ(Read(History("OldGenerated/" + unit)), text);
  }
  EXPECT_TRUE(Asked.empty());
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Controller->Window()->Count(), 0);
}

TEST_F(CompareListControllerTest, UserLinesSurviveTheNextGeneration) {
  Generate(First);
  // The user adds a line right below the one the generator is about to change. The merge has to
  // take both: x becomes 2 and "mine;" stays.
  Write("P_main.vrsc", "program P;\r\nbegin\r\n  x := 1;\r\n  mine;\r\nend.\r\n");
  Generate(Second);
  const std::string merged = "program P;\r\nbegin\r\n  x := 2;\r\n  mine;\r\nend.\r\n";
  EXPECT_EQ(Read(History("Generated/P_main.vrscmg")), merged);
  EXPECT_EQ(Read(ProjectFolder + "P_main.vrsc"), merged);
  EXPECT_FALSE(fs::exists(History("Generated/P_resources.vrscmg")));  // MergeResources is off
  ASSERT_EQ(Asked.size(), 1U);
  EXPECT_EQ(Asked[0].Title, "Code merged.");
  EXPECT_EQ(Asked[0].Content, "Vistel automatically merged external modifications with fresh generated code.");
  EXPECT_EQ(Asked[0].Verification, "Don't show this message again.");
  // Tick answers the check box in the next dialog.
  Tick = true;
  Write("P_main.vrsc", "program P;\r\nbegin\r\n  x := 2;\r\n  mine;\r\n  more;\r\nend.\r\n");
  // This generation asks a second time and the ticked box switches the message off, so the one
  // after it merges silently. That is why two questions are expected after three merges.
  Generate(Second);
  Generate(Second);
  EXPECT_EQ(Asked.size(), 2U);
  EXPECT_FALSE(Settings->GetShowAutoMergeMsg());
  // The last two generations delivered the same texts, and the user's lines survive both.
  EXPECT_EQ(Read(ProjectFolder + "P_main.vrsc"), "program P;\r\nbegin\r\n  x := 2;\r\n  mine;\r\n  more;\r\nend.\r\n");
}

TEST_F(CompareListControllerTest, AConflictIsListedAskedAndLeavesTheUsersSide) {
  Generate(First);
  // Changes the very line that Second changes too: 10 became 99 here and 20 there, so neither side
  // can be chosen automatically.
  const std::string user = "unit P_driver;\r\nleft := 99;\r\nend.\r\n";
  Write("P_driver.vrsc", user);
  // The box is ticked, so the answer has to end up in the settings as well.
  Tick = true;
  Answer = 7;
  Generate(Second);
  ASSERT_EQ(Controller->Window()->Count(), 1);
  EXPECT_EQ(Controller->Window()->File(0).Name, "P_driver.vrsc");
  // One conflict gives one message line, naming the unit and the count.
  EXPECT_EQ(Messages, std::vector<std::string>{"Code merge: P_driver.vrsc: 1 conflict to merge manually"});
  ASSERT_EQ(Asked.size(), 1U);
  EXPECT_EQ(Asked[0].Title, "Code merging.");
  EXPECT_EQ(Asked[0].Instruction, "Code has been automatically merged with external modifications.");
  EXPECT_EQ(Asked[0].Content,
            "Part of external modified code need to be merged manually,if you do not merge modification will be "
            "lost\nDo you want to merge it manually?");
  EXPECT_EQ(Asked[0].Verification, "Remember the answer.");
  EXPECT_EQ(Asked[0].Footer, "You can change this option later in the settings.");
  EXPECT_FALSE(Settings->GetShowMergeManuallyMsg());
  EXPECT_EQ(Settings->GetMergeManuallyAnswer(), 7);
  // The project keeps the user's side of the conflict; the proposal sits in History.
  EXPECT_EQ(Read(ProjectFolder + "P_driver.vrsc"), user);
  EXPECT_EQ(Read(History("Generated/P_driver.vrscmg")), "unit P_driver;\r\nleft := 20;\r\nend.\r\n");
  // The next generation asks no more and lists the file again: its merge is not dropped.
  Generate(Second);
  EXPECT_EQ(Asked.size(), 1U);
  EXPECT_EQ(Controller->Window()->Count(), 1);
  EXPECT_EQ(Read(ProjectFolder + "P_driver.vrsc"), user);
}

// Yes opens the single listed file on its page; a saved pane, either one, reaches the project's
// file through "load 2 editor from file".
TEST_F(CompareListControllerTest, AManualMergeSavedReachesTheProjectsFile) {
  // The same conflict as above, but answered so that the editor opens.
  Generate(First);
  Write("P_driver.vrsc", "unit P_driver;\r\nleft := 99;\r\nend.\r\n");
  Answer = 6;
  Generate(Second);
  TfrmCompareList& list = *Controller->Window();
  TfrmMergeEdits* editor = list.CurrentEditor();
  // Stops the test here, because the editor is used through this pointer from now on.
  ASSERT_NE(editor, nullptr);
  QsciScintilla* left = editor->LeftPane();
  // The panes break lines with LF alone, while the files compared further down have CR LF again.
  EXPECT_EQ(left->text(1).toStdString(), "left := 99;\n");
  left->setCursorPosition(1, 0);
  // Alt+Left takes the right pane's line, "left := 20;", into the left pane, which resolves the
  // conflict in the generator's favour.
  QTest::keyClick(left, Qt::Key_Left, Qt::AltModifier);
  // Ctrl+W writes the left pane, the one modified so far. The save handler then passes the text on
  // to the project and to History/Modified.
  QTest::keyClick(left, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Editors->Loaded.back(), "P_driver.vrscmg");
  EXPECT_EQ(Read(ProjectFolder + "P_driver.vrsc"), Second.at("P_driver.vrsc"));
  EXPECT_EQ(Read(History("Modified/P_driver.vrsc")), Second.at("P_driver.vrsc"));

  QsciScintilla* right = editor->RightPane();
  right->setCursorPosition(1, 0);
  // Typed at column 0, so the line becomes "xleft := 20;". The number of lines stays the same.
  QTest::keyClicks(right, "x");
  // The left pane was saved before and is unmodified, so this save writes the right pane alone.
  QTest::keyClick(right, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Read(ProjectFolder + "P_driver.vrsc"), "unit P_driver;\r\nxleft := 20;\r\nend.\r\n");
}

TEST_F(CompareListControllerTest, BuildAllAsksNothingButLists) {
  Generate(First);
  // The user's 5 against the generator's 2 on one line is a conflict, which would otherwise raise
  // the question.
  Write("P_main.vrsc", "program P;\r\nbegin\r\n  x := 5;\r\nend.\r\n");
  BuildAll = true;
  Generate(Second);
  EXPECT_TRUE(Asked.empty());
  // The conflict is still listed and reported, so it is not lost for being unasked.
  EXPECT_EQ(Controller->Window()->Count(), 1);
  EXPECT_EQ(Messages.size(), 1U);
}

TEST_F(CompareListControllerTest, MergeResourcesMergesTheResourcesUnit) {
  // Has to be on before the first generation here; UserLinesSurviveTheNextGeneration shows that
  // the resources unit gets no merge file without it.
  Settings->SetMergeResources(true);
  Generate(First);
  // Both sides insert a line at the same place. The merge keeps both, the user's "mine;" before
  // the generator's "r;".
  Write("P_resources.vrsc", "unit P_resources;\r\nmine;\r\nend.\r\n");
  Generate(Second);
  EXPECT_EQ(Read(ProjectFolder + "P_resources.vrsc"), "unit P_resources;\r\nmine;\r\nr;\r\nend.\r\n");
}

TEST_F(CompareListControllerTest, MergingOffTouchesNothing) {
  // With merging off the user's text is simply overwritten by the generator: no History folder
  // appears and nothing is loaded into an editor.
  Settings->SetCodeMergeEnabled(false);
  Generate(First);
  Write("P_main.vrsc", "mine\r\n");
  Generate(Second);
  EXPECT_FALSE(fs::exists(History("")));
  EXPECT_EQ(Read(ProjectFolder + "P_main.vrsc"), Second.at("P_main.vrsc"));
  EXPECT_TRUE(Editors->Loaded.empty());
}

TEST_F(CompareListControllerTest, AHistoryThatCannotBeMadeStopsTheGeneration) {
  Write("P_main.vrsc", "mine\r\n");
  // A plain file takes the folder's name, so the folder cannot be created.
  Write("History", "a file where the folder belongs");
  // The exception passes through the command to the sender, which is how a generator learns to
  // stop before it writes. The user's file is therefore still intact.
  EXPECT_THROW(ControlCenter().SendIntegerCommand(cmdOnGenerateCode, 0), EGenerationStopped);
  EXPECT_EQ(Read(ProjectFolder + "P_main.vrsc"), "mine\r\n");
}

// A History folder, or a file of it, that is a link leading out of its folder stops the
// generation with its name: nothing outside is written or read into the project.
TEST_F(CompareListControllerTest, LinksLeadingOutOfTheHistoryStopTheGeneration) {
  const struct {
    std::string Link;
    bool Folder;
  } cases[] = {
      {"History", true}, {"History/Generated/P_main.vrsc", false}, {"History/Modified/P_main.vrsc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link);
    test::TTempFolder outside;
    // Clears what the previous case left, so that the generation after it builds a real History
    // folder to replace.
    fs::remove_all(ProjectFolder + "History");
    Generate(First);
    const std::string target = c.Folder ? outside / "History" : outside / "P_main.vrsc";
    // For a folder, the real History moves outside and a link takes its place, so its contents can
    // still be reached through the link. For a file, a file with other contents waits outside.
    if (c.Folder) {
      fs::rename(ProjectFolder + "History", target);
    } else {
      ASSERT_TRUE(WriteFileBytes(target, "outside\r\n"));
      fs::remove(ProjectFolder + c.Link);
    }
    fs::create_symlink(target, ProjectFolder + c.Link);
    // What lies behind the link, to be compared after both commands.
    const auto before = Read(c.Folder ? target + "/Generated/P_main.vrsc" : target);
    Write("P_main.vrsc", "program P;\r\nmine;\r\nend.\r\n");
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // link.
    try {
      ControlCenter().SendIntegerCommand(cmdOnGenerateCode, 0);
      ADD_FAILURE() << "not stopped";
    } catch (const EGenerationStopped& stop) {
      EXPECT_NE(
          std::string(stop.what()).find(ProjectFolder + c.Link + " is a link leading outside its folder"),
          std::string::npos)
          << stop.what();
    }
    EXPECT_EQ(Read(c.Folder ? target + "/Generated/P_main.vrsc" : target), before);
    // The closing command may still arrive after a stopped generation. It must not touch the file
    // behind the link or the user's text either.
    ControlCenter().SendIntegerCommand(cmdAfterGenerateCode, 0);
    EXPECT_EQ(Read(c.Folder ? target + "/Generated/P_main.vrsc" : target), before);
    EXPECT_EQ(Read(ProjectFolder + "P_main.vrsc"), "program P;\r\nmine;\r\nend.\r\n");
    // Removes the link itself, not what it points to, so the next case starts without it.
    fs::remove(ProjectFolder + c.Link);
  }
}

// A copy into the history goes through the project's write rule: a file there that is a link
// leading out of its folder is not written through.
TEST_F(CompareListControllerTest, CopyIntoTheHistoryRefusesALinkLeadingOut) {
  test::TTempFolder outside;
  // No generation runs in this test, so the folder is made by hand.
  fs::create_directories(History("Generated"));
  Write("P_main.vrsc", "program P;\r\nend.\r\n");
  ASSERT_TRUE(WriteFileBytes(outside / "kept.vrsc", "outside\r\n"));
  // The link bears the name of the unit to be copied, so a plain copy would end up in the outside
  // file.
  fs::create_symlink(outside / "kept.vrsc", History("Generated/P_main.vrsc"));
  // Called directly, without the controller, to show that the copy itself refuses.
  EXPECT_THROW(CopyProjectSources(ProjectFolder, History("Generated")), std::runtime_error);
  EXPECT_EQ(Read(outside / "kept.vrsc"), "outside\r\n");
}

}  // namespace
}  // namespace vel::designer
