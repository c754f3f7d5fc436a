/*
 * Keeps the bookmark rows in the order they are displayed and picks free bookmark numbers. Each
 * row is an object of its own held by a unique_ptr, so sorting moves the pointers and not the
 * bookmarks. Row indexes, in contrast, change with every sort that reorders and with removals
 * before them.
 */
#include "ide/editor/BookmarkList.h"

#include <algorithm>
#include <array>

#include "ide/editor/LineMarkers.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

// Compares the file name exactly, whereas the removing methods use SameText.
int TBookmarkList::Find(const std::string& fileName, int32_t line) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i]->Line == line && FRows[i]->FileName == fileName) return static_cast<int>(i);
  return -1;
}

bool TBookmarkList::AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment) {
  if (Find(fileName, line) >= 0) return false;
  auto mark = std::make_unique<TBookMark>();
  mark->Number = number;
  mark->Line = line;
  mark->FileName = std::move(fileName);
  mark->Comment = std::move(comment);
  FRows.push_back(std::move(mark));
  return true;
}

void TBookmarkList::Delete(int row) {
  if (row < 0 || row >= Count()) return;
  FRows.erase(FRows.begin() + row);
}

// Removes the first match only and stops, since the erase shifts the rows behind it.
void TBookmarkList::RemoveBookmark(int32_t line, const std::string& fileName) {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i]->Line == line && SameText(FRows[i]->FileName, fileName)) {
      FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TBookmarkList::RemoveFileBookmarks(const std::string& fileName) {
  std::erase_if(FRows, [&](const auto& mark) { return SameText(mark->FileName, fileName); });
}

// The number and the file name stay as they were; an index out of range is ignored.
void TBookmarkList::EditRow(int row, int32_t line, std::string comment) {
  if (row < 0 || row >= Count()) return;
  FRows[static_cast<std::size_t>(row)]->Line = line;
  FRows[static_cast<std::size_t>(row)]->Comment = std::move(comment);
}

std::string TBookmarkList::ColumnText(int row, int column) const {
  const TBookMark& mark = Row(row);
  switch (column) {
    case kIdColumn:
      return std::to_string(mark.Number);
    case kLineColumn:
      return std::to_string(mark.Line);
    case kFileColumn:
      return mark.FileName;
    default:
      return Trim(mark.Comment);
  }
}

void TBookmarkList::SortByColumn(int column) {
  if (column == FSortColumn) FAscending = !FAscending;
  FSortColumn = column;
  std::vector<std::pair<std::string, std::unique_ptr<TBookMark>>> keyed;
  // The key is complete before emplace_back moves the row out. From here until the last loop the
  // entries of FRows are null.
  for (int i = 0; i < Count(); ++i)
    keyed.emplace_back(UpperCase(ColumnText(i, column)), std::move(FRows[static_cast<std::size_t>(i)]));
  // Swapping the operands, rather than negating the result, keeps the comparison strict, as
  // stable_sort requires. Equal keys keep their order in both directions.
  std::stable_sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
    return FAscending ? a.first < b.first : b.first < a.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) FRows[i] = std::move(keyed[i].second);
}

// Folders are ignored, so files of the same name in two folders both match. The pointers stay
// valid through a sort but not after their row is removed.
std::vector<const TBookMark*> TBookmarkList::RowsOfFile(const std::string& fileName) const {
  std::vector<const TBookMark*> rows;
  const std::string name = ExtractFileName(fileName);
  for (const auto& mark : FRows)
    if (SameText(ExtractFileName(mark->FileName), name)) rows.push_back(mark.get());
  return rows;
}

// Returns the lowest free number, so 0, 1 and 3 in use give 2, and -1 when all are taken. Numbers
// outside the range are skipped, as they would index past the array.
int32_t NextBookmarkNumber(const TLineMarkers& markers) {
  std::array<bool, kBookmarkNumbers> used{};
  for (int i = 0; i < markers.Bookmarks.Count(); ++i) {
    const auto* mark = static_cast<const TBookMark*>(markers.Bookmarks.Objects(i));
    if (mark && mark->Number >= 0 && mark->Number < kBookmarkNumbers)
      used[static_cast<std::size_t>(mark->Number)] = true;
  }
  for (std::size_t number = 0; number < used.size(); ++number)
    if (!used[number]) return static_cast<int32_t>(number);
  return -1;
}

}  // namespace vel::ide
