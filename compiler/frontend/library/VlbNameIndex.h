// The position by name of a string list's entries, over the list's own strings.
#pragma once

#include <string_view>

#include "compiler/frontend/symbols/NameSlots.h"
#include "platform/StringList.h"

namespace vel {

// Holds positions only: names are read from the list when compared, so the list may move its
// strings. Names compare byte for byte, or without regard to ASCII case when the index folds
// case; among equal names the latest indexed is found.
class TVlbNameIndex {
 public:
  // Forgets every entry.
  void Clear(bool foldCase);
  bool FoldsCase() const { return FSlots.FoldsCase(); }
  // The entries indexed: the first ones of the list.
  int Count() const { return FCount; }
  // Indexes the list's entries from Count on.
  void Update(const TStringList& list);
  int Find(const TStringList& list, std::string_view name) const;  // -1 when absent

 private:
  int FCount = 0;
  TNameSlots FSlots;
};

}  // namespace vel
