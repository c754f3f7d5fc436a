/*
 * Checks the search helpers and the ASCII case conversion with fixed inputs, each expectation
 * pinning one rule that callers can count on. The tests share no state: each builds its own texts.
 * Positions in a text are counted from 1, with 0 for no match, while the line index given to
 * MatchContext is counted from 0.
 */
#include "ide/search/SearchText.h"

#include <gtest/gtest.h>

#include "ide/common/tests/QtTestApp.h"
#include "ide/search/TextCase.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

TEST(SearchHistory, MovesATextToTheTopAndDropsTheOldest) {
  std::vector<std::string> history;
  for (int i = 0; i < 20; ++i) UpdateHistory(history, Joined("t", std::to_string(i)));
  ASSERT_EQ(history.size(), 20u);
  UpdateHistory(history, "t5");
  EXPECT_EQ(history.front(), "t5");
  EXPECT_EQ(history.size(), 20u);
  // The history is full here, so a new text costs the last entry. After t5 moved up, the order is
  // t5, then t19 down to t0, and t0 falls off.
  UpdateHistory(history, "new");
  EXPECT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "new");
  EXPECT_EQ(history.back(), "t1");  // "t0", the oldest, went
}

TEST(FindWholeWordRule, WordNeighboursBlockAMatch) {
  struct TCase {
    const char* Text;
    int Position;
  };
  // An underscore or a letter beside the match blocks it, a plus sign does not. In "a_ab ab" the
  // hit at 3 follows an underscore, so the answer is 6.
  const TCase cases[] = {{"a_ab ab", 6}, {"xab ab+1", 5}, {"ab+1", 1}, {"abc", 0},
                         {"b_ab", 0},    {"AB", 1},       {"", 0}};
  for (const TCase& c : cases) EXPECT_EQ(FindWholeWord("ab", c.Text, false, 1), c.Position) << c.Text;
  EXPECT_EQ(FindWholeWord("ab", "AB ab", true, 1), 4);
  EXPECT_EQ(FindWholeWord("", "x", false, 1), 1);
}

TEST(FileMask, StarDotStarOrTheExtension) {
  EXPECT_TRUE(MatchesFileMask("/p/Blink.vrsc", "*.*"));
  EXPECT_TRUE(MatchesFileMask("/p/readme", "*.*"));
  EXPECT_TRUE(MatchesFileMask("/p/Blink.VRSC", "*.vrsc"));
  EXPECT_FALSE(MatchesFileMask("/p/Blink.vrprj", "*.vrsc"));
  EXPECT_FALSE(MatchesFileMask("/p/a.vrsc", "a*.vrsc"));
  EXPECT_FALSE(MatchesFileMask("/p/a.vrsc", "*.vrsc1"));
}

TEST(MatchContextHtml, LinesAroundTheMatchNumberedAndMarked) {
  const std::vector<std::string> lines{"one", "if a < b & c then Foo", "3", "4", "5", "6", "7", "8", "9"};
  const std::vector<std::string> html = MatchContext(lines, 1, "foo");
  ASSERT_EQ(html.size(), 2u + 7u);  // line 1, the match, five after
  EXPECT_EQ(html.front(), "<P>");
  EXPECT_EQ(html.back(), "</P>");
  EXPECT_NE(html[1].find("><B>   1</B></FONT>   one<BR>"), std::string::npos) << html[1];
  // The mark holds the searched text foo, although the line spells it Foo; the line's own
  // less-than sign and ampersand are escaped.
  EXPECT_NE(html[2].find("if a &lt; b &amp; c then <FONT color=\"red\"><B>foo</B></FONT><BR>"),
            std::string::npos)
      << html[2];
  EXPECT_NE(html[7].find("   7</B>"), std::string::npos);
  // Three occurrences, three marks; the end of a file shortens the lines after.
  const std::vector<std::string> last = MatchContext({"x", "ab ab AB"}, 1, "ab");
  ASSERT_EQ(last.size(), 4u);
  std::size_t marks = 0;
  for (std::size_t at = last[2].find("color=\"red\""); at != std::string::npos;
       at = last[2].find("color=\"red\"", at + 1))
    ++marks;
  EXPECT_EQ(marks, 3u);
  EXPECT_EQ(MatchCountText(0), "No matches");
  EXPECT_EQ(MatchCountText(1), "1 match");
  EXPECT_EQ(MatchCountText(3), "3 matches");
}

TEST(CaseConversion, AsciiOnlyAndTitleCaseWordStarters) {
  EXPECT_EQ(TitleCaseText("hello world(foo.bar)"), "Hello World(Foo.Bar)");
  EXPECT_EQ(TitleCaseText("o'neil-smith"), "O'neil-smith");
  EXPECT_EQ(TitleCaseText("A_B\tc;d\\e\"f{g"), "A_b\tC;D\\E\"F{G");
  // Bytes above 0x7F stay as they are. The z also ends the hex escape, since it is no hex digit.
  EXPECT_EQ(AsciiUpperCase("ab\xe9z"), "AB\xe9Z");
  EXPECT_EQ(AsciiLowerCase("AB\xc9Z"), "ab\xc9z");
}

}  // namespace
}  // namespace vel::ide
