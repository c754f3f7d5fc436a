// The first position of each link name in the libraries' growing symbol list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "compiler/frontend/symbols/NameSlots.h"

namespace vel {

// Positions by name over names it does not own: each name must stay as it is while indexed.
// Names compare byte for byte, or without regard to ASCII case when the index folds case; among
// equal names the first added is found.
class TLinkNameIndex {
 public:
  // Forgets every name.
  void Clear(bool foldCase);
  bool FoldsCase() const { return FSlots.FoldsCase(); }
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  // Room for `count` names in all.
  void Reserve(std::size_t count);
  // Indexes the next name; the position of the first name equal to it, its own when new.
  int32_t Add(std::string_view name);
  int32_t Find(std::string_view name) const;  // -1 when absent

 private:
  std::string_view NameAt(int32_t position) const { return FNames[static_cast<std::size_t>(position)]; }

  std::vector<std::string_view> FNames;
  TNameSlots FSlots;
  std::size_t FRoom = 0;  // names the slots and FNames have room for
};

}  // namespace vel
