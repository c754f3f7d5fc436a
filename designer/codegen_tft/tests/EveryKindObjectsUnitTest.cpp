// The objects unit of the two designs that hold every widget kind of a TFT display equals its
// reviewed text, and the real tallix compiles it for a PIC18.
#include <string>

#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

struct TDesignCase {
  const char* Title;
  bool Const;  // the design with a const screen
};

class EveryKindObjectsUnit : public TftDesignFixture, public ::testing::WithParamInterface<TDesignCase> {
 protected:
  std::string Generate() {
    OpenProject({});
    if (GetParam().Const)
      BuildConstDesign();
    else
      BuildDynamicDesign();
    TTftBaseOnly generator;
    Prepare(generator);
    const TStringList lines = GenerateTftObjectsUnit(generator);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
    return text;
  }
};

TEST_P(EveryKindObjectsUnit, EqualsTheReviewedText) {
  const std::string expected =
      vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_tft/tests/expected/" +
                                 GetParam().Title + "_objects.vrsc");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Generate(), expected);
}

// A main program that declares a variable of each dynamic record and screen type of the unit.
std::string MainUsing(const std::string& unit) {
  std::string vars;
  std::size_t at = 0;
  while ((at = unit.find("type T", at)) != std::string::npos) {
    const std::size_t nameEnd = unit.find(' ', at + 5);
    const std::string name = unit.substr(at + 5, nameEnd - at - 5);
    const std::size_t end = unit.find("\nend;", at);
    if (unit.compare(end, 11, "\nend; code;") != 0 && name != "TOnEventPtr" && name != "TBytePtr")
      vars += "var v" + name + " : " + name + ";\n";
    at = nameEnd;
  }
  return "program Main;\n\nuses MyDisplayProject_objects;\n\n" + vars + "\nbegin\nend.\n";
}

TEST_P(EveryKindObjectsUnit, CompilesForAPic18) {
  const std::string unit = Generate();
  vel::testing::TScratchFolder folder;
  folder.Write("MyDisplayProject_objects.vrsc", unit);
  folder.Write("Main.vrsc", MainUsing(unit));
  const vel::testing::TTallixRun run =
      vel::testing::RunTallix({"-PP18F4520", "-SP" + folder.Path(), "Main.vrsc"}, folder.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Output << MainUsing(unit);
}

INSTANTIATE_TEST_SUITE_P(Designs, EveryKindObjectsUnit,
                         ::testing::Values(TDesignCase{"EveryKindDynamic", false},
                                           TDesignCase{"EveryKindConst", true}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace vel::designer::testing
