/*
 * Checks how a device's configuration bits are read from its XML definition and turned into word
 * values. The fixture tests build a definition from TFieldText entries, load it under a device
 * name and then look at the state of Bits: words, fields, selected settings, the value array and
 * the dialog calls recorded on the way. In that array slot n holds the address of word n and slot
 * 256 + n its value. A changed selector reaches the array through ReadSelections followed by
 * ComputeWordValues. One test needs no definition and asks the rules for default settings
 * directly.
 */
#include "ide/projects/ConfigBits.h"

#include <gtest/gtest.h>

#include "ide/projects/tests/ConfigFixture.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;
using testing::Definition;
using testing::OffOn;
using testing::Range;
using testing::Setting;
using testing::TFieldText;
using testing::Word;

using ConfigBits = ConfigFixture;

// Flattened to plain strings so that one comparison covers the number, order and text of the
// settings.
std::vector<std::string> Descriptions(const TCfgField& field) {
  std::vector<std::string> texts;
  for (const TCfgSetting& s : field.Settings) texts.push_back(s.Description);
  return texts;
}

std::vector<int32_t> Values(const TCfgField& field) {
  std::vector<int32_t> values;
  for (const TCfgSetting& s : field.Settings) values.push_back(s.Value);
  return values;
}

TEST_F(ConfigBits, RangesAddOneSettingPerNumber) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Settings;
    std::vector<int32_t> Values;
    std::vector<std::string> Descriptions;
  };
  // The mask 0x0C starts at bit 2, so a number n counts as n * 4. With v=1, 3 gives 0x0C; with v=2
  // the same amount is taken from the mask, so 1 gives 0x0C - 0x04 = 0x08. With v=3 the number is
  // subtracted unshifted: 0x0C - 1 = 0x0B. In the v=2 case the number 0 is described as "Disabled"
  // and gets neither prefix nor suffix.
  const TCase cases[] = {
      {"v=1: shifted into the mask", {Range(0, "1", 0, 3)}, {0x00, 0x04, 0x08, 0x0C}, {"0", "1", "2", "3"}},
      {"v=2: counting down from the mask",
       {Range(0, "2", 0, 3, "Divide by ", " cycles")},
       {0x0C, 0x08, 0x04, 0x00},
       {"Disabled", "Divide by 1 cycles", "Divide by 2 cycles", "Divide by 3 cycles"}},
      {"v=3: the mask less the number", {Range(0, "3", 1, 2, "#")}, {0x0B, 0x0A}, {"#1", "#2"}},
      {"other v: nothing", {Range(0, "4", 0, 3)}, {}, {}},
      {"after a plain setting",
       {Setting(0, 0x0C, 0x0C, "All"), Range(1, "1", 2, 2)},
       {0x0C, 0x08},
       {"All", "2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TFieldText divider{
        .Key = "DIV", .Description = "Divider", .Mask = 0x0C, .Init = 0, .Flags = "", .Settings = c.Settings};
    ASSERT_TRUE(Load("P16F999", Definition({Word(0, "CONFIG", 0x2007, {divider})})));
    EXPECT_EQ(Values(FieldAt(0, 0)), c.Values);
    EXPECT_EQ(Descriptions(FieldAt(0, 0)), c.Descriptions);
    // Settings made from a range carry the field's whole mask, just as the plain setting in the
    // last case does.
    for (const TCfgSetting& s : FieldAt(0, 0).Settings) EXPECT_EQ(s.RequiredMask, 0x0C);
  }
  // Covers the unknown v as well: it adds no setting, but it is not reported as an error either.
  EXPECT_TRUE(Calls().empty());
}

// Per field: the setting a default rule picks (the later one when two do), else the setting of
// the initial value, else the erased one; -1 becomes the largest value.
TEST_F(ConfigBits, SelectsTheDefaultSettings) {
  // Each field takes another route to its selection. FOSC has two settings the oscillator rule
  // accepts, 1 and 2, although its initial value names setting 0. WDTPS matches no rule and goes
  // by its initial value: 0x08 is the number 2 of its range. BIG would give 0x7F00 as its largest
  // value if the comparison were signed, but as unsigned -0x100 is 0xFFFFFF00 and wins.
  const std::vector<TFieldText> fields = {
      {.Key = "FOSC",
       .Description = "Oscillator Selection bits",
       .Mask = 0x03,
       .Init = 0,
       .Flags = "",
       .Settings = {Setting(0, 3, 0, "LP oscillator"), Setting(1, 3, 1, "HS oscillator, low speed"),
                    Setting(2, 3, 2, "HS oscillator"), Setting(3, 3, 3, "HS oscillator with PLL")}},
      {.Key = "WDTPS",
       .Description = "WDTPS",
       .Mask = 0x0C,
       .Init = 0x08,
       .Flags = "",
       .Settings = {Range(0, "1", 0, 3)}},
      {.Key = "CP", .Description = "CP", .Mask = 0x10, .Init = 0x20, .Flags = "", .Settings = OffOn(0x10)},
      {.Key = "BIG",
       .Description = "BIG",
       .Mask = -0x100,
       .Init = -1,
       .Flags = "",
       .Settings = {Setting(0, 0, 0x100, "Low"), Setting(1, 0, -0x100, "High"),
                    Setting(2, 0, 0x7F00, "Mid")}},
      {.Key = "NONE", .Description = "NONE", .Mask = 0, .Init = -1, .Flags = "", .Settings = {}},
  };
  ASSERT_TRUE(Load("P16F999", Definition({Word(0, "CONFIG", 0x2007, fields)})));
  EXPECT_EQ(FieldAt(0, 0).Selected, 2);
  EXPECT_EQ(FieldAt(0, 1).Selected, 2);
  EXPECT_EQ(FieldAt(0, 2).Selected, 1);  // no setting of 0x20: the erased one
  // -1: the largest value compared without sign; no setting is the erased one.
  EXPECT_EQ(FieldAt(0, 3).InitValue, -0x100);
  // Nothing is selected, yet the field keeps its value, so a selection of -1 must not be read as a
  // value of 0.
  EXPECT_EQ(FieldAt(0, 3).Selected, -1);
  EXPECT_EQ(FieldAt(0, 3).CurrentValue, -0x100);
  EXPECT_EQ(FieldAt(0, 4).InitValue, 0);
  EXPECT_EQ(FieldAt(0, 0).SelectorIndex, 2);
  // FOSC gives 0x02, WDTPS 0x08 and CP 0x10, together 0x1A. The mask leaves out the bits of BIG,
  // which lie above the low byte.
  EXPECT_EQ(Bits.CurrentValues[256] & 0xFF, 0x1A);
  // The defaults are a copy of the whole array as it stands after loading, addresses included.
  EXPECT_EQ(Bits.DefaultValues, Bits.CurrentValues);
  EXPECT_TRUE(Calls().empty());
}

// Three counts are raised above what the text contains: settings in CP, fields in CONFIG1 and
// words in the definition. Reading stops at the gap in each list but goes on with the enclosing
// one.
TEST_F(ConfigBits, MissingListElementsEndTheirListAndAreReported) {
  const TFieldText osc{
      .Key = "FOSC", .Description = "Osc", .Mask = 3, .Init = -1, .Flags = "", .Settings = OffOn(3)};
  std::string shortField = testing::Field(
      1, {.Key = "CP", .Description = "CP", .Mask = 0x10, .Init = -1, .Flags = "", .Settings = OffOn(0x10)});
  // Both replaced texts are 8 characters long. OffOn gives two settings, numbered 0 and 1, so a
  // count of 3 asks for a SETTING2 that is not there.
  shortField.replace(shortField.find("<COUNT>2"), 8, "<COUNT>3");  // SETTING2 missing
  std::string word = Word(0, "CONFIG1", 0x2007, {osc});
  word.replace(word.find("<COUNT>1"), 8, "<COUNT>3");  // FIELD2 missing
  // The 9 is the length of "</FIELD0>", which puts the second field right behind the first.
  word.replace(word.find("</FIELD0>") + 9, 0, shortField);
  ASSERT_TRUE(Load("P16F999", Definition({word}, "2")));  // CFGBITS1 missing
  const std::string details = "Error occured in attempt to read file : " + Path("Defs/P16F999.vdev");
  // The innermost gap is reported first, because a field is read to its end before its word goes
  // on to the next one.
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0].Instruction, "Setting missing in CONFIG1.CP");
  EXPECT_EQ(Calls()[1].Instruction, "Field missing in CONFIG1");
  EXPECT_EQ(Calls()[2].Instruction, "Config word #1 missing");
  for (const auto& call : Calls()) {
    EXPECT_EQ(call.Kind, "ShowError");
    EXPECT_EQ(call.Content, "Failed to load config file");
    EXPECT_EQ(call.Details, details);
  }
  ASSERT_EQ(Bits.Words.size(), 1u);
  ASSERT_EQ(Bits.Words[0].Fields.size(), 2u);
  EXPECT_EQ(FieldAt(0, 1).Settings.size(), 2u);
  // A short list is not fatal: what was read is kept and the definition counts as loaded.
  EXPECT_TRUE(Bits.Loaded());
}

TEST_F(ConfigBits, RefusesBrokenOrOversizedDefinitions) {
  const TFieldText one{
      .Key = "A", .Description = "A", .Mask = 1, .Init = -1, .Flags = "", .Settings = OffOn(1)};
  std::vector<std::string> manyWords;
  for (int i = 0; i < 257; ++i) manyWords.push_back(Word(i, "W", i, {one}));
  std::vector<TFieldText> manyFields(33, one);
  TFieldText manySettings = one;
  // One plain setting and the 256 numbers from 0 to 255 make 257, one above the limit. The limit
  // therefore counts the settings a range expands to, not the elements in the text.
  manySettings.Settings = {Setting(0, 1, 0, "Off"), Range(1, "1", 0, 255)};
  struct TCase {
    const char* Name;
    std::string Text;
  };
  const TCase cases[] = {
      {"not XML", "<MCU_DEFINITION><CFG>"},
      {"no CFG", "<?xml version=\"1.0\"?><MCU_DEFINITION><ROM/></MCU_DEFINITION>"},
      {"COUNT not an integer", Definition({Word(0, "W", 0, {one})}, "one")},
      {"COUNT empty", Definition({Word(0, "W", 0, {one})}, " ")},
      {"257 words", Definition(manyWords)},
      {"33 fields", Definition({Word(0, "W", 0, manyFields)})},
      {"257 settings", Definition({Word(0, "W", 0, {manySettings})})},
      {"a range without vMAX",
       Definition({Word(0, "W", 0,
                        {{.Key = "A",
                          .Description = "A",
                          .Mask = 1,
                          .Init = -1,
                          .Flags = "",
                          .Settings = {"<SETTING0 v=\"1\"><vMIN>0</vMIN></SETTING0>"}}})})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Drops the calls recorded for the previous case; the check for exactly one call below depends
    // on it.
    Dialogs = {};
    EXPECT_FALSE(Load("P16F999", c.Text));
    EXPECT_FALSE(Bits.Loaded());
    // A refused definition gives a single report with the same text whatever was wrong with it,
    // unlike missing list elements, which are named one by one.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].Instruction, "Bad file format.");
    EXPECT_EQ(Calls()[0].Content, "Failed to load vmlk file.");
    EXPECT_EQ(Calls()[0].Details, "Error occured in attempt to read file : " + Path("Defs/P16F999.vdev"));
  }
  // 256 of each are read.
  manyWords.pop_back();
  // The limit for fields is 32 in a word, lower than the 256 for words and settings.
  manyFields.resize(32);
  manySettings.Settings.pop_back();
  // The numbers 0 to 254 are 255 settings, which with the plain one make exactly 256.
  manySettings.Settings.push_back(Range(1, "1", 0, 254));
  Dialogs = {};
  EXPECT_TRUE(Load("P16F999", Definition(manyWords)));
  EXPECT_TRUE(Load("P16F999", Definition({Word(0, "W", 0, manyFields), Word(1, "X", 1, {manySettings})})));
  EXPECT_EQ(FieldAt(1, 0).Settings.size(), 256u);
  EXPECT_TRUE(Calls().empty());

  // LoadDevice is called directly for a device that no test step has written a definition for, so
  // the failure is the absent file and not its contents.
  Bits.LoadDevice(Path("Defs/P16F000.vdev"));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Instruction, "File not found.");
  EXPECT_EQ(Calls()[0].Content, "Failed to load vmlk file.");
}

// Texts beyond their limits are cut; a build-type field is always shown, "h" hides others.
TEST_F(ConfigBits, ReadsKeysTextsAndFlags) {
  const std::string longText(120, 'x');
  ASSERT_TRUE(Load(
      "P16F999",
      Definition({Word(
          0, "CONFIG_WITH_A_LONG_KEY", 0x2007,
          {{.Key = "debug",
            .Description = longText,
            .Mask = 1,
            .Init = -1,
            .Flags = "h",
            .Settings = OffOn(1, longText)},
           {.Key = "HIDDEN", .Description = "H", .Mask = 2, .Init = -1, .Flags = "xh", .Settings = OffOn(2)},
           {.Key = "SEEN",
            .Description = "S",
            .Mask = 4,
            .Init = -1,
            .Flags = "abcdefgh",
            .Settings = OffOn(4)}})})));
  // The key is cut to its first 15 characters.
  EXPECT_EQ(Bits.Words[0].Key, "CONFIG_WITH_A_L");
  EXPECT_EQ(Bits.Words[0].Address, 0x2007);
  EXPECT_EQ(FieldAt(0, 0).Description.size(), 100u);
  EXPECT_EQ(FieldAt(0, 0).Settings[0].Description.size(), 100u);
  EXPECT_TRUE(FieldAt(0, 0).Shown);
  // For the field with the key "debug" the "h" is removed and not merely ignored, so later code
  // that looks at the flags does not hide it.
  EXPECT_EQ(FieldAt(0, 0).Flags, "");
  // The "h" counts at any place among the letters kept, here the second.
  EXPECT_FALSE(FieldAt(0, 1).Shown);
  EXPECT_TRUE(FieldAt(0, 2).Shown);  // "h" is the eighth letter: cut off
  EXPECT_EQ(FieldAt(0, 2).Flags, "abcdefg");
}

// Word values: the fields' bits ORed, uncovered bits 0; the P16F87 and P16F88 set the
// unimplemented bits of their second word.
TEST_F(ConfigBits, ComputesAndDecodesWordValues) {
  const std::vector<std::string> words = {
      Word(0, "CONFIG1", 0x2007,
           {{.Key = "FOSC",
             .Description = "Oscillator Selection bits",
             .Mask = 0x03,
             .Init = -1,
             .Flags = "",
             .Settings = {Setting(0, 3, 0, "LP"), Setting(1, 3, 2, "HS")}},
            {.Key = "CP",
             .Description = "CP",
             .Mask = 0x2000,
             .Init = -1,
             .Flags = "",
             .Settings = OffOn(0x2000)}}),
      Word(1, "CONFIG2", 0x2008,
           {{.Key = "FCMEN",
             .Description = "FCMEN",
             .Mask = 0x01,
             .Init = -1,
             .Flags = "",
             .Settings = OffOn(1)}})};
  // CONFIG2 has one field, on bit 0, with the value 1. For the two named devices bits 2 to 13 are
  // set as well: 0x3FFC | 0x0001 = 0x3FFD. Bit 1 stays 0.
  struct TCase {
    const char* Device;
    int32_t Word2;
  };
  for (const TCase c : {TCase{"P16F999", 0x0001}, TCase{"P16F87", 0x3FFD}, TCase{"P16F88", 0x3FFD}}) {
    SCOPED_TRACE(c.Device);
    ASSERT_TRUE(Load(c.Device, Definition(words)));
    EXPECT_EQ(Bits.CurrentValues[0], 0x2007);
    EXPECT_EQ(Bits.CurrentValues[1], 0x2008);
    // FOSC contributes 2, the larger of its two values, and CP contributes 0x2000.
    EXPECT_EQ(Bits.CurrentValues[256], 0x2002);
    EXPECT_EQ(Bits.CurrentValues[257], c.Word2);
  }

  TWordValues values{};
  values[0] = 0x2007;
  values[1] = 0x2009;
  // FOSC's two bits read 1, while its settings have only 0 and 2. Bit 0x1000 lies outside both
  // fields and bit 0x2000 is clear, so CP decodes to its first setting.
  values[256] = 0x0001 | 0x1000;  // no FOSC setting of 1
  values[257] = 0;
  Bits.DecodeWordValues(values);
  // Decoding takes over the addresses too, not only the values: the word was loaded with 0x2008.
  EXPECT_EQ(Bits.Words[1].Address, 0x2009);
  EXPECT_EQ(FieldAt(0, 0).CurrentValue, 1);
  EXPECT_EQ(FieldAt(0, 0).Selected, -1);
  EXPECT_EQ(FieldAt(0, 1).Selected, 0);
  EXPECT_EQ(FieldAt(1, 0).Selected, 0);
  // A field without a selection keeps its bits.
  Bits.ShowSelections();
  Bits.ReadSelections();
  Bits.ComputeWordValues(values);
  // What is left is the 1 that FOSC kept without a selection. The 0x1000 is gone, because a word
  // is rebuilt from its fields alone and not patched.
  EXPECT_EQ(values[256], 0x0001);
  EXPECT_EQ(values[2], 0);

  Bits.BackupValues = Bits.CurrentValues;
  EXPECT_FALSE(Bits.ValuesChanged());
  // Toggling one bit of a value in use is enough to count as a change, and so is a different
  // address further down.
  Bits.CurrentValues[257] ^= 1;
  EXPECT_TRUE(Bits.ValuesChanged());
  Bits.CurrentValues = Bits.BackupValues;
  Bits.CurrentValues[1] = 0x2009;
  EXPECT_TRUE(Bits.ValuesChanged());
  Bits.CurrentValues[1] = Bits.BackupValues[1];
  Bits.CurrentValues[2] = 5;  // beyond the words
  // Only the slots of the words present are compared. There are two words, so slot 2 is ignored.
  EXPECT_FALSE(Bits.ValuesChanged());
  Bits.Words.clear();
  // Without words there is nothing to compare, even though slot 2 still differs from the backup.
  EXPECT_FALSE(Bits.ValuesChanged());
}

// The selectors mirror the selections both ways; showing a selection changes no setting.
TEST_F(ConfigBits, SelectorsShowAndGiveTheSelections) {
  ASSERT_TRUE(Load("P16F999", Definition({Word(0, "CONFIG", 0x2007,
                                               {{.Key = "LVP",
                                                 .Description = "Low-Voltage ICSP Enable bit",
                                                 .Mask = 0x80,
                                                 .Init = -1,
                                                 .Flags = "",
                                                 .Settings = {Setting(0, 0x80, 0, "Disabled"),
                                                              Setting(1, 0x80, 0x80, "Enabled")}}})})));
  // The initial value -1 alone would lead to the largest value, 0x80. The rule for low-voltage
  // fields goes first and picks "Disabled".
  EXPECT_EQ(FieldAt(0, 0).Selected, 0);
  EXPECT_EQ(FieldAt(0, 0).SelectorIndex, 0);
  EXPECT_EQ(FieldAt(0, 0).Settings[1].Value, 0x80);
  EXPECT_EQ(Bits.CurrentValues[256], 0);
  // Stands for the user choosing "Enabled". The order matters: ReadSelections moves the selector's
  // index into the field, and only then can ComputeWordValues put 0x80 into the word.
  Bits.Words[0].Fields[0].SelectorIndex = 1;
  Bits.ReadSelections();
  Bits.ComputeWordValues(Bits.CurrentValues);
  EXPECT_EQ(Bits.CurrentValues[256], 0x80);
  // The other direction: the field is changed first, and ShowSelections brings the selector into
  // line.
  Bits.Words[0].Fields[0].Selected = 0;
  Bits.Words[0].Fields[0].CurrentValue = 0;
  Bits.ShowSelections();
  EXPECT_EQ(FieldAt(0, 0).SelectorIndex, 0);
  // The settings are the fixed choices of the definition; moving a selection back and forth must
  // leave their values as loaded.
  EXPECT_EQ(FieldAt(0, 0).Settings[0].Value, 0);
  EXPECT_EQ(FieldAt(0, 0).Settings[1].Value, 0x80);
}

// Reserved words are kept and written but not listed; the lines align at their first ": $".
TEST_F(ConfigBits, ListsTheWordsButReservedOnes) {
  const TFieldText bit{
      .Key = "A", .Description = "A", .Mask = 0x10, .Init = -1, .Flags = "", .Settings = OffOn(0x10)};
  // The initial value 2 fits neither setting, 0 nor 1, which brings about the report checked
  // below. For a word that is not reserved, such as the one with CP in the defaults test, the same
  // situation passes without a report and takes the erased setting.
  const TFieldText hidden{.Key = "R",
                          .Description = "R",
                          .Mask = 0x03,
                          .Init = 0x02,
                          .Flags = "h",
                          .Settings = {Setting(0, 0x03, 0, "A"), Setting(1, 0x03, 1, "B")}};
  ASSERT_TRUE(Load(
      "P18F999", Definition({Word(0, "CONFIG1H", 0x300001, {bit}), Word(1, "RESERVED1", 0x300002, {hidden}),
                             Word(2, "reserved2", 0x300003, {bit}), Word(3, "CONFIG10L", 0x300012, {bit})})));
  // The hidden field of a reserved word whose initial value no setting has: its first setting.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Calls()[0].Instruction, "init value for RESERVED1 not valid");
  EXPECT_EQ(FieldAt(1, 0).Selected, 0);
  // All four words are kept here, the reserved ones included; just the printed lines leave them
  // out. The lower-case "reserved2" shows that letter case does not matter for that.
  ASSERT_EQ(Bits.ConfigWords.size(), 4u);
  EXPECT_EQ(Bits.ConfigWords[1].Name, "RESERVED1");
  EXPECT_EQ(Bits.ConfigWords[1].Address, 0x300002);
  // CONFIG10L has nine letters and CONFIG1H eight, so the shorter one gets an extra space before
  // the colon.
  EXPECT_EQ(Bits.RegisterLines,
            (std::vector<std::string>{"CONFIG1H  : $300001 : 0x0010", "CONFIG10L : $300012 : 0x0010"}));
  ASSERT_TRUE(Bits.SaveConfigFile(Path("Project.cfg"), true));
  const std::string cfg = vel::testing::ReadFileText(Path("Project.cfg"));
  // RESERVED1 is saved with the 0 of its first setting, not with the initial value 2 that was
  // rejected.
  EXPECT_NE(cfg.find("<VAL>$300002:$0000</VAL>"), std::string::npos);
  EXPECT_NE(cfg.find("<VAL>$300003:$0010</VAL>"), std::string::npos);
}

TEST(ConfigBitsPIC, PicksDefaultsByDescription) {
  struct TCase {
    const char* Field;
    const char* Setting;
    const char* Device;
    bool Default;
  };
  // Many rows are near twins, so that a change to a rule shows up as one failing row. The INTOSC
  // row holds for P16LF1903 but not for P16F1903, and the INTOSCIO row for p16lf721 but not for
  // P16LF722. Letter case is ignored in some rules and counts in others: "Off" is a default for
  // the watchdog while "OFF" is not, and "XINST" is recognised while "xinst" is not. Watchdog
  // texts that mention both "enabled" and "disabled" have rows of their own, since finding one
  // word is not enough.
  constexpr TCase cases[] = {
      {"Oscillator Selection bits", "HS oscillator", "P16F877A", true},
      {"oscillator selection", "hs", "P16F877A", true},
      {"Oscillator", "HS Oscillator", "P16F877A", true},
      {"Oscillator Selection bits", "HS oscillator, PLL enabled", "P16F877A", false},
      {"Oscillator Selection bits", "HS oscillator (high power > 16 MHz)", "P18F45K22", false},
      {"Oscillator Selection bits", "XT oscillator", "P16F877A", false},
      {"Oscillator Selection", "INTOSC oscillator: I/O function on CLKIN pin", "P16LF1903", true},
      {"Oscillator Selection", "INTOSC oscillator: I/O function on CLKIN pin", "P16F1903", false},
      {"Oscillator Selection", "INTOSCIO oscillator: I/O function on CLKIN pin", "p16lf721", true},
      {"Oscillator Selection", "INTOSCIO oscillator: I/O function on CLKIN pin", "P16LF722", false},
      {"Oscillator type", "HS oscillator", "P16F877A", false},
      {"PLL Enable bit", "Disabled", "P16F1825", true},
      {"pll enable", "4x PLL disabled", "P16F1825", true},
      {"PLL Enable bit", "PLL Disabled (firmware controlled)", "P18F25K50", true},
      {"PLL Enable bit", "4x PLL enabled", "P16F1825", false},
      {"Low-Voltage Programming Enable bit", "HV on MCLR must be used for programming", "P16F877A", true},
      {"Low Voltage Program", "Single-Supply ICSP disabled", "P18F4520", true},
      {"Low-Voltage Programming Enable bit", "Low-voltage programming enabled", "P16F877A", false},
      {"Low-Voltage Programming Enable bit", "ENABLED", "P16F877A", true},
      {"Watchdog Timer Enable bit", "Off", "P16F877A", true},
      {"Watchdog Timer Enable bit", "WDT disabled", "P16F877A", true},
      {"Watchdog Timer Enable bit", "OFF", "P16F877A", false},
      {"watchdog Timer Enable bit", "WDT disabled", "P16F877A", false},
      {"Watchdog Timer Enable bit", "WDT enabled", "P16F877A", false},
      {"Watchdog Timer Enable bit", "WDT disabled and can be enabled by SWDTEN bit", "P16F887", true},
      {"Watchdog Timer Enable bit", "WDT enabled while running and disabled in Sleep", "P16F1825", false},
      {"Watchdog Timer Enable bit", "WDT is disabled in sleep, otherwise enabled", "P18F45K22", false},
      {"Watchdog Timer Enable bit", "WDT enabled in hardware; SWDTEN bit disabled", "P18F46K80", false},
      {"XINST", "Disabled", "P18F4520", true},
      {"Extended Instruction Set Enable bit", "Indexed Addressing mode DISABLED", "P18F4520", true},
      {"Extended Instruction Set Enable bit", "Indexed Addressing mode enabled", "P18F4520", false},
      {"xinst", "Disabled", "P18F4520", false},
      {"CP", "Off", "P16F877A", false},
  };
  // No definition is loaded, as the answer depends on the three texts passed in and on nothing
  // read before.
  const TConfigBitsPIC bits;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " / " + c.Setting + " / " + c.Device);
    EXPECT_EQ(bits.IsDefaultSetting(c.Field, c.Setting, c.Device), c.Default);
  }
}

// "Release" selects the build-type field's disabled setting, "ICD Debug" its enabled one; the
// vector-mode field's disabled setting is the last described "NOT".
TEST_F(ConfigBits, FindsTheBuildTypeAndVectorModeFields) {
  const std::vector<std::string> debug = {Setting(0, 0x20, 0, "Background debugger enabled"),
                                          Setting(1, 0x20, 0x20, "Background debugger disabled")};
  const std::vector<std::string> vectors = {Setting(0, 0x08, 0x08, "Vector table enabled"),
                                            Setting(1, 0x08, 0, "Vector table NOT used"),
                                            Setting(2, 0x08, 0, "Legacy, NOT enabled")};
  const std::string definition = Definition({Word(0, "CONFIG2L", 0x300002,
                                                  {{.Key = "MVECEN",
                                                    .Description = "Vectors",
                                                    .Mask = 0x08,
                                                    .Init = -1,
                                                    .Flags = "",
                                                    .Settings = vectors}}),
                                             Word(1, "CONFIG2H", 0x300003,
                                                  {{.Key = "BkBug",
                                                    .Description = "Debugger",
                                                    .Mask = 0x20,
                                                    .Init = -1,
                                                    .Flags = "",
                                                    .Settings = debug}})});
  ASSERT_TRUE(Load("P18F999", definition));
  // The field is found by its key in the second word, in mixed case, and its two indexes come from
  // the descriptions "enabled" and "disabled".
  EXPECT_EQ(Bits.BuildTypeField.Word, 1);
  EXPECT_EQ(Bits.BuildTypeField.EnabledIndex, 0);
  EXPECT_EQ(Bits.BuildTypeField.DisabledIndex, 1);
  EXPECT_EQ(Bits.VectorModeField.Word, 0);
  // Setting 2 contains both "NOT" and "enabled". Later matches replace earlier ones, so both
  // indexes end at 2 instead of 0 and 1.
  EXPECT_EQ(Bits.VectorModeField.EnabledIndex, 2);
  EXPECT_EQ(Bits.VectorModeField.DisabledIndex, 2);
  EXPECT_EQ(Bits.CurrentValues[257], 0x20);

  Bits.IcdDebug = true;
  // One call carries the choice all the way: selection, selector, word value and printed line are
  // updated without ReadSelections or ComputeWordValues being called here.
  Bits.ApplyBuildType();
  EXPECT_EQ(FieldAt(1, 0).Selected, 0);
  EXPECT_EQ(FieldAt(1, 0).SelectorIndex, 0);
  EXPECT_EQ(Bits.CurrentValues[257], 0);
  EXPECT_EQ(Bits.RegisterLines[1], "CONFIG2H : $300003 : 0x0000");
  // Loading with "ICD Debug" chosen applies it; the defaults are taken before.
  ASSERT_TRUE(Load("P18F999", definition));
  EXPECT_EQ(Bits.CurrentValues[257], 0);
  // Keeping the defaults free of the debug choice is what lets SetDefaults return to 0x20 below.
  EXPECT_EQ(Bits.DefaultValues[257], 0x20);
  Bits.IcdDebug = false;
  Bits.SetDefaults();
  EXPECT_EQ(Bits.CurrentValues[257], 0x20);
}

}  // namespace
}  // namespace vel::ide
