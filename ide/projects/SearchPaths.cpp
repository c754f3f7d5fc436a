/*
 * Shows a list of source folders and a list of header folders that the user can edit. Both lists
 * are elements of FParts and share the same handlers, each of which gets the part it works on.
 * Edits change only the lists and raise the modified flag, which enables Apply; storing and
 * reloading are left to the callbacks behind Apply, Restore and OK. Selection, edit box and
 * buttons are tied together by signals, so changing a selection in code also changes the edit
 * text.
 */
#include "ide/projects/SearchPaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "compiler/frontend/project/Processor.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Item data under this role tells whether the caption is a relative path. AppendItem and
// ReplacePath set it, and Paths reads it.
constexpr int RelativeRole = Qt::UserRole;
constexpr QColor Silver(0xC0, 0xC0, 0xC0);  // the colour value 12632256
constexpr int MinimumPartHeight = 101;

// Draws the folders that do not exist in silver.
class TPathDelegate final : public QStyledItemDelegate {
 public:
  TPathDelegate(const TfrmSearchPaths& panel, TfrmSearchPaths::TPathKind kind, QObject* parent)
      : QStyledItemDelegate(parent), FPanel(panel), FKind(kind) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The folder is looked up whenever an item is prepared for drawing, so the colour follows the
    // disk at the next repaint without any stored state.
    if (!FPanel.FolderExists(FKind, FromQ(index.data().toString())))
      option->palette.setColor(QPalette::Text, Silver);
  }

 private:
  const TfrmSearchPaths& FPanel;
  TfrmSearchPaths::TPathKind FKind;
};

std::string Caption(const QTreeWidgetItem* item) {
  return FromQ(item->text(0));
}

QToolButton* ActionButton(QAction* action, const char* hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (hint != nullptr) button->setToolTip(hint);
  return button;
}

}  // namespace

TfrmSearchPaths::TfrmSearchPaths(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Search Paths");
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setChildrenCollapsible(false);
  // Both parts have to exist before the clipboard actions below are added to their lists.
  CreatePart(pkSources, *splitter);
  CreatePart(pkHeaders, *splitter);
  layout->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FApply = new QPushButton("Apply", this);
  auto* restore = new QPushButton("Restore", this);
  auto* ok = new QPushButton("OK", this);
  for (QPushButton* button : {FApply, restore, ok}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(FApply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(restore, &QPushButton::clicked, this, [this] { Restore(); });
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  FApply->setEnabled(false);

  struct TClipboardItem {
    const char* Caption;
    QKeySequence Keys;
    void (TfrmSearchPaths::*Run)();
  };
  const TClipboardItem items[] = {
      {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &TfrmSearchPaths::Cut},
      {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &TfrmSearchPaths::CopyToClipboard},
      {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &TfrmSearchPaths::Paste},
      {"Select All", QKeySequence(Qt::CTRL | Qt::Key_A), &TfrmSearchPaths::SelectAll}};
  for (const TClipboardItem& item : items) {
    auto* action = new QAction(item.Caption, this);
    action->setShortcut(item.Keys);
    // With this context the keys act only while a list holding the action has the focus, so Ctrl+C
    // in an edit box keeps its usual meaning. The actions are shared by both lists; FocusedPart
    // finds the one meant.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, run = item.Run] { (this->*run)(); });
    for (TPathList& part : FParts) part.List->addAction(action);
  }
}

// Builds one part and connects its signals. The lambdas keep a reference to the element of FParts,
// so the elements must stay in place as long as the panel lives.
void TfrmSearchPaths::CreatePart(TPathKind kind, QSplitter& splitter) {
  TPathList& part = FParts[kind];
  part.Kind = kind;
  const bool sources = kind == pkSources;
  part.Part = new QWidget(&splitter);
  part.Part->setMinimumHeight(MinimumPartHeight);
  splitter.addWidget(part.Part);
  auto* layout = new QVBoxLayout(part.Part);
  layout->setContentsMargins(0, 0, 0, 0);

  part.List = new QTreeWidget(part.Part);
  part.List->setHeaderLabels({sources ? "Sources Path" : "Headers Path"});
  part.List->setRootIsDecorated(false);
  part.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  part.List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The actions added to the list by the constructor thereby also form its context menu.
  part.List->setContextMenuPolicy(Qt::ActionsContextMenu);
  part.List->setItemDelegate(new TPathDelegate(*this, kind, part.List));
  // Lets eventFilter handle Escape, Insert and Delete before the list sees them.
  part.List->installEventFilter(this);
  layout->addWidget(part.List, 1);

  auto* editRow = new QHBoxLayout;
  part.Edit = new QLineEdit(part.Part);
  auto* browse = new QToolButton(part.Part);
  browse->setText("...");
  editRow->addWidget(part.Edit, 1);
  editRow->addWidget(browse);
  layout->addLayout(editRow);

  part.Add = new QAction("Add", this);
  part.Replace = new QAction("Replace", this);
  part.Remove = new QAction("Remove", this);
  part.RemoveInvalid = new QAction(sources ? "Remove Invalid Sources" : "Remove Invalid Headers", this);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(ActionButton(part.Add, "Add search path", part.Part));
  buttonRow->addWidget(ActionButton(part.Replace, "Add search path", part.Part));
  buttonRow->addWidget(ActionButton(part.Remove, "Remove search path", part.Part));
  buttonRow->addWidget(ActionButton(part.RemoveInvalid, "Purge invalid paths", part.Part));
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);

  connect(part.Add, &QAction::triggered, this, [this, &part] { AddPath(part); });
  connect(part.Replace, &QAction::triggered, this, [this, &part] { ReplacePath(part); });
  connect(part.Remove, &QAction::triggered, this, [this, &part] { RemovePaths(part); });
  connect(part.RemoveInvalid, &QAction::triggered, this, [this, &part] { RemoveInvalidPaths(part); });
  connect(browse, &QToolButton::clicked, this, [this, &part] { ChooseFolder(part); });
  connect(part.Edit, &QLineEdit::textChanged, this, [this, &part] { UpdateActions(part); });
  connect(part.List, &QTreeWidget::itemSelectionChanged, this, [this, &part] { SelectionChanged(part); });
  UpdateActions(part);
}

// Replaces the entries as given, without looking for duplicates, and leaves the modified flag as
// it was.
void TfrmSearchPaths::SetPaths(TPathKind kind, const TStringList& folders) {
  TPathList& part = FParts[kind];
  part.List->clear();
  for (int i = 0; i < folders.Count(); ++i) AppendItem(part, folders[i]);
  UpdateActions(part);
}

TStringList TfrmSearchPaths::Paths(TPathKind kind) const {
  TStringList folders;
  const QTreeWidget* list = FParts[kind].List;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    // The object attached to each folder is the number 1 for a relative path and 0 for an absolute
    // one.
    folders.AddObject(Caption(item), IntToObject(item->data(0, RelativeRole).toBool() ? 1 : 0));
  }
  return folders;
}

bool TfrmSearchPaths::FolderExists(TPathKind kind, const std::string& caption) const {
  if (caption.empty()) return false;
  // Only source folders are resolved against the project: "/work/" and "lib" are looked up as
  // "/work/lib". The two are simply joined, so ProjectFolder has to end with its delimiter. A
  // relative header folder is tested as it stands.
  if (kind == pkSources && IsRelativePath(caption) && !ProjectFolder.empty())
    return DirectoryExists(ExpandFileName(ProjectFolder + caption));
  return DirectoryExists(caption);
}

void TfrmSearchPaths::SetModified(bool modified) {
  FModified = modified;
  FApply->setEnabled(modified);
}

bool TfrmSearchPaths::Listed(const TPathList& part, const std::string& caption) const {
  for (int i = 0; i < part.List->topLevelItemCount(); ++i)
    if (SameText(Caption(part.List->topLevelItem(i)), caption)) return true;
  return false;
}

// Selecting a single entry copies it into the edit box, where it counts as listed, so Add and
// Replace stay disabled until the text is altered. Remove depends on the selection alone.
void TfrmSearchPaths::UpdateActions(TPathList& part) {
  const std::string text = FromQ(part.Edit->text());
  const bool fresh = !Listed(part, text);
  const bool selected = !part.List->selectedItems().isEmpty();
  part.Add->setEnabled(!text.empty() && fresh);
  part.Replace->setEnabled(selected && fresh);
  part.Remove->setEnabled(selected);
}

QTreeWidgetItem* TfrmSearchPaths::AppendItem(TPathList& part, const std::string& caption) {
  // Passing the list as parent appends the item to it, and the list then owns it.
  auto* item = new QTreeWidgetItem(part.List, {ToQ(caption)});
  item->setData(0, RelativeRole, IsRelativePath(caption));
  return item;
}

void TfrmSearchPaths::AddPath(TPathList& part) {
  // The text is copied first because clearSelection can trigger SelectionChanged, which empties
  // the edit boxes. Selecting the new item afterwards puts the text back.
  const std::string text = FromQ(part.Edit->text());
  if (text.empty() || Listed(part, text)) return;
  part.List->clearSelection();
  QTreeWidgetItem* item = AppendItem(part, text);
  item->setSelected(true);
  part.List->scrollToItem(item);
  SetModified(true);
  UpdateActions(part);
}

// Changes one entry even when several are selected: the current one if it is selected, else the
// first of the selection. Text that is already listed is refused, which includes the entry's own
// unchanged text.
void TfrmSearchPaths::ReplacePath(TPathList& part) {
  const QList<QTreeWidgetItem*> selected = part.List->selectedItems();
  const std::string text = FromQ(part.Edit->text());
  if (selected.isEmpty() || Listed(part, text)) return;
  QTreeWidgetItem* item = part.List->currentItem() != nullptr && part.List->currentItem()->isSelected()
                              ? part.List->currentItem()
                              : selected.front();
  item->setText(0, ToQ(text));
  item->setData(0, RelativeRole, IsRelativePath(text));
  SetModified(true);
  UpdateActions(part);
}

// Looks for the first selected entry anew in each round, since a deletion shifts the rows behind
// it. With A, B, C, D and B and C selected, B goes from row 1, then C from row 1, and D, now in
// row 1, gets selected.
void TfrmSearchPaths::RemovePaths(TPathList& part) {
  QTreeWidget* list = part.List;
  int last = -1;
  for (;;) {
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && item == nullptr; ++i)
      if (list->topLevelItem(i)->isSelected()) item = list->topLevelItem(i);
    if (item == nullptr) break;
    const std::string caption = Caption(item);
    if (part.Kind == pkSources && CanRemoveSearchPath) {
      // The callback is given a full path with a trailing delimiter, whichever way the entry was
      // written.
      const std::string folder = IncludeTrailingPathDelimiter(ExpandFileName(
          IsRelativePath(caption) && !ProjectFolder.empty() ? ProjectFolder + caption : caption));
      if (!CanRemoveSearchPath(folder)) {
        Dialogs().ShowError(
            "Selected path cannot be deleted", "Selected path cannot be deleted",
            "One or more project files refer to the selected path.\n"
            "To remove the selected path from the list, make sure that referring project files "
            "are excluded from the current project.\n"
            "Use the Project Manager to Add/Remove project files.");
        // A refusal ends the whole run: entries already deleted stay deleted, and the refused one
        // and those after it remain.
        break;
      }
    }
    // The row has to be read before the item is deleted.
    last = list->indexOfTopLevelItem(item);
    delete item;
  }
  // Nothing was removed, so the modified flag must not be raised.
  if (last < 0) return;
  // When the removed entry was the last row there is no item at this index, and no new selection
  // is made here.
  if (QTreeWidgetItem* next = list->topLevelItem(last)) {
    next->setSelected(true);
    list->setCurrentItem(next);
  }
  SetModified(true);
  UpdateActions(part);
}

void TfrmSearchPaths::RemoveInvalidPaths(TPathList& part) {
  part.List->setUpdatesEnabled(false);
  // Going from the end keeps the remaining indexes valid while items are deleted. An entry with an
  // empty caption counts as not existing.
  for (int i = part.List->topLevelItemCount() - 1; i >= 0; --i)
    if (!FolderExists(part.Kind, Caption(part.List->topLevelItem(i)))) delete part.List->topLevelItem(i);
  part.List->setUpdatesEnabled(true);
  SetModified(true);
  UpdateActions(part);
}

// Opens at the selected entry's folder, or with an empty start folder when the current entry is
// not selected. The choice only goes into the edit box; the list changes when the user presses Add
// or Replace. PromptFolder, when set, replaces the Qt dialog.
void TfrmSearchPaths::ChooseFolder(TPathList& part) {
  std::string start;
  if (const QTreeWidgetItem* item = part.List->currentItem(); item != nullptr && item->isSelected()) {
    const std::string caption = Caption(item);
    start =
        ExpandFileName(IsRelativePath(caption) && !ProjectFolder.empty() ? ProjectFolder + caption : caption);
  }
  const std::string chosen =
      PromptFolder ? PromptFolder(start) : FromQ(QFileDialog::getExistingDirectory(this, {}, ToQ(start)));
  if (!chosen.empty()) part.Edit->setText(ToQ(IncludeTrailingPathDelimiter(chosen)));
}

void TfrmSearchPaths::SelectionChanged(TPathList& part) {
  const QList<QTreeWidgetItem*> selected = part.List->selectedItems();
  if (selected.size() == 1) {
    part.Edit->setText(selected.front()->text(0));
  } else {
    // With none or several selected there is no single path to show, so the boxes of both parts
    // are emptied.
    for (TPathList& each : FParts) each.Edit->clear();
  }
  // Still needed after the text was set: textChanged is not emitted when the text stays the same,
  // yet Replace and Remove depend on the selection.
  UpdateActions(part);
}

// The flag is cleared after the callback returns, so the panel still counts as modified while the
// callback runs.
void TfrmSearchPaths::Apply() {
  if (OnApplySearchPaths) OnApplySearchPaths();
  SetModified(false);
}

// The panel keeps no copy of the earlier paths; putting them back is up to the callback.
void TfrmSearchPaths::Restore() {
  if (OnRestoreSearchPaths) OnRestoreSearchPaths();
}

// Apply comes first so that the edits are handed over before the restore and close callbacks run.
void TfrmSearchPaths::Ok() {
  Apply();
  if (OnRestoreSearchPaths) OnRestoreSearchPaths();
  if (OnCloseSearchPaths) OnCloseSearchPaths();
}

// The sources are the fallback when neither list has the focus.
TfrmSearchPaths::TPathList& TfrmSearchPaths::FocusedPart() {
  return FParts[pkHeaders].List->hasFocus() ? FParts[pkHeaders] : FParts[pkSources];
}

// Writes one caption per line in list order, each ended by "\r\n", which Paste can take apart
// again. Without a selection the clipboard ends up empty.
void TfrmSearchPaths::CopyToClipboard() {
  const TPathList& part = FocusedPart();
  std::string text;
  for (int i = 0; i < part.List->topLevelItemCount(); ++i)
    if (part.List->topLevelItem(i)->isSelected()) text += Caption(part.List->topLevelItem(i)) + "\r\n";
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(ToQ(text));
}

// The copy has to come first, as removing destroys the selection. An entry whose removal is
// refused stays listed but is on the clipboard too.
void TfrmSearchPaths::Cut() {
  CopyToClipboard();
  RemovePaths(FocusedPart());
}

void TfrmSearchPaths::Paste() {
  TPathList& part = FocusedPart();
  TStringList lines;
  lines.SetText(FromQ(QApplication::clipboard()->text()));
  bool added = false;
  part.List->clearSelection();
  for (int i = 0; i < lines.Count(); ++i) {
    // Listed also sees the lines appended in earlier rounds, so a path that occurs twice on the
    // clipboard is added once.
    if (lines[i].empty() || Listed(part, lines[i])) continue;
    AppendItem(part, lines[i])->setSelected(true);
    added = true;
  }
  if (added) SetModified(true);
  UpdateActions(part);
}

void TfrmSearchPaths::SelectAll() {
  FocusedPart().List->selectAll();
}

// The headers part is hidden at each showing, which leaves the sources visible. A filled list
// without a selection gets its first entry selected, which also fills its edit box through
// SelectionChanged.
void TfrmSearchPaths::showEvent(QShowEvent* event) {
  FParts[pkHeaders].Part->hide();
  for (TPathList& part : FParts)
    if (part.List->topLevelItemCount() > 0 && part.List->selectedItems().isEmpty())
      part.List->topLevelItem(0)->setSelected(true);
  QWidget::showEvent(event);
}

// Returning true keeps a handled key from the list. Insert is swallowed even while Add is
// disabled, and keys not named here take their normal way.
bool TfrmSearchPaths::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  for (TPathList& part : FParts) {
    if (watched != part.List) continue;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Escape:
        Restore();
        return true;
      case Qt::Key_Insert:
        if (part.Add->isEnabled()) AddPath(part);
        return true;
      case Qt::Key_Delete:
        RemovePaths(part);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
