/*
 * Holds two buffers of target memory, each paired with a mark array of the same length, so one
 * index check guards both. Bind sizes and zeroes a pair and comes first, since writes outside the
 * buffer are dropped. The setters mark an entry only when its value changes, and the marks last
 * until ClearMarks or the next Bind.
 */
#include "ide/debugger/TargetImages.h"

#include <algorithm>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {

void TEepromImage::Bind(const TMcuInfoPIC* mcu) {
  const int64_t size = mcu != nullptr && mcu->HasEeprom ? std::max<int64_t>(mcu->EepromRange.Size(), 256) : 0;
  FBytes.assign(static_cast<std::size_t>(size), 0);
  FMarks.assign(static_cast<std::size_t>(size), Unchanged);
}

uint8_t TEepromImage::ReadByte(int32_t index) const {
  return index >= 0 && index < Size() ? FBytes[static_cast<std::size_t>(index)] : 0;
}

uint8_t TEepromImage::Mark(int32_t index) const {
  return index >= 0 && index < Size() ? FMarks[static_cast<std::size_t>(index)] : uint8_t{Unchanged};
}

void TEepromImage::SetByte(int32_t index, uint8_t value) {
  if (index < 0 || index >= Size()) return;
  const auto at = static_cast<std::size_t>(index);
  // An equal value leaves the earlier mark in place, so writing the same byte again does not turn
  // an edit into a target read.
  if (FBytes[at] == value) return;
  FBytes[at] = value;
  FMarks[at] = Busy ? ReadFromTarget : EditedByUser;
}

void TEepromImage::ClearMarks() {
  std::ranges::fill(FMarks, Unchanged);
}

void TCodeImage::Bind(const TMcuInfoPIC* mcu) {
  const int64_t last = mcu != nullptr && !mcu->RomRanges.empty() ? mcu->GetRomEnd() : 16;
  // The end is an address, not a count: 0x7FF gives 2048 entries.
  FWords.assign(static_cast<std::size_t>(last + 1), 0);
  FMarks.assign(static_cast<std::size_t>(last + 1), 0);
}

uint32_t TCodeImage::ReadWord(int32_t index) const {
  return index >= 0 && index < Size() ? FWords[static_cast<std::size_t>(index)] : 0;
}

bool TCodeImage::Marked(int32_t index) const {
  return index >= 0 && index < Size() && FMarks[static_cast<std::size_t>(index)] != 0;
}

void TCodeImage::SetWord(int32_t index, uint32_t value) {
  if (index < 0 || index >= Size()) return;
  const auto at = static_cast<std::size_t>(index);
  if (FWords[at] == value) return;
  FWords[at] = value;
  FMarks[at] = 1;
}

void TCodeImage::ClearMarks() {
  std::ranges::fill(FMarks, uint8_t{0});
}

}  // namespace vel
