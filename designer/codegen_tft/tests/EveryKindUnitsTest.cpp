// The objects, main and events units of the two designs that hold every widget kind of a TFT
// display equal their reviewed texts, and the real tallix compiles the objects unit for a PIC18.
#include <QDate>
#include <QLocale>
#include <chrono>
#include <string>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

struct TDesignCase {
  const char* Title;
  bool Const;  // the design with a const screen
};

class EveryKindUnits : public TftDesignFixture, public ::testing::WithParamInterface<TDesignCase> {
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
    return UnitText(lines);
  }
};

std::string Expected(const std::string& name) {
  return vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_tft/tests/expected/" + name);
}

TEST_P(EveryKindUnits, EqualsTheReviewedText) {
  const std::string expected = Expected(std::string(GetParam().Title) + "_objects.vrsc");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Generate(), expected);
}

// The main program (its date written as "@DATE@" in the reviewed text) and a new events unit with
// the stubs of two handlers, as the generator velloran installs writes them.
TEST_P(EveryKindUnits, MainAndEventsEqualTheReviewedTexts) {
  OpenProject({});
  if (GetParam().Const)
    BuildConstDesign();
  else
    BuildDynamicDesign();
  // Noon of the day in UTC is the same day in every time zone but the farthest.
  const auto noon = std::chrono::sys_days(std::chrono::year(2026) / 3 / 4) + std::chrono::hours(12);
  TCodeGenerator_P generator([noon] { return noon; });
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.SetEventHandlerNames({"Button1Click", "CheckBox1Click"});
  generator.FillUsedObjectTypes();
  std::string main = UnitText(generator.GenerateMain());
  const std::string day = QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat).toStdString();
  if (const std::size_t at = main.find(day); at != std::string::npos) main.replace(at, day.size(), "@DATE@");
  EXPECT_EQ(main, Expected(std::string(GetParam().Title) + "_main.vrsc"));
  EXPECT_EQ(UnitText(generator.GenerateEventsCode({})), Expected(std::string(GetParam().Title) + "_events_code.vrsc"));
  EXPECT_FALSE(generator.Report().HasErrors());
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

TEST_P(EveryKindUnits, CompilesForAPic18) {
  const std::string unit = Generate();
  vel::testing::TScratchFolder folder;
  folder.Write("MyDisplayProject_objects.vrsc", unit);
  folder.Write("Main.vrsc", MainUsing(unit));
  const vel::testing::TTallixRun run =
      vel::testing::RunTallix({"-PP18F4520", "-SP" + folder.Path(), "Main.vrsc"}, folder.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Output << MainUsing(unit);
}

INSTANTIATE_TEST_SUITE_P(Designs, EveryKindUnits,
                         ::testing::Values(TDesignCase{"EveryKindDynamic", false},
                                           TDesignCase{"EveryKindConst", true}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace vel::designer::testing
