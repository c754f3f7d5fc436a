// The main menu as a user finds it, on the real main window: every entry either works or says
// why it does not, and "Build All Projects" builds a group project after project.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "ide/build/BuildStatus.h"
#include "ide/build/CompilerMessages.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/IdeStyles.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainSettings.h"
#include "ide/shell/MenuHoverStyle.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// The caption paths of the shown entries that are disabled and give no status tip.
void CollectSilentEntries(const QMenu& menu, const std::string& path, std::vector<std::string>& silent) {
  // Walks the menu depth first and extends the caption path at each level, giving for example
  // "Build > Stop Build All" followed by the action's object name. A submenu is entered and not
  // judged itself: only entries without a submenu need a status tip when disabled.
  for (QAction* item : menu.actions()) {
    if (item->isSeparator() || !item->isVisible()) continue;
    const std::string here = path + " > " + FromQ(item->text());
    if (item->menu() != nullptr) {
      CollectSilentEntries(*item->menu(), here, silent);
    } else if (!item->isEnabled() && item->statusTip().isEmpty()) {
      silent.push_back(here + " (" + FromQ(item->objectName()) + ")");
    }
  }
}

// Gives one line for each silent entry. An empty result means that none was found, and comparing
// with "" makes a failure print the whole list.
std::string SilentEntries(TfrmMain& window) {
  window.Actions().UpdateAll();  // as the idle loop does
  std::vector<std::string> silent;
  for (QAction* top : window.menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr) {
      // A menu filled as it opens is filled first.
      emit top->menu()->aboutToShow();
      CollectSilentEntries(*top->menu(), FromQ(top->text()), silent);
    }
  std::string listed;
  for (const std::string& entry : silent) listed += entry + "\n";
  return listed;
}

// Dialogs precedes Scope, which refers to it. Tests that keep their window as a local variable
// destroy it before these members go.
class MenuEntries : public ::testing::Test {
 protected:
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(MenuEntries, EveryDisabledEntrySaysWhy) {
  {
    // The inner block destroys this window before the second one is created. The two rounds cover
    // different sets of disabled entries: no project at all, and an open one.
    std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
    window->show();
    EXPECT_EQ(SilentEntries(*window), "") << "without a project";
  }
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(Folder.Path());
  window->show();
  EXPECT_EQ(SilentEntries(*window), "") << "with the example open";
}

// The mouse resting on a disabled entry of an open menu shows why in the status bar; a click
// there does nothing and leaves the menu open. The style that allows it keeps the palettes of
// the IDE's styles.
TEST_F(MenuEntries, ADisabledEntryTellsWhyWhileTheMouseRestsOnIt) {
  // The style belongs to the whole application and would carry over into later tests. The guard
  // puts it back even when an ASSERT leaves the test early.
  const QString previousStyle = QApplication::style()->name();
  const auto restore = qScopeGuard([&previousStyle] { QApplication::setStyle(previousStyle); });
  UseMenuHoverStyle();
  std::unique_ptr<TfrmMain> window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/");
  window->show();
  // The mouse events below use positions inside shown widgets, so the window has to be on screen
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), vel::testing::StateWaitMs));
  window->Actions().UpdateAll();
  struct TCase {
    std::vector<std::string> Path;
    std::vector<std::string> Neighbour;  // where the mouse comes from
  };
  // With no project open both entries are disabled, so each can serve as the place the mouse comes
  // from for the other.
  const TCase cases[] = {
      {{"Build", "Build All Projects"}, {"Build", "Stop Build All"}},
      {{"Build", "Stop Build All"}, {"Build", "Build All Projects"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path.back());
    QAction* top = testing::MenuItem(*window, {c.Path.front()});
    QAction* entry = testing::MenuItem(*window, c.Path);
    QAction* neighbour = testing::MenuItem(*window, c.Neighbour);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->isEnabled());
    ASSERT_FALSE(entry->statusTip().isEmpty());
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    ASSERT_TRUE(vel::testing::WaitForState([menu] { return menu->isVisible(); }));
    // Resting on the neighbour first makes the next move a real change of entry. Without it the
    // pointer might already be over the entry, and no hover would be noticed.
    QTest::mouseMove(menu, menu->actionGeometry(neighbour).center());
    QTest::mouseMove(menu, menu->actionGeometry(entry).center());
    EXPECT_EQ(menu->activeAction(), entry);
    EXPECT_EQ(FromQ(window->statusBar()->currentMessage()), FromQ(entry->statusTip()));
    // Attached just before the click, so that it counts only what the click causes. The menu must
    // also still be visible, since an ordinary click on an entry would close it.
    QSignalSpy triggered(entry, &QAction::triggered);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(menu->isVisible());
    // The next round clicks the menu bar again and needs to begin with no menu open.
    menu->close();
    ASSERT_TRUE(vel::testing::WaitForState([menu] { return !menu->isVisible(); }));
  }
  QComboBox& styles = *window->Settings().ComboBox1();
  for (int index = 0; index < styles.count(); ++index) {
    // The change handler is also called directly, so the style is applied even for the index that
    // was already selected, where Qt signals no change.
    styles.setCurrentIndex(index);
    window->Settings().ComboBox1Change();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), IdeStyle(index).Window) << index;
  }
}

// The open editors and, last, the list of the tool windows; "Files" shows the open-files window.
TEST_F(MenuEntries, ViewListsWindowsAndFiles) {
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(Folder.Path());
  window->show();
  window->Actions().UpdateAll();
  QAction* windows = testing::MenuItem(*window, {"&View", "Win&dows"});
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(windows->menu(), nullptr);
  // The list is filled when the menu is about to open. The test never opens it, so it sends the
  // signal itself.
  emit windows->menu()->aboutToShow();
  const QList<QAction*> items = windows->menu()->actions();
  // One editor, the separator and "Window List..." make three. The check also keeps the index
  // size() - 2 below valid.
  ASSERT_GE(items.size(), 3);
  EXPECT_TRUE(EndsText("Blink.vrsc", FromQ(items.front()->text())));
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(FromQ(items.back()->text()), "Window List...");
  EXPECT_TRUE(items.back()->isEnabled());

  QDockWidget* files = window->Docking().Page("Files");
  ASSERT_NE(files, nullptr);
  // The entry toggles the window, so the test compares with the state before and does not depend
  // on whether the layout shows it at first.
  const bool shown = files->isVisible();
  QAction* entry = testing::MenuItem(*window, {"&View", "Files"});
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  entry->trigger();
  EXPECT_NE(files->isVisible(), shown);
}

// Two copies of the example, the second on a PIC18 with a line that does not compile.
class BuildAllProjects : public MenuEntries {
 protected:
  // Copy a stays as it is and must build. In copy b the device changes and one assignment names an
  // undeclared identifier, so its build must fail. The group lists a before b with paths relative
  // to its own folder. A fatal failure here keeps the test body from running on half-prepared
  // files.
  void SetUp() override {
    for (const char* name : {"a", "b"}) {
      std::filesystem::create_directories(Folder.Path() + name);
      CopyBlinkExample(Folder.Path() + name + "/");
    }
    std::string project;
    ASSERT_TRUE(ReadFileBytes(Folder.Path() + "b/Blink.vrprj", project));
    ASSERT_TRUE(
        WriteFileBytes(Folder.Path() + "b/Blink.vrprj", StringReplaceAll(project, "P16F877A", "P18F4520")));
    std::string source;
    ASSERT_TRUE(ReadFileBytes(Folder.Path() + "b/Blink.vrsc", source));
    ASSERT_TRUE(WriteFileBytes(Folder.Path() + "b/Blink.vrsc",
                               StringReplaceAll(source, "  PORTB := 0;", "  PORTB := Undeclared;")));
    const std::string group =
        Folder.Write("G.vrgroup",
                     "[PROJECTS]\r\nCount=2\r\nProject0=a/Blink.vrprj\r\nProject1=b/Blink.vrprj\r\n"
                     "[ActiveProject]\r\nIndex=0\r\n");
    Window = CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {group});
    Window->show();
  }
  // The closing lines of the builds, in the messages window's order.
  std::vector<std::string> Finished() const {
    // Cuts each line at its first colon, which leaves "Finished successfully" or "Finished (with
    // errors)" without the varying rest. A line with no colon is kept whole, since find then
    // returns npos.
    std::vector<std::string> lines;
    const TfrmBuildStatus& status = Window->BuildStatus();
    for (int row = 0; row < status.RowCount(); ++row)
      if (StartsText("Finished", status.RowMessage(row)->Text))
        lines.push_back(status.RowMessage(row)->Text.substr(0, status.RowMessage(row)->Text.find(':')));
    return lines;
  }
  void Choose(const std::vector<std::string>& path) const { testing::ChooseMenuItem(*Window, path); }

  // A member of the derived class, so it is destroyed before the folder and dialogs of the base
  // class.
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(BuildAllProjects, BuildsEveryProjectInGroupOrderAndReportsEach) {
  Choose({"Build", "Build All Projects"});
  // The order shows that a was built before b, and the second entry shows that a failing project
  // still gets its closing line.
  EXPECT_EQ(Finished(), (std::vector<std::string>{"Finished successfully", "Finished (with errors)"}));
  EXPECT_TRUE(FileExists(Folder.Path() + "a/Blink.hex"));
  // The failed build leaves a log but no HEX file.
  EXPECT_FALSE(FileExists(Folder.Path() + "b/Blink.hex"));
  std::string log;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "b/Blink.log", log));
  EXPECT_NE(log.find("303"), std::string::npos) << log;
  EXPECT_EQ(log.find("Finished successfully"), std::string::npos) << "one project's lines only";
  // The enabled states are refreshed by hand. With nothing left to build, there is nothing to
  // stop.
  Window->Actions().UpdateAll();
  EXPECT_FALSE(testing::MenuItem(*Window, {"Build", "Stop Build All"})->isEnabled());
}

TEST_F(BuildAllProjects, StopsAfterTheProjectBeingBuilt) {
  // The request comes while the first project's compiler runs.
  QTimer::singleShot(0, Window.get(), [this] { Choose({"Build", "Stop Build All"}); });
  // Starts the build that the queued stop request needs: the zero timer can fire only once events
  // are processed, which happens while this call is building.
  Choose({"Build", "Build All Projects"});
  // The running project is finished normally and not cut off. The absence of b's log shows that
  // the second build was not begun.
  EXPECT_EQ(Finished(), std::vector<std::string>{"Finished successfully"});
  EXPECT_FALSE(FileExists(Folder.Path() + "b/Blink.log"));
  Window->Actions().UpdateAll();
  // The stop must not leave the command blocked, so a new run can be started afterwards.
  EXPECT_TRUE(testing::MenuItem(*Window, {"Build", "Build All Projects"})->isEnabled());
}

}  // namespace
}  // namespace vel::ide
