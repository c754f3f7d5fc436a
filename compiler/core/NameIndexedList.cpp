/*
 * Keeps the hash in step with the list: an append to a current index adds just the new entry, a
 * lookup on a stale one rebuilds it first, and sorted or case-sensitive lists go straight to the
 * base class.
 */
#include "compiler/core/NameIndexedList.h"

#include <utility>

namespace vel {

int TNameIndexedList::AddObject(std::string s, TObject* obj) {
  if (!Indexable() || FStale) return TStringList::AddObject(std::move(s), obj);
  // Tells Changed that the change under way is an append, which the line after it enters in the
  // hash itself; without the flag the index would turn stale.
  FAppending = true;
  const int index = TStringList::AddObject(std::move(s), obj);
  FAppending = false;
  FFirst.ValueOrAdd(Get(index), index);
  return index;
}

int TNameIndexedList::IndexOf(std::string_view s) const {
  if (!Indexable()) return TStringList::IndexOf(s);
  if (FStale) Rebuild();
  return FFirst.ValueOf(s);
}

void TNameIndexedList::Changed() {
  if (!FAppending) FStale = true;
}

void TNameIndexedList::Rebuild() const {
  FFirst.Clear();
  // Ascending order matters, because the first index added for a name is the one that stays.
  for (int i = 0; i < Count(); ++i) FFirst.ValueOrAdd(Get(i), i);
  FStale = false;
}

}  // namespace vel
