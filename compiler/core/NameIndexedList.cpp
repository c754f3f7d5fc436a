#include "compiler/core/NameIndexedList.h"

#include <utility>

#include "platform/Text.h"

namespace vel {

int TNameIndexedList::AddObject(std::string s, TObject* obj) {
  if (!Indexable() || FStale) return TStringList::AddObject(std::move(s), obj);
  std::string key = UpperCase(s);
  FAppending = true;
  const int index = TStringList::AddObject(std::move(s), obj);
  FAppending = false;
  FFirst.try_emplace(std::move(key), index);
  return index;
}

int TNameIndexedList::IndexOf(std::string_view s) const {
  if (!Indexable()) return TStringList::IndexOf(s);
  if (FStale) Rebuild();
  const auto found = FFirst.find(UpperCase(s));
  return found == FFirst.end() ? -1 : found->second;
}

void TNameIndexedList::Changed() {
  if (!FAppending) FStale = true;
}

void TNameIndexedList::Rebuild() const {
  FFirst.clear();
  for (int i = 0; i < Count(); ++i) FFirst.try_emplace(UpperCase(Get(i)), i);
  FStale = false;
}

}  // namespace vel
