/*
 * Checks the classes that store the options window's data: colour schemes, auto-corrections, code
 * templates, external tools and general settings. The usual path is to write through a class, look
 * at the raw text or at single keys, and read back through the same class, so that both the stored
 * layout and the round trip are pinned down. Hand-written input covers sparse, oversized and
 * out-of-range content. The tests share no state, because those that need a folder or an ini
 * object make their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/projects/AutoCompleteFile.h"
#include "ide/projects/AutoCorrectFile.h"
#include "ide/projects/ColorSchemeFile.h"
#include "ide/projects/OptionsSettings.h"
#include "ide/projects/ToolsFile.h"
#include "platform/IniFile.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using vel::testing::ReadFileText;
using vel::testing::TScratchFolder;

TEST(ColorSchemeFile, WritesEveryAttributeAndReadsBackOnlyTheKeysPresent) {
  TScratchFolder folder;
  TSynPasSyn written;
  written.KeyAttri.SetForeground(0x0000FF);
  written.CommentAttri.SetStyle({TFontStyle::fsBold, TFontStyle::fsStrikeOut});
  const TSchemeColours colours{.ActiveLineColor = 0x102030,
                               .ActiveLineVisible = false,
                               .GutterFromColor = 1,
                               .GutterToColor = 2,
                               .GutterFontColor = 3};
  ASSERT_TRUE(TColorSchemeFile(folder.Path(), "Mine").Write(written, colours));
  const std::string text = ReadFileText(folder.Path() + "Mine.col");
  // Neither Background nor Style was set on this attribute, yet both are stored, so a scheme file
  // holds complete attributes and not just the changes. An unset colour is written as 536870911,
  // which is 0x1FFFFFFF.
  EXPECT_NE(text.find("[Reserved Word]\r\nBackground=536870911\r\nForeground=255\r\nStyle=1\r\n"),
            std::string::npos);
  // Style is a sum of bits, one for each font style: bold is 1 and strike-out is 8, which gives 9.
  EXPECT_NE(text.find("[Comment]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=9\r\n"),
            std::string::npos);
  EXPECT_LT(text.find("[ActiveLineColor]"), text.find("[GutterFontColor]"));

  TSynPasSyn read;
  TSchemeColours readColours;
  ASSERT_TRUE(TColorSchemeFile(folder.Path(), "Mine").Read(read, readColours));
  EXPECT_EQ(read.KeyAttri.Foreground(), 0x0000FF);
  EXPECT_EQ(read.CommentAttri.Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsStrikeOut}));
  EXPECT_EQ(readColours.ActiveLineColor, 0x102030);
  EXPECT_FALSE(readColours.ActiveLineVisible);
  EXPECT_EQ(readColours.GutterFontColor, 3);

  // A scheme with one section and one key shows what a read does about everything that is absent.
  folder.Write("Thin.col", "[Number]\r\nForeground=42\r\n");
  TSynPasSyn thin;
  // The 7 is a marker. It has to be gone after the read, which shows that a missing section resets
  // the colour instead of keeping the caller's value.
  TSchemeColours thinColours{.ActiveLineColor = 7};
  ASSERT_TRUE(TColorSchemeFile(folder.Path(), "Thin").Read(thin, thinColours));
  EXPECT_EQ(thin.NumberAttri.Foreground(), 42);
  EXPECT_EQ(thin.NumberAttri.Background(), clNone);
  EXPECT_EQ(thinColours.GutterFromColor, 16777215);  // white without its section
  EXPECT_EQ(thinColours.ActiveLineColor, 0);
  EXPECT_TRUE(thinColours.ActiveLineVisible);
  // A scheme without a file makes Read return false, so callers can tell it from a sparse file,
  // which reads successfully.
  EXPECT_FALSE(TColorSchemeFile(folder.Path(), "Missing").Read(thin, thinColours));
}

// Scheme names come from the .col files directly in the folder, sorted and without the extension.
// The extension matches in either case, while subfolders and other file types are passed over.
TEST(ColorSchemeFile, NamesSchemesAndGuardsTheirFiles) {
  TScratchFolder folder;
  folder.Write("Zedar.col", "");
  folder.Write("Duskfall.COL", "");
  folder.Write("Sub/Deep.col", "");
  folder.Write("notes.txt", "");
  EXPECT_EQ(TColorSchemeFile::SchemeNames(folder.Path()), (std::vector<std::string>{"Duskfall", "Zedar"}));

  // The lowest free number wins, so the gap between 1 and 3 is filled before 4 is considered.
  EXPECT_EQ(TColorSchemeFile::NewSchemeName({"Scheme1", "Scheme3"}), "Scheme2");
  EXPECT_EQ(TColorSchemeFile::NewSchemeName({"Duskfall"}), "Scheme1");
  // Numbers stop at 99. With all of them taken the result is an empty name, which callers have to
  // handle as "no name left".
  std::vector<std::string> all;
  for (int n = 1; n <= 99; ++n) all.push_back("Scheme" + std::to_string(n));
  EXPECT_EQ(TColorSchemeFile::NewSchemeName(all), "");

  struct TCase {
    std::string_view Name;
    bool System, Valid;
  };
  // The two checks are independent: a system scheme is a valid name too, and it is recognised in
  // any case. Names with a path separator are refused because they would reach outside the scheme
  // folder, and so are names made of blanks.
  constexpr TCase cases[] = {
      {"ZEDAR", true, true},         {"duskfall", true, true}, {"Mine", false, true},
      {"../settings", false, false}, {"a/b", false, false},    {"  ", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TColorSchemeFile::IsSystemScheme(c.Name), c.System);
    EXPECT_EQ(TColorSchemeFile::IsValidName(c.Name), c.Valid);
  }
}

TEST(AutoCorrectFile, SkipsPairsWithoutTypedTextAndKeepsStaleKeys) {
  TScratchFolder folder;
  const std::string file = folder.Path() + "autocorrect.ini";
  folder.Write("autocorrect.ini",
               "[AutoCorrect]\r\nCount=3\r\nOriginal0=a\r\nCorrection0=A\r\nOriginal1=b\r\nCorrection1=B\r\n"
               "Original2=c\r\nCorrection2=C\r\n");
  // Count becomes 2, the length of the list with the blank pair included. Index 1 held "b" before,
  // and the read below returns only "teh", so the write must have replaced that old entry too.
  ASSERT_TRUE(TAutoCorrectFile(file).Write({{"teh", "the"}, {"", "lost"}}));
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("AutoCorrect", "Count", -1), 2);
  EXPECT_EQ(ini.ReadString("AutoCorrect", "Original2", ""), "c");  // beyond Count
  EXPECT_EQ(TAutoCorrectFile(file).Read(), (std::vector<TAutoCorrectPair>{{"teh", "the"}}));
  EXPECT_TRUE(TAutoCorrectFile(folder.Path() + "none.ini").Read().empty());
  // Count is the largest signed 32-bit value and indexes 0 to 4 have no keys. The gaps are
  // skipped, and the pair at index 5 is still found.
  folder.Write("huge.ini", "[AutoCorrect]\r\nCount=2147483647\r\nOriginal5=x\r\nCorrection5=X\r\n");
  EXPECT_EQ(TAutoCorrectFile(folder.Path() + "huge.ini").Read(), (std::vector<TAutoCorrectPair>{{"x", "X"}}));
}

// A template is stored as a "[name | description]" line, its text without trailing blanks and
// blank lines, and then two empty lines. Reading gives the text back with exactly one line end, so
// it can differ from what was written: "end;" comes back as "end;\r\n".
TEST(AutoCompleteFile, StoresTemplatesTrimmedWithTwoEmptyLines) {
  TScratchFolder folder;
  const std::string file = folder.Path() + "AutoComplete.ini";
  const std::vector<TCodeTemplate> templates{
      {"fori", "for loop", "for i := 0 to 9 do|  \r\n\r\n   \r\n"},
      {"be", "block", "begin\r\n  |\r\nend;"},
  };
  ASSERT_TRUE(TAutoCompleteFile(file).Write(templates));
  EXPECT_EQ(ReadFileText(file),
            "[fori | for loop]\r\nfor i := 0 to 9 do|\r\n\r\n\r\n"
            "[be | block]\r\nbegin\r\n  |\r\nend;\r\n\r\n\r\n");
  const std::vector<TCodeTemplate> read = TAutoCompleteFile(file).Read();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], (TCodeTemplate{"fori", "for loop", "for i := 0 to 9 do|\r\n"}));
  // The line holding only "|" stays part of the text, since a header needs the brackets as well.
  EXPECT_EQ(read[1].Text, "begin\r\n  |\r\nend;\r\n");

  // An empty list empties the file, so templates from the earlier write do not survive.
  ASSERT_TRUE(TAutoCompleteFile(file).Write({}));
  EXPECT_EQ(ReadFileText(file), "");
}

TEST(ToolsFile, ReadsAtMostTenAndWritesAllTen) {
  TScratchFolder folder;
  // Twelve entries are two more than TTools holds. Entry 4 gets an empty name to exercise the
  // numbered caption used in its place.
  std::string text = "[Tools]\r\nCount=12\r\n";
  for (int n = 0; n < 12; ++n) {
    const std::string index = std::to_string(n);
    text.append("File").append(index).append("=/bin/t").append(index).append("\r\n");
    text.append("Name").append(index).append("=").append(n == 4 ? "" : "T").append(n == 4 ? "" : index);
    text.append("\r\n");
  }
  text += "ShortCut1=49217\r\n";
  const std::string file = folder.Write("tools.ini", text);

  TTools tools = TToolsFile(file).Read();
  EXPECT_EQ(tools[9].FileName, "/bin/t9");
  EXPECT_EQ(tools[1].ShortCut, 49217);  // Ctrl+Alt+A
  EXPECT_EQ(tools[1].Parameters, "");
  EXPECT_EQ(ToolCaption(tools[4], 4), "Tool4");
  EXPECT_EQ(ToolCaption(tools[3], 3), "T3");

  tools[2].Parameters = "%HEX_FILE_NAME";
  // Write stores all ten slots and sets Count to 10, whatever Count was before.
  ASSERT_TRUE(TToolsFile(file).Write(tools));
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("Tools", "Count", 0), 10);
  EXPECT_EQ(ini.ReadString("Tools", "File11", ""), "/bin/t11");  // not read, left in place
  EXPECT_EQ(TToolsFile(file).Read(), tools);
  EXPECT_EQ(TToolsFile(folder.Path() + "none.ini").Read(), TTools{});
}

// Pins positions in the shortcut list, because the options window picks a shortcut by its index. A
// number is a key code plus 8192 for Shift, 16384 for Ctrl and 32768 for Alt. Index 26 is 49152 +
// 65 = 49217, Ctrl+Alt+A, and index 88 is 24576 + 112, Ctrl+Shift+F1. Inserting an entry shifts
// all those after it.
TEST(ToolsFile, OffersTheShortcutsInListOrder) {
  const auto& keys = ToolShortCuts();
  struct TCase {
    int Index;
    uint16_t Number;
  };
  constexpr TCase cases[] = {
      {0, 16384 + 'A'},  {26, 49152 + 'A'}, {52, 112}, {64, 16384 + 112}, {76, 8192 + 112},
      {88, 24576 + 112}, {100, 45},         {103, 46}, {106, 32768 + 8},  {107, 8192 + 32768 + 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(keys[static_cast<std::size_t>(c.Index)], c.Number);
  }
}

// Stored values out of range, or not numbers, leave the defaults.
TEST(OptionsSettingsFile, EditorOptionsOutsideTheirRangeKeepTheDefaults) {
  struct TCase {
    const char* Key;
    const char* Value;
    std::function<bool(const TEditorControlOptions&)> Holds;
  };
  // The rows probe both sides of a limit where they can: a tab width of 0 or 500 falls back to 8
  // while 2 is taken, and a right edge of -1 falls back to 80 while 0 is a legal value.
  const TCase cases[] = {
      {"SynEdit1_TabWidth", "0", [](const auto& o) { return o.TabWidth == 8; }},
      {"SynEdit1_TabWidth", "2", [](const auto& o) { return o.TabWidth == 2; }},
      {"SynEdit1_TabWidth", "500", [](const auto& o) { return o.TabWidth == 8; }},
      {"SynEdit1_RightEdge", "-1", [](const auto& o) { return o.RightEdge == 80; }},
      {"SynEdit1_RightEdge", "0", [](const auto& o) { return o.RightEdge == 0; }},
      {"SynEdit1_Font.Size", "big", [](const auto& o) { return o.FontSize == 10; }},
      {"SynEdit1_Font.Name", "  ", [](const auto& o) { return o.FontName == "Courier New"; }},
      {"SynEdit1_OverwriteCaret", "1", [](const auto& o) { return o.OverwriteCaret == TCaretShape::Block; }},
      {"SynEdit1_OverwriteCaret", "7", [](const auto& o) { return o.OverwriteCaret == TCaretShape::Line; }},
      {"SynEdit1_Options.eoAutoIndent", "N", [](const auto& o) { return !o.AutoIndent; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    // A new ini object for each row keeps one row's key from influencing the next.
    TIniFile ini;
    ini.WriteString("frmOptions2", c.Key, c.Value);
    EXPECT_TRUE(c.Holds(TOptionsSettingsFile(ini).ReadEditorOptions({})));
  }
}

TEST(OptionsSettingsFile, ReadsDefaultsAndWritesCaseSensitiveUnticked) {
  TIniFile ini;
  TOptionsSettings read = TOptionsSettingsFile(ini).Read();
  EXPECT_EQ(read.ColorScheme, "Duskfall");
  EXPECT_EQ(read.AutoSaveInterval, 3);
  EXPECT_EQ(read.SourceChangePolicy, 1);
  EXPECT_EQ(read.ProjectChangePolicy, 1);
  EXPECT_TRUE(read.SaveBreakpoints);

  read.ColorScheme = "Zedar";
  read.SaveBookmarks = false;
  read.AutoSaveInterval = 12;
  TOptionsSettingsFile(ini).Write(read);
  // The test never touches this key's setting, yet it is stored as "False".
  EXPECT_EQ(ini.ReadString("frmOptions2", "jvXPCheckBox5_checked", ""), "False");
  EXPECT_EQ(ini.ReadString("frmOptions2", "CheckBox16", ""), "False");
  const TOptionsSettings back = TOptionsSettingsFile(ini).Read();
  EXPECT_EQ(back.ColorScheme, "Zedar");
  EXPECT_FALSE(back.SaveBookmarks);
  EXPECT_EQ(back.AutoSaveInterval, 12);

  // Flags are written as "True" or "False" style words, but reading also takes short forms in
  // either case. SaveBreakpoints is on by default, so "n" has to be understood to turn it off.
  ini.WriteString("frmOptions2", "CheckBox4", "n");
  ini.WriteString("frmOptions2", "CheckBox3", "YES");
  EXPECT_FALSE(TOptionsSettingsFile(ini).Read().SaveBreakpoints);
  EXPECT_TRUE(TOptionsSettingsFile(ini).Read().RestoreAllOpenedFiles);
}

}  // namespace
}  // namespace vel::ide
