#include "compiler/frontend/library/VlbNameIndex.h"

#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/Attributes.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::size_t FirstSlots = 16;

}  // namespace

void TVlbNameIndex::Clear(bool foldCase) {
  FFoldCase = foldCase;
  FCount = 0;
  FSlots.clear();
}

// The hash's low bits come from the last few bytes only: they are mixed before choosing a slot.
std::size_t TVlbNameIndex::FirstSlot(uint32_t hash) const {
  hash ^= hash >> 15;
  hash *= 0x2C1B3C6Du;
  hash ^= hash >> 12;
  return hash & (FSlots.size() - 1);
}

std::size_t TVlbNameIndex::SlotOf(const TStringList& list, std::string_view name, uint32_t hash) const {
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t at = FirstSlot(hash);; at = (at + 1) & mask) {
    const TSlot& slot = FSlots[at];
    if (slot.Position < 0) return at;
    if (slot.Hash != hash) continue;
    const std::string_view held = list.Get(slot.Position);
    if (held == name || (FFoldCase && SameText(held, name))) return at;
  }
}

void TVlbNameIndex::Resize(std::size_t slots) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(slots, TSlot{});
  for (const TSlot& slot : old) {
    if (slot.Position < 0) continue;
    std::size_t at = FirstSlot(slot.Hash);
    while (FSlots[at].Position >= 0) at = (at + 1) & (slots - 1);
    FSlots[at] = slot;
  }
}

// Flattened, as Find: hashing and the slot search are most of the work of both.
VEL_FLATTEN void TVlbNameIndex::Update(const TStringList& list) {
  if (FCount >= list.Count()) return;
  std::size_t slots = FSlots.empty() ? FirstSlots : FSlots.size();
  while (slots < 2 * static_cast<std::size_t>(list.Count())) slots *= 2;
  if (slots > FSlots.size()) Resize(slots);
  for (; FCount < list.Count(); ++FCount) {
    const std::string_view name = list.Get(FCount);
    const uint32_t hash = HashText(name, FFoldCase);
    FSlots[SlotOf(list, name, hash)] = {.Hash = hash, .Position = FCount};
  }
}

VEL_FLATTEN int TVlbNameIndex::Find(const TStringList& list, std::string_view name) const {
  if (FSlots.empty()) return -1;
  return FSlots[SlotOf(list, name, HashText(name, FFoldCase))].Position;
}

}  // namespace vel
