// The driver's declarations and InitializeObjects of the two designs that hold every widget kind
// of a TFT display equal their reviewed texts, and the real tallix compiles them for a PIC18 with
// the objects and resources units and the board's pins.
#include <memory>
#include <string>

#include "designer/codegen_tft/InitializeObjects.h"
#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/PinConnections.h"
#include "designer/codegen_tft/ScreenDeclarations.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/properties/EventProperties.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

struct TDriverDesign {
  const char* Title;
  bool Const;  // the design with a const screen
};

// The 8-bit bus the TFT unit's tests use.
constexpr const char* BoardPins[] = {"TFT_DataPort=PORTD",
                                     "TFT_RST=LATC.1",
                                     "TFT_BLED=LATC.2",
                                     "TFT_RS=LATC.0",
                                     "TFT_CS=LATE.2",
                                     "TFT_RD=LATE.0",
                                     "TFT_WR=LATE.1",
                                     "TFT_DataPort_Direction=TRISD",
                                     "TFT_RST_Direction=TRISC.1",
                                     "TFT_BLED_Direction=TRISC.2",
                                     "TFT_RS_Direction=TRISC.0",
                                     "TFT_CS_Direction=TRISE.2",
                                     "TFT_RD_Direction=TRISE.0",
                                     "TFT_WR_Direction=TRISE.1"};

class EveryKindDriver : public TftDesignFixture, public ::testing::WithParamInterface<TDriverDesign> {
 protected:
  void SetUp() override {
    OpenProject({.Touch = "STMPE610"});
    for (const char* pin : BoardPins) Project->Board().DisplayController->Connections.Add(pin);
    if (GetParam().Const)
      BuildConstDesign();
    else
      BuildDynamicDesign();
    // One handler shows the event pointers of both forms.
    dynamic_cast<IQnEventProperties*>(Screens[0]->QnDiagram()->Object(0))->SetOnClick("Button1Click");
    Generator = std::make_unique<TTftBaseOnly>();  // on the board just opened
    Prepare(*Generator);
    Resources = Generator->GenerateResources();
  }
  // The declarations and InitializeObjects.
  std::string Declarations() {
    TStringList lines;
    AddScreenDeclarations(lines, *Generator);
    AddInitializeObjects(lines, *Generator);
    return UnitText(lines);
  }

  std::unique_ptr<TTftBaseOnly> Generator;
  std::optional<TStringList> Resources;
};

TEST_P(EveryKindDriver, DeclarationsEqualTheReviewedText) {
  const std::string expected =
      vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_tft/tests/expected/" +
                                 GetParam().Title + "_driver_declarations.vrsc");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Declarations(), expected);
  EXPECT_FALSE(Generator->Report().HasErrors());
}

// The driver's pins, declarations and InitializeObjects, without the routines.
TEST_P(EveryKindDriver, CompilesForAPic18) {
  ASSERT_TRUE(Resources.has_value());
  // "Main" names the program's own routine for tallix.
  Screens[0]->QnDiagram()->SetName("Home");
  TStringList driver;
  driver.Add("unit MyDisplayProject_driver;");
  driver.Add("uses MyDisplayProject_objects, MyDisplayProject_resources;");
  driver.Add("procedure Button1Click(); external;");
  AddPinConnections(driver, *Generator, Generator->Report());
  driver.Add(GetParam().Const ? "var CurrentScreenID : word;" : "var CurrentScreen : ^ TScreen;");
  AddScreenDeclarations(driver, *Generator);
  AddInitializeObjects(driver, *Generator);
  driver.Add("end.");
  ASSERT_FALSE(Generator->Report().HasErrors());
  vel::testing::TScratchFolder folder;
  folder.Write("MyDisplayProject_objects.vrsc", UnitText(GenerateTftObjectsUnit(*Generator)));
  folder.Write("MyDisplayProject_resources.vrsc", UnitText(*Resources));
  folder.Write("MyDisplayProject_driver.vrsc", UnitText(driver));
  folder.Write(
      "DriverCheck.vrsc",
      "program DriverCheck;\n\nuses MyDisplayProject_driver;\n\nprocedure Button1Click();\nbegin\nend;\n\n"
      "begin\nend.\n");
  const vel::testing::TTallixRun run =
      vel::testing::RunTallix({"-PP18F4520", "-SP" + folder.Path(), "DriverCheck.vrsc"}, folder.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Output << UnitText(driver);
}

INSTANTIATE_TEST_SUITE_P(Designs, EveryKindDriver,
                         ::testing::Values(TDriverDesign{"EveryKindDynamic", false},
                                           TDriverDesign{"EveryKindConst", true}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace vel::designer::testing
