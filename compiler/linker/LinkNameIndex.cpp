#include "compiler/linker/LinkNameIndex.h"

#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/Attributes.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::size_t FirstSlots = 16;

}  // namespace

void TLinkNameIndex::Clear(bool foldCase) {
  FFoldCase = foldCase;
  FNames.clear();
  FSlots.clear();
}

// The hash's low bits come from the last few bytes only: they are mixed before choosing a slot.
std::size_t TLinkNameIndex::FirstSlot(uint32_t hash) const {
  hash ^= hash >> 15;
  hash *= 0x2C1B3C6Du;
  hash ^= hash >> 12;
  return hash & (FSlots.size() - 1);
}

std::size_t TLinkNameIndex::SlotOf(std::string_view name, uint32_t hash) const {
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t at = FirstSlot(hash);; at = (at + 1) & mask) {
    const TSlot& slot = FSlots[at];
    if (slot.Position < 0) return at;
    if (slot.Hash != hash) continue;
    const std::string_view held = FNames[static_cast<std::size_t>(slot.Position)];
    if (held == name || (FFoldCase && SameText(held, name))) return at;
  }
}

void TLinkNameIndex::Resize(std::size_t slots) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(slots, TSlot{});
  for (const TSlot& slot : old) {
    if (slot.Position < 0) continue;
    std::size_t at = FirstSlot(slot.Hash);
    while (FSlots[at].Position >= 0) at = (at + 1) & (slots - 1);
    FSlots[at] = slot;
  }
}

void TLinkNameIndex::Reserve(std::size_t count) {
  FNames.reserve(count);
  std::size_t slots = FSlots.empty() ? FirstSlots : FSlots.size();
  while (slots < 2 * count) slots *= 2;
  if (slots > FSlots.size()) Resize(slots);
}

// Flattened, as Find: the slot search is most of the work of both.
VEL_FLATTEN int32_t TLinkNameIndex::Add(std::string_view name) {
  if (2 * (FNames.size() + 1) > FSlots.size()) Resize(FSlots.empty() ? FirstSlots : 2 * FSlots.size());
  const uint32_t hash = HashText(name, FFoldCase);
  TSlot& slot = FSlots[SlotOf(name, hash)];
  const auto position = static_cast<int32_t>(FNames.size());
  FNames.push_back(name);
  if (slot.Position >= 0) return slot.Position;
  slot = {.Hash = hash, .Position = position};
  return position;
}

VEL_FLATTEN int32_t TLinkNameIndex::Find(std::string_view name) const {
  if (FSlots.empty()) return -1;
  return FSlots[SlotOf(name, HashText(name, FFoldCase))].Position;
}

}  // namespace vel
