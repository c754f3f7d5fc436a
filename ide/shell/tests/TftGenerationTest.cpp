// A display project on a shipped TFT board: a Button dropped on its screen, "Generate Vistel Code"
// as the user picks it and "Save All" write the main, events, objects and driver units, and the
// generation reports nothing.
#include <string>
#include <vector>

#include "ide/build/BuildStatus.h"
#include "ide/shell/tests/DesignerMainFixture.h"
#include "platform/FileNames.h"
#include "tests/support/DesignerGeneration.h"

namespace vel::ide::testing {
namespace {

class TftGeneration : public DesignerMainFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // "Generate Vistel Code", "Save All" and "Build" as the user picks them: the messages end
  // "Finished successfully", the project's HEX is there and the compiler warned of nothing.
  void GenerateAndBuild() {
    Trigger("actGenerateCode");
    Trigger("actSaveAll");
    Trigger("actBuild");
    ExpectACleanBuild(Window->BuildStatus(), Folder.Path() + "Demo.hex");
  }
};

TEST_P(TftGeneration, WritesTheUnitsWithoutReport) {
  NewDesignerProject(GetParam());
  Drop(*ActiveScreen()->QnDiagram(), "Button", QPoint(60, 50));
  Trigger("actSaveAll");
  Window.reset();

  vel::testing::TDesignerGeneration generation;
  ASSERT_TRUE(generation.Open(Folder.Path() + "Demo.vrprj"));
  ASSERT_TRUE(generation.Generate()) << ::testing::PrintToString(generation.Messages())
                                     << generation.Unit("Demo_events_code.vrsc");
  EXPECT_EQ(generation.Messages(), (std::vector<std::string>{"Vistel Code Generation started",
                                                             "Vistel Code Generation succesfully finished"}));

  const std::string main = generation.Unit("Demo_main.vrsc");
  EXPECT_NE(main.find("program Demo_main;"), std::string::npos) << main;
  EXPECT_NE(main.find(GetParam()), std::string::npos) << main;
  const std::string driver = generation.Unit("Demo_driver.vrsc");
  EXPECT_TRUE(driver.starts_with("unit Demo_driver;")) << driver;
  EXPECT_NE(driver.find("procedure DrawButton(Abutton : ^TButton);"), std::string::npos) << driver;
  EXPECT_NE(driver.find("end."), std::string::npos) << driver;
  const std::string events = generation.Unit("Demo_events_code.vrsc");
  EXPECT_TRUE(events.starts_with("unit Demo_events_code;")) << events;
  EXPECT_NE(events.find("// Event Handlers"), std::string::npos) << events;
  const std::string objects = generation.Unit("Demo_objects.vrsc");
  EXPECT_TRUE(objects.starts_with("unit Demo_objects;")) << objects;
  for (const auto& call : generation.Dialogs.Calls())
    EXPECT_EQ(call.Kind, "ShowInformation") << call.Instruction;
}

// "Generate Vistel Code" in the open design, without saving it first: the units hold the Button
// that was just dropped.
TEST_P(TftGeneration, GeneratesFromTheOpenDesign) {
  NewDesignerProject(GetParam());
  Drop(*ActiveScreen()->QnDiagram(), "Button", QPoint(60, 50));
  Trigger("actGenerateCode");
  Trigger("actSaveAll");
  const std::string driver = vel::testing::ReadFileText(Folder.Path() + "Demo_driver.vrsc");
  EXPECT_NE(driver.find("procedure DrawButton(Abutton : ^TButton);"), std::string::npos) << driver;
  const std::string objects = vel::testing::ReadFileText(Folder.Path() + "Demo_objects.vrsc");
  EXPECT_NE(objects.find("type TButton = record"), std::string::npos) << objects;
}

// A Button and a Label generated and built: the board's device gets the project's HEX.
TEST_P(TftGeneration, BuildsToAHex) {
  NewDesignerProject(GetParam());
  Drop(*ActiveScreen()->QnDiagram(), "Button", QPoint(60, 50));
  Drop(*ActiveScreen()->QnDiagram(), "Label", QPoint(60, 150));
  GenerateAndBuild();
}

// One object of every TFT kind of the palette, generated and built for the board's device.
TEST_P(TftGeneration, EveryKindBuildsToAHex) {
  NewDesignerProject(GetParam());
  const char* kinds[] = {"Button",      "Rounded Button", "Circle Button", "Box",
                         "Rounded Box", "Circle",         "Line",          "Image",
                         "Label",       "CheckBox",       "Radio Button",  "ProgressBar"};
  int at = 0;
  for (const char* kind : kinds) {
    Drop(*ActiveScreen()->QnDiagram(), kind, QPoint(20 + at % 3 * 90, 20 + at / 3 * 50));
    ++at;
  }
  GenerateAndBuild();
}

// A widget dropped on a new project's screen and Ctrl+F9 pressed in the designer: the build
// generates the code and links the display libraries that code needs.
using TftBuild = DesignerMainFixture;
TEST_F(TftBuild, BuildsStraightFromTheDesigner) {
  NewDesignerProject("Velloran_HX8347D_320x240");
  Drop(*ActiveScreen()->QnDiagram(), "Button", QPoint(60, 50));
  QTest::keyClick(Window.get(), Qt::Key_F9, Qt::ControlModifier);
  const TfrmBuildStatus& messages = Window->BuildStatus();
  std::string text;
  for (std::size_t i = 0; i < messages.MessageCount(); ++i)
    text += messages.RowMessage(static_cast<int>(i))->Text + "\n";
  EXPECT_TRUE(FileExists(Folder.Path() + "Demo.hex")) << text;
  // The messages point into the units: the editors are in front.
  EXPECT_FALSE(Window->Designer().DesignerShown());
}

INSTANTIATE_TEST_SUITE_P(ShippedBoards, TftGeneration,
                         ::testing::Values("Velloran_HX8347D_320x240", "Velloran_SSD1963_800x480",
                                           "Velloran_ILI9341_FT5X06", "Velloran_ILI9341_STMPE610"));

}  // namespace
}  // namespace vel::ide::testing
