// The prompt of a prompting replace: its answers, its place beside the found text, and what it
// leaves for a "replace all".
#include "ide/editor/ReplacePrompt.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include "ide/editor/EditorControl.h"

namespace vel::ide {
namespace {

TEST(ReplacePrompt, MapsTheAnswers) {
  EXPECT_EQ(ReplaceActionOf(100), TReplaceAction::raReplace);
  EXPECT_EQ(ReplaceActionOf(101), TReplaceAction::raReplaceAll);
  EXPECT_EQ(ReplaceActionOf(102), TReplaceAction::raSkip);
  // Anything but the three button codes cancels. That includes 0 and 1, which QDialog uses for
  // Rejected and Accepted.
  for (int other : {0, 1, 99, 103, -1}) EXPECT_EQ(ReplaceActionOf(other), TReplaceAction::raCancel);
  EXPECT_EQ(ReplaceQuestion("PORTB"), "Do you want to replace this instance of 'PORTB'?");
}

TEST(ReplacePrompt, MovesOffTheFoundText) {
  const QPoint place(100, 100);
  const QSize prompt(300, 120);  // covers x 100..399, y 100..219
  struct TCase {
    QPoint Start, End;
    bool Backwards;
    QPoint Expected;
  };
  // Where the prompt would cover the text it moves up by its own height, 150 - 120 = 30, or for a
  // backward search down by one line height, 150 + 16 = 166. The x position stays at 100 in each
  // row.
  const TCase cases[] = {
      {{50, 300}, {90, 300}, false, {100, 100}},    // below the prompt
      {{500, 150}, {560, 150}, false, {100, 100}},  // right of it
      {{380, 150}, {420, 150}, false, {100, 30}},   // end outside, start inside: above
      {{150, 150}, {200, 150}, true, {100, 166}},   // backwards: one line below
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ReplacePromptPlace(place, prompt, c.Start, c.End, 16, c.Backwards), c.Expected);
}

TEST(ReplacePrompt, RemembersWhereAReplaceAllEndsAndWhereThePromptWas) {
  TEditorControl control;
  control.resize(400, 200);
  control.show();
  control.SetTextBytes("a := PORTB;\r\n");
  // Selects "PORTB", which starts at column 6 when counted from 1.
  control.setSelection(0, 5, 0, 10);
  QDialog prompt;
  prompt.resize(100, 40);
  TReplacePromptState state;
  // The timer has to be armed before PromptReplace, which returns only once the prompt is
  // answered. It then moves the prompt and answers it from inside.
  QTimer::singleShot(0, &prompt, [&] {
    prompt.move(prompt.pos() + QPoint(7, 0));
    prompt.done(101);
  });
  EXPECT_EQ(PromptReplace(control, prompt, state, "LATB", 1, 6), TReplaceAction::raReplaceAll);
  EXPECT_EQ(state.LastReplaceAction, TReplaceAction::raReplaceAll);
  EXPECT_EQ(state.ReplaceAllLine, 1);
  // Forward, the replace all ends behind the new text: column 6 plus the four letters of "LATB" is
  // 10.
  EXPECT_EQ(state.ReplaceAllColumn, 10);
  ASSERT_TRUE(state.Place.has_value());
  // The place is remembered as it was when the prompt closed, including the shift by 7 pixels.
  EXPECT_EQ(*state.Place, prompt.pos());

  state.ReplaceBackwards = true;
  QTimer::singleShot(0, &prompt, [&] { prompt.done(101); });
  PromptReplace(control, prompt, state, "LATB", 1, 6);
  // Backwards, the end is the start of the found text, so the length of the replacement plays no
  // part.
  EXPECT_EQ(state.ReplaceAllColumn, 6);
  QTimer::singleShot(0, &prompt, [&] { prompt.done(QDialog::Rejected); });
  EXPECT_EQ(PromptReplace(control, prompt, state, "LATB", 1, 6), TReplaceAction::raCancel);
}

}  // namespace
}  // namespace vel::ide
