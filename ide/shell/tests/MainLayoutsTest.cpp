/*
 * Drives a real main window over a scratch folder and checks its dock pages, the layouts kept as
 * files under Layouts, and what a close writes for the next start to read. The fixture seeds a
 * Default layout before a window exists, so a file that a test wants read at start must also be
 * written before Open. Layout commands take their name from the layout box, and the dialogs they
 * raise land in a recorder that the tests read back in slices. A restart is played by destroying
 * one window and opening another on the same folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Page keys as they stand in the [Pages] section of a layout file; the tests build files from them
// and look for them in saved ones.
constexpr const char* MessagesKey = "{72CEFF47-0E7A-4871-A0C3-A4D8D297D9B4}";
constexpr const char* ExplorerKey = "{1BA1DE1B-17FF-4B8F-8196-C146B6643366}";

class MainLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder.Write("Layouts/Default.dat",
                  std::string("[Pages]\r\n") + MessagesKey + "=TRUE\r\n" + ExplorerKey + "=TRUE\r\n");
  }
  std::unique_ptr<TfrmMain> Open() {
    std::unique_ptr<TfrmMain> window = CreateMainWindow(FFolder.Path());
    window->show();
    return window;
  }
  // The name goes into the box first because the command reads it from there. Names that are not
  // in the list, such as "gone", count on the box being editable, since setCurrentText ignores
  // unknown text otherwise.
  static void Run(TfrmMain& w, const char* action, const std::string& layout) {
    w.Docking().LayoutBox()->setCurrentText(ToQ(layout));
    w.Actions().Find(action)->trigger();
  }
  std::string Layout(const std::string& name) const { return FFolder.Path() + "Layouts/" + name + ".dat"; }
  // The kinds and instructions of the dialogs shown since the last call.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (std::size_t i = FSeen; i < FDialogs.Calls().size(); ++i)
      shown.push_back(FDialogs.Calls()[i].Kind + ": " + FDialogs.Calls()[i].Instruction);
    // Moving the mark makes each call return only new dialogs: with FSeen at 1 and three calls
    // recorded, entries 1 and 2 come back, and a second call returns nothing.
    FSeen = FDialogs.Calls().size();
    return shown;
  }

  vel::testing::TScratchFolder FFolder;
  testing::TRecordingDialogs FDialogs;
  // Holds a reference to FDialogs, so it is declared after it and destroyed before it.
  TDialogsScope FScope{FDialogs};
  std::size_t FSeen = 0;
};

using TShown = std::vector<std::string>;

TEST_F(MainLayouts, PagesCarryTheirKeysAndFloatingSizes) {
  const std::unique_ptr<TfrmMain> window = Open();
  TMainDocking& docking = window->Docking();
  for (const TToolPage& page : ToolPages) {
    QDockWidget* dock = docking.PageByKey(page.Key);
    ASSERT_NE(dock, nullptr) << page.Caption;
    EXPECT_EQ(FromQ(dock->windowTitle()), page.Caption);
    // The key doubles as the dock's object name, and a count of one shows that no second dock was
    // made for the page.
    EXPECT_EQ(window->findChildren<QDockWidget*>(ToQ(page.Key)).size(), 1) << page.Caption;
  }
  EXPECT_EQ(docking.Page("Messages"), window->MessagesDock());

  QDockWidget* paths = docking.Page("Search Paths");
  paths->show();
  paths->setFloating(true);
  EXPECT_EQ(paths->width(), 580);
  EXPECT_EQ(paths->widget()->minimumSize(), QSize(500, 500));
  // Asks for less than the floating minimum; the content must stay at least 500 wide all the same.
  paths->resize(300, 300);
  EXPECT_GE(paths->widget()->width(), 500);
  paths->setFloating(false);
  // Docking has to lift the minimum again, or the page would force its dock area to 500 by 500.
  EXPECT_EQ(paths->widget()->minimumSize(), QSize(0, 0));

  QDockWidget* messages = docking.Page("Messages");
  messages->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(messages->widget(), &escape);
  // isVisibleTo asks about the dock relative to the window, so the answer does not depend on the
  // window itself being on screen.
  EXPECT_FALSE(messages->isVisibleTo(window.get()));
}

TEST_F(MainLayouts, SaveSetAndDeleteFollowTheirRules) {
  const std::unique_ptr<TfrmMain> window = Open();
  TfrmMain& w = *window;
  QComboBox& box = *w.Docking().LayoutBox();
  EXPECT_EQ(FromQ(box.currentText()), "Default");
  QDockWidget* messages = w.Docking().PageByKey(MessagesKey);
  EXPECT_TRUE(messages->isVisibleTo(&w));

  // The system layout is never written nor deleted, in any case.
  const std::string defaultBytes = vel::testing::ReadFileText(Layout("Default"));
  Run(w, "actSaveLayout", "default");
  EXPECT_EQ(Shown(), TShown{"ShowError: Cannot override system section"});
  Run(w, "actRemoveLayout", "DEFAULT");
  EXPECT_EQ(Shown(), TShown{"ShowError: Cannot delete system section"});
  EXPECT_EQ(vel::testing::ReadFileText(Layout("Default")), defaultBytes);

  // A new name is saved without a question; saving it again asks, and No keeps the file.
  messages->hide();
  Run(w, "actSaveLayout", "one");
  EXPECT_EQ(Shown(), TShown{});
  EXPECT_GE(box.findText("one"), 0);
  const std::string first = vel::testing::ReadFileText(Layout("one"));
  EXPECT_NE(first.find(std::string(MessagesKey) + "=0"), std::string::npos);
  // The page is shown again so that the window now differs from the saved file; an overwrite
  // despite the No would change the bytes compared below.
  messages->show();
  // The answer must be in place before the command runs, because the question is asked and
  // answered inside trigger().
  FDialogs.Answer(mrNo);
  Run(w, "actSaveLayout", "one");
  EXPECT_EQ(Shown(), TShown{"AskAddRemove: Overwrite \"one\"?"});
  EXPECT_EQ(vel::testing::ReadFileText(Layout("one")), first);

  // Setting a layout brings its pages back; one without a file changes nothing, silently.
  Run(w, "actSetLayout", "one");
  // The page was visible until now, so only the "=0" entry read from the file can have hidden it.
  EXPECT_FALSE(messages->isVisibleTo(&w));
  Run(w, "actSetLayout", "gone");
  EXPECT_FALSE(messages->isVisibleTo(&w));
  EXPECT_EQ(Shown(), TShown{});
  EXPECT_TRUE(w.Actions().Find("actSetLayout")->isEnabled());

  // Only a listed layout is deleted; names that would leave the folder are refused.
  FFolder.Write("Layouts/stray.dat", "[Pages]\r\n");
  // The file was written after the window had opened, so it exists on disk but not in the box's
  // list.
  Run(w, "actRemoveLayout", "stray");
  EXPECT_EQ(Shown(), TShown{"ShowError: File not accessible"});
  EXPECT_TRUE(FileExists(Layout("stray")));
  for (const char* name : {"../evil", "a/b", "a\\b", ".."}) {
    Run(w, "actSaveLayout", name);
    Run(w, "actRemoveLayout", name);
    // Two messages for each name, one from the save and one from the remove.
    EXPECT_EQ(Shown(), (TShown{"ShowError: Invalid layout name", "ShowError: Invalid layout name"})) << name;
  }
  // "../evil" taken from the Layouts folder would have landed here, one level up.
  EXPECT_FALSE(FileExists(FFolder.Path() + "evil.dat"));
  FDialogs.Answer(mrYes);
  Run(w, "actRemoveLayout", "one");
  EXPECT_EQ(Shown(), TShown{"AskAddRemove: Delete \"one\"?"});
  EXPECT_FALSE(FileExists(Layout("one")));
  EXPECT_LT(box.findText("one"), 0);
}

TEST_F(MainLayouts, LastLayoutFallsBackToDefaultAndShowCmdSetsTheState) {
  FFolder.Write("settings.ini", "[frmMain]\r\nLastLayout=gone\r\nShowCmd=3\r\n");
  {
    const std::unique_ptr<TfrmMain> window = Open();
    EXPECT_EQ(FromQ(window->Docking().LayoutBox()->currentText()), "Default");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  }
  // The first window is gone by now, so the rewritten file is read by a fresh start; the value 2
  // must leave the window neither maximized nor minimized.
  FFolder.Write("settings.ini", "[frmMain]\r\nShowCmd=2\r\n");
  const std::unique_ptr<TfrmMain> window = Open();
  EXPECT_FALSE(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

// The user's path: two pages hidden, the layout saved as "mine", the program closed and started
// again on the same folder.
TEST_F(MainLayouts, SavedLayoutComesBackAfterARestart) {
  {
    const std::unique_ptr<TfrmMain> window = Open();
    TMainDocking& docking = window->Docking();
    docking.Page("Messages")->hide();
    docking.Page("Code Explorer")->hide();
    Run(*window, "actSaveLayout", "mine");
    // An explicit close is needed because destroying a widget sends no close event, and the
    // settings are written on close.
    window->close();
  }
  EXPECT_EQ(TIniFile(FFolder.Path() + "settings.ini").ReadString("frmMain", "LastLayout", ""), "mine");
  EXPECT_TRUE(FileExists(FFolder.Path() + "docking.ini"));
  const std::unique_ptr<TfrmMain> window = Open();
  TMainDocking& docking = window->Docking();
  EXPECT_EQ(FromQ(docking.LayoutBox()->currentText()), "mine");
  EXPECT_FALSE(docking.Page("Messages")->isVisibleTo(window.get()));
  EXPECT_FALSE(docking.Page("Code Explorer")->isVisibleTo(window.get()));
  EXPECT_EQ(Shown(), TShown{});
}

// A full disk at close: every settings and window file the close writes is named in a message,
// and each keeps its old contents.
TEST_F(MainLayouts, FilesThatCannotBeWrittenAtCloseAreReportedAndKept) {
  const std::string settings = "[frmMain]\r\nLastLayout=mine\r\n";
  const std::string docking = "[DockPanel1]\r\n";
  const std::string mine = std::string("[Pages]\r\n") + MessagesKey + "=TRUE\r\n";
  FFolder.Write("settings.ini", settings);
  FFolder.Write("docking.ini", docking);
  FFolder.Write("Layouts/mine.dat", mine);
  const std::unique_ptr<TfrmMain> window = Open();
  // The close writes the file of the current layout, so "mine" must really be the active one for
  // its path to turn up in the messages.
  ASSERT_EQ(FromQ(window->Docking().LayoutBox()->currentText()), "mine");
  window->Docking().Page("Messages")->hide();
  Shown();
  // Writes past the first byte fail as on a full disk.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered; the hard one stays as it was, so the process may raise the
  // limit again afterwards.
  rlimit full = old;
  full.rlim_cur = 1;
  // SIGXFSZ ends the process by default. Ignored, it lets the write fail with an error that the
  // program can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  // The result is only stored here and checked once the limit is lifted, since the limit holds for
  // the whole process, including test output sent to a file.
  const bool closed = window->close();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_TRUE(closed);
  std::vector<std::string> named;
  // Walks the whole record and not just the part since the last Shown, so a dialog raised while
  // opening would fail here too.
  for (const auto& call : FDialogs.Calls()) {
    EXPECT_EQ(call.Kind + ": " + call.Instruction, "ShowError: Cannot save settings");
    named.push_back(call.Content);
  }
  const auto message = [](const std::string& path) { return "File \"" + path + "\" could not be written."; };
  // The order counts as well: settings first, then the current layout, then the docking file.
  EXPECT_EQ(named, (std::vector<std::string>{message(FFolder.Path() + "settings.ini"),
                                             message(FFolder.Path() + "Layouts/mine.dat"),
                                             message(FFolder.Path() + "docking.ini")}));
  EXPECT_EQ(vel::testing::ReadFileText(FFolder.Path() + "settings.ini"), settings);
  EXPECT_EQ(vel::testing::ReadFileText(FFolder.Path() + "docking.ini"), docking);
  EXPECT_EQ(vel::testing::ReadFileText(FFolder.Path() + "Layouts/mine.dat"), mine);
  // No temporary file is left behind.
  for (const char* folder : {"", "Layouts"})
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path() + folder))
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace vel::ide
