// The prompt of a prompting replace, asked for each match: where it goes so that it does not cover
// the found text, and what its answer tells the replace to do. The replace command owns the
// dialog and its question; the editor window keeps the state between matches.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QDialog;

namespace vel::ide {

class TEditorControl;

enum class TReplaceAction : uint8_t { raReplace, raReplaceAll, raSkip, raCancel };

// The prompt's result: 100 replace, 101 replace all, 102 skip, anything else cancel.
TReplaceAction ReplaceActionOf(int result);

// "Do you want to replace this instance of '<search>'?"
std::string ReplaceQuestion(std::string_view search);

// The prompt's top-left corner on the screen: `place`, unless the prompt there would cover the
// start or the end of the found text (both given as the top-left of their character on the screen);
// then it moves above the text, or below it when the search runs backwards.
QPoint ReplacePromptPlace(QPoint place, QSize prompt, QPoint foundStart, QPoint foundEnd, int lineHeight,
                          bool backwards);

// Kept per editor window between the matches of a replace.
struct TReplacePromptState {
  std::optional<QPoint> Place;  // where the user left the prompt; first at column 4 of line 1
  bool ReplaceBackwards = false;
  TReplaceAction LastReplaceAction = TReplaceAction::raCancel;
  // After "replace all": where the caret goes when the replace has finished (lines and columns
  // from 1).
  int32_t ReplaceAllLine = 0;
  int32_t ReplaceAllColumn = 0;
};

// Asks the prepared prompt, modally, about the match the control has selected at (line, column),
// placed beside it; records the answer and the prompt's final place in `state`.
TReplaceAction PromptReplace(TEditorControl& control, QDialog& prompt, TReplacePromptState& state,
                             std::string_view replacement, int32_t line, int32_t column);

}  // namespace vel::ide
