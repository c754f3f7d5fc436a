#include "ide/projects/ConfigBitsPIC.h"

#include "platform/Text.h"

namespace vel::ide {

namespace {

// "Off", or a watchdog described as disabled: not enabled first ("WDT enabled while running and
// disabled in Sleep") and not disabled only in Sleep ("WDT is disabled in sleep, otherwise
// enabled"), which headers list after the plain off setting.
bool WatchdogOff(std::string_view setting) {
  if (setting == "Off") return true;
  const std::size_t disabled = setting.find("isabled");
  if (disabled == std::string_view::npos) return false;
  return !Contains(setting.substr(0, disabled), "nabled") &&
         !StartsText(" in sleep", setting.substr(disabled + 7));
}

}  // namespace

// By the field's description: an HS oscillator without PLL or high power (on some devices the
// internal oscillator with I/O), the PLL disabled ("Disabled", "4x PLL disabled"), low-voltage
// programming off, the watchdog off and the extended instruction set off. Where a rule is
// without regard to case, both texts are compared in lower case.
bool TConfigBitsPIC::IsDefaultSetting(std::string_view fieldDescription, std::string_view settingDescription,
                                      std::string_view deviceName) const {
  const std::string field = LowerCase(fieldDescription);
  const std::string setting = LowerCase(settingDescription);
  if (fieldDescription == "Oscillator" || field.starts_with("oscillator selection")) {
    if (setting.starts_with("hs") && !Contains(setting, "pll") && !Contains(setting, "high power"))
      return true;
    if (StartsText("P16LF190", deviceName) && setting.starts_with("intosc oscillator: i/o function"))
      return true;
    if ((SameText(deviceName, "P16LF720") || SameText(deviceName, "P16LF721")) &&
        setting.starts_with("intoscio oscillator: i/o function"))
      return true;
    return false;
  }
  if (field.starts_with("pll enable"))
    return settingDescription == "Disabled" || Contains(setting, "pll disabled");
  if (field.starts_with("low voltage") || field.starts_with("low-voltage"))
    return !Contains(settingDescription, "nabled");
  if (fieldDescription.starts_with("Watchdog Timer")) return WatchdogOff(settingDescription);
  if (fieldDescription == "XINST" || fieldDescription.starts_with("Extended Instruction Set"))
    return Contains(setting, "disabled");
  return false;
}

}  // namespace vel::ide
