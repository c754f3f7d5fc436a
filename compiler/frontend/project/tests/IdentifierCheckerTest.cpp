/*
 * Tests TIdentifierChecker first as a word store and then as a scanner of source text. The store
 * test takes one checker through a dictionary file, a change of case rule, a replaceable word list
 * and a clear, so its steps depend on their order. The scanner test fills the dictionary from a
 * list and compares the spans reported as unknown, turned back into text by SpanTexts.
 */
#include "compiler/frontend/project/IdentifierChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/StringList.h"
#include "tests/support/TallixRun.h"

namespace vel {
namespace {

// The texts of the spans.
std::vector<std::string> SpanTexts(std::string_view text, const std::vector<TTextSpan>& spans) {
  std::vector<std::string> texts;
  for (const TTextSpan& span : spans) texts.emplace_back(text.substr(span.Start, span.Length));
  return texts;
}

TEST(IdentifierChecker, LoadsOneWordALineAndComparesByTheCaseRule) {
  testing::TScratchFolder folder;
  TIdentifierChecker checker;
  // The file mixes CRLF and LF endings, has an empty line and pads PortB with blanks. A count of 3
  // shows that the empty line adds no word.
  ASSERT_TRUE(checker.LoadFromFile(folder.Write("p.dct", "counter\r\n\r\n  PortB \r\ntick\n")));
  EXPECT_EQ(checker.Count(), 3);
  EXPECT_TRUE(checker.IsKnown("COUNTER"));
  EXPECT_TRUE(checker.IsKnown("portb"));
  EXPECT_FALSE(checker.IsKnown("count"));

  // The rule changes without a reload, so the words must be kept in the spelling they were loaded
  // with.
  checker.CaseSensitive = true;
  EXPECT_FALSE(checker.IsKnown("COUNTER"));
  EXPECT_TRUE(checker.IsKnown("PortB"));

  // The word list of the edited unit stands beside the dictionary and is replaced as a whole.
  TStringList words;
  words.Add("Speed");
  checker.SetWordList(words);
  EXPECT_TRUE(checker.IsKnown("Speed"));
  EXPECT_TRUE(checker.IsKnown("PortB"));
  words.Clear();
  words.Add("Level");
  checker.SetWordList(words);
  EXPECT_FALSE(checker.IsKnown("Speed"));
  EXPECT_TRUE(checker.IsKnown("Level"));
  EXPECT_EQ(checker.Count(), 3);

  checker.Clear();
  EXPECT_FALSE(checker.IsKnown("PortB"));
  EXPECT_FALSE(checker.LoadFromFile(folder.Path() + "missing.dct"));
  EXPECT_EQ(checker.Count(), 0);
}

TEST(IdentifierChecker, FindsOnlyIdentifierTokensMissingFromTheDictionary) {
  TIdentifierChecker checker;
  TStringList words;
  words.SetCommaText("counter,portb,byte");
  checker.AddWords(words);
  const std::string text =
      "program Demo;\r\n"
      "var Counter: byte; Speed: Word;\r\n"
      "begin\r\n"
      "  // Unknown words in a comment\r\n"
      "  { and Braces } Counter := Speed + 'Str';\r\n"
      "  asm\r\n"
      "    MOVF Counter, W\r\n"
      "  end;\r\n"
      "  PORTB := Missing;\r\n"
      "end.\r\n";
  const std::vector<TTextSpan> unknown = checker.UnknownIdentifiers(text);
  // Speed is listed twice because each occurrence gets its own span. The keywords, comments,
  // string and asm block add nothing.
  EXPECT_EQ(SpanTexts(text, unknown),
            (std::vector<std::string>{"Demo", "Speed", "Word", "Speed", "Missing"}));
  // "program " takes 8 characters, so Demo starts at offset 8, counted from zero, with length 4.
  EXPECT_EQ(unknown.front(), (TTextSpan{8, 4}));
  EXPECT_TRUE(checker.UnknownIdentifiers("").empty());
}

}  // namespace
}  // namespace vel
