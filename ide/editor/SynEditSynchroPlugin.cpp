/*
 * Lets the user edit all occurrences of a word within a selected block at once. A selection change
 * starts a timer, the timer hands the selected bytes to a worker, and the worker's queued notice
 * decides whether the gutter button shows. EnterMode waits for the worker and selects the first
 * group; from then on the event filter sends keys through HandleModeKey to Edit, and EditGroup
 * writes the change into each occurrence of the group. FEditing marks the plugin's own changes so
 * that the editor's signals do not end the mode or start a pass. FGroup and FOccurrence point into
 * the worker's container, so they must be cleared whenever it is reset.
 */
#include "ide/editor/SynEditSynchroPlugin.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/TokenizerThread.h"

namespace vel::ide {

namespace {

// Separate indicator numbers let the block, the frames and the current group overlap and be filled
// independently.
constexpr int BlockIndicator = 13;
constexpr int FrameIndicator = 14;
constexpr int GroupIndicator = 15;
// Alpha out of 255, so the fills cover the background at about 38 percent.
constexpr int Opacity = 96;
constexpr int ButtonLeft = 20;
constexpr int ButtonWidth = 16;
// While a pass still runs, its end is looked for again after this many milliseconds.
constexpr int BusyRecheck = 5;

// Two linked frames; the pressed picture is drawn inverted.
QPixmap GutterPicture(bool pressed) {
  QPixmap picture(ButtonWidth, ButtonWidth);
  picture.fill(pressed ? QColor(0x40, 0x40, 0x40) : QColor(Qt::transparent));
  QPainter painter(&picture);
  painter.setPen(QPen(pressed ? QColor(Qt::white) : QColor(0x20, 0x60, 0xC0), 1.5));
  painter.drawRect(2, 2, 6, 5);
  painter.drawRect(8, 9, 6, 5);
  painter.drawLine(5, 7, 5, 11);
  painter.drawLine(5, 11, 8, 11);
  return picture;
}

// Rejects keys that carry no text, such as the arrows, and control characters such as the one
// Enter brings, so that these are left to the editor.
bool IsPlainText(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

}  // namespace

TSynEditSynchroPlugin::TSynEditSynchroPlugin(TEditorControl& editor)
    : QObject(&editor), FEditor(editor), FThread(std::make_unique<TTokenizerThread>()) {
  setObjectName("SynchroPlugin");
  // The notice is queued to this object, so TokenizerNotified runs in the plugin's own thread
  // whichever thread calls OnDone.
  FThread->OnDone = [this] {
    QMetaObject::invokeMethod(
        this, [this] { TokenizerNotified(); }, Qt::QueuedConnection);
  };

  FButton = new QToolButton(FEditor.viewport());
  FButton->setObjectName("SynchroButton");
  FButton->setAccessibleName("Synchronous editing");
  FButton->setToolTip("Synchronous editing");
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setAutoRaise(true);
  FButton->setCheckable(true);
  QIcon icon;
  icon.addPixmap(GutterPicture(false), QIcon::Normal, QIcon::Off);
  icon.addPixmap(GutterPicture(true), QIcon::Normal, QIcon::On);
  FButton->setIcon(icon);
  FButton->hide();
  connect(FButton, &QToolButton::clicked, this, [this] {
    if (FMode)
      ExitMode();
    else
      EnterMode();
    // A click toggles a checkable button by itself, but EnterMode can decline; the button is set
    // back to the real state.
    FButton->setChecked(FMode);
  });

  FSelectionTimer = new QTimer(this);
  FSelectionTimer->setSingleShot(true);
  // With an interval of zero the timer fires once pending events are handled, so a burst of
  // selection changes ends in one pass.
  FSelectionTimer->setInterval(0);
  connect(FSelectionTimer, &QTimer::timeout, this, [this] {
    if (FMode) return;
    if (FEditor.hasSelectedText()) {
      StartTokenizing();
    } else {
      // The selection is gone, so the results for it are dropped and the button hides.
      FThread->Reset();
      FReady = false;
      PlaceButton();
    }
  });
  connect(&FEditor, &QsciScintilla::selectionChanged, this, [this] { SelectionChanged(); });
  connect(&FEditor, &QsciScintilla::cursorPositionChanged, this, [this] {
    if (FMode && !FEditing) FollowCaret();
  });
  connect(&FEditor, &QsciScintilla::textChanged, this, [this] { TextChanged(); });
  connect(FEditor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceButton(); });

  // Block and group are filled boxes drawn beneath the text without an outline; the frame
  // indicator below is an outline only.
  for (int indicator : {BlockIndicator, GroupIndicator}) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, indicator,
                          QsciScintillaBase::INDIC_STRAIGHTBOX);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, indicator, Opacity);
    // The explicit types pick the integer overload of SendScintilla; a plain 0 could also be taken
    // for a pointer.
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, static_cast<unsigned long>(indicator),
                          0L);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, indicator, 1);
  }
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, FrameIndicator, QsciScintillaBase::INDIC_BOX);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, FrameIndicator, 255);
  // The filter sees the keys before the editor does, which lets the mode take them over.
  FEditor.installEventFilter(this);
}

// The control is gone when its children go: only the worker is stopped here.
TSynEditSynchroPlugin::~TSynEditSynchroPlugin() {
  FThread.reset();
}

// The mode ends first because its groups belong to results that the reset discards.
// SelectionChanged then has the current selection scanned again under the new setting.
void TSynEditSynchroPlugin::SetCaseSensitive(bool caseSensitive) {
  ExitMode();
  FCaseSensitive = caseSensitive;
  FThread->Reset();
  FThread->SetCaseSensitive(caseSensitive);
  FReady = false;
  PlaceButton();
  SelectionChanged();
}

// The words count from the next pass on; none is started here.
void TSynEditSynchroPlugin::SetExcludedWords(const std::vector<std::string>& words) {
  FThread->Reset();
  FThread->SetExcludedWords(words);
}

// Lines and columns are 1-based and columns count bytes: on a line that starts at position 100,
// column 5 is position 104.
long TSynEditSynchroPlugin::PositionOf(int32_t line, int32_t column) const {
  return FEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                               static_cast<unsigned long>(line - 1)) +
         column - 1;
}

// The inverse of PositionOf: position 104 on a line that starts at 100 gives column 5.
void TSynEditSynchroPlugin::LineColumnOf(long position, int32_t& line, int32_t& column) const {
  const long line0 =
      FEditor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  line = static_cast<int32_t>(line0 + 1);
  column = static_cast<int32_t>(
      position -
      FEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0)) + 1);
}

bool TSynEditSynchroPlugin::InBlock(int32_t line, int32_t column) const {
  const TBlock& b = FBlock;
  if (line < b.BeginLine || line > b.EndLine) return false;
  if (b.BeginLine == b.EndLine) return column >= b.BeginColumn && column <= b.EndColumn;
  if (line == b.BeginLine) return column >= b.BeginColumn;
  if (line == b.EndLine) return column <= b.EndColumn;
  return true;
}

// Tells whether the selection is still the one the last pass was started for.
bool TSynEditSynchroPlugin::SelectionIsBlock() const {
  TBlock selection;
  LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), selection.BeginLine,
               selection.BeginColumn);
  LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), selection.EndLine,
               selection.EndColumn);
  return selection.BeginLine == FBlock.BeginLine && selection.BeginColumn == FBlock.BeginColumn &&
         selection.EndLine == FBlock.EndLine && selection.EndColumn == FBlock.EndColumn;
}

void TSynEditSynchroPlugin::StartTokenizing() {
  // A pending timer would start a second pass for the same selection.
  FSelectionTimer->stop();
  LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), FBlock.BeginLine,
               FBlock.BeginColumn);
  LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), FBlock.EndLine,
               FBlock.EndColumn);
  FReady = false;
  FThread->Reset();
  FThread->SetText(FEditor.SelectedBytes());
  // The worker gets the block's start along with the bytes, so the positions it reports are places
  // in the document and can go straight into PositionOf.
  FThread->SetStart(FBlock.BeginLine, FBlock.BeginColumn);
  FThread->Start();
  PlaceButton();
}

void TSynEditSynchroPlugin::SelectionChanged() {
  // Inside the mode the block stays fixed, and the plugin's own selection changes must not start a
  // pass.
  if (FMode || FEditing) return;
  FReady = false;
  FSelectionTimer->start();
  PlaceButton();
}

// The worker only posts; what it found is read here once it is idle.
void TSynEditSynchroPlugin::TokenizerNotified() {
  if (FMode) return;
  if (FThread->Busy()) {
    QTimer::singleShot(BusyRecheck, this, [this] { TokenizerNotified(); });
    return;
  }
  // The result is offered only if no newer selection waits for its pass, something was found, and
  // the selection is still the scanned one.
  FReady = !FSelectionTimer->isActive() && FThread->Count() > 0 && SelectionIsBlock();
  PlaceButton();
}

// A change that is not an edit of the mode ends it (Enter, a line comment, ...).
void TSynEditSynchroPlugin::TextChanged() {
  if (FEditing) return;
  if (FMode)
    ExitMode();
  else
    SelectionChanged();
}

void TSynEditSynchroPlugin::EnterMode() {
  if (FMode || FEditor.isReadOnly() || !FEditor.hasSelectedText()) return;
  // A shortcut can arrive before the pass for the current selection has run or been reported, so
  // it is started here when needed.
  if (FSelectionTimer->isActive() || !SelectionIsBlock() || !FReady) StartTokenizing();
  // Blocks until the worker is done, since the container is read directly from here on.
  FThread->WaitIdle();
  if (FThread->Count() == 0) return;
  // Set before SelectGroup, because DrawIndicators draws only while the mode is on.
  FMode = true;
  FReady = true;
  SelectGroup(0);
  PlaceButton();
}

// One undo afterwards restores the block as it was before the first edit.
void TSynEditSynchroPlugin::ExitMode() {
  if (!FMode) return;
  // The undo action opened by the first edit must be closed here, or later typing would join it.
  if (FUndoOpen) {
    FEditor.endUndoAction();
    FUndoOpen = false;
  }
  FMode = false;
  FReady = false;
  // The reset discards the tokens that FGroup and FOccurrence point to, so both are cleared right
  // after it.
  FThread->Reset();
  FGroup = nullptr;
  FOccurrence = nullptr;
  FGroupIndex = -1;
  FBlock = {};
  ClearIndicators();
  PlaceButton();
}

// Wraps around: with three groups, index 2 is followed by 0, and PreviousGroup goes from 0 to 2.
void TSynEditSynchroPlugin::NextGroup() {
  if (FMode) SelectGroup(FGroupIndex + 1 < FThread->Count() ? FGroupIndex + 1 : 0);
}

void TSynEditSynchroPlugin::PreviousGroup() {
  if (FMode) SelectGroup(FGroupIndex > 0 ? FGroupIndex - 1 : FThread->Count() - 1);
}

// The group's first occurrence is selected, the caret at its end.
void TSynEditSynchroPlugin::SelectGroup(int index) {
  FGroupIndex = index;
  FGroup = FThread->Container().Value(index);
  FOccurrence = FGroup->Occurrences.front();
  const long start = PositionOf(FOccurrence->Line, FOccurrence->Column);
  // The selection change raises caret and selection signals; with the flag set they are ignored.
  FEditing = true;
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
                        start + FOccurrence->Length());
  FEditing = false;
  DrawIndicators();
}

// Inside the block the group under the caret becomes current; outside it the mode ends.
void TSynEditSynchroPlugin::FollowCaret() {
  const int32_t line = FEditor.CaretLine();
  const int32_t column = FEditor.CaretColumn();
  if (!InBlock(line, column)) {
    ExitMode();
    return;
  }
  TTokenPos* occurrence = FThread->Container().FindAt(line, column);
  // Between two occurrences the last group stays current.
  if (occurrence == nullptr || occurrence == FOccurrence) return;
  FOccurrence = occurrence;
  // Another occurrence of the same group needs no redraw, since the whole group is already marked.
  if (occurrence->Value == FGroup) return;
  FGroup = occurrence->Value;
  // NextGroup and PreviousGroup count from this index, so it has to follow the caret.
  for (int i = 0; i < FThread->Count(); ++i)
    if (FThread->Container().Value(i) == FGroup) FGroupIndex = i;
  DrawIndicators();
}

bool TSynEditSynchroPlugin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &FEditor || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
    return QObject::eventFilter(watched, event);
  const auto& key = *static_cast<QKeyEvent*>(event);
  const bool shortcut = QKeySequence(key.keyCombination()) == Shortcut;
  if (event->type() == QEvent::ShortcutOverride) {
    // Qt sends ShortcutOverride before it triggers a shortcut. Accepting it makes the key arrive
    // as a normal key press, so that a menu action for Undo or Paste, for example, does not take
    // it from the mode.
    if (!shortcut && !(FMode && IsModeKey(key))) return false;
    event->accept();
    return true;
  }
  if (shortcut) {
    if (FMode)
      ExitMode();
    else
      EnterMode();
    return true;
  }
  return FMode && HandleModeKey(key);
}

// Lists the keys of HandleModeKey that an application shortcut might claim; a new command key
// there belongs here too. Plain typed characters are not listed.
bool TSynEditSynchroPlugin::IsModeKey(const QKeyEvent& event) const {
  const int key = event.key();
  return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Backspace ||
         key == Qt::Key_Delete || event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
         event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut);
}

bool TSynEditSynchroPlugin::HandleModeKey(const QKeyEvent& event) {
  const int key = event.key();
  // The keypad flag is removed so that Delete on the keypad counts as an unmodified key.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (key == Qt::Key_Escape) {
    ExitMode();
  } else if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
    // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, so both are accepted.
    PreviousGroup();
  } else if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
    NextGroup();
  } else if (event.matches(QKeySequence::Undo)) {
    Undo();
  } else if (event.matches(QKeySequence::Redo)) {
    // no redo inside the mode
  } else if (event.matches(QKeySequence::Paste)) {
    Edit(TEdit::Insert, FromQ(QApplication::clipboard()->text()));
  } else if (event.matches(QKeySequence::Cut)) {
    Edit(TEdit::Cut, "");
  } else if (key == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
    Edit(TEdit::DeleteBack, "");
  } else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
    Edit(TEdit::DeleteForward, "");
  } else if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 &&
             IsPlainText(event.text())) {
    Edit(TEdit::Insert, FromQ(event.text()));
  } else {
    // The editor handles the remaining keys: arrows move the caret, and a key that changes the
    // text ends the mode through TextChanged.
    return false;
  }
  return true;
}

// Leaving the mode first closes the open undo action, so one undo takes back all edits made in the
// mode. The new pass starts at once and stops the timer that the undo may have started.
void TSynEditSynchroPlugin::Undo() {
  ExitMode();
  FEditor.undo();
  StartTokenizing();
}

// The edit offset is the caret's (or the selection's) place in the occurrence under the caret; a
// selection must lie within that occurrence.
void TSynEditSynchroPlugin::Edit(TEdit kind, std::string_view text) {
  const int32_t line = FEditor.CaretLine();
  const int32_t column = FEditor.CaretColumn();
  if (!InBlock(line, column)) return;
  // Makes the group under the caret current before EditGroup changes it.
  FollowCaret();
  TTokenPos* occurrence = FThread->Container().FindAt(line, column);
  if (occurrence == nullptr) return;
  FOccurrence = occurrence;
  const int32_t length = occurrence->Length();
  // The offset holds for every occurrence of the group: caret column 7 in an occurrence at column
  // 5 gives 2.
  int32_t from = column - occurrence->Column;
  int32_t to = from;
  if (FEditor.hasSelectedText()) {
    int32_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), startLine, startColumn);
    LineColumnOf(FEditor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), endLine, endColumn);
    if (startLine != occurrence->Line || endLine != occurrence->Line || startColumn < occurrence->Column ||
        endColumn > occurrence->Column + length)
      return;
    // With a selection, Backspace, Delete and Cut all remove just the selected range.
    from = startColumn - occurrence->Column;
    to = endColumn - occurrence->Column;
  } else if (kind == TEdit::Cut || (kind == TEdit::DeleteBack && from == 0) ||
             (kind == TEdit::DeleteForward && from == length)) {
    return;
  } else if (kind == TEdit::DeleteBack) {
    // With the caret at offset 2 the range becomes 1 to 2, the place before the caret; Delete
    // takes 2 to 3 instead.
    --from;
  } else if (kind == TEdit::DeleteForward) {
    ++to;
  }
  // A line break would move the occurrences below it.
  if (text.find_first_of("\r\n") != std::string_view::npos) return;
  // The clipboard is filled only after all checks have passed and before the selected text is
  // removed.
  if (kind == TEdit::Cut) QApplication::clipboard()->setText(ToQ(FEditor.SelectedBytes()));
  EditGroup(from, to, kind == TEdit::Insert ? text : std::string_view());
}

// Replaces the bytes from offset from up to to in each occurrence of the current group and keeps
// the stored positions in step with the text.
void TSynEditSynchroPlugin::EditGroup(int32_t from, int32_t to, std::string_view text) {
  if (from == to && text.empty()) return;
  FEditing = true;
  // Opened at the first edit and left open until ExitMode, so the edits of one stay in the mode
  // undo together.
  if (!FUndoOpen) {
    FEditor.beginUndoAction();
    FUndoOpen = true;
  }
  // The change in length per occurrence: three bytes in place of two give 1, deleting one byte
  // gives -1.
  const auto delta = static_cast<int32_t>(text.size()) - (to - from);
  TTokenContainer& container = FThread->Container();
  for (TTokenPos* occurrence : FGroup->Occurrences) {
    const long start = PositionOf(occurrence->Line, occurrence->Column) + from;
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(start + to - from));
    // The length is passed along, so the text needs no terminating null; an empty view may have a
    // null pointer, hence the literal.
    FEditor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()),
                          text.empty() ? "" : text.data());
    // Must come before the next occurrence is located: with occurrences at columns 1 and 10 of a
    // line, one inserted byte puts the second at column 11.
    container.ShiftLine(occurrence->Line, occurrence->Column, delta);
    // Grows once per occurrence on the last line, so two of them with a delta of 1 move the
    // block's end by 2.
    if (occurrence->Line == FBlock.EndLine) FBlock.EndColumn += delta;
  }
  FGroup->Text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
  // Puts the caret behind the new text in the current occurrence: at column 10 with offset 2 and
  // one byte typed, it lands on column 13.
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                        static_cast<unsigned long>(PositionOf(FOccurrence->Line, FOccurrence->Column) + from +
                                                   static_cast<long>(text.size())));
  FEditing = false;
  DrawIndicators();
}

void TSynEditSynchroPlugin::ClearIndicators() {
  // The whole document is cleared, so no mark is left behind wherever edits have moved the text.
  const long length = FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  for (int indicator : {BlockIndicator, FrameIndicator, GroupIndicator}) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
  }
}

void TSynEditSynchroPlugin::DrawIndicators() {
  ClearIndicators();
  if (!FMode) return;
  // The colours are set at each drawing, so a changed value shows the next time.
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(BlockIndicator),
                        SelBlockColor);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(FrameIndicator),
                        TokenRectColor);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(GroupIndicator),
                        TokenFillColor);
  auto fill = [this](int indicator, long start, long end) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                          end - start);
  };
  fill(BlockIndicator, PositionOf(FBlock.BeginLine, FBlock.BeginColumn),
       PositionOf(FBlock.EndLine, FBlock.EndColumn));
  for (const std::unique_ptr<TTokenPos>& position : FThread->Container().Positions()) {
    const long start = PositionOf(position->Line, position->Column);
    fill(FrameIndicator, start, start + position->Length());
    // The current group gets its fill in addition to the frame that each occurrence has.
    if (position->Value == FGroup) fill(GroupIndicator, start, start + position->Length());
  }
}

// On the block's first line when it shows, on the top line when the block begins above the view
// and reaches into it.
void TSynEditSynchroPlugin::PlaceButton() {
  FButton->setChecked(FMode);
  if (!FReady || (!FMode && !FEditor.hasSelectedText())) {
    FButton->hide();
    return;
  }
  // Folded or wrapped lines make display lines differ from document lines, so the block's lines
  // are converted before they are compared with the view.
  auto displayLine = [this](int32_t line) {
    return FEditor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE,
                                 static_cast<unsigned long>(line - 1));
  };
  const long first = FEditor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const long rows = FEditor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  const long begin = displayLine(FBlock.BeginLine);
  long row = -1;
  if (begin >= first && begin < first + rows)
    row = begin - first;
  else if (begin < first && displayLine(FBlock.EndLine) >= first)
    row = 0;
  if (row < 0) {
    FButton->hide();
    return;
  }
  const int height = static_cast<int>(FEditor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
  FButton->setGeometry(ButtonLeft, static_cast<int>(row) * height, ButtonWidth, height);
  FButton->show();
}

}  // namespace vel::ide
