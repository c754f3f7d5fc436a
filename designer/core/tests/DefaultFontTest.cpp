#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/core/DefaultFont.h"
#include "designer/core/FontLists.h"
#include "designer/core/SettingsModel.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/TextProperty.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

// A text widget that stores what it is given.
class TTextStandIn : public IQnTextProperty {
 public:
  // The flag is fixed before ApplyDefaultFont runs, so it picks the group of settings the test
  // expects.
  explicit TTextStandIn(bool systemFont) : SystemFont(systemFont) {}

  std::string GetCaption() override { return Caption; }
  // This and the alignment answer with constants, and their setters drop the value; no test looks
  // at them.
  int32_t GetMaxLength() override { return 0; }
  TTextAlignment GetTextAlign() override { return TTextAlignment::_taLeft; }
  std::string GetFontName() override { return FontName; }
  TColor GetFontColor() override { return FontColor; }
  int32_t GetFontSize() override { return FontSize; }
  uint8_t GetStartChar() override { return StartChar; }
  uint8_t GetEndChar() override { return EndChar; }
  TFontStyles GetFontStyle() override { return FontStyle; }
  bool GetSystemFont() override { return SystemFont; }
  void SetCaption(const std::string& value) override { Caption = value; }
  void SetMaxLength(int32_t) override {}
  void SetTextAlign(TTextAlignment) override {}
  void SetFontName(const std::string& value) override { FontName = value; }
  void SetFontColor(TColor value) override { FontColor = value; }
  void SetFontSize(int32_t value) override { FontSize = value; }
  void SetStartChar(uint8_t value) override { StartChar = value; }
  void SetEndChar(uint8_t value) override { EndChar = value; }
  void SetFontStyle(TFontStyles value) override { FontStyle = value; }
  void SetSystemFont(bool value) override { SystemFont = value; }

  std::string Caption, FontName;
  TColor FontColor = 0;
  int32_t FontSize = 0;
  uint8_t StartChar = 0, EndChar = 0;
  TFontStyles FontStyle;
  bool SystemFont = false;
};

// Offers both the text and the progress interface, which is what sets it apart from a plain label.
// It passes false to its base and so counts as a Windows font widget.
class TProgressBarStandIn final : public TTextStandIn, public IQnProgressProperty {
 public:
  TProgressBarStandIn() : TTextStandIn(false) {}
  bool GetSmooth() override { return false; }
  bool GetShowPercentage() override { return true; }
  bool GetShowPosition() override { return true; }
  int32_t GetMinPos() override { return 0; }
  int32_t GetMaxPos() override { return 100; }
  int32_t GetPosition() override { return 0; }
  void SetSmooth(bool) override {}
  void SetShowPercentage(bool) override {}
  void SetShowPosition(bool) override {}
  void SetMinPos(int32_t) override {}
  void SetMaxPos(int32_t) override {}
  void SetPosition(int32_t) override {}
};

// A widget without text.
class TShapeStandIn final : public virtual IInterface {};

class DefaultFont : public ::testing::Test {
 protected:
  // The two groups differ in name, size, colour and both characters, so a value taken from the
  // wrong group shows up. Only the italic key is present among the styles.
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Folder / "settings.ini",
                               "[Settings]\r\nFontName=Courier\r\nFontSize=14\r\nFontColor=255\r\n"
                               "FontStyleItalic=1\r\nFontStartChar=32\r\nFontEndChar=200\r\n"
                               "SystemFontName=Roboto\r\nSystemFontSize=18\r\nSystemFontColor=65280\r\n"
                               "SystemFontStartChar=0\r\nSystemFontEndChar=127\r\n"));
  }
  // The framework builds a new fixture for each test, so each one gets its own folder and file.
  test::TTempFolder Folder;
};

// Copies the list into a vector, so one comparison covers count, order and texts.
std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

TEST_F(DefaultFont, WindowsFontWidgetsTakeTheWindowsSettings) {
  const TSettingsModel settings(Folder / "settings.ini");
  TTextStandIn label(false);
  TStringList names;
  ApplyDefaultFont(&label, settings, &names);
  EXPECT_EQ(label.FontName, "Courier");
  EXPECT_EQ(label.FontSize, 14);
  EXPECT_EQ(label.FontColor, 255);
  EXPECT_EQ(label.FontStyle, TFontStyles{TFontStyle::fsItalic});
  EXPECT_EQ(label.StartChar, 32);
  EXPECT_EQ(label.EndChar, 200);
  EXPECT_EQ(Items(names), InstalledFontNames());
}

// The bar gets 37 to 58 instead of the stored 32 to 200, a range that includes the ASCII digits 48
// to 57. The name still comes from the settings. Passing nullptr also shows that the list of names
// is optional.
TEST_F(DefaultFont, ProgressBarAlwaysTakesTheDigitRange) {
  const TSettingsModel settings(Folder / "settings.ini");
  TProgressBarStandIn bar;
  ApplyDefaultFont(&bar, settings, nullptr);
  EXPECT_EQ(bar.FontName, "Courier");
  EXPECT_EQ(bar.StartChar, 37);
  EXPECT_EQ(bar.EndChar, 58);
}

TEST_F(DefaultFont, SystemFontWidgetsTakeTheSystemSettings) {
  const TSettingsModel settings(Folder / "settings.ini");
  TTextStandIn label(true);
  TStringList names;
  // An entry present beforehand must be gone afterwards: the list is replaced, not extended.
  names.Add("stale");
  ApplyDefaultFont(&label, settings, &names);
  EXPECT_EQ(label.FontName, "Roboto");
  EXPECT_EQ(label.FontSize, 18);
  EXPECT_EQ(label.FontColor, 65280);
  // The file has FontStyleItalic=1, but that belongs to the Windows font; the settings hold no
  // style for the system font.
  EXPECT_TRUE(label.FontStyle.Empty());
  EXPECT_EQ(label.StartChar, 0);
  EXPECT_EQ(label.EndChar, 127);
  EXPECT_EQ(Items(names), (std::vector<std::string>{"Helvetica", "Nouveau IBM", "Roboto"}));
}

// Neither an object without the text interface nor a null pointer may touch the list, so the entry
// added beforehand has to survive both calls.
TEST_F(DefaultFont, WidgetsWithoutTextAreLeftAlone) {
  const TSettingsModel settings(Folder / "settings.ini");
  TShapeStandIn shape;
  TStringList names;
  names.Add("kept");
  ApplyDefaultFont(&shape, settings, &names);
  ApplyDefaultFont(nullptr, settings, &names);
  EXPECT_EQ(Items(names), (std::vector<std::string>{"kept"}));
}

// The file exists but has no font keys, so the getters give empty names and zeros. Those must not
// overwrite the widget's font.
TEST(DefaultFontUnset, WidgetsKeepTheirOwnFontWhileNoDefaultIsSet) {
  test::TTempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "settings.ini", "[Settings]\r\nShowCodeGeneratedMsg=1\r\n"));
  const TSettingsModel settings(folder / "settings.ini");
  // Runs the same check for a Windows font widget and a system font widget, as each reads its own
  // group of keys.
  for (const bool systemFont : {false, true}) {
    TTextStandIn label(systemFont);
    // Values other than empty and 0 are set first; otherwise an overwrite with the unset defaults
    // would go unnoticed.
    label.FontName = "Roboto";
    label.FontSize = 12;
    label.EndChar = 127;
    TStringList names;
    ApplyDefaultFont(&label, settings, &names);
    EXPECT_EQ(label.FontName, "Roboto");
    EXPECT_EQ(label.FontSize, 12);
    EXPECT_EQ(label.EndChar, 127);
    // The names are still filled in, even though the font itself is left alone.
    EXPECT_GT(names.Count(), 0);
  }
}

}  // namespace
}  // namespace vel::designer
