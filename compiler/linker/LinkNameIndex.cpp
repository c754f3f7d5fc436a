/*
 * Numbers names in the order they are added and finds the first of equal ones through slots that
 * hold a hash and a position; the names themselves are read back from FNames.
 */
#include "compiler/linker/LinkNameIndex.h"

#include <algorithm>

#include "platform/Attributes.h"

namespace vel {

void TLinkNameIndex::Clear(bool foldCase) {
  FNames.clear();
  FSlots.Clear(foldCase);
  FRoom = 0;
}

void TLinkNameIndex::Reserve(std::size_t count) {
  FNames.reserve(count);
  FSlots.Reserve(count);
  FRoom = std::max(FRoom, count);
}

// Flattened, as Find: the slot search is most of the work of both.
VEL_FLATTEN int32_t TLinkNameIndex::Add(std::string_view name) {
  if (FNames.size() >= FRoom) Reserve(std::max<std::size_t>(16, 2 * FNames.size()));
  const uint32_t hash = FSlots.HashOf(name);
  TNameSlots::TSlot& slot = FSlots.SlotOf(name, hash, [this](int32_t p) { return NameAt(p); });
  const auto position = static_cast<int32_t>(FNames.size());
  // A repeated name takes a position too, but the slot keeps the first: adding a, b, a returns 0,
  // 1, 0 and leaves Count at 3.
  FNames.push_back(name);
  if (slot.Position >= 0) return slot.Position;
  slot = {.Hash = hash, .Position = position};
  return position;
}

VEL_FLATTEN int32_t TLinkNameIndex::Find(std::string_view name) const {
  if (FSlots.Empty()) return -1;
  return FSlots.SlotOf(name, FSlots.HashOf(name), [this](int32_t p) { return NameAt(p); }).Position;
}

}  // namespace vel
