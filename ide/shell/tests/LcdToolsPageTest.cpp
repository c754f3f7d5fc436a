// The LCD tools in the real main window: each from the Tools menu in its tool page, Esc hides
// it, and what was drawn or chosen outlives a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/tests/MenuPath.h"
#include "ide/tools/LcdCustomCharForm.h"
#include "ide/tools/tests/GlcdPictures.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Drives the main window with mouse and key events and reads the results back from its widgets.
// Exe stands in as the program's folder for both windows of a test, so what the first leaves there
// is what the second finds. Window is declared last and therefore destroyed first, while the
// dialog recorder and the folder still exist. Restart ends the life of the first window's widgets,
// so a test must call Page again before it touches the page.
class LcdToolsPages : public ::testing::Test {
 protected:
  void Start() {
    Window = CreateMainWindow(Exe.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), vel::testing::StateWaitMs));
  }
  void Restart() {
    Window->close();
    Window.reset();
    Start();
  }
  QDockWidget* Page(const char* id) const { return Window->findChild<QDockWidget*>(id); }
  // ASSERT_NE needs a void function, so a missing child is reported by name with EXPECT_NE and the
  // pointer is returned as it is.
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
constexpr const char* GlcdEditorPage = "{9F6C556C-082B-41FE-A928-1A49270AF8D6}";

TEST_F(LcdToolsPages, TheGlcdEditorReloadsItsRememberedPicturesAfterARestart) {
  const std::string pictures = Exe.Path() + "Tools/Glcd Bitmap Editor/pictures/";
  // Written before Start, so the picture is already in the folder when the window is created.
  const std::string logo = Exe.Write("Tools/Glcd Bitmap Editor/pictures/logo.bmp",
                                     testing::MonochromeBmp(100, 60, testing::Pattern));
  Start();
  QDockWidget* page = Page(GlcdEditorPage);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isVisible());
  testing::ChooseMenuItem(*Window, {"Tools", "GLCD Bitmap Editor"});
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(page->windowTitle(), " Quarnex GLCD Bitmap Editor");
  // The answer is queued first because the click opens the file dialog and needs its result at
  // once.
  Dialogs.AnswerFile(logo);
  Click(page, "LoadBMPKS0108_Btn");
  ASSERT_EQ(Dialogs.FileDialogs().size(), 1u);
  EXPECT_EQ(Dialogs.FileDialogs()[0].InitialFolder, pictures);
  // 60 rows take eight groups of eight, so 100 columns give 100 * 8 = 800 bytes.
  EXPECT_TRUE(Child<QPlainTextEdit>(page, "KS0108RichEdit_P")->toPlainText().contains("const logo : array[800] of byte = ("));
  // A radio button reacts on its indicator and text, not on its whole width, so the click goes 5
  // pixels from the left edge.
  for (QRadioButton* item : Child(page, "KS0108LanguageRG")->findChildren<QRadioButton*>())
    if (item->text() == "Velloran PRO") QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
  auto* pager = Child<QTabWidget>(page, "AdvOfficePager1");
  QTest::mouseClick(pager->tabBar(), Qt::LeftButton, {}, pager->tabBar()->tabRect(2).center());
  ASSERT_EQ(pager->currentIndex(), 2);
  QTest::keyClick(Child(page, "N3310Edit1"), Qt::Key_Escape);
  EXPECT_FALSE(page->isVisible());

  // The generated files are gone; the next showing writes them again from the remembered picture.
  ASSERT_TRUE(std::filesystem::remove(pictures + "KS0108_generated_Velloran.txt"));
  Restart();
  page = Page(GlcdEditorPage);
  testing::ChooseMenuItem(*Window, {"Tools", "GLCD Bitmap Editor"});
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(Child<QTabWidget>(page, "AdvOfficePager1")->currentIndex(), 2);
  EXPECT_EQ(Child<QLabel>(page, "KS0108FileNameLabel")->text(), "File loaded: logo.bmp");
  // The chosen language's editor on its page.
  QWidget* pascal = Child(page, "KS0108RichEdit_P");
  // isVisibleTo stops at the given parent, so the answer does not depend on the pager tab in
  // front, which is now index 2.
  EXPECT_TRUE(pascal->isVisibleTo(pascal->parentWidget()));
  EXPECT_FALSE(Child(page, "KS0108RichEdit_C")->isVisibleTo(pascal->parentWidget()));
  EXPECT_TRUE(std::filesystem::exists(pictures + "KS0108_generated_Velloran.txt"));
  // The recorder outlives both windows, so a count of one also shows that the reload asked
  // nothing.
  EXPECT_EQ(Dialogs.Calls().size(), 1u);  // the one file dialog
}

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
  // Five cells a row make 55 cells in 11 rows. s1 is the leftmost cell of the first row, bit 4 or
  // 16; s55 is the rightmost of the last, bit 0 or 1.
  EXPECT_TRUE(Child<QPlainTextEdit>(page, "Memo_C")->toPlainText().startsWith(
      "const char character[] = {16,0,0,0,0,0,0,0,0,0,1};"));
  QTest::keyClick(Child(page, "s1"), Qt::Key_Escape);
  EXPECT_FALSE(page->isVisible());

  Restart();
  page = Page(CustomCharPage);
  testing::ChooseMenuItem(*Window, {"Tools", "LCD Custom Character"});
  ASSERT_TRUE(page->isVisible());
  // No cell is clicked after the restart, so the same text can come only from the restored drawing
  // and its 11 rows.
  Click(page, "Button1");
  EXPECT_TRUE(Child<QPlainTextEdit>(page, "Memo_C")->toPlainText().startsWith(
      "const char character[] = {16,0,0,0,0,0,0,0,0,0,1};"));
  // Choosing the item while the page is shown hides it again.
  testing::ChooseMenuItem(*Window, {"Tools", "LCD Custom Character"});
  EXPECT_FALSE(page->isVisible());
}

}  // namespace
}  // namespace vel::ide
