// Configuration words files and schemes.
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/projects/tests/ConfigFixture.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;
using testing::Definition;
using testing::Setting;
using testing::TFieldText;
using testing::Word;
using vel::testing::ReadFileText;

// Seven words from 0x300000; word i has one field "F<i>" of mask 0x38 with the settings 0x08
// "A", 0x28 "B" and 0x38 "C"; word 1 starts at "B", the others at "C".
// Appended, not "text" + number: GCC 12 warns falsely about overlapping copies there.
std::string Numbered(const char* text, int number) {
  std::string numbered(text);
  numbered += std::to_string(number);
  return numbered;
}

// The names pair up as low and high halves: i / 2 + 1 gives the number and an odd i the "H", so
// word 3 is CONFIG2H at $300003 and word 6 is CONFIG4L with no "H" beside it.
std::string SevenWords() {
  std::vector<std::string> words;
  for (int i = 0; i < 7; ++i) {
    // The mask 0x38 covers bits 3 to 5. Word 1 names its start value, 0x28; the -1 of the others
    // gives none, and the tests expect them to start with all mask bits set, 0x38. Having one word
    // differ shows whether a default comes from the definition or from the erased state.
    const TFieldText field{
        .Key = Numbered("F", i),
        .Description = Numbered("Field ", i),
        .Mask = 0x38,
        .Init = i == 1 ? 0x28 : -1,
        .Flags = "",
        .Settings = {Setting(0, 0x38, 0x08, "A"), Setting(1, 0x38, 0x28, "B"), Setting(2, 0x38, 0x38, "C")}};
    words.push_back(
        Word(i, Numbered("CONFIG", i / 2 + 1) + (i % 2 ? "H" : "L"), 0x300000 + i, {field}));
  }
  return Definition(words);
}

// A words file as the IDE writes it.
std::string WordsFile(const std::string& device, const std::vector<std::string>& vals,
                      std::string count = {}) {
  // An empty count means the true number of values. A test passes its own text to make COUNT
  // disagree with the elements or not be a number at all.
  if (count.empty()) count = std::to_string(vals.size());
  std::string text = "<?xml version=\"1.0\"?>\r\n<MCU_DEVICE_FLAGS>\r\n  <DEVICE>\r\n    <DEVICE_NAME>" +
                     device + "</DEVICE_NAME>\r\n    <VALUE>\r\n      <COUNT>" + count + "</COUNT>\r\n";
  // The elements count from 0 and every line ends in CR LF, because the tests compare this text
  // with the saved file character by character.
  for (std::size_t i = 0; i < vals.size(); ++i) {
    const std::string element = "VALUE" + std::to_string(i);
    text += "      <" + element + ">\r\n        <VAL>" + vals[i] + "</VAL>\r\n      </" + element + ">\r\n";
  }
  return text + "    </VALUE>\r\n  </DEVICE>\r\n</MCU_DEVICE_FLAGS>\r\n";
}

// The VAL texts of SevenWords with nothing changed, each a six-digit address, a colon and a
// four-digit value. Entry 1 is "$300001:$0028", the other six end in $0038. The last address digit
// is simply i, which works for fewer than ten words.
std::vector<std::string> DefaultVals() {
  std::vector<std::string> vals;
  for (int i = 0; i < 7; ++i) vals.push_back("$30000" + std::to_string(i) + (i == 1 ? ":$0028" : ":$0038"));
  return vals;
}

// A scheme of NAME / DESCRIPTION pairs; `count` as written, the number of pairs by default.
std::string SchemeFile(const std::string& device,
                       const std::vector<std::pair<std::string, std::string>>& settings,
                       const std::string& clock = "8", std::string count = {}) {
  // As in WordsFile, a count given by the caller may differ from the number of pairs; "2" with one
  // pair stands for a scheme that lacks its second setting.
  if (count.empty()) count = std::to_string(settings.size());
  std::string text = "<?xml version=\"1.0\"?>\r\n<MCU_DEVICE_FLAGS>\r\n  <DEVICE>\r\n    <DEVICE_NAME>" +
                     device + "</DEVICE_NAME>\r\n    <DEVICE_CLOCK>" + clock +
                     "</DEVICE_CLOCK>\r\n    <SETTINGS>\r\n      <COUNT>" + count + "</COUNT>\r\n";
  for (std::size_t k = 0; k < settings.size(); ++k) {
    const std::string element = "SETTING" + std::to_string(k);
    text += "      <" + element + ">\r\n        <NAME>" + settings[k].first +
            "</NAME>\r\n        <DESCRIPTION>" + settings[k].second + "</DESCRIPTION>\r\n      </" + element +
            ">\r\n";
  }
  return text + "    </SETTINGS>\r\n  </DEVICE>\r\n</MCU_DEVICE_FLAGS>\r\n";
}

// Starts each test with the seven-word device loaded into Bits, word 1 on setting index 1 and the
// others on index 2. Choose and Selections work on the first field of a word, the one field
// SevenWords gives it.
class ConfigFiles : public ConfigFixture {
 protected:
  // Load also leaves the definition in the test folder as Defs/P18F999.vdev, which the last test
  // loads again into an object of its own. A failed assertion here keeps the test body from
  // running.
  void SetUp() override { ASSERT_TRUE(Load("P18F999", SevenWords())); }
  // Chooses setting `index` of word i's field as the dialog's selector would.
  void Choose(std::size_t word, int32_t index) {
    // The order matters: the selector is set first, ReadSelections takes it over into the fields,
    // and the word values are computed last from them. Without the last step CurrentValues would
    // still hold the old setting.
    Bits.Words[word].Fields[0].SelectorIndex = index;
    Bits.ReadSelections();
    Bits.ComputeWordValues(Bits.CurrentValues);
  }
  // One index per word in word order, so the defaults read {2, 1, 2, 2, 2, 2, 2}.
  std::vector<int32_t> Selections() const {
    std::vector<int32_t> selected;
    for (const TCfgWord& w : Bits.Words) selected.push_back(w.Fields[0].Selected);
    return selected;
  }
};

TEST_F(ConfigFiles, WritesOneValueElementPerWord) {
  ASSERT_TRUE(Bits.SaveConfigFile(Path("Project.cfg"), true));
  EXPECT_EQ(ReadFileText(Path("Project.cfg")), WordsFile("P18F999", DefaultVals()));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ConfigFiles, ReadsTheValuesOfItsDeviceOnly) {
  std::vector<std::string> changed = DefaultVals();
  // The value 0x08 is setting "A", so word 1 moves from index 1 to index 0.
  changed[1] = "$300001:$0008";
  changed[4] = "300004:$FFFF";  // decimal address, value beyond the field
  // The fault sits in the last word on purpose. The six good values before it must not be applied
  // either, and no message appears.
  std::vector<std::string> noColon = changed;
  noColon[6] = "$300006";
  std::vector<std::string> empty = changed;
  empty[6] = "";
  // The search text matches both the opening and the closing tag, so the file stays well-formed
  // XML and just has no VALUE6.
  const std::string wordMissing = StringReplaceAll(WordsFile("P18F999", changed), "VALUE6>", "VALUEX>");
  struct TCase {
    const char* Name;
    std::string Text;
    bool AnyDevice;
    std::vector<int32_t> Selected;  // of the seven fields; empty: unchanged
    const char* Message;
  };
  // Word 1 follows the file to "A". Word 4 reads 0xFFFF, of which the mask leaves 0x38, setting
  // "C", so its index stays 2.
  const std::vector<int32_t> applied = {2, 0, 2, 2, 2, 2, 2};
  const std::vector<int32_t> defaults = {2, 1, 2, 2, 2, 2, 2};
  // Three outcomes are told apart. A file of another device, or with the name in other case, puts
  // the defaults back silently. A wrong number of words or a malformed VAL changes nothing, also
  // silently. A missing element, a COUNT that is no number or broken XML changes nothing and shows
  // a message.
  const TCase cases[] = {
      {"its own values", WordsFile("P18F999", changed), false, applied, nullptr},
      {"a VAL without a colon", WordsFile("P18F999", noColon), false, {}, nullptr},
      {"an empty VAL", WordsFile("P18F999", empty), false, {}, nullptr},
      {"another device", WordsFile("P18F998", changed), false, defaults, nullptr},
      {"another device allowed", WordsFile("P18F998", changed), true, applied, nullptr},
      {"the name's case differs", WordsFile("p18f999", changed), false, defaults, nullptr},
      {"another number of words", WordsFile("P18F999", changed, "6"), false, {}, nullptr},
      {"a word missing", wordMissing, false, {}, "Config file not found or corrupted."},
      {"a bad COUNT",
       WordsFile("P18F999", changed, "seven"),
       false,
       {},
       "Config file not found or corrupted."},
      {"not XML", "<MCU_DEVICE_FLAGS>", false, {}, "Config file not found or corrupted."},
  };
  const std::string file = Path("Project.cfg");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from the same state, and the dialogs are cleared so that Calls holds those
    // of this case alone. Word 0 is then moved to "A", which makes "unchanged" {0, 1, 2, ...}
    // differ from both the defaults and the applied values.
    Bits.SetDefaults();
    Choose(0, 0);  // a change the file's values replace
    Dialogs = {};
    const TWordValues before = Bits.CurrentValues;
    const std::vector<int32_t> selectedBefore = Selections();
    Folder.Write("Project.cfg", c.Text);
    Bits.LoadConfigValues(file, c.AnyDevice);
    if (c.Selected.empty()) {
      EXPECT_EQ(Bits.CurrentValues, before);
      EXPECT_EQ(Selections(), selectedBefore);
    } else {
      EXPECT_EQ(Selections(), c.Selected);
    }
    if (c.Selected == applied) {
      // CurrentValues holds the addresses from index 0 and the values from index 256, both by word
      // number. The address without "$" is kept as decimal 300004, not 0x300004, and the value is
      // kept whole as 0xFFFF; the mask is applied only for the field's CurrentValue, 0x38.
      EXPECT_EQ(Bits.CurrentValues[4], 300004);
      EXPECT_EQ(Bits.CurrentValues[256 + 4], 0xFFFF);
      EXPECT_EQ(Bits.Words[4].Fields[0].CurrentValue, 0x38);
      EXPECT_EQ(Bits.Words[1].Fields[0].SelectorIndex, 0);
    }
    if (c.Message) {
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(Calls()[0].Instruction, c.Message);
      EXPECT_EQ(Calls()[0].Content, "Failed to load config file");
      EXPECT_EQ(Calls()[0].Details, "Error occured in attempt to read file : " + file);
    } else {
      EXPECT_TRUE(Calls().empty());
    }
  }
  // No file: the defaults.
  Choose(0, 0);
  Bits.LoadConfigValues(Path("None.cfg"), false);
  EXPECT_EQ(Selections(), defaults);
}

// The name gets ".cfgsch" when it has no extension and ".cfg" in place of it.
TEST_F(ConfigFiles, LoadsTheProjectsWordsFile) {
  Folder.Write("Project.cfg",
               WordsFile("P18F999", {"$300000:$0008", "$300001:$0008", "$300002:$0008", "$300003:$0008",
                                     "$300004:$0008", "$300005:$0008", "$300006:$0008"}));
  Bits.LoadConfigFile(Path("Project"));
  EXPECT_EQ(Selections(), std::vector<int32_t>(7, 0));
  // A register line has the word's name, its address with "$" and its value with "0x", unlike the
  // VAL text of the file.
  EXPECT_EQ(Bits.RegisterLines[0], "CONFIG1L : $300000 : 0x0008");
  // The words of the other device are not taken over. The seven selections set to 0 by the first
  // load go back to the defaults.
  Folder.Write("Other.cfg", WordsFile("P16F877A", {"$002007:$3F3A"}));
  Bits.LoadConfigFile(Path("Other.vrprj"));
  EXPECT_EQ(Selections(), (std::vector<int32_t>{2, 1, 2, 2, 2, 2, 2}));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ConfigFiles, RefusesToSaveAProjectOverAScheme) {
  const std::string file = Path("Project.cfg");
  const std::string scheme = SchemeFile("SCHEME", {{"Field 0", "A"}});
  Folder.Write("Project.cfg", scheme);
  // With true, for the project, the contents of the existing file decide and not its ".cfg" name:
  // a file with scheme settings is refused before anything is written.
  EXPECT_FALSE(Bits.SaveConfigFile(file, true));
  EXPECT_EQ(ReadFileText(file), scheme);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Kind, "ShowError");
  EXPECT_EQ(Calls()[0].Instruction, "Confing file can't be saved.");
  EXPECT_EQ(Calls()[0].Content, "Failed to save config file \"Project.cfg\"");
  EXPECT_EQ(Calls()[0].Details, "File " + file + " can't be in SCHEME format.");

  // From the dialog, the settings go into it as a scheme.
  Choose(3, 0);
  Bits.ClockMHz = 20;
  EXPECT_TRUE(Bits.SaveConfigFile(file, false));
  // The file keeps its scheme format under the ".cfg" name, while its device name, clock and
  // settings are replaced by those of Bits.
  EXPECT_EQ(ReadFileText(file), SchemeFile("P18F999",
                                           {{"Field 0", "C"},
                                            {"Field 1", "B"},
                                            {"Field 2", "C"},
                                            {"Field 3", "A"},
                                            {"Field 4", "C"},
                                            {"Field 5", "C"},
                                            {"Field 6", "C"}},
                                           "20"));
}

// A words file of another device runs the device change first: it reads the file for any
// device when the save comes from the dialog, for a matching one when the project is saved.
TEST_F(ConfigFiles, SavingOverAnotherDevicesFileChangesTheDeviceFirst) {
  std::vector<bool> anyDevice;
  // The callback records its argument and leaves Bits alone, so the file written afterwards holds
  // the unchanged default words.
  Bits.DeviceChange = [&](bool any) { anyDevice.push_back(any); };
  const std::string file = Path("Project.cfg");
  for (bool forProject : {true, false}) {
    // Written anew in each round, since the save before has turned the file into one of the loaded
    // device, which would run no device change.
    Folder.Write("Project.cfg", WordsFile("P16F877A", {"$002007:$3F3A"}));
    EXPECT_TRUE(Bits.SaveConfigFile(file, forProject));
    EXPECT_EQ(ReadFileText(file), WordsFile("P18F999", DefaultVals()));
  }
  EXPECT_EQ(anyDevice, (std::vector<bool>{false, true}));
  // Its own device's file runs none.
  EXPECT_TRUE(Bits.SaveConfigFile(file, true));
  EXPECT_EQ(anyDevice.size(), 2u);
}

TEST_F(ConfigFiles, SchemesRoundTripUnderTheirName) {
  Choose(0, 0);
  Choose(5, 1);
  Bits.Words[6].Fields[0].Shown = false;  // hidden fields are not written
  Bits.ClockMHz = 7.3728;
  ASSERT_TRUE(Bits.SaveSchemeFile(Path("my")));
  EXPECT_EQ(ReadFileText(Path("my.cfgsch")), SchemeFile("P18F999",
                                                        {{"Field 0", "A"},
                                                         {"Field 1", "B"},
                                                         {"Field 2", "C"},
                                                         {"Field 3", "C"},
                                                         {"Field 4", "C"},
                                                         {"Field 5", "B"}},
                                                        "7.3728"));
  // Settings and clock are moved away from the saved ones, so the checks below can pass only if
  // the load brings them back. Field 6 is absent from the file and stays at its default, index 2.
  Bits.SetDefaults();
  Bits.ClockMHz = 10;
  Bits.LoadSchemeFile(Path("my"));
  EXPECT_EQ(Selections(), (std::vector<int32_t>{0, 1, 2, 2, 2, 1, 2}));
  EXPECT_EQ(Bits.Words[5].Fields[0].SelectorIndex, 1);
  EXPECT_EQ(Bits.CurrentValues[256], 0x08);
  EXPECT_DOUBLE_EQ(Bits.ClockMHz, 7.3728);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ConfigFiles, RefusesSchemesOfOtherDevicesAndStopsAtUnknownSettings) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<int32_t> Selected;
    const char* Message;
  };
  // Settings are applied in file order up to the first one that fails. "Field 0" stays on "A",
  // index 0, while "Field 2" after the unknown entry is not reached. A wrong device or a bad clock
  // stops the load before any setting.
  const TCase cases[] = {
      {"another device",
       SchemeFile("P18F998", {{"Field 0", "A"}}),
       {2, 1, 2, 2, 2, 2, 2},
       "Bad format of scheme file."},
      {"an unknown field",
       SchemeFile("P18F999", {{"Field 0", "A"}, {"Field 9", "A"}, {"Field 2", "A"}}),
       {0, 1, 2, 2, 2, 2, 2},
       "Scheme file description(s) do not match."},
      {"an unknown setting",
       SchemeFile("P18F999", {{"Field 0", "A"}, {"Field 1", "Z"}, {"Field 2", "A"}}),
       {0, 1, 2, 2, 2, 2, 2},
       "Scheme file description(s) do not match."},
      {"a setting missing",
       SchemeFile("P18F999", {{"Field 0", "A"}}, "8", "2"),
       {0, 1, 2, 2, 2, 2, 2},
       "Scheme file not found or corrupted."},
      {"a bad clock",
       SchemeFile("P18F999", {{"Field 0", "A"}}, "x"),
       {2, 1, 2, 2, 2, 2, 2},
       "Scheme file not found or corrupted."},
  };
  const std::string file = Path("Board.cfgsch");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The expected selections have index 2 for word 3 in every case, so a load puts the defaults
    // back first, even when the scheme is then refused.
    Choose(3, 0);
    Dialogs = {};
    Folder.Write("Board.cfgsch", c.Text);
    Bits.LoadSchemeFile(file);
    EXPECT_EQ(Selections(), c.Selected);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].Instruction, c.Message);
    EXPECT_EQ(Calls()[0].Content, "Failed to load scheme file");
    EXPECT_EQ(Calls()[0].Details, "Error occured in attempt to read sheme from file : " + file);
  }
  Dialogs = {};
  Bits.LoadSchemeFile(Path("None"));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Instruction, "Scheme file not found or corrupted.");
  EXPECT_EQ(Calls()[0].Details, "Error occured in attempt to read sheme from file : " + Path("None.cfgsch"));
}

// A save that cannot be completed leaves the old file whole: here the temporary file's name
// is too long for the folder.
TEST_F(ConfigFiles, AFailedSaveKeepsTheOldFile) {
  // The name has 252 characters. Where a file name may have 255, the file itself can be written,
  // but a temporary name more than three characters longer cannot.
  const std::string name = std::string(248, 'p') + ".cfg";
  const std::string old = WordsFile("P18F999", DefaultVals());
  Folder.Write(name, old);
  // Makes the words to save differ from those in the old file; otherwise an overwritten file would
  // look the same.
  Choose(0, 0);
  EXPECT_FALSE(Bits.SaveConfigFile(Path(name), true));
  EXPECT_EQ(ReadFileText(Path(name)), old);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].Instruction, "Saving settings failed.");
  EXPECT_EQ(Calls()[0].Content, "Failed to save settings to cfg file");
  EXPECT_EQ(Calls()[0].Details, "Error occured in attempt to save settings to file : " + Path(name));

  // Here 246 + 7 gives 253 characters. The old contents are a words file, so a scheme written over
  // them would show at once.
  const std::string scheme = std::string(246, 's') + ".cfgsch";
  Folder.Write(scheme, old);
  EXPECT_FALSE(Bits.SaveSchemeFile(Path(scheme)));
  EXPECT_EQ(ReadFileText(Path(scheme)), old);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].Instruction, "Saving settings failed.");
  EXPECT_EQ(Calls()[1].Content, "Failed to save settings scheme to cfg file");
  EXPECT_EQ(Calls()[1].Details, "Error occured in attempt to save settings scheme to file : " + Path(scheme));
}

// With no device, saving loads the project's; a device that does not load writes nothing.
TEST_F(ConfigFiles, SavingWithoutADeviceLoadsTheProjectsDevice) {
  // A fresh object is used because the fixture's Bits already has a device. The callback captures
  // it by reference and loads the definition into the very object being saved, which then goes on
  // with the save.
  TConfigBitsPIC bits;
  int loads = 0;
  bits.LoadProjectDevice = [&]() {
    ++loads;
    bits.LoadDevice(Path("Defs/P18F999.vdev"));
  };
  ASSERT_TRUE(bits.SaveConfigFile(Path("Project.cfg"), true));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(ReadFileText(Path("Project.cfg")), WordsFile("P18F999", DefaultVals()));

  TConfigBitsPIC none;
  none.LoadProjectDevice = [&]() { none.LoadDevice(Path("Defs/P18F000.vdev")); };
  EXPECT_FALSE(none.SaveConfigFile(Path("Other.cfg"), true));
  EXPECT_FALSE(std::filesystem::exists(Path("Other.cfg")));
  // Both messages come from the second save: the load reports the absent definition first, then
  // the save reports its own failure. The first save, with its device loaded in time, showed none.
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].Instruction, "File not found.");
  EXPECT_EQ(Calls()[1].Instruction, "Saving settings failed.");
}

}  // namespace
}  // namespace vel::ide
