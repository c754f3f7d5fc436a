/*
 * Drives a real main window, built over a scratch folder, through its caption, status bar,
 * closing, startup files, timers and package messages. The tests put lambdas over local variables
 * into the window's callbacks, change those locals, then call the window's update or timer method
 * directly and read back labels, flags and counters. Dialogs go to a recorder that supplies queued
 * answers, so no test waits for a user. Startup options must be in place before the window is
 * first shown, and posted package messages take effect only once events are processed.
 */
#include "ide/shell/MainForm.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/packages/SnaplingStates.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class MainForm : public ::testing::Test {
 protected:
  // Runs before each test creates its window, because the version is read from this file in the
  // window's folder.
  void SetUp() override { FFolder.Write("UpdateVersion.ini", "[UPDATE_VERSION]\r\nVersion=7.1.0.2\r\n"); }
  std::string Panel(TfrmMain& w, int i) { return FromQ(w.StatusPanel(i)->text()); }

  vel::testing::TScratchFolder FFolder;
  testing::TRecordingDialogs FDialogs;
  // Declared after FDialogs because it refers to it: members are destroyed in reverse order, so
  // the scope ends while the recorder still exists.
  TDialogsScope FScope{FDialogs};
};

TEST_F(MainForm, CaptionFollowsVersionAndActiveProject) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  std::optional<TActiveProjectInfo> project;
  w.ActiveProject = [&] { return project; };
  w.show();
  EXPECT_EQ(FromQ(w.windowTitle()), "Velloran v.7.1.0 BETA ");
  project.emplace().FileName = "/p/Blink.vrprj";
  // The window can't notice that the local behind its callback changed, so the caption has to be
  // refreshed explicitly.
  w.UpdateCaption();
  EXPECT_EQ(FromQ(w.windowTitle()), "Velloran v.7.1.0 BETA -/p/Blink.vrprj");
}

TEST_F(MainForm, CreationWritesTheDefaultUpdateAddressAndTemplates) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  EXPECT_EQ(w.UpdateUrl(), "https://update.quarnex.example/Velloran%20PIC/7.1.0.0/setup.inf");
  EXPECT_EQ(TIniFile(FFolder.Path() + "UpdateVersion.ini").ReadString("UPDATE_URL", "URL", ""),
            w.UpdateUrl());
  EXPECT_TRUE(FileExists(FFolder.Path() + "AutoComplete.ini"));

  // A second folder without UpdateVersion.ini: with no version there is no update address, and the
  // caption keeps its fixed parts around an empty number.
  vel::testing::TScratchFolder bare;
  const std::unique_ptr<TfrmMain> noVersionWindow = CreateMainWindow(bare.Path());
  TfrmMain& noVersion = *noVersionWindow;
  noVersion.show();
  EXPECT_EQ(noVersion.UpdateUrl(), "");
  EXPECT_EQ(FromQ(noVersion.windowTitle()), "Velloran v. BETA ");
}

TEST_F(MainForm, StatusBarShowsEditorAndBuildState) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  // An empty optional stands for no open editor; the build state must still appear then, while the
  // file name panel stays blank.
  std::optional<TEditorStatus> editor;
  w.ActiveEditorStatus = [&] { return editor; };
  TActiveProjectInfo project;
  project.FileName = "/p/B.vrprj";
  project.Compiled = project.Programmed = true;
  w.ActiveProject = [&] { return project; };
  w.actUpdateStatusBarUpdate();
  EXPECT_EQ(Panel(w, spBuildState), "Compiled\\Programmed");
  EXPECT_EQ(Panel(w, spFileName), "");

  editor.emplace();
  editor->CaretLine = 3;
  editor->CaretColumn = 14;
  editor->FileName = "/p/B.vrsc";
  w.actUpdateStatusBarUpdate();
  EXPECT_EQ(Panel(w, spCaret), "3: 14");
  EXPECT_EQ(Panel(w, spInsertMode), "Insert");
  EXPECT_EQ(Panel(w, spModified), "");
  EXPECT_EQ(Panel(w, spFileName), "/p/B.vrsc");
  editor->InsertMode = false;
  w.actUpdateStatusBarUpdate();
  // Overwrite is the longer of the two mode texts, so the label's inner width is measured against
  // it to prove that it isn't cut off.
  const QLabel* mode = w.StatusPanel(spInsertMode);
  EXPECT_EQ(Panel(w, spInsertMode), "Overwrite");
  EXPECT_LE(mode->fontMetrics().horizontalAdvance(mode->text()), mode->contentsRect().width());

  // The enabled state of this action is what tells the window about unsaved work. It hides
  // Compiled even though project.Compiled is still true; Programmed stays.
  w.Actions().Find("actSaveAll")->setEnabled(true);  // an edit left something to save
  w.actUpdateStatusBarUpdate();
  EXPECT_EQ(Panel(w, spBuildState), "Programmed");

  // Losing the editor clears its panels but leaves the build state, which comes from the project.
  editor.reset();
  w.actUpdateStatusBarUpdate();
  EXPECT_EQ(Panel(w, spCaret), "");
  EXPECT_EQ(Panel(w, spBuildState), "Programmed");
}

TEST_F(MainForm, FileNamePanelTakesItsShareOfTheStatusBar) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  w.resize(1000, 600);
  w.show();
  // The panel gets its final width only after the shown window has handled its pending layout
  // events.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.StatusPanel(spFileName)->width(), FileNamePanelWidth(w.statusBar()->width()));
}

TEST_F(MainForm, CloseIsRefusedWhileBuildingAndOnCancel) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  int projectsClosed = 0;
  w.ProjectGroupModified = [] { return true; };
  w.SaveProjectGroupFile = [] { return false; };  // the file dialog was cancelled
  // Counts the call and agrees to the close, since the incremented count is above zero; a count of
  // 0 therefore proves that closing never got this far.
  w.QueryCloseProjects = [&] { return ++projectsClosed > 0; };
  w.show();

  w.Building = true;
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(FDialogs.Calls().empty());  // refused without a question
  w.Building = false;

  FDialogs.Answer(mrCancel);
  EXPECT_FALSE(w.close());
  ASSERT_EQ(FDialogs.Calls().size(), 1U);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "Save Project Group");
  EXPECT_EQ(FDialogs.Calls()[0].Content, "Do you want to save changes to Project Group?");
  EXPECT_EQ(FDialogs.Calls()[0].Details, "Save Project Group");  // the title
  // Yes leads to SaveProjectGroupFile, whose false result stops the close before the projects are
  // asked and before Closing is set.
  FDialogs.Answer(mrYes);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(projectsClosed, 0);
  EXPECT_FALSE(w.Closing);

  // No skips the saving, so the close goes on to QueryCloseProjects exactly once and Closing
  // becomes true.
  FDialogs.Answer(mrNo);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(projectsClosed, 1);
  EXPECT_TRUE(w.Closing);
}

TEST_F(MainForm, CommandLineFilesOpenAtFirstShowingUnlessLastProjectIsAsked) {
  const std::string unit = FFolder.Write("U.vrsc", "unit U;");
  FFolder.Write("last/L.vrprj", "[DEVICE]");
  // The last project is stored relative to the program folder; the second case expects it opened
  // under its full path.
  FFolder.Write("settings.ini", "[frmMain]\r\nLast Project=last/L.vrprj\r\n");
  struct TCase {
    bool LoadLast;
    std::vector<std::string> Params, Opened;
  };
  // Each row gives the option, the command line and the files expected to open. The last row shows
  // that a missing file is passed over without stopping the one after it.
  const TCase cases[] = {
      {true, {unit}, {unit}},  // parameters win over the last project
      {true, {}, {FFolder.Path() + "last/L.vrprj"}},
      {false, {}, {}},
      {false, {FFolder.Path() + "gone.vrsc", unit}, {unit}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LoadLast);
    const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path(), c.Params);
    TfrmMain& w = *window;
    std::vector<std::string> opened;
    w.FileOpeners().SetDefault([&](const std::string& f) { opened.push_back(f); });
    // Set between creation and show() because the options are asked for at the first showing.
    w.StartupOptions = [&] {
      TStartupOptions options;
      options.LoadLastProjectOnStartup = c.LoadLast;
      return options;
    };
    w.show();
    // A project becomes the active project instead of reaching the default opener, so it is added
    // here to let one list cover both kinds of file.
    if (const std::optional<TActiveProjectInfo> project = w.ActiveProject())
      opened.push_back(project->FileName);
    EXPECT_EQ(opened, c.Opened);
  }
}

TEST_F(MainForm, Timer2WatchesTheActiveProjectsAndEditorsFiles) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  EXPECT_TRUE(w.Timer2Enabled());
  int projectChecks = 0, editorChecks = 0;
  std::optional<TActiveProjectInfo> project;
  std::optional<TEditorStatus> editor;
  w.ActiveProject = [&] { return project; };
  w.ActiveEditorStatus = [&] { return editor; };
  w.CheckProjectFileChange = [&] { ++projectChecks; };
  w.CheckEditorFileChange = [&] {
    ++editorChecks;
    throw std::runtime_error("file vanished");  // swallowed
  };
  editor.emplace();
  editor->FileName = FFolder.Path() + "B.vrsc";
  // Calling the tick directly keeps the counts independent of real time and of the event loop.
  w.Timer2Timer();  // no project: only the editor's file is checked
  EXPECT_EQ(projectChecks, 0);
  EXPECT_EQ(editorChecks, 1);

  project.emplace();
  project->FileName = FFolder.Path() + "B.vrprj";
  project->DbgFileName = FFolder.Write("B.dbg", "QDG");
  project->LstFileName = FFolder.Path() + "B.lst";
  project->NewProject = true;
  w.Timer2Timer();
  EXPECT_EQ(projectChecks, 0);  // just created by the wizard
  EXPECT_EQ(editorChecks, 2);

  project->NewProject = false;
  // No project field set here names this file; it is found beside B.vrprj by its base name.
  FFolder.Write("B.asm", "");
  w.Timer2Timer();
  EXPECT_EQ(projectChecks, 1);
  EXPECT_EQ(editorChecks, 3);
  EXPECT_TRUE(w.AsmFileExists);
  // B.dbg does exist by now. The assembler flag is set before the editor check and the debug flag
  // after it, so the exception leaves the debug flag at its old value.
  EXPECT_FALSE(w.DebugFileExists);  // the failing check ended the tick early
  EXPECT_TRUE(w.Timer2Enabled());

  // A new file has nothing on disk to compare, so the check is skipped, nothing throws, and the
  // tick reaches the remaining flags. B.lst was never written, so its flag stays false.
  editor->NewFile = true;
  w.Timer2Timer();
  EXPECT_EQ(editorChecks, 3);
  EXPECT_TRUE(w.DebugFileExists);
  EXPECT_FALSE(w.ListingFileExists);

  w.SetTimer2Enabled(false);
  EXPECT_FALSE(w.Timer2Enabled());
}

TEST_F(MainForm, AutoSaveSavesOnlyWhenSomethingIsLeftToSave) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  int saves = 0;
  QAction* saveAll = w.Actions().Find("actSaveAll");
  QObject::connect(saveAll, &QAction::triggered, &w, [&] { ++saves; });
  w.SetAutoSave(true, 5);
  EXPECT_TRUE(w.AutoSaveActive());
  // Save All is still disabled here, so the tick must not trigger it; enabling it below makes the
  // same call save once.
  w.AutoSaveTimerTimer();
  EXPECT_EQ(saves, 0);
  saveAll->setEnabled(true);
  w.AutoSaveTimerTimer();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(w.AutoSaveActive());
  // An interval of 0 turns auto-save off even though the first argument asks for it.
  w.SetAutoSave(true, 0);
  EXPECT_FALSE(w.AutoSaveActive());
}

TEST_F(MainForm, PackageMessages) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  std::vector<std::string> opened;
  w.FileOpeners().SetDefault([&](const std::string& f) { opened.push_back(f); });
  std::vector<std::pair<int, QString>> forwarded;
  QObject::connect(&w, &TfrmMain::PackageMessage, &w,
                   [&](int m, qintptr, qintptr, const QString& text) { forwarded.emplace_back(m, text); });
  const std::string example = FFolder.Write("Packages/Led/Examples/Led.vrprj", "[DEVICE]");
  // The flag lives outside the window and is reached by reference; the update message has to clear
  // it.
  UpdateInProgress() = true;
  // postEvent takes ownership of each event, so they must be allocated with new. They are
  // delivered in the order listed.
  for (TPackageMessageEvent* e :
       {new TPackageMessageEvent(WM_PACKAGE_UPDATED, 0, 0),
        new TPackageMessageEvent(WM_PACKAGE_UPDATED, 0, -1),
        new TPackageMessageEvent(WM_OPEN_PACKAGE_EXAMPLE, 0, 0, example),
        new TPackageMessageEvent(WM_OPEN_PACKAGE_EXAMPLE, 0, 0, "/gone/Led.vrprj"),
        new TPackageMessageEvent(5019, 0, -1), new TPackageMessageEvent(WM_PACKAGE_STATUS, 0, 0, "Led")})
    QCoreApplication::postEvent(&w, e);
  QCoreApplication::processEvents();

  EXPECT_FALSE(UpdateInProgress());
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(w.ActiveProject());
  EXPECT_EQ(w.ActiveProject()->FileName, example);  // opened as the active project
  // The example names no device that the settings panel lists.
  ASSERT_EQ(FDialogs.Calls().size(), 2U);
  EXPECT_EQ(FDialogs.Calls()[0].Instruction, "File not accessible");
  EXPECT_EQ(FDialogs.Calls()[1].Kind, "ShowInformation");
  EXPECT_EQ(FDialogs.Calls()[1].Instruction, "Example not found");
  EXPECT_EQ(FDialogs.Calls()[1].Details, "Cound not find example in package folder: /gone/Led.vrprj");
  // Six messages were posted, but just two come out of the signal: one update and the status,
  // whose text Led arrives as Syncing Led.
  ASSERT_EQ(forwarded.size(), 2U);
  EXPECT_EQ(forwarded[0].first, WM_PACKAGE_UPDATED);
  EXPECT_EQ(forwarded[1].second, "Syncing Led");
}

TEST_F(MainForm, UninstallingThePackageOfTheOpenExampleClosesIt) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
  TfrmMain& w = *window;
  const std::string example = FFolder.Write("Packages/Led/Examples/Led.vrprj", "[DEVICE]");
  // Sent while no project is open, and processed on its own, to show that an uninstall then has
  // nothing to close.
  QCoreApplication::postEvent(&w, new TPackageMessageEvent(WM_PACKAGE_UNINSTALLED, 0, -1));
  QCoreApplication::processEvents();
  QCoreApplication::postEvent(&w, new TPackageMessageEvent(WM_OPEN_PACKAGE_EXAMPLE, 0, 0, example));
  QCoreApplication::postEvent(&w, new TPackageMessageEvent(WM_PACKAGE_UNINSTALLED, 0, 0));  // not done yet
  QCoreApplication::processEvents();
  ASSERT_TRUE(w.ActiveProject());
  EXPECT_EQ(w.ActiveProject()->FileName, example);
  // The final argument decides: 0 left the example open above, while -1 reports the finished
  // uninstall and closes it.
  QCoreApplication::postEvent(&w, new TPackageMessageEvent(WM_PACKAGE_UNINSTALLED, 0, -1));
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.ActiveProject());
}

}  // namespace
}  // namespace vel::ide
