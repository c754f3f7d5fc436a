// The folding side of the editor control: the fold strip and hidden lines derived from the fold
// model, the rules that open a collapsed block before an edit reaches it, and the collapsed-line
// box with its hint.
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"

namespace vel::ide {

void TEditorControl::SetUpFoldStrip() {
  setMarginType(mgFolds, SymbolMargin);
  setMarginMarkerMask(mgFolds, static_cast<int>(SC_MASK_FOLDERS));
  setMarginSensitivity(mgFolds, true);
  setMarginWidth(mgFolds, FoldStripWidth);
  struct TFolderMarker {
    int Number;
    MarkerSymbol Symbol;
  };
  constexpr TFolderMarker folderMarkers[] = {
      {SC_MARKNUM_FOLDEROPEN, BoxedMinus},          {SC_MARKNUM_FOLDER, BoxedPlus},
      {SC_MARKNUM_FOLDERSUB, VerticalLine},         {SC_MARKNUM_FOLDERTAIL, BottomLeftCorner},
      {SC_MARKNUM_FOLDEREND, BoxedPlusConnected},   {SC_MARKNUM_FOLDEROPENMID, BoxedMinusConnected},
      {SC_MARKNUM_FOLDERMIDTAIL, LeftSideSplitter},
  };
  for (const TFolderMarker& m : folderMarkers) {
    markerDefine(m.Symbol, m.Number);
    setMarkerForegroundColor(QColor(Qt::white), m.Number);
    setMarkerBackgroundColor(QColor(0x80, 0x80, 0x80), m.Number);
  }
  setFoldMarginColors(QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
}

void TEditorControl::SetFoldingEnabled(bool enabled) {
  FFoldingEnabled = enabled;
  setMarginWidth(mgFolds, enabled ? FoldStripWidth : 0);
  ApplyFolds();
}

void TEditorControl::ApplyFolds() {
  ApplyFolds(1, LineCount());
}

// Fold levels: the region depth of each line, with the header mark on lines that carry a
// region; a header is expanded unless its region is collapsed.
void TEditorControl::ApplyFolds(int32_t first, int32_t last) {
  FApplyPending = false;
  first = std::max(first, 1);
  last = std::min(last, LineCount());
  if (first > last) return;
  const auto at = [first](int32_t line) { return static_cast<std::size_t>(line - first); };
  const std::vector<int> depths = FFolds.FoldDepths(first, last);
  for (int32_t line = first; line <= last; ++line) {
    const TFoldRegion* bound = FFoldingEnabled ? FFolds.BoundRegion(line) : nullptr;
    const int depth = FFoldingEnabled ? depths[at(line)] : 0;
    const long level = (SC_FOLDLEVELBASE + depth) | (bound != nullptr ? SC_FOLDLEVELHEADERFLAG : 0);
    const auto line0 = static_cast<unsigned long>(Line0(line));
    if (SendScintilla(SCI_GETFOLDLEVEL, line0) != level) SendScintilla(SCI_SETFOLDLEVEL, line0, level);
    SendScintilla(SCI_SETFOLDEXPANDED, line0, static_cast<long>(bound == nullptr || !bound->Collapsed));
  }
  // Only the lines whose visibility changes are touched: showing every line and hiding the
  // collapsed stretches again costs much more in a long text with many of them.
  std::vector<bool> hidden(at(last) + 1, false);
  if (FFoldingEnabled)
    for (const auto& [from, to] : FFolds.HiddenRanges())
      for (int32_t line = std::max(from, first); line <= std::min(to, last); ++line) hidden[at(line)] = true;
  const auto wrong = [&](int32_t line) {  // shown where it should hide, or the other way round
    return (SendScintilla(SCI_GETLINEVISIBLE, static_cast<unsigned long>(Line0(line))) != 0) ==
           hidden[at(line)];
  };
  for (int32_t line = first; line <= last; ++line) {
    if (!wrong(line)) continue;
    const bool hide = hidden[at(line)];
    int32_t end = line;
    while (end < last && hidden[at(end) + 1] == hide && wrong(end + 1)) ++end;
    SendScintilla(hide ? SCI_HIDELINES : SCI_SHOWLINES, static_cast<unsigned long>(Line0(line)),
                  static_cast<long>(Line0(end)));
    line = end;
  }
  viewport()->update();
}

void TEditorControl::ToggleFoldAt(int32_t line) {
  TFoldRegion* region = FFolds.BoundRegion(line);
  if (!FFoldingEnabled || region == nullptr) return;
  region->Collapsed = !region->Collapsed;
  ApplyFolds();
}

void TEditorControl::FoldAtCaret(bool collapse) {
  TFoldRegion* region = FFolds.FoldRegionAt(RowToLine(LineToRow(CaretLine())));
  if (region == nullptr) return;
  region->Collapsed = collapse;
  ApplyFolds();
}

void TEditorControl::ExpandFoldsAt(int32_t line) {
  if (FFolds.ExpandFoldsAt(line)) ApplyFolds();
}

std::vector<std::string> TEditorControl::CollapsedHint(int32_t line) const {
  for (const TFoldRegion* r : FFolds.FoldRegions())
    if (r->StartLine == line && r->Collapsed)
      return TFoldModel::CollapsedHintLines(
          *r, [this](int32_t l) { return LineText(l); }, tabWidth());
  return {};
}

void TEditorControl::keyPressEvent(QKeyEvent* event) {
  if (ExpandBeforeKey(*event)) return;
  QsciScintilla::keyPressEvent(event);
  if (event->key() == Qt::Key_Insert) UpdateCaretStyle();
}

// A collapsed block opens before an edit would reach into it: typing on its start line opens
// it and types; a line break there, Delete at the end of the line before it, or Backspace at
// the start of the line after it only open it.
bool TEditorControl::ExpandBeforeKey(const QKeyEvent& event) {
  if (!FFoldingEnabled || FFolds.FoldRegions().empty() || isReadOnly()) return false;
  const int32_t line = CaretLine();
  const int key = event.key();
  const bool lineBreak = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool typing = !event.text().isEmpty() && event.text()[0].isPrint() &&
                      (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  bool consumed = false;
  bool opened = false;
  if (lineBreak || typing || key == Qt::Key_Tab) {
    opened = FFolds.ExpandFoldsStartingAt(line);
    consumed = opened && lineBreak;
  } else if (key == Qt::Key_Delete && !hasSelectedText() &&
             CaretColumn() > static_cast<int32_t>(LineText(line).size())) {
    const int32_t next = RowToLine(LineToRow(line) + 1);
    opened = FFolds.ExpandFoldsStartingAt(line);
    opened = FFolds.ExpandFoldsStartingAt(next) || opened;
    consumed = opened;
  } else if (key == Qt::Key_Backspace && !hasSelectedText() && CaretColumn() == 1 && line > 1 &&
             FFolds.IsLineHidden(line - 1)) {
    opened = FFolds.ExpandFoldsAt(line - 1);
    consumed = opened;
  }
  if (opened) ApplyFolds();
  return consumed;
}

QRect TEditorControl::CollapsedBoxRect(int32_t line) const {
  const auto line0 = static_cast<unsigned long>(Line0(line));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, line0);
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, line0);
  const int cell = static_cast<int>(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
  const int x = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, end)) + cell;
  const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start));
  const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, line0));
  return QRect(x, y + 1, 3 * cell, height - 2);
}

void TEditorControl::paintEvent(QPaintEvent* event) {
  QsciScintilla::paintEvent(event);
  if (!FFoldingEnabled || FFolds.FoldRegions().empty()) return;
  const std::vector<TPaintedLine> painted = PaintedLines();
  if (painted.empty()) return;
  QPainter painter(viewport());
  PaintCollapsedBoxes(painter, painted);
  if (ShowIndentGuides) PaintIndentGuides(painter, painted);
}

std::vector<TEditorControl::TPaintedLine> TEditorControl::PaintedLines() const {
  std::vector<TPaintedLine> painted;
  const long firstRow = SendScintilla(SCI_GETFIRSTVISIBLELINE);
  const long rows = SendScintilla(SCI_LINESONSCREEN) + 1;
  const int count = LineCount();
  for (long row = firstRow; row <= firstRow + rows; ++row) {
    const long line0 = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(row));
    if (line0 >= count || (!painted.empty() && line0 + 1 <= painted.back().Line)) break;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0));
    painted.push_back(
        {.Line = static_cast<int32_t>(line0) + 1,
         .Top = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start)),
         .Height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line0)))});
  }
  return painted;
}

namespace {

// The painted lines strictly inside (first, last), as a range of indexes [from, to).
std::pair<std::size_t, std::size_t> PaintedBetween(const auto& painted, int32_t first, int32_t last) {
  const auto below = [](const auto& p, int32_t line) { return p.Line < line; };
  const auto from = std::lower_bound(painted.begin(), painted.end(), first + 1, below);
  const auto to = std::lower_bound(from, painted.end(), last, below);
  return {static_cast<std::size_t>(from - painted.begin()), static_cast<std::size_t>(to - painted.begin())};
}

}  // namespace

void TEditorControl::PaintCollapsedBoxes(QPainter& painter, const std::vector<TPaintedLine>& painted) const {
  painter.setPen(QColor(0x80, 0x80, 0x80));
  for (const TFoldRegion* r : FFolds.FoldRegions()) {
    if (r->StartLine > painted.back().Line) break;
    if (!r->Collapsed) continue;
    const auto [from, to] = PaintedBetween(painted, r->StartLine - 1, r->StartLine + 1);
    if (from == to) continue;  // its start line is not painted
    const QRect box = CollapsedBoxRect(r->StartLine);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    for (int i = 1; i <= 3; ++i)
      painter.drawEllipse(QPoint(box.left() + i * box.width() / 4, box.center().y()), 1, 1);
  }
}

// A guide at the closing keyword's column on every line strictly inside a region; red while
// the caret stands in the region at or right of that column. One stroke per region over its
// painted lines: the painting costs the painted lines and the regions, not their product.
void TEditorControl::PaintIndentGuides(QPainter& painter, const std::vector<TPaintedLine>& painted) const {
  const int cell = static_cast<int>(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
  const int left = static_cast<int>(SendScintilla(
      SCI_POINTXFROMPOSITION, 0UL,
      SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line0(painted.front().Line)))));
  const int32_t caretLine = CaretLine();
  const int32_t caretColumn = CaretColumn();
  const int32_t last = painted.back().Line;
  for (const TFoldRegion* r : FFolds.FoldRegions()) {
    if (r->StartLine >= last) break;  // the regions stand in the order of their start lines
    const auto [from, to] = PaintedBetween(painted, r->StartLine, r->EndLine);
    if (from == to) continue;
    const bool active =
        caretColumn >= r->EndColumn - 1 && caretLine >= r->StartLine && caretLine <= r->EndLine;
    painter.setPen(active ? QColor(0xFF, 0x00, 0x00) : QColor(0xA0, 0xA0, 0xA0));
    const int x = left + (r->EndColumn - 1) * cell;
    painter.drawLine(x, painted[from].Top, x, painted[to - 1].Top + painted[to - 1].Height - 1);
  }
}

int32_t TEditorControl::LineAtY(int y) const {
  const long height = std::max(1L, SendScintilla(SCI_TEXTHEIGHT, 0UL));
  const long row = SendScintilla(SCI_GETFIRSTVISIBLELINE) + std::max(y, 0) / height;
  return static_cast<int32_t>(SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(row))) + 1;
}

// The pointer rests on a collapsed line's box in the fold strip or on its "..." box. Past a
// line's end Scintilla gives no text position: the line comes from the pointer's height.
void TEditorControl::DwellStarted(int x, int y) {
  if (!FFoldingEnabled) return;
  const int32_t line = LineAtY(y);
  if (line > LineCount()) return;
  const std::vector<std::string> hint = CollapsedHint(line);
  if (hint.empty()) return;
  const int stripLeft = marginWidth(mgMarkers) + marginWidth(mgLineNumbers);
  const bool onStrip = x >= stripLeft && x < stripLeft + marginWidth(mgFolds);
  if (!onStrip && !CollapsedBoxRect(line).contains(x, y)) return;
  QString text;
  for (const std::string& l : hint) text += ToQ(l).toHtmlEscaped() + "<br>";
  QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), "<pre style=\"margin:0\">" + text + "</pre>",
                     viewport());
}

}  // namespace vel::ide
