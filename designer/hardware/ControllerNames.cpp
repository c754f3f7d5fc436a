/*
 * Classifies display and touch controller names by whole-name or substring comparison, and derives
 * an architecture from a name. The whole-name tests go through SameText and so ignore case, while
 * the substring tests see the text as given unless their caller upper-cases it first. The
 * controller factories pick their classes with several of these tests, so loosening one can change
 * the class that a catalogue element becomes.
 */
#include "designer/hardware/ControllerNames.h"

#include <initializer_list>
#include <string>

#include "platform/Text.h"

namespace vel::designer {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names)
    if (SameText(name, candidate)) return true;
  return false;
}

bool Contains(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}

}  // namespace

bool IsFT800Or801Name(std::string_view name) {
  return IsOneOf(name, {"FT800", "FT801"});
}
bool IsFT810Or811Name(std::string_view name) {
  return IsOneOf(name, {"FT810", "FT811"});
}
bool IsFT812Or813Name(std::string_view name) {
  return IsOneOf(name, {"FT812", "FT813"});
}
bool IsFT80xTouchModelName(std::string_view name) {
  return IsOneOf(name, {"FT800", "FT810", "FT812"});
}
bool IsFT81xTouchModelName(std::string_view name) {
  return IsOneOf(name, {"FT801", "FT811", "FT813"});
}
bool IsEveDisplayName(std::string_view name) {
  // The part may stand anywhere, so besides "ft812" the touch engine name "FT80x" passes too.
  return Contains(UpperCase(name), "FT8");
}
bool IsEveTouchEngineName(std::string_view name) {
  return IsOneOf(name, {"FT80x", "FT81x"});
}
bool IsTIVAName(std::string_view name) {
  return SameText(name, "TIVA");
}
bool IsTSC2006Name(std::string_view name) {
  return SameText(name, "TSC2006");
}
bool IsSTMPE610Name(std::string_view name) {
  return SameText(name, "STMPE610");
}
bool IsDefaultTouchControllerName(std::string_view name) {
  return SameText(name, "Default");
}
bool IsFT5XName(std::string_view name) {
  return Contains(name, "FT5");
}
bool IsHX8347DName(std::string_view name) {
  return SameText(name, "HX8347_D");
}
bool IsSSD1963Name(std::string_view name) {
  return Contains(name, "SSD1963");
}
bool IsSSD1963_8BitName(std::string_view name) {
  return Contains(name, "SSD1963_8Bit");
}

TArchitecture ArchitectureFromName(std::string_view name) {
  struct TRule {
    std::string_view Part;
    TArchitecture Architecture;
  };
  // The first hit wins, so the order matters: "PIC" is contained in both "DSPIC" and "PIC32" and
  // must come after them. "dsPIC33" is upper-cased to "DSPIC33" and gives _arDsPIC; with "PIC"
  // first it would give _arPIC.
  static constexpr TRule rules[] = {
      {"DSPIC", TArchitecture::_arDsPIC}, {"PIC32", TArchitecture::_arPIC32},
      {"PIC", TArchitecture::_arPIC},     {"AVR", TArchitecture::_arAVR},
      {"8051", TArchitecture::_ar8051},   {"FT90X", TArchitecture::_arFT90x},
      {"ARM", TArchitecture::_arARM},
  };
  const std::string upper = UpperCase(name);
  for (const TRule& rule : rules)
    if (Contains(upper, rule.Part)) return rule.Architecture;
  return TArchitecture::_arUnknown;
}

}  // namespace vel::designer
