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
  if (FBytes[at] == value) return;
  FBytes[at] = value;
  FMarks[at] = Busy ? ReadFromTarget : EditedByUser;
}

void TEepromImage::ClearMarks() {
  std::ranges::fill(FMarks, Unchanged);
}

}  // namespace vel
