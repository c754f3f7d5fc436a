/*
 * Feeds short assembler texts to the tokenizer and compares the complete token list, kinds and
 * texts, with a table. AsmTokens drives the scan, and TAsmToken's equality and printing make the
 * lists comparable and a failure readable. A second test checks the attribute names, two styles
 * and the default slots. The tests share no state, since a new tokenizer is made for each text and
 * for the attribute test.
 */
#include "ide/editor/SynPicAsmSyn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::ide {
namespace {

using AK = TAsmTokenKind;

struct TAsmToken {
  AK Kind;
  std::string Text;
  // Member-wise equality is what lets EXPECT_EQ compare whole token vectors.
  bool operator==(const TAsmToken&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the token's namespace.
// The kind is printed as its enum number.
void PrintTo(const TAsmToken& t, std::ostream* out) {
  *out << static_cast<int>(t.Kind) << ":\"" << t.Text << "\"";
}

std::vector<TAsmToken> AsmTokens(std::string_view text) {
  TSynPicAsmSyn tokenizer;
  std::vector<TAsmToken> tokens;
  // LoadText has to leave the first token current: the loop reads a token before it calls
  // ScanToken for the next.
  for (tokenizer.LoadText(text, 1); !tokenizer.AtEnd(); tokenizer.ScanToken())
    tokens.push_back({tokenizer.CurrentTokenKind(), tokenizer.CurrentTokenText()});
  return tokens;
}

TEST(SynPicAsmSyn, TokenizesByTheFirstCharacter) {
  struct TCase {
    const char* Text;
    std::vector<TAsmToken> Tokens;
  };
  // A colon makes a label just when it ends the line: "_main:" is one token, while "_main: nop"
  // gives "_main" and ":" apart. An unclosed string takes the line break with it, and blanks stop
  // before a break, so "\n\n" gives two tokens.
  const TCase cases[] = {
      {"MOVLW", {{AK::tkKey, "MOVLW"}}},
      {"MovLw", {{AK::tkKey, "MovLw"}}},
      {"cpfsgt", {{AK::tkKey, "cpfsgt"}}},
      {"movlwx", {{AK::tkIdentifier, "movlwx"}}},
      {"_main:", {{AK::tkLabel, "_main:"}}},
      {"_main:\r\n", {{AK::tkLabel, "_main:"}, {AK::tkSpace, "\r\n"}}},
      {"_main: nop",
       {{AK::tkIdentifier, "_main"}, {AK::tkIdentifier, ":"}, {AK::tkSpace, " "}, {AK::tkKey, "nop"}}},
      {"_main: ; entry",
       {{AK::tkIdentifier, "_main"},
        {AK::tkIdentifier, ":"},
        {AK::tkSpace, " "},
        {AK::tkComment, "; entry"}}},
      {"0x", {{AK::tkNumber, "0x"}}},
      {"0xG", {{AK::tkNumber, "0x"}, {AK::tkIdentifier, "G"}}},
      {"0x1F $FF 0FFh 1.5",
       {{AK::tkNumber, "0x1F"},
        {AK::tkSpace, " "},
        {AK::tkNumber, "$FF"},
        {AK::tkSpace, " "},
        {AK::tkNumber, "0FFh"},
        {AK::tkSpace, " "},
        {AK::tkNumber, "1.5"}}},
      {"1x", {{AK::tkNumber, "1"}, {AK::tkIdentifier, "x"}}},
      {"R0,#", {{AK::tkIdentifier, "R0"}, {AK::tkIdentifier, ","}, {AK::tkIdentifier, "#"}}},
      {"'open text", {{AK::tkString, "'open text"}}},
      {"'open\nnext", {{AK::tkString, "'open\n"}, {AK::tkIdentifier, "next"}}},
      {"\"a'b\" 'c\"d'", {{AK::tkString, "\"a'b\""}, {AK::tkSpace, " "}, {AK::tkString, "'c\"d'"}}},
      {"'''x'", {{AK::tkString, "'''x'"}}},
      {"=>", {{AK::tkSymbol, "="}, {AK::tkSymbol, ">"}}},
      {"<>", {{AK::tkSymbol, "<>"}}},
      {"<=>=", {{AK::tkSymbol, "<="}, {AK::tkSymbol, ">="}}},
      {"a/b // rest",
       {{AK::tkIdentifier, "a"},
        {AK::tkSymbol, "/"},
        {AK::tkIdentifier, "b"},
        {AK::tkSpace, " "},
        {AK::tkComment, "// rest"}}},
      {"^ note\r\nx", {{AK::tkSpecialComment, "^ note"}, {AK::tkSpace, "\r\n"}, {AK::tkIdentifier, "x"}}},
      {"\t \x01\n\n", {{AK::tkSpace, "\t \x01"}, {AK::tkSpace, "\n"}, {AK::tkSpace, "\n"}}},
      {"(R+1)*2",
       {{AK::tkSymbol, "("},
        {AK::tkIdentifier, "R"},
        {AK::tkSymbol, "+"},
        {AK::tkNumber, "1"},
        {AK::tkSymbol, ")"},
        {AK::tkSymbol, "*"},
        {AK::tkNumber, "2"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(AsmTokens(c.Text), c.Tokens);
  }
}

TEST(SynPicAsmSyn, AttributesByName) {
  TSynPicAsmSyn tokenizer;
  std::vector<std::string> names;
  for (int i = 0; i < tokenizer.AttrCount(); ++i) names.push_back(tokenizer.Attribute(i).Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Comment", "Special Comment", "Identifier", "Reserved Word",
                                             "Number", "Space", "String", "Symbol", "Label"}));
  EXPECT_TRUE(tokenizer.CommentAttri.Style().Contains(TFontStyle::fsItalic));
  EXPECT_TRUE(tokenizer.KeyAttri.Style().Contains(TFontStyle::fsBold));
  // Slots are not attribute indices: "Reserved Word" is attribute 3 in the list above but slot 2
  // here.
  const std::vector<std::pair<int, const char*>> defaultSlots{
      {0, "Comment"}, {1, "Identifier"}, {2, "Reserved Word"}, {3, "String"},
      {4, "Space"},   {5, "Symbol"},     {7, "Label"},         {8, "Special Comment"}};
  for (const auto& [slot, name] : defaultSlots) {
    // ASSERT ends the test here, before the next line would dereference a null attribute.
    ASSERT_NE(tokenizer.DefaultAttribute(slot), nullptr) << slot;
    EXPECT_EQ(tokenizer.DefaultAttribute(slot)->Name(), name);
  }
  // Slot 6 is a gap between two used slots, and 9 lies just past the last one.
  EXPECT_EQ(tokenizer.DefaultAttribute(6), nullptr);
  EXPECT_EQ(tokenizer.DefaultAttribute(9), nullptr);
}

}  // namespace
}  // namespace vel::ide
