// TFoldRegionRecorder: records the fold regions of a Pascal text as the analysis sees its
// keywords: a region opens at a keyword that starts one of the control's fold definitions and
// closes at that definition's closing keyword. It owns the regions of its last run.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ide/editor/FoldModel.h"

namespace vel {
class TPascalParser;
class TToken;
}  // namespace vel

namespace vel::ide {

class TFoldRegionRecorder {
 public:
  // The control's definitions, by reference; their words get their fold kinds here.
  explicit TFoldRegionRecorder(TFoldDefinitions& definitions) : FFoldDefinitions(definitions) {}

  // Gives every word of the definitions that has none the fold kind of its keyword.
  void ResolveFoldKeywords();
  // The first definition whose first opening word has this kind; nullptr for kind 0.
  const TFoldRangeDefinition* FindFoldDefinition(uint8_t kind) const;

  // A new region when a definition opens with this kind, else nullptr.
  TFoldRegion* OpenFoldRegion(uint8_t kind, int32_t line, int32_t column);
  // Ends the region there; a region that ends on its start line is dropped.
  void CloseFoldRegion(TFoldRegion* region, int32_t line, int32_t column);
  // When `token` (followed by `after`) closes the region, ends the region at it and answers how
  // many tokens the closing keywords take (1 or 2); otherwise 0.
  int TryCloseFoldRegion(TFoldRegion* region, const TToken& token, const TToken& after);

  // Frees the regions of the last run.
  void Reset();
  // Resets and records the regions of the text: records, and the blocks of routine and module
  // bodies with the begin/end, repeat/until, case/end and asm/end regions inside them.
  void ScanText(std::string_view text);

  // In the order they were opened; regions never closed keep end line 0.
  const TFoldRegions& FoldRegions() const { return FRegionList; }

 private:
  void ScanBlock(TPascalParser& parser);
  void Remove(const TFoldRegion* region);

  TFoldDefinitions& FFoldDefinitions;
  std::vector<std::unique_ptr<TFoldRegion>> FRegions;
  TFoldRegions FRegionList;
};

}  // namespace vel::ide
