// The rows of the breakpoints window, the one breakpoint store of every debugger: the simulators
// read the list itself (TAbstractDebuger::SetBreakpointList), the in-circuit sessions copy its
// enabled rows to the hardware.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compiler/simulator/BreakPoint.h"

namespace vel::ide {

class TBreakPoints {
 public:
  // Columns of the window: the check box with the caption, and the file name.
  static constexpr int kCaptionColumn = 0;
  static constexpr int kFileColumn = 1;

  // The rows' breakpoints in row order; the list object stays the same for the store's life.
  const TBreakPointList& List() const { return FList; }
  int Count() const { return static_cast<int>(FList.size()); }
  const TBreakPoint& Row(int row) const { return FList[static_cast<std::size_t>(row)]; }
  // First column: the line in decimal, or the text of an advanced breakpoint.
  const std::string& Caption(int row) const { return FCaptions[static_cast<std::size_t>(row)]; }
  // The row of the file (compared exactly) and line; -1 when there is none.
  int Find(const std::string& fileName, int64_t line) const;

  // Removes the row of this line and file (compared without regard to case); else adds an
  // enabled row whose address is -code: a listing line (type 1) for a negative code, a source
  // line (type 0) otherwise, an advanced breakpoint (type 2) without a file name.
  void ToggleBreakpoint(const std::string& fileName, int64_t line, int64_t code);
  // Replaces the rows without a file name by one enabled advanced row per text (line -1).
  void SetAdvancedBreakpoints(const std::vector<std::string>* texts);
  // A row as the breakpoint file gives it; false when a row of its file (compared exactly) and
  // line exists already, and nothing is added.
  bool Add(const TBreakPoint& point);
  void Delete(int row);
  // The row's line and caption become `line`.
  void SetLine(int row, int64_t line);
  void Clear();

  // The user ticked or unticked the row: a source or listing row follows and OnCheck hears of
  // it; an advanced row cannot be disabled and runs OnAdvancedBreakpoints instead. Returns
  // whether the row is enabled now.
  bool Tick(int row, bool checked);
  // A press on a column header: the column pressed last toggles the direction, another one
  // keeps it; ascending when the direction flag is set. Texts compare without regard to case.
  void SortByColumn(int column);
  // 0x00BBGGRR: rows with a file in one colour and advanced rows in the other, swapped while
  // the target runs.
  uint32_t RowColour(int row, bool targetRunning) const;

  std::function<void(int row, bool changed)> OnCheck;
  // The main window's "Advanced Breakpoints" command, where it is enabled.
  std::function<void()> OnAdvancedBreakpoints;

 private:
  void Append(const TBreakPoint& point, std::string caption);

  TBreakPointList FList;
  std::vector<std::string> FCaptions;  // one per row
  int FSortColumn = kCaptionColumn;
  bool FAscending = false;
};

}  // namespace vel::ide
