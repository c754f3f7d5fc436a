// The identifiers of a selected block for synchronous editing: each distinct identifier with its
// occurrences, all occurrences in text order. Lines and columns count from 1. No widget involved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

struct TTokenPos;

// One distinct identifier, as first found; its occurrences in text order (not owned).
struct TTokenVal {
  std::string Text;
  std::vector<TTokenPos*> Occurrences;
};

// One occurrence: it covers the columns Column to Column + length of its value's text, both
// ends included, so a caret right after it still stands in it.
struct TTokenPos {
  TTokenVal* Value = nullptr;
  int32_t Line = 0;
  int32_t Column = 0;
  int32_t Length() const { return static_cast<int32_t>(Value->Text.size()); }
};

class TTokenContainer {
 public:
  // Rebuilds the index; occurrences already grouped stay grouped.
  void SetCaseSensitive(bool caseSensitive);
  bool CaseSensitive() const { return FCaseSensitive; }

  // Tokens arrive in text order.
  void AddToken(std::string_view text, int32_t line, int32_t column);
  // Drops every value with a single occurrence, and that occurrence.
  void RemoveSingles();
  void Clear();
  TTokenPos* FindAt(int32_t line, int32_t column) const;
  TTokenPos* FirstOnLine(int32_t line) const;  // nullptr when the line has none
  // Moves the occurrences on the line that start after `column` by `delta` columns.
  void ShiftLine(int32_t line, int32_t column, int32_t delta);

  int Count() const { return static_cast<int>(FValues.size()); }
  TTokenVal* Value(int index) const;
  const std::vector<std::unique_ptr<TTokenPos>>& Positions() const { return FPositions; }

 private:
  std::string Key(std::string_view text) const;
  // The first position at or after (line, column).
  std::vector<std::unique_ptr<TTokenPos>>::const_iterator LowerBound(int32_t line, int32_t column) const;

  bool FCaseSensitive = false;
  std::vector<std::unique_ptr<TTokenVal>> FValues;     // in order of first appearance
  std::vector<std::unique_ptr<TTokenPos>> FPositions;  // by line, then column
  std::map<std::string, TTokenVal*> FIndex;
};

}  // namespace vel::ide
