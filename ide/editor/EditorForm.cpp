/*
 * Binds a text control, its line markers, a code explorer and a delayed analysis into one page for
 * a file, which shows either text or a picture. Typing reaches SrcEditorChange, which voids the
 * last analysis, counts the change and restarts a one-shot timer; a text set whole sends no
 * change, so TextReplaced does the voiding and counting there. RefreshMarkers redraws the line
 * markers from FMarkers, ExecutionLine and ErrorLine, and edits queue it through
 * ScheduleRefreshMarkers. Keys, clicks and drops pass eventFilter before the control gets them.
 * FileAge holds the file date that CheckExternalChange compares with.
 */
#include "ide/editor/EditorForm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "ide/analysis/NoEmitCompilerDovra.h"
#include "ide/common/Dialogs.h"
#include "ide/common/ProcessorReaders.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/Highlighters.h"
#include "ide/editor/PairHighlighter.h"
#include "ide/editor/SynEditSynchroPlugin.h"
#include "ide/editor/TokenizerThread.h"
#include "ide/editor/Underliner.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The text of a file that has no name yet.
constexpr std::string_view NewUnitText = "unit |;\r\n\r\nimplementation\r\n\r\nend.\r\n";

// New lines follow the text's first line end; CR LF for a text without one.
QsciScintilla::EolMode EolModeOf(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return QsciScintilla::EolWindows;
  if (text[end] == '\n') return QsciScintilla::EolUnix;
  // "a\r\nb" is Windows; a CR without an LF right behind it, as in "a\rb", is Mac.
  return end + 1 < text.size() && text[end + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
}

// The read-only attribute: no write permission at all, or none for this user.
bool IsReadOnlyFile(const std::string& path) {
  const std::string resolved = ResolvePathCase(path);
  struct stat status {};
  // A file that cannot be looked up, such as one not yet written, counts as writable.
  if (stat(resolved.c_str(), &status) != 0) return false;
  // The mode bits are tested as well because access() lets root write a file that has no write
  // permission at all.
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(resolved.c_str(), W_OK) != 0;
}

}  // namespace

// Gives the new top row that brings `row` into view, or nothing when the view can stay. With top
// row 100 and 30 rows, row 90 gives 85, row 128 gives 125 (100 + 30 - 128 is 2), and row 127
// leaves the view alone. Row -1 stands for no line: it skips the first test and, with a top row
// and a height of at least 1, fails the second.
std::optional<int32_t> ExecutionLineTopRow(int32_t row, int32_t topRow, int32_t rowsInWindow) {
  if (row != -1 && row < topRow) return row - 5;
  if (topRow + rowsInWindow - row <= 2) return row - 3;
  return std::nullopt;
}

TfrmEditor::TfrmEditor(QWidget* parent) : QWidget(parent) {
  FSrcEditor = new TEditorControl(this);
  FSrcEditor->setObjectName("SrcEditor");
  FImage = new QLabel(this);
  FImage->setObjectName("JvImage1");
  FImage->setAlignment(Qt::AlignCenter);
  FImage->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FSrcEditor);
  layout->addWidget(FImage);
  FProjectInfo.SetDeviceName("");
  FProjectInfo.SetClock(8.0);
  // Both analyzers keep pointers to the control's fold definitions and to FProjectInfo, so the
  // control is created first and both must live as long as the analyzers are used.
  for (std::unique_ptr<TNoEmitCompilerDovra>* analyzer : {&FAnalyzer, &FNextAnalyzer}) {
    *analyzer = std::make_unique<TNoEmitCompilerDovra>();
    (*analyzer)->FoldDefinitions = &FSrcEditor->Folds().FoldDefinitions();
    (*analyzer)->SetProjectInfo(&FProjectInfo);
  }
  FAsmLabels = std::make_unique<TAsmContainer>();
  FUnderliner = std::make_unique<TUnderliner>();
  FUnderliner->LinkColor = QColor(0xFF, 0xFF, 0x00);
  FUnderliner->SetEditor(FSrcEditor);
  FPairHighlighter = std::make_unique<TPairHighlighter>();
  FPairHighlighter->SetEditor(FSrcEditor);
  // Must come before the cursorPositionChanged connection below, whose handler uses FCodeExplorer.
  CreateCodeExplorer();
  FOfferButton = new QPushButton("Add comment to project", FSrcEditor->viewport());
  FOfferButton->setObjectName("AdvGlowButton1");
  FOfferButton->hide();
  FOfferButton->setEnabled(false);
  connect(FOfferButton, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(FSrcEditor, &QsciScintilla::cursorPositionChanged, this,
          [this] { FCodeExplorer->viewport()->update(); });

  FTimer1 = new QTimer(this);
  // Each start() begins the interval anew, so the analysis runs once typing has paused for
  // AnalysisInterval and not at every key.
  FTimer1->setSingleShot(true);
  FTimer1->setInterval(AnalysisInterval);
  connect(FTimer1, &QTimer::timeout, this, [this] { Timer1Timer(true); });
  FActiveImageTimer = new QTimer(this);
  FActiveImageTimer->setObjectName("activeImageTimer");
  FActiveImageTimer->setInterval(ActiveImageInterval);
  connect(FActiveImageTimer, &QTimer::timeout, this, [this] { activeImageTimerTimer(); });

  // Set before the callbacks are assigned, so none of them runs while the form is still being
  // built.
  FSrcEditor->SetTextBytes(NewUnitText);
  FSrcEditor->OnChange = [this] { SrcEditorChange(); };
  FSrcEditor->OnLinesInserted = [this](int32_t first, int32_t count) {
    if (FPlugin.LinesInserted(first, count)) ScheduleRefreshMarkers();
  };
  FSrcEditor->OnLinesDeleted = [this](int32_t first, int32_t count) {
    if (FPlugin.LinesDeleted(first, count)) ScheduleRefreshMarkers();
  };
  // This and the handlers below look up the form's own callback when they are called: an owner can
  // set it after construction, and one left unset is skipped.
  FSrcEditor->OnPlaceBookmark = [this](int mark) {
    if (OnBookmarkChanged) OnBookmarkChanged(mark, true);
  };
  FSrcEditor->OnClearBookmark = [this](int mark) {
    if (OnBookmarkChanged) OnBookmarkChanged(mark, false);
  };
  // Clicks in the other margins do nothing here, and the clicked line is not passed on.
  FSrcEditor->OnGutterClick = [this](int32_t, int margin) {
    if (margin == mgMarkers && OnToggleBreakpointAtCaret) OnToggleBreakpointAtCaret();
  };
  FMarkers.OnLinesShifting = [this](int32_t first, int32_t delta) {
    if (OnLinesShifting) OnLinesShifting(first, delta);
  };
  FMarkers.OnLinesShifted = [this](int32_t first, int32_t delta) {
    if (OnLinesShifted) OnLinesShifted(first, delta);
  };
  FMarkers.OnBreakpointRemoved = [this](int32_t line) {
    if (OnBreakpointLineDeleted) OnBreakpointLineDeleted(ShortName, line);
  };
  FMarkers.OnBookmarkRemoved = [this](const TBookMark& mark) {
    FSrcEditor->ClearBookMark(mark.Number);  // the control moved it to the next line
    if (OnBookmarkLineDeleted) OnBookmarkLineDeleted(mark.Line, FileName);
  };
  // Both objects need the filter: eventFilter looks for keys on the control itself and for mouse
  // presses and pointer events on its viewport.
  FSrcEditor->installEventFilter(this);
  FSrcEditor->viewport()->installEventFilter(this);
  FSynchro = new TSynEditSynchroPlugin(*FSrcEditor);  // its keys come before the window's
  FSynchro->SetExcludedWords(SyncEditExcludedWords());
}

// The explorer's page may live in the main window's panel: it goes with its editor.
TfrmEditor::~TfrmEditor() {
  // Waits for a running analysis before any member goes; destroying a std::thread that is still
  // joinable would end the program.
  if (FAnalysisThread.joinable()) FAnalysisThread.join();
  UnregisterProcessorReader(this);
  // Takes the explorer tree, a child of the page, with it.
  delete FCodeExplorerPage.data();
}

void TfrmEditor::CreateCodeExplorer() {
  FCodeExplorerPage = new QWidget(this);
  FCodeExplorerPage->setObjectName("CodeExplorerPage");
  FCodeExplorerPage->hide();
  auto* layout = new QVBoxLayout(FCodeExplorerPage.data());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FCodeExplorer = new TCodeExplorerTree(FCodeExplorerPage);
  // The tree has to exist first: the box is built for it, and the tree reads the box's text back
  // through SearchText.
  FSearchBox =
      TSearchEdit::CreateForTree(FCodeExplorerPage, FCodeExplorer, "Search Code Explorer", true, nullptr);
  layout->addWidget(FCodeExplorer);
  FCodeExplorer->IsBold = [this](const TSymbol& symbol) { return IsBoldNode(symbol); };
  FCodeExplorer->SearchText = [this] { return FromQ(FSearchBox->text()); };
  FCodeExplorer->OnNodeActivated = [this] { CETreeDblClicked(); };
}

void TfrmEditor::SetFileName(const std::string& path) {
  FileName = path;
  ShortName = ExtractFileName(path);
  // A path without a file part, such as one ending in a separator, serves whole as the short name.
  if (ShortName.empty()) ShortName = path;
  FSrcEditor->setAccessibleName(ToQ(ShortName));
}

bool TfrmEditor::IsModified() const {
  // A picture never counts as modified, whatever the hidden text control says.
  return !IsPicture && FSrcEditor->Modified();
}

void TfrmEditor::SetModified(bool modified) {
  FSrcEditor->SetModified(modified);
}

// Returns true on failure, false on success, as SaveToFile does. A text that cannot be read leaves
// the old text, name and FileAge in place.
bool TfrmEditor::LoadFromFile(const std::string& path) {
  const std::string resolved = ResolvePathCase(path);
  if (IsPicture) {
    if (!FPicture.load(ToQ(resolved))) return true;
    SetFileName(path);
    ShowPicture();
  } else {
    std::string bytes;
    if (!ReadFileBytes(resolved, bytes)) return true;
    // Each tab becomes a fixed run of blanks whatever column it stands in: with a tab width of 4,
    // "a\tb" becomes a, four blanks and b.
    const std::string blanks(static_cast<std::size_t>(FSrcEditor->tabWidth()), ' ');
    bytes = StringReplaceAll(bytes, "\t", blanks);
    FSrcEditor->setEolMode(EolModeOf(bytes));
    FSrcEditor->SetTextBytes(bytes);
    TextReplaced();
    SetFileName(path);
    if (OnTextChanged) OnTextChanged(*this);
  }
  FSrcEditor->setReadOnly(IsReadOnlyFile(path));
  // The date of the state just loaded, against which CheckExternalChange later measures.
  FileAge = FileDateOf(path);
  return false;
}

void TfrmEditor::ReplaceText(std::string_view bytes) {
  FSrcEditor->SetTextBytes(bytes);
  FSrcEditor->SetModified(true);
  TextReplaced();
  if (OnTextChanged) OnTextChanged(*this);
  // SrcEditorChange does not run for a text set whole, so the analysis timer is started by hand.
  FTimer1->start();
}

// A text loaded or set whole sends no change: an analysis of the text before, finished or
// running, no longer holds.
void TfrmEditor::TextReplaced() {
  Analysed = false;
  ++FChanges;
}

bool TfrmEditor::SaveToFile(const std::string& path) {
  // Returns true when the write fails, before the name, the modified state or FileAge is touched.
  if (!WriteDocumentBytes(path, FSrcEditor->TextBytes())) return true;
  FileName = path;
  // Saving under another name can change the extension and with it the highlighter.
  SelectHighlighter();
  FSrcEditor->SetModified(false);
  // Without the new date the next CheckExternalChange would take this very save for a change from
  // outside.
  FileAge = FileDateOf(path);
  if (OnTextChanged) OnTextChanged(*this);
  return false;
}

void TfrmEditor::CheckExternalChange() {
  const int32_t age = FileDateOf(FileName);
  // Any difference counts, so a file put back to an older date is noticed too.
  if (age == FileAge) return;
  // Unsaved typing is never given up without the question, whatever the option says.
  if (ExternalChangePolicy == ecAsk || IsModified()) {
    const std::string q = "\"";
    const int answer = Dialogs().AskAddRemove(
        "File " + q + ShortName + q + " has changed",
        "File " + q + FileName + q + " has changed externally.\r\nDo you want to load new content?",
        "Choose " + q + "Yes" + q + " to load new file content. Existing content will be lost.\r\nChoose " +
            q + "No" + q + " to keep current content and to ignore external changes.");
    if (answer == mrYes)
      ReloadFromFile(age);
    else
      FileAge = age;
  } else if (ExternalChangePolicy == ecReload) {
    ReloadFromFile(age);
  }
}

// One undo step that keeps the caret, the top line and the marks on their lines; tabs and the
// read-only state stay as they are. A file that cannot be read leaves FileAge, so the next check
// tries again.
void TfrmEditor::ReloadFromFile(int32_t age) {
  std::string bytes;
  if (!ReadFileBytes(ResolvePathCase(FileName), bytes)) return;
  const int32_t top = FSrcEditor->TopRow();
  const int32_t line = FSrcEditor->CaretLine();
  const int32_t column = FSrcEditor->CaretColumn();
  FSrcEditor->ReplaceTextKeepingLines(bytes);
  // This date was taken before the bytes were read, so a write in between shows up as a new change
  // at the next check.
  FileAge = age;
  FSrcEditor->SetCaret(line, column, false);
  // Comes after SetCaret, since moving the caret can scroll the view.
  FSrcEditor->SetTopRow(top);
  if (OnTextChanged) OnTextChanged(*this);  // the modified state is gone
  Analysed = false;
  // Runs the timer's handler at once instead of waiting for the interval.
  Timer1Timer();
}

void TfrmEditor::SrcEditorChange() {
  Analysed = false;
  ++FChanges;
  if (OnTextChanged) OnTextChanged(*this);
  FTimer1->start();
  // With no error line, execution line or breakpoint the redraw is spared at each key. Values of 0
  // or less mean that the line is not set.
  if (ErrorLine > 0 || ExecutionLine > 0 || FMarkers.Breakpoints.Count() > 0) ScheduleRefreshMarkers();
}

// A line past the end of the text is ignored, and one of 0 or less takes the mark away. The view
// is adjusted even when the line stays the same, which brings it back after scrolling; the markers
// are redrawn only when it changes.
void TfrmEditor::SetExecutionLine(int32_t line) {
  if (line > FSrcEditor->LineCount()) return;
  const int32_t old = ExecutionLine;
  ExecutionLine = line;
  if (line > 0) {
    // The blocks open before LineToRow is asked, because a line hidden in a collapsed block is not
    // among the rows shown.
    FSrcEditor->ExpandFoldsAt(line);
    FSrcEditor->SetCaret(line, 1, false);
  }
  const int32_t row = line > 0 ? FSrcEditor->LineToRow(line) : -1;
  if (const std::optional<int32_t> top =
          ExecutionLineTopRow(row, FSrcEditor->TopRow(), FSrcEditor->LinesInWindow()))
    FSrcEditor->SetTopRow(*top);
  if (old != line) RefreshMarkers();
}

void TfrmEditor::SetErrorLine(int32_t line) {
  // eventFilter calls this with -1 at every key and click, so without this test each of them would
  // rebuild all markers.
  if (line == ErrorLine) return;
  ErrorLine = line;
  RefreshMarkers();
}

void TfrmEditor::AddBreakpointLine(int32_t row, bool enabled) {
  FMarkers.AddBreakpointLine(FSrcEditor->RowToLine(row), enabled);
  RefreshMarkers();
}

void TfrmEditor::ToggleBreakpoint(int32_t row) {
  FMarkers.ToggleBreakpoint(FSrcEditor->RowToLine(row));
  RefreshMarkers();
}

void TfrmEditor::ToggleBreakpointEnabled(int32_t row) {
  FMarkers.ToggleBreakpointEnabled(FSrcEditor->RowToLine(row));
  RefreshMarkers();
}

void TfrmEditor::ClearBreakpoints() {
  FMarkers.ClearBreakpoints();
  RefreshMarkers();
}

void TfrmEditor::AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment,
                             bool place) {
  // When FMarkers turns the bookmark down, the control gets none either; with `place` false only
  // the list changes.
  if (!FMarkers.AddBookmark(line, number, std::move(fileName), std::move(comment))) return;
  if (place) FSrcEditor->SetBookMark(number, line);
}

void TfrmEditor::RemoveBookmark(int32_t line) {
  FMarkers.RemoveBookmark(line);
  FSrcEditor->viewport()->update();
}

void TfrmEditor::SelectHighlighter() {
  SelectHighlighterOf(ExtractFileExt(FileName));
}

void TfrmEditor::SelectHighlighterOf(std::string_view extension) {
  const THighlighterKind kind = HighlighterKindOf(extension);
  // The same kind keeps its lexer. A matching kind alone is not enough: unless it is None, a lexer
  // must also be there, or one is created now.
  if (kind == FHighlighterKind && (kind == THighlighterKind::None || FSrcEditor->lexer() != nullptr)) return;
  QsciLexer* old = FSrcEditor->lexer();
  FSrcEditor->setLexer(CreateHighlighter(kind, this));
  // Deleted only after the control has its new lexer, so that it is not left with a pointer to a
  // deleted one.
  delete old;
  FHighlighterKind = kind;
}

void TfrmEditor::ApplyFoldOptions(bool foldingEnabled, bool showIndentGuides) {
  TFoldModel& folds = FSrcEditor->Folds();
  if (FSrcEditor->lexer() != nullptr) {
    // Cleared first, so that applying the options again does not add the same pairs twice. Without
    // a lexer the definitions stay as they are.
    folds.ClearFoldRanges();
    folds.AddFoldRange("begin", "end");
    folds.AddFoldRange("repeat", "until");
    folds.AddFoldRange("record", "end");
    folds.AddFoldRange("case", "end");
    folds.AddFoldRange("asm", "end");
  }
  // Set before SetFoldingEnabled, which applies the folds and asks for the repaint that reads this
  // flag.
  FSrcEditor->ShowIndentGuides = showIndentGuides;
  FSrcEditor->SetFoldingEnabled(foldingEnabled);
}

void TfrmEditor::ScheduleRefreshMarkers() {
  if (FRefreshPending) return;
  FRefreshPending = true;
  // A delay of 0 waits until the event loop is reached again, so a burst of line changes ends in
  // one redraw. With `this` as context the call is dropped if the form is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // A direct RefreshMarkers in the meantime has cleared the flag, and the queued one has nothing
    // left to do.
    if (FRefreshPending) RefreshMarkers();
  });
}

void TfrmEditor::RefreshMarkers() {
  FRefreshPending = false;
  FSrcEditor->ClearLineMarkers();
  std::set<int32_t> lines;
  // The lists hold line numbers as text, and std::stoi throws on an entry that is not a number.
  // The set lets a line named by several sources be drawn once.
  for (const TEditorLines* list : {&FMarkers.Breakpoints, &FMarkers.ExecutableLines})
    for (int i = 0; i < list->Count(); ++i) lines.insert(std::stoi((*list)[i]));
  lines.insert(ExecutionLine);
  lines.insert(ErrorLine);
  // Zero and negative entries are ExecutionLine or ErrorLine when not set.
  for (int32_t line : lines)
    if (line > 0)
      FSrcEditor->SetLineMarkers(line, FMarkers.GutterPictures(line, ExecutionLine),
                                 static_cast<int>(FMarkers.LineColoring(line, ExecutionLine, ErrorLine)));
  FSrcEditor->viewport()->update();
}

// The error line goes with the next click into the text or the next key; so does the caret
// offer with Esc, an Alt+click or an arrow key that leaves its word.
bool TfrmEditor::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Neither this nor hiding the offer uses up the event, which goes on to the handlers below.
  if ((type == QEvent::MouseButtonPress && watched == FSrcEditor->viewport()) ||
      (type == QEvent::KeyPress && watched == FSrcEditor))
    SetErrorLine(-1);
  if (type == QEvent::MouseButtonPress && watched == FSrcEditor->viewport() &&
      (static_cast<QMouseEvent*>(event)->modifiers() & Qt::AltModifier) != 0)
    HideCaretOffer();
  if (watched == FSrcEditor->viewport() && HandlePointerEvent(*event)) return true;
  if ((watched == FSrcEditor || watched == FSrcEditor->viewport()) && HandleDropEvent(watched, *event))
    return true;
  // Search, offer and command are asked in this order; the first that takes the key ends the
  // chain, and the control does not see it.
  if (type == QEvent::KeyPress && watched == FSrcEditor &&
      (HandleSearchKey(*static_cast<QKeyEvent*>(event)) || HandleOfferKey(*static_cast<QKeyEvent*>(event)) ||
       HandleCommandKey(*static_cast<QKeyEvent*>(event))))
    return true;
  return QWidget::eventFilter(watched, event);
}

void TfrmEditor::ShowPicture() {
  FSrcEditor->hide();
  FImage->show();
  if (FPicture.isNull()) return;
  // Bounding by the picture's own size shrinks but never enlarges: in a label of 400 by 400, a
  // picture of 800 by 400 shows at 400 by 200 and one of 200 by 100 stays as it is. Scaling starts
  // from FPicture each time, so repeated resizing does not wear the image down.
  FImage->setPixmap(FPicture.scaled(FImage->size().boundedTo(FPicture.size()), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
}

void TfrmEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (IsPicture) ShowPicture();
}

}  // namespace vel::ide
