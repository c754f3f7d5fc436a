#include "compiler/linker/LinkNameIndex.h"

#include "platform/Attributes.h"

namespace vel {

void TLinkNameIndex::Clear(bool foldCase) {
  FNames.clear();
  FSlots.Clear(foldCase);
}

void TLinkNameIndex::Reserve(std::size_t count) {
  FNames.reserve(count);
  FSlots.Reserve(count);
}

// Flattened, as Find: the slot search is most of the work of both.
VEL_FLATTEN int32_t TLinkNameIndex::Add(std::string_view name) {
  FSlots.Reserve(FNames.size() + 1);
  const uint32_t hash = FSlots.HashOf(name);
  TNameSlots::TSlot& slot = FSlots.SlotOf(name, hash, [this](int32_t p) { return NameAt(p); });
  const auto position = static_cast<int32_t>(FNames.size());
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
