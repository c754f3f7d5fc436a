// Where the main window and its tool windows come up on a first start: the window fills the
// screen's room, and the windows at the bottom share the messages window's width as its tabs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/ProceduresList.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainRoutines.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/MenuPath.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class DockPlaces : public ::testing::Test {
 protected:
  vel::testing::TScratchFolder Folder;
  vel::testing::TScratchFolder Exe;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
};

TEST_F(DockPlaces, WithoutStoredSettingsTheWindowFillsTheScreensRoom) {
  const std::unique_ptr<TfrmMain> window = CreateMainWindow(Exe.Path());
  window->show();
  const QRect room = window->screen()->availableGeometry();
  EXPECT_GE(window->width(), room.width() * 9 / 10);
  EXPECT_GE(window->height(), room.height() * 8 / 10);
}

TEST_F(DockPlaces, BottomWindowsAreTabsOfTheMessagesWindowAtItsWidth) {
  const std::unique_ptr<TfrmMain> window = OpenBlinkCopy(Folder.Path());
  window->show();
  TfrmEditor* editor = window->Files().GetActiveEditor();
  ASSERT_NE(editor, nullptr);
  editor->Analysed = false;
  editor->Timer1Timer();
  testing::ChooseMenuItem(*window, {"&View", "Messages"});
  testing::ChooseMenuItem(*window, {"&View", "Routine List"});
  QDockWidget* routines = window->Routines().RoutineListDock();
  QDockWidget* results = window->findChild<QDockWidget*>("FindResultsDock");
  ASSERT_NE(results, nullptr);
  results->show();
  QCoreApplication::processEvents();
  const QList<QDockWidget*> tabs = window->tabifiedDockWidgets(window->MessagesDock());
  for (QDockWidget* dock : {routines, results}) {
    EXPECT_TRUE(tabs.contains(dock)) << FromQ(dock->windowTitle());
    dock->raise();  // its tab in front
    QCoreApplication::processEvents();
    EXPECT_GE(dock->width(), window->width() * 8 / 10) << FromQ(dock->windowTitle());
  }
  // The routine's line number takes the room it needs, its name shows whole.
  QTreeWidget& tree = *window->Routines().ProceduresList().Tree();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  const QTreeWidgetItem& main = *tree.topLevelItem(0);
  EXPECT_EQ(FromQ(main.text(1)), "main");
  const int lineWidth = tree.header()->sectionSize(0);
  EXPECT_GE(lineWidth, tree.fontMetrics().horizontalAdvance(main.text(0)));
  EXPECT_LE(lineWidth, tree.header()->fontMetrics().horizontalAdvance("Line") + 50);
  EXPECT_GE(tree.header()->sectionSize(1), tree.fontMetrics().horizontalAdvance("main") + 20);
}

}  // namespace
}  // namespace vel::ide
