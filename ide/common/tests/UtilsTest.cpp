/*
 * Pins down the small text, colour, path and file helpers, mostly through tables of input and
 * expected output. Line copying is checked in two forms, between markers found inside lines and
 * between whole lines. The file tests write their input into a scratch folder, and later checks in
 * the same test read files written by earlier ones, so their order matters.
 */
#include "ide/common/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(Utils, IntToBinGroupsFromTheRight) {
  struct TCase {
    uint64_t Value;
    int Digits;
    const char* Text;
  };
  // Digits counts binary digits without the blanks between groups. Groups of four are formed from
  // the right, so 5 in ten digits starts with a group of two: "00 0000 0101". Higher bits that do
  // not fit are cut off, and zero digits give an empty text.
  constexpr TCase cases[] = {
      {0x12, 8, "0001 0010"},
      {5, 10, "00 0000 0101"},
      {0, 8, "0000 0000"},
      {0, 24, "0000 0000 0000 0000 0000 0000"},
      {0x1FF, 8, "1111 1111"},  // the ninth bit is dropped
      {1, 1, "1"},
      {0xFFFFFFFFFFFFFFFFULL, 4, "1111"},
      {7, 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IntToBinGrouped(c.Value, c.Digits), c.Text);
  }
}

TEST(Utils, TextHelpers) {
  EXPECT_EQ(IntToStrZeroPad(42, 5), "00042");
  EXPECT_EQ(IntToStrZeroPad(-42, 5), "00-42");  // the sign counts as a character and is padded over
  EXPECT_EQ(IntToStrZeroPad(12345, 3), "12345");
  EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
  EXPECT_EQ(StripTags("a <b>bold</b> word"), "a bold word");
  EXPECT_EQ(StripTags("<i>x</i>"), "x");
  EXPECT_EQ(StripTags("1 < 2"), "1 < 2");  // no ">" after it: the rest is kept
  // The number holds blue, green and red from the high byte down, while HTML wants red first:
  // 0x0217ED has blue 02, green 17 and red ED, hence "ED1702".
  EXPECT_EQ(ColorToHtmlHex(0x0217ED), "ED1702");
  EXPECT_EQ(ColorToHtmlHex(0x050DC1), "C10D05");
  uint32_t dark = 0, light = 0;
  GetThemeColors(dark, light);
  // These are the two colours converted above, in decimal: 331201 is 0x050DC1 and 137197 is
  // 0x0217ED.
  EXPECT_EQ(dark, 331201U);
  EXPECT_EQ(light, 137197U);
  EXPECT_EQ(GetProductTitle(), "Velloran");
}

TEST(Utils, ImageExtensionsAndFolderPaths) {
  struct TCase {
    const char* Text;
    bool Image, Folder;
  };
  // Extensions match in any case and include the dot. A folder path must start with a slash once
  // the blanks around it are trimmed, and a question mark, asterisk, colon or tab in it makes it
  // invalid.
  constexpr TCase cases[] = {
      {".JPG", true, false},        {".jpeg", true, false},          {".Png", true, false},
      {".gif", true, false},        {".bmp", true, false},           {".tif", false, false},
      {"", false, false},           {"/home/projects", false, true}, {"  /home/projects  ", false, true},
      {"/home/a|b", false, true},  // a vertical bar is not tested
      {"/home/a?b", false, false},  {"/home/a*b", false, false},     {"/home/a:b", false, false},
      {"/home/a\tb", false, false}, {"projects/sub", false, false},  {"c:/projects", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IsImageFileExt(c.Text), c.Image);
    EXPECT_EQ(IsValidFolderPath(c.Text), c.Folder);
  }
}

TEST(Utils, CopiesLinesBetweenMarkersAndLines) {
  TStringList lines;
  for (const char* l : {"head", "// start here", "one", "two", "// end here", "tail", "BEGIN", "END"})
    lines.Add(l);
  TStringList out;
  // A marker needs to be only a part of its line, and the marker lines themselves are not copied.
  CopyLinesBetweenMarkers(lines, "start", "end here", out);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out[0], "one");
  EXPECT_EQ(out[1], "two");

  out.Clear();
  // With no end marker found, the two lines after "tail" are copied, BEGIN and END.
  CopyLinesBetweenMarkers(lines, "tail", "missing", out);  // runs to the end
  EXPECT_EQ(out.Count(), 2);
  out.Clear();
  CopyLinesBetweenMarkers(lines, "missing", "tail", out);
  EXPECT_EQ(out.Count(), 0);

  out.Clear();
  // Here the start and end must be whole lines. "head" is at index 0 and "tail" at 5, which leaves
  // the four lines between them.
  EXPECT_TRUE(CopyLinesBetween(lines, "head", "tail", out));
  EXPECT_EQ(out.Count(), 4);
  out.Clear();
  EXPECT_TRUE(CopyLinesBetween(lines, "begin", "end", out));  // adjacent, compared as the list does
  EXPECT_EQ(out.Count(), 0);
  EXPECT_TRUE(CopyLinesBetween(lines, "tail", "head", out));  // end before start adds nothing
  EXPECT_EQ(out.Count(), 0);
  // False tells that a line was not found, as opposed to an empty range, which still returns true.
  EXPECT_FALSE(CopyLinesBetween(lines, "head", "missing", out));
}

TEST(Utils, FilesAsciiTimesAndVersions) {
  vel::testing::TScratchFolder folder;
  EXPECT_TRUE(IsAsciiTextFile(folder.Write("empty.txt", "")));
  EXPECT_TRUE(IsAsciiTextFile(folder.Write("text.txt", "program P;\r\nbegin end.\r\n")));
  EXPECT_FALSE(IsAsciiTextFile(folder.Write("latin1.txt", "caf\xE9")));
  EXPECT_TRUE(
      IsAsciiTextFile(folder.Write("late.txt", std::string(1000, 'a') + "\xE9")));  // beyond 1000 bytes
  EXPECT_THROW(IsAsciiTextFile(folder.Path() + "missing.txt"), EFileOpenError);

  EXPECT_EQ(GetFileLastWriteTime(folder.Path() + "missing.txt"), 0);
  const double written = GetFileLastWriteTime(folder.Path() + "text.txt");
  EXPECT_GT(written, 45000.0);  // a date after 2023

  // The literal is split after \x7F because the E of ELF would otherwise be read as a further hex
  // digit. The explicit length of 30 keeps the zero bytes, where a plain C string would end at the
  // first one.
  EXPECT_EQ(GetFileVersionText(folder.Write("v.exe", std::string("\x7F"
                                                                 "ELF\0VS_VERSION_INFO:7.1.0.2\0",
                                                                 30))),
            "7.1.0");
  // The first marker is followed by a zero byte instead of a version, so the search has to go on
  // to the second one.
  EXPECT_EQ(GetFileVersionText(
                folder.Write("marker.exe", std::string("VS_VERSION_INFO:\0VS_VERSION_INFO:1.2.3.4", 40))),
            "1.2.3");
  EXPECT_EQ(GetFileVersionText(folder.Write("none.exe", "no version here")), "");
  // Three numbers are not enough: a record counts only with four, of which this function returns
  // the first three.
  EXPECT_EQ(GetFileVersionText(folder.Write("short.exe", "VS_VERSION_INFO:1.2.3")), "");
  EXPECT_EQ(GetFileVersionText(folder.Path() + "missing.exe"), "");
  // A record across the end of the first megabyte read.
  std::string big((1U << 20) - 20, 'x');
  // The record starts 20 bytes before the megabyte ends. The 16 bytes of the marker and "12.3"
  // fall into the first block, the remaining "4.56.78" into the next, so a search that treats
  // blocks separately would miss it.
  big += std::string("VS_VERSION_INFO:12.34.56.78", 27) + std::string(100, 'y');
  EXPECT_EQ(GetFileVersionText(folder.Write("big.exe", big)), "12.34.56");
  EXPECT_EQ(GetFileVersionString(folder.Path() + "big.exe"), "12.34.56.78");  // all four numbers
  EXPECT_EQ(GetFileVersionString(folder.Path() + "short.exe"), "");
}

TEST(Utils, RelativePaths) {
  struct TCase {
    const char* File;
    const char* Base;
    std::vector<std::string> Items;
  };
  // The base may end with a slash or not. A file outside the base is reached by one ".." for the
  // folder left, followed by the path down to it.
  const TCase cases[] = {
      {"/a/b/c.vrsc", "/a", {"b", "c.vrsc"}},
      {"/a/b/c.vrsc", "/a/", {"b", "c.vrsc"}},
      {"/a/c.vrsc", "/a/", {"c.vrsc"}},
      {"/x/c.vrsc", "/a/", {"..", "x", "c.vrsc"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const TStringList items = SplitRelativePath(c.File, c.Base);
    std::vector<std::string> got;
    for (int i = 0; i < items.Count(); ++i) got.push_back(items[i]);
    EXPECT_EQ(got, c.Items);
    EXPECT_TRUE(HasRelativePath(c.File, c.Base));
  }
  // The base folder itself has no path relative to it.
  EXPECT_FALSE(HasRelativePath("/a/", "/a/"));
}

}  // namespace
}  // namespace vel::ide
