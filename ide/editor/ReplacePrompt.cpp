/*
 * Runs one question of a prompting replace: PromptReplace places the dialog clear of the selected
 * match, runs it modally and turns its result into an action. The state passed in carries the
 * dialog's place from one match to the next.
 */
#include "ide/editor/ReplacePrompt.h"

#include <QDialog>
#include <QRect>

#include "ide/editor/EditorControl.h"
#include "platform/Format.h"

namespace vel::ide {

namespace {

QPoint ScreenPointOf(const TEditorControl& control, long position) {
  const auto x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const auto y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  return control.viewport()->mapToGlobal(QPoint(x, y));
}

}  // namespace

TReplaceAction ReplaceActionOf(int result) {
  // Closing the dialog by rejecting it gives 0 and so cancels.
  switch (result) {
    case 100:
      return TReplaceAction::raReplace;
    case 101:
      return TReplaceAction::raReplaceAll;
    case 102:
      return TReplaceAction::raSkip;
    default:
      return TReplaceAction::raCancel;
  }
}

std::string ReplaceQuestion(std::string_view search) {
  return Format("Do you want to replace this instance of '%s'?", {std::string(search)});
}

QPoint ReplacePromptPlace(QPoint place, QSize prompt, QPoint foundStart, QPoint foundEnd, int lineHeight,
                          bool backwards) {
  const QRect area(place, prompt);
  auto withinX = [&](QPoint p) { return p.x() >= area.left() && p.x() <= area.right(); };
  auto withinY = [&](QPoint p) { return p.y() >= area.top() && p.y() <= area.bottom(); };
  if ((withinX(foundStart) || withinX(foundEnd)) && (withinY(foundStart) || withinY(foundEnd)))
    place.setY(backwards ? foundEnd.y() + lineHeight : foundStart.y() - prompt.height());
  return place;
}

TReplaceAction PromptReplace(TEditorControl& control, QDialog& prompt, TReplacePromptState& state,
                             std::string_view replacement, int32_t line, int32_t column) {
  if (!state.Place)
    state.Place = ScreenPointOf(control, control.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, 0UL, 3L));
  const long start = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long end = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
  // The size must be settled before the frame is measured for the overlap test.
  prompt.adjustSize();
  prompt.move(ReplacePromptPlace(*state.Place, prompt.frameGeometry().size(), ScreenPointOf(control, start),
                                 ScreenPointOf(control, end), lineHeight, state.ReplaceBackwards));
  const TReplaceAction action = ReplaceActionOf(prompt.exec());
  state.LastReplaceAction = action;
  if (action == TReplaceAction::raReplaceAll) {
    state.ReplaceAllLine = line;
    // Forwards the caret ends behind the replacement: column 5 and five bytes give 10. Backwards
    // it stays at 5.
    state.ReplaceAllColumn =
        state.ReplaceBackwards ? column : column + static_cast<int32_t>(replacement.size());
  }
  // Read after the dialog closes, so a move by the user counts for the next match.
  state.Place = prompt.pos();
  return action;
}

}  // namespace vel::ide
