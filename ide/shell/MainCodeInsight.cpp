/*
 * Gives the source editors a completion list, parameter hints, jumps to declarations and, while
 * debugging, watches and value hints. Editors are hooked as they open: typed characters arrive
 * through CharAdded, keys and mouse events through eventFilter, and both lead to the same few
 * commands. A symbol request copies the active editor's explorer tree into plain nodes and
 * searches those from a given line. One list widget, a child of the main window, serves all
 * editors, and its user-chosen width is kept between requests. JumpsEnabled lets other commands
 * reuse the declaration search without moving to the declaration.
 */
#include "ide/shell/MainCodeInsight.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidgetItem>

#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/QtText.h"
#include "ide/debugger/WatchLookup.h"
#include "ide/editor/BuiltinProposals.h"
#include "ide/editor/CodeAssistant.h"
#include "ide/editor/CodeAssistantList.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr int ParamHintDelay = 200;  // ms after "("

// Tests ASCII ranges, so a byte of a multi-byte character ends a word just as punctuation does.
bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The code-insight busy flag, set for one request and cleared on every way out.
class TBusyScope {
 public:
  explicit TBusyScope(bool& flag) : FFlag(flag) { FFlag = true; }
  // The flag is cleared, not put back to its earlier value, so two scopes on the same flag must
  // not be nested: the inner one would end the busy state of the outer.
  ~TBusyScope() { FFlag = false; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  bool& FFlag;
};

void AppendNodes(const QTreeWidgetItem* parent, TExplorerNodes& nodes) {
  for (int i = 0; i < parent->childCount(); ++i) {
    const QTreeWidgetItem* item = parent->child(i);
    TExplorerNode node{
        FromQ(item->text(0)), TCodeExplorerTree::NodeSymbol(item), TCodeExplorerTree::NodeIcon(item), {}};
    // The children must be collected before the node is moved into the list, because the local
    // node is left empty by the move.
    AppendNodes(item, node.Children);
    nodes.push_back(std::move(node));
  }
}

// The explorer tree as plain nodes.
TExplorerNodes ExplorerNodesOf(const TCodeExplorerTree& tree) {
  TExplorerNodes nodes;
  AppendNodes(tree.invisibleRootItem(), nodes);
  return nodes;
}

// The identifier at or ending at the column (1-based).
std::string WordAt(std::string_view line, int32_t column) {
  // The column is turned into an index and held within the line, so a caret beyond the end finds
  // the last word. In "x := Foo;" column 9 gives index 8, just behind the word; the start then
  // walks back to 5, the end stays at 8, and the result is "Foo".
  std::size_t start =
      std::min<std::size_t>(column > 1 ? static_cast<std::size_t>(column - 1) : 0, line.size());
  std::size_t end = start;
  while (start > 0 && IsIdentChar(line[start - 1])) --start;
  while (end < line.size() && IsIdentChar(line[end])) ++end;
  return std::string(line.substr(start, end - start));
}

// The identifier at or ending at the column, lower-cased, then the qualifiers before it: the last
// part is the expression's first identifier. None when no identifier is there.
std::vector<std::string> WordPartsAt(std::string_view line, int32_t column) {
  std::size_t start =
      std::min<std::size_t>(column > 1 ? static_cast<std::size_t>(column - 1) : 0, line.size());
  std::size_t end = start;
  while (start > 0 && IsIdentChar(line[start - 1])) --start;
  while (end < line.size() && IsIdentChar(line[end])) ++end;
  if (start == end) return {};
  std::vector<std::string> parts{LowerCase(line.substr(start, end - start))};
  // Scanning from the identifier's own first column keeps the identifier out of the qualifiers.
  // Callers read the result from the back, starting with the leftmost name.
  const TQualifiedWord before = ScanQualifiedWord(line, static_cast<int32_t>(start) + 1);
  parts.insert(parts.end(), before.Parts.begin(), before.Parts.end());
  return parts;
}

// Null is accepted and matches no kind, so callers can pass a symbol or type link without testing
// it first.
bool IsKind(const TSymbol* symbol, TSymbolTypeKind kind) {
  return symbol != nullptr && symbol->TypeKind == kind;
}

// The list shows its longest row whole unless the user sized it; either way it stays inside
// the main window and the screen.
int ListWidthFor(const TCodeAssistantList& list, int userWidth, bool userSized, int windowWidth) {
  // With a user width of 300, a longest row of 420 and a window of 400 on a wider screen, the
  // result is 400; once the user has sized the list it stays 300 and long rows are cut.
  const int wanted = userSized ? userWidth : std::max(userWidth, list.ContentWidth());
  const QScreen* screen = list.screen();
  const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : windowWidth;
  return std::max(1, std::min({wanted, windowWidth, screenWidth}));
}

bool IsAggregate(const TSymbol* symbol) {
  return IsKind(symbol, TSymbolTypeKind::_tkArray) || IsKind(symbol, TSymbolTypeKind::_tkRecord) ||
         IsKind(symbol, TSymbolTypeKind::_tkUnion);
}

}  // namespace

TMainCodeInsight::TMainCodeInsight(TfrmMain& main, TMainFiles& files, TMainProjects& projects)
    : FMain(main), FFiles(files), FProjects(projects) {
  FList = new TCodeAssistantList(&FMain);
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { CompleteCodeAssistant(); });
  // From the first report on, ListWidthFor takes this width as it is and no longer grows the list
  // to its longest row.
  FList->OnResized = [this](int width) {
    ListWidth = width;
    FUserSized = true;
  };
  FHintTimer = new QTimer(this);
  FHintTimer->setSingleShot(true);
  FHintTimer->setInterval(ParamHintDelay);
  connect(FHintTimer, &QTimer::timeout, this, [this] { ShowParamHint(); });
  // The callback slot holds one function, so the earlier one is kept and called first from the new
  // one; dropping it would cut off whoever installed it.
  FPreviousOpened = FFiles.OnEditorOpened;
  FFiles.OnEditorOpened = [this](TfrmEditor& editor) {
    if (FPreviousOpened) FPreviousOpened(editor);
    Attach(editor);
  };
  // Editors opened before this object existed never pass through the callback, so they are
  // attached here.
  for (const auto& entry : FFiles.Editors()) Attach(*entry.Editor);
  FMain.UpdateIdentifierWordList = [this](TCodeExplorerTree& tree) { UpdateIdentifierWordList(tree); };
  CreateActions();
}

// Both callbacks capture this object and must be gone before it is. Putting the earlier callback
// back assumes that anyone who chained onto the slot later has already been destroyed; otherwise
// their callback would be lost here.
TMainCodeInsight::~TMainCodeInsight() {
  FFiles.OnEditorOpened = FPreviousOpened;
  FMain.UpdateIdentifierWordList = nullptr;
}

void TMainCodeInsight::CreateActions() {
  struct TCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    std::function<void()> Execute;
  };
  const TCommand commands[] = {
      {"actFindDeclaration", "Find Declaration", QKeySequence(Qt::CTRL | Qt::Key_D),
       [this] { actFindDeclarationExecute(); }},
      {"actFindInterface", "Find Interface/Implementation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
       [this] {
         if (TfrmEditor* editor = ActiveEditor()) GotoCounterpart(editor->SrcEditor()->CaretLine());
       }},
  };
  // Registered apart from the table below because it depends on a debug session, while the
  // commands there are enabled by an active text editor.
  QAction* addWatch = FMain.Actions().Add("actAddWatch", "Add To Watch List",
                                          [this](QAction& a) { a.setEnabled(FMain.DebugSessionActive); });
  addWatch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  addWatch->setShortcutContext(Qt::ApplicationShortcut);
  connect(addWatch, &QAction::triggered, this, [this] { actAddWatchExecute(); });
  for (const TCommand& c : commands) {
    QAction* action =
        FMain.Actions().Add(c.Id, c.Caption, [this](QAction& a) { a.setEnabled(ActiveEditor()); });
    action->setShortcut(c.Shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The connection keeps its own copy of the function, so the local table may go out of scope
    // afterwards.
    connect(action, &QAction::triggered, this, c.Execute);
  }
}

// A picture page counts as no editor, so a null test is enough for callers before they touch the
// text control.
TfrmEditor* TMainCodeInsight::ActiveEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

// Two filters are needed: keys and focus changes are handled on the control, while mouse presses
// and tool tip requests are handled on its viewport. With this object as the connection's context,
// the connection ends with either side.
void TMainCodeInsight::Attach(TfrmEditor& editor) {
  TEditorControl* control = editor.SrcEditor();
  control->installEventFilter(this);
  control->viewport()->installEventFilter(this);
  connect(control, &QsciScintillaBase::SCN_CHARADDED, this, [this, &editor](int c) { CharAdded(editor, c); });
}

// The search keeps a pointer to the caller's nodes, so these must live at least as long as the
// search and must not be changed meanwhile. They are a snapshot: later changes of the explorer
// tree do not show in them.
TSymbolSearch TMainCodeInsight::SearchOf(const TfrmEditor& editor, TExplorerNodes& groups) const {
  groups = ExplorerNodesOf(*editor.CodeExplorer());
  TSymbolSearch search;
  search.Groups = &groups;
  search.EditedFile = editor.FileName;
  search.Project = FProjects.Active().Get();
  search.CaseSensitive = FMain.Options().Window().AdvOfficeCheckBox12->isChecked();
  return search;
}

// The nodes are gone on return, but the symbol found is not part of them; they merely pointed to
// it.
TSymbol* TMainCodeInsight::FindSymbolAtCaret(std::string_view word, TSymbolList* list, uint16_t flags) const {
  const TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return nullptr;
  TExplorerNodes groups;
  const TSymbolSearch search = SearchOf(*editor, groups);
  return search.FindSymbols(word, editor->SrcEditor()->CaretLine(), flags, list);
}

void TMainCodeInsight::PlaceList(TEditorControl& control) {
  const long position = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L, 0L));
  // The inner maximum keeps the clamp's upper bound from falling below its lower one when
  // ListLines is 0 or negative. With ListLines at 10, 25 matching rows give a height of 10 and 3
  // give 3.
  const int rows = std::clamp(FList->VisibleCount(), 1, std::max(ListLines, 1));
  const QSize size(ListWidthFor(*FList, ListWidth, FUserSized, FMain.width()),
                   rows * std::max(FList->sizeHintForRow(0), 1) + 2 * FList->frameWidth());
  // The list is a child of the main window, not of the editor, so the caret position has to be
  // mapped into the window's coordinates.
  QPoint at = control.viewport()->mapTo(&FMain, QPoint(x, y + lineHeight));
  // When there is no room below, the list goes above the caret line without covering it. With a
  // caret line at 580, 16 high, in a window of 600, a list 100 high would start at 596 and end at
  // 696; it is moved to 480 and ends at 580.
  if (at.y() + size.height() > FMain.height()) at.setY(at.y() - lineHeight - size.height());
  at.setX(std::clamp(at.x(), 0, std::max(0, FMain.width() - size.width())));
  FList->setGeometry(QRect(at, size));
  FList->show();
  FList->raise();
}

void TMainCodeInsight::ShowCodeAssistant() {
  if (!FMain.Options().Window().chbEnableCodeComepletition->isChecked()) {
    CloseCodeAssistant();
    return;
  }
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || FProjects.Active().Get() == nullptr) return;
  TEditorControl& control = *editor->SrcEditor();
  if (editor->HasTokenAt(control.CaretLine(), control.CaretColumn() - 2,
                         {static_cast<int>(TTokenKind::tkHttp), static_cast<int>(TTokenKind::tkImg),
                          static_cast<int>(TTokenKind::tkAC)}))
    return;
  TBusyScope busy(FMain.CodeInsightBusy);
  const std::string line = control.LineText(control.CaretLine());
  TExplorerNodes groups;
  const TSymbolSearch search = SearchOf(*editor, groups);
  TProposalLists lists;
  if (!BuildCodeAssistant(search, line, control.CaretLine(), control.CaretColumn(), lists) ||
      lists.Insert.empty()) {
    CloseCodeAssistant();
    return;
  }
  FList->SetItems(std::move(lists.Insert), std::move(lists.Display));
  // All proposals are loaded first and the filter then hides the rows that do not fit the typed
  // word. This lets FilterList narrow or widen the rows on later keys without a new symbol search.
  FList->Filter(ScanQualifiedWord(line, control.CaretColumn()).Word);
  if (FList->VisibleCount() == 0) {
    CloseCodeAssistant();
    return;
  }
  PlaceList(control);
}

void TMainCodeInsight::CloseCodeAssistant() {
  FList->hide();
}

void TMainCodeInsight::CompleteCodeAssistant() {
  // Read before the list closes and the line changes, since the choice lives in the list's current
  // row.
  const std::string insert = FList->CurrentInsert();
  CloseCodeAssistant();
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || insert.empty()) return;
  TEditorControl& control = *editor->SrcEditor();
  const int32_t lineNumber = control.CaretLine();
  const std::string line = control.LineText(lineNumber);
  const std::size_t caret =
      std::min<std::size_t>(static_cast<std::size_t>(control.CaretColumn() - 1), line.size());
  std::size_t start = caret;
  while (start > 0 && IsIdentChar(line[start - 1])) --start;
  // Replaces the typed part before the caret and keeps what follows it. In "a := Cou + 1" with the
  // caret behind "Cou", start is 5 and caret 8; choosing "Counter" gives "a := Counter + 1", and
  // the caret goes to column 5 + 7 + 1 = 13.
  control.ReplaceLineText(lineNumber, line.substr(0, start) + insert + line.substr(caret));
  control.SetCaret(lineNumber, static_cast<int32_t>(start + insert.size()) + 1);
}

// Returns true when the list has used the key, which keeps it from the editor.
bool TMainCodeInsight::HandleListKey(int key) {
  const int rows = FList->count();
  int row = FList->currentRow();
  const int step = key == Qt::Key_Up || key == Qt::Key_PageUp ? -1 : 1;
  const int count = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 8 : 1;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      CompleteCodeAssistant();
      return true;
    case Qt::Key_Escape:
      CloseCodeAssistant();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Rows hidden by the filter are skipped and not counted, so a page step moves over 8 visible
      // rows, or fewer when the list ends first. With no current row (-1), Down lands on the first
      // visible row.
      for (int moved = 0; moved < count;) {
        int next = row + step;
        while (next >= 0 && next < rows && FList->item(next)->isHidden()) next += step;
        if (next < 0 || next >= rows) break;
        row = next;
        ++moved;
      }
      if (row >= 0) FList->setCurrentRow(row);
      return true;
    default:
      return false;
  }
}

bool TMainCodeInsight::eventFilter(QObject* watched, QEvent* event) {
  TfrmEditor* editor = ActiveEditor();
  // Every attached editor sends its events here; those of an editor that is not the active one
  // pass through untouched.
  if (editor == nullptr) return false;
  if (watched == editor->SrcEditor()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) CloseCodeAssistant();
    return event->type() == QEvent::ToolTip && HandleHover(*editor, static_cast<QHelpEvent*>(event)->pos());
  }
  if (watched != editor->SrcEditor()) return false;
  if (event->type() == QEvent::FocusOut) CloseCodeAssistant();
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Other flags are masked off, so that Enter on the keypad, which carries a keypad flag, still
  // counts as a key without modifiers.
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool press = event->type() == QEvent::KeyPress;
  if (FList->isVisible() && modifiers == Qt::NoModifier) {
    const int k = key->key();
    if (!press) {
      const bool listKey = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab ||
                           k == Qt::Key_Escape || k == Qt::Key_Up || k == Qt::Key_Down ||
                           k == Qt::Key_PageUp || k == Qt::Key_PageDown;
      // Qt asks with ShortcutOverride before it looks for a shortcut. Accepting it makes the key
      // come back as a KeyPress, where the list handles it, instead of triggering an action bound
      // to the same key.
      if (listKey) event->accept();
      return false;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End)
      CloseCodeAssistant();
    // The word is shorter after the editor took the key: the rows follow it.
    if (k == Qt::Key_Backspace) QTimer::singleShot(0, this, [this] { FilterList(); });
    // Keys the list has no use for return false and still reach the editor, so typing goes on
    // while the list is open.
    return HandleListKey(k);
  }
  std::function<void()> command;
  if (key->key() == Qt::Key_Space && modifiers == Qt::ControlModifier)
    command = [this] { ShowCodeAssistant(); };
  else if (key->key() == Qt::Key_Space && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
    command = [this] { ShowParamHint(); };
  else if (key->key() == Qt::Key_D && modifiers == Qt::ControlModifier)
    command = [this] { actFindDeclarationExecute(); };
  if (!command) {
    if (press && (modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0) CloseCodeAssistant();
    return false;
  }
  // The editor control would take the key for itself; it is ours.
  event->accept();
  // The accepted override is followed by a KeyPress, and the command runs at that second event
  // alone. For Ctrl+D this also keeps the registered action with the same shortcut from running
  // the search a second time.
  if (press) command();
  return press;
}

// After a Backspace this runs from the event loop, when the list may have closed or another editor
// become active, so both are tested again.
void TMainCodeInsight::FilterList() {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || !FList->isVisible()) return;
  TEditorControl& control = *editor->SrcEditor();
  FList->Filter(ScanQualifiedWord(control.LineText(control.CaretLine()), control.CaretColumn()).Word);
  if (FList->VisibleCount() == 0)
    CloseCodeAssistant();
  else
    PlaceList(control);  // as wide and as high as the rows now shown need
}

void TMainCodeInsight::CharAdded(TfrmEditor& editor, int character) {
  if (&editor != ActiveEditor()) return;
  const char c = static_cast<char>(character);
  if (FList->isVisible()) {
    if (EndOfTokenChr.find(c) != std::string::npos) {
      CloseCodeAssistant();
    } else {
      FilterList();
    }
  }
  // Comes after the handling of the open list, so that a '.' can bring up a fresh list even when
  // it has just closed the old one.
  if (c == '.') ShowCodeAssistant();
  // Starting a running timer restarts it: several "(" typed quickly give one hint, ParamHintDelay
  // after the last.
  if (c == '(') FHintTimer->start();
}

void TMainCodeInsight::ShowParamHint() {
  if (!FMain.Options().Window().chbEnableCodeComepletition->isChecked()) return;
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return;
  TBusyScope busy(FMain.CodeInsightBusy);
  TEditorControl& control = *editor->SrcEditor();
  TExplorerNodes groups;
  const TSymbolSearch search = SearchOf(*editor, groups);
  const TParamHint hint = ParamHintAt(search, control.LineText(control.CaretLine()), control.CaretColumn());
  if (!hint.Shown) return;
  const std::vector<std::string> params = SplitParamStrings(hint.Params);
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
  // The pieces are joined with nothing between them, and the byte range of the current one is
  // noted on the way. Pieces "A: Integer; " and "B: Real" with index 1 give start 12 and end 19.
  // An index that matches no piece leaves both at 0, so nothing is highlighted.
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (static_cast<int32_t>(i) == hint.Index) start = text.size();
    text += params[i];
    if (static_cast<int32_t>(i) == hint.Index) end = text.size();
  }
  HintText = text;
  HintParameter = text.substr(start, end - start);
  const long position = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  control.SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(position),
                        text.c_str());
  // The highlight applies to the tip on display, so it has to follow the call that shows it.
  control.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETHLT, start, static_cast<long>(end));
}

TSymbol* TMainCodeInsight::FindDeclaration(const std::string& word) {
  // The narrower search goes first, bound to the caret line, so that a name visible there wins
  // over one of the same name elsewhere; all groups are searched if it finds nothing.
  TSymbol* symbol = FindSymbolAtCaret(word, nullptr, sfFirstMatch | sfCaretLine | sfUses);
  if (symbol == nullptr) symbol = FindSymbolAtCaret(word, nullptr, sfFirstMatch | sfAllGroups);
  TfrmEditor* editor = ActiveEditor();
  if (symbol != nullptr && editor != nullptr) {
    const TEditorControl& control = *editor->SrcEditor();
    // The caret position must be recorded before the jump, which may change both the file and the
    // caret.
    FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, control.CaretLine(), control.CaretColumn()),
                              true);
    if (symbol->Kind != TSymbolKind::_skUnit) {
      if (JumpsEnabled) FFiles.SelectInFile(symbol->DeclFile, symbol->DeclLine, symbol->DeclColumn, 0, false);
      return symbol;
    }
    // A unit is opened at its top, since its file is what the user is after; the lookup by file
    // name below still follows.
    if (JumpsEnabled) FFiles.SelectInFile(symbol->Name + ".vrsc", 1, 1, 0, false);
  }
  const TProject* project = FProjects.Active().Get();
  if (ActiveEditor() != nullptr && project != nullptr) {
    // A word unknown as a symbol may still name a source file: "Utils" is looked up in the project
    // as "Utils.vrsc".
    std::string file = word + ".vrsc";
    if (project->FindFile(file, false)) FMain.OpenFile(file);
  }
  return symbol;
}

void TMainCodeInsight::actFindDeclarationExecute() {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return;
  CloseCodeAssistant();
  const TEditorControl& control = *editor->SrcEditor();
  const std::string word = WordAt(control.LineText(control.CaretLine()), control.CaretColumn());
  if (!word.empty()) FindDeclaration(word);
}

void TMainCodeInsight::GotoCounterpart(int32_t line) {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return;
  TExplorerNodes groups = ExplorerNodesOf(*editor->CodeExplorer());
  for (const TExplorerNode& group : groups) {
    if (!SameText(group.Caption, "Functions")) continue;
    for (const TExplorerNode& node : group.Children) {
      const TSymbol* routine = node.Symbol;
      if (!IsRoutineSymbol(routine)) continue;
      // A routine owned by another routine is treated as one half of a pair, with the owner as its
      // counterpart. Without such an owner there is nowhere to jump.
      const TSymbol* alias = IsRoutineSymbol(routine->Owner) ? routine->Owner : nullptr;
      const auto jump = [&](const TSymbol& to) {
        const TEditorControl& control = *editor->SrcEditor();
        FMain.PushNavigationPoint(
            TNavigationDesc(editor->FileName, control.CaretLine(), control.CaretColumn()), true);
        FFiles.SelectInFile(to.DeclFile, to.DeclLine, 1, 0, false);
      };
      if (routine->DeclLine <= line && line <= routine->ScopeEndLine) {
        if (alias != nullptr) jump(*alias);
        return;
      }
      if (alias != nullptr && alias->DeclLine <= line && line <= alias->ScopeEndLine) {
        jump(*routine);
        return;
      }
    }
  }
}

void TMainCodeInsight::UpdateIdentifierWordList(TCodeExplorerTree& tree) {
  TfrmEditor* editor = ActiveEditor();
  TProject* project = FProjects.Active().Get();
  // A tree of an editor in the background is ignored; its words would otherwise be handed to the
  // project while another file is being edited.
  if (editor == nullptr || project == nullptr || editor->CodeExplorer() != &tree) return;
  TStringList words;
  words.Add(editor->ModuleName);
  {
    TBusyScope busy(FMain.CodeInsightBusy);
    // A named std::function, because the lambda has to call itself for the children.
    const std::function<void(const TExplorerNodes&)> walk = [&](const TExplorerNodes& nodes) {
      for (const TExplorerNode& node : nodes) {
        if (node.Symbol != nullptr) CollectSymbolWords(node.Symbol, words);
        walk(node.Children);
      }
    };
    walk(ExplorerNodesOf(tree));
  }
  AddBuiltinWords(words);
  project->IdentifierChecker.SetWordList(words);
}

void TMainCodeInsight::actAddWatchExecute() {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || !FMain.DebugSessionActive || WatchValues == nullptr) return;
  const TEditorControl& control = *editor->SrcEditor();
  const std::string line = control.LineText(control.CaretLine());
  // WordPartsAt would pull a column beyond the line's end back to the last word, so such a caret
  // is turned away first. On a line of 10 characters column 11 is still accepted, column 12 is
  // not.
  if (control.CaretColumn() - 1 > static_cast<int32_t>(line.size())) return;
  std::vector<std::string> parts = WordPartsAt(line, control.CaretColumn());
  if (parts.empty()) return;
  // The leftmost name is the variable to look up; the parts that remain are the path into it and
  // go along to the watch list.
  const std::string first = parts.back();
  parts.pop_back();
  TSymbol* symbol = nullptr;
  {
    const bool jumps = JumpsEnabled;
    // Turned off for this one search, so that adding a watch does not jump to the declaration; the
    // earlier value is put back afterwards.
    JumpsEnabled = false;
    symbol = FindDeclaration(first);
    JumpsEnabled = jumps;
  }
  if (symbol != nullptr) AddToWatchList(*WatchValues, *symbol, std::move(parts));
}

std::string TMainCodeInsight::ValueHintText(int32_t line, int32_t column) const {
  const TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return {};
  const std::string text = editor->SrcEditor()->LineText(line);
  if (column - 1 > static_cast<int32_t>(text.size())) return {};
  std::vector<std::string> parts = WordPartsAt(text, column);
  if (parts.empty()) return {};
  TExplorerNodes groups;
  const TSymbolSearch search = SearchOf(*editor, groups);
  const auto variable = [&](std::string_view name) -> TWatchClass* {
    TSymbol* symbol = search.FindSymbols(name, line, sfFirstMatch | sfAllGroups, nullptr);
    return symbol != nullptr && WatchValues != nullptr ? FindVariableWatch(*WatchValues, *symbol) : nullptr;
  };
  TSymbol* symbol = search.FindSymbols(parts.back(), line, sfFirstMatch | sfAllGroups, nullptr);
  if (symbol == nullptr) return {};
  TWatchClass* watch = WatchValues != nullptr ? FindVariableWatch(*WatchValues, *symbol) : nullptr;
  // A constant is shown from its declaration, except an array, record or union that has a watch,
  // whose contents are read like those of a variable.
  if (symbol->IsConst() && (!IsAggregate(symbol) || watch == nullptr))
    return ConstantHintText(*search.ResolveAnonymousType(symbol, line));
  parts.pop_back();
  TWatchLookup lookup;
  // A typed instance shows the object it stands for.
  if (watch != nullptr && IsTypedInstance(watch->Symbol))
    watch = lookup.DereferenceWatch(watch,
                                    watch->Symbol->TypeLink != nullptr ? watch->Symbol->TypeLink->Name : "");
  // Each round takes the next part from the back and moves the watch one step along the
  // expression. A step that finds nothing leaves it null, which ends the loop and gives an empty
  // text.
  while (watch != nullptr && !parts.empty()) {
    std::string part = parts.back();
    parts.pop_back();
    const bool pointer = IsKind(watch->Symbol, TSymbolTypeKind::_tkPointer);
    if (!parts.empty()) {
      if (pointer) {
        // Behind a pointer the operator comes first and the member after it, so two parts go in
        // one step. For the parts "field", "^", "p", with "p" already taken, "^" is checked and
        // dropped, then "field" is looked up in the object pointed to.
        if (part != "^" && part != "->") return {};
        part = parts.back();
        parts.pop_back();
      }
      watch = pointer || IsTypedInstance(watch->Symbol) ? lookup.DereferenceWatch(watch, part)
                                                        : lookup.MemberWatch(watch, part);
      continue;
    }
    if (pointer) {
      const TSymbol* definition = FindTypeDefinition(watch->Symbol);
      if (part == "^" && !IsAggregate(definition != nullptr ? definition->TypeLink : nullptr))
        part = "[value]";
    }
    if (pointer || IsTypedInstance(watch->Symbol)) {
      watch = lookup.DereferenceWatch(watch, part);
    } else if (!IsKind(watch->Symbol, TSymbolTypeKind::_tkRecord) &&
               !IsKind(watch->Symbol, TSymbolTypeKind::_tkUnion)) {
      // A last name behind something that has no members, such as an array, is looked up as a
      // variable in its own right.
      watch = variable(part);
    } else {
      watch = lookup.MemberWatch(watch, part);
    }
  }
  if (watch == nullptr) return {};
  return VariableHintText(watch->Symbol->Name, WatchValues->AddressText(*watch),
                          WatchValues->ValueText(*watch));
}

void TMainCodeInsight::ShowValueHint(int32_t line, int32_t column, const QPoint& mouse) {
  constexpr int HintRise = 35;  // pixels above the mouse
  TfrmEditor* editor = ActiveEditor();
  if (!FMain.DebugSessionActive || editor == nullptr) {
    QToolTip::hideText();
    return;
  }
  const std::string text = ValueHintText(line, column);
  if (text.empty()) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(mouse - QPoint(0, HintRise), ToQ(MarkupPlainText(text)), editor->SrcEditor());
}

bool TMainCodeInsight::HandleHover(TfrmEditor& editor, const QPoint& at) {
  // False leaves the tool tip event to the editor; during a debug session the hover is claimed,
  // even when there is no value to show.
  if (!FMain.DebugSessionActive) return false;
  TEditorControl& control = *editor.SrcEditor();
  // This message answers with -1 when the point is not close to a character, so a hint does not
  // appear over the empty space beside the text.
  const long position = control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                              static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
  if (position < 0) {
    QToolTip::hideText();
    return true;
  }
  const long line =
      control.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  const long start =
      control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  ShowValueHint(static_cast<int32_t>(line) + 1, static_cast<int32_t>(position - start) + 1,
                control.viewport()->mapToGlobal(at));
  return true;
}

}  // namespace vel::ide
