/*
 * Shows the files handed to AddFile as rows of a tree and gives each opened file a merge editor on
 * a tab of its own. Entry N of FFiles is row N of the tree, so one index serves both, while a
 * file's tab number is kept separately in Page. Opening a row builds an editor over the worker's
 * comparison; the editor then calls back to refresh row texts and actions, and to pass saved paths
 * out through FFileHandler. FCurrent follows the active tab and decides whether a command acts on
 * one editor or on the list. Closing a tab only hides it, so Page numbers hold until DropPages
 * removes the tabs.
 */
#include "designer/comparelist/CompareList.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/comparelist/MergeEdits.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

bool Differs(const TDiff& diff) {
  return diff.Adds() + diff.Deletes() + diff.Modifies() > 0;
}

void Enable(QAction* action, bool enabled) {
  action->setEnabled(enabled);
}

}  // namespace

// The edits and the tree are created without a parent and get one when their layout is set on the
// page-0 widget. All actions must exist before UpdateActions runs at the end, because it looks
// them up by name.
TfrmCompareList::TfrmCompareList(QWidget* parent)
    : QWidget(parent),
      FUserFolder(new QLineEdit),
      FMergedFolder(new QLineEdit),
      FTree(new QTreeWidget),
      FPages(new QTabWidget(this)) {
  setObjectName("frmCompareList");
  setWindowTitle("File Compare List");
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName("tbCompare");
  const auto button = [toolBar](QAction* action) { toolBar->addAction(action); };
  // The object name is the key by which Action() finds the action for the context menu and in
  // UpdateActions, so it must be spelled the same in all of these places.
  button(AddAction("actNextDiffernce", "Next Difference", Qt::ALT | Qt::Key_Down, "Next Difference",
                   "Next difference (Alt+Down)", [this] { NextOrPrevious(true); }));
  button(AddAction("actPrevDiff", "Previous Difference", Qt::ALT | Qt::Key_Up, "Previous Difference",
                   "Previous difference (Alt + Up)", [this] { NextOrPrevious(false); }));
  button(AddAction("actCopyToLeft", "Copy To Left", Qt::ALT | Qt::Key_Left, "Copy to Left",
                   "Copy to Left (Alt + Left)", [this] { CopyTo(true); }));
  button(AddAction("actCopyToRight", "Copy To Right", Qt::ALT | Qt::Key_Right, "Copy to Right",
                   "Copy to right (Alt + Right)", [this] { CopyTo(false); }));
  toolBar->addSeparator();
  button(AddAction("actCopyAllToLeft", "Copy All To Left", {}, "Copy All to Left", "Copy All to Left",
                   [this] { CopyAllTo(true); }));
  button(AddAction("actCopyAllToRight", "Copy All To Right", {}, "Copy All To Right", "Copy All to Right",
                   [this] { CopyAllTo(false); }));
  button(AddAction("actSave", "Save Merged", Qt::CTRL | Qt::Key_W, "Save user merged code",
                   "Save user merged code (Ctrl+W)", [this] {
                     if (FCurrent != nullptr) FCurrent->Save();
                   }));
  button(AddAction("actSaveAll", "Save All", Qt::CTRL | Qt::SHIFT | Qt::Key_W, "Save All", "Save All (CTRL+SHIFT+W)",
                   [this] { SaveAll(); }));
  button(AddAction("actRefresh", "Refresh", Qt::Key_F5, "Refresh Differences", "Refresh Differences (F5)", [this] {
    if (FCurrent != nullptr) FCurrent->Refresh();
  }));
  // The two single-line actions get no toolbar button; they are reached by shortcut or from the
  // tree's context menu.
  AddAction("actCopySingleLineToLeft", "Copy Single Line To Left", Qt::CTRL | Qt::ALT | Qt::Key_Left, "", "",
            [this] { CopySingleLineTo(true); });
  AddAction("actCopySingleLineToRight", "Copy Single Line To Right", Qt::CTRL | Qt::ALT | Qt::Key_Right, "", "",
            [this] { CopySingleLineTo(false); });

  auto* list = new QWidget;
  FUserFolder->setObjectName("edtUserFolder");
  FMergedFolder->setObjectName("edtMergedFolder");
  FUserFolder->setReadOnly(true);
  FMergedFolder->setReadOnly(true);
  auto* folders = new QHBoxLayout;
  folders->addWidget(FUserFolder, 1);
  folders->addWidget(FMergedFolder, 1);
  FTree->setObjectName("vstFiles");
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({"File Name", "Comparsion results"});
  FTree->setRootIsDecorated(false);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setAllColumnsShowFocus(true);
  FTree->header()->resizeSection(0, 300);
  FTree->header()->resizeSection(1, 150);
  FTree->installEventFilter(this);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { Open(); });
  connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // The menu borrows the window's own actions, so its entries show the same enabled state and run
  // the same code as the toolbar. The position arrives in viewport coordinates, hence the mapping
  // through the viewport.
  connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    for (const char* name : {"actCopySingleLineToLeft", "actCopySingleLineToRight", "actCopyAllToLeft",
                             "actCopyAllToRight", "actCopyToLeft", "actCopyToRight", "actNextDiffernce",
                             "actPrevDiff", "actSave"})
      menu.addAction(Action(name));
    menu.exec(FTree->viewport()->mapToGlobal(at));
  });
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addLayout(folders);
  listLayout->addWidget(FTree, 1);

  FPages->setObjectName("pgCompare");
  FPages->setTabsClosable(true);
  FPages->addTab(list, "File Compare List");
  // The list page must not be closable. The style decides on which side the close button sits, so
  // both sides are cleared.
  FPages->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
  FPages->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
  // Connected after page 0 is added, so the index change caused by that first tab does not reach
  // PageChanged.
  connect(FPages, &QTabWidget::currentChanged, this, [this](int page) { PageChanged(page); });
  connect(FPages, &QTabWidget::tabCloseRequested, this, [this](int page) { ClosePage(page); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(FPages, 1);
  UpdateActions();
}

// The pages must go while FFiles is still alive: left to the QWidget destructor, the editors would
// outlive the workers they refer to.
TfrmCompareList::~TfrmCompareList() {
  DropPages();
}

// Creates an action owned by the window whose trigger runs the command and then re-evaluates all
// actions. Adding it to the window together with the children context lets the shortcut work while
// focus is in the tree or in an editor.
QAction* TfrmCompareList::AddAction(const char* name, const char* caption, const QKeySequence& shortcut,
                                    const char* hintTitle, const char* hintNote, std::function<void()> run) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // With an empty title the tooltip stays the one Qt derives from the caption.
  if (*hintTitle != 0) action->setToolTip(QString("<b>%1</b><br>%2").arg(hintTitle, hintNote));
  connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
    run();
    UpdateActions();
  });
  addAction(action);
  return action;
}

// Gives nullptr for an unknown name, which Enable() would dereference, so callers must pass a name
// registered through AddAction.
QAction* TfrmCompareList::Action(const char* name) const {
  return findChild<QAction*>(name);
}

void TfrmCompareList::Clear() {
  // A page holding a manual merge not yet saved asks first, as closing it does.
  for (const auto& listed : FFiles)
    if (listed->Editor != nullptr && listed->Editor->IsModified()) AskSave(*listed->Editor);
  // Pages go before FFiles, because each editor holds a pointer to its worker's comparison and a
  // handler that refers to the worker.
  DropPages();
  FTree->clear();
  FFiles.clear();
  UpdateActions();
}

void TfrmCompareList::DropPages() {
  for (const auto& listed : FFiles) {
    // Handlers are detached and Editor cleared for all files first, so the UpdateActions call
    // triggered by the page switch below finds no editor to query.
    if (listed->Editor != nullptr) listed->Editor->SetStateHandler({});
    listed->Editor = nullptr;
    listed->Page = 0;
  }
  // Going back to the list first keeps the removal loop from activating one doomed page after
  // another.
  FPages->setCurrentIndex(0);
  FCurrent = nullptr;
  // Runs from the last tab down because removing a tab shifts the ones after it. removeTab does
  // not delete the page widget, so that is done by hand.
  for (int page = FPages->count() - 1; page > 0; --page) {
    QWidget* editor = FPages->widget(page);
    FPages->removeTab(page);
    delete editor;
  }
}

// The folder boxes show the folders of the file added last; a file without a worker leaves them as
// they are. The row and the FFiles entry must both be in place before UpdateTexts, which expects a
// row for each entry.
void TfrmCompareList::AddFile(TMergedFile file) {
  auto listed = std::make_unique<TListedFile>();
  listed->File = std::move(file);
  if (const TfrmMerge* worker = listed->File.Worker.get()) {
    FUserFolder->setText(ide::ToQ(ExtractFilePath(worker->LeftFileName())));
    FMergedFolder->setText(ide::ToQ(ExtractFilePath(worker->RightFileName())));
  }
  new QTreeWidgetItem(FTree, {ide::ToQ(listed->File.Name), QString()});
  FFiles.push_back(std::move(listed));
  UpdateTexts();
  UpdateActions();
}

int TfrmCompareList::Selected() const {
  const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
  return selected.isEmpty() ? -1 : FTree->indexOfTopLevelItem(selected.front());
}

void TfrmCompareList::Select(int index) {
  // An index outside the list yields no item, and the selection stays as it was.
  if (QTreeWidgetItem* item = FTree->topLevelItem(index)) FTree->setCurrentItem(item);
}

// Does nothing without a selection or when the file has no worker, since there is nothing to
// compare. Page 0 is the list itself, so a Page of 0 can stand for "not created yet". Switching
// the tab runs PageChanged at once, so FCurrent is set when this returns.
void TfrmCompareList::Open() {
  const int index = Selected();
  if (index < 0 || FFiles[static_cast<std::size_t>(index)]->File.Worker == nullptr) return;
  TListedFile& listed = *FFiles[static_cast<std::size_t>(index)];
  if (listed.Page == 0) {
    CreatePage(index);
    FPages->setCurrentIndex(listed.Page);
    listed.Editor->GoToFirstDifference();
  } else {
    // The tab may have been hidden by ClosePage; showing it again brings back the same editor with
    // its text.
    FPages->setTabVisible(listed.Page, true);
    FPages->setCurrentIndex(listed.Page);
  }
}

void TfrmCompareList::OpenNodePage(int index) {
  const TListedFile& listed = *FFiles.at(static_cast<std::size_t>(index));
  if (listed.Page == 0 && listed.File.Worker != nullptr) CreatePage(index);
}

// Needs a file with a worker that has no page yet. Tab numbers follow the order of opening, not
// the rows: opening row 4 and then row 0 gives them pages 1 and 2.
void TfrmCompareList::CreatePage(int index) {
  TListedFile& listed = *FFiles[static_cast<std::size_t>(index)];
  TfrmMerge& worker = *listed.File.Worker;
  auto* editor = new TfrmMergeEdits;
  editor->SetSavedHandler([this](const std::string& path) { FileSaved(path); });
  editor->SetDiff(&worker.SecondDiff());
  editor->LoadFiles(worker.LeftFileName(), worker.RightFileName());
  // Capturing the worker by reference holds because DropPages deletes the editors before their
  // FFiles entries go.
  editor->SetRefreshHandler(
      [&worker](const TStringList& left, const TStringList& right) { worker.CompareLists(left, right); });
  // Set only after loading, so loading cannot trigger these updates before the page is recorded.
  editor->SetStateHandler([this] {
    UpdateTexts();
    UpdateActions();
  });
  listed.Editor = editor;
  listed.Page = FPages->addTab(editor, ide::ToQ(ExtractFileName(worker.LeftFileName())));
}

void TfrmCompareList::PageChanged(int page) {
  FCurrent = page > 0 ? dynamic_cast<TfrmMergeEdits*>(FPages->widget(page)) : nullptr;
  // An editor without a focused pane is sent to its first difference in the left pane, which gives
  // UpdateActions a cursor line to judge.
  if (FCurrent != nullptr && FCurrent->FocusedPane() == nullptr) FCurrent->GoToFirstDifference(FCurrent->LeftPane());
  UpdateActions();
}

void TfrmCompareList::ClosePage(int page) {
  if (page <= 0) return;
  if (auto* editor = dynamic_cast<TfrmMergeEdits*>(FPages->widget(page)); editor != nullptr && editor->IsModified())
    AskSave(*editor);
  // The page stays, hidden, with any unsaved text, until the list is cleared.
  FPages->setTabVisible(page, false);
  // Hiding the active tab may already have moved the tab bar to another page; the list is shown
  // only if it did not.
  if (FPages->currentIndex() == page) FPages->setCurrentIndex(0);
}

// An answer other than Yes just leaves the editor unsaved; the caller carries on either way, so
// closing or clearing cannot be cancelled here.
void TfrmCompareList::AskSave(TfrmMergeEdits& editor) {
  if (ide::Dialogs().AskAddRemove("Save merged code?", "Do you want to save your manualy merged code?",
                                  "If you choose \"No\", all of your merged work will be lost.") == ide::mrYes)
    editor.Save();
}

void TfrmCompareList::FileSaved(const std::string& path) {
  // Until the user merges, the project's file holds the user's side of each conflict: a saved
  // merge goes on to it from either pane.
  if (FFileHandler && (Contains(path, "/Generated/") || Contains(path, "/Modified/"))) FFileHandler(path);
}

// On an editor page this moves between differences, on the list page between rows. With three rows
// and none selected, next picks row 0 and previous row 2; from row 2, next does nothing, as there
// is no wrapping.
void TfrmCompareList::NextOrPrevious(bool next) {
  if (FCurrent != nullptr) {
    if (next)
      FCurrent->GoToNextDifference();
    else
      FCurrent->GoToPreviousDifference();
    return;
  }
  if (Count() == 0) return;
  const int selected = Selected();
  if (selected < 0)
    Select(next ? 0 : Count() - 1);
  else if (const int wanted = selected + (next ? 1 : -1); wanted >= 0 && wanted < Count())
    Select(wanted);
}

// From the list page this first opens the selected file and then copies there. If Open finds
// nothing to open, FCurrent stays null and nothing is copied.
void TfrmCompareList::CopyTo(bool left) {
  if (FCurrent == nullptr) Open();
  if (FCurrent == nullptr) return;
  if (FPages->currentIndex() > 0) {
    QsciScintilla* target = left ? FCurrent->LeftPane() : FCurrent->RightPane();
    FCurrent->CopyBlock(target, left ? FCurrent->RightPane() : FCurrent->LeftPane(), false);
  } else {
    FCurrent->CopyAll(!left);
  }
}

// CopyAll takes the opposite flag, true for copying to the right, hence the negation. On the list
// page each file with a worker gets a page and is copied, but not saved.
void TfrmCompareList::CopyAllTo(bool left) {
  if (FCurrent != nullptr) {
    FCurrent->CopyAll(!left);
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    OpenNodePage(i);
    if (TfrmMergeEdits* editor = Editor(i)) editor->CopyAll(!left);
  }
}

void TfrmCompareList::CopySingleLineTo(bool left) {
  if (FCurrent == nullptr) return;
  QsciScintilla* target = left ? FCurrent->LeftPane() : FCurrent->RightPane();
  FCurrent->CopyBlock(target, left ? FCurrent->RightPane() : FCurrent->LeftPane(), true);
}

// Creates missing pages first, so Save() runs for each file that has a worker, not just for the
// edited ones.
void TfrmCompareList::SaveAll() {
  for (int i = 0; i < Count(); ++i) {
    OpenNodePage(i);
    if (TfrmMergeEdits* editor = Editor(i)) editor->Save();
  }
}

void TfrmCompareList::UpdateTexts() {
  for (int i = 0; i < Count(); ++i) {
    const TfrmMerge* worker = File(i).Worker.get();
    // A file without a worker has no comparison and is reported as different.
    const bool differs = worker == nullptr || Differs(worker->SecondDiff());
    FTree->topLevelItem(i)->setText(1, differs ? "files are different" : "files are identical");
  }
}

// Enables actions for three situations: the list page, an editor with a focused pane, and an
// editor without one, where copying a block has no cursor line to work from.
void TfrmCompareList::UpdateActions() {
  QAction* next = Action("actNextDiffernce");
  QAction* previous = Action("actPrevDiff");
  QAction* copyToLeft = Action("actCopyToLeft");
  QAction* copyToRight = Action("actCopyToRight");
  QAction* copyAllToLeft = Action("actCopyAllToLeft");
  QAction* copyAllToRight = Action("actCopyAllToRight");
  if (FCurrent != nullptr) {
    if (const TDiff* diff = FCurrent->Diff()) {
      const bool differs = Differs(*diff);
      Enable(next, differs);
      Enable(previous, differs);
      if (QsciScintilla* pane = FCurrent->FocusedPane()) {
        for (QAction* action : {next, previous, copyAllToLeft, copyAllToRight}) Enable(action, differs);
        int line = 0, index = 0;
        pane->getCursorPosition(&line, &index);
        if (line < diff->Count()) {
          const bool difference = diff->Record(line).Kind != TChangeKind::ckNone;
          Enable(copyToLeft, difference);
          Enable(copyToRight, difference);
        }
      } else {
        Enable(copyToLeft, false);
        Enable(copyToRight, false);
      }
    }
  } else {
    // On the list page next and previous move the selection, so they need rows; copying opens the
    // selected file, so it needs a selection.
    for (QAction* action : {next, previous, copyAllToLeft, copyAllToRight}) Enable(action, Count() > 0);
    Enable(copyToLeft, Selected() >= 0);
    Enable(copyToRight, Selected() >= 0);
  }
  Enable(Action("actRefresh"), FCurrent != nullptr && FCurrent->CanRefresh());
  Enable(Action("actSave"), FCurrent != nullptr && FCurrent->IsModified());
  bool modified = false;
  // Editors on hidden tabs count too, since closing a tab does not clear Editor.
  for (const auto& listed : FFiles) modified = modified || (listed->Editor != nullptr && listed->Editor->IsModified());
  Enable(Action("actSaveAll"), modified);
}

bool TfrmCompareList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Enter is the one on the numeric keypad. Returning true consumes the key, so the tree
    // does not handle it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Open();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmCompareList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The column is only ever widened here: at a width of 900 a 300 pixel column grows to 450, and
  // shrinking the window to 600 leaves it at 450.
  if (FTree->header()->sectionSize(0) < width() / 2) FTree->header()->resizeSection(0, width() / 2);
}

// An error text takes precedence over the count, and a missing worker counts as 0 conflicts. One
// conflict reads "1 conflict to merge manually", two read "2 conflicts to merge manually".
std::string CompareListText(const TMergedFile& file) {
  if (!file.Error.empty()) return file.Name + ": not merged, " + file.Error;
  const int32_t conflicts = file.Worker != nullptr ? file.Worker->Conflicts() : 0;
  return file.Name + ": " + std::to_string(conflicts) + (conflicts == 1 ? " conflict" : " conflicts") +
         " to merge manually";
}

}  // namespace vel::designer
