// The position by name of a string list's entries, over the list's own strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel {

// Holds positions only: names are read from the list when compared, so the list may move its
// strings. Names compare byte for byte, or without regard to ASCII case when the index folds
// case; among equal names the latest indexed is found.
class TVlbNameIndex {
 public:
  // Forgets every entry.
  void Clear(bool foldCase);
  bool FoldsCase() const { return FFoldCase; }
  // The entries indexed: the first ones of the list.
  int Count() const { return FCount; }
  // Indexes the list's entries from Count on.
  void Update(const TStringList& list);
  int Find(const TStringList& list, std::string_view name) const;  // -1 when absent

 private:
  // Open addressing: a power of two of slots, at most half of them used.
  struct TSlot {
    uint32_t Hash = 0;
    int32_t Position = -1;  // -1 for a free slot
  };
  std::size_t FirstSlot(uint32_t hash) const;
  // The slot holding a name equal to `name`, else the free slot where it would go.
  std::size_t SlotOf(const TStringList& list, std::string_view name, uint32_t hash) const;
  void Resize(std::size_t slots);

  bool FFoldCase = false;
  int FCount = 0;
  std::vector<TSlot> FSlots;
};

}  // namespace vel
