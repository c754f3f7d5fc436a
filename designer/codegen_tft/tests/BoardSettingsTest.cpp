// The translations of the controller settings: each rule on its edge cases, and the report and
// dialog of a refused text.
#include <gtest/gtest.h>

#include "designer/codegen/GenerationReport.h"
#include "designer/codegen_tft/BoardSettings.h"
#include "ide/common/tests/RecordingDialogs.h"

namespace vel::designer::testing {
namespace {

namespace t = translations;

// One row of the table below: Text goes through Translation and must come out as Constant.
struct TTranslationCase {
  // Must not be null, since the test dereferences it. The rows give addresses of the translations
  // themselves, so no rule is copied into the test.
  const TSettingTranslation* Translation;
  const char* Text;
  const char* Constant;  // empty: refused
};

class SettingTranslation : public ::testing::TestWithParam<TTranslationCase> {};

// Report and settings are built anew for each row, so an error from one row cannot satisfy or
// spoil another.
TEST_P(SettingTranslation, GivesTheConstantOrRefuses) {
  const TTranslationCase& c = GetParam();
  TGenerationReport report;
  TBoardSettings settings(report);
  EXPECT_EQ(settings.Translate(*c.Translation, c.Text), c.Constant);
  // A refusal must show in both ways: "fast" has to give an empty constant and an error, while
  // "3.25 MHz" has to give its constant and no error.
  EXPECT_EQ(report.HasErrors(), std::string_view(c.Constant).empty());
}

// The rows sit on the borders of each rule. "10 or 12 bit" matches two entries, and table order
// decides: 12 bit for the STMPE610, 10 bit for the TSC2006. Trimming saves " 10 US " but not
// "10us", whose inner space is missing. "1024" is a number and still refused, and 99999999999 does
// not fit 32 bits. For the tracking index "None" passes because it contains "no", while the
// integer "0" is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingTranslation,
    ::testing::Values(
        // contains, in table order, without regard to case
        TTranslationCase{&t::STMPE610ADCClock, "3.25 MHz", "STMPE610_ADC_CTRL2_3250_kHZ"},
        TTranslationCase{&t::STMPE610ADCClock, "6.5MHZ", "STMPE610_ADC_CTRL2_6500_kHZ"},
        TTranslationCase{&t::STMPE610ADCClock, "fast", ""},
        TTranslationCase{&t::STMPE610AverageSample, "16", "STMPE610_TSC_CFG_AVE_CTRL_1S"},
        TTranslationCase{&t::STMPE610I2CAddress, "0x88", "STMPE610_I2C_ADDR1"},
        TTranslationCase{&t::STMPE610I2CAddress, "0x41", ""},
        TTranslationCase{&t::STMPE610ADCResolution, "10 or 12 bit", "STMPE610_ADC_CTRL1_ADC_12BIT"},
        TTranslationCase{&t::TSC2006ResolutionCB1, "10 or 12 bit", "_TSC2006_CB1_RES_10_BIT"},
        TTranslationCase{&t::TSC2006ResolutionCFR0, "10 or 12 bit", "_TSC2006_CFR0_RM_10_BIT"},
        TTranslationCase{&t::STMPE610InterruptPolarity, "ACTIVE LOW", "STMPE610_INT_POLARITY_ACTIVE_LOW"},
        TTranslationCase{&t::STMPE610InterruptPolarity, "ACTIVE_LOW", ""},
        TTranslationCase{&t::TIVAPallete, "24 bit unpacked", "_RASTER_FMT_ACTIVE_24BPP_UNPACKED"},
        // exact after lower-casing and trimming
        TTranslationCase{&t::STMPE610TouchDetectDelay, " 10 US ", "STMPE610_TSC_CFG_TOUCH_DET_DELAY_10uS"},
        TTranslationCase{&t::STMPE610TouchDetectDelay, "10us", ""},
        TTranslationCase{&t::STMPE610TPIDrive, "\t50 mA\r\n", "STMPE610_TSC_I_DRIVE_50mA"},
        TTranslationCase{&t::TSC2006ConversionClock, "4 MHZ", "_TSC2006_CFR0_CLK_4MHz"},
        TTranslationCase{&t::TSC2006ConversionClock, "4MHZ", ""},
        TTranslationCase{&t::TSC2006PrechargeTime, "84 US", "_TSC2006_CFR0_PRE_84us"},
        TTranslationCase{&t::TIVADMAByteOrder, "3210", "_TFT_INTERN_DMA_BYTE_ORDER_3210"},
        // integer
        TTranslationCase{&t::STMPE610ADCSampleTime, "124", "STMPE610_ADC_CTRL1_SAMPLETIME_124"},
        TTranslationCase{&t::STMPE610ADCSampleTime, "124 cycles", ""},
        TTranslationCase{&t::TIVADMAFifoSize, "many", ""}, TTranslationCase{&t::TIVADMAFifoSize, "1024", ""},
        TTranslationCase{&t::TIVADMABurstSize, "99999999999", ""},
        // integer, then contains "no"
        TTranslationCase{&t::STMPE610TrackingIndex, "no", "STMPE610_TSC_CTRL_TRACK0"},
        TTranslationCase{&t::STMPE610TrackingIndex, "None", "STMPE610_TSC_CTRL_TRACK0"},
        TTranslationCase{&t::STMPE610TrackingIndex, "0", ""},
        TTranslationCase{&t::STMPE610TrackingIndex, "127", "STMPE610_TSC_CTRL_TRACK127"}));

TEST(BoardSettings, ARefusalIsAReportErrorAndTheDialogOfThePart) {
  ide::testing::TRecordingDialogs dialogs;
  // Declared before the settings, so that a dialog raised by either of them lands in the recorder
  // instead of opening a window.
  ide::TDialogsScope scope(dialogs);
  TGenerationReport report;
  TBoardSettings quiet(report);
  EXPECT_EQ(quiet.Translate(t::STMPE610ADCClock, "fast"), "");
  ASSERT_EQ(report.Entries().size(), 1u);
  // The report entry joins three pieces: the message, the setting's name with the refused text in
  // brackets, and the hint where to correct it.
  EXPECT_EQ(
      report.Entries()[0].Text,
      "ADCClock value is invalid. As a result your code might not work properly (ADC_CLOCK is \"fast\"). "
      "Goto Edit Project -> Vistel Settings to correct this.");
  // Without the second constructor argument a refusal goes to the report alone.
  EXPECT_TRUE(dialogs.Calls().empty());

  // The second argument, true, turns the dialog on.
  TBoardSettings shown(report, true);
  shown.Translate(t::TSC2006SenseTime, "96US");
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Edit Project -> Vistel Settings");
  // The dialog splits what the report joins: the message is the content and the hint the details,
  // without the bracketed name and value.
  EXPECT_EQ(dialogs.Calls()[0].Content,
            "Sense_Time value is invalid. As a result your code might not work properly");
  EXPECT_EQ(dialogs.Calls()[0].Details, "Goto Edit Project -> Vistel Settings to correct this.");
}

// Accepted texts come first and must leave the report empty; the refused ones follow, and their
// entries are compared in call order.
TEST(BoardSettings, BooleansNumbersAndLoadModes) {
  TGenerationReport report;
  TBoardSettings settings(report);
  EXPECT_TRUE(settings.SettingToBool("ENABLE_INTERRUPTS", "1"));
  EXPECT_TRUE(settings.SettingToBool("ENABLE_INTERRUPTS", "TRUE"));
  EXPECT_FALSE(settings.SettingToBool("ENABLE_INTERRUPTS", "0"));
  EXPECT_FALSE(settings.SettingToBool("ENABLE_INTERRUPTS", "false"));
  EXPECT_EQ(settings.TSC2006LongerSamplingMode("True"), "_TSC2006_CFR0_LSM_ON");
  EXPECT_EQ(settings.TIVADMAPriority("level 3"), "_TFT_INTERN_DMA_PRIORITY_3");
  // Reading stops at the end of the first run of digits: "a12b34" gives 12, neither 1234 nor 34.
  EXPECT_EQ(settings.FirstIntegerIn("a12b34"), 12);
  EXPECT_EQ(settings.TIVADataLoading("LOAD PALLETE AND DATA"),
            "(_RASTER_LOAD_DATA_ONLY or _RASTER_LOAD_PALETTE_ONLY)");
  EXPECT_EQ(settings.TIVADataLoading("Load Data Only"), "_RASTER_LOAD_DATA_ONLY");
  // Has to stand before the refusals below, which write to the same report.
  EXPECT_TRUE(report.Empty());

  // The result is false, as for "0", so only the report entry tells a refused text from a real
  // false.
  EXPECT_FALSE(settings.SettingToBool("ENABLE_INTERRUPTS", "yes"));
  EXPECT_EQ(settings.TIVADataLoading("everything"), "");
  EXPECT_EQ(settings.TIVADMAPriority("level 8"), "");
  // A text without digits counts as 0 and still yields a constant, with an entry in the report.
  // "level 8" does have a number, but gives no constant.
  EXPECT_EQ(settings.TIVADMAPriority("highest"), "_TFT_INTERN_DMA_PRIORITY_0");
  std::vector<std::string> texts;
  // Cuts each entry before its bracketed name and value. An entry without " (" stays whole,
  // because find then gives npos.
  for (const TReportEntry& entry : report.Entries())
    texts.push_back(entry.Text.substr(0, entry.Text.find(" (")));
  // The second boolean message belongs to TIVADataLoading, which reports "everything" with the
  // same text as SettingToBool.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       std::string(NoBooleanContent), std::string(NoBooleanContent),
                       "DMAPriority value is invalid. As a result your code might not work properly",
                       "There is no int value in stringhighest"}));
}

}  // namespace
}  // namespace vel::designer::testing
