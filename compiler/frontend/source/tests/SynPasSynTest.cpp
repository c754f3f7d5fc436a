/*
 * Pins down how the Pascal highlighter cuts text into tokens, and which kind, block kind and
 * attribute each token gets. Most tests load a text through Scan, which gathers kind and text
 * pairs up to the end token, and compare the whole list, so a changed split shows as well as a
 * changed kind. The others drive the scanner by hand, because its range state, dialect settings or
 * change notices outlive a single text. LoadText already stands on the first token, so each loop
 * reads before it calls ScanToken.
 */
#include "compiler/frontend/source/SynPasSyn.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "compiler/frontend/source/SynPasSynTables.h"

namespace vel {
namespace {

using K = TTokenKind;

// The defaulted comparison lets whole token vectors be compared at once, and PrintTo makes a
// mismatch readable.
struct TTok {
  K Kind;
  std::string Text;
  bool operator==(const TTok&) const = default;
};

// The test library finds this by argument-dependent lookup, so it must stay in the same namespace
// as TTok.
void PrintTo(const TTok& t, std::ostream* os) {
  *os << static_cast<int>(t.Kind) << ":\"" << t.Text << "\"";
}

// Every token up to and including the end of text.
std::vector<TTok> Scan(TSynPasSyn& syn, std::string_view text) {
  std::vector<TTok> tokens;
  syn.LoadText(text, 0);
  // The guard turns a scanner that never reaches the end into a wrong list of 1000 tokens instead
  // of a hang. The end token is stored before the test for the end, so an empty text still gives
  // one tkNull entry.
  for (int guard = 0; guard < 1000; ++guard, syn.ScanToken()) {
    tokens.push_back({syn.CurrentTokenKind(), syn.CurrentTokenText()});
    if (syn.AtEnd()) break;
  }
  return tokens;
}

// A new scanner for each call keeps an open comment or asm block of one case from reaching the
// next.
std::vector<TTok> Scan(std::string_view text) {
  TSynPasSyn syn;
  return Scan(syn, text);
}

// Spaces and line breaks are tokens too, so the texts of a list joined together give back the
// input. A line break ends the token before it: a comment over three lines comes out as three
// comment tokens with tkSpace tokens between them.
TEST(SynPasSyn, SplitsEveryGroupOfTokens) {
  struct TCase {
    std::string_view In;
    std::vector<TTok> Out;
  };
  // Several cases turn on what follows. "1..5" must not become a float, so the number stops before
  // the two dots. "lbl:" with a line break or the end of text after the colon is one label, while
  // "x: y" gives a name and a symbol. "End1" and "end_" are names, since a keyword must match the
  // whole word. "10x5" counts as hex, just like "0x1F", and "1e+" is a float even without exponent
  // digits. A line comment is followed by an empty comment token.
  const TCase cases[] = {
      {"", {{K::tkNull, ""}}},
      {"a:=1;",
       {{K::tkIdentifier, "a"},
        {K::tkSymbol, ":="},
        {K::tkNumber, "1"},
        {K::tkSymbol, ";"},
        {K::tkNull, ""}}},
      {"ENDIF END End1 end_ BEGIN",
       {{K::tkIdentifier, "ENDIF"},
        {K::tkSpace, " "},
        {K::tkKey, "END"},
        {K::tkSpace, " "},
        {K::tkIdentifier, "End1"},
        {K::tkSpace, " "},
        {K::tkIdentifier, "end_"},
        {K::tkSpace, " "},
        {K::tkKey, "BEGIN"},
        {K::tkNull, ""}}},
      {"sfr at ILevel iv ydata",
       {{K::tkKey, "sfr"},
        {K::tkSpace, " "},
        {K::tkKey, "at"},
        {K::tkSpace, " "},
        {K::tkKey, "ILevel"},
        {K::tkSpace, " "},
        {K::tkKey, "iv"},
        {K::tkSpace, " "},
        {K::tkKey, "ydata"},
        {K::tkNull, ""}}},
      {"12 1.5 2e-3 0x1F 10x5 $FF $ %101 1e+",
       {{K::tkNumber, "12"},
        {K::tkSpace, " "},
        {K::tkFloat, "1.5"},
        {K::tkSpace, " "},
        {K::tkFloat, "2e-3"},
        {K::tkSpace, " "},
        {K::tkHex, "0x1F"},
        {K::tkSpace, " "},
        {K::tkHex, "10x5"},
        {K::tkSpace, " "},
        {K::tkHex, "$FF"},
        {K::tkSpace, " "},
        {K::tkHex, "$"},
        {K::tkSpace, " "},
        {K::tkBinary, "%101"},
        {K::tkSpace, " "},
        {K::tkFloat, "1e+"},
        {K::tkNull, ""}}},
      {"1..5 3-1",
       {{K::tkNumber, "1"},
        {K::tkSymbol, ".."},
        {K::tkNumber, "5"},
        {K::tkSpace, " "},
        {K::tkNumber, "3"},
        {K::tkSymbol, "-"},
        {K::tkNumber, "1"},
        {K::tkNull, ""}}},
      {"#$1F#13#", {{K::tkChar, "#$1F"}, {K::tkChar, "#13"}, {K::tkChar, "#"}, {K::tkNull, ""}}},
      {"'it''s' 'open\n",
       {{K::tkString, "'it''s'"},
        {K::tkSpace, " "},
        {K::tkString, "'open"},
        {K::tkSpace, "\n"},
        {K::tkNull, ""}}},
      {"lbl:\r\nx: y",
       {{K::tkLabel, "lbl:"},
        {K::tkSpace, "\r\n"},
        {K::tkIdentifier, "x"},
        {K::tkSymbol, ":"},
        {K::tkSpace, " "},
        {K::tkIdentifier, "y"},
        {K::tkNull, ""}}},
      {"done:", {{K::tkLabel, "done:"}, {K::tkNull, ""}}},
      {"\r \t\r\n\n",
       {{K::tkSpace, "\r"}, {K::tkSpace, " \t"}, {K::tkSpace, "\r\n"}, {K::tkSpace, "\n"}, {K::tkNull, ""}}},
      {"(.(a.)@@p<>q<=r>=s|\xE9",
       {{K::tkSymbol, "(."},
        {K::tkSymbol, "("},
        {K::tkIdentifier, "a"},
        {K::tkSymbol, ".)"},
        {K::tkSymbol, "@@"},
        {K::tkIdentifier, "p"},
        {K::tkSymbol, "<>"},
        {K::tkIdentifier, "q"},
        {K::tkSymbol, "<="},
        {K::tkIdentifier, "r"},
        {K::tkSymbol, ">="},
        {K::tkIdentifier, "s"},
        {K::tkUnknown, "|"},
        {K::tkUnknown, "\xE9"},
        {K::tkNull, ""}}},
      {"{a\nb\nc}x",
       {{K::tkComment, "{a"},
        {K::tkSpace, "\n"},
        {K::tkComment, "b"},
        {K::tkSpace, "\n"},
        {K::tkComment, "c}"},
        {K::tkIdentifier, "x"},
        {K::tkNull, ""}}},
      {"{$IFDEF\r\nX}",
       {{K::tkDirective, "{$IFDEF"}, {K::tkSpace, "\r\n"}, {K::tkDirective, "X}"}, {K::tkNull, ""}}},
      {"(*\n*)(* a *)",
       {{K::tkComment, "(*"},
        {K::tkSpace, "\n"},
        {K::tkComment, "*)"},
        {K::tkComment, "(* a *)"},
        {K::tkNull, ""}}},
      {"// end", {{K::tkComment, "// end"}, {K::tkComment, ""}, {K::tkNull, ""}}},
      {"x // c\ny",
       {{K::tkIdentifier, "x"},
        {K::tkSpace, " "},
        {K::tkComment, "// c"},
        {K::tkComment, ""},
        {K::tkSpace, "\n"},
        {K::tkIdentifier, "y"},
        {K::tkNull, ""}}},
  };
  for (const TCase& c : cases) {
    // Names the input in a failure message, as all cases share the one comparison below.
    SCOPED_TRACE(c.In);
    EXPECT_EQ(Scan(c.In), c.Out);
  }
}

TEST(SynPasSyn, FindsLinksAndMarkersInComments) {
  struct TCase {
    std::string_view In;
    std::vector<TTok> Out;
  };
  const TCase cases[] = {
      {"// see HTTPS://a.b/c x",
       {{K::tkComment, "// see "}, {K::tkHttp, "HTTPS://a.b/c"}, {K::tkComment, " x"}, {K::tkNull, ""}}},
      {"//img://p.png\ny",
       {{K::tkComment, "//"},
        {K::tkImg, "img://p.png"},
        {K::tkSpace, "\n"},
        {K::tkIdentifier, "y"},
        {K::tkNull, ""}}},
      {"//http://w\ny",
       {{K::tkComment, "//"},
        {K::tkHttp, "http://w"},
        {K::tkComment, ""},
        {K::tkSpace, "\n"},
        {K::tkIdentifier, "y"},
        {K::tkNull, ""}}},
      {"{ mac:x 'q' }",
       {{K::tkComment, "{ m"}, {K::tkAC, "ac:x"}, {K::tkComment, " 'q' }"}, {K::tkNull, ""}}},
      {"{see http://x}y",
       {{K::tkComment, "{see "},
        {K::tkHttp, "http://x"},
        {K::tkComment, "}"},
        {K::tkIdentifier, "y"},
        {K::tkNull, ""}}},
      {"{$R http://x\n}",
       {{K::tkDirective, "{$R "},
        {K::tkHttp, "http://x"},
        {K::tkSpace, "\n"},
        {K::tkDirective, "}"},
        {K::tkNull, ""}}},
      {"(* http://x *)", {{K::tkComment, "(* http://x *)"}, {K::tkNull, ""}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(Scan(c.In), c.Out);
  }
}

TEST(SynPasSyn, ReportsAsmBlockTokensAsAsm) {
  // Inside the block even the Pascal operator word "and" is reported as tkAsm. Only comments,
  // spaces and the closing "end" keep their own kinds, and after "end" the semicolon is an
  // ordinary symbol again.
  EXPECT_EQ(Scan("asm mov and {c} end;"), (std::vector<TTok>{{K::tkKey, "asm"},
                                                             {K::tkSpace, " "},
                                                             {K::tkAsm, "mov"},
                                                             {K::tkSpace, " "},
                                                             {K::tkAsm, "and"},
                                                             {K::tkSpace, " "},
                                                             {K::tkComment, "{c}"},
                                                             {K::tkSpace, " "},
                                                             {K::tkKey, "end"},
                                                             {K::tkSymbol, ";"},
                                                             {K::tkNull, ""}}));
  // Comments of every form inside the block return to it, a marker at a line end included.
  EXPECT_EQ(Scan("asm\n(* a *){$D}// img://p\nnop\nend"), (std::vector<TTok>{{K::tkKey, "asm"},
                                                                             {K::tkSpace, "\n"},
                                                                             {K::tkComment, "(* a *)"},
                                                                             {K::tkDirective, "{$D}"},
                                                                             {K::tkComment, "// "},
                                                                             {K::tkImg, "img://p"},
                                                                             {K::tkSpace, "\n"},
                                                                             {K::tkAsm, "nop"},
                                                                             {K::tkSpace, "\n"},
                                                                             {K::tkKey, "end"},
                                                                             {K::tkNull, ""}}));
}

TEST(SynPasSyn, ClauseKeywordsDependOnTheRange) {
  // The same word is tested on both sides of the semicolon: the first "read" lies within the
  // property clause and is a keyword, the second comes after the clause has ended and is a plain
  // name.
  EXPECT_EQ(Scan("property P read F;read"), (std::vector<TTok>{{K::tkKey, "property"},
                                                               {K::tkSpace, " "},
                                                               {K::tkIdentifier, "P"},
                                                               {K::tkSpace, " "},
                                                               {K::tkKey, "read"},
                                                               {K::tkSpace, " "},
                                                               {K::tkIdentifier, "F"},
                                                               {K::tkSymbol, ";"},
                                                               {K::tkIdentifier, "read"},
                                                               {K::tkNull, ""}}));
  // Both "name" and "index" count here because the exports clause is still open when they are
  // reached.
  EXPECT_EQ(Scan("exports X name index"), (std::vector<TTok>{{K::tkKey, "exports"},
                                                             {K::tkSpace, " "},
                                                             {K::tkIdentifier, "X"},
                                                             {K::tkSpace, " "},
                                                             {K::tkKey, "name"},
                                                             {K::tkSpace, " "},
                                                             {K::tkKey, "index"},
                                                             {K::tkNull, ""}}));
}

TEST(SynPasSyn, DialectLevelAndPackageSourceGateKeywords) {
  TSynPasSyn syn;
  int changes = 0;
  syn.OnChange = [&] { ++changes; };
  // Runs before any setter is called, so it shows that the default level knows "Stdcall". Entry 0
  // is the first token.
  EXPECT_EQ(Scan(syn, "Stdcall package")[0].Kind, K::tkKey);
  syn.SetDialectLevel(0);
  EXPECT_FALSE(syn.PackageSource());
  // At level 0 "//" does not start a comment, so the two slashes are separate symbols and the
  // words after them are scanned as code, where neither is a keyword.
  EXPECT_EQ(Scan(syn, "//Stdcall package"), (std::vector<TTok>{{K::tkSymbol, "/"},
                                                               {K::tkSymbol, "/"},
                                                               {K::tkIdentifier, "Stdcall"},
                                                               {K::tkSpace, " "},
                                                               {K::tkIdentifier, "package"},
                                                               {K::tkNull, ""}}));
  syn.SetPackageSource(true);
  // Turning package source on also moves the dialect level, here to 2, although only
  // SetDialectLevel(0) was called before.
  EXPECT_EQ(syn.DialectLevel(), 2);
  // Spaces count as entries, so index 4 is "overload", which remains a plain name at this level.
  EXPECT_EQ(Scan(syn, "package Dispid overload")[4].Kind, K::tkIdentifier);
  // One notice for each setter call: SetPackageSource gives a single one even though the level
  // moves with it.
  EXPECT_EQ(changes, 2);
}

TEST(SynPasSyn, MarksTheBlockKindOfFoldKeywords) {
  TSynPasSyn syn;
  // The words form no valid program. The block kind is read off each keyword alone, so nothing has
  // to be balanced, and the name "x" gives bkNone.
  syn.LoadText("Begin repeat until record case x end asm", 0);
  std::vector<TBlockKind> kinds;
  for (; !syn.AtEnd(); syn.ScanToken())
    if (syn.CurrentTokenKind() != K::tkSpace) kinds.push_back(syn.CurrentBlockKind());
  EXPECT_EQ(kinds, (std::vector<TBlockKind>{TBlockKind::bkBegin, TBlockKind::bkRepeat, TBlockKind::bkUntil,
                                            TBlockKind::bkRecord, TBlockKind::bkCase, TBlockKind::bkNone,
                                            TBlockKind::bkEnd, TBlockKind::bkAsm}));
}

TEST(SynPasSyn, RangeCarriesAcrossTexts) {
  TSynPasSyn syn;
  syn.LoadText("{ open", 0);
  syn.ScanToken();
  // The scan has reached the end of the text with the brace still open, and this state is what the
  // next LoadText starts from.
  EXPECT_EQ(syn.RangeState(), static_cast<uint8_t>(TRangeState::rsBor));
  syn.LoadText("still } x", 1);
  // No ScanToken is needed, since LoadText has scanned the first token itself. It goes on with the
  // comment from the text before, up to the closing brace.
  EXPECT_EQ(syn.CurrentTokenKind(), K::tkComment);
  EXPECT_EQ(syn.CurrentTokenText(), "still }");
  syn.ResetRangeState();
  syn.LoadText("{", 2);
  syn.ScanToken();
  // The reset must come before LoadText, which scans the first token in the current range. Without
  // it, the "x" below would be read as part of the comment opened by "{".
  syn.ResetRangeState();
  syn.LoadText("x", 3);
  EXPECT_EQ(syn.CurrentTokenKind(), K::tkIdentifier);
}

TEST(SynPasSyn, GivesEachKindItsAttribute) {
  TSynPasSyn syn;
  // Stops the test on a wrong count, because the lines below index the list up to 16.
  ASSERT_EQ(syn.AttrCount(), 17);
  EXPECT_EQ(syn.Attribute(0).Name(), "Assembler");
  EXPECT_EQ(syn.Attribute(16).Name(), "Label");
  EXPECT_EQ(syn.KeyAttri.Style(), TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(syn.HttpAttri.Style(), (TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline}));
  EXPECT_EQ(syn.DefaultAttribute(9), &syn.HttpAttri);
  EXPECT_EQ(syn.DefaultAttribute(11), &syn.ImgAttri);
  EXPECT_EQ(syn.DefaultAttribute(12), &syn.ACAttri);
  // A number without a default attribute gives null, so callers must be ready for it.
  EXPECT_EQ(syn.DefaultAttribute(6), nullptr);

  struct TCase {
    std::string_view In;
    const TSynHighlighterAttributes* Attr;
  };
  // The expected values are addresses of the attributes inside syn, so the comparison asks for the
  // very same object and not for one with equal settings. At the end of text there is no
  // attribute, hence null for the empty input.
  const TCase cases[] = {{"x", &syn.IdentifierAttri}, {"|", &syn.SymbolAttri},  {"{$X}", &syn.DirectiveAttri},
                         {"#1", &syn.CharAttri},      {"1.0", &syn.FloatAttri}, {"", nullptr}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    syn.LoadText(c.In, 0);
    EXPECT_EQ(syn.KindAttribute(), c.Attr);
  }

  int changes = 0;
  syn.OnChange = [&] { ++changes; };
  syn.CommentAttri.SetForeground(0x808080);
  // Setting the same colour again must not give a notice. The count of 2 below comes from the
  // first call and from Assign.
  syn.CommentAttri.SetForeground(0x808080);
  syn.StringAttri.Assign(syn.CommentAttri);
  EXPECT_EQ(syn.StringAttri.Foreground(), 0x808080);
  EXPECT_EQ(changes, 2);
}

TEST(SynPasSyn, SampleTextScansToTheEnd) {
  TSynPasSyn syn;
  const std::string sample = syn.SampleText();
  std::string joined;
  syn.LoadText(sample, 0);
  // No byte may be lost or doubled: the token texts must add up to the sample exactly. An early
  // stop would also show here as a shorter text.
  for (; !syn.AtEnd(); syn.ScanToken()) joined += syn.CurrentTokenText();
  EXPECT_EQ(joined, sample);
  EXPECT_TRUE(syn.WordChars()['_']);
  // The table is indexed by byte value, and bytes above 127 are not all alike: 0xC0 belongs to
  // words, 0xD7 does not.
  EXPECT_TRUE(syn.WordChars()[0xC0]);
  EXPECT_FALSE(syn.WordChars()[0xD7]);
}

// Each keyword that always counts is found in any case; one more letter makes it a plain name.
TEST(SynPasSyn, FindsEveryUnconditionalKeyword) {
  int checked = 0;
  for (const TPasKeyword& k : PasKeywords) {
    // The other keywords depend on settings or on the range, so a lone word in a new scanner would
    // not prove anything about them.
    if (k.Cond != TKeywordCond::kcAlways) continue;
    SCOPED_TRACE(k.Word);
    std::string lower(k.Word);
    std::string upper(k.Word);
    // The cast to unsigned char is needed because tolower and toupper are undefined for negative
    // values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& word : {lower, upper}) EXPECT_EQ(Scan(word).front(), (TTok{K::tkKey, word}));
    // For "end" this scans "endq", which must not match on its first letters. The check relies on
    // no keyword being another one with "q" added.
    EXPECT_EQ(Scan(lower + "q").front(), (TTok{K::tkIdentifier, lower + "q"}));
    ++checked;
  }
  // Without a lower bound, a table that had lost its entries would let the loop pass without
  // checking a thing.
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace vel
