// The first position of each link name in the libraries' growing symbol list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vel {

// Positions by name over names it does not own: each name must stay as it is while indexed.
// Names compare byte for byte, or without regard to ASCII case when the index folds case; among
// equal names the first added is found.
class TLinkNameIndex {
 public:
  // Forgets every name.
  void Clear(bool foldCase);
  bool FoldsCase() const { return FFoldCase; }
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  // Room for `count` names in all.
  void Reserve(std::size_t count);
  // Indexes the next name; the position of the first name equal to it, its own when new.
  int32_t Add(std::string_view name);
  int32_t Find(std::string_view name) const;  // -1 when absent

 private:
  // Open addressing: a power of two of slots, at most half of them used.
  struct TSlot {
    uint32_t Hash = 0;
    int32_t Position = -1;  // -1 for a free slot
  };
  std::size_t FirstSlot(uint32_t hash) const;
  // The slot holding a name equal to `name`, else the free slot where it would go.
  std::size_t SlotOf(std::string_view name, uint32_t hash) const;
  void Resize(std::size_t slots);

  bool FFoldCase = false;
  std::vector<std::string_view> FNames;
  std::vector<TSlot> FSlots;
};

}  // namespace vel
