// The fold model of an editor control: keyword pairs that open and close a foldable block, the
// regions of the text, which of them are collapsed, and what that hides. The editor control
// derives its fold strip and hidden lines from this model.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ide/analysis/FoldRegions.h"

namespace vel::ide {

class TEditorLines;

enum TFoldState : int {
  fsNone = 0,
  fsEnd = 1,  // the end line of a region
  fsInsideCollapsed = 2,
  fsInsideExpanded = 3,
  fsStartCollapsed = 4,
  fsStartExpanded = 5,
};

class TFoldModel {
 public:
  TFoldDefinitions& FoldDefinitions() { return FDefinitions; }
  // Lower-cases both texts and appends a definition with them.
  void AddFoldRange(std::string_view openKeywords, std::string_view closeKeywords);
  void ClearFoldRanges();

  const TFoldRegions& FoldRegions() const { return FRegions; }
  // The region bound to the line (the one that starts there, the later in the list when two
  // do), or nullptr.
  TFoldRegion* BoundRegion(int32_t line) const;

  // Hand-over of new regions after an analysis. Begin, while the current regions still exist:
  // forgets them and their line bindings, noting the start line of every collapsed one in
  // `foldedLines`. End: binds the new regions, collapses those whose start line is noted, takes
  // the list and empties `foldedLines`. Regions that were never closed are not taken.
  void BeginHandOver(TEditorLines& foldedLines);
  void EndHandOver(const TFoldRegions& regions, TEditorLines& foldedLines);

  int GetFoldState(int32_t line) const;
  TFoldRegion* FoldRegionAt(int32_t line) const;  // the outermost region holding the line
  TFoldRegion* FoldRegionStartingAt(int32_t line) const;
  TFoldRegion* FoldRegionEndingAt(int32_t line) const;
  // Expands every region holding the line; true when one was collapsed.
  bool ExpandFoldsAt(int32_t line);
  // Expands the collapsed regions that start on the line; true when there was one.
  bool ExpandFoldsStartingAt(int32_t line);
  // `count` lines inserted in front of `line` (negative: deleted from `line` on). Regions before
  // stay, regions from `line` on move, regions around `line` stretch. A region that loses its
  // opening or closing line is dropped (and expanded); true when one was.
  bool ShiftFoldRegions(int32_t line, int32_t count);

  // Screen rows and text lines, both from 1.
  int32_t RowToLine(int32_t row) const;
  int32_t LineToRow(int32_t line) const;
  bool IsLineHidden(int32_t line) const;
  // The hidden stretches (first, last line), in order, not overlapping.
  std::vector<std::pair<int32_t, int32_t>> HiddenRanges() const;
  // Nesting depth of each line first..last (index 0 is `first`): the regions that hold it after
  // their start line.
  std::vector<int> FoldDepths(int32_t first, int32_t last) const;

  // The lines shown in the hint of a collapsed region: StartLine to EndLine with tabs widened
  // to `tabWidth` blanks; a block of more than 42 lines shows its first 41 and "...".
  static std::vector<std::string> CollapsedHintLines(const TFoldRegion& region,
                                                     const std::function<std::string(int32_t)>& lineText,
                                                     int tabWidth);

 private:
  void Bind(TFoldRegion* region);
  void Unbind(const TFoldRegion* region);

  TFoldDefinitions FDefinitions;
  TFoldRegions FRegions;
  std::map<int32_t, TFoldRegion*> FBindings;  // start line -> region
};

}  // namespace vel::ide
