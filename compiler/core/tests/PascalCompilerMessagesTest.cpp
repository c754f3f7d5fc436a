/*
 * Checks how calls to Error and the Hint family become message records. A call passes a short
 * number, a packed position and texts, and the finished record reaches the fixture through a
 * callback that collects it. Error numbers are shifted by 300 and hint numbers by 1000. Errors are
 * delivered until a cap is reached, while hints need a callback of their own.
 */
#include <gtest/gtest.h>

#include "compiler/core/tests/CompilerFixture.h"

namespace vel::test {
namespace {

class TMessages : public ::testing::Test {
 protected:
  TMessages() {
    Compiler.SetFileName("/work/src/main.vrsc");
    // The record is copied because the unique_ptr destroys it when the callback returns.
    Compiler.SetOnMessage([this](std::unique_ptr<TErrorStructure> record) { Records.push_back(*record); });
  }

  TTestCompiler Compiler;
  std::vector<TErrorStructure> Records;
};

TEST_F(TMessages, ErrorRecordsCarryNumberPositionFileAndText) {
  // Error returns the number it was given, while the record holds 314. Directories are stripped
  // from the reported file name, whether it comes from SetFileName or from the call.
  EXPECT_EQ(Compiler.Error(14, PackPosition(7, 12), "x", "other.vrsc"), 14);
  EXPECT_EQ(Compiler.Error(3, PackPosition(2, 1), "y", "", "/elsewhere/inc.pld"), 3);
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[0].Number, 314);
  EXPECT_EQ(Records[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Records[0].Line, 7);
  EXPECT_EQ(Records[0].Column, 12);
  EXPECT_EQ(Records[0].FileName, "main.vrsc");
  EXPECT_EQ(Records[0].Text, "Identifier \"x\" has been already declared in \"other.vrsc\"");
  EXPECT_EQ(Records[1].FileName, "inc.pld");
  EXPECT_EQ(Compiler.GetErrorCount(), 2);
}

TEST_F(TMessages, OnlyNinetyNineErrorsAreReported) {
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(Compiler.Error(63, 0), 63);
  // From the hundredth error on, the call returns 0 and delivers nothing, yet the count goes on:
  // 99 + 2 is 101.
  EXPECT_EQ(Compiler.Error(63, 0), 0);
  EXPECT_EQ(Compiler.Error(63, 0), 0);
  EXPECT_EQ(Records.size(), 99u);
  EXPECT_EQ(Compiler.GetErrorCount(), 101);
}

TEST_F(TMessages, PreprocessorErrorTakesItsLineFromTheText) {
  struct TCase {
    std::string_view Text;
    int32_t Line;
  };
  constexpr TCase cases[] = {
      {"(Line: 12): Unterminated conditional", 12},
      {"no line here", 1},
      {"(Line: x): bad", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Records.clear();
    // The position passed here is not used. The line comes from the text, or is 1 when no number
    // can be read, and the column is 1.
    Compiler.Error(32, PackPosition(40, 9), c.Text);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Number, 332);
    EXPECT_EQ(Records[0].Line, c.Line);
    EXPECT_EQ(Records[0].Column, 1);
    EXPECT_EQ(Records[0].Text, "Preprocessor Error: \"" + std::string(c.Text) + "\"");
  }
}

TEST_F(TMessages, HintsNeedTheHintGate) {
  // Without OnHint the hint is dropped and 0 returned, but it is still counted.
  EXPECT_EQ(Compiler.Hint(15, PackPosition(1, 1), "u.vrsc"), 0);
  EXPECT_TRUE(Records.empty());
  EXPECT_EQ(Compiler.HintCount, 1);

  Compiler.OnHint = Compiler.OnMessage;
  Compiler.Hint(15, PackPosition(3, 4), "u.vrsc");
  // Number 8 reads as a warning in its text although its kind is still Hint.
  Compiler.Hint(8, PackPosition(5, 6));
  Compiler.HintAtLine(21, "Org text", "", 9);
  ASSERT_EQ(Records.size(), 3u);
  EXPECT_EQ(Records[0].Number, 1015);
  EXPECT_EQ(Records[0].Kind, TMessageKind::Hint);
  EXPECT_EQ(Records[0].Text, "Hint: Compiling unit \"u.vrsc\"");
  EXPECT_EQ(Records[1].Number, 1008);
  EXPECT_EQ(Records[1].Kind, TMessageKind::Hint);
  EXPECT_EQ(Records[1].Text, "Warning: Infinite loop");
  EXPECT_EQ(Records[2].Line, 9);
  EXPECT_EQ(Records[2].Column, 0);
  EXPECT_EQ(Records[2].Text, "Hint: Org text");
  EXPECT_EQ(Compiler.HintCount, 3);  // HintAtLine does not count

  // The switch silences both calls below even though OnHint is set, so the records stay at three.
  Compiler.HintsOff = true;
  Compiler.HintIfEnabled(8, 0);
  Compiler.HintAtLine(8, "", "", 1);
  EXPECT_EQ(Records.size(), 3u);
}

}  // namespace
}  // namespace vel::test
