/*
 * Lists the macro files of a folder by name and renames a file when its row is edited.
 * LoadMacroList stores each name twice, as the row's text and as data under OldNameRole; after an
 * edit the text is the wish and the data is still the name on disk. The itemChanged signal brings
 * an edit to Renamed, which either renames the file and updates the data or puts the old text
 * back. Changes the code makes itself raise the same signal, so they run under FLoading or a
 * signal blocker.
 */
#include "ide/editor/MacroEditor.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Must match the file on disk at all times, since Renamed builds the source path from it.
constexpr int OldNameRole = Qt::UserRole;

}  // namespace

TfrmMacroEditor::TfrmMacroEditor(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Macro Editor");
  FView = new QTreeWidget(this);
  FView->setColumnCount(1);
  FView->setHeaderLabels({"Name"});
  FView->setColumnWidth(0, 400);
  FView->setRootIsDecorated(false);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // The filter sees the Delete key before the tree does.
  FView->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  connect(FView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { Renamed(item); });
}

// Sorted by name, as the folder lists them on the system the macros come from.
void TfrmMacroEditor::LoadMacroList() {
  std::vector<std::string> names;
  // With an error code the iteration does not throw: a missing folder simply gives an empty list.
  std::error_code error;
  for (std::filesystem::directory_iterator it(ResolvePathCase(MacroFolder()), error), end;
       !error && it != end; it.increment(error))
    if (SameText(it->path().extension().string(), ".mac")) names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  FLoading = true;
  FView->clear();
  for (const std::string& name : names) {
    auto* item = new QTreeWidgetItem(QStringList{ToQ(name)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, OldNameRole, ToQ(name));
    FView->addTopLevelItem(item);
  }
  FLoading = false;
}

// Blank names, and names with "/", ".." or a zero character, are refused first; ".." is refused
// anywhere, so "a..b" fails too. Then the name is compared with the stored names of the other
// rows, and last with the disk, which catches a file added since the list was loaded.
bool TfrmMacroEditor::IsFreeName(const std::string& name, const QTreeWidgetItem* item) const {
  if (Trim(name).empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  for (int row = 0; row < FView->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* other = FView->topLevelItem(row);
    if (other != item && SameText(FromQ(other->data(0, OldNameRole).toString()), name)) return false;
  }
  return !FileExists(MacroFolder() + name + ".mac");
}

// A name that would leave the folder, or take another macro's file, is refused like one the file
// system refuses; the row keeps its old name.
void TfrmMacroEditor::Renamed(QTreeWidgetItem* item) {
  if (FLoading) return;
  const std::string oldName = FromQ(item->data(0, OldNameRole).toString());
  const std::string newName = FromQ(item->text(0));
  // itemChanged also reports changes that leave the name as it was; these end here.
  if (newName == oldName) return;
  // The order matters: the file is touched only once the name has passed the check.
  if (IsFreeName(newName, item) &&
      RenameFile(MacroFolder() + oldName + ".mac", MacroFolder() + newName + ".mac")) {
    // Storing the new name raises itemChanged again, which would call this method from within
    // itself.
    const QSignalBlocker quiet(FView);
    item->setData(0, OldNameRole, ToQ(newName));
    return;
  }
  {
    // The inner block ends the blocking before the message is shown, so the list's signals work
    // again while it is open.
    const QSignalBlocker quiet(FView);
    item->setText(0, ToQ(oldName));
  }
  Dialogs().ShowError("Invalid character", "Attempt to use an invalid character in Macro name",
                      "Macro name can not contain special characters (%, #, $, &&, ^, *, `, ?)");
}

// While a name is edited its line edit has the keys, not the list.
bool TfrmMacroEditor::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the key. Without a handler set, Delete goes on to the tree as usual.
  if (watched == FView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && OnDeleteMacro) {
    OnDeleteMacro();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
