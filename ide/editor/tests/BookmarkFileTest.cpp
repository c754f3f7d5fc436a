/*
 * Checks that bookmarks, and an editor's caret and folded lines, come back from their files as
 * they were saved, and what is kept when such a file is incomplete, damaged or absent. The
 * bookmark tests write XML by hand or through SaveBookmarks, load it into a list and compare the
 * rows in order. The editor state tests do the same with a file of sections and keys whose name is
 * derived from the source's path. Tests of the list's own numbering, sorting and name matching
 * stand between them and need no disk. Each test that writes files has a scratch folder of its
 * own, so the order of the tests does not matter.
 */
#include "ide/editor/BookmarkFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "ide/editor/BookmarkList.h"
#include "ide/editor/EditorStateFile.h"
#include "ide/editor/LineMarkers.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// The numbers are passed as text so that a test can write ones that do not read. A null comment
// leaves the element out, while an empty string would write an empty element. Nothing is escaped
// here, so the arguments must already be valid XML text.
std::string BmkEntry(const std::string& id, const std::string& line, const std::string& file,
                     const char* comment) {
  std::string text = "<BM><ID>" + id + "</ID><Line>" + line + "</Line><File>" + file + "</File>";
  if (comment) text += std::string("<Comment>") + comment + "</Comment>";
  return text + "</BM>";
}

std::string BmkDocument(const std::vector<std::string>& entries) {
  std::string text = "<?xml version=\"1.0\"?>\n<BOOKMARKS>";
  for (const std::string& e : entries) text += e;
  return text + "</BOOKMARKS>\n";
}

// Keeps the order of the list, so comparing the result checks the order as well as the content.
std::vector<int32_t> BmkLines(const TBookmarkList& rows) {
  std::vector<int32_t> lines;
  for (int i = 0; i < rows.Count(); ++i) lines.push_back(rows.Row(i).Line);
  return lines;
}

TEST(BookmarkFile, RowsReadBackEqual) {
  vel::testing::TScratchFolder folder;
  TBookmarkList rows;
  // The leading blanks and the markup characters have to survive the XML unchanged.
  ASSERT_TRUE(rows.AddBookmark(7, 0, "/p/Blink.vrsc", "  led := not led; <&>"));
  ASSERT_TRUE(rows.AddBookmark(3, 4, "/p/Unit1.vrsc", ""));
  // The file and line decide: the row is refused although its number and comment are new.
  EXPECT_FALSE(rows.AddBookmark(7, 1, "/p/Blink.vrsc", "again"));
  const std::string file = folder.Path() + "Blink.bmk";
  ASSERT_EQ(SaveBookmarks(rows, file), TBookmarkSave::Saved);

  TBookmarkList read;
  // This row is in neither the saved list nor the file, so the count of 2 below shows that loading
  // replaces rows and does not add to them.
  read.AddBookmark(1, 1, "/p/Old.vrsc", "replaced");
  const TBookmarkLoad load = LoadBookmarks(read, file);
  EXPECT_EQ(load.Result, 0);
  EXPECT_TRUE(load.Damaged.empty());
  ASSERT_EQ(read.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.Row(i).Number, rows.Row(i).Number);
    EXPECT_EQ(read.Row(i).Line, rows.Row(i).Line);
    EXPECT_EQ(read.Row(i).FileName, rows.Row(i).FileName);
    EXPECT_EQ(read.Row(i).Comment, rows.Row(i).Comment);
  }
}

// Entries are taken in order; a missing element ends the reading, a number that does not read
// leaves its entry out and names it, a file and line listed already are not listed again.
TEST(BookmarkFile, ReadingKeepsWhatHolds) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Entries;
    std::vector<int32_t> Lines;
    int32_t Result;
    std::size_t Damaged;
  };
  const TCase cases[] = {
      {"no comment ends the reading",
       {BmkEntry("0", "10", "/p/a.vrsc", "a"), BmkEntry("1", "20", "/p/a.vrsc", nullptr),
        BmkEntry("2", "30", "/p/a.vrsc", "c")},
       {10},
       0,
       0},
      {"same file and line once",
       {BmkEntry("0", "10", "/p/a.vrsc", "a"), BmkEntry("1", "10", "/p/a.vrsc", "b")},
       {10},
       0,
       0},
      {"file compared with regard to case",
       {BmkEntry("0", "10", "/p/a.vrsc", "a"), BmkEntry("1", "10", "/p/A.vrsc", "b")},
       {10, 10},
       0,
       0},
      {"damaged entries skipped",
       {BmkEntry("x", "10", "/p/a.vrsc", "a"), BmkEntry("1", "2.5", "/p/a.vrsc", "b"),
        BmkEntry("2", "30", "/p/a.vrsc", "c")},
       {30},
       0,
       2},
      {"empty root", {}, {}, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    vel::testing::TScratchFolder folder;
    const std::string file = folder.Write("P.bmk", BmkDocument(c.Entries));
    TBookmarkList rows;
    const TBookmarkLoad load = LoadBookmarks(rows, file);
    EXPECT_EQ(BmkLines(rows), c.Lines);
    EXPECT_EQ(load.Result, c.Result);
    EXPECT_EQ(load.Damaged.size(), c.Damaged);
  }
}

TEST(BookmarkFile, MissingOrBrokenFileLeavesNoRows) {
  vel::testing::TScratchFolder folder;
  const std::string broken = folder.Write("Broken.bmk", "<BOOKMARKS><BM>");
  for (const std::string& file : {folder.Path() + "Missing.bmk", broken, std::string()}) {
    SCOPED_TRACE(file);
    TBookmarkList rows;
    // The list starts with a row to show that a failed load empties it and does not leave the old
    // rows standing.
    rows.AddBookmark(1, 0, "/p/a.vrsc", "");
    EXPECT_EQ(LoadBookmarks(rows, file).Result, -1);
    EXPECT_EQ(rows.Count(), 0);
  }
}

// A vanished folder is refused and an older file is left as it was.
TEST(BookmarkFile, SavingRefusesMissingFolderOrName) {
  vel::testing::TScratchFolder folder;
  TBookmarkList rows;
  rows.AddBookmark(7, 0, "/p/Blink.vrsc", "");
  EXPECT_EQ(SaveBookmarks(rows, folder.Path() + "gone/Blink.bmk"), TBookmarkSave::NotSaved);
  // The missing folder must not be created by the attempt.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "gone"));
  // An empty name has a result of its own, apart from a failed write.
  EXPECT_EQ(SaveBookmarks(rows, ""), TBookmarkSave::NoFileName);
  EXPECT_EQ(kBookmarksNotSavedText,
            "Could not save bookmarks. Project directory renamed or does not exists.");
}

TEST(BookmarkList, RowsOfFileMatchNameWithoutFolderOrCase) {
  TBookmarkList rows;
  rows.AddBookmark(1, 0, "/a/Main.vrsc", "");
  rows.AddBookmark(2, 1, "/b/MAIN.VRSC", "");
  rows.AddBookmark(3, 2, "/a/Unit1.vrsc", "");
  // Neither matching row lies in this folder, and one is in capitals, so only the bare name
  // without regard to case can match both.
  const std::vector<const TBookMark*> found = rows.RowsOfFile("/c/main.vrsc");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Line, 1);
  EXPECT_EQ(found[1]->Line, 2);
  // The pointers in found refer to rows of the list, so after the deletion the rows are looked up
  // again and the old pointers are not used.
  rows.Delete(0);
  EXPECT_EQ(rows.RowsOfFile("/c/main.vrsc").size(), 1u);
}

// The lowest number no bookmark of the editor holds; -1 only when all ten are taken.
TEST(BookmarkList, NextNumberIsLowestFree) {
  struct TCase {
    const char* Name;
    std::vector<int32_t> Numbers;
    int32_t Next;
  };
  // "5 and 4" gives 0, not 6: the answer is the lowest gap, not one past the highest. A bookmark
  // numbered -1 takes up none of the ten numbers.
  const TCase cases[] = {
      {"none", {}, 0},
      {"0 1 2", {0, 1, 2}, 3},
      {"0 1 gap", {0, 1, 3}, 2},
      {"5 and 4", {5, 4}, 0},
      {"only 9", {9}, 0},
      {"unnumbered", {-1}, 0},
      {"all ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLineMarkers markers;
    int32_t line = 10;
    for (const int32_t number : c.Numbers) markers.AddBookmark(line += 10, number, "/p/a.vrsc", "");
    EXPECT_EQ(NextBookmarkNumber(markers), c.Next);
  }
  TLineMarkers markers;
  markers.AddBookmark(10, 0, "/p/a.vrsc", "");
  markers.AddBookmark(20, 1, "/p/a.vrsc", "");
  markers.AddBookmark(30, 2, "/p/a.vrsc", "");
  markers.RemoveBookmark(30);
  EXPECT_EQ(NextBookmarkNumber(markers), 2);
}

// Rows compare by the column's text: line 10 before line 9; the same column again reverses.
TEST(BookmarkList, SortsByColumnText) {
  TBookmarkList rows;
  rows.AddBookmark(9, 0, "/p/b.vrsc", "x");
  rows.AddBookmark(10, 1, "/p/a.vrsc", "y");
  rows.AddBookmark(2, 2, "/p/C.vrsc", "z");
  rows.SortByColumn(TBookmarkList::kLineColumn);
  // As text, "10" comes before "2" and "2" before "9".
  EXPECT_EQ(BmkLines(rows), (std::vector<int32_t>{10, 2, 9}));
  rows.SortByColumn(TBookmarkList::kLineColumn);
  EXPECT_EQ(BmkLines(rows), (std::vector<int32_t>{9, 2, 10}));
  rows.SortByColumn(TBookmarkList::kFileColumn);  // keeps the descending direction
  EXPECT_EQ(BmkLines(rows), (std::vector<int32_t>{2, 9, 10}));
  rows.RemoveFileBookmarks("/P/B.VRSC");
  EXPECT_EQ(BmkLines(rows), (std::vector<int32_t>{2, 10}));
}

TEST(EditorStateFile, CaretAndFoldsReadBack) {
  vel::testing::TScratchFolder folder;
  const std::string source = folder.Write("project/main.vrsc", "program main;\n");
  const std::string state = folder.Path() + "state/";
  // Before the first save there is no state, which is told apart from a state holding defaults.
  EXPECT_FALSE(LoadEditorState(state, source).has_value());
  ASSERT_TRUE(SaveEditorState(state, source, {.Line = 12, .Column = 5, .FoldedLines = {3, 40}}));
  // The source's folder stays as it was; the state folder is made.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() + "project"),
                          std::filesystem::directory_iterator()),
            1);
  // The raw text is checked too, which fixes the key names: the folded lines are numbered from 0
  // and their number is kept in Count.
  const std::string text = vel::testing::ReadFileText(EditorStateFileName(state, source));
  for (const char* line :
       {"[Position]", "Line=12", "Column=5", "[FoldedLines]", "Count=2", "Line0=3", "Line1=40"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos);
  }
  const std::optional<TEditorState> read = LoadEditorState(state, source);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Line, 12);
  EXPECT_EQ(read->Column, 5);
  EXPECT_EQ(read->FoldedLines, (std::vector<int32_t>{3, 40}));
  // A file of the same name in another folder has a state of its own.
  const std::string other = folder.Write("other/main.vrsc", "program main;\n");
  // The state's file name therefore depends on the source's folder and not on its bare name alone.
  EXPECT_NE(EditorStateFileName(state, other), EditorStateFileName(state, source));
  EXPECT_FALSE(LoadEditorState(state, other).has_value());
}

// A shorter list leaves the longer one's keys in place, and they are not read; other keys stay.
TEST(EditorStateFile, ShorterListKeepsStaleKeysUnread) {
  vel::testing::TScratchFolder folder;
  const std::string source = folder.Write("main.vrsc", "");
  const std::string state = folder.Path();
  // The file begins with a foreign section, which both saves must leave alone, and with a Line3
  // that the first save overwrites with 4.
  WriteFileBytes(EditorStateFileName(state, source), "[Other]\r\nKey=kept\r\n[FoldedLines]\r\nLine3=-1\r\n");
  ASSERT_TRUE(SaveEditorState(state, source, {.Line = 1, .Column = 1, .FoldedLines = {1, 2, 3, 4, 5}}));
  // Writes only Count, Line0 and Line1 of the list, so Line2 to Line4 still hold 3, 4 and 5 from
  // the save before.
  ASSERT_TRUE(SaveEditorState(state, source, {.Line = 2, .Column = 3, .FoldedLines = {7, 9}}));
  const std::string text = vel::testing::ReadFileText(EditorStateFileName(state, source));
  for (const char* line : {"Key=kept", "Count=2", "Line0=7", "Line1=9", "Line2=3", "Line3=4", "Line4=5"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos);
  }
  const std::optional<TEditorState> read = LoadEditorState(state, source);
  ASSERT_TRUE(read.has_value());
  // Count limits the reading to two keys, so the three left over do not come back as folded lines.
  EXPECT_EQ(read->FoldedLines, (std::vector<int32_t>{7, 9}));
}

// Missing keys read as their defaults; a line of -1 is no region.
TEST(EditorStateFile, MissingKeysReadAsDefaults) {
  vel::testing::TScratchFolder folder;
  const std::string source = folder.Write("main.vrsc", "");
  WriteFileBytes(EditorStateFileName(folder.Path(), source), "[FoldedLines]\nCount=3\nLine0=4\nLine2=8\n");
  const std::optional<TEditorState> state = LoadEditorState(folder.Path(), source);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Line, 1);
  EXPECT_EQ(state->Column, 1);
  EXPECT_EQ(state->FoldedLines, (std::vector<int32_t>{4, 8}));
}

// A damaged Count reads the keys there are, at once.
TEST(EditorStateFile, HugeCountReadsTheKeysPresent) {
  vel::testing::TScratchFolder folder;
  const std::string source = folder.Write("main.vrsc", "");
  // The Count is the largest 32-bit signed number, and the last key's index is one below it, so
  // that key still belongs to the list. Trying each index in turn would take over two thousand
  // million look-ups.
  WriteFileBytes(EditorStateFileName(folder.Path(), source),
                 "[FoldedLines]\nCount=2147483647\nLine0=4\nLine2147483646=8\n");
  const std::optional<TEditorState> state = LoadEditorState(folder.Path(), source);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->FoldedLines, (std::vector<int32_t>{4, 8}));
}

}  // namespace
}  // namespace vel::ide
