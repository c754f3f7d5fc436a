// Fold regions as the analysis records them and the editor control shows them: keyword pairs
// that open and close one kind of foldable block, and the blocks found in a text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// One word of a keyword sequence with its fold kind (0 until resolved).
struct TFoldWord {
  std::string Text;
  uint8_t Kind = 0;
};

// A pair of keyword sequences, lower case, that open and close one kind of region.
class TFoldRangeDefinition {
 public:
  const std::string& OpenKeywords() const { return FOpenKeywords; }
  const std::string& CloseKeywords() const { return FCloseKeywords; }
  // Every assignment splits the text at blanks into its word list again.
  void SetOpenKeywords(std::string_view text);
  void SetCloseKeywords(std::string_view text);

  std::vector<TFoldWord> OpenWords;
  std::vector<TFoldWord> CloseWords;

 private:
  std::string FOpenKeywords;
  std::string FCloseKeywords;
};

using TFoldDefinitions = std::vector<std::unique_ptr<TFoldRangeDefinition>>;

// One foldable block; lines and columns count from 1, -1 until set. Whoever records a region
// owns it; the editor control only refers to it.
struct TFoldRegion {
  const TFoldRangeDefinition* Definition = nullptr;
  int32_t StartLine = -1;  // line of the opening keyword
  int32_t EndLine = -1;    // line of the closing keyword; 0 while not closed
  int32_t StartColumn = -1;
  int32_t EndColumn = -1;
  bool Collapsed = false;
};

// In text order of the opening keywords; a region precedes the regions nested in it.
using TFoldRegions = std::vector<TFoldRegion*>;

}  // namespace vel
