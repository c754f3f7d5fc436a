/*
 * Shows the open files as a flat, one-column list and reports a double press on a row through
 * OnOpenFile. The text of the rows is the only record of the names: removing and renaming look the
 * row up by its text, and a press reads it back.
 */
#include "ide/editor/FilesWindow.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

TfrmFiles::TfrmFiles(QWidget* parent) : QWidget(parent) {
  FView = new QTreeWidget(this);
  FView->setColumnCount(1);
  FView->setHeaderLabels({"File Name"});
  FView->setColumnWidth(0, 600);
  FView->setRootIsDecorated(false);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  // The name is read at the time of the press, so a renamed row opens under its new name. Nothing
  // happens when the file is no longer on disk.
  connect(FView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const std::string fileName = FromQ(item->text(0));
    if (OnOpenFile && FileExists(fileName)) OnOpenFile(fileName);
  });
}

// No check for a name already listed: adding it twice makes two rows, and later calls reach the
// first.
void TfrmFiles::AddFile(const std::string& fileName) {
  FView->addTopLevelItem(new QTreeWidgetItem(QStringList{ToQ(fileName)}));
}

int TfrmFiles::IndexOf(const std::string& fileName) const {
  for (int row = 0; row < FView->topLevelItemCount(); ++row)
    if (SameText(FromQ(FView->topLevelItem(row)->text(0)), fileName)) return row;
  return -1;
}

void TfrmFiles::RemoveFile(const std::string& fileName) {
  // Taking the item out of the tree hands it to the caller, who has to delete it. An unknown name
  // changes nothing.
  if (const int row = IndexOf(fileName); row >= 0) delete FView->takeTopLevelItem(row);
}

void TfrmFiles::RenameFile(const std::string& oldName, const std::string& newName) {
  if (const int row = IndexOf(oldName); row >= 0) FView->topLevelItem(row)->setText(0, ToQ(newName));
}

}  // namespace vel::ide
