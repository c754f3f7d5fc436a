// The replace prompt's two modes, its instruction's line break, and the editor search engines.
#include "ide/search/ReplaceDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/search/EditorSearch.h"
#include "ide/search/SearchText.h"

namespace vel::ide {
namespace {

// Follows one prompt from mode 1, which offers the choices, to mode 0, which hides Yes and the
// check box and turns Cancel into "&Ok".
TEST(ReplacePrompt, ModesAndTheInstructionsLineBreak) {
  TfrmReplaceDlg prompt;
  EXPECT_EQ(prompt.Mode(), 1);
  EXPECT_FALSE(prompt.Button(rdYes)->isHidden());
  EXPECT_EQ(prompt.Button(rdCancel)->text(), "&Cancel");
  EXPECT_EQ(prompt.lblContent()->text(), "Select one of the available options.");
  prompt.SetInstruction("Do you want to replace this instance of 'x'?");
  EXPECT_FALSE(prompt.lblInstruction()->text().contains('\n'));
  // A short instruction stays on one line and leaves the window at its minimum width.
  EXPECT_EQ(prompt.width(), TfrmReplaceDlg::MinimumWidth);
  const std::string wide = "Do you want to replace this instance of '" + std::string(80, 'w') + "'?";
  prompt.SetInstruction(wide);
  // The break goes before the quoted text, which stays whole; with 80 wide letters it still needs
  // a wider window.
  EXPECT_EQ(prompt.lblInstruction()->text(),
            ToQ("Do you want to replace this instance of \n'" + std::string(80, 'w') + "'?"));
  EXPECT_GT(prompt.width(), TfrmReplaceDlg::MinimumWidth);

  // With the box unticked ShowSummary returns -1 and leaves the prompt in mode 1, so the test has
  // to switch to mode 0 itself.
  prompt.ShowResultsBox()->setChecked(false);
  EXPECT_EQ(prompt.ShowSummary("Search finished.", "Found 1, replaced 0 instances.", false), -1);
  EXPECT_EQ(prompt.Mode(), 1);
  prompt.SetMode(0);
  EXPECT_EQ(prompt.Button(rdCancel)->text(), "&Ok");
  EXPECT_TRUE(prompt.Button(rdYes)->isHidden());
  EXPECT_TRUE(prompt.ShowResultsBox()->isHidden());
  EXPECT_EQ(prompt.lblInstruction()->text(), "Search finished.");
}

TEST(EditorSearchEngines, PlainRegularExpressionWholeWordsAndSelection) {
  TEditorControl control;
  // The first line takes offsets 0 to 12 and its line end 13, so "portb_x" starts at 14 and the
  // second "PORTB" at 25.
  control.SetTextBytes("PORTB.0 := 1;\nportb_x := PORTB;\n");
  const std::string text = control.TextBytes();
  // Searches the whole text from `from` and turns a missing match into -1, which no real offset
  // can be.
  const auto find = [&](const char* pattern, uint8_t options, bool regex, int from) {
    const std::optional<TTextMatch> m =
        FindTextMatch(text, {pattern, options, regex}, from, 0, static_cast<int>(text.size()));
    return m ? m->Start : -1;
  };
  // Starting at 1 passes over the match at 0.
  EXPECT_EQ(find("portb", 0, false, 1), 14);
  EXPECT_EQ(find("portb", ssoMatchCase, false, 1), 14);
  EXPECT_EQ(find("PORTB", ssoMatchCase, false, 1), 25);
  // "portb" at 14 is followed by an underscore and so is no whole word.
  EXPECT_EQ(find("portb", ssoWholeWord, false, 1), 25);
  // Backwards from 25, the match that starts at 25 does not count.
  EXPECT_EQ(find("portb", ssoBackwards, false, 25), 14);
  EXPECT_EQ(find("P.RTB\\.\\d", 0, true, 0), 0);
  EXPECT_EQ(find("(", 0, true, 0), -1);  // an invalid expression finds nothing

  // Columns 0 to 7 of the second line cover exactly "portb_x". The group captures "portb", so
  // "$1_y" gives "portb_y".
  control.setSelection(1, 0, 1, 7);
  const TReplaceCounts counts = ReplaceInEditor(
      control, {"(\\w+)_x", ssoReplaceAll | ssoSelectedOnly | ssoEntireScope, true}, "$1_y", {});
  EXPECT_EQ(counts.Found, 1);
  EXPECT_EQ(counts.Replaced, 1);
  EXPECT_EQ(control.TextBytes(), "PORTB.0 := 1;\nportb_y := PORTB;\n");
}

}  // namespace
}  // namespace vel::ide
