// The editor's commands on its text: comment styles, commenting and uncommenting, the line
// comment toggle and block indentation, each one step of the undo history.
#include <QKeyEvent>
#include <algorithm>

#include "ide/editor/CommentText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/PairHighlighter.h"

namespace vel::ide {

namespace {

// Groups the control's changes into one undo step for its lifetime.
class TUndoStep {
 public:
  // The step is tied to scope, so the early returns in the commands below still close it.
  explicit TUndoStep(TEditorControl& control) : FControl(control) { FControl.beginUndoAction(); }
  ~TUndoStep() { FControl.endUndoAction(); }
  // A copy would end the same undo action a second time.
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

 private:
  TEditorControl& FControl;
};

}  // namespace

// The fields are filled from the looked-up marks, not from the argument, so an unknown style is
// stored as the one it fell back to and the number always fits the marks.
void TfrmEditor::SetCommentStyle(int style) {
  const TCommentStyle marks = CommentStyleOf(style);
  CommentStyle = marks.Style;
  CommentOpen = marks.Open;
  CommentClose = marks.Close;
}

// Without a selection the caret's line gets "//" whatever the comment style is; the style matters
// only for selected text.
void TfrmEditor::CommentSelection() {
  TUndoStep step(*FSrcEditor);
  if (!FSrcEditor->hasSelectedText()) {
    const int32_t line = FSrcEditor->CaretLine();
    FSrcEditor->ReplaceLineText(line, "//" + FSrcEditor->LineText(line));
    return;
  }
  const std::string selected = FSrcEditor->SelectedBytes();
  FSrcEditor->ReplaceSelectionBytes(CommentStyle == 1
                                        ? CommentLines(selected, FSrcEditor->EolText())
                                        : EncloseInComment(selected, CommentStyleOf(CommentStyle)));
}

void TfrmEditor::UncommentSelection() {
  TUndoStep step(*FSrcEditor);
  if (!FSrcEditor->hasSelectedText()) {
    const int32_t line = FSrcEditor->CaretLine();
    // A line that does not begin with "//" yields nothing, and then both the text and the caret
    // stay as they are.
    if (const std::optional<std::string> text = UncommentLine(FSrcEditor->LineText(line))) {
      FSrcEditor->ReplaceLineText(line, *text);
      FSrcEditor->SetCaret(line, 1, false);
    }
    return;
  }
  const std::string selected = FSrcEditor->SelectedBytes();
  // Line style rewrites the selection in any case; the enclosing styles replace it only when both
  // marks were found.
  if (CommentStyle == 1)
    FSrcEditor->ReplaceSelectionBytes(UncommentLines(selected, FSrcEditor->EolText()));
  else if (const std::optional<std::string> text = RemoveCommentMarks(selected, CommentStyleOf(CommentStyle)))
    FSrcEditor->ReplaceSelectionBytes(*text);
}

void TfrmEditor::ToggleLineComment() {
  const int32_t line = FSrcEditor->CaretLine();
  if (line < 1) return;
  {
    // The inner block closes the undo step before the caret moves and OnTextChanged runs, so
    // whatever the handler does is not grouped with the toggle.
    TUndoStep step(*FSrcEditor);
    FSrcEditor->ReplaceLineText(line, ToggledLineComment(FSrcEditor->LineText(line)));
  }
  // Moving on to the next line lets a repeated Ctrl+/ work down through consecutive lines.
  FSrcEditor->SetCaret(line + 1, 1);
  if (OnTextChanged) OnTextChanged(*this);
}

void TfrmEditor::IndentCode() {
  ShiftSelectedLines(true);
}

void TfrmEditor::OutdentCode() {
  ShiftSelectedLines(false);
}

// A selection that ends in the first column of a line leaves that line alone.
void TfrmEditor::ShiftSelectedLines(bool indent) {
  TUndoStep step(*FSrcEditor);
  if (!FSrcEditor->hasSelectedText()) {
    // With nothing selected this acts as the plain Tab or Shift+Tab key at the caret.
    FSrcEditor->SendScintilla(indent ? QsciScintillaBase::SCI_TAB : QsciScintillaBase::SCI_BACKTAB);
    return;
  }
  int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
  FSrcEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
  if (indexTo == 0 && lineTo > lineFrom) --lineTo;
  for (int line = lineFrom; line <= lineTo; ++line) {
    if (indent)
      FSrcEditor->indent(line);
    else
      FSrcEditor->unindent(line);
  }
}

// The flag is kept here and in the highlighter, so change it through this method to keep both
// equal.
void TfrmEditor::SetHighlightBeginEnd(bool on) {
  HighlightBeginEnd = on;
  FPairHighlighter->SetHighlightKeywords(on);
}

void TfrmEditor::SetHighlightBrackets(bool on) {
  HighlightBrackets = on;
  FPairHighlighter->SetHighlightBrackets(on);
}

// The pair's columns are text columns, its rows screen rows.
void TfrmEditor::SelectToMatchingPair() {
  const TPairHighlighter& pair = *FPairHighlighter;
  if (!pair.HasPair() || FSrcEditor->hasSelectedText() ||
      FSrcEditor->LineText(FSrcEditor->CaretLine()).empty())
    return;
  auto position = [this](int32_t row, int32_t column) {
    return FSrcEditor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                     static_cast<unsigned long>(FSrcEditor->RowToLine(row) - 1)) +
           column - 1;
  };
  const long first = position(pair.FirstRow, pair.FirstColumn);
  const long second = position(pair.SecondRow, pair.SecondColumn);
  // The pair may be stored in either order, hence min and max. The far end is extended by the
  // partner's length to take in its text: positions 10 and 50 with a partner of three bytes select
  // 10 to 53.
  FSrcEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                            static_cast<unsigned long>(std::min(first, second)),
                            std::max(first, second) + static_cast<long>(pair.PartnerText.size()));
}

// On a pair within one row the caret's column tells which end it stands on.
void TfrmEditor::GotoMatchingPair() {
  const TPairHighlighter& pair = *FPairHighlighter;
  const int32_t line = FSrcEditor->CaretLine();
  if (!pair.HasPair() || FSrcEditor->hasSelectedText() || FSrcEditor->LineText(line).empty()) return;
  // On different rows, being anywhere on the second row is enough. With both ends on one row, at
  // columns 4 and 9, only column 9 counts as the second end and jumps to 4; any other column jumps
  // to 9.
  const bool atSecond = FSrcEditor->LineToRow(line) == pair.SecondRow &&
                        (pair.FirstRow != pair.SecondRow || FSrcEditor->CaretColumn() == pair.SecondColumn);
  if (atSecond)
    FSrcEditor->SetCaret(FSrcEditor->RowToLine(pair.FirstRow), pair.FirstColumn);
  else
    FSrcEditor->SetCaret(FSrcEditor->RowToLine(pair.SecondRow), pair.SecondColumn);
}

// Returns true for a key it has acted on. Tab without a selection is not taken and gives false.
bool TfrmEditor::HandleCommandKey(const QKeyEvent& event) {
  const int key = event.key();
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && FSrcEditor->hasSelectedText()) {
    // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both outdent.
    if (key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier) != 0)
      OutdentCode();
    else
      IndentCode();
    return true;
  }
  if (key == Qt::Key_Slash && (event.modifiers() & Qt::ControlModifier) != 0) {
    ToggleLineComment();
    return true;
  }
  // Ctrl+digit jumps to that bookmark: the place left goes on the back stack first.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 &&
      (event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
          Qt::ControlModifier) {
    if (PushNavigationPoint)
      PushNavigationPoint(TNavigationDesc(FileName, FSrcEditor->CaretLine(), FSrcEditor->CaretColumn()));
    // The digit is the offset from Key_0, so Ctrl+3 asks for bookmark 3. A result of 0 or less
    // means no jump, yet the key still counts as handled.
    if (const int32_t line = FSrcEditor->BookMarkLine(key - Qt::Key_0); line > 0) {
      // Folds are opened first so that the caret does not land on a hidden line.
      FSrcEditor->ExpandFoldsAt(line);
      FSrcEditor->SetCaret(line, 1);
    }
    return true;
  }
  return false;
}

}  // namespace vel::ide
