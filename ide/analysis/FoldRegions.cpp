/*
 * Splits a definition's keyword text at blanks into words of kind 0; assigning a text replaces the
 * whole word list, so kinds resolved for the old words are dropped with it.
 */
#include "ide/analysis/FoldRegions.h"

#include <algorithm>

namespace vel {

namespace {

std::vector<TFoldWord> SplitWords(std::string_view text) {
  std::vector<TFoldWord> words;
  std::size_t i = 0;
  while (i < text.size()) {
    // Without a further blank, find gives npos, which the min turns into the text's end.
    const std::size_t blank = std::min(text.find(' ', i), text.size());
    if (blank > i) words.push_back({std::string(text.substr(i, blank - i)), 0});
    i = blank + 1;
  }
  return words;
}

}  // namespace

void TFoldRangeDefinition::SetOpenKeywords(std::string_view text) {
  FOpenKeywords = text;
  OpenWords = SplitWords(text);
}

void TFoldRangeDefinition::SetCloseKeywords(std::string_view text) {
  FCloseKeywords = text;
  CloseWords = SplitWords(text);
}

}  // namespace vel
