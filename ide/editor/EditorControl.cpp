/*
 * Wraps Scintilla's text control for callers that count lines and columns from 1, while Scintilla
 * counts from 0. Bookmarks, gutter pictures and line colours are markers in separate number
 * ranges, so each group can be cleared without the others and moves with its lines. A text change
 * comes in as a notification, shifts the fold regions, is reported to the owner and leaves the
 * fold display to a timer. The caret line's highlight depends on the caret and on the line
 * colours, so it is worked out again when either changes.
 */
#include "ide/editor/EditorControl.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <limits>

namespace vel::ide {

namespace {

// Scintilla leaves indicators 0 to 7 to the lexers, so a highlighter does not overwrite this one.
constexpr int TextColourIndicator = 8;
constexpr int GutterPictureSize = 14;
constexpr int GutterPictureCount = 6;
constexpr int LineColourCount = 5;
// Bits 0 to 15: 10 + 6 = 16, so the mask is 65535. It takes in the bookmarks and gutter pictures
// and leaves out the line colours from 16 on.
constexpr unsigned MarkerNumbersOfTheGutter = (1U << (mnGutterPicture0 + GutterPictureCount)) - 1;

// The gutter pictures: 0 executable line, 1 execution point, 3 breakpoint, 4 breakpoint on a
// line without code, 5 disabled breakpoint; 2 is not used.
QImage GutterPicture(int index) {
  // A new QImage has undefined pixels, so it is cleared before painting. An index without a case,
  // such as 2, gives the empty picture.
  QImage image(GutterPictureSize, GutterPictureSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF dot(2, 2, 10, 10);
  switch (index) {
    case 0:
      p.setBrush(QColor(0x00, 0x80, 0x00));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(5, 5, 4, 4));
      break;
    case 1: {
      p.setBrush(QColor(0x00, 0x00, 0xFF));
      p.setPen(QColor(0x00, 0x00, 0x80));
      const QPointF arrow[] = {{2, 4}, {8, 4}, {8, 1}, {13, 7}, {8, 13}, {8, 10}, {2, 10}};
      p.drawPolygon(arrow, 7);
      break;
    }
    case 3:
      p.setBrush(QColor(0xFF, 0x00, 0x00));
      p.setPen(QColor(0x80, 0x00, 0x00));
      p.drawEllipse(dot);
      break;
    case 4:
      p.setBrush(QColor(0x80, 0x00, 0x00));
      p.setPen(QColor(0x40, 0x00, 0x00));
      p.drawEllipse(dot);
      p.setPen(QPen(Qt::white, 1.5));
      p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
      p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
      break;
    case 5:
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.setPen(QColor(0x80, 0x80, 0x80));
      p.drawEllipse(dot);
      break;
    default:
      break;
  }
  return image;
}

QImage BookmarkPicture(int number) {
  QImage image(GutterPictureSize, GutterPictureSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setBrush(QColor(0x20, 0x40, 0xA0));
  p.setPen(QColor(0x10, 0x20, 0x60));
  p.drawRect(1, 1, 11, 12);
  QFont font = p.font();
  // A size in pixels keeps the digit inside the fixed picture whatever the screen's resolution.
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(1, 1, 12, 13), Qt::AlignCenter, QString::number(number));
  return image;
}

// Line backgrounds by colouring: execution (blue), error and breakpoint without code (maroon),
// enabled breakpoint (red), disabled breakpoint (grey text).
QColor LineBackground(int index) {
  // The index is the line colour less 1: line colour 4 comes here as 3 and belongs to marker 19.
  switch (index) {
    case 0:
      return QColor(0x00, 0x00, 0xFF);
    case 1:
    case 2:
      return QColor(0x80, 0x00, 0x00);
    case 3:
      return QColor(0xFF, 0x00, 0x00);
    default:
      return QColor(0x6D, 0x6D, 0x6D);
  }
}

}  // namespace

TEditorControl::TEditorControl(QWidget* parent) : QsciScintilla(parent) {
  // With one byte per character, Scintilla's positions are byte counts, on which the column
  // arithmetic below relies.
  setUtf8(false);
  setFont(QFont("Courier New", 10));
  setEdgeMode(EdgeLine);
  setEdgeColumn(80);
  setEdgeColor(QColor(0xC0, 0xC0, 0xC0));
  setCaretLineVisible(true);
  // Opaque: a translucent caret line would be laid over the text and the line colours.
  setCaretLineBackgroundColor(QColor(0xFF, 0xFF, 0xA0));
  setAutoIndent(true);
  setTabWidth(TabBlanks);
  FBookmarkHandles.fill(-1);
  SetUpMargins();
  SetUpFoldStrip();
  // This style recolours the text itself instead of underlining it: white stays readable on the
  // line colours.
  SendScintilla(SCI_INDICSETSTYLE, TextColourIndicator, INDIC_TEXTFORE);
  SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(TextColourIndicator), QColor(Qt::white));
  SendScintilla(SCI_SETMOUSEDWELLTIME, 500);
  // Only text changes are reported: a notice for every styled run, fold level and line state
  // costs more than the work it reports in a long text.
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            TextModified(position, type, linesAdded);
          });
  // The signal counts lines from 0, MarginPressed from 1.
  connect(this, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) { MarginPressed(margin, line + 1); });
  connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int, int x, int y) { DwellStarted(x, y); });
  connect(this, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateCaretLine(); });
}

void TEditorControl::SetUpMargins() {
  setMarginType(mgMarkers, SymbolMargin);
  setMarginWidth(mgMarkers, MarkerMarginWidth);
  // Scintilla paints a background marker across the text only when no visible margin has it in its
  // mask. So the line colours are in neither this mask nor that of the line numbers.
  setMarginMarkerMask(mgMarkers, static_cast<int>(MarkerNumbersOfTheGutter));
  setMarginSensitivity(mgMarkers, true);
  setMarginType(mgLineNumbers, NumberMargin);
  // The width is measured from the string: room for five digits.
  setMarginWidth(mgLineNumbers, QString("00000"));
  setMarginMarkerMask(mgLineNumbers, 0);
  setMarginSensitivity(mgLineNumbers, true);
  for (int i = 0; i < BookmarkCount; ++i) markerDefine(BookmarkPicture(i), mnBookmark0 + i);
  for (int i = 0; i < GutterPictureCount; ++i) markerDefine(GutterPicture(i), mnGutterPicture0 + i);
  for (int i = 0; i < LineColourCount; ++i) {
    markerDefine(Background, mnLineColour0 + i);
    setMarkerBackgroundColor(LineBackground(i), mnLineColour0 + i);
  }
}

std::string TEditorControl::TextBytes() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  // The pointer holds only until the text changes, so the bytes are copied at once. The explicit
  // length keeps zero bytes in the text.
  const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

void TEditorControl::SetTextBytes(std::string_view bytes) {
  const bool readOnly = isReadOnly();
  // Scintilla ignores changes to a read-only text, so the state is lifted for the load and put
  // back after it.
  setReadOnly(false);
  // While this is set TextModified returns at once: no fold region moves, no callback runs and no
  // fold update is scheduled.
  FLoading = true;
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
  FLoading = false;
  setReadOnly(readOnly);
  // Emptied after the load, or undo would bring back the previous text. SetModified then also
  // clears the forced flag, which the save point does not touch.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SetModified(false);
}

int TEditorControl::LineCount() const {
  return static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

std::string TEditorControl::LineText(int32_t line) const {
  if (line < 1 || line > LineCount()) return "";
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line0(line)));
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(Line0(line)));
  // One byte more than the text, for the zero that SCI_GETTEXTRANGE writes after it. A line from
  // position 10 to 13 needs 4 bytes and is cut back to 3.
  std::string text(static_cast<std::size_t>(end - start) + 1, '\0');
  SendScintilla(SCI_GETTEXTRANGE, start, end, text.data());
  text.resize(static_cast<std::size_t>(end - start));
  return text;
}

void TEditorControl::ReplaceLineText(int32_t line, std::string_view text) {
  if (line < 1 || line > LineCount()) return;
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line0(line)));
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(Line0(line)));
  // Replacing through the target leaves the selection alone as far as the edit allows, and the
  // edit can be undone. The end lies before the line end, so the line count stays unless the new
  // text has breaks.
  SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
  SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
}

std::string TEditorControl::SelectedBytes() const {
  const long start = SendScintilla(SCI_GETSELECTIONSTART);
  const long end = SendScintilla(SCI_GETSELECTIONEND);
  std::string text(static_cast<std::size_t>(end - start) + 1, '\0');
  SendScintilla(SCI_GETTEXTRANGE, start, end, text.data());
  text.resize(static_cast<std::size_t>(end - start));
  return text;
}

void TEditorControl::ReplaceSelectionBytes(std::string_view text) {
  // Read before the replacement, which can move the selection. With start 20 and 3 new bytes the
  // caret ends at 23; with nothing selected the text is simply inserted.
  const long start = SendScintilla(SCI_GETSELECTIONSTART);
  SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
  SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(SendScintilla(SCI_GETSELECTIONEND)));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
  SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start) + text.size());
}

std::string_view TEditorControl::EolText() const {
  // Follows the control's mode, which can differ from the line ends already in the text.
  switch (eolMode()) {
    case EolUnix:
      return "\n";
    case EolMac:
      return "\r";
    default:
      return "\r\n";
  }
}

bool TEditorControl::Modified() const {
  // The flag marks a text modified even when Scintilla stands at its save point. Undoing every
  // change does not clear it, only SetModified(false) does.
  return FForcedModified || SendScintilla(SCI_GETMODIFY) != 0;
}

void TEditorControl::SetModified(bool modified) {
  FForcedModified = modified;
  if (!modified) SendScintilla(SCI_SETSAVEPOINT);
}

int32_t TEditorControl::CaretLine() const {
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  return line + 1;
}

int32_t TEditorControl::CaretColumn() const {
  const long position = SendScintilla(SCI_GETCURRENTPOS);
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  // Counts bytes, so a tab is one column: position 25 in a line that starts at 20 is column 6.
  return static_cast<int32_t>(position -
                              SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))) +
         1;
}

void TEditorControl::SetCaret(int32_t line, int32_t column, bool scroll) {
  line = std::clamp(line, 1, LineCount());
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line0(line)));
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(Line0(line)));
  // For a line from 100 to 105, column 3 gives 102, column 9 stops at 105 and column 0 counts as
  // 1, giving 100.
  const long position = std::min(start + std::max(column, 1) - 1, end);
  // SCI_GOTOPOS scrolls the caret into view, SCI_SETEMPTYSELECTION does not; both drop the
  // selection.
  SendScintilla(scroll ? SCI_GOTOPOS : SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
}

int32_t TEditorControl::TopRow() const {
  // Rows count what is displayed, so lines hidden by a fold are left out; RowToLine gives the text
  // line.
  return static_cast<int32_t>(SendScintilla(SCI_GETFIRSTVISIBLELINE)) + 1;
}

void TEditorControl::SetTopRow(int32_t row) {
  SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(row, 1) - 1));
}

int32_t TEditorControl::LinesInWindow() const {
  return static_cast<int32_t>(SendScintilla(SCI_LINESONSCREEN));
}

void TEditorControl::SetBookMark(int number, int32_t line) {
  if (number < 0 || number >= BookmarkCount || line < 1 || line > LineCount()) return;
  // A number stands on one line at most, so its old mark goes first. Such a move is reported as a
  // placement only, without OnClearBookmark.
  SendScintilla(SCI_MARKERDELETEALL, mnBookmark0 + number);
  FBookmarkHandles[static_cast<std::size_t>(number)] = static_cast<int>(
      SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(Line0(line)), mnBookmark0 + number));
  if (OnPlaceBookmark) OnPlaceBookmark(number);
}

void TEditorControl::ClearBookMark(int number) {
  // A mark that is not placed returns here, so OnClearBookmark runs only for a mark that was
  // really removed.
  if (number < 0 || number >= BookmarkCount || BookMarkLine(number) == 0) return;
  SendScintilla(SCI_MARKERDELETEALL, mnBookmark0 + number);
  FBookmarkHandles[static_cast<std::size_t>(number)] = -1;
  if (OnClearBookmark) OnClearBookmark(number);
}

int32_t TEditorControl::BookMarkLine(int number) const {
  if (number < 0 || number >= BookmarkCount) return 0;
  // Asks Scintilla for the marker instead of a stored line, so the answer follows edits. The
  // search takes a bit mask: number 3 looks for bit 3, the value 8.
  const long line = SendScintilla(SCI_MARKERNEXT, 0UL, static_cast<long>(1L << (mnBookmark0 + number)));
  return line < 0 ? 0 : static_cast<int32_t>(line) + 1;
}

void TEditorControl::SetLineMarkers(int32_t line, const std::vector<int>& gutterPictures, int lineColour) {
  if (line < 1 || line > LineCount()) return;
  const auto line0 = static_cast<unsigned long>(Line0(line));
  // Adds to the markers already there, and Scintilla stacks a marker added twice. For a fresh
  // state ClearLineMarkers has to run first.
  for (int picture : gutterPictures) SendScintilla(SCI_MARKERADD, line0, mnGutterPicture0 + picture);
  if (lineColour <= 0) return;
  // Line colour 1 is marker 16 and 5 is marker 20; 0 has left above with the gutter pictures
  // alone.
  SendScintilla(SCI_MARKERADD, line0, mnLineColour0 + lineColour - 1);
  const long start = SendScintilla(SCI_POSITIONFROMLINE, line0);
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, line0);
  SendScintilla(SCI_SETINDICATORCURRENT, TextColourIndicator);
  // The third argument is a length, not an end position.
  SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
  UpdateCaretLine();
}

// One walk over the marked lines: deleting marker by marker walks every line of the text again
// for each of them.
void TEditorControl::ClearLineMarkers() {
  // Bits 10 to 20, 0x1FFC00. The bookmarks in bits 0 to 9 are left out and so survive.
  constexpr unsigned lineMarkers = (((1U << GutterPictureCount) - 1) << mnGutterPicture0) |
                                   (((1U << LineColourCount) - 1) << mnLineColour0);
  for (long line0 = SendScintilla(SCI_MARKERNEXT, 0UL, lineMarkers); line0 >= 0;) {
    const auto on =
        static_cast<unsigned>(SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line0))) & lineMarkers;
    // The line is read again after each deletion and left only when none of these markers remains,
    // as SCI_MARKERDELETE takes one copy at a time. With bits 10 and 19 set, 10 goes first, then
    // 19, then the search goes on from the next line.
    if (on == 0)
      line0 = SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(line0) + 1, lineMarkers);
    else
      SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(line0), std::countr_zero(on));
  }
  SendScintilla(SCI_SETINDICATORCURRENT, TextColourIndicator);
  // The whole text is cleared because edits may have moved the coloured ranges since they were
  // filled.
  SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
  UpdateCaretLine();
}

// The caret line's highlight would cover a coloured line's background: it stays off there.
void TEditorControl::UpdateCaretLine() {
  constexpr unsigned lineColours = ((1U << LineColourCount) - 1) << mnLineColour0;
  const auto line0 = static_cast<unsigned long>(Line0(CaretLine()));
  const bool coloured = (static_cast<unsigned long>(SendScintilla(SCI_MARKERGET, line0)) & lineColours) != 0;
  const bool visible = FActiveLineVisible && !coloured;
  // Runs at every caret move, so the control is touched only when the state really changes.
  // FActiveLineVisible keeps the wanted setting, and the highlight returns once the caret leaves a
  // coloured line.
  if (visible == (SendScintilla(SCI_GETCARETLINEVISIBLE) != 0)) return;
  setCaretLineVisible(visible);
}

// A change that adds or removes lines: the first line concerned is the changed line itself
// when the change starts in its first column, else the line after it.
void TEditorControl::TextModified(int position, int type, int linesAdded) {
  if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) == 0 || FLoading) return;
  const long line0 = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  const long column = position - SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0));
  const auto first = static_cast<int32_t>(line0) + 1 + (column > 0 ? 1 : 0);
  // Scintilla moves the levels and hidden lines of the lines after the change with them, as the
  // regions move: only the lines around the change can differ from the model, unless a region
  // opened or went.
  bool everyLine = false;
  // These flags come together with the insert or delete flag, so they pass the event mask. Undo
  // and redo can change text inside a collapsed region, which is opened here.
  if ((type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) != 0) {
    everyLine = FFolds.ExpandFoldsAt(static_cast<int32_t>(line0) + 1);
    everyLine = FFolds.ExpandFoldsAt(static_cast<int32_t>(line0) + 1 + std::max(linesAdded, 0)) || everyLine;
  }
  if (linesAdded != 0) {
    // The regions move before the callbacks, so a listener that asks the fold model sees the new
    // line numbers. Deletions are reported with a positive count.
    everyLine = FFolds.ShiftFoldRegions(first, linesAdded) || everyLine;
    if (linesAdded > 0 && OnLinesInserted) OnLinesInserted(first, linesAdded);
    if (linesAdded < 0 && OnLinesDeleted) OnLinesDeleted(first, -linesAdded);
  }
  if (everyLine)
    ScheduleApplyFolds(1, std::numeric_limits<int32_t>::max());
  else
    ScheduleApplyFolds(static_cast<int32_t>(line0),
                       static_cast<int32_t>(line0) + 2 + std::max(linesAdded, 0));
  if (OnChange) OnChange();
}

void TEditorControl::MarginPressed(int margin, int line) {
  // A press in the fold strip toggles the region and leaves the caret where it is.
  if (margin == mgFolds) {
    ToggleFoldAt(line);
    return;
  }
  // The caret moves first, so the handler already finds it on the pressed line.
  SetCaret(line, 1);
  if (OnGutterClick) OnGutterClick(line, margin);
}

// Folding work waits until Scintilla has finished the change it is reporting; the changes
// reported until then add their lines.
void TEditorControl::ScheduleApplyFolds(int32_t first, int32_t last) {
  if (FApplyPending) {
    // The ranges merge into one that spans both: 4 to 6 and 10 to 12 become 4 to 12.
    FApplyFirst = std::min(FApplyFirst, first);
    FApplyLast = std::max(FApplyLast, last);
    return;
  }
  FApplyPending = true;
  FApplyFirst = first;
  FApplyLast = last;
  // A zero delay runs on the next turn of the event loop, and with this as context the call is
  // dropped if the control is destroyed first. The bounds are read when the timer fires, so ranges
  // merged until then are covered.
  QTimer::singleShot(0, this, [this] {
    if (FApplyPending) ApplyFolds(FApplyFirst, FApplyLast);
  });
}

}  // namespace vel::ide
