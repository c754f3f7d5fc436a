/*
 * Drives the modal dialog from inside its own event loop. OnNextDialog queues a callback, Execute
 * then blocks, and the callback runs while the window is up, checks it and clicks a button, which
 * ends Execute with that button's result. The callback therefore has to be queued before the
 * Execute it is meant for.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "designer/core/Dialog.h"
#include "ide/common/Dialogs.h"
#include "ide/common/tests/QtTestApp.h"

namespace vel::designer {
namespace {

// Runs `inspect` on the dialog window that the next Execute shows.
void OnNextDialog(std::function<void(TDialogWindow&)> inspect) {
  // A zero timer fires as soon as an event loop runs, here the one inside Execute. The inner
  // lambda copies `inspect` because OnNextDialog has returned by then.
  QTimer::singleShot(0, [inspect] {
    auto* window = dynamic_cast<TDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    inspect(*window);
  });
}

TEST(Dialog, ShowsTheButtonsOfTheBitsAndTheIconOfTheKind) {
  struct TCase {
    int Buttons;
    int Icon;
    std::vector<int> Shown;
    bool HasIcon;
    int Pressed;
  };
  // The first row passes a bare 2 as the icon and expects none; the last passes no button bits and
  // still expects OK.
  const TCase cases[] = {
      {dbOk, 2, {ide::mrOk}, false, ide::mrOk},
      {dbYes | dbNo, diInformation, {ide::mrYes, ide::mrNo}, true, ide::mrNo},
      {dbYes | dbNo | dbOk | dbCancel,
       diError,
       {ide::mrYes, ide::mrNo, ide::mrOk, ide::mrCancel},
       true,
       ide::mrYes},
      {0, -1, {ide::mrOk}, false, ide::mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Buttons);
    TDialog dialog;
    OnNextDialog([&c](TDialogWindow& window) {
      // Absent buttons are checked too: for Yes and No, the lookups of OK and Cancel must give
      // null.
      for (int result : {ide::mrYes, ide::mrNo, ide::mrOk, ide::mrCancel}) {
        const bool expected = std::find(c.Shown.begin(), c.Shown.end(), result) != c.Shown.end();
        EXPECT_EQ(window.Button(result) != nullptr, expected) << result;
      }
      EXPECT_EQ(window.HasIcon(), c.HasIcon);
      EXPECT_EQ(window.windowTitle(), "Title");
      window.Button(c.Pressed)->click();
    });
    EXPECT_EQ(dialog.Execute(c.Buttons, c.Icon, "Title", "Instruction", "Content", "", "", ""), c.Pressed);
  }
}

TEST(Dialog, VerificationDetailsAndFooter) {
  TDialog dialog;
  OnNextDialog([](TDialogWindow& window) {
    ASSERT_NE(window.VerificationBox(), nullptr);
    EXPECT_EQ(window.VerificationBox()->text(), "Remember the answer.");
    ASSERT_NE(window.DetailsButton(), nullptr);
    EXPECT_FALSE(window.DetailsShown());
    window.DetailsButton()->click();
    EXPECT_TRUE(window.DetailsShown());
    EXPECT_TRUE(window.HasFooter());
    // Ticked before the click, since the click closes the window; the answer is read from the
    // dialog object afterwards.
    window.VerificationBox()->setChecked(true);
    window.Button(ide::mrNo)->click();
  });
  EXPECT_EQ(
      dialog.Execute(dbYes | dbNo, diInformation, "Merge", "Merge?", "Files changed.", "Remember the answer.",
                     "a.vrsc", "You can change this option later in the settings."),
      ide::mrNo);
  EXPECT_TRUE(dialog.GetVerifyResult());

  // Every Execute starts afresh: no verification box, no details, no footer.
  OnNextDialog([](TDialogWindow& window) {
    EXPECT_EQ(window.VerificationBox(), nullptr);
    EXPECT_EQ(window.DetailsButton(), nullptr);
    EXPECT_FALSE(window.HasFooter());
    window.reject();  // no Cancel button: Escape does nothing
    EXPECT_TRUE(window.isVisible());
    window.Button(ide::mrOk)->click();
  });
  EXPECT_EQ(dialog.Execute(dbOk, diError, "Error", "Failed", "", "", "", ""), ide::mrOk);
  // The same TDialog gave true above, so a tick left over from the first run would show here.
  EXPECT_FALSE(dialog.GetVerifyResult());
}

TEST(Dialog, EscapeAnswersCancelWhenTheDialogHasCancel) {
  TDialog dialog;
  // No button is clicked: reject alone has to end Execute.
  OnNextDialog([](TDialogWindow& window) { window.reject(); });
  EXPECT_EQ(dialog.Execute(dbOk | dbCancel, diInformation, "Warning", "Continue?", "", "", "", ""),
            ide::mrCancel);
}

}  // namespace
}  // namespace vel::designer
