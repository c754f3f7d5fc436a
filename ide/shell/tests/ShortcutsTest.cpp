// Command keys pressed in a focused editor of the main window, through Qt's own key path.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QTest>

#include "ide/common/tests/FocusWait.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(CommandKeys, WinOverTheEditorsBindingsAndFindCurrentStates) {
  vel::testing::TScratchFolder exe, folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  folder.Write("Keys.vrsc", "program Keys;\nbegin\nend.\n");
  const std::string unit = folder.Path() + "Keys.vrsc";
  std::unique_ptr<TfrmMain> window = CreateMainWindow(exe.Path(), {unit});
  window->show();
  window->activateWindow();
  TEditorControl& control = *window->Files().GetActiveEditor()->SrcEditor();
  ASSERT_TRUE(testing::WaitForFocus(control));

  // Ctrl+L shows the routine list; the editor's own binding would cut the line.
  QDockWidget& routines = *window->Docking().Page("Routine List");
  routines.hide();
  control.SetCaret(2, 1);
  QTest::keyClick(&control, Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(routines.isVisible());
  EXPECT_EQ(control.TextBytes(), "program Keys;\nbegin\nend.\n");

  // Ctrl+S right after typing saves, before any idle update has enabled "Save".
  window->Actions().UpdateAll();
  ASSERT_FALSE(window->Actions().Find("actFileSave")->isEnabled());
  QTest::keyClick(&control, Qt::Key_X);
  QTest::keyClick(&control, Qt::Key_S, Qt::ControlModifier);
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(unit, saved));
  EXPECT_EQ(saved, "program Keys;\nxbegin\nend.\n");
  // A key the window does not hold stays the editor's: Ctrl+U lowers the selection.
  control.setSelection(0, 8, 0, 12);
  QTest::keyClick(&control, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(control.LineText(1), "program keys;");
}

}  // namespace
}  // namespace vel::ide
