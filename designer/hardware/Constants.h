// The designer's enumerations of target architectures and FT8xx display parameters, with the
// names under which boards and designer files store them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace vel::designer {

enum class TArchitecture : uint8_t {
  _arUnknown,
  _arPIC,
  _arDsPIC,
  _arAVR,
  _ar8051,
  _arPIC32,
  _arARM,
  _arARM_ST,
  _arARM_CEC,
  _arARM_NXP,
  _arFT90x,
  _arVistel,
};

inline constexpr std::array<std::string_view, 12> ArchitectureNames{
    "_arUnknown", "_arPIC",    "_arDsPIC",   "_arAVR",     "_ar8051",  "_arPIC32",
    "_arARM",     "_arARM_ST", "_arARM_CEC", "_arARM_NXP", "_arFT90x", "_arVistel",
};

enum class TFT800_RGB_VALUE : uint8_t { _rv0, _rv1, _rv2, _rv3, _rv4, _rv5, _rv6 };
inline constexpr std::array<std::string_view, 7> RgbValueNames{"_rv0", "_rv1", "_rv2", "_rv3",
                                                               "_rv4", "_rv5", "_rv6"};

enum class TFT800_RGB_ORDER : uint8_t { _roRGB, _roBGR, _roGBR, _roGRB, _roBRG, _roRBG };
inline constexpr std::array<std::string_view, 6> RgbOrderNames{"_roRGB", "_roBGR", "_roGBR",
                                                               "_roGRB", "_roBRG", "_roRBG"};

enum class TFT800_BIT_ORDER : uint8_t { _boNORMAL, _boREVERSE };
inline constexpr std::array<std::string_view, 2> BitOrderNames{"_boNORMAL", "_boREVERSE"};

// The stored form of an enumeration value: its name less the three-character prefix ("RGB",
// "6"; an architecture is stored lower-cased, "pic").
inline std::string_view EnumValueText(std::string_view valueName) {
  return valueName.substr(3);
}

// The index of the value whose name is the prefix followed by the text (without regard to
// case); 0, the first value, for a text that names none.
template <std::size_t N>
uint8_t EnumValueFromText(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameText(names[i].substr(3), text)) return static_cast<uint8_t>(i);
  return 0;
}

}  // namespace vel::designer
