/*
 * Turns the text of a project setting into the library constant that generated code passes on.
 * Each translator matches or parses its text; text it rejects goes to the report as an error, with
 * a dialog too when dialogs are enabled. The caller still receives a value, so a failure shows in
 * the report rather than stopping the call.
 */
#include "designer/codegen_tft/BoardSettings.h"

#include "designer/codegen/GenerationReport.h"
#include "designer/hardware/BoardXml.h"
#include "ide/common/Dialogs.h"
#include "platform/Text.h"

namespace vel::designer {

std::string InvalidSettingContent(std::string_view word) {
  return std::string(word) + " value is invalid. As a result your code might not work properly";
}

std::string TBoardSettings::Translate(const TSettingTranslation& translation, std::string_view text) {
  std::string constant = MatchSetting(translation, text);
  // An empty match is the failure signal, so a table entry cannot use an empty constant as a valid
  // result.
  if (constant.empty()) Refuse(InvalidSettingContent(translation.Word), translation.Setting, text);
  return constant;
}

bool TBoardSettings::SettingToBool(std::string_view setting, std::string_view text) {
  bool value = false;
  if (TryStrToBool(text, value)) return value;
  Refuse(NoBooleanContent, setting, text);
  return false;
}

int32_t TBoardSettings::FirstIntegerIn(std::string_view text) {
  const std::size_t first = text.find_first_of("0123456789");
  if (first == std::string_view::npos) {
    const std::string instruction = "There is no int value in string" + std::string(text);
    FReport.AddError(instruction);
    if (FShowDialogs) ide::Dialogs().ShowError(instruction, "", "");
    return 0;
  }
  int64_t value = 0;
  // Stops once the value passes INT32_MAX, so the 64-bit sum cannot overflow: "99999999999" stops
  // at 9999999999 and is clamped to 2147483647 below.
  for (std::size_t i = first; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= INT32_MAX; ++i)
    value = value * 10 + (text[i] - '0');
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

std::string TBoardSettings::TIVADataLoading(std::string_view text) {
  const std::string lower = LowerCase(text);
  if (Contains(lower, "load data only")) return "_RASTER_LOAD_DATA_ONLY";
  if (Contains(lower, "load pallete only")) return "_RASTER_LOAD_PALETTE_ONLY";
  if (Contains(lower, "load pallete and data"))
    return "(_RASTER_LOAD_DATA_ONLY or _RASTER_LOAD_PALETTE_ONLY)";
  Refuse(NoBooleanContent, "DATA_LOADING", text);
  return {};
}

std::string TBoardSettings::TIVADMAPriority(std::string_view text) {
  const int32_t priority = FirstIntegerIn(text);
  // No lower bound is needed, since FirstIntegerIn skips a minus sign and never returns a
  // negative.
  if (priority <= 7) return "_TFT_INTERN_DMA_PRIORITY_" + std::to_string(priority);
  Refuse(InvalidSettingContent("DMAPriority"), "DMA_PRIORITY", text);
  return {};
}

std::string TBoardSettings::TSC2006LongerSamplingMode(std::string_view text) {
  // Refused text reads as false, so it yields the OFF constant, not an empty one.
  return SettingToBool("LONGER_SAMPLING_MODE", text) ? "_TSC2006_CFR0_LSM_ON" : "_TSC2006_CFR0_LSM_OFF";
}

void TBoardSettings::Refuse(std::string_view content, std::string_view setting, std::string_view text) {
  // The report names the setting and its text; the dialog shows only the content and hint.
  FReport.AddError(std::string(content) + " (" + std::string(setting) + " is \"" + std::string(text) +
                   "\"). " + std::string(SettingsDialogHint));
  if (FShowDialogs) ide::Dialogs().ShowError(SettingsDialogInstruction, content, SettingsDialogHint);
}

}  // namespace vel::designer
