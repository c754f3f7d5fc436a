/*
 * Tests the four-slot token window of TPascalParser: slot 0 is the previous token, slot 1 the
 * current one, and slots 2 and 3 look ahead. The TokenWindow fixture loads a text, steps through
 * it and records each directive or include-marker event with the token that was current when it
 * fired. The tests compare token texts, positions and kinds, and the moment at which events
 * arrive.
 */
#include "compiler/frontend/source/PascalParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

// Equality covers Current too, so comparing events also checks when they fired, not just where
// they stand in the text.
struct TEvent {
  std::string Kind;  // "dir" or "inc"
  std::string Text;
  int32_t Line;
  int32_t Column;
  std::string Current;  // text of the current token when the event fired
  bool operator==(const TEvent&) const = default;
};

void PrintTo(const TEvent& e, std::ostream* os) {
  *os << e.Kind << " \"" << e.Text << "\" " << e.Line << ":" << e.Column << " before \"" << e.Current << "\"";
}

// A window over a text that records every event with the token current at that moment.
class TokenWindow : public ::testing::Test {
 protected:
  void Load(std::string_view text) {
    auto record = [this](std::string kind) {
      return [this, kind](const std::string& text, TPosition pos) {
        Events.push_back({kind, text, PositionLine(pos), PositionColumn(pos), ""});
        // Keeps an index, not a pointer, because Events may reallocate as it grows.
        FFired.push_back(&Events.back() - Events.data());
      };
    };
    Parser.onDirective = record("dir");
    Parser.OnIncludedLine = record("inc");
    Parser.LoadText(text, 0);
    Parser.Reset();
    Stamp();
  }
  void Next() {
    Parser.NextToken(true);
    Stamp();
  }
  // Tokens of slot 1 as "text@line:column" until the end of text.
  std::vector<std::string> Walk() {
    std::vector<std::string> out;
    // The guard turns a parser that never reaches the end of text into a failed comparison instead
    // of a hang.
    for (int guard = 0; guard < 1000 && Parser.Tokens(1).Kind != TTokenKind::tkNull; ++guard, Next()) {
      const TToken& t = Parser.Tokens(1);
      out.push_back(t.Text + "@" + std::to_string(t.Line) + ":" + std::to_string(t.Column));
    }
    return out;
  }

  TPascalParser Parser;
  std::vector<TEvent> Events;

 private:
  void Stamp() {
    // Current is filled in only after Reset or NextToken has returned, when slot 1 holds its new
    // token. One step can fire several events, and all of them get the same text.
    for (std::size_t i : FFired) Events[i].Current = Parser.Tokens(1).Text;
    FFired.clear();
  }
  std::vector<std::size_t> FFired;
};

TEST_F(TokenWindow, CountsLinesAndColumnsByTheTabRule) {
  struct TCase {
    std::string_view In;
    std::vector<std::string> Tokens;
  };
  // A lone tab counts 9 columns, so x lands on 10, but two tabs in a row, or a tab after a space,
  // count 1 each. A carriage return without a line feed takes a column and starts no line, which
  // puts b at 1:3.
  const TCase cases[] = {
      {"a := 1;", {"a@1:1", ":=@1:3", "1@1:6", ";@1:7"}},
      {"\tx\r\n\t\ty\n \tz", {"x@1:10", "y@2:3", "z@3:3"}},
      {"a\rb\r\nc", {"a@1:1", "b@1:3", "c@2:1"}},
      {"{ one\r\n two }x (* c *) y // z\r\nw", {"x@2:7", "y@2:17", "w@3:1"}},
      {"'s''t'#13 $F", {"'s''t'@1:1", "#13@1:7", "$F@1:11"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    Load(c.In);
    EXPECT_EQ(Walk(), c.Tokens);
  }
}

TEST_F(TokenWindow, KeepsPreviousCurrentAndTwoLookAheadTokens) {
  Load("Unit Abc;");
  EXPECT_EQ(Parser.Tokens(1).Text, "Unit");
  EXPECT_EQ(Parser.Tokens(1).LowerText, "unit");
  EXPECT_TRUE(Parser.Tokens(1).IsKeyword());
  EXPECT_TRUE(Parser.Tokens(2).IsIdentifier());
  EXPECT_EQ(Parser.Tokens(2).Position, 5);
  EXPECT_EQ(Parser.Tokens(3).Text, ";");
  Next();
  EXPECT_EQ(Parser.Tokens(0).Text, "Unit");
  EXPECT_EQ(Parser.Tokens(3).Kind, TTokenKind::tkNull);
  // Three steps are needed: after the second, the semicolon still sits in slot 0. The empty tokens
  // then all carry position 9, the length of the text.
  for (int i = 0; i < 3; ++i) Next();
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(Parser.Tokens(slot).Kind, TTokenKind::tkNull);
    EXPECT_EQ(Parser.Tokens(slot).Text, "");
    EXPECT_EQ(Parser.Tokens(slot).Position, 9);
  }
}

TEST_F(TokenWindow, TokenTestsFollowTheKinds) {
  // Each token should pass exactly one test; a kind that passed two would show up as a two-letter
  // entry. "lbl:" is a single token, colon included.
  Load("#1 's' x begin 5 $F %1 1.5 lbl:\n");
  std::vector<std::string> tests;
  for (; Parser.Tokens(1).Kind != TTokenKind::tkNull; Next()) {
    const TToken& t = Parser.Tokens(1);
    tests.push_back(std::string(t.IsChar() ? "c" : "") + (t.IsString() ? "s" : "") +
                    (t.IsIdentifier() ? "i" : "") + (t.IsKeyword() ? "k" : "") +
                    (t.IsIntegerNumber() ? "n" : "") + (t.IsFloat() ? "f" : "") + (t.IsLabel() ? "l" : ""));
  }
  EXPECT_EQ(tests, (std::vector<std::string>{"c", "s", "i", "k", "n", "n", "n", "f", "l"}));
}

TEST_F(TokenWindow, FiresDirectivesWhenTheirTokenBecomesCurrent) {
  Load("{$A}x\r\n{$B} {$C}\ty\r\n{$D}");
  // The look-ahead slots have already read past "{$B}" and "{$C}", yet only "{$A}" has fired,
  // because the other events wait for y to become current.
  EXPECT_EQ(Events, (std::vector<TEvent>{{"dir", "{$A}", 1, 1, "x"}}));
  Next();
  EXPECT_EQ(Events.size(), 3u);
  EXPECT_EQ(Events[1], (TEvent{"dir", "{$B}", 2, 1, "y"}));
  EXPECT_EQ(Events[2], (TEvent{"dir", "{$C}", 2, 6, "y"}));
  // "{$C}" fills columns 6 to 9 and the tab stands at 10, so y is at 10 + 9 = 19.
  EXPECT_EQ(Parser.Tokens(1).Column, 19);  // the lone tab after "{$C}" counts 9
  Next();
  ASSERT_EQ(Events.size(), 4u);
  // A directive after the last token fires when the end of text becomes current, hence the empty
  // token text.
  EXPECT_EQ(Events[3], (TEvent{"dir", "{$D}", 3, 1, ""}));
  EXPECT_EQ(Parser.Tokens(1).Kind, TTokenKind::tkNull);
}

TEST_F(TokenWindow, ReportsIncludeMarkersWithColumnZero) {
  Load("a\r\n//:ps:f.inc\r\nb\r\n//:pe:f.inc // rest\r\nc");
  Walk();
  // The event carries the whole marker line, including what follows the file name.
  EXPECT_EQ(Events, (std::vector<TEvent>{{"inc", "//:ps:f.inc", 2, 0, "b"},
                                         {"inc", "//:pe:f.inc // rest", 4, 0, "c"}}));
}

TEST_F(TokenWindow, ResetDropsPendingEventsAndRestartsCounting) {
  Load("x {$A} y");
  // Calls the parser directly, not through Load, while "{$A}" is still waiting for y. The two
  // steps further down would give a leftover event its chance to fire.
  Parser.LoadText("\n\nz", 0);
  Parser.Reset();
  EXPECT_EQ(Parser.Tokens(1).Text, "z");
  EXPECT_EQ(Parser.Tokens(1).Line, 3);
  Next();
  Next();
  EXPECT_TRUE(Events.empty());
}

// The window reuses the objects of tokens that leave it: nothing of an earlier token shows.
TEST_F(TokenWindow, ReusedTokensKeepNothingOfEarlierOnes) {
  // Short names follow a longer one and the case changes, so leftover characters would show in
  // Text or LowerText.
  Load("BEGIN LongerName a {$X} Bb cc;\n end");
  struct TSeen {
    std::string Text;
    std::string Lower;
    TTokenKind Kind;
    int32_t Position;
    int32_t Column;
    bool operator==(const TSeen&) const = default;
  };
  std::vector<TSeen> seen;
  for (int guard = 0; guard < 20 && Parser.Tokens(1).Kind != TTokenKind::tkNull; ++guard, Next()) {
    const TToken& t = Parser.Tokens(1);
    seen.push_back({t.Text, t.LowerText, t.Kind, t.Position, t.Column});
  }
  using K = TTokenKind;
  const std::vector<TSeen> expected{
      {"BEGIN", "begin", K::tkKey, 0, 1},    {"LongerName", "longername", K::tkIdentifier, 6, 7},
      {"a", "a", K::tkIdentifier, 17, 18},   {"Bb", "bb", K::tkIdentifier, 24, 25},
      {"cc", "cc", K::tkIdentifier, 27, 28}, {";", ";", K::tkSymbol, 29, 30},
      {"end", "end", K::tkKey, 32, 2},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Events, (std::vector<TEvent>{{"dir", "{$X}", 1, 20, "Bb"}}));
}

}  // namespace
}  // namespace vel
