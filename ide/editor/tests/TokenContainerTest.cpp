#include "ide/editor/TokenContainer.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

// "PORTB := not PORTB; Foo := foo + Bar;" on line 3 from column 1, "Foo" again on line 4.
void FillTokenContainer(TTokenContainer& tokens) {
  tokens.AddToken("PORTB", 3, 1);
  tokens.AddToken("PORTB", 3, 14);
  tokens.AddToken("Foo", 3, 21);
  tokens.AddToken("foo", 3, 28);
  tokens.AddToken("Bar", 3, 34);
  tokens.AddToken("Foo", 4, 3);
}

TEST(TokenContainer, GroupsByCaseSettingAndDropsSingles) {
  TTokenContainer tokens;
  FillTokenContainer(tokens);
  tokens.RemoveSingles();
  ASSERT_EQ(tokens.Count(), 2);
  EXPECT_EQ(tokens.Value(0)->Text, "PORTB");
  EXPECT_EQ(tokens.Value(1)->Text, "Foo");
  EXPECT_EQ(tokens.Value(1)->Occurrences.size(), 3U);  // Foo and foo without case sensitivity
  EXPECT_EQ(tokens.Value(2), nullptr);
  EXPECT_EQ(tokens.Positions().size(), 5U);

  TTokenContainer sensitive;
  sensitive.SetCaseSensitive(true);
  FillTokenContainer(sensitive);
  sensitive.RemoveSingles();
  ASSERT_EQ(sensitive.Count(), 2);
  EXPECT_EQ(sensitive.Value(1)->Occurrences.size(), 2U);
  EXPECT_EQ(sensitive.FindAt(3, 28), nullptr);  // "foo" stood alone

  // The index follows the removal: a new "Bar" starts a new value.
  tokens.AddToken("Bar", 5, 1);
  EXPECT_EQ(tokens.Count(), 3);
  tokens.Clear();
  EXPECT_EQ(tokens.Count(), 0);
  EXPECT_EQ(tokens.FindAt(3, 1), nullptr);
}

TEST(TokenContainer, FindsAndShiftsOccurrencesOnALine) {
  TTokenContainer tokens;
  FillTokenContainer(tokens);
  struct TCase {
    int32_t Line, Column;
    int32_t FoundColumn;  // 0: none
  };
  constexpr TCase cases[] = {{3, 1, 1}, {3, 3, 1},   {3, 6, 1},  // right after the word still counts
                             {3, 7, 0}, {3, 14, 14}, {3, 36, 34}, {3, 38, 0},
                             {4, 3, 3}, {2, 1, 0},   {5, 1, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Line << ":" << c.Column);
    const TTokenPos* found = tokens.FindAt(c.Line, c.Column);
    EXPECT_EQ(found == nullptr ? 0 : found->Column, c.FoundColumn);
    if (found != nullptr) {
      EXPECT_EQ(found->Line, c.Line);
    }
  }
  EXPECT_EQ(tokens.FirstOnLine(3)->Column, 1);
  EXPECT_EQ(tokens.FirstOnLine(4)->Column, 3);
  EXPECT_EQ(tokens.FirstOnLine(2), nullptr);

  // Two characters typed into the first PORTB: the later ones on its line move, it stays.
  tokens.ShiftLine(3, 1, 2);
  EXPECT_EQ(tokens.FindAt(3, 1)->Column, 1);
  EXPECT_EQ(tokens.FindAt(3, 16)->Column, 16);
  EXPECT_EQ(tokens.FindAt(3, 36)->Column, 36);
  EXPECT_EQ(tokens.FindAt(4, 3)->Column, 3);
}

}  // namespace
}  // namespace vel::ide
