/*
 * Maps a device name to its PIC family by the upper-cased spelling and the family to its library
 * folder, and separately checks that a name holds nothing but ASCII letters, digits and
 * underscores.
 */
#include "compiler/frontend/mcu/DeviceFamily.h"

#include <algorithm>

#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/Text.h"

namespace vel {

TPicFamily DeviceFamily(std::string_view deviceName) {
  const std::string upper = UpperCase(deviceName);
  // Tested first, so a P18 name does not reach the enhanced-core rule.
  if (upper.starts_with("P18")) return TPicFamily::PIC18;
  return IsPic16Enhanced(upper) ? TPicFamily::PIC16_Enh : TPicFamily::PIC16;
}

std::string FamilyUsesFolder(std::string_view deviceName) {
  return FamilyUsesFolder(DeviceFamily(deviceName));
}

std::string FamilyUsesFolder(TPicFamily family) {
  switch (family) {
    case TPicFamily::PIC18:
      return "uses/P18/";
    case TPicFamily::PIC16_Enh:
      return "Uses/P16_Enh/";
    default:
      return "Uses/P16/";
  }
}

bool IsValidDeviceName(std::string_view deviceName) {
  return !deviceName.empty() && std::ranges::all_of(deviceName, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace vel
