// The rows of the bookmarks window: one bookmark per file and line, in row order. Each row owns
// its own TBookMark; the editors hold their own copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ide/editor/Navigation.h"

namespace vel::ide {

class TLineMarkers;

// The editor control's bookmark marks 0 to 9.
inline constexpr int kBookmarkNumbers = 10;

class TBookmarkList {
 public:
  // Columns of the window.
  static constexpr int kIdColumn = 0;
  static constexpr int kLineColumn = 1;
  static constexpr int kFileColumn = 2;
  static constexpr int kCommentColumn = 3;
  static constexpr int kColumnCount = 4;

  int Count() const { return static_cast<int>(FRows.size()); }
  const TBookMark& Row(int row) const { return *FRows[static_cast<std::size_t>(row)]; }
  // The row of the file (compared exactly) and line; -1 when there is none.
  int Find(const std::string& fileName, int32_t line) const;
  // False when a row of that file and line exists already, and nothing is added.
  bool AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment);
  void Delete(int row);
  void Clear() { FRows.clear(); }
  // The first row of the line and file (compared without regard to case).
  void RemoveBookmark(int32_t line, const std::string& fileName);
  // Every row of the file (compared without regard to case): its editor closed.
  void RemoveFileBookmarks(const std::string& fileName);
  // The row's line and comment as the edit dialog gives them.
  void EditRow(int row, int32_t line, std::string comment);
  // The text the window shows in the column; the comment without leading and trailing blanks.
  std::string ColumnText(int row, int column) const;
  // A press on a column header: the column pressed last reverses the direction, another one
  // keeps it. Rows compare by the column's text without regard to case, numbers too.
  void SortByColumn(int column);
  // The rows whose file name without folder equals the name's, without regard to case.
  std::vector<const TBookMark*> RowsOfFile(const std::string& fileName) const;

 private:
  std::vector<std::unique_ptr<TBookMark>> FRows;
  int FSortColumn = -1;  // none yet
  bool FAscending = true;
};

// The number of an editor's new bookmark: the lowest of 0 to 9 that none of its bookmarks
// holds, -1 when all ten are taken.
int32_t NextBookmarkNumber(const TLineMarkers& markers);

}  // namespace vel::ide
