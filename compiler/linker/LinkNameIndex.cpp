#include "compiler/linker/LinkNameIndex.h"

#include <cstring>

#include "platform/Attributes.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::size_t FirstSlots = 16;
constexpr uint64_t HashFactor = 0x9E3779B97F4A7C15u;

template <typename T>
uint64_t Load(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Eight bytes a step, the last step reading the name's last eight bytes; shorter names in one
// step. Folding sets bit 5 of every byte, so that letters hash alike in either case (a few other
// bytes do too, which costs only a comparison).
uint32_t HashName(std::string_view name, bool foldCase) {
  const uint64_t fold = foldCase ? 0x2020202020202020u : 0;
  const std::size_t size = name.size();
  const char* const p = name.data();
  uint64_t h = size * HashFactor;
  const auto mix = [&](uint64_t word) { h = (h ^ (word | fold)) * HashFactor; };
  if (size >= 8) {
    std::size_t at = 0;
    for (; size - at > 8; at += 8) mix(Load<uint64_t>(p + at));
    mix(Load<uint64_t>(p + size - 8));
  } else if (size >= 4) {
    mix(Load<uint32_t>(p) << 32 | Load<uint32_t>(p + size - 4));
  } else if (size > 0) {
    const auto byte = [&](std::size_t i) { return static_cast<uint64_t>(static_cast<uint8_t>(p[i])); };
    mix(byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
  }
  return static_cast<uint32_t>(h >> 32);
}

}  // namespace

void TLinkNameIndex::Clear(bool foldCase) {
  FFoldCase = foldCase;
  FNames.clear();
  FSlots.clear();
}

std::size_t TLinkNameIndex::FirstSlot(uint32_t hash) const {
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
  const uint32_t hash = HashName(name, FFoldCase);
  TSlot& slot = FSlots[SlotOf(name, hash)];
  const auto position = static_cast<int32_t>(FNames.size());
  FNames.push_back(name);
  if (slot.Position >= 0) return slot.Position;
  slot = {.Hash = hash, .Position = position};
  return position;
}

VEL_FLATTEN int32_t TLinkNameIndex::Find(std::string_view name) const {
  if (FSlots.empty()) return -1;
  return FSlots[SlotOf(name, HashName(name, FFoldCase))].Position;
}

}  // namespace vel
