/*
 * Groups equal identifiers and finds occurrences by place. AddToken files each occurrence under
 * its value, RemoveSingles then leaves the real groups, and the lookups search FPositions by
 * halves, which works only while it stays sorted by line and column. Values and positions live on
 * the heap, so the raw pointers between them survive growth of the vectors.
 */
#include "ide/editor/TokenContainer.h"

#include <algorithm>

#include "platform/Text.h"

namespace vel::ide {

std::string TTokenContainer::Key(std::string_view text) const {
  return FCaseSensitive ? std::string(text) : LowerCase(text);
}

void TTokenContainer::SetCaseSensitive(bool caseSensitive) {
  FCaseSensitive = caseSensitive;
  // When two values now share a key, emplace keeps the first one found.
  FIndex.clear();
  for (const std::unique_ptr<TTokenVal>& value : FValues) FIndex.emplace(Key(value->Text), value.get());
}

void TTokenContainer::AddToken(std::string_view text, int32_t line, int32_t column) {
  // A new key gets a null slot, which is filled through this reference.
  TTokenVal*& value = FIndex[Key(text)];
  if (value == nullptr) {
    FValues.push_back(std::make_unique<TTokenVal>(TTokenVal{.Text = std::string(text), .Occurrences = {}}));
    value = FValues.back().get();
  }
  FPositions.push_back(
      std::make_unique<TTokenPos>(TTokenPos{.Value = value, .Line = line, .Column = column}));
  value->Occurrences.push_back(FPositions.back().get());
}

void TTokenContainer::RemoveSingles() {
  // Values must go last: both earlier steps read the occurrence counts through pointers to them.
  std::erase_if(FPositions,
                [](const std::unique_ptr<TTokenPos>& p) { return p->Value->Occurrences.size() == 1; });
  std::erase_if(FIndex, [](const auto& entry) { return entry.second->Occurrences.size() == 1; });
  std::erase_if(FValues, [](const std::unique_ptr<TTokenVal>& v) { return v->Occurrences.size() == 1; });
}

void TTokenContainer::Clear() {
  FIndex.clear();
  FPositions.clear();
  FValues.clear();
}

std::vector<std::unique_ptr<TTokenPos>>::const_iterator TTokenContainer::LowerBound(int32_t line,
                                                                                    int32_t column) const {
  return std::lower_bound(FPositions.begin(), FPositions.end(), std::pair(line, column),
                          [](const std::unique_ptr<TTokenPos>& p, const std::pair<int32_t, int32_t>& at) {
                            return std::pair(p->Line, p->Column) < at;
                          });
}

// The occurrence that starts last at or before the column; it holds the column when it reaches
// it.
TTokenPos* TTokenContainer::FindAt(int32_t line, int32_t column) const {
  // Searching from column + 1 includes an occurrence that starts at the column itself. A
  // two-letter name at 5 is found for columns 5 to 7, not for 8.
  auto after = LowerBound(line, column + 1);
  if (after == FPositions.begin()) return nullptr;
  const TTokenPos* candidate = std::prev(after)->get();
  if (candidate->Line != line || candidate->Column + candidate->Length() < column) return nullptr;
  return std::prev(after)->get();
}

TTokenPos* TTokenContainer::FirstOnLine(int32_t line) const {
  auto first = LowerBound(line, 0);
  return first != FPositions.end() && (*first)->Line == line ? first->get() : nullptr;
}

void TTokenContainer::ShiftLine(int32_t line, int32_t column, int32_t delta) {
  // The occurrence starting at `column` stays put; with starts 3 and 10, column 3 and delta 2 move
  // only 10, to 12.
  for (auto p = LowerBound(line, column + 1); p != FPositions.end() && (*p)->Line == line; ++p)
    (*p)->Column += delta;
}

TTokenVal* TTokenContainer::Value(int index) const {
  return index >= 0 && index < Count() ? FValues[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace vel::ide
