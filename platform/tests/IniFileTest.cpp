/*
 * Checks that TIniFile keeps a text as it was written while letting single entries be read and
 * changed. Most tests load a text into a model, read or edit it, and compare either the values or
 * the whole saved text, so an unwanted change to another line shows up too. The text in Unusual
 * gathers the odd cases that lookups and edits share. One test goes through real files in a
 * temporary folder, and the last two cover keys that end in a number.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Text.h"
#include "platform/tests/JoinedList.h"
#include "platform/tests/TempFolder.h"

using namespace vel;

namespace {

using test::Joined;

// Preamble, a section name with a backslash, a key without "=", duplicate keys, comments, an
// entry without a name, a duplicate section and no line end after the last line.
constexpr const char* Unusual =
    "; generated\n"
    "stray=1\n"
    "[Lib\\P18]\n"
    "  Path = /usr/lib \n"
    "flag\n"
    "Key=v1\n"
    "KEY=v2\n"
    "; comment=not a key\n"
    "=nokey\n"
    "\n"
    "[Other]\n"
    "A=1\n"
    "[lib\\p18]\n"
    "Key=shadowed\n"
    "Tail=x";

TIniFile FromText(std::string_view text) {
  TIniFile ini;
  ini.LoadFromText(text);
  return ini;
}

}  // namespace

// Saving without an edit must reproduce line ends, blank lines, a byte order mark and a missing
// last line end exactly. The same content is tried with each style of line end, and one text mixes
// several styles, so normalizing them on load would fail here.
TEST(IniFile, UnmodifiedTextComesBackByteForByte) {
  const std::string lf = Unusual;
  const std::string crlf = StringReplaceAll(lf, "\n", "\r\n") + "\r\n";
  const std::string cr = StringReplaceAll(lf, "\n", "\r");
  const std::string texts[] = {lf,     crlf,         cr,    "[A]\r\nx=1\ny=2\r\r\n",  "",
                               "\n\n", "no section", "[S]", "\xEF\xBB\xBF[S]\nk=v\n", "[a]\n[a]\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FromText(text).SaveToText(), text);
  }
  // The mark before the first header must not become part of that line, or section S would not be
  // found.
  EXPECT_EQ(FromText("\xEF\xBB\xBF[S]\nk=v\n").ReadString("s", "k", ""), "v");
}

TEST(IniFile, ReadsFirstSectionAndFirstKey) {
  const TIniFile ini = FromText(Unusual);
  struct TCase {
    const char* Section;
    const char* Key;
    const char* Value;
  };
  // "(none)" is the fallback passed to ReadString and appears nowhere in Unusual, so it also marks
  // the rows where ValueExists must be false. A key without "=" does exist and has an empty value,
  // which keeps "flag" distinct from a missing key.
  static constexpr TCase Cases[] = {
      {.Section = "lib\\p18", .Key = "path", .Value = "/usr/lib"},  // name and value trimmed
      {.Section = "LIB\\P18", .Key = "flag", .Value = ""},          // key without "="
      {.Section = "Lib\\P18", .Key = "key", .Value = "v1"},         // first of duplicates
      {.Section = "Lib\\P18", .Key = "Tail", .Value = "(none)"},    // duplicate section is shadowed
      {.Section = "Lib\\P18", .Key = "; comment", .Value = "(none)"},
      {.Section = "Lib\\P18", .Key = "", .Value = "(none)"},
      {.Section = "", .Key = "stray", .Value = "(none)"},
      {.Section = "Lib", .Key = "Path", .Value = "(none)"},
      {.Section = "other", .Key = " a ", .Value = "1"},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "(none)"), c.Value);
    EXPECT_EQ(ini.ValueExists(c.Section, c.Key), std::string_view(c.Value) != "(none)");
  }
  // One list serves all these calls, so each must replace the old content. The missing section
  // further down has to leave it empty, although it still holds the section names by then.
  TStringList list;
  ini.ReadSection("lib\\P18", list);
  EXPECT_EQ(Joined(list), "Path|flag|Key");
  ini.ReadSectionValues("lib\\P18", list);
  // The entry without "=" gains one in this form, and only the first of the duplicate keys is
  // listed.
  EXPECT_EQ(Joined(list), "Path=/usr/lib|flag=|Key=v1");
  ini.ReadSections(list);
  EXPECT_EQ(Joined(list), "Lib\\P18|Other");
  ini.ReadSection("none", list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_TRUE(ini.SectionExists(" other "));
  EXPECT_FALSE(ini.SectionExists("none"));
}

TEST(IniFile, WritesChangeOnlyTheirLines) {
  // A changed key keeps its place and the file's spelling of the name; a new key follows the
  // last non-blank line of its section; a new section goes at the end after a blank line.
  struct TCase {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Edit)(TIniFile&);
    std::string Expected;
  };
  const std::string u = Unusual;
  // Expected texts are derived from Unusual by replacing only the lines an edit may touch. Unusual
  // lacks a last line end, so adding a section first ends "Tail=x" and then adds the blank line.
  // Erasing a section removes its duplicate as well, along with the blank line that closed the
  // first one, whereas deleting a key leaves "Key=shadowed" in the later section alone. Line
  // breaks within a value become spaces, since they would otherwise split the entry.
  const TCase cases[] = {
      {"replace", [](TIniFile& i) { i.WriteString("lib\\p18", "KEY", "new"); },
       StringReplaceAll(u, "Key=v1", "Key=new")},
      {"replace untrimmed", [](TIniFile& i) { i.WriteString("lib\\p18", "path", "/x"); },
       StringReplaceAll(u, "  Path = /usr/lib ", "Path=/x")},
      {"add to middle section", [](TIniFile& i) { i.WriteString("Other", "B", "2"); },
       StringReplaceAll(u, "A=1\n", "A=1\nB=2\n")},
      {"add before trailing blank", [](TIniFile& i) { i.WriteInteger("Lib\\P18", "New", -5); },
       StringReplaceAll(u, "=nokey\n", "=nokey\nNew=-5\n")},
      {"add section at end", [](TIniFile& i) { i.WriteBool("Fresh", "k", true); }, u + "\n\n[Fresh]\nk=1\n"},
      {"erase duplicated section", [](TIniFile& i) { i.EraseSection("LIB\\P18"); },
       "; generated\nstray=1\n[Other]\nA=1\n"},
      {"delete key and its duplicates", [](TIniFile& i) { i.DeleteKey("lib\\p18", "key"); },
       StringReplaceAll(u, "Key=v1\nKEY=v2\n", "")},
      {"delete missing",
       [](TIniFile& i) {
         i.DeleteKey("none", "key");
         i.EraseSection("none");
       },
       u},
      {"line breaks in value", [](TIniFile& i) { i.WriteString("Other", "A", "x\ny\r"); },
       StringReplaceAll(u, "A=1", "A=x y ")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Parsed anew for each row, so that no edit builds on an earlier one.
    TIniFile ini = FromText(Unusual);
    c.Edit(ini);
    EXPECT_EQ(ini.SaveToText(), c.Expected);
  }
}

TEST(IniFile, NewSectionsAndLineEnds) {
  // A model that starts empty writes CR LF, and its first section gets no blank line before it.
  // Names are trimmed when written, so " a " is stored as "a".
  TIniFile ini;
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(ini.SaveToText(), "[S]\r\nk=v\r\n");
  ini.WriteString("T", " a ", "b");
  EXPECT_EQ(ini.SaveToText(), "[S]\r\nk=v\r\n\r\n[T]\r\na=b\r\n");
  EXPECT_EQ(ini.ReadString("t", "A", ""), "b");

  // The blank line already at the end serves as the separator, so no second one is added, and the
  // new lines take over the LF of the text.
  TIniFile blankEnd = FromText("[A]\nx=1\n\n");
  blankEnd.WriteString("B", "k", "v");
  EXPECT_EQ(blankEnd.SaveToText(), "[A]\nx=1\n\n[B]\nk=v\n");

  // The unfinished last line is ended with the CR used elsewhere in the text before the new key
  // follows.
  TIniFile noEnd = FromText("[A]\rx=1");
  noEnd.WriteString("A", "y", "2");
  EXPECT_EQ(noEnd.SaveToText(), "[A]\rx=1\ry=2\r");

  // With no line end in the text to copy, CR LF is used again.
  TIniFile preambleOnly = FromText("; only a comment");
  preambleOnly.WriteString("A", "k", "v");
  EXPECT_EQ(preambleOnly.SaveToText(), "; only a comment\r\n\r\n[A]\r\nk=v\r\n");
}

TEST(IniFile, TypedReads) {
  struct TCase {
    const char* Text;
    int32_t Integer;    // fallback 99
    int Bool;           // -1: fallback
    long double Float;  // fallback -1
  };
  static constexpr TCase Cases[] = {
      {.Text = "12", .Integer = 12, .Bool = 1, .Float = 12},
      {.Text = "$1F", .Integer = 31, .Bool = 1, .Float = -1},
      {.Text = "0x1F", .Integer = 31, .Bool = 1, .Float = -1},
      {.Text = " -3", .Integer = -3, .Bool = 1, .Float = -3},
      {.Text = "0", .Integer = 0, .Bool = 0, .Float = 0},
      {.Text = "1.5", .Integer = 99, .Bool = -1, .Float = 1.5L},
      {.Text = "1,5", .Integer = 99, .Bool = -1, .Float = -1},
      {.Text = "yes", .Integer = 99, .Bool = 1, .Float = -1},
      {.Text = "No", .Integer = 99, .Bool = 0, .Float = -1},
      {.Text = "TRUE", .Integer = 99, .Bool = 1, .Float = -1},
      {.Text = "false", .Integer = 99, .Bool = 0, .Float = -1},
      {.Text = "maybe", .Integer = 99, .Bool = -1, .Float = -1},
      {.Text = "", .Integer = 99, .Bool = -1, .Float = -1},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Text);
    const TIniFile ini = FromText(std::string("[N]\nk=") + c.Text + "\n");
    EXPECT_EQ(ini.ReadInteger("n", "k", 99), c.Integer);
    if (c.Bool < 0) {
      // Both fallbacks are tried, because a single one could match a wrongly parsed value by
      // chance.
      EXPECT_TRUE(ini.ReadBool("n", "k", true));
      EXPECT_FALSE(ini.ReadBool("n", "k", false));
    } else {
      // The fallback is the opposite of the expected value, so falling back by mistake fails the
      // row.
      EXPECT_EQ(ini.ReadBool("n", "k", c.Bool == 0), c.Bool == 1);
    }
    EXPECT_EQ(ini.ReadFloat("n", "k", -1), c.Float);
  }
  const TIniFile empty;
  EXPECT_EQ(empty.ReadInteger("n", "k", 7), 7);
  EXPECT_TRUE(empty.ReadBool("n", "k", true));
}

TEST(IniFile, TypedWrites) {
  TIniFile ini;
  ini.WriteBool("S", "on", true);
  ini.WriteBool("S", "off", false);
  // Written as a difference because 2147483648 does not fit in an int, so its negation would not
  // be an int constant.
  ini.WriteInteger("S", "int", -2147483647 - 1);
  ini.WriteFloat("S", "f", 0.1L);
  ini.WriteFloat("S", "big", 1e20L);
  EXPECT_EQ(ini.SaveToText(), "[S]\r\non=1\r\noff=0\r\nint=-2147483648\r\nf=0.1\r\nbig=1E20\r\n");
  EXPECT_EQ(ini.ReadFloat("s", "big", 0), 1e20L);
}

TEST(IniFile, FileOnDisk) {
  test::TTempFolder dir;
  ASSERT_TRUE(WriteFileBytes(dir / "Test.INI", Unusual));
  TIniFile ini(dir / "test.ini");  // found without regard to case
  EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
  ini.WriteString("Other", "A", "2");
  ASSERT_TRUE(ini.UpdateFile());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir / "Test.INI", bytes));
  EXPECT_EQ(bytes, StringReplaceAll(Unusual, "A=1", "A=2"));
  // Exactly one entry means that the update went into Test.INI, with neither a second file under
  // the requested spelling nor a leftover temporary file.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      1);

  TIniFile fresh(dir / "new.ini");  // a missing file is an empty model
  EXPECT_TRUE(fresh.Load());
  fresh.WriteString("S", "k", "v");
  ASSERT_TRUE(fresh.UpdateFile());
  ASSERT_TRUE(ReadFileBytes(dir / "new.ini", bytes));
  EXPECT_EQ(bytes, "[S]\r\nk=v\r\n");

  // UpdateFile does not create missing folders; it reports failure, as it does for a model without
  // a file name.
  TIniFile nowhere;
  nowhere.SetFileName(dir / "no/such/folder/x.ini");
  nowhere.WriteString("S", "k", "v");
  EXPECT_FALSE(nowhere.UpdateFile());
  EXPECT_FALSE(TIniFile().UpdateFile());

  // A path that exists but cannot be read as a file fails to load, unlike a missing file, which
  // loads as empty.
  TIniFile folder;
  folder.SetFileName(dir.Path());
  EXPECT_FALSE(folder.Load());
}

TEST(IniFile, NumberedValuesFollowTheKeysPresentBelowCount) {
  TIniFile ini;
  // With Count=3 only File0 and File2 qualify, and they come back in order of number, not of
  // position in the text. File01 is skipped for its leading zero, since it would otherwise count
  // as 1; File9 is beyond the count, and the second File0 loses to the first. In Huge, a single
  // result comes from the one key present, however large the count is.
  ini.LoadFromText(
      "[L]\nFile2=c\nfile0=a\nFile01=x\nFile=y\nFile-1=z\nFile9=beyond\nFile0=second a\nCount=3\n"
      "[Huge]\nCount=2147483647\nPath7=p\n[NoCount]\nFile0=a\n");
  std::vector<std::pair<int32_t, std::string>> read;
  for (const auto& [k, value] : ini.ReadNumberedValues("L", "File")) read.emplace_back(k, value);
  EXPECT_EQ(read, (std::vector<std::pair<int32_t, std::string>>{{0, "a"}, {2, "c"}}));
  // An assertion rather than an expectation, since the next line indexes the first element.
  ASSERT_EQ(ini.ReadNumberedValues("huge", "Path").size(), 1u);
  EXPECT_EQ(ini.ReadNumberedValues("huge", "Path")[0].Number, 7);
  EXPECT_TRUE(ini.ReadNumberedValues("NoCount", "File").empty());
  EXPECT_TRUE(ini.ReadNumberedValues("Absent", "File").empty());
}

// By position up to the last key below the end; a gap is kept, but never grows beyond the
// number of keys present.
TEST(IniFile, NumberedListKeepsPositionsWithinTheKeysPresent) {
  TIniFile ini;
  ini.LoadFromText("[L]\nValue3=d\nValue0=a\nValue1=b\nValue7=h\n[Damaged]\nValue0=a\nValue2147483646=z\n");
  using TList = std::vector<std::string>;
  // Value2 is missing and leaves an empty string at position 2. Four keys are present, so "h",
  // numbered 7, lands at position 4 instead of opening a wider gap. An end of 4 then leaves Value7
  // out altogether.
  EXPECT_EQ(ini.ReadNumberedList("L", "Value", 100), (TList{"a", "b", "", "d", "h"}));
  EXPECT_EQ(ini.ReadNumberedList("L", "Value", 4), (TList{"a", "b", "", "d"}));
  EXPECT_EQ(ini.ReadNumberedList("L", "Value", 0), TList{});
  // The end is computed in int64_t because the sum overflows an int. The huge number puts "z" at
  // position 2, matching the two keys present, so a damaged text cannot demand billions of
  // entries.
  EXPECT_EQ(ini.ReadNumberedList("Damaged", "Value", int64_t{2147483647} + 1), (TList{"a", "", "z"}));
  EXPECT_EQ(ini.ReadNumberedList("Absent", "Value", 5), TList{});
}
