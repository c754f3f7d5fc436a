// The line markers of one editor: breakpoints, executable lines, bookmarks and collapsed fold
// lines, how they colour a line and which gutter pictures they draw, and how they follow the
// text when lines are inserted or deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ide/editor/EditorLines.h"
#include "ide/editor/Navigation.h"

namespace vel::ide {

// How a line is coloured, first match wins.
enum class TLineColoring : uint8_t {
  None,
  ExecutionLine,            // white on blue
  ErrorLine,                // white on maroon
  BreakpointNotExecutable,  // white on maroon
  BreakpointEnabled,        // white on red
  BreakpointDisabled,       // white on the system's grey-text colour
};

// Gutter pictures, 14 x 14.
enum TGutterPicture : int {
  gpExecutable = 0,
  gpExecutionPoint = 1,
  gpBreakpoint = 3,
  gpBreakpointNotExecutable = 4,
  gpBreakpointDisabled = 5,
};

class TLineMarkers {
 public:
  TLineMarkers();

  TEditorLines ExecutableLines;  // kind lkExecutable, filled by the debugger
  TEditorLines Breakpoints;      // kind lkBreakpoint
  // Key: the line as decimal text; object: a TBookMark. In the order of adding until lines are
  // first inserted or deleted, sorted by key text from then on.
  TStringList Bookmarks{true};
  TEditorLines CollapsedLines;  // start lines of collapsed fold regions, keys only

  // Lines are text lines (a collapsed fold region counts all its lines).
  void AddBreakpointLine(int32_t line, bool enabled);  // unless the line has one
  void ToggleBreakpoint(int32_t line);                 // removes it, or adds an enabled one
  void ToggleBreakpointEnabled(int32_t line);
  void ClearBreakpoints() { Breakpoints.ClearObjects(); }
  int32_t FindBreakpoint(int32_t line) const;    // the line, or -1
  int32_t IsExecutableLine(int32_t line) const;  // the line, or -1

  // False when the line has a bookmark already.
  bool AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment);
  bool RemoveBookmark(int32_t line);
  TBookMark* FindBookmark(int32_t line) const;

  // -1 or 0 for none.
  TLineColoring LineColoring(int32_t line, int32_t executionLine, int32_t errorLine) const;
  // The pictures of the line, drawn in this order.
  std::vector<int> GutterPictures(int32_t line, int32_t executionLine) const;

  // Lines inserted (delta > 0) or deleted (delta < 0) at `first`: before the breakpoints move,
  // and after they moved (before the bookmarks move).
  std::function<void(int32_t first, int32_t delta)> OnLinesShifting;
  std::function<void(int32_t first, int32_t delta)> OnLinesShifted;
  // The line of a breakpoint or bookmark was deleted; the marker is gone (the bookmark is
  // freed after the call, its line still the deleted one).
  std::function<void(int32_t line)> OnBreakpointRemoved;
  std::function<void(const TBookMark& mark)> OnBookmarkRemoved;
};

// Keeps the markers on their lines while the text changes.
class TTestPlugin {
 public:
  explicit TTestPlugin(TLineMarkers& markers) : FMarkers(markers) {}

  // `count` lines inserted in front of line `first`; true when a marker moved.
  bool LinesInserted(int32_t first, int32_t count);
  // The lines `first` .. `first` + `count` - 1 deleted; true when a marker moved or went.
  bool LinesDeleted(int32_t first, int32_t count);

 private:
  bool Shift(int32_t first, int32_t delta);
  bool ShiftBreakpoints(int32_t first, int32_t delta);
  bool ShiftBookmarks(int32_t first, int32_t delta);

  TLineMarkers& FMarkers;
};

}  // namespace vel::ide
