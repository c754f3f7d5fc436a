/*
 * Keeps hashed slots of list positions by name; Update must run before Find can see appended
 * entries, and Clear must come first when indexed entries have moved or gone, as Update looks only
 * past FCount.
 */
#include "compiler/frontend/library/VlbNameIndex.h"

#include "platform/Attributes.h"

namespace vel {

void TVlbNameIndex::Clear(bool foldCase) {
  FCount = 0;
  FSlots.Clear(foldCase);
}

// Flattened, as Find: hashing and the slot search are most of the work of both.
VEL_FLATTEN void TVlbNameIndex::Update(const TStringList& list) {
  if (FCount >= list.Count()) return;
  FSlots.Reserve(static_cast<std::size_t>(list.Count()));
  const auto nameAt = [&list](int32_t position) { return std::string_view(list.Get(position)); };
  for (; FCount < list.Count(); ++FCount) {
    const std::string_view name = list.Get(FCount);
    const uint32_t hash = FSlots.HashOf(name);
    // An equal name shares its slot, so the later position overwrites the earlier one: "x" at 2
    // and 7 is found at 7.
    FSlots.SlotOf(name, hash, nameAt) = {.Hash = hash, .Position = FCount};
  }
}

VEL_FLATTEN int TVlbNameIndex::Find(const TStringList& list, std::string_view name) const {
  if (FSlots.Empty()) return -1;
  const auto nameAt = [&list](int32_t position) { return std::string_view(list.Get(position)); };
  return FSlots.SlotOf(name, FSlots.HashOf(name), nameAt).Position;
}

}  // namespace vel
