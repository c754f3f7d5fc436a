/*
 * Shows two texts side by side, shades their differences and lets the user copy lines across, edit
 * and save. Everything hangs on one rule: pane line k, counted from 0, belongs to record k of the
 * comparison, so a change in the number of lines breaks the pairing until Refresh rebuilds both
 * panes with filler lines. Edits reach Changed, which repaints and reports; code that rewrites the
 * panes itself raises FSuppressChange first and repaints once at the end. Scrolling either pane
 * passes through Sync, which guards itself against the echo from the other pane.
 */
#include "designer/comparelist/MergeEdits.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "designer/merge/InlineDiff.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::designer {

namespace {

using Sci = QsciScintillaBase;

// On Scintilla's scale of 0 to 255. Line markers and character indicators share it, so the
// character shade lies over the line shade without hiding the text.
constexpr int ShadeAlpha = 96;
constexpr int FirstCharIndicator = 8;  // the container indicators
constexpr std::string_view SourceChangedText = "Source changed, can not merge. Refresh compare before continuing ";

// Colours are written $BBGGRR.
QColor FromBgr(uint32_t bgr) {
  // The low byte is red: 0xFFAAAA gives red AA, green AA, blue FF, a light blue. The top byte is
  // not masked, so a value has to fit in 24 bits.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>(bgr >> 16));
}

// Line shades by kind: add, delete, modify.
constexpr std::array<uint32_t, 4> LineShades{0, 0xFFAAAA, 0xAAAAFF, 0xAAFFAA};
// Character shades: the line shade with its middle byte cleared.
constexpr uint32_t CharShade(TChangeKind kind) {
  // For example 0xFFAAAA becomes 0xFF00AA: the same hue family, but stronger than the line around
  // it. The numeric value of the kind is the index, so the table has to follow the order of the
  // enumeration.
  return LineShades[static_cast<std::size_t>(kind)] & 0xFF00FF;
}

// The kind's own number serves as marker number, and CreatePane shifts by it to build the margin
// mask.
int Marker(TChangeKind kind) {
  return static_cast<int>(kind);
}

// Kinds 1, 2 and 3 get indicators 8, 9 and 10, clear of the lower numbers that lexers may use.
int CharIndicator(TChangeKind kind) {
  return FirstCharIndicator + static_cast<int>(kind) - 1;
}

// The highlighter's colours from the colour file beside the program: section "Colours", a key
// per style description, the value "#RRGGBB" with ",bold" optional.
void LoadColours(QsciLexer& lexer) {
  TIniFile file(ide::FromQ(QCoreApplication::applicationDirPath()) + "/MergeEditor.col");
  // Without a readable colour file the lexer keeps its built-in colours.
  if (!FileExists(file.FileName()) || !file.Load()) return;
  for (int style = 0; style < 128; ++style) {
    // A style number the lexer does not use has an empty description and so no key to look up.
    const QString description = lexer.description(style);
    if (description.isEmpty()) continue;
    const QString value = ide::ToQ(file.ReadString("Colours", ide::FromQ(description), ""));
    if (value.isEmpty()) continue;
    const QStringList parts = value.split(',');
    // The two parts count separately: a colour that does not parse leaves the old one, yet ",bold"
    // after it still applies.
    if (const QColor colour(parts[0].trimmed()); colour.isValid()) lexer.setColor(colour, style);
    if (parts.size() > 1 && parts[1].trimmed() == "bold") {
      // Starts from the style's present font, so family and size stay and just the weight changes.
      QFont font = lexer.font(style);
      font.setBold(true);
      lexer.setFont(font, style);
    }
  }
}

// Counted from 0, like the records.
int CaretLine(const QsciScintilla* pane) {
  int line = 0, index = 0;
  pane->getCursorPosition(&line, &index);
  return line;
}

int LineStart(QsciScintilla* pane, int line) {
  return static_cast<int>(pane->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

// Scintilla's line end position lies before the line break, so the break is not counted. The panes
// hold one byte per character, which lets callers use this byte count as a column.
int LineLength(QsciScintilla* pane, int line) {
  return static_cast<int>(pane->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))) -
         LineStart(pane, line);
}

// QScintilla returns the line with its break, which has to go before texts are compared or saved.
// Latin-1 keeps one byte per character, so offsets found in this string fit the pane's positions.
std::string LineText(QsciScintilla* pane, int line) {
  QString text = pane->text(line);
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  return text.toLatin1().toStdString();
}

TStringList PaneLines(QsciScintilla* pane) {
  TStringList lines;
  // Scintilla reports one line even for an empty document. Returning no lines instead lets Refresh
  // tell an empty pane from one that holds a single empty line among others.
  if (pane->length() == 0) return lines;
  for (int i = 0; i < pane->lines(); ++i) lines.Add(LineText(pane, i));
  return lines;
}

// Breaks go between lines, not after the last: three lines get two breaks and the pane counts
// three lines again. A trailing break would add a line that has no record.
void SetPaneLines(QsciScintilla* pane, const TStringList& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  pane->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

TfrmMergeEdits::TfrmMergeEdits(QWidget* parent)
    : QWidget(parent),
      FLeftHeader(new QLineEdit(this)),
      FRightHeader(new QLineEdit(this)),
      FLeft(CreatePane("LeftSynEdit")),
      FRight(CreatePane("RightSynEdit")) {
  setObjectName("frmMergeEdits");
  setWindowTitle("Merge Source");
  FLeftHeader->setReadOnly(true);
  FRightHeader->setReadOnly(true);
  auto* header = new QHBoxLayout;
  header->addWidget(FLeftHeader, 1);
  header->addWidget(FRightHeader, 1);
  auto* panes = new QHBoxLayout;
  panes->setSpacing(2);
  panes->addWidget(FLeft, 1);
  panes->addWidget(FRight, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(header);
  layout->addLayout(panes, 1);
}

TfrmMergeEdits::~TfrmMergeEdits() = default;

// Builds one pane completely before connecting any signal. The constructor calls this while FLeft
// and FRight are still being set, so a handler running during the set-up would reach for a pane
// that does not exist yet.
QsciScintilla* TfrmMergeEdits::CreatePane(const char* name) {
  auto* pane = new QsciScintilla(this);
  pane->setObjectName(name);
  // One byte per character: LineLength, LineStart and the character runs in Shade mix byte
  // positions with columns and would drift apart in UTF-8 mode.
  pane->setUtf8(false);
  pane->setEolMode(QsciScintilla::EolUnix);
  auto* lexer = new QsciLexerCPP(pane);
  QFont font("Courier New");
  font.setPointSize(10);
  lexer->setDefaultFont(font);
  // Has to come before LoadColours: this sets the font of all styles and would wipe out the bold
  // ones.
  lexer->setFont(font);
  LoadColours(*lexer);
  pane->setLexer(lexer);
  pane->setMarginType(0, QsciScintilla::NumberMargin);
  pane->setMarginWidth(0, "000000");
  // Line shades draw in the text only when a margin takes them: the hidden margin 1 does, so the
  // gutter is never shaded.
  pane->setMarginWidth(1, 0);
  pane->setMarginMarkerMask(0, 0);
  pane->setMarginMarkerMask(1, (1 << Marker(TChangeKind::ckAdd)) | (1 << Marker(TChangeKind::ckDelete)) |
                                   (1 << Marker(TChangeKind::ckModify)));
  pane->setMarginMarkerMask(2, 0);
  for (TChangeKind kind : {TChangeKind::ckAdd, TChangeKind::ckDelete, TChangeKind::ckModify}) {
    pane->markerDefine(QsciScintilla::Background, Marker(kind));
    pane->setMarkerBackgroundColor(FromBgr(LineShades[static_cast<std::size_t>(kind)]), Marker(kind));
    pane->SendScintilla(Sci::SCI_MARKERSETALPHA, static_cast<unsigned long>(Marker(kind)), ShadeAlpha);
    const auto indicator = static_cast<unsigned long>(CharIndicator(kind));
    pane->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator, Sci::INDIC_STRAIGHTBOX);
    pane->SendScintilla(Sci::SCI_INDICSETFORE, indicator, FromBgr(CharShade(kind)));
    pane->SendScintilla(Sci::SCI_INDICSETALPHA, indicator, ShadeAlpha);
    pane->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, indicator, ShadeAlpha);
    // Drawn beneath the text, so the characters keep their syntax colours.
    pane->SendScintilla(Sci::SCI_INDICSETUNDER, indicator, 1);
  }
  // Key and focus events of both panes arrive in eventFilter.
  pane->installEventFilter(this);
  connect(pane, &QsciScintilla::textChanged, this, [this] { Changed(); });
  connect(pane, &QsciScintilla::modificationChanged, this, [this](bool) { NotifyState(); });
  // A caret move can scroll the pane, so the other one follows at once.
  connect(pane, &QsciScintilla::cursorPositionChanged, this, [this, pane](int, int) {
    Sync(pane);
    NotifyState();
  });
  connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, pane](int) { Sync(pane); });
  connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, pane](int) { Sync(pane); });
  return pane;
}

// The comparison must outlive its use here, and its records should be filled by now because Shade
// reads them immediately. Null removes the shading.
void TfrmMergeEdits::SetDiff(TDiff* diff) {
  FDiff = diff;
  Shade();
}

void TfrmMergeEdits::LoadFiles(const std::string& leftFile, const std::string& rightFile) {
  FLeftFileName = leftFile;
  FRightFileName = rightFile;
  FLeftHeader->setText(ide::ToQ(leftFile));
  FRightHeader->setText(ide::ToQ(rightFile));
  // The panes are filled one after the other. Without this, the first setText would leave them
  // with different line counts and Changed would raise FSourceChanged.
  FSuppressChange = true;
  for (auto [pane, file] : {std::pair{FLeft, &leftFile}, std::pair{FRight, &rightFile}}) {
    TStringList lines;
    lines.LoadFromFile(*file);
    SetPaneLines(pane, lines);
    // The text as loaded is the unmodified state, and undo cannot go back behind it to an empty
    // pane.
    pane->setModified(false);
    pane->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  }
  FSuppressChange = false;
  Shade();
}

QsciScintilla* TfrmMergeEdits::FocusedPane() const {
  if (FRight->hasFocus()) return FRight;
  return FLeft->hasFocus() ? FLeft : nullptr;
}

// Unlike FocusedPane this never gives null: with no pane passed in and no focus it falls back to
// the left one.
QsciScintilla* TfrmMergeEdits::PickPane(QsciScintilla* pane) const {
  if (pane != nullptr) return pane;
  return FRight->hasFocus() ? FRight : FLeft;
}

// Answers ckNone without a comparison and for an index outside it, so callers can probe a line
// before touching FDiff.
TChangeKind TfrmMergeEdits::Kind(int index) const {
  if (FDiff == nullptr || index < 0 || index >= FDiff->Count()) return TChangeKind::ckNone;
  return FDiff->Record(index).Kind;
}

// Needs a comparison and a valid index; callers check both. The line stops being a difference for
// shading and navigation, and FCopied makes Refresh available.
void TfrmMergeEdits::MarkCopied(int index) {
  TCompareRec record = FDiff->Record(index);
  record.Kind = TChangeKind::ckNone;
  FDiff->SetRecord(index, record);
  FCopied = true;
}

bool TfrmMergeEdits::eventFilter(QObject* watched, QEvent* event) {
  auto* pane = qobject_cast<QsciScintilla*>(watched);
  if (pane == nullptr || (pane != FLeft && pane != FRight)) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Drops flags such as the keypad one, which arrow keys may carry; the exact comparisons with
    // Alt or Ctrl+Alt would fail on them.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (event->type() == QEvent::ShortcutOverride) {
      // The pane's own keys come before the compare list's shortcuts of the same keys.
      const bool own = key->key() == Qt::Key_F5 || (key->key() == Qt::Key_W && modifiers == Qt::ControlModifier) ||
                       ((modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::ControlModifier)) &&
                        (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
                         key->key() == Qt::Key_Down));
      // Accepting the override makes Qt send the key to the pane as an ordinary KeyPress, which
      // comes back through this filter and lands in HandleKey.
      if (own) event->accept();
      return own;
    }
    // A handled key stops here, so the editor does not also move its caret or type.
    if (HandleKey(pane, key->key(), modifiers)) return true;
  } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // FocusedPane may answer differently now. The event itself goes on to the pane.
    NotifyState();
  }
  return QWidget::eventFilter(watched, event);
}

// True means the key belongs to this editor, even when nothing came of it, as with a blocked copy
// or a refresh that is not due. F5 counts with whatever modifiers.
bool TfrmMergeEdits::HandleKey(QsciScintilla* pane, int key, Qt::KeyboardModifiers modifiers) {
  const bool alt = modifiers == Qt::AltModifier;
  const bool ctrlAlt = modifiers == (Qt::AltModifier | Qt::ControlModifier);
  if (key == Qt::Key_F5) {
    Refresh();
  } else if (key == Qt::Key_W && modifiers == Qt::ControlModifier) {
    Save();
  } else if (key == Qt::Key_Down && alt) {
    GoToNextDifference(pane);
  } else if (key == Qt::Key_Up && alt) {
    GoToPreviousDifference(pane);
  } else if (key == Qt::Key_Left && (alt || ctrlAlt)) {
    // The arrow names the target, whichever pane has the focus: Left copies from the right pane
    // into the left, Right the other way. CopyBlock takes the line from the source's caret.
    if (!CopyBlocked()) CopyBlock(FLeft, FRight, ctrlAlt);
  } else if (key == Qt::Key_Right && (alt || ctrlAlt)) {
    if (!CopyBlocked()) CopyBlock(FRight, FLeft, ctrlAlt);
  } else {
    return false;
  }
  return true;
}

// Once the line counts differ, record k may describe another line than the one at k, and a copy
// would overwrite the wrong text. The flag stays up until Refresh.
bool TfrmMergeEdits::CopyBlocked() const {
  if (!FSourceChanged) return false;
  ide::Dialogs().AskWarning(SourceChangedText, "", "");
  return true;
}

void TfrmMergeEdits::CopyBlock(QsciScintilla* target, QsciScintilla* source, bool singleLine) {
  const int first = CaretLine(source);
  // Read before the loop, since MarkCopied resets the records as it goes. Kind also covers a
  // missing comparison, so FDiff can be used below.
  const TChangeKind kind = Kind(first);
  if (kind == TChangeKind::ckNone || first >= target->lines()) return;
  int last = first;
  for (int k = first; k < FDiff->Count() && FDiff->Record(k).Kind == kind; ++k) {
    MarkCopied(k);
    last = k;
    if (singleLine) break;
  }
  FSuppressChange = true;
  CopyLines(target, source, first, last);
  FSuppressChange = false;
  Shade();
  NotifyState();
}

void TfrmMergeEdits::CopyAll(bool toRight) {
  if (FDiff == nullptr) return;
  QsciScintilla* target = toRight ? FRight : FLeft;
  QsciScintilla* source = OtherPane(target);
  FSuppressChange = true;
  // One undo step takes back the whole copy.
  target->beginUndoAction();
  for (int k = 0; k < FDiff->Count(); ++k) {
    // A line missing from either pane is neither copied nor marked, so it remains a difference.
    if (FDiff->Record(k).Kind == TChangeKind::ckNone || k >= target->lines() || k >= source->lines()) continue;
    MarkCopied(k);
    // One line replaces one line, so the later indexes stay valid while the loop runs.
    CopyLines(target, source, k, k);
  }
  target->endUndoAction();
  FSuppressChange = false;
  Shade();
  NotifyState();
}

// Selects the same whole lines in both panes, without the break after the last, then replaces one
// selection by the other. The target keeps its own final break and its line count. A filler line
// in the source thus empties the target line but does not remove it.
void TfrmMergeEdits::CopyLines(QsciScintilla* target, QsciScintilla* source, int first, int last) {
  for (QsciScintilla* pane : {source, target}) {
    const int end = std::min(last, pane->lines() - 1);
    pane->setSelection(first, 0, end, LineLength(pane, end));
  }
  target->replaceSelectedText(source->selectedText());
  // Drops both selections and leaves the carets on the first copied line.
  for (QsciScintilla* pane : {source, target}) pane->setCursorPosition(first, 0);
}

// An edit within a line keeps the pairing and is just repainted. One that makes the line counts
// differ sets FSourceChanged, and undoing it does not clear the flag; Refresh does.
void TfrmMergeEdits::Changed() {
  if (FSuppressChange) return;
  if (FLeft->lines() != FRight->lines()) FSourceChanged = true;
  Shade();
  NotifyState();
}

bool TfrmMergeEdits::CanRefresh() const {
  return (FSourceChanged || FCopied) && FRefresh;
}

void TfrmMergeEdits::Refresh() {
  if (!CanRefresh()) return;
  // Taken before the handler runs: the new records' Index1 and Index2 point into these lists, not
  // into the panes as they are rewritten below.
  const TStringList left = PaneLines(FLeft), right = PaneLines(FRight);
  FRefresh(left, right);
  // An empty pane leaves nothing to compare: both panes keep their texts.
  if (FDiff != nullptr && left.Count() > 0 && right.Count() > 0) {
    TStringList alignedLeft, alignedRight;
    for (int k = 0; k < FDiff->Count(); ++k) {
      const TCompareRec& r = FDiff->Record(k);
      // With records none, add, none over left "a", "c" and right "a", "b", "c", the left pane
      // becomes "a", "", "c". Both lists end up with one line per record.
      alignedLeft.Add(r.Kind == TChangeKind::ckAdd ? std::string() : left[r.Index1]);
      alignedRight.Add(r.Kind == TChangeKind::ckDelete ? std::string() : right[r.Index2]);
    }
    FSuppressChange = true;
    for (auto [pane, lines, old] : {std::tuple{FLeft, &alignedLeft, &left}, std::tuple{FRight, &alignedRight, &right}}) {
      // A pane that is aligned already is left alone and keeps its caret and undo history.
      if (lines->Text() == old->Text()) continue;
      int line = 0, index = 0;
      pane->getCursorPosition(&line, &index);
      SetPaneLines(pane, *lines);
      // The caret keeps its line number, which may now hold another text.
      pane->setCursorPosition(std::min(line, pane->lines() - 1), 0);
    }
    FSuppressChange = false;
  }
  FSourceChanged = false;
  FCopied = false;
  Shade();
  NotifyState();
}

bool TfrmMergeEdits::IsModified() const {
  return FLeft->isModified() || FRight->isModified();
}

// When both panes were modified, the saved handler hears of the right file first and the left file
// last.
void TfrmMergeEdits::Save() {
  SavePane(FRight, FRightFileName, FRightHeader);
  SavePane(FLeft, FLeftFileName, FLeftHeader);
}

// The file name is a reference to the member: a name chosen in the dialog replaces it, appears in
// the header and is used by later saves. Answering No, cancelling or a failed write leaves the
// pane modified, so the next save tries again.
void TfrmMergeEdits::SavePane(QsciScintilla* pane, std::string& fileName, QLineEdit* header) {
  if (!pane->isModified()) return;
  if (!FileExists(fileName)) {
    // The file went away since the merge: the manual merge is kept only if saved elsewhere.
    const int answer = ide::Dialogs().AskYesNo(
        "Save merged code elsewhere?", fileName + " no longer exists, so the merged code cannot be saved there.",
        "If you choose \"No\", the merged code is not saved.");
    if (answer != ide::mrYes) return;
    ide::TFileDialogSetup setup;
    setup.Filter = "Source files (*.vrsc)|*.vrsc|All files (*.*)|*.*";
    setup.FileName = ExtractFileName(fileName);
    if (DirectoryExists(ExtractFilePath(fileName))) setup.InitialFolder = ExtractFilePath(fileName);
    const std::optional<ide::TFileDialogResult> chosen = ide::Dialogs().PromptSaveFile(setup);
    if (!chosen || chosen->FileNames.empty()) return;
    fileName = chosen->FileNames.front();
    header->setText(ide::ToQ(fileName));
  }
  if (!PaneLines(pane).SaveToFile(fileName)) {
    ide::Dialogs().ShowError("Cannot save merged code", "Cannot write " + fileName + ".", "");
    return;
  }
  // Cleared before the handler is told, so it finds the pane unmodified.
  pane->setModified(false);
  if (FSaved) FSaved(fileName);
}

void TfrmMergeEdits::MoveCarets(int line) {
  for (QsciScintilla* pane : {FLeft, FRight}) {
    int caretLine = 0, index = 0;
    pane->getCursorPosition(&caretLine, &index);
    // Line and column are both clipped to what the pane has: column 12 on a line of 5 characters
    // becomes 5.
    const int target = std::min(line, pane->lines() - 1);
    pane->setCursorPosition(target, std::min(index, LineLength(pane, target)));
  }
}

void TfrmMergeEdits::ScrollTowards(QsciScintilla* pane, int line) {
  const int top = pane->firstVisibleLine();
  const int shown = static_cast<int>(pane->SendScintilla(Sci::SCI_LINESONSCREEN));
  if (top + shown - 4 < line) pane->setFirstVisibleLine(top + shown / 2);
  Sync(pane);
}

void TfrmMergeEdits::GoToFirstDifference(QsciScintilla* pane) {
  pane = PickPane(pane);
  if (FDiff == nullptr) return;
  const int n = std::min(pane->lines(), FDiff->Count());
  if (n <= 1) return;
  // Stops at the last compared line at the latest, which is also where the caret lands if no
  // record differs.
  int i = 0;
  while (i < n - 1 && Kind(i) == TChangeKind::ckNone) ++i;
  MoveCarets(i);
  ScrollTowards(pane, i);
  pane->setFocus();
}

void TfrmMergeEdits::GoToNextDifference(QsciScintilla* pane) {
  pane = PickPane(pane);
  if (FDiff == nullptr) return;
  int k = std::max(CaretLine(pane), 0);
  if (k >= pane->lines() - 1 || k >= FDiff->Count()) return;
  const int m = std::min(pane->lines(), FDiff->Count());
  const TChangeKind run = Kind(k);
  while (k < m - 1 && Kind(k) == run) ++k;
  while (k < m - 1 && Kind(k) == TChangeKind::ckNone) ++k;
  MoveCarets(k);
  ScrollTowards(pane, k);
  pane->setFocus();
}

void TfrmMergeEdits::GoToPreviousDifference(QsciScintilla* pane) {
  pane = PickPane(pane);
  if (FDiff == nullptr || FDiff->Count() == 0) return;
  // A caret below the last record starts from that record.
  int k = std::min(CaretLine(pane), FDiff->Count() - 1);
  if (k <= 0) return;
  const TChangeKind run = Kind(k);
  while (k > 0 && Kind(k) == run) --k;
  while (k > 0 && Kind(k) == TChangeKind::ckNone) --k;
  // A run of modified lines is entered at its first line.
  while (k - 1 > 0 && Kind(k - 1) == TChangeKind::ckModify) --k;
  // The loop above does not look at record 0, so a run starting there needs this step: with
  // records 0 and 1 both modified, k stops at 1 and becomes 0 here.
  if (k == 1 && Kind(0) == TChangeKind::ckModify) k = 0;
  MoveCarets(k);
  Sync(pane);
  pane->setFocus();
}

// Setting the other pane's scroll bars makes that pane call back into Sync. FSyncing ends the
// exchange after one pass.
void TfrmMergeEdits::Sync(const QsciScintilla* from) {
  if (FSyncing) return;
  FSyncing = true;
  QsciScintilla* other = OtherPane(from);
  other->setFirstVisibleLine(from->firstVisibleLine());
  other->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
  FSyncing = false;
}

// Paints from scratch: old marks go first, even when there is no comparison or no difference left,
// so nothing stale remains after a copy or an edit.
void TfrmMergeEdits::Shade() {
  const bool shaded = FDiff != nullptr && FDiff->Adds() + FDiff->Deletes() + FDiff->Modifies() > 0;
  for (QsciScintilla* pane : {FLeft, FRight}) {
    pane->markerDeleteAll();
    for (TChangeKind kind : {TChangeKind::ckAdd, TChangeKind::ckDelete, TChangeKind::ckModify}) {
      // Clearing and filling act on the current indicator, so it has to be chosen before each of
      // them.
      pane->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(CharIndicator(kind)));
      pane->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, static_cast<long>(pane->length()));
    }
    if (!shaded) continue;
    // Lines and records may differ in number while the user edits, so just the part both have is
    // painted.
    const int lines = std::min(pane->lines(), FDiff->Count());
    for (int line = 0; line < lines; ++line) {
      const TChangeKind kind = Kind(line);
      if (kind == TChangeKind::ckNone) continue;
      pane->markerAdd(line, Marker(kind));
      // Single characters are compared for modified lines alone, and these need a partner line in
      // the other pane.
      if (kind != TChangeKind::ckModify || line >= OtherPane(pane)->lines()) continue;
      const std::string left = LineText(FLeft, line), right = LineText(FRight, line);
      const TInlineRuns runs = InlineDiff(left, right);
      const int start = LineStart(pane, line);
      // InlineDiff answers for both sides at once. Each pane draws its own runs, whose starts
      // count from the beginning of the line.
      for (const TCharRun& run : pane == FLeft ? runs.Left : runs.Right) {
        pane->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(CharIndicator(run.Kind)));
        pane->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + run.Start),
                            static_cast<long>(run.Length));
      }
    }
  }
}

// The handler is optional.
void TfrmMergeEdits::NotifyState() {
  if (FStateChanged) FStateChanged();
}

}  // namespace vel::designer
