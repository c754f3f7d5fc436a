// The translations of the controller settings into the constants of the touch and display
// libraries. A text no rule accepts is refused: the refusal is a report error, so the build does
// not start, and the call is written with an empty argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/hardware/SettingTranslations.h"

namespace vel::designer {

class TGenerationReport;

// The instruction and the hint of every refusal.
inline constexpr std::string_view SettingsDialogInstruction = "Edit Project -> Vistel Settings";
inline constexpr std::string_view SettingsDialogHint =
    "Goto Edit Project -> Vistel Settings to correct this.";
// The content of a refused boolean or load mode.
inline constexpr std::string_view NoBooleanContent =
    "String does not contain boolean value. As a result your code might not work properly";

// "<word> value is invalid. As a result your code might not work properly".
std::string InvalidSettingContent(std::string_view word);

// Translates settings for one generation; refusals go to the report.
class TBoardSettings {
 public:
  // Shows the error dialog too for each refusal when showDialogs (not while every project is built).
  explicit TBoardSettings(TGenerationReport& report, bool showDialogs = false)
      : FReport(report), FShowDialogs(showDialogs) {}

  // The constant; empty after a refusal.
  std::string Translate(const TSettingTranslation& translation, std::string_view text);
  // A number (non-zero is true), "True" or "False"; any other text is refused and reads false.
  bool SettingToBool(std::string_view setting, std::string_view text);
  // The first run of decimal digits; 0, refused, without a digit.
  int32_t FirstIntegerIn(std::string_view text);

  // DATA_LOADING: data, palette, or both joined in parentheses.
  std::string TIVADataLoading(std::string_view text);
  // DMA_PRIORITY: the first number of the text, 0 to 7.
  std::string TIVADMAPriority(std::string_view text);
  // LONGER_SAMPLING_MODE as a boolean.
  std::string TSC2006LongerSamplingMode(std::string_view text);

 private:
  void Refuse(std::string_view content, std::string_view setting, std::string_view text);

  TGenerationReport& FReport;
  bool FShowDialogs;
};

}  // namespace vel::designer
