// Open-addressed slots that give names' positions, over names kept elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/Text.h"

namespace vel {

// A power of two of slots, at most half of them used, each the hash and the position of a name.
// The names stay with the owner, which hands a function from position to name to each search.
// Names compare byte for byte, or without regard to ASCII case when the slots fold case.
class TNameSlots {
 public:
  // Made uninitialized: Resize marks all slots free at once.
  struct TSlot {
    uint32_t Hash;
    int32_t Position;  // -1 for a free slot
  };

  // Eight bytes a step; folding sets bit 5 of every byte, so that letters hash alike in either
  // case (a few other bytes do too, which costs only a comparison). Inline: every name added
  // and every lookup hashes.
  static uint32_t HashName(std::string_view name, bool foldCase);

  // Forgets every name.
  void Clear(bool foldCase);
  bool FoldsCase() const { return FFoldCase; }
  uint32_t HashOf(std::string_view name) const { return HashName(name, FFoldCase); }
  // Room for `count` names in all.
  void Reserve(std::size_t count);
  bool Empty() const { return FSize == 0; }

  // The slot holding a name equal to `name`, else the free slot where it would go.
  template <typename TNameAt>
  TSlot& SlotOf(std::string_view name, uint32_t hash, const TNameAt& nameAt) {
    return FSlots[Search(name, hash, nameAt)];
  }
  template <typename TNameAt>
  const TSlot& SlotOf(std::string_view name, uint32_t hash, const TNameAt& nameAt) const {
    return FSlots[Search(name, hash, nameAt)];
  }

 private:
  template <typename TNameAt>
  std::size_t Search(std::string_view name, uint32_t hash, const TNameAt& nameAt) const {
    const std::size_t mask = FSize - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const TSlot& slot = FSlots[at];
      if (slot.Position < 0) return at;
      if (slot.Hash != hash) continue;
      const std::string_view held = nameAt(slot.Position);
      if (held == name || (FFoldCase && SameText(held, name))) return at;
    }
  }
  void Resize(std::size_t slots);
  static constexpr uint64_t HashFactor = 0x9E3779B97F4A7C15u;
  template <typename T>
  static uint64_t LoadWord(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
  }

  bool FFoldCase = false;
  std::unique_ptr<TSlot[]> FSlots;
  std::size_t FSize = 0;
};

// The last step reads the name's last eight bytes; shorter names take one step.
inline uint32_t TNameSlots::HashName(std::string_view name, bool foldCase) {
  const uint64_t fold = foldCase ? 0x2020202020202020u : 0;
  const std::size_t size = name.size();
  const char* const p = name.data();
  uint64_t h = size * HashFactor;
  const auto mix = [&](uint64_t word) { h = (h ^ (word | fold)) * HashFactor; };
  if (size >= 8) {
    std::size_t at = 0;
    for (; size - at > 8; at += 8) mix(LoadWord<uint64_t>(p + at));
    mix(LoadWord<uint64_t>(p + size - 8));
  } else if (size >= 4) {
    mix(LoadWord<uint32_t>(p) << 32 | LoadWord<uint32_t>(p + size - 4));
  } else if (size > 0) {
    const auto byte = [&](std::size_t i) { return static_cast<uint64_t>(static_cast<uint8_t>(p[i])); };
    mix(byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
  }
  return static_cast<uint32_t>(h >> 32);
}

}  // namespace vel
