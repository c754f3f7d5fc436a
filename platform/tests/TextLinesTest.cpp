/*
 * Holds the line splitter TTextLines to the behaviour of TStringList by giving both the same texts
 * and comparing the lines. A second test loads a file and then a missing one. Both kinds of list
 * are first copied into plain vectors by the LinesOf overloads, so one comparison serves for
 * either.
 */
#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

using namespace vel;

namespace {

// Copies each line into a string of its own, so the result does not depend on the lines object
// afterwards.
std::vector<std::string> LinesOf(const TTextLines& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.emplace_back(lines[i]);
  return out;
}

std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Every kind of line end, and texts that end with and without one, split as a string list does.
TEST(TextLines, SplitsAsTheStringList) {
  const std::vector<std::string> cases{"",
                                       "a",
                                       "a\r\n",
                                       "a\n\nb",
                                       "\r\r",
                                       "a\rb\r\nc\n",
                                       "\n\r",
                                       "x\r\n\r\ny",
                                       "  lead\tand trail  \r\n",
                                       "short\nand a line longer than any inline string buffer\n"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TTextLines lines;
    lines.SetText(text);
    // The string list is the reference here, so a change to how either splits has to be made in
    // both.
    TStringList list;
    list.SetText(text);
    EXPECT_EQ(LinesOf(lines), LinesOf(list));
  }
}

TEST(TextLines, LoadsAFileAndReportsOneThatCannotBeRead) {
  test::TTempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "unit.vrsc", "program p;\r\nbegin\r\nend.\r\n"));
  TTextLines lines;
  ASSERT_TRUE(lines.LoadFromFile(folder / "unit.vrsc"));
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"program p;", "begin", "end."}));
  EXPECT_FALSE(lines.LoadFromFile(folder / "missing.vrsc"));
  // A failed load leaves no lines, unlike TStringList, which keeps its old entries.
  EXPECT_EQ(lines.Count(), 0);
}

}  // namespace
