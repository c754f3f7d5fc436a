#include "ide/editor/Bookmarks.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/AddBookmarkDlg.h"

namespace vel::ide {

TfrmBookmarks::TfrmBookmarks(QWidget* parent) : QWidget(parent) {
  FToolBar = new QToolBar(this);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FView = new QTreeWidget(this);
  FView->setColumnCount(TBookmarkList::kColumnCount);
  FView->setHeaderLabels({"ID", "Line", "File Name", "Comment"});
  FView->setRootIsDecorated(false);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FView->header()->setSectionsClickable(true);
  FView->header()->setStretchLastSection(false);
  FView->setColumnWidth(TBookmarkList::kIdColumn, 40);
  FView->setColumnWidth(TBookmarkList::kLineColumn, 60);
  FView->setColumnWidth(TBookmarkList::kFileColumn, 200);
  FView->setColumnWidth(TBookmarkList::kCommentColumn, 350);
  FView->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar);
  layout->addWidget(FView);

  connect(FView, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (OnOpenRow) OnOpenRow();
  });
  // The selected bookmark stays selected in its new place.
  connect(FView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const int selected = SelectedRow();
    const TBookMark* mark = selected < 0 ? nullptr : &FRows.Row(selected);
    FRows.SortByColumn(column);
    Refresh();
    for (int row = 0; mark && row < FRows.Count(); ++row)
      if (&FRows.Row(row) == mark) FView->setCurrentItem(FView->topLevelItem(row));
  });
  EditDialog = [this](int32_t& line, int32_t maximum, std::string& comment) {
    return TfrmAddBookmarkDlg::Execute(this, line, maximum, comment);
  };
}

void TfrmBookmarks::AddBookmark(int32_t line, int32_t number, const std::string& comment,
                                const std::string& fileName) {
  if (FRows.AddBookmark(line, number, fileName, comment)) Refresh();
}

void TfrmBookmarks::RemoveBookmark(int32_t line, const std::string& fileName) {
  FRows.RemoveBookmark(line, fileName);
  Refresh();
}

void TfrmBookmarks::SetRowLine(int row, int32_t line) {
  if (row < 0 || row >= FRows.Count()) return;
  FRows.EditRow(row, line, FRows.Row(row).Comment);
  Refresh();
}

void TfrmBookmarks::RemoveFileBookmarks(const std::string& fileName) {
  FRows.RemoveFileBookmarks(fileName);
  Refresh();
}

void TfrmBookmarks::DeleteSelected() {
  DeleteRow(SelectedRow());
}

void TfrmBookmarks::DeleteRow(int row) {
  if (row < 0 || row >= FRows.Count()) return;
  FRows.Delete(row);
  Refresh();
}

void TfrmBookmarks::Clear() {
  FRows.Clear();
  Refresh();
}

void TfrmBookmarks::SetRows(const TBookmarkList& rows) {
  FRows.Clear();
  for (int row = 0; row < rows.Count(); ++row) {
    const TBookMark& mark = rows.Row(row);
    FRows.AddBookmark(mark.Line, mark.Number, mark.FileName, mark.Comment);
  }
  Refresh();
}

int TfrmBookmarks::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = FView->selectedItems();
  return selected.isEmpty() ? -1 : FView->indexOfTopLevelItem(selected.front());
}

void TfrmBookmarks::EditSelected(int32_t line) {
  const int row = SelectedRow();
  if (row < 0) return;
  std::string comment = FRows.ColumnText(row, TBookmarkList::kCommentColumn);
  if (!EditDialog(line, std::numeric_limits<int32_t>::max(), comment)) return;
  FRows.EditRow(row, line, comment);
  Refresh();
  FView->setCurrentItem(FView->topLevelItem(row));
}

void TfrmBookmarks::Refresh() {
  FView->clear();
  for (int row = 0; row < FRows.Count(); ++row) {
    auto* item = new QTreeWidgetItem(FView);
    for (int column = 0; column < TBookmarkList::kColumnCount; ++column)
      item->setText(column, ToQ(FRows.ColumnText(row, column)));
  }
}

TBookmarkSave TfrmBookmarks::SaveToFile(const std::string& fileName) const {
  const TBookmarkSave saved = SaveBookmarks(FRows, fileName);
  if (saved == TBookmarkSave::NotSaved)
    Dialogs().ShowError(kBookmarksNotSavedCaption, kBookmarksNotSavedText, "");
  return saved;
}

int32_t TfrmBookmarks::LoadFromFile(const std::string& fileName) {
  const TBookmarkLoad load = LoadBookmarks(FRows, fileName);
  Refresh();
  if (!load.Damaged.empty()) {
    std::string details;
    for (const std::string& entry : load.Damaged) details += entry + "\n";
    Dialogs().ShowError("Bookmarks not read", "Some bookmarks of " + fileName + " could not be read.",
                        details);
  }
  return load.Result;
}

void TfrmBookmarks::AddToolBarAction(QAction* action) {
  FToolBar->addAction(action);
}

bool TfrmBookmarks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (OnRemoveBookmark) OnRemoveBookmark();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vel::ide
