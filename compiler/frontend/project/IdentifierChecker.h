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
  int32_t Count() const { return static_cast<int32_t>(FWords.size()); }
  bool IsKnown(std::string_view word) const;
  // The identifier tokens of a source text (comments, strings, keywords and asm blocks are not
  // identifiers) that the dictionary lacks, in text order.
  std::vector<TTextSpan> UnknownIdentifiers(std::string_view text) const;

 private:
  void AddWord(std::string_view word);

  std::unordered_set<std::string> FWords;   // as written
  std::unordered_set<std::string> FFolded;  // lower-cased
};

}  // namespace vel
