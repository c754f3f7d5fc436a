/*
 * Covers the breakpoints and bookmarks of an editor: how they are added, toggled and found, how
 * they follow inserted and deleted lines, and which colour and gutter pictures a line gets. A
 * TTestPlugin attached to the markers plays the part of the editor reporting line changes, and
 * callbacks record what the markers announce and in which order. Both lists are keyed by the line
 * number as text, so their sorted order is that of strings, not of numbers.
 */
#include "ide/editor/LineMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel::ide {
namespace {

// Returns the lines in numeric order, since the list itself puts "10" before "3". It also checks
// that each key still equals the line in its object, because a shift has to change both.
std::vector<int> BreakpointLines(const TLineMarkers& m) {
  std::vector<int> lines;
  for (int i = 0; i < m.Breakpoints.Count(); ++i) {
    const auto* info = static_cast<const TLineInfo*>(m.Breakpoints.Objects(i));
    EXPECT_EQ(m.Breakpoints[i], std::to_string(info->Line));  // key and line agree
    lines.push_back(info->Line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Left in list order on purpose: the order of the bookmarks is what the caller tests.
std::vector<std::string> BookmarkKeys(const TLineMarkers& m) {
  std::vector<std::string> keys;
  for (int i = 0; i < m.Bookmarks.Count(); ++i) keys.push_back(m.Bookmarks[i]);
  return keys;
}

TEST(LineMarkers, MarkersFollowInsertedAndDeletedLines) {
  struct TCase {
    const char* Name;
    bool Insert;
    int First, Count;
    std::vector<int> Lines, Removed;
  };
  // Markers on lines 1, 4, 5, 6, 8 and 12.
  const TCase cases[] = {
      {"insert above all", true, 1, 2, {3, 6, 7, 8, 10, 14}, {}},
      {"insert at a marker's line moves it", true, 5, 1, {1, 4, 6, 7, 9, 13}, {}},
      {"insert below all", true, 13, 5, {1, 4, 5, 6, 8, 12}, {}},
      {"delete lines 5 to 6", false, 5, 2, {1, 4, 6, 10}, {5, 6}},
      {"delete the first line", false, 1, 1, {3, 4, 5, 7, 11}, {1}},
      {"delete between markers", false, 9, 2, {1, 4, 5, 6, 8, 10}, {}},
      {"delete past the end", false, 20, 3, {1, 4, 5, 6, 8, 12}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLineMarkers m;
    std::vector<std::string> events;
    std::vector<int> removedBreakpoints, removedBookmarks;
    m.OnLinesShifting = [&](int f, int d) {
      events.push_back("shifting " + std::to_string(f) + " " + std::to_string(d));
    };
    // Runs in the middle of a shift, when the breakpoints already have their new lines; a handler
    // that reads bookmarks here would still see the old ones.
    m.OnLinesShifted = [&](int f, int d) {
      events.push_back("shifted " + std::to_string(f) + " " + std::to_string(d));
      EXPECT_EQ(BreakpointLines(m), c.Lines);  // the breakpoints moved, the bookmarks not yet
    };
    m.OnBreakpointRemoved = [&](int line) { removedBreakpoints.push_back(line); };
    // The mark still carries the line it had before the deletion, so the removed lines can be
    // compared with the same list as the breakpoints.
    m.OnBookmarkRemoved = [&](const TBookMark& mark) { removedBookmarks.push_back(mark.Line); };
    for (int line : {1, 4, 5, 6, 8, 12}) {
      m.AddBreakpointLine(line, true);
      m.AddBookmark(line, line % 10, "/p/a.vrsc", "");
    }
    TTestPlugin plugin(m);
    const bool moved =
        c.Insert ? plugin.LinesInserted(c.First, c.Count) : plugin.LinesDeleted(c.First, c.Count);
    const int delta = c.Insert ? c.Count : -c.Count;
    // Both events are expected even where no marker moves, as with an insertion below the last
    // one, so listeners hear of the change either way.
    EXPECT_EQ(events,
              (std::vector<std::string>{"shifting " + std::to_string(c.First) + " " + std::to_string(delta),
                                        "shifted " + std::to_string(c.First) + " " + std::to_string(delta)}));
    EXPECT_EQ(moved, c.Lines != std::vector<int>({1, 4, 5, 6, 8, 12}));
    EXPECT_EQ(BreakpointLines(m), c.Lines);
    EXPECT_EQ(removedBreakpoints, c.Removed);
    EXPECT_EQ(removedBookmarks, c.Removed);
    ASSERT_EQ(m.Bookmarks.Count(), static_cast<int>(c.Lines.size()));
    for (int line : c.Lines) {
      SCOPED_TRACE(line);
      // Looking up by line checks the key and the next comparison checks the stored line, so a
      // bookmark moved in only one of the two places would fail.
      const TBookMark* mark = m.FindBookmark(line);
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->Line, line);
    }
  }
}

TEST(LineMarkers, BookmarksKeepTheirOrderUntilLinesFirstShift) {
  TLineMarkers m;
  EXPECT_TRUE(m.AddBookmark(9, 0, "/p/a.vrsc", "nine"));
  EXPECT_TRUE(m.AddBookmark(10, 1, "/p/a.vrsc", "ten"));
  EXPECT_FALSE(m.AddBookmark(9, 2, "/p/a.vrsc", "again"));  // one bookmark a line
  // The refused second bookmark must not overwrite the comment of the first.
  EXPECT_EQ(m.FindBookmark(9)->Comment, "nine");
  EXPECT_EQ(BookmarkKeys(m), (std::vector<std::string>{"9", "10"}));
  TTestPlugin plugin(m);
  EXPECT_FALSE(plugin.LinesInserted(20, 1));  // nothing moved, yet the list is sorted from now on
  EXPECT_EQ(BookmarkKeys(m), (std::vector<std::string>{"10", "9"}));
  EXPECT_TRUE(m.AddBookmark(2, 3, "/p/a.vrsc", ""));
  // From now on a new bookmark is put at its sorted place rather than at the end: "2" goes between
  // "10" and "9".
  EXPECT_EQ(BookmarkKeys(m), (std::vector<std::string>{"10", "2", "9"}));
  EXPECT_TRUE(m.RemoveBookmark(10));
  EXPECT_FALSE(m.RemoveBookmark(10));
}

TEST(LineMarkers, BreakpointOperations) {
  TLineMarkers m;
  m.AddBreakpointLine(7, false);
  m.AddBreakpointLine(7, true);  // the line has one already
  // Still disabled, so the second add left the existing breakpoint as it was instead of updating
  // it.
  EXPECT_FALSE(m.Breakpoints.Find(7)->Enabled);
  m.ToggleBreakpointEnabled(7);
  EXPECT_TRUE(m.Breakpoints.Find(7)->Enabled);
  m.ToggleBreakpointEnabled(8);  // no marker: nothing
  EXPECT_EQ(m.FindBreakpoint(8), -1);
  m.ToggleBreakpoint(8);
  EXPECT_EQ(m.FindBreakpoint(8), 8);
  EXPECT_EQ(m.Breakpoints.Find(8)->Kind, lkBreakpoint);
  m.ToggleBreakpoint(7);
  EXPECT_EQ(m.FindBreakpoint(7), -1);
  m.AddBreakpointLine(10, true);
  m.AddBreakpointLine(9, true);
  EXPECT_EQ(m.Breakpoints[0], "10");  // sorted as text; look-ups still find each line
  EXPECT_EQ(m.FindBreakpoint(9), 9);
  m.ClearBreakpoints();
  EXPECT_EQ(m.Breakpoints.Count(), 0);
}

TEST(LineMarkers, ColoursAndGutterPictures) {
  TLineMarkers m;
  m.ExecutableLines.AddLine(2, lkExecutable);
  m.ExecutableLines.AddLine(3, lkExecutable);
  m.ExecutableLines.AddLine(4, lkExecutable);
  m.AddBreakpointLine(3, true);
  m.AddBreakpointLine(4, false);
  m.AddBreakpointLine(5, true);  // not executable
  m.AddBreakpointLine(6, false);
  struct TCase {
    int Line, ExecutionLine, ErrorLine;
    TLineColoring Colour;
    std::vector<int> Pictures;
  };
  using C = TLineColoring;
  const TCase cases[] = {
      {1, -1, -1, C::None, {}},
      {2, -1, -1, C::None, {gpExecutable}},
      {3, -1, -1, C::BreakpointEnabled, {gpBreakpoint}},
      {4, -1, -1, C::BreakpointDisabled, {gpBreakpointDisabled}},
      {5, -1, -1, C::BreakpointNotExecutable, {gpBreakpointNotExecutable}},
      {6, -1, -1, C::BreakpointNotExecutable, {gpBreakpointNotExecutable}},
      {2, 2, -1, C::ExecutionLine, {gpExecutionPoint}},
      {3, 3, 3, C::ExecutionLine, {gpBreakpoint, gpExecutionPoint}},
      {4, 4, -1, C::ExecutionLine, {gpBreakpointDisabled, gpExecutionPoint}},
      {3, -1, 3, C::ErrorLine, {gpBreakpoint}},
      {1, 0, 0, C::None, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(m.LineColoring(c.Line, c.ExecutionLine, c.ErrorLine), c.Colour);
    EXPECT_EQ(m.GutterPictures(c.Line, c.ExecutionLine), c.Pictures);
  }
  TLineMarkers noSession;  // without executable lines every breakpoint shows as not executable
  noSession.AddBreakpointLine(3, true);
  EXPECT_EQ(noSession.LineColoring(3, -1, -1), C::BreakpointNotExecutable);
  EXPECT_EQ(noSession.GutterPictures(3, -1), std::vector<int>{gpBreakpointNotExecutable});
}

}  // namespace
}  // namespace vel::ide
