/*
 * Holds an editor's line markers in lists keyed by line, answers how a line is to be drawn, and
 * moves the markers when the text gains or loses lines. TTestPlugin works on the TLineMarkers it
 * was given by reference, which must outlive it. A shift first announces itself, then moves the
 * breakpoints, announces that, and moves the bookmarks last. Only these two lists are moved here;
 * the executable and collapsed lines are left alone.
 */
#include "ide/editor/LineMarkers.h"

#include <memory>
#include <utility>

#include "ide/common/LineShift.h"

namespace vel::ide {

TLineMarkers::TLineMarkers() {
  CollapsedLines.OwnsObjects = false;
}

// An existing breakpoint keeps its own enabled flag, whatever `enabled` says.
void TLineMarkers::AddBreakpointLine(int32_t line, bool enabled) {
  if (!Breakpoints.HasLine(line)) Breakpoints.AddLine(line, lkBreakpoint, enabled);
}

void TLineMarkers::ToggleBreakpoint(int32_t line) {
  const int index = Breakpoints.IndexOfLine(line);
  if (index >= 0)
    Breakpoints.Delete(index);
  else
    Breakpoints.AddLine(line, lkBreakpoint, true);
}

void TLineMarkers::ToggleBreakpointEnabled(int32_t line) {
  if (TLineInfo* info = Breakpoints.Find(line)) info->Enabled = !info->Enabled;
}

int32_t TLineMarkers::FindBreakpoint(int32_t line) const {
  const TLineInfo* info = Breakpoints.Find(line);
  return info != nullptr ? info->Line : -1;
}

int32_t TLineMarkers::IsExecutableLine(int32_t line) const {
  const TLineInfo* info = ExecutableLines.Find(line);
  return info != nullptr ? info->Line : -1;
}

// The new mark passes to the list as a raw pointer, and ShiftBookmarks later takes it into a
// unique_ptr, so it has to be a heap object. On false the existing bookmark is unchanged.
bool TLineMarkers::AddBookmark(int32_t line, int32_t number, std::string fileName, std::string comment) {
  if (Bookmarks.IndexOf(TEditorLines::LineKey(line)) >= 0) return false;
  auto* mark = new TBookMark;
  mark->Number = number;
  mark->Line = line;
  mark->FileName = std::move(fileName);
  mark->Comment = std::move(comment);
  Bookmarks.AddObject(TEditorLines::LineKey(line), mark);
  return true;
}

bool TLineMarkers::RemoveBookmark(int32_t line) {
  const int index = Bookmarks.IndexOf(TEditorLines::LineKey(line));
  if (index < 0) return false;
  Bookmarks.Delete(index);
  return true;
}

TBookMark* TLineMarkers::FindBookmark(int32_t line) const {
  const int index = Bookmarks.IndexOf(TEditorLines::LineKey(line));
  // The unchecked cast requires every object in Bookmarks to be a TBookMark.
  return index < 0 ? nullptr : static_cast<TBookMark*>(Bookmarks.Objects(index));
}

TLineColoring TLineMarkers::LineColoring(int32_t line, int32_t executionLine, int32_t errorLine) const {
  if (line <= 0) return TLineColoring::None;
  if (line == executionLine) return TLineColoring::ExecutionLine;
  if (line == errorLine) return TLineColoring::ErrorLine;
  const TLineInfo* breakpoint = Breakpoints.Find(line);
  if (breakpoint == nullptr) return TLineColoring::None;
  // Tested before the enabled flag, so a disabled breakpoint on a line without code also counts as
  // not executable.
  if (IsExecutableLine(line) < 0) return TLineColoring::BreakpointNotExecutable;
  return breakpoint->Enabled ? TLineColoring::BreakpointEnabled : TLineColoring::BreakpointDisabled;
}

std::vector<int> TLineMarkers::GutterPictures(int32_t line, int32_t executionLine) const {
  const TLineInfo* breakpoint = Breakpoints.Find(line);
  const int breakpointPicture =
      breakpoint == nullptr ? -1 : (breakpoint->Enabled ? gpBreakpoint : gpBreakpointDisabled);
  if (line > 0 && line == executionLine) {
    if (breakpointPicture < 0) return {gpExecutionPoint};
    // The execution point is drawn over the breakpoint. Here the breakpoint's picture follows its
    // enabled flag alone; whether the line is executable matters only in the cases below.
    return {breakpointPicture, gpExecutionPoint};
  }
  const bool executable = IsExecutableLine(line) >= 0;
  if (breakpoint != nullptr) return {executable ? breakpointPicture : gpBreakpointNotExecutable};
  if (executable) return {gpExecutable};
  return {};
}

// A count of zero or less returns false before any callback runs.
bool TTestPlugin::LinesInserted(int32_t first, int32_t count) {
  return count > 0 && Shift(first, count);
}

bool TTestPlugin::LinesDeleted(int32_t first, int32_t count) {
  return count > 0 && Shift(first, -count);
}

bool TTestPlugin::Shift(int32_t first, int32_t delta) {
  if (FMarkers.OnLinesShifting) FMarkers.OnLinesShifting(first, delta);
  bool changed = ShiftBreakpoints(first, delta);
  if (FMarkers.OnLinesShifted) FMarkers.OnLinesShifted(first, delta);
  // The call stands left of the ||, so the bookmarks move even when `changed` is already true.
  changed = ShiftBookmarks(first, delta) || changed;
  return changed;
}

// The list is rebuilt, so its keys come out sorted again.
bool TTestPlugin::ShiftBreakpoints(int32_t first, int32_t delta) {
  TEditorLines& list = FMarkers.Breakpoints;
  std::vector<std::pair<int32_t, std::unique_ptr<TObject>>> kept;
  std::vector<int32_t> removed;
  bool changed = false;
  for (int i = 0; i < list.Count(); ++i) {
    // Extract hands over the object but must leave the key in place: list[i] is still read below,
    // and the index keeps counting.
    std::unique_ptr<TObject> object(list.Extract(i));
    auto* info = dynamic_cast<TLineInfo*>(object.get());
    const int32_t line = info != nullptr ? info->Line : std::stoi(list[i]);
    const int32_t moved = ShiftMarkerLine(line, first, delta);
    changed = changed || moved != line;
    if (moved == 0) {
      removed.push_back(line);
      continue;
    }
    if (info != nullptr) info->Line = moved;
    kept.emplace_back(moved, std::move(object));
  }
  // The surviving objects are in `kept` by now, so clearing drops only the keys.
  list.Clear();
  for (auto& [line, object] : kept) list.AddObject(TEditorLines::LineKey(line), object.release());
  // Listeners are called after the rebuild and so find the list complete; they get the line number
  // from before the deletion.
  if (FMarkers.OnBreakpointRemoved)
    for (int32_t line : removed) FMarkers.OnBreakpointRemoved(line);
  return changed;
}

bool TTestPlugin::ShiftBookmarks(int32_t first, int32_t delta) {
  TStringList& list = FMarkers.Bookmarks;
  std::vector<std::unique_ptr<TObject>> kept;
  // Holds the deleted marks until the function returns, because the callback below receives them
  // by reference.
  std::vector<std::unique_ptr<TObject>> removed;
  bool changed = false;
  for (int i = 0; i < list.Count(); ++i) {
    std::unique_ptr<TObject> object(list.Extract(i));
    auto* mark = static_cast<TBookMark*>(object.get());
    const int32_t line = std::stoi(list[i]);
    const int32_t moved = ShiftMarkerLine(line, first, delta);
    changed = changed || moved != line;
    if (moved == 0) {
      removed.push_back(std::move(object));
      continue;
    }
    mark->Line = moved;
    kept.push_back(std::move(object));
  }
  list.Clear();
  list.SetSorted(true);
  for (auto& object : kept) {
    auto* mark = static_cast<TBookMark*>(object.release());
    list.AddObject(TEditorLines::LineKey(mark->Line), mark);
  }
  if (FMarkers.OnBookmarkRemoved)
    for (const auto& object : removed)
      FMarkers.OnBookmarkRemoved(*static_cast<const TBookMark*>(object.get()));
  return changed;
}

}  // namespace vel::ide
