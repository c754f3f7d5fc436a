/*
 * Tests TPascalPreprocessor from plain text to spliced include files, with one test for the scope
 * stack of TSimplePppState. The first tests run table cases and check that consumed text becomes
 * blanks, so lines and columns stay put. The PreprocessorIncludes fixture writes small files to a
 * temporary folder and checks lookup order, include markers, error lines and the nesting limit.
 * The last test feeds the result to TPascalParser and uses the markers to find each token's
 * original file and line.
 */
#include "compiler/frontend/source/Preprocessor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "compiler/frontend/source/PascalParser.h"
#include "compiler/frontend/source/PppLexer.h"
#include "compiler/frontend/source/PppState.h"
#include "platform/Text.h"

namespace vel {
namespace {

// Blanking keeps every byte's line and column: same length, line breaks and tabs in place, and
// every other byte either kept or turned into a blank.
void ExpectSameLayout(std::string_view in, std::string_view out) {
  // The sizes have to match first, since the loop indexes both texts. A failed ASSERT leaves only
  // this helper, so the caller goes on with its next table case.
  ASSERT_EQ(in.size(), out.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\n' || in[i] == '\r' || in[i] == '\t')
      ASSERT_EQ(out[i], in[i]) << "at " << i;
    else
      ASSERT_TRUE(out[i] == in[i] || out[i] == ' ') << "at " << i;
  }
}

// A new preprocessor for each call keeps the defines of one table case out of the next.
std::string Preprocess(std::string_view text, std::vector<std::string> defines = {}) {
  TPascalPreprocessor pp;
  for (const std::string& d : defines) pp.AddDefine(d);
  pp.Process(text);
  return pp.ResultText;
}

TEST(Preprocessor, EvaluatesDirectivesAndBlanksWhatItConsumes) {
  auto sp = [](std::size_t n) { return std::string(n, ' '); };
  struct TCase {
    const char* Name;
    std::string In;
    std::vector<std::string> Defines;
    std::string Out;
  };
  // The blank counts are the lengths of the consumed pieces. In "ifdef true", "{$IFDEF A}" gives
  // 10, and "{$ELSE}", y and "{$ENDIF}" give 7 + 1 + 8 = 16. In the nested case the inner $ELSE
  // has to be matched with the skipped inner $IFDEF; taken for the outer one, it would let the 2
  // through.
  const TCase cases[] = {
      {"plain text", "x := 'a{b}' + y;\r\n", {}, "x := 'a{b}' + y;\r\n"},
      {"comments blanked", "a{x\ny}b(*c*)d//e\nf", {}, "a  \n  b" + sp(5) + "d" + sp(3) + "\nf"},
      {"ifdef true", "{$IFDEF A}x{$ELSE}y{$ENDIF}", {"A"}, sp(10) + "x" + sp(16)},
      {"ifdef false", "{$IFDEF A}x{$ELSE}y{$ENDIF}", {}, sp(18) + "y" + sp(8)},
      {"ifndef", "{$ifndef A}x{$endif}", {}, sp(11) + "x" + sp(8)},
      {"names ignore case", "{$ifdef cpu}x{$endif}", {"CPU"}, sp(12) + "x" + sp(8)},
      {"nested in skipped then, else holds a conditional",
       "{$IFDEF A}{$IFDEF B}1{$ELSE}2{$ENDIF}\n3{$ELSE}{$IFNDEF B}4{$ENDIF}5{$ENDIF}",
       {},
       sp(37) + "\n" + sp(19) + "4" + sp(8) + "5" + sp(8)},
      {"define and undef",
       "{$define X}{$ifdef X}a{$endif}{$undef X}{$ifdef X}b{$endif}",
       {},
       sp(21) + "a" + sp(37)},
      {"undef of a given define", "{$undef P16}{$ifdef P16}a{$endif}", {"P16"}, sp(33)},
      {"i/o switch kept", "{$I+}{$I-}", {}, "{$I+}{$I-}"},
      {"unknown directive kept", "{$R+}(*$MODE x*)", {}, "{$R+}(*$MODE x*)"},
      {"endif with remark, paren form", "{$ifdef A}x(*$ENDIF A *)y", {"A"}, sp(10) + "x" + sp(13) + "y"},
      {"comment opener inside a string", "s := '{(*//';", {}, "s := '{(*//';"},
      {"multi-line skip keeps line breaks",
       "{$ifdef Z}\r\nline\r\n{$endif}",
       {},
       sp(10) + "\r\n" + sp(4) + "\r\n" + sp(8)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string out = Preprocess(c.In, c.Defines);
    EXPECT_EQ(out, c.Out);
    ExpectSameLayout(c.In, out);
  }
}

TEST(Preprocessor, ReportsBadInputWithLineNumbers) {
  struct TCase {
    std::string_view In;
    std::string_view Error;
  };
  const TCase cases[] = {
      {"a\nx := 'abc\n", "(Line: 2): String not terminated"},
      {"x := 'abc", "(Line: 1): String not terminated"},
      {"{$ifdef A}\nx\n", "(Line: 3): $ENDIF expected"},
      {"{$ifndef A}x{$else}y", "(Line: 1): $ENDIF expected"},
      {"{$ifdef A}{$else}{$else}{$endif}", "(Line: 1): $ENDIF expected"},
      {"{$I \"abc}", "(Line: 1): Unterminated string"},
      {"\n{$I abc", "(Line: 2): Unterminated string"},
      {"{$I }", "(Line: 1): Include file name missing"},
      {"\n\n{$I no_such_file.inc}", "(Line: 3): File: no_such_file.inc not found"},
      {"a\n{$ELSE}\nb", "(Line: 2): $ELSE without $IFDEF"},
      {"{$ifdef A}{$endif}\n{$endif}\nrest", "(Line: 2): $ENDIF without $IFDEF"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    TPascalPreprocessor pp;
    // The old value shows that a failed Process leaves an empty result, neither earlier text nor
    // partial output.
    pp.ResultText = "stale";
    try {
      pp.Process(c.In);
      ADD_FAILURE() << "no error";
    } catch (const EPppLexerError& e) {
      EXPECT_EQ(e.what(), c.Error);
    }
    EXPECT_EQ(pp.ResultText, "");
  }
}

TEST(Preprocessor, SourceDirectivesDoNotOutliveOneProcess) {
  TPascalPreprocessor pp;
  // Names are trimmed, a repeat that differs only in case is ignored, and a blank name is dropped,
  // so one define remains.
  pp.AddDefine("  MCU  ");
  pp.AddDefine("mcu");
  pp.AddDefine(" ");
  ASSERT_EQ(pp.Defines.Count(), 1);
  EXPECT_EQ(pp.Defines[0], "MCU");

  pp.Process("{$undef MCU}{$define LOCAL}");
  // Each run starts again from Defines: MCU is back although the first run undefined it, and LOCAL
  // is gone.
  pp.Process("{$ifdef MCU}a{$endif}{$ifdef LOCAL}b{$endif}");
  // Trim is needed because the consumed directives leave blanks on both sides of the a.
  EXPECT_EQ(Trim(pp.ResultText), "a");
}

TEST(PppState, UndefineHidesLowerScopesAndPopStopsAtTheLast) {
  TSimplePppState state(17);
  state.Define("X");
  state.PushScope();
  EXPECT_TRUE(state.IsDefined("x"));
  // The undefine is noted in the upper scope only, so popping that scope brings X back. The next
  // pop would remove the last scope and has to throw.
  state.Undefine("X");
  EXPECT_FALSE(state.IsDefined("X"));
  state.PopScope();
  EXPECT_TRUE(state.IsDefined("X"));
  try {
    state.PopScope();
    ADD_FAILURE() << "no error";
  } catch (const EPppState& e) {
    EXPECT_STREQ(e.what(), "Internal error: PPP State stack underflow");
  }
}

// Include files in a temporary folder.
class PreprocessorIncludes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    FDir = std::filesystem::temp_directory_path() / ("vel_ppinc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FDir / "sub");
    Pp.IncludePaths.Add(FDir.string() + "/");
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  void Write(const std::string& name, std::string_view text) {
    ASSERT_TRUE(WriteFileBytes((FDir / name).string(), text));
  }
  // Returns the message, or "no error" when nothing was thrown, so a missing error fails the
  // caller's comparison with readable text.
  std::string ProcessError(std::string_view text) {
    try {
      Pp.Process(text);
    } catch (const EPppLexerError& e) {
      return e.what();
    }
    return "no error";
  }

  std::filesystem::path FDir;
  TPascalPreprocessor Pp;
};

TEST_F(PreprocessorIncludes, SplicesTheFileBetweenMarkers) {
  Write("a.inc", "{$define FROM_A}a1\r\na2");
  std::vector<std::pair<int32_t, int32_t>> events;
  Pp.OnIncludeFile = [&](int32_t line, int32_t lines) { events.emplace_back(line, lines); };
  // The second include spells the name in capitals: the file is still found, and its markers
  // repeat the name as the directive wrote it. FROM_A, defined inside the file, stays defined in
  // the text after it.
  Pp.Process("x\r\n{$I a.inc} tail\r\n{$ifdef FROM_A}y{$endif}{$include A.INC}");
  const std::string a = std::string(16, ' ') + "a1\r\na2";
  // The opening marker stands where the directive stood, the file's text gets lines of its own,
  // and the rest of the directive's line follows the closing marker.
  EXPECT_EQ(Pp.ResultText, "x\r\n//:ps:a.inc\r\n" + a + "\r\n//:pe:a.inc tail\r\n" + std::string(15, ' ') +
                               "y" + std::string(8, ' ') + "//:ps:A.INC\r\n" + a + "\r\n//:pe:A.INC");
  ASSERT_EQ(events.size(), 2u);
  // The first number is the directive's line in the main source, so the second include reports 3
  // despite the lines already spliced in. The second number is 1 for a file with a single line
  // break.
  EXPECT_EQ(events[0], std::make_pair(2, 1));
  EXPECT_EQ(events[1], std::make_pair(3, 1));
}

TEST_F(PreprocessorIncludes, ResolvesFoldersCaseAndBackslashes) {
  Write("sub/Deep.inc", "deep");
  // Without search paths only BaseFolder can lead to the file. The quotes are dropped, the
  // backslash works as a folder separator, and both parts of the name match regardless of case.
  Pp.IncludePaths.Clear();
  Pp.BaseFolder = FDir.string() + "/";
  Pp.Process("{$I \"SUB\\deep.INC\"}");
  EXPECT_EQ(Pp.ResultText, "//:ps:SUB\\deep.INC\r\ndeep\r\n//:pe:SUB\\deep.INC");
}

TEST_F(PreprocessorIncludes, SearchFoldersComeBeforeTheNameAsWritten) {
  Write("same.inc", "folder");
  Write("sub/same.inc", "sub");
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The name as written would now find the copy in "sub", so the text "folder" proves that the
  // search path came first. The working folder belongs to the whole process and is put back before
  // the check.
  std::filesystem::current_path(FDir / "sub");
  Pp.Process("{$I same.inc}");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(Pp.ResultText, "//:ps:same.inc\r\nfolder\r\n//:pe:same.inc");
}

// The last include folder is tried after the search folders, before the name as written.
TEST_F(PreprocessorIncludes, LastIncludeFolderFollowsTheSearchFolders) {
  Write("both.inc", "folder");
  Write("sub/Both.inc", "last");
  Write("sub/last.inc", "only");
  Pp.LastIncludeFolder = (FDir / "sub").string() + "/";
  Pp.Process("{$I both.inc}{$I LAST.inc}");
  // No line break is added after a closing marker, so the next opening marker follows it directly.
  EXPECT_EQ(Pp.ResultText,
            "//:ps:both.inc\r\nfolder\r\n//:pe:both.inc//:ps:LAST.inc\r\nonly\r\n//:pe:LAST.inc");
}

TEST_F(PreprocessorIncludes, ErrorsInsideAnIncludeCarryTheFilesOwnLine) {
  Write("bad.inc", "ok\r\n{$ifdef X}\r\n");
  EXPECT_EQ(ProcessError("\r\n\r\n\r\n{$I bad.inc}"), "(Line: 3): $ENDIF expected");
  Write("stray.inc", "a\n{$endif}\nlost");
  // Conditionals are matched within one file: the $endif in stray.inc may not close the $ifdef Q
  // that is open around the include.
  EXPECT_EQ(ProcessError("{$ifdef Q}{$else}{$I stray.inc}{$endif}"), "(Line: 2): $ENDIF without $IFDEF");
}

TEST_F(PreprocessorIncludes, SelfInclusionIsAnErrorNotEndlessRecursion) {
  Write("self.inc", "x{$I self.inc}");
  EXPECT_EQ(ProcessError("{$I self.inc}"), "(Line: 1): Include files nested more than 32 deep: self.inc");
  Write("ping.inc", "\n{$I pong.inc}");
  Write("pong.inc", "{$I ping.inc}");
  EXPECT_EQ(ProcessError("{$I ping.inc}"), "(Line: 1): Include files nested more than 32 deep: ping.inc");
  // A guarded self-inclusion ends by itself.
  Write("guard.inc", "{$ifndef G}{$define G}Q7{$I guard.inc}{$endif}");
  Pp.Process("{$I guard.inc}");
  const std::size_t first = Pp.ResultText.find("Q7");
  EXPECT_NE(first, std::string::npos);
  // On the second pass G is defined, so the text and the include inside the conditional are both
  // skipped, and Q7 appears just once.
  EXPECT_EQ(Pp.ResultText.find("Q7", first + 1), std::string::npos);
}

// The token window's include markers map lines of the preprocessed text back to the file.
TEST_F(PreprocessorIncludes, MarkersMapLinesBackToTheIncludedFile) {
  Write("inner.inc", "const\r\n  Inner = 1;");
  Pp.Process("unit U;\r\n{$I inner.inc}\r\nvar Outer: byte;");

  TPascalParser parser;
  struct TFrame {
    std::string File;
    int32_t MarkerLine;
  };
  std::vector<TFrame> stack;
  int32_t mainOffset = 0;  // lines the include added to the main text
  parser.OnIncludedLine = [&](const std::string& text, TPosition pos) {
    const int32_t line = PositionLine(pos);
    EXPECT_EQ(PositionColumn(pos), 0);
    if (text.starts_with("//:ps:")) {
      stack.push_back({text.substr(6), line});
    } else if (text.starts_with("//:pe:")) {
      mainOffset += line - stack.back().MarkerLine;
      stack.pop_back();
    }
  };
  parser.LoadText(Pp.ResultText, 0);
  parser.Reset();
  std::vector<std::string> where;
  for (; parser.Tokens(1).Kind != TTokenKind::tkNull; parser.NextToken(true)) {
    const TToken& t = parser.Tokens(1);
    if (t.Text == "Inner" || t.Text == "Outer" || t.Text == "U")
      where.push_back(t.Text + "@" + (stack.empty() ? "main" : stack.back().File) + ":" +
                      std::to_string(stack.empty() ? t.Line - mainOffset : t.Line - stack.back().MarkerLine) +
                      ":" + std::to_string(t.Column));
  }
  EXPECT_EQ(where, (std::vector<std::string>{"U@main:1:6", "Inner@inner.inc:2:3", "Outer@main:3:5"}));
}

}  // namespace
}  // namespace vel
