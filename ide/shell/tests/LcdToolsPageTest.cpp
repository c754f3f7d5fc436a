// The LCD tools in the real main window: each from the Tools menu in its tool page, Esc hides
// it, and what was drawn or chosen outlives a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/LcdCustomCharForm.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class LcdToolsPages : public ::testing::Test {
 protected:
  void Start() {
    Window = CreateMainWindow(Exe.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  void Restart() {
    Window->close();
    Window.reset();
    Start();
  }
  QDockWidget* Page(const char* id) const { return Window->findChild<QDockWidget*>(id); }
  template <typename T = QWidget>
  T* Child(QDockWidget* page, const QString& name) const {
    T* child = page->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << FromQ(name);
    return child;
  }
  void Click(QDockWidget* page, const QString& name) { QTest::mouseClick(Child(page, name), Qt::LeftButton); }

  vel::testing::TScratchFolder Exe;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
};

constexpr const char* CustomCharPage = "{C92938BC-73E7-4B5A-898D-4E9E95BB6EAA}";

TEST_F(LcdToolsPages, TheCustomCharacterFromTheToolsMenuKeepsItsDrawing) {
  Start();
  QDockWidget* page = Page(CustomCharPage);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isVisible());
  testing::ChooseMenuItem(*Window, {"Tools", "LCD Custom Character"});
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(page->windowTitle(), " Quarnex LCD Custom Char Generator");
  Click(page, "But5x10");
  Click(page, "s1");
  Click(page, "s55");
  Click(page, "Button1");
  EXPECT_TRUE(Child<QPlainTextEdit>(page, "Memo_C")->toPlainText().startsWith(
      "const char character[] = {16,0,0,0,0,0,0,0,0,0,1};"));
  QTest::keyClick(Child(page, "s1"), Qt::Key_Escape);
  EXPECT_FALSE(page->isVisible());

  Restart();
  page = Page(CustomCharPage);
  testing::ChooseMenuItem(*Window, {"Tools", "LCD Custom Character"});
  ASSERT_TRUE(page->isVisible());
  Click(page, "Button1");
  EXPECT_TRUE(Child<QPlainTextEdit>(page, "Memo_C")->toPlainText().startsWith(
      "const char character[] = {16,0,0,0,0,0,0,0,0,0,1};"));
  testing::ChooseMenuItem(*Window, {"Tools", "LCD Custom Character"});
  EXPECT_FALSE(page->isVisible());
}

}  // namespace
}  // namespace vel::ide
