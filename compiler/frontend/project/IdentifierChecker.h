// The dictionary of a project's known identifiers and the test of a text's identifiers against it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vel {

class TStringList;

// Bytes of a text: from Start, Length long.
struct TTextSpan {
  int32_t Start = 0;
  int32_t Length = 0;
  bool operator==(const TTextSpan&) const = default;
};

class TIdentifierChecker {
 public:
  bool CaseSensitive = false;  // otherwise words and identifiers compare without regard to case

  void Clear();
  // One word a line; blank lines are skipped. False when the file cannot be read (nothing loaded).
  bool LoadFromFile(const std::string& path);
  void AddWords(const TStringList& words);
  // The words of the unit being edited, kept apart from the dictionary: each call replaces them.
  void SetWordList(const TStringList& words);
  int32_t Count() const { return static_cast<int32_t>(FDictionary.Words.size()); }
  bool IsKnown(std::string_view word) const;
  // The identifier tokens of a source text (comments, strings, keywords and asm blocks are not
  // identifiers) that the dictionary lacks, in text order.
  std::vector<TTextSpan> UnknownIdentifiers(std::string_view text) const;

 private:
  struct TWordSet {
    std::unordered_set<std::string> Words;   // as written
    std::unordered_set<std::string> Folded;  // lower-cased
  };
  static void AddWord(TWordSet& set, std::string_view word);
  bool Holds(const TWordSet& set, std::string_view word) const;

  TWordSet FDictionary;
  TWordSet FWordList;
};

}  // namespace vel
