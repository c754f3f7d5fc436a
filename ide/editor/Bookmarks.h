// TfrmBookmarks: the docked list of the active project's bookmarks, one row per file and line;
// the main window adds, edits, removes and opens them, and reads and writes the bookmark file.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "ide/editor/BookmarkFile.h"
#include "ide/editor/BookmarkList.h"

class QAction;
class QToolBar;
class QTreeWidget;

namespace vel::ide {

class TfrmBookmarks final : public QWidget {
 public:
  explicit TfrmBookmarks(QWidget* parent = nullptr);

  const TBookmarkList& Rows() const { return FRows; }
  // Unless a row of that file and line exists.
  void AddBookmark(int32_t line, int32_t number, const std::string& comment, const std::string& fileName);
  void RemoveBookmark(int32_t line, const std::string& fileName);
  void RemoveFileBookmarks(const std::string& fileName);
  void DeleteSelected();
  void DeleteRow(int row);
  void SetRowLine(int row, int32_t line);
  void Clear();
  // The rows become copies of those of `rows` (another project's, kept while it was not active).
  void SetRows(const TBookmarkList& rows);
  // The row selected, -1 when none.
  int SelectedRow() const;
  // Edits the selected row through the "Add/Edit bookmark" dialog, proposing the line.
  void EditSelected(int32_t line);
  void Refresh();

  // Saving into a folder that is gone shows the refusal; reading reports the entries it skipped
  // once. Reading returns 0 once a bookmark was taken, else -1.
  TBookmarkSave SaveToFile(const std::string& fileName) const;
  int32_t LoadFromFile(const std::string& fileName);

  // A main-window command on the tool bar.
  void AddToolBarAction(QAction* action);
  QTreeWidget* View() const { return FView; }
  // A double press on a row: the main window's "Goto Bookmark".
  std::function<void()> OnOpenRow;
  // The Delete key: the main window's "Remove Bookmark".
  std::function<void()> OnRemoveBookmark;
  // The dialog used by EditSelected; the "Add/Edit bookmark" dialog unless a test replaces it.
  // Returns false when not confirmed.
  std::function<bool(int32_t& line, int32_t maximum, std::string& comment)> EditDialog;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolBar* FToolBar = nullptr;
  QTreeWidget* FView = nullptr;
  TBookmarkList FRows;
};

}  // namespace vel::ide
