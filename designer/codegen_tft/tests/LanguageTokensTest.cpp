// The Pascal tokens: the touch controller's set-up routines are procedures for a TSC2006 only.
#include "designer/codegen_tft/TFTLanguageTokens.h"
#include "designer/codegen_tft/tests/TftFixture.h"

namespace vel::designer::testing {
namespace {

// Pins the keyword and the tail that MakePascalTokens gives the touch set-up routines. The
// parameterised test opens a project with the touch controller of the case and passes its board
// on. A last test passes no board and expects the function form.
struct TTokensCase {
  const char* Touch;
  const char* Keyword;
  const char* Tail;
};

class LanguageTokens : public TftFixture, public ::testing::WithParamInterface<TTokensCase> {};

TEST_P(LanguageTokens, RoutinesFollowTheTouchController) {
  OpenProject({.Touch = GetParam().Touch});
  const TPascalTokens tokens = MakePascalTokens(&Project->Board());
  EXPECT_EQ(tokens.RoutineKeyword, GetParam().Keyword);
  EXPECT_EQ(tokens.RoutineTail, GetParam().Tail);
}

// The controller's name doubles as the test name, so a new entry must contain only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Controllers, LanguageTokens,
                         ::testing::Values(TTokensCase{"TSC2006", "procedure ", ";"},
                                           TTokensCase{"STMPE610", "function ", " : byte;"},
                                           TTokensCase{"Default", "function ", " : byte;"}),
                         [](const auto& info) { return std::string(info.param.Touch); });

TEST(LanguageTokens, WithoutBoardRoutinesAreFunctions) {
  EXPECT_EQ(MakePascalTokens(nullptr).RoutineKeyword, "function ");
}

}  // namespace
}  // namespace vel::designer::testing
