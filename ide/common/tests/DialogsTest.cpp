/*
 * Exercises TTaskDialog by itself and the questions asked through Dialogs(). The kind of a dialog
 * decides its title, its buttons and whether Escape may close it; the result of the pressed button
 * becomes its answer. A question on screen blocks its caller, so the press is queued before the
 * question is asked. Inside a TDialogsScope the recording dialogs take over, and no window opens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ide/common/Dialogs.h"
#include "ide/common/TaskDialog.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/common/tests/RecordingDialogs.h"

namespace vel::ide {
namespace {

// sendEvent delivers the key before it returns, so the dialog's state can be read right
// afterwards.
void PressEscape(TTaskDialog& dialog) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &press);
}

// Runs one sequence over the kinds in the table: title, set of buttons, Escape, close box, then a
// button.
TEST(TaskDialog, EscapeAndButtonsFollowTheKind) {
  struct TCase {
    TTaskDialogKind Kind;
    const char* Title;
    bool Escapable;
    std::vector<int> Buttons;
  };
  // A Cancel button does not make a kind escapable: YesNoCancel has one and still ignores Escape,
  // while Error has only OK and closes with mrCancel.
  const TCase cases[] = {
      {TTaskDialogKind::Error, "Error", true, {mrOk}},
      {TTaskDialogKind::Information, "Information", true, {mrOk}},
      {TTaskDialogKind::Warning, "Warning", true, {mrOk}},
      {TTaskDialogKind::AddRemove, "Warning", false, {mrYes, mrNo}},
      {TTaskDialogKind::YesNoCancel, "Warning", false, {mrYes, mrNo, mrCancel}},
      {TTaskDialogKind::YesNo, "Warning", false, {mrYes, mrNo}},
      {TTaskDialogKind::SaveToAll, "", true, {mrYes, mrNo, mrCancel, mrYesToAll, mrNoToAll}},
      {TTaskDialogKind::AbortIgnore, "Confirm", true, {mrAbort, mrIgnore}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TTaskDialog dialog(c.Kind, "Instruction", "Content", "");
    EXPECT_EQ(dialog.windowTitle(), c.Title);
    // All eight results are tried, so a button too many fails the test as well as a missing one.
    for (int b : {mrOk, mrYes, mrNo, mrCancel, mrYesToAll, mrNoToAll, mrAbort, mrIgnore}) {
      const bool expected = std::find(c.Buttons.begin(), c.Buttons.end(), b) != c.Buttons.end();
      EXPECT_EQ(dialog.Button(b) != nullptr, expected) << b;
    }
    // open() returns at once, where exec() would hold the test until the dialog closed.
    dialog.open();
    PressEscape(dialog);
    EXPECT_EQ(dialog.isVisible(), !c.Escapable);
    if (c.Escapable) {
      EXPECT_EQ(dialog.Answer(), mrCancel);
    }
    dialog.close();  // the close box obeys the same rule
    EXPECT_EQ(dialog.isVisible(), !c.Escapable);
    // For a kind that ignores Escape this click is what closes the dialog. For the others the
    // dialog is already hidden, and the click replaces the mrCancel answer: Error goes from
    // mrCancel to mrOk.
    dialog.Button(c.Buttons.back())->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Answer(), c.Buttons.back());
  }
}

// The details start folded, and the button's caption names what the next click will do.
TEST(TaskDialog, DetailsUnfoldOnRequest) {
  TTaskDialog dialog(TTaskDialogKind::Error, "File not accessible.", "\"x\" could not be accessed",
                     "IDE attempted to write settings to \"/a\xE9.dat\".");
  EXPECT_FALSE(dialog.DetailsShown());
  EXPECT_EQ(dialog.DetailsButton()->text(), "Show more info");
  dialog.DetailsButton()->click();
  EXPECT_TRUE(dialog.DetailsShown());
  EXPECT_EQ(dialog.DetailsButton()->text(), "Hide more info");
  dialog.DetailsButton()->click();
  EXPECT_FALSE(dialog.DetailsShown());

  // A shown dialog grows to hold its unfolded details.
  TTaskDialog shown(TTaskDialogKind::Error, "Uninstall failed", "The package could not be removed.",
                    std::string(6, '\n') + "pack_im_ex: the installed list could not be written.");
  // The six line breaks at the head of the details make them tall, so the dialog must really grow
  // to hold them.
  shown.show();
  QTest::mouseClick(shown.DetailsButton(), Qt::LeftButton);
  // Lets the pending layout and resize events run before the geometry is measured.
  QApplication::processEvents();
  const auto labels = shown.findChildren<QLabel*>();
  const auto details =
      std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text().contains("pack_im_ex"); });
  ASSERT_NE(details, labels.end());
  // The label must end inside the dialog and, next, must not be squeezed below the height its text
  // needs.
  EXPECT_LE((*details)->geometry().bottom(), shown.height());
  EXPECT_GE((*details)->height(), (*details)->sizeHint().height());

  TTaskDialog plain(TTaskDialogKind::Information, "Done", "All saved", "");
  EXPECT_TRUE(plain.DetailsButton()->isHidden());  // no details: an empty footer
}

// Presses the button of the modal dialog that the next question opens.
void AnswerOnScreen(int modalResult, std::string* title) {
  // The timer fires only when an event loop runs, which is the one of the modal question asked
  // next. `title` must therefore stay alive until that question has returned. A failed ASSERT_NE
  // leaves just this lambda, not the test.
  QTimer::singleShot(0, [modalResult, title] {
    auto* dialog = dynamic_cast<TTaskDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *title = dialog->windowTitle().toStdString();
    dialog->Button(modalResult)->click();
  });
}

// Each answer is queued ahead of its question. Titles come from the kind ("Warning", "Error")
// except for AskSave, which shows the one passed in.
TEST(Dialogs, OnScreenQuestionsReturnTheButtonPressed) {
  std::string title;
  AnswerOnScreen(mrNo, &title);
  EXPECT_EQ(Dialogs().AskYesNoCancel("Save changes?", "The file was changed.", ""), mrNo);
  EXPECT_EQ(title, "Warning");
  AnswerOnScreen(mrCancel, &title);
  EXPECT_EQ(Dialogs().AskSave("Save Project Group", "Save Project Group", "Save?"), mrCancel);
  EXPECT_EQ(title, "Save Project Group");
  AnswerOnScreen(mrOk, &title);
  Dialogs().ShowError("File not accessible.", "\"Debug\" could not be accessed", "details");
  EXPECT_EQ(title, "Error");
}

// Scopes nest: the inner one takes the question, and its end brings the outer one back for the
// error.
TEST(Dialogs, ScopeInstallsAndRestoresTheAnswers) {
  testing::TRecordingDialogs outer, inner;
  TDialogsScope outerScope(outer);
  {
    TDialogsScope innerScope(inner);
    inner.Answer(mrNo);
    EXPECT_EQ(Dialogs().AskYesNoCancel("Save?", "File changed", ""), mrNo);
  }
  Dialogs().ShowError("Failed", "Reason", "More");
  // One call on each side proves that neither recorder saw the other's.
  ASSERT_EQ(inner.Calls().size(), 1U);
  ASSERT_EQ(outer.Calls().size(), 1U);
  EXPECT_EQ(outer.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(outer.Calls()[0].Details, "More");
}

}  // namespace
}  // namespace vel::ide
