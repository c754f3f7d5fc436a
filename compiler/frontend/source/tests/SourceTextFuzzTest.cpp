// Deterministic random sources through the preprocessor, the tokenizer, the token window and the
// uses scanner: bad input may raise the preprocessor's errors, nothing may crash or hang.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/source/PppLexer.h"
#include "compiler/frontend/source/PppState.h"
#include "compiler/frontend/source/Preprocessor.h"
#include "compiler/frontend/source/UsesScanner.h"
#include "compiler/frontend/symbols/Symbol.h"

namespace vel {
namespace {

// Openers and closers stand here as separate pieces, so random joins give unclosed directives,
// comments and strings as well as whole ones. The entries must number exactly 48: with fewer, the
// array would be filled up with empty pieces.
constexpr std::array<std::string_view, 48> kPieces{
    "{$ifdef A}", "{$IFNDEF b}", "{$else}",
    "{$endif}",   "{$define A}", "{$undef A}",
    "{$I x.inc}", "{$I+}",       "(*$ifdef A*)",
    "{$",         "{$R+}",       "{",
    "}",          "(*",          "*)",
    "//",         "'",           "''",
    "\r\n",       "\n",          "\r",
    "\t",         " ",           "asm",
    "end",        "begin",       "unit",
    "program",    "uses",        ",",
    ";",          "(",           "http://",
    "img://",     "ac:",         "0x1F",
    "1..2",       "2e-3",        "$",
    "%10",        "#$1",         "label:",
    "property",   "read",        "absolute",
    "//:ps:a",    "//:pe:a",     "x",
};

// The generator comes by reference, so each call moves it on and the next case gets another
// source. A seed repeats its sources only under the same standard library, because the standard
// leaves the algorithm of uniform_int_distribution open.
std::string RandomSource(std::mt19937& rng) {
  std::string s;
  const int pieces = std::uniform_int_distribution<int>(0, 60)(rng);
  for (int i = 0; i < pieces; ++i) {
    if (rng() % 5 == 0)
      s += static_cast<char>(rng());  // any byte, the zero byte included
    else
      s += kPieces[rng() % kPieces.size()];
  }
  return s;
}

void CheckTokenizer(std::string_view text) {
  TSynPasSyn syn;
  syn.LoadText(text, 0);
  std::string joined;
  int emptyRun = 0;
  for (std::size_t steps = 0; !syn.AtEnd(); syn.ScanToken()) {
    // Each non-empty token uses up at least one byte and at most one empty token may follow it, so
    // 3 bytes need about 7 steps and are allowed 10.
    ASSERT_LE(++steps, 2 * text.size() + 4) << "no progress";
    const std::string t = syn.CurrentTokenText();
    emptyRun = t.empty() ? emptyRun + 1 : 0;
    // One empty token is legal, such as the empty comment after a line comment; two in a row mean
    // the scanner stands still.
    ASSERT_LE(emptyRun, 1);
    joined += t;
  }
  // A zero byte ends the text for the tokenizer. Without one, find gives npos and substr keeps the
  // whole text.
  EXPECT_EQ(joined, text.substr(0, text.find('\0')));
}

void CheckWindow(std::string_view text) {
  TPascalParser parser;
  parser.onDirective = [](const std::string&, int32_t) {};
  parser.OnIncludedLine = [](const std::string&, int32_t) {};
  parser.LoadText(text, 0);
  parser.Reset();
  int32_t lastPosition = 0;
  for (std::size_t steps = 0; parser.Tokens(1).Kind != TTokenKind::tkNull; parser.NextToken(true)) {
    ASSERT_LE(++steps, text.size() + 4) << "no progress";
    const TToken& t = parser.Tokens(1);
    // Positions may repeat but must not go back, while lines and columns count from 1.
    ASSERT_GE(t.Position, lastPosition);
    ASSERT_GE(t.Line, 1);
    ASSERT_GE(t.Column, 1);
    lastPosition = t.Position;
  }
}

void CheckUsesScanner(std::string_view text) {
  TUsesScanner scanner;
  scanner.Execute(text);
  for (int i = 0; i < scanner.Uses.Count(); ++i) {
    const auto* s = static_cast<const TSymbol*>(scanner.Uses.Objects(i));
    ASSERT_FALSE(s->Name.empty());
    ASSERT_LE(s->Name.size(), 255u);
    ASSERT_GE(s->DeclLine, 1);
    ASSERT_GE(s->DeclColumn, 1);
  }
}

TEST(SourceTextFuzz, RandomSourcesNeverCrashOrHang) {
  for (uint32_t seed : {1u, 7u, 99u, 2026u}) {
    std::mt19937 rng(seed);
    for (int n = 0; n < 1500; ++n) {
      const std::string source = RandomSource(rng);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " case " << n);
      TPascalPreprocessor pp;
      pp.AddDefine("b");
      // Starts as the raw source, so that the checks below still have a text when Process throws.
      std::string text = source;
      try {
        pp.Process(source);
        text = pp.ResultText;
        // With no include marker in the result, directives must be replaced at equal length and
        // with line breaks and tabs kept, so that positions still match the source.
        if (text.find("//:ps:") == std::string::npos) {
          ASSERT_EQ(text.size(), source.size());
          for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] == '\n' || source[i] == '\r' || source[i] == '\t') {
              ASSERT_EQ(text[i], source[i]);
            }
          }
        }
      } catch (const EPppLexerError& e) {
        ASSERT_EQ(std::string_view(e.what()).substr(0, 7), "(Line: ");
        ASSERT_TRUE(pp.ResultText.empty());
      }
      CheckTokenizer(source);
      CheckTokenizer(text);
      CheckWindow(text);
      CheckUsesScanner(source);
      CheckUsesScanner(text);
      // A failed ASSERT in a helper leaves only that helper, so the loop has to look for it here.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SourceTextFuzz, DeepConditionalNestingNeedsNoDeepRecursion) {
  constexpr int depth = 100000;
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "{$ifdef A}";
    close += "{$endif}";
  }
  TPascalPreprocessor pp;
  pp.AddDefine("A");
  // A is defined, so each level is open and "x" is reached. The result must hold 1000000 + 1 +
  // 800000 bytes.
  pp.Process(open + "x" + close);
  EXPECT_EQ(pp.ResultText.size(), open.size() + 1 + close.size());
  EXPECT_THROW(pp.Process(open), EPppLexerError);
}

}  // namespace
}  // namespace vel
