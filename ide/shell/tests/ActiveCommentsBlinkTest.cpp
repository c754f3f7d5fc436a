// The interrupt assistant and the active comments editor in the main window as velloran builds
// it, on a copy of the shipped example: what they write reaches the file, the project and the
// code explorer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/editor/ActiveCommentFile.h"
#include "ide/editor/ActiveLinks.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/InterruptAssistant.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainActiveComments.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "tests/support/StateWait.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

class BlinkActiveComments : public ::testing::Test {
 protected:
  void SetUp() override {
    Window = OpenBlinkCopy(Folder.Path());
    Window->resize(1000, 700);
    Window->show();
    Editor = Window->Files().GetActiveEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_EQ(Editor->SrcEditor()->LineText(4), "");
  }
  // The update pass comes first because an action's enabled state depends on the current caret and
  // editor. A failed ASSERT here leaves only this helper; the calling test runs on.
  void Trigger(const char* id) const {
    Window->Actions().UpdateAll();
    QAction* action = Window->Actions().Find(id);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }
  // Clearing Analysed and calling the timer's handler directly analyses the current text without
  // waiting for the timer to run out. A missing group and a group with no children both give an
  // empty vector.
  std::vector<std::string> Explorer(const char* group) const {
    Editor->Analysed = false;
    Editor->Timer1Timer();
    std::vector<std::string> names;
    const QTreeWidget& tree = *Editor->CodeExplorer();
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      if (tree.topLevelItem(i)->text(0) == group)
        for (int k = 0; k < tree.topLevelItem(i)->childCount(); ++k)
          names.push_back(FromQ(tree.topLevelItem(i)->child(k)->text(0)));
    return names;
  }

  // Members are destroyed in reverse order, so the window goes first, while the dialog recorder
  // and the folder it was opened from still exist.
  vel::testing::TScratchFolder Folder;
  testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  std::unique_ptr<TfrmMain> Window;
  TfrmEditor* Editor = nullptr;
};

TEST_F(BlinkActiveComments, AssistantAndCommentsEditorWriteSourceProjectAndExplorer) {
  Editor->SrcEditor()->SetCaret(4, 1);
  Trigger("actInterruptAssistant");
  TfrmInterruptAssistant& assistant = Window->ActiveComments().InterruptAssistant();
  ASSERT_TRUE(assistant.isVisible());
  EXPECT_EQ(FromQ(assistant.cbIVT()->currentText()), "GENERAL");
  assistant.edHandlerName()->setText("isr");
  assistant.btnOKClick();
  EXPECT_FALSE(assistant.isVisible());
  EXPECT_EQ(Editor->SrcEditor()->LineText(4), "procedure isr(); iv 0x0004; ics ICS_AUTO;");
  EXPECT_EQ(Editor->SrcEditor()->LineText(5), "begin");
  EXPECT_EQ(Editor->SrcEditor()->LineText(6), "end;");
  EXPECT_EQ(Explorer("Functions"), (std::vector<std::string>{"isr", "main"}));

  // Column 100 is past the 13 characters of this line; the comment still follows the text after a
  // single space.
  Editor->SrcEditor()->SetCaret(8, 100);  // "  TRISB := 0;"
  Trigger("actActiveCommentEditor");
  TfrmActiveLinks& links = Window->ActiveComments().ActiveLinks();
  ASSERT_TRUE(links.isVisible());
  links.Button("New")->click();
  links.AdvEdit1()->setText("led");
  links.Button("Save")->click();
  EXPECT_FALSE(links.isVisible());
  const std::string file = Folder.Path() + "led.xml";
  EXPECT_TRUE(FileExists(file));
  const TProject& project = *Window->Projects().Active().Get();
  EXPECT_GE(project.ActiveCommentsFiles.IndexOf(file), 0);
  EXPECT_EQ(Editor->SrcEditor()->LineText(8), "  TRISB := 0; //ac:led");
  EXPECT_EQ(Explorer("Active Comments"), std::vector<std::string>{"ac:led"});
  // The test never saves the project itself, so finding the name in the file on disk proves that
  // saving the comment also wrote the project.
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(Folder.Path() + "Blink.vrprj", saved));
  EXPECT_NE(saved.find("led.xml"), std::string::npos) << saved;
  EXPECT_TRUE(Dialogs.Calls().empty());
}

// The mouse over an active comment whose hover shows its picture: the preview appears when the
// active-image timer has run out, and goes when the mouse leaves the comment.
TEST_F(BlinkActiveComments, HoveringACommentShowsItsPictureAfterTheDelay) {
  // The picture is 8 pixels wide, which is the width the preview must take below.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(ToQ(Folder.Path() + "led.png")));
  TActiveComment comment = EmptyActiveComment("led");
  TActiveComment::SetValue(comment.Attributes, "Image", "led.png");
  TActiveComment::SetValue(comment.Events, "OnMouseOver", "PreviewImage");
  ASSERT_TRUE(SaveActiveComment(comment, Folder.Path() + "led.xml"));
  TProject& project = *Window->Projects().Active().Get();
  project.AddFile(Folder.Path() + "led.png", false, -1, false, 0);
  project.AddFile(Folder.Path() + "led.xml", false, -1, false, 0);

  TEditorControl& control = *Editor->SrcEditor();
  control.setFocus();
  const auto end = static_cast<int32_t>(control.LineText(8).size());
  // Columns count from 1, so end + 1 is just after the last character. The typed text fills end +
  // 1 to end + 9: the space, two slashes and "ac:" come first, which puts the "l" of "led" at end
  // + 7.
  control.SetCaret(8, end + 1);
  QTest::keyClicks(&control, " //ac:led");
  ASSERT_TRUE(control.LineText(8).ends_with(" //ac:led"));
  auto pointAt = [&control](int32_t column) {
    const long position = control.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, 7UL, static_cast<long>(column - 1));
    return QPoint(static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)) + 2,
                  static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) + 4);
  };
  QTest::mouseMove(control.viewport(), pointAt(end + 7));  // on "led"
  const QTimer* timer = Editor->findChild<QTimer*>("activeImageTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 800);
  EXPECT_TRUE(timer->isActive());
  const QWidget* preview = Editor->findChild<QWidget*>("ImagePreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->isVisible());
  // The wait keeps the event loop running, without which the timer could not fire.
  QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible(), vel::testing::StateWaitMs);
  EXPECT_EQ(preview->width(), 8);

  // Column 1 is outside the comment. Nothing is waited for, so the move itself must hide the
  // preview and stop the timer.
  QTest::mouseMove(control.viewport(), pointAt(1));
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(timer->isActive());
}

// A right click on the text opens the main window's editor menu; on an active comment it is the
// comment's own event and no menu opens.
TEST_F(BlinkActiveComments, RightClickOpensTheEditorMenuExceptOnAComment) {
  TEditorControl& control = *Editor->SrcEditor();
  const auto end = static_cast<int32_t>(control.LineText(8).size());
  control.setFocus();
  control.SetCaret(8, end + 1);
  QTest::keyClicks(&control, " //ac:led");
  // No led.xml is written in this test, so the marker in the text alone has to keep the menu
  // closed.
  auto rightClick = [&](int32_t column) {
    const long position =
        control.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, 7UL, static_cast<long>(column - 1));
    const QPoint at(
        static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)) + 2,
        static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) + 4);
    // The click goes to the native window, not the widget, because Qt makes the context menu event
    // from the press only on that path. The point is therefore mapped from the viewport to the
    // window.
    QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {}, control.viewport()->mapTo(Window.get(), at));
  };
  const QMenu* menu = Window->findChild<QMenu*>("pmEditor");
  ASSERT_NE(menu, nullptr);
  rightClick(end + 7);
  // Lets a menu that was merely queued open before its absence is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  rightClick(3);
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), menu, vel::testing::StateWaitMs);
  // An open popup takes the input, so it is closed before the test ends.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), nullptr, vel::testing::StateWaitMs);
}

}  // namespace
}  // namespace vel::ide
