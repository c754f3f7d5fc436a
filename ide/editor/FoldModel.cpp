/*
 * Keeps the fold regions of a text and answers which lines they hide and how screen rows map to
 * lines. FRegions is the list the queries walk, and FBindings finds a region by its start line;
 * both hold plain pointers and delete no region. A rescan is framed by BeginHandOver, which notes
 * the collapsed start lines, and EndHandOver, which takes the new regions and collapses those that
 * start on a noted line. The row and range methods rely on the regions being ordered by start
 * line.
 */
#include "ide/editor/FoldModel.h"

#include <algorithm>

#include "ide/editor/EditorLines.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

bool Holds(const TFoldRegion& r, int32_t line) {
  return r.StartLine <= line && line <= r.EndLine;
}

}  // namespace

void TFoldModel::AddFoldRange(std::string_view openKeywords, std::string_view closeKeywords) {
  auto definition = std::make_unique<TFoldRangeDefinition>();
  definition->SetOpenKeywords(LowerCase(openKeywords));
  definition->SetCloseKeywords(LowerCase(closeKeywords));
  FDefinitions.push_back(std::move(definition));
}

void TFoldModel::ClearFoldRanges() {
  while (!FDefinitions.empty()) FDefinitions.pop_back();
}

TFoldRegion* TFoldModel::BoundRegion(int32_t line) const {
  const auto it = FBindings.find(line);
  return it == FBindings.end() ? nullptr : it->second;
}

// A line has one binding: a later region starting on the same line replaces the earlier one.
void TFoldModel::Bind(TFoldRegion* region) {
  FBindings[region->StartLine] = region;
}

void TFoldModel::Unbind(const TFoldRegion* region) {
  const auto it = FBindings.find(region->StartLine);
  // The binding may by now belong to another region with the same start line, and that one must
  // stay.
  if (it != FBindings.end() && it->second == region) FBindings.erase(it);
}

// The start lines have to be noted before the lists are cleared, as nothing else here remembers
// what was collapsed.
void TFoldModel::BeginHandOver(TEditorLines& foldedLines) {
  for (const TFoldRegion* region : FRegions)
    if (region->Collapsed) foldedLines.AddKey(region->StartLine);
  FRegions.clear();
  FBindings.clear();
}

void TFoldModel::EndHandOver(const TFoldRegions& regions, TEditorLines& foldedLines) {
  FRegions.clear();
  FBindings.clear();
  for (TFoldRegion* region : regions) {
    if (region->EndLine <= region->StartLine) continue;  // never closed
    Bind(region);
    if (foldedLines.HasLine(region->StartLine)) region->Collapsed = true;
    FRegions.push_back(region);
  }
  // Cleared only after the loop, which still asks for the noted lines.
  foldedLines.ClearObjects();
}

int TFoldModel::GetFoldState(int32_t line) const {
  int state = fsNone;
  for (const TFoldRegion* r : FRegions) {
    if (line == r->StartLine) {
      if (r->Collapsed) return fsStartCollapsed;
      state = fsStartExpanded;
    } else if (r->StartLine < line && line < r->EndLine) {
      if (r->Collapsed) return fsInsideCollapsed;
      if (state == fsNone) state = fsInsideExpanded;
    } else if (line == r->EndLine) {
      state = fsEnd;
    }
  }
  return state;
}

TFoldRegion* TFoldModel::FoldRegionAt(int32_t line) const {
  for (TFoldRegion* r : FRegions)
    if (Holds(*r, line)) return r;
  return nullptr;
}

TFoldRegion* TFoldModel::FoldRegionStartingAt(int32_t line) const {
  for (TFoldRegion* r : FRegions)
    if (r->StartLine == line) return r;
  return nullptr;
}

TFoldRegion* TFoldModel::FoldRegionEndingAt(int32_t line) const {
  for (TFoldRegion* r : FRegions)
    if (r->EndLine == line) return r;
  return nullptr;
}

// Opens all collapsed regions that hold the line, nested ones too, since one left closed could
// still hide it. True when at least one was opened.
bool TFoldModel::ExpandFoldsAt(int32_t line) {
  bool changed = false;
  for (TFoldRegion* r : FRegions)
    if (Holds(*r, line) && r->Collapsed) {
      r->Collapsed = false;
      changed = true;
    }
  return changed;
}

bool TFoldModel::ExpandFoldsStartingAt(int32_t line) {
  bool changed = false;
  for (TFoldRegion* r : FRegions)
    if (r->StartLine == line && r->Collapsed) {
      r->Collapsed = false;
      changed = true;
    }
  return changed;
}

// A positive count means lines inserted at the line, a negative one lines deleted from it on. The
// result is true only when regions were dropped, not when they merely moved.
bool TFoldModel::ShiftFoldRegions(int32_t line, int32_t count) {
  if (count == 0) return false;
  const int32_t lastDeleted = line - count - 1;  // for a deletion
  // A region is lost when its first or last line is deleted. One that surrounds the deleted lines
  // stays and shrinks: 5 to 20 becomes 5 to 17.
  const auto lost = [&](TFoldRegion* r) {
    const bool gone = count < 0 && r->EndLine >= line &&
                      ((r->StartLine >= line && r->StartLine <= lastDeleted) ||
                       (r->EndLine >= line && r->EndLine <= lastDeleted));
    if (gone) r->Collapsed = false;
    return gone;
  };
  const bool dropped = std::erase_if(FRegions, lost) > 0;
  for (TFoldRegion* r : FRegions) {
    if (r->EndLine < line) continue;
    if (r->StartLine >= line) r->StartLine += count;
    r->EndLine += count;
  }
  // The bindings are keyed by start line, and those have just moved.
  FBindings.clear();
  for (TFoldRegion* r : FRegions) Bind(r);
  return dropped;
}

int32_t TFoldModel::RowToLine(int32_t row) const {
  int32_t offset = 0;
  for (std::size_t i = 0; i < FRegions.size();) {
    const TFoldRegion& r = *FRegions[i];
    if (r.StartLine >= row + offset) return row + offset;
    ++i;
    if (!r.Collapsed) continue;
    // The regions inside this one are skipped next, because their lines are already counted and a
    // collapsed inner region would count them twice.
    offset += r.EndLine - r.StartLine;
    while (i < FRegions.size() && FRegions[i]->EndLine <= r.EndLine) ++i;
  }
  return row + offset;
}

int32_t TFoldModel::LineToRow(int32_t line) const {
  int32_t hidden = 0;
  for (std::size_t i = 0; i < FRegions.size();) {
    const TFoldRegion& r = *FRegions[i];
    if (r.StartLine >= line) break;
    ++i;
    if (!r.Collapsed) continue;
    if (line <= r.EndLine) return r.StartLine - hidden;
    hidden += r.EndLine - r.StartLine;
    while (i < FRegions.size() && FRegions[i]->EndLine <= r.EndLine) ++i;
  }
  return line - hidden;
}

bool TFoldModel::IsLineHidden(int32_t line) const {
  return std::any_of(FRegions.begin(), FRegions.end(), [&](const TFoldRegion* r) {
    return r->Collapsed && r->StartLine < line && line <= r->EndLine;
  });
}

std::vector<std::pair<int32_t, int32_t>> TFoldModel::HiddenRanges() const {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (const TFoldRegion* r : FRegions) {
    if (!r->Collapsed) continue;
    const int32_t first = r->StartLine + 1;
    if (!ranges.empty() && first <= ranges.back().second + 1) {
      ranges.back().second = std::max(ranges.back().second, r->EndLine);
      continue;
    }
    ranges.emplace_back(first, r->EndLine);
  }
  return ranges;
}

std::vector<int> TFoldModel::FoldDepths(int32_t first, int32_t last) const {
  const auto size = static_cast<std::size_t>(std::max(last - first + 1, 0));
  // The extra element takes the step down of a region that reaches the last line asked for.
  std::vector<int> steps(size + 1, 0);
  for (const TFoldRegion* r : FRegions) {
    const int32_t from = std::max(r->StartLine + 1, first);
    const int32_t to = std::min(r->EndLine, last);
    if (from > to) continue;
    steps[static_cast<std::size_t>(from - first)] += 1;
    steps[static_cast<std::size_t>(to - first) + 1] -= 1;
  }
  std::vector<int> depths(size, 0);
  int depth = 0;
  for (std::size_t i = 0; i < size; ++i) {
    depth += steps[i];
    depths[i] = depth;
  }
  return depths;
}

std::vector<std::string> TFoldModel::CollapsedHintLines(const TFoldRegion& region,
                                                        const std::function<std::string(int32_t)>& lineText,
                                                        int tabWidth) {
  constexpr int32_t MaxHiddenLines = 40;
  constexpr int32_t ShownWhenLonger = 41;
  const bool cut = region.EndLine - region.StartLine - 1 > MaxHiddenLines;
  const int32_t last = cut ? region.StartLine + ShownWhenLonger - 1 : region.EndLine;
  // Each tab becomes the same number of blanks wherever it stands in the line; a width of 0 or
  // less removes it.
  const std::string blanks(static_cast<std::size_t>(std::max(tabWidth, 0)), ' ');
  std::vector<std::string> lines;
  for (int32_t line = region.StartLine; line <= last; ++line)
    lines.push_back(StringReplaceAll(lineText(line), "\t", blanks));
  if (cut) lines.emplace_back("...");
  return lines;
}

}  // namespace vel::ide
