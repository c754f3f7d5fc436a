// The folding side of the editor control: the fold strip and hidden lines derived from the fold
// model, the rules that open a collapsed block before an edit reaches it, and the collapsed-line
// box with its hint.
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"

namespace vel::ide {

namespace {

constexpr int Line0(int32_t line) {
  return line - 1;
}

}  // namespace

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

// Fold levels: the region depth of each line, with the header mark on lines that carry a
// region; a header is expanded unless its region is collapsed.
void TEditorControl::ApplyFolds() {
  FApplyPending = false;
  const int count = LineCount();
  const std::vector<int> depths = FFolds.FoldDepths(count);
  for (int32_t line = 1; line <= count; ++line) {
    const TFoldRegion* bound = FFoldingEnabled ? FFolds.BoundRegion(line) : nullptr;
    const int depth = FFoldingEnabled ? depths[static_cast<std::size_t>(line)] : 0;
    const long level = (SC_FOLDLEVELBASE + depth) | (bound != nullptr ? SC_FOLDLEVELHEADERFLAG : 0);
    const auto line0 = static_cast<unsigned long>(Line0(line));
    if (SendScintilla(SCI_GETFOLDLEVEL, line0) != level) SendScintilla(SCI_SETFOLDLEVEL, line0, level);
    SendScintilla(SCI_SETFOLDEXPANDED, line0, static_cast<long>(bound == nullptr || !bound->Collapsed));
  }
  SendScintilla(SCI_SHOWLINES, 0UL, static_cast<long>(count - 1));
  if (FFoldingEnabled)
    for (const auto& [first, last] : FFolds.HiddenRanges())
      if (first <= count)
        SendScintilla(SCI_HIDELINES, static_cast<unsigned long>(Line0(first)),
                      static_cast<long>(Line0(std::min(last, count))));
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
  QPainter painter(viewport());
  PaintCollapsedBoxes(painter);
  if (ShowIndentGuides) PaintIndentGuides(painter);
}

void TEditorControl::PaintCollapsedBoxes(QPainter& painter) const {
  painter.setPen(QColor(0x80, 0x80, 0x80));
  for (const TFoldRegion* r : FFolds.FoldRegions()) {
    if (!r->Collapsed || FFolds.IsLineHidden(r->StartLine) || r->StartLine > LineCount()) continue;
    const QRect box = CollapsedBoxRect(r->StartLine);
    if (!box.intersects(viewport()->rect())) continue;
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    for (int i = 1; i <= 3; ++i)
      painter.drawEllipse(QPoint(box.left() + i * box.width() / 4, box.center().y()), 1, 1);
  }
}

// A guide at the closing keyword's column on every line strictly inside a region; red while
// the caret stands in the region at or right of that column.
void TEditorControl::PaintIndentGuides(QPainter& painter) const {
  const int cell = static_cast<int>(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
  const int32_t caretLine = CaretLine();
  const int32_t caretColumn = CaretColumn();
  for (const TFoldRegion* r : FFolds.FoldRegions()) {
    const bool active =
        caretColumn >= r->EndColumn - 1 && caretLine >= r->StartLine && caretLine <= r->EndLine;
    painter.setPen(active ? QColor(0xFF, 0x00, 0x00) : QColor(0xA0, 0xA0, 0xA0));
    for (int32_t line = r->StartLine + 1; line < r->EndLine && line <= LineCount(); ++line) {
      if (FFolds.IsLineHidden(line)) continue;
      const auto line0 = static_cast<unsigned long>(Line0(line));
      const long start = SendScintilla(SCI_POSITIONFROMLINE, line0);
      const int x =
          static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, start)) + (r->EndColumn - 1) * cell;
      const int y = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start));
      const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, line0));
      if (y + height < 0 || y > viewport()->height()) continue;
      painter.drawLine(x, y, x, y + height - 1);
    }
  }
}

void TEditorControl::DwellStarted(int position, int x, int y) {
  if (!FFoldingEnabled || position < 0) return;
  const auto line =
      static_cast<int32_t>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))) + 1;
  const std::vector<std::string> hint = CollapsedHint(line);
  if (hint.empty() || !CollapsedBoxRect(line).contains(x, y)) return;
  QString text;
  for (const std::string& l : hint) text += ToQ(l).toHtmlEscaped() + "<br>";
  QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), "<pre style=\"margin:0\">" + text + "</pre>",
                     viewport());
}

}  // namespace vel::ide
