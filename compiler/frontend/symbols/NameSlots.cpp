#include "compiler/frontend/symbols/NameSlots.h"

#include <bit>
#include <cstring>
#include <utility>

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
  FSlots.reset();
  FSize = 0;
}

void TNameSlots::Reserve(std::size_t count) {
  std::size_t slots = FSize == 0 ? FirstSlots : FSize;
  while (slots < 2 * count) slots *= 2;
  if (slots > FSize) Resize(slots);
}

void TNameSlots::Resize(std::size_t slots) {
  const std::unique_ptr<TSlot[]> old = std::exchange(FSlots, std::make_unique_for_overwrite<TSlot[]>(slots));
  const std::size_t oldSize = std::exchange(FSize, slots);
  // Whole words, which the compiler stores several at a time: a store per field costs far more.
  constexpr auto FreeWord = std::bit_cast<uint64_t>(TSlot{.Hash = 0, .Position = -1});
  auto* const bytes = reinterpret_cast<char*>(FSlots.get());
  for (std::size_t i = 0; i < slots; ++i) std::memcpy(bytes + i * sizeof FreeWord, &FreeWord, sizeof FreeWord);
  for (std::size_t i = 0; i < oldSize; ++i) {
    const TSlot& slot = old[i];
    if (slot.Position < 0) continue;
    std::size_t at = slot.Hash & (slots - 1);
    while (FSlots[at].Position >= 0) at = (at + 1) & (slots - 1);
    FSlots[at] = slot;
  }
}

}  // namespace vel
