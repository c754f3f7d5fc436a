#include "compiler/frontend/symbols/NameSlots.h"

#include <cstring>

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

}  // namespace

// The last step reads the name's last eight bytes; shorter names take one step.
uint32_t TNameSlots::HashName(std::string_view name, bool foldCase) {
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

void TNameSlots::Clear(bool foldCase) {
  FFoldCase = foldCase;
  FSlots.clear();
}

void TNameSlots::Reserve(std::size_t count) {
  std::size_t slots = FSlots.empty() ? FirstSlots : FSlots.size();
  while (slots < 2 * count) slots *= 2;
  if (slots > FSlots.size()) Resize(slots);
}

void TNameSlots::Resize(std::size_t slots) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(slots, TSlot{});
  for (const TSlot& slot : old) {
    if (slot.Position < 0) continue;
    std::size_t at = slot.Hash & (slots - 1);
    while (FSlots[at].Position >= 0) at = (at + 1) & (slots - 1);
    FSlots[at] = slot;
  }
}

}  // namespace vel
