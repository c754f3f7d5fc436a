// The replace prompt of an editor: where TfrmReplaceDlg shows for each instance, and how its
// answer maps to the replace's action.
#pragma once

#include <cstdint>
#include <string>

#include "ide/search/EditorSearch.h"

namespace vel::ide {

class TEditorControl;
class TfrmReplaceDlg;

// What one editor remembers of its prompts.
struct TReplacePromptState {
  int ReplaceLeft = -1;  // screen position of the prompt; -1 until the first prompt
  int ReplaceTop = -1;
  int32_t ReplaceAllColumn = 0;  // the caret after a "Yes to all" answer
  int32_t ReplaceAllLine = 0;
  bool ReplaceBackwards = false;
  TReplaceAction LastReplaceAction = TReplaceAction::Skip;
};

// Asks about the instance at (line, column), selected in the control; the prompt is moved off
// the found text when it would cover it.
TReplaceAction AskReplaceInstance(TfrmReplaceDlg& prompt, TEditorControl& control, TReplacePromptState& state,
                                  const std::string& found, const std::string& replacement, int32_t line,
                                  int32_t column);

}  // namespace vel::ide
