/*
 * Sizes, clears and refills an open-addressed table that holds only hashes and positions. Reserve
 * picks the slot count and Resize moves used slots by their stored hashes, so no name is read
 * again. Clear leaves no slots at all, so Reserve must run before the next search.
 */
#include "compiler/frontend/symbols/NameSlots.h"

#include <bit>
#include <cstring>
#include <utility>

namespace vel {

namespace {

constexpr std::size_t FirstSlots = 16;

}  // namespace

void TNameSlots::Clear(bool foldCase) {
  FFoldCase = foldCase;
  FSlots.reset();
  FSize = 0;
}

void TNameSlots::Reserve(std::size_t count) {
  // For 20 names the count goes 16, 32, 64, because 32 is still below 40.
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
    // Probes linearly from the hash's low bits, as Search does, so moved names stay findable.
    std::size_t at = slot.Hash & (slots - 1);
    while (FSlots[at].Position >= 0) at = (at + 1) & (slots - 1);
    FSlots[at] = slot;
  }
}

}  // namespace vel
