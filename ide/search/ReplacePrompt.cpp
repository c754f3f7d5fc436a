/*
 * Places the replace prompt beside the found text, shows it and turns its result into a
 * TReplaceAction. The caller has to select the instance first, because the position comes from the
 * control's selection. TReplacePromptState carries the prompt's position from one instance to the
 * next and keeps the last answer, together with the caret position for a "Yes to all".
 */
#include "ide/search/ReplacePrompt.h"

#include <QRect>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/search/ReplaceDlg.h"
#include "platform/Format.h"

namespace vel::ide {

namespace {

// Scintilla gives the point relative to the text area, so it is mapped through the viewport to the
// screen coordinates that move() uses.
QPoint ScreenPoint(TEditorControl& control, long position) {
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  return control.viewport()->mapToGlobal(QPoint(x, y));
}

int LineHeight(TEditorControl& control) {
  return static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL, 0L));
}

}  // namespace

TReplaceAction AskReplaceInstance(TfrmReplaceDlg& prompt, TEditorControl& control, TReplacePromptState& state,
                                  const std::string& found, const std::string& replacement, int32_t line,
                                  int32_t column) {
  // Comes before the instruction, since a change of mode writes its own text into the labels.
  prompt.SetMode(1);
  prompt.SetInstruction(Format("Do you want to replace this instance of '%s'?", {found}));
  if (state.ReplaceLeft < 0) {
    const QPoint origin = ScreenPoint(control, control.positionFromLineIndex(0, 3));
    state.ReplaceLeft = origin.x();
    state.ReplaceTop = origin.y();
  }
  const long start = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long end = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  const QPoint from = ScreenPoint(control, start);
  const QPoint to = ScreenPoint(control, end);
  const QRect area(state.ReplaceLeft, state.ReplaceTop, prompt.width(), prompt.height());
  const auto inX = [&](const QPoint& p) { return p.x() >= area.left() && p.x() <= area.right(); };
  const auto inY = [&](const QPoint& p) { return p.y() >= area.top() && p.y() <= area.bottom(); };
  int top = state.ReplaceTop;
  // Tests both ends of the selection. When one is covered, the prompt goes above the text in a
  // forward search and below it in a backward one, away from where the search goes next. With the
  // text at y = 300 and a prompt 150 high, forward gives 150; backward with lines of 16 gives 316.
  if ((inX(from) || inX(to)) && (inY(from) || inY(to)))
    top = state.ReplaceBackwards ? to.y() + LineHeight(control) : from.y() - prompt.height();
  prompt.move(state.ReplaceLeft, top);
  const int answer = prompt.exec();
  // Read back after the dialog closes, so a prompt the user dragged stays there for the next
  // instance.
  state.ReplaceLeft = prompt.x();
  state.ReplaceTop = prompt.y();
  switch (answer) {
    case rdYes:
      state.LastReplaceAction = TReplaceAction::Replace;
      break;
    case rdYesToAll:
      state.LastReplaceAction = TReplaceAction::ReplaceAll;
      break;
    case rdNo:
      state.LastReplaceAction = TReplaceAction::Skip;
      break;
    // Also takes the result of a dialog closed without a button.
    default:
      state.LastReplaceAction = TReplaceAction::Cancel;
  }
  if (state.LastReplaceAction == TReplaceAction::ReplaceAll) {
    state.ReplaceAllLine = line;
    // A forward replace goes on behind the inserted text: column 10 with a replacement of 3 bytes
    // gives 13. A backward one stays at 10.
    state.ReplaceAllColumn =
        state.ReplaceBackwards ? column : column + static_cast<int32_t>(replacement.size());
  }
  return state.LastReplaceAction;
}

}  // namespace vel::ide
