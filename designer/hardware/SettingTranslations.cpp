/*
 * Maps the texts of touch and display controller settings to names of library constants. Each
 * translation ties a board key to a candidate table and a matching rule, and MatchSetting applies
 * that rule and returns the constant of the first candidate that fits, or an empty string.
 * OfferedSettingValues reads the same tables the other way, so that what is offered and what is
 * accepted stay in step. The tables are constant data, and the functions keep no state between
 * calls. The order of a table matters for the contains rule and for the order of the offered
 * values.
 */
#include "designer/hardware/SettingTranslations.h"

#include <array>

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using TC = TSettingCandidate;
using enum TMatchRule;

// The translations below hold spans over these arrays, not copies, so the arrays must stay at
// namespace scope, where they live as long as the program. This table is searched inside the text,
// so "3.25 MHz" finds "3.25" and gives the 3250 kHz constant.
constexpr std::array STMPE610ADCClocks{TC{"1.625", "STMPE610_ADC_CTRL2_1625_kHZ"},
                                       TC{"3.25", "STMPE610_ADC_CTRL2_3250_kHZ"},
                                       TC{"6.5", "STMPE610_ADC_CTRL2_6500_kHZ"}};
// Found inside the text, so "12 bit" and "12-bit" both give the 12-bit constant. A text holding
// both numbers takes 12, which is listed first.
constexpr std::array STMPE610ADCResolutions{TC{"12", "STMPE610_ADC_CTRL1_ADC_12BIT"},
                                            TC{"10", "STMPE610_ADC_CTRL1_ADC_10BIT"}};
// Compared as whole integers: "80" matches, while "80 clocks" is no integer and gives an empty
// result.
constexpr std::array STMPE610ADCSampleTimes{
    TC{"36", "STMPE610_ADC_CTRL1_SAMPLETIME_36"},  TC{"44", "STMPE610_ADC_CTRL1_SAMPLETIME_44"},
    TC{"56", "STMPE610_ADC_CTRL1_SAMPLETIME_56"},  TC{"64", "STMPE610_ADC_CTRL1_SAMPLETIME_64"},
    TC{"80", "STMPE610_ADC_CTRL1_SAMPLETIME_80"},  TC{"96", "STMPE610_ADC_CTRL1_SAMPLETIME_96"},
    TC{"124", "STMPE610_ADC_CTRL1_SAMPLETIME_124"}};
// The word may stand anywhere in the text, in any case: "Internal reference" gives the INT
// constant.
constexpr std::array STMPE610ADCVoltRefs{TC{"internal", "STMPE610_ADC_CTRL1_INT_REFERENCE"},
                                         TC{"external", "STMPE610_ADC_CTRL1_EXT_REFERENCE"}};
// Single digits looked for inside the text, in this order. "8 samples" gives the 8S constant; a
// text with several of these digits takes the one listed first, not the one written first.
constexpr std::array STMPE610AverageSamples{
    TC{"1", "STMPE610_TSC_CFG_AVE_CTRL_1S"}, TC{"2", "STMPE610_TSC_CFG_AVE_CTRL_2S"},
    TC{"4", "STMPE610_TSC_CFG_AVE_CTRL_4S"}, TC{"8", "STMPE610_TSC_CFG_AVE_CTRL_8S"}};
// Only the two digits are looked for, so a hexadecimal spelling such as "0x88" matches as well as
// plain "88".
constexpr std::array STMPE610I2CAddresses{TC{"88", "STMPE610_I2C_ADDR1"}, TC{"82", "STMPE610_I2C_ADDR0"}};
// The whole phrase with its single blank must occur in the text; "high" alone matches nothing.
constexpr std::array STMPE610InterruptPolarities{TC{"active high", "STMPE610_INT_POLARITY_ACTIVE_HIGH"},
                                                 TC{"active low", "STMPE610_INT_POLARITY_ACTIVE_LOW"}};
constexpr std::array STMPE610InterruptTypes{TC{"edge", "STMPE610_INT_TYPE_EDGE"},
                                            TC{"level", "STMPE610_INT_TYPE_LEVEL"}};
// The exact rule compares number, blank and unit together: "10 us" and "10 ms" stay apart, and
// "10us" without the blank matches nothing.
constexpr std::array STMPE610TouchDetectDelays{TC{"10 us", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_10uS"},
                                               TC{"50 us", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_50uS"},
                                               TC{"100 us", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_100uS"},
                                               TC{"500 us", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_500uS"},
                                               TC{"1 ms", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_1mS"},
                                               TC{"5 ms", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_5mS"},
                                               TC{"10 ms", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_10mS"},
                                               TC{"50 ms", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_50mS"}};
// Candidates of the exact rule must be written in lower case, since only the text is lower-cased:
// "20 mA" becomes "20 ma" and matches, but a candidate "20 mA" never could.
constexpr std::array STMPE610TPIDrives{TC{"20 ma", "STMPE610_TSC_I_DRIVE_20mA"},
                                       TC{"50 ma", "STMPE610_TSC_I_DRIVE_50mA"}};
// The steps differ from those of the touch detect delay: there is no "50 us" here, and "100 ms" is
// added.
constexpr std::array STMPE610TPSettlingTimes{TC{"10 us", "STMPE610_TSC_CFG_TOUCH_SETTLING_10uS"},
                                             TC{"100 us", "STMPE610_TSC_CFG_TOUCH_SETTLING_100uS"},
                                             TC{"500 us", "STMPE610_TSC_CFG_TOUCH_SETTLING_500uS"},
                                             TC{"1 ms", "STMPE610_TSC_CFG_TOUCH_SETTLING_1mS"},
                                             TC{"5 ms", "STMPE610_TSC_CFG_TOUCH_SETTLING_5mS"},
                                             TC{"10 ms", "STMPE610_TSC_CFG_TOUCH_SETTLING_10mS"},
                                             TC{"50 ms", "STMPE610_TSC_CFG_TOUCH_SETTLING_50mS"},
                                             TC{"100 ms", "STMPE610_TSC_CFG_TOUCH_SETTLING_100mS"}};
// There is no candidate for 0, so the text "0" gives an empty result. The TRACK0 constant is the
// fallback of the translation and is reached through a text such as "No".
constexpr std::array STMPE610TrackingIndexes{
    TC{"4", "STMPE610_TSC_CTRL_TRACK4"},    TC{"8", "STMPE610_TSC_CTRL_TRACK8"},
    TC{"16", "STMPE610_TSC_CTRL_TRACK16"},  TC{"32", "STMPE610_TSC_CTRL_TRACK32"},
    TC{"64", "STMPE610_TSC_CTRL_TRACK64"},  TC{"92", "STMPE610_TSC_CTRL_TRACK92"},
    TC{"127", "STMPE610_TSC_CTRL_TRACK127"}};

// Capitals are allowed here because the contains rule lower-cases the candidate as well. "24 Bit
// UnPacked" does not contain "24 Bit Packed", as "un" stands between the blank and "packed", so
// the first two entries cannot be confused.
constexpr std::array TIVAPalletes{TC{"24 Bit Packed", "_RASTER_FMT_ACTIVE_24BPP_PACKED"},
                                  TC{"24 Bit UnPacked", "_RASTER_FMT_ACTIVE_24BPP_UNPACKED"},
                                  TC{"16 Bit Palettized", "_RASTER_FMT_ACTIVE_PALETTIZED_16BIT"},
                                  TC{"12 Bit Palettized", "_RASTER_FMT_ACTIVE_PALETTIZED_12BIT"}};
// "opposite" comes first so that it wins in a text that also names an edge, such as "opposite to
// rising".
constexpr std::array TIVATimingSyncs{TC{"opposite", "_RASTER_TIMING_SYNCS_OPPOSITE_PIXCLK"},
                                     TC{"falling", "_RASTER_TIMING_SYNCS_ON_FALLING_PIXCLK"},
                                     TC{"rising", "_RASTER_TIMING_SYNCS_ON_RISING_PIXCLK"}};
constexpr std::array TIVAOEActives{TC{"active high", "_RASTER_TIMING_ACTIVE_HIGH_OE"},
                                   TC{"active low", "_RASTER_TIMING_ACTIVE_LOW_OE"}};
constexpr std::array TIVAPxlClockActives{TC{"active high", "_RASTER_TIMING_ACTIVE_HIGH_PIXCLK"},
                                         TC{"active low", "_RASTER_TIMING_ACTIVE_LOW_PIXCLK"}};
constexpr std::array TIVAHsyncActives{TC{"active high", "_RASTER_TIMING_ACTIVE_HIGH_HSYNC"},
                                      TC{"active low", "_RASTER_TIMING_ACTIVE_LOW_HSYNC"}};
constexpr std::array TIVAVsyncActives{TC{"active high", "_RASTER_TIMING_ACTIVE_HIGH_VSYNC"},
                                      TC{"active low", "_RASTER_TIMING_ACTIVE_LOW_VSYNC"}};
// These need the integer rule: searched inside the text, "8" would be found in "128" and give the
// 8-word constant.
constexpr std::array TIVADMAFifoSizes{
    TC{"8", "_TFT_INTERN_DMA_FIFORDY_8_WORDS"},     TC{"16", "_TFT_INTERN_DMA_FIFORDY_16_WORDS"},
    TC{"32", "_TFT_INTERN_DMA_FIFORDY_32_WORDS"},   TC{"64", "_TFT_INTERN_DMA_FIFORDY_64_WORDS"},
    TC{"128", "_TFT_INTERN_DMA_FIFORDY_128_WORDS"}, TC{"256", "_TFT_INTERN_DMA_FIFORDY_256_WORDS"},
    TC{"512", "_TFT_INTERN_DMA_FIFORDY_512_WORDS"}};
// As with the FIFO sizes, a search inside the text would find "1" in "16"; the integer rule keeps
// the two apart.
constexpr std::array TIVADMABurstSizes{TC{"1", "_TFT_INTERN_DMA_BURST_1"}, TC{"2", "_TFT_INTERN_DMA_BURST_2"},
                                       TC{"4", "_TFT_INTERN_DMA_BURST_4"}, TC{"8", "_TFT_INTERN_DMA_BURST_8"},
                                       TC{"16", "_TFT_INTERN_DMA_BURST_16"}};
// These are digit strings, not numbers. The integer rule would read "0123" as 123 and compare
// "123" with "0123", so the exact rule is used.
constexpr std::array TIVADMAByteOrders{
    TC{"0123", "_TFT_INTERN_DMA_BYTE_ORDER_0123"}, TC{"1023", "_TFT_INTERN_DMA_BYTE_ORDER_1023"},
    TC{"3210", "_TFT_INTERN_DMA_BYTE_ORDER_3210"}, TC{"2301", "_TFT_INTERN_DMA_BYTE_ORDER_2301"}};

// The same two choices as in the next table, but with the CB1 constants; the text alone does not
// tell which table is meant, so the caller picks the translation.
constexpr std::array TSC2006ResolutionsCB1{TC{"10", "_TSC2006_CB1_RES_10_BIT"},
                                           TC{"12", "_TSC2006_CB1_RES_12_BIT"}};
constexpr std::array TSC2006ResolutionsCFR0{TC{"10", "_TSC2006_CFR0_RM_10_BIT"},
                                            TC{"12", "_TSC2006_CFR0_RM_12_BIT"}};
constexpr std::array TSC2006ConversionClocks{TC{"1 mhz", "_TSC2006_CFR0_CLK_1MHz"},
                                             TC{"2 mhz", "_TSC2006_CFR0_CLK_2MHz"},
                                             TC{"4 mhz", "_TSC2006_CFR0_CLK_4MHz"}};
// The exact rule matters here: "100 us" contains "0 us", so a search inside the text would stop at
// the first entry and give the 0 us constant.
constexpr std::array TSC2006StabilizationTimes{
    TC{"0 us", "_TSC2006_CFR0_PVS_0uS"},     TC{"100 us", "_TSC2006_CFR0_PVS_100uS"},
    TC{"500 us", "_TSC2006_CFR0_PVS_500uS"}, TC{"1 ms", "_TSC2006_CFR0_PVS_1mS"},
    TC{"5 ms", "_TSC2006_CFR0_PVS_5mS"},     TC{"10 ms", "_TSC2006_CFR0_PVS_10mS"},
    TC{"50 ms", "_TSC2006_CFR0_PVS_50mS"},   TC{"100 ms", "_TSC2006_CFR0_PVS_100mS"}};
// Nothing is rounded to the nearest step: "100 us" lies between two entries and gives an empty
// result.
constexpr std::array TSC2006PrechargeTimes{
    TC{"20 us", "_TSC2006_CFR0_PRE_20us"},     TC{"84 us", "_TSC2006_CFR0_PRE_84us"},
    TC{"276 us", "_TSC2006_CFR0_PRE_276us"},   TC{"340 us", "_TSC2006_CFR0_PRE_340us"},
    TC{"1044 us", "_TSC2006_CFR0_PRE_1044us"}, TC{"1108 us", "_TSC2006_CFR0_PRE_1108us"},
    TC{"1300 us", "_TSC2006_CFR0_PRE_1300us"}, TC{"1364 us", "_TSC2006_CFR0_PRE_1364us"}};
constexpr std::array TSC2006SenseTimes{
    TC{"32 us", "_TSC2006_CFR0_SNS_32us"},     TC{"96 us", "_TSC2006_CFR0_SNS_96us"},
    TC{"544 us", "_TSC2006_CFR0_SNS_544us"},   TC{"608 us", "_TSC2006_CFR0_SNS_608us"},
    TC{"2080 us", "_TSC2006_CFR0_SNS_2080us"}, TC{"2144 us", "_TSC2006_CFR0_SNS_2144us"},
    TC{"2592 us", "_TSC2006_CFR0_SNS_2592us"}, TC{"2656 us", "_TSC2006_CFR0_SNS_2656us"}};

// Trimmed of blanks and control characters at both ends.
std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // The casts to unsigned char matter where char is signed: without them bytes from 0x80 up would
  // be negative, count as blanks and be cut off.
  return text;
}

// Walks the table in order and stops at the first candidate the predicate accepts. The predicate
// sees only the candidate's text; the caller's lambda holds the prepared setting text.
std::string ConstantOf(const TSettingTranslation& translation, auto matches) {
  for (const TSettingCandidate& candidate : translation.Candidates)
    if (matches(candidate.Match)) return std::string(candidate.Constant);
  return {};
}

}  // namespace

namespace translations {
// The header declares these objects extern, which gives the const definitions external linkage. A
// new translation needs its declaration there too, or other source files cannot link to it.
const TSettingTranslation STMPE610ADCClock{"ADC_CLOCK", "ADCClock", mrContains, STMPE610ADCClocks};
const TSettingTranslation STMPE610ADCResolution{"ADC_RESOLUTION", "ADCResolution", mrContains,
                                                STMPE610ADCResolutions};
const TSettingTranslation STMPE610ADCSampleTime{"ADC_SAMPLE_TIME", "ADCSampleTime", mrInteger,
                                                STMPE610ADCSampleTimes};
const TSettingTranslation STMPE610ADCVoltRef{"ADC_VOLT_REF", "ADCVoltRef", mrContains, STMPE610ADCVoltRefs};
const TSettingTranslation STMPE610AverageSample{"AVERAGE_SAMPLE_CTRL", "Average sample", mrContains,
                                                STMPE610AverageSamples};
const TSettingTranslation STMPE610I2CAddress{"TP_I2C_ADDRESS", "TPI2CAddress", mrContains,
                                             STMPE610I2CAddresses};
const TSettingTranslation STMPE610InterruptPolarity{"INTERRUPT_POLARITY", "InterruptPolarity", mrContains,
                                                    STMPE610InterruptPolarities};
const TSettingTranslation STMPE610InterruptType{"INTERRUPT_TYPE", "InterruptType", mrContains,
                                                STMPE610InterruptTypes};
const TSettingTranslation STMPE610TouchDetectDelay{"TOUCH_DETECT_DELAY", "TouchDetectDelay", mrExact,
                                                   STMPE610TouchDetectDelays};
const TSettingTranslation STMPE610TPIDrive{"TP_IDRIVE", "TPIDrive", mrExact, STMPE610TPIDrives};
const TSettingTranslation STMPE610TPSettlingTime{"TP_SETTLING_TIME", "TPSettlingTime", mrExact,
                                                 STMPE610TPSettlingTimes};
// The only translation here with a fallback, which the integer-or-no rule returns for "No" and
// OfferedSettingValues turns into the extra "NO".
const TSettingTranslation STMPE610TrackingIndex{"TRACKING_INDEX", "TrackingIndex", mrIntegerOrNo,
                                                STMPE610TrackingIndexes, "STMPE610_TSC_CTRL_TRACK0"};

const TSettingTranslation TIVAPallete{"PALLETE", "Pallete", mrContains, TIVAPalletes};
const TSettingTranslation TIVATimingSync{"TIMING_SYNC", "TimingSync", mrContains, TIVATimingSyncs};
const TSettingTranslation TIVAOEActive{"OE_ACTIVE", "OEActive", mrContains, TIVAOEActives};
const TSettingTranslation TIVAPxlClockActive{"PXL_CLOCK_ACTIVE", "PxlClockActive", mrContains,
                                             TIVAPxlClockActives};
const TSettingTranslation TIVAHsyncActive{"HSYNC_ACTIVE", "HsyncActive", mrContains, TIVAHsyncActives};
const TSettingTranslation TIVAVsyncActive{"VSYNC_ACTIVE", "VsyncActive", mrContains, TIVAVsyncActives};
const TSettingTranslation TIVADMAFifoSize{"DMA_FIFO_SIZE", "DMAFifoSize", mrInteger, TIVADMAFifoSizes};
const TSettingTranslation TIVADMABurstSize{"DMA_BURST_SIZE", "DMABurstSize", mrInteger, TIVADMABurstSizes};
const TSettingTranslation TIVADMAByteOrder{"DMA_BYTE_ORDER", "DMAByteOrder", mrExact, TIVADMAByteOrders};

// This translation and the next share one key and one word and differ only in their constants. A
// lookup by key over a list holding both finds whichever comes first.
const TSettingTranslation TSC2006ResolutionCB1{"ADC_RESOLUTION", "ADC_Resolution", mrContains,
                                               TSC2006ResolutionsCB1};
const TSettingTranslation TSC2006ResolutionCFR0{"ADC_RESOLUTION", "ADC_Resolution", mrContains,
                                                TSC2006ResolutionsCFR0};
const TSettingTranslation TSC2006ConversionClock{"ADC_CONVERSION_CLOCK", "ADC_Conversion_Clock", mrExact,
                                                 TSC2006ConversionClocks};
const TSettingTranslation TSC2006StabilizationTime{"STABILIZATION_TIME", "Stabilization_Time", mrExact,
                                                   TSC2006StabilizationTimes};
const TSettingTranslation TSC2006PrechargeTime{"PRECHARGE_TIME", "Precharge_Time", mrExact,
                                               TSC2006PrechargeTimes};
const TSettingTranslation TSC2006SenseTime{"SENSE_TIME", "Sense_Time", mrExact, TSC2006SenseTimes};
}  // namespace translations

std::string MatchSetting(const TSettingTranslation& translation, std::string_view text) {
  switch (translation.Rule) {
    case mrContains: {
      // Blanks around the text do no harm under this rule, so it is not trimmed.
      const std::string lower = LowerCase(text);
      return ConstantOf(translation,
                        [&](std::string_view match) { return Contains(lower, LowerCase(match)); });
    }
    case mrExact: {
      // Trimmed at the ends only; blanks inside the text still count.
      const std::string lower = LowerCase(TrimControls(text));
      return ConstantOf(translation, [&](std::string_view match) { return lower == match; });
    }
    case mrInteger:
    case mrIntegerOrNo: {
      int32_t number = 0;
      // The fallback is considered only when the text is no integer. A number missing from the
      // table therefore gives an empty result, even under the integer-or-no rule.
      if (!TryStrToInt(text, number))
        return translation.Rule == mrIntegerOrNo && Contains(LowerCase(text), "no")
                   ? std::string(translation.Fallback)
                   : std::string();
      // The number is turned back into plain decimal text, so candidates must be written without
      // leading zeros or a plus sign.
      return ConstantOf(translation, [&](std::string_view match) { return std::to_string(number) == match; });
    }
  }
  // Reached only when Rule holds a value outside the enumeration.
  return {};
}

std::vector<std::string> OfferedSettingValues(const TSettingTranslation& translation) {
  std::vector<std::string> values;
  // The capitals are for display and still match when passed back to MatchSetting: "10 US" is
  // lower-cased to "10 us" there.
  for (const TSettingCandidate& candidate : translation.Candidates)
    values.push_back(UpperCase(candidate.Match));
  if (!translation.Fallback.empty()) values.emplace_back("NO");
  return values;
}

const TSettingTranslation* FindSettingTranslation(std::span<const TSettingTranslation* const> translations,
                                                  std::string_view setting) {
  // The key is compared with regard to case, and every pointer in the span must be non-null.
  // Several controllers use the same keys, "ADC_RESOLUTION" for one, so the span should hold the
  // translations of a single controller.
  for (const TSettingTranslation* translation : translations)
    if (translation->Setting == setting) return translation;
  return nullptr;
}

}  // namespace vel::designer
