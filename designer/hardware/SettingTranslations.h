// The texts a controller setting accepts and the library constant each stands for, by the rule
// of its setting: the generator translates settings with them, the settings page offers them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vel::designer {

enum class TMatchRule : uint8_t {
  mrContains,     // the first candidate found in the text, without regard to case
  mrExact,        // the text, lower-cased and trimmed, equals the candidate
  mrInteger,      // the whole text is an integer equal to the candidate's
  mrIntegerOrNo,  // mrInteger; a text that is no integer and contains "no" takes the fallback
};

struct TSettingCandidate {
  std::string_view Match;
  std::string_view Constant;
};

struct TSettingTranslation {
  std::string_view Setting;  // the board's key
  std::string_view Word;     // names the setting in the refusal's content
  TMatchRule Rule;
  std::span<const TSettingCandidate> Candidates;
  std::string_view Fallback = {};  // of mrIntegerOrNo
};

namespace translations {
extern const TSettingTranslation STMPE610ADCClock, STMPE610ADCResolution, STMPE610ADCSampleTime,
    STMPE610ADCVoltRef, STMPE610AverageSample, STMPE610I2CAddress, STMPE610InterruptPolarity,
    STMPE610InterruptType, STMPE610TouchDetectDelay, STMPE610TPIDrive, STMPE610TPSettlingTime,
    STMPE610TrackingIndex;
extern const TSettingTranslation TIVAPallete, TIVATimingSync, TIVAOEActive, TIVAPxlClockActive,
    TIVAHsyncActive, TIVAVsyncActive, TIVADMAFifoSize, TIVADMABurstSize, TIVADMAByteOrder;
extern const TSettingTranslation TSC2006ResolutionCB1, TSC2006ResolutionCFR0, TSC2006ConversionClock,
    TSC2006StabilizationTime, TSC2006PrechargeTime, TSC2006SenseTime;
}  // namespace translations

// The constant of the candidate the text matches, or empty.
std::string MatchSetting(const TSettingTranslation& translation, std::string_view text);
// The texts a settings page offers: each candidate in capitals, and "NO" for the fallback.
std::vector<std::string> OfferedSettingValues(const TSettingTranslation& translation);
// The translation of the controller's setting among those given; nullptr for none.
const TSettingTranslation* FindSettingTranslation(std::span<const TSettingTranslation* const> translations,
                                                  std::string_view setting);

}  // namespace vel::designer
