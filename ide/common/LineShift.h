// Where a line marker (breakpoint, bookmark) goes when lines of its file are inserted or deleted.
// The editor and the breakpoint and bookmark lists all follow this one rule.
#pragma once

namespace vel::ide {

// `delta` > 0: that many lines were inserted in front of line `first`; markers from `first` on
// move down. `delta` < 0: the lines `first` .. `first` - `delta` - 1 were deleted; markers on
// them go (the result is 0), later markers move up. Markers in front of `first` stay.
constexpr int ShiftMarkerLine(int line, int first, int delta) {
  if (line < first) return line;
  if (delta < 0 && line < first - delta) return 0;
  return line + delta;
}

}  // namespace vel::ide
