// TEditorControl: the text control of an editor window, on QScintilla. It keeps the file's bytes
// as they are (Latin-1 at the Qt edge, line ends untouched), reports inserted and deleted lines,
// carries the fold model (the fold strip, hidden lines and the collapsed-line box and hint are
// derived from it), the bookmark marks 0 to 9 and the markers the editor window paints.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/common/EditorControlOptions.h"
#include "ide/editor/FoldModel.h"

namespace vel::ide {

// Marker numbers of the control.
enum TMarkerNumber : int {
  mnBookmark0 = 0,        // .. 9: the bookmark marks
  mnGutterPicture0 = 10,  // .. 15: the gutter pictures 0 to 5 (2 unused); 1 (execution) on top
  mnLineColour0 = 16,     // .. 20: line backgrounds, by TLineColoring - 1
};

// The control's line (from 0) of a line numbered from 1.
constexpr int Line0(int32_t line) {
  return line - 1;
}

// Margins, left to right.
enum TMargin : int { mgMarkers = 0, mgLineNumbers = 1, mgFolds = 2 };

class TEditorControl final : public QsciScintilla {
  Q_OBJECT

 public:
  static constexpr int BookmarkCount = 10;
  static constexpr int TabBlanks = 8;  // the blanks each tab of a loaded file becomes
  static constexpr int FoldStripWidth = 12;
  static constexpr int MarkerMarginWidth = 20;

  explicit TEditorControl(QWidget* parent = nullptr);

  // The text as bytes. Setting it starts a new history and clears the modified state; it is not
  // reported as a change, and markers and fold regions stay where they are.
  std::string TextBytes() const;
  void SetTextBytes(std::string_view bytes);
  // Puts the bytes in place of the text as one undo step and clears the modified state: lines
  // that differ are replaced in place and lines are added or removed only where the line counts
  // differ, so markers stay on their lines as with an edit.
  void ReplaceTextKeepingLines(std::string_view bytes);
  int LineCount() const;
  std::string LineText(int32_t line) const;  // from 1, without the line end
  // Replaces the text of a line (its line end stays).
  void ReplaceLineText(int32_t line, std::string_view text);

  // The selected bytes, and their replacement (the selection becomes empty after the new text).
  std::string SelectedBytes() const;
  void ReplaceSelectionBytes(std::string_view text);
  // The line end that new lines get.
  std::string_view EolText() const;

  // The text differs from the last save point, or was marked modified.
  bool Modified() const;
  void SetModified(bool modified);

  // Lines and columns from 1; columns count bytes.
  int32_t CaretLine() const;
  int32_t CaretColumn() const;
  // A column past the line's end stands at its end. Without `scroll` the view stays.
  void SetCaret(int32_t line, int32_t column, bool scroll = true);
  int32_t TopRow() const;  // first screen row shown, from 1
  void SetTopRow(int32_t row);
  int32_t LinesInWindow() const;

  // Folding.
  TFoldModel& Folds() { return FFolds; }
  const TFoldModel& Folds() const { return FFolds; }
  bool FoldingEnabled() const { return FFoldingEnabled; }
  void SetFoldingEnabled(bool enabled);
  bool ShowIndentGuides = false;
  // Derives the fold strip and the hidden lines from the model: of every line, or of the lines
  // first..last (from 1) when only they can differ from it.
  void ApplyFolds();
  void ApplyFolds(int32_t first, int32_t last);
  int32_t RowToLine(int32_t row) const { return FFolds.RowToLine(row); }
  int32_t LineToRow(int32_t line) const { return FFolds.LineToRow(line); }
  // The fold strip's toggle of the region bound to the line.
  void ToggleFoldAt(int32_t line);
  // The fold and unfold commands: the outermost region at the caret's line.
  void FoldAtCaret(bool collapse);
  void ExpandFoldsAt(int32_t line);
  // The hint of the collapsed region that starts on the line; empty when there is none.
  std::vector<std::string> CollapsedHint(int32_t line) const;

  // Bookmark marks 0..9; the line of a mark is 0 when it is not placed.
  void SetBookMark(int number, int32_t line);
  void ClearBookMark(int number);
  int32_t BookMarkLine(int number) const;

  // The caret line's highlight (off on coloured lines whatever this says) and its colour.
  void SetActiveLine(bool visible, const QColor& colour);
  bool ActiveLineVisible() const { return FActiveLineVisible; }
  QColor ActiveLineColour() const;

  // The gutter's colours: with a gradient the marker and number strips take its start colour and
  // the fold strip its end colour, without one both take the start colour; the line numbers and
  // the fold strip's lines take the font colour.
  struct TGutterColours {
    QColor From{Qt::white};
    QColor To{Qt::white};
    QColor Font{Qt::black};
    bool Gradient = false;
  };
  void SetGutterColours(const TGutterColours& colours);
  const TGutterColours& GutterColours() const { return FGutter; }

  // Font (of every highlighter style too), tabs, right edge, gutter strips, carets, insert mode,
  // wrapping and behaviour.
  void SetOptions(const TEditorControlOptions& options);
  const TEditorControlOptions& Options() const { return FOptions; }

  // Markers drawn by the editor window.
  void SetLineMarkers(int32_t line, const std::vector<int>& gutterPictures, int lineColour);
  void ClearLineMarkers();

  // Lines inserted in front of line `first`, or deleted from `first` on (the rule of
  // ShiftMarkerLine); the fold regions have followed already.
  std::function<void(int32_t first, int32_t count)> OnLinesInserted;
  std::function<void(int32_t first, int32_t count)> OnLinesDeleted;
  std::function<void()> OnChange;  // after every change of the text
  std::function<void(int number)> OnPlaceBookmark;
  std::function<void(int number)> OnClearBookmark;
  // A press in the gutter's marker strip or line numbers, with the text line.
  std::function<void(int32_t line, int margin)> OnGutterClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetUpMargins();
  void SetUpFoldStrip();
  void TextModified(int position, int type, int linesAdded);
  void MarginPressed(int margin, int line);
  void DwellStarted(int x, int y);
  void UpdateCaretLine();
  void UpdateCaretStyle();
  // The painted lines, top to bottom: text line, top and height in pixels.
  struct TPaintedLine {
    int32_t Line;
    int Top, Height;
  };
  std::vector<TPaintedLine> PaintedLines() const;
  int32_t LineAtY(int y) const;
  bool ExpandBeforeKey(const QKeyEvent& event);
  QRect CollapsedBoxRect(int32_t line) const;
  void PaintCollapsedBoxes(class QPainter& painter, const std::vector<TPaintedLine>& painted) const;
  void PaintIndentGuides(class QPainter& painter, const std::vector<TPaintedLine>& painted) const;
  void ScheduleApplyFolds(int32_t first, int32_t last);

  TFoldModel FFolds;
  bool FFoldingEnabled = true;
  bool FForcedModified = false;
  bool FApplyPending = false;
  int32_t FApplyFirst = 0, FApplyLast = 0;  // the lines the pending application covers
  bool FLoading = false;
  std::array<int, BookmarkCount> FBookmarkHandles{};
  bool FActiveLineVisible = true;
  TGutterColours FGutter;
  TEditorControlOptions FOptions;
};

}  // namespace vel::ide
