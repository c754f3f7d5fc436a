// Helpers of the TFT generator tests: a designer project on a board of a chosen display and touch
// controller, screens kept by the fixture, and the TFT base with empty units.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/tests/DesignScreens.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer::testing {

// The lines, each ended by "\n".
inline std::string UnitText(const TStringList& lines) {
  // The last line gets its "\n" too and an empty list gives an empty string, so the lines a and b
  // become "a\nb\n".
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
  return text;
}

// Copies the list into a vector, which gtest can compare and print whole and the standard
// algorithms can walk. Blank lines are kept, so an expectation also checks the spacing of the
// generated text.
inline std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// The TFT base's behaviour alone: the units it does not write are empty.
class TTftBaseOnly final : public TCodeGeneratorBase {
 public:
  // Like the four overrides below it returns an empty list, so no text a test sees can come from
  // these units.
  TStringList GenerateTypes() override { return {}; }
  TStringList GenerateObjects() override { return {}; }
  TStringList GenerateDriver() override { return {}; }
  TStringList GenerateEventsCode(const TStringList&) override { return {}; }
  TStringList GenerateMain() override { return {}; }
};

// An aggregate with a default for each field, so a test names only what differs, as in {.Display =
// "SSD1963", .Touch = "TSC2006"}. Designators must follow the order of declaration.
struct TTftBoard {
  std::string Display = "HX8347-D";
  std::string Touch = "Default";
  std::string Size = "320x240";
  // Stored inverted on the board: true here sets ExtMem.ResourcesInCode to false.
  bool BinaryResources = false;
  bool Tft16BitLibrary = false;  // the board file's flag
};

// A test calls OpenProject before it touches Project, which is null until then.
class TftFixture : public ::testing::Test, public TDesignScreens {
 protected:
  // gtest runs this once per suite, before the suite's first test, so each fixture derived from
  // this one runs it again for its own suite.
  static void SetUpTestSuite() { RegisterScreenClasses(); }

  // The active designer project on the board.
  void OpenProject(const TTftBoard& board) {
    const std::string file =
        Hardware.Write("Board.XML", "<B><CONTROLLER>" + board.Display + "</CONTROLLER><TPCONTROLLER>" +
                                        board.Touch + "</TPCONTROLLER><SIZE>" + board.Size +
                                        "</SIZE><DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE>"
                                        "<DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>");
    // A second OpenProject in one test destroys the earlier project here, so references into its
    // board or controllers must not be used afterwards.
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Hardware.File("MyDisplayProject.vrprj"));
    // ASSERT_TRUE returns from OpenProject only; after a failed load the flags below stay unset
    // and the test body goes on.
    ASSERT_TRUE(Project->Board().LoadFromFile(file));
    Project->Board().ExtMem.ResourcesInCode = !board.BinaryResources;
    Project->Board().Tft16BitLibrary = board.Tft16BitLibrary;
    // The lambda reads Project at each call, so a later OpenProject needs no new source.
    // Installing it twice would overwrite the saved source with the fixture's own, and TearDown
    // would then put back a lambda that points to a dead fixture.
    if (!FSourceSet) FSource = SetActiveProjectSource([this] { return Project.get(); });
    FSourceSet = true;
  }
  void TearDown() override {
    if (FSourceSet) SetActiveProjectSource(FSource);
  }

  // Declared before Project, so the project is destroyed while the folder still exists.
  THardwareFolder Hardware{Displays, Touches};
  std::unique_ptr<TProjectVistel> Project;

 private:
  static constexpr std::string_view Displays =
      "<?xml version=\"1.0\"?><DISPLAY_CONTROLLERS><HX8347-D /><SSD1963 /><TIVA /><ILI9341_16bit /><ILI9341 />"
      "</DISPLAY_CONTROLLERS>";
  // TSC2006 and STMPE610 are empty elements, so tests that need their settings assign them on the
  // controller object.
  static constexpr std::string_view Touches =
      "<?xml version=\"1.0\"?><TP_CONTROLLERS>"
      "<Default><TOUCH_PANEL_MODULE_CONNECTIONS><DriveX_Left>LATB.0</DriveX_Left>"
      "</TOUCH_PANEL_MODULE_CONNECTIONS></Default><TSC2006 /><STMPE610 />"
      "<FT5X06><TOUCH_PANEL_MODULE_FT5X><I2C_ADDR>0x38</I2C_ADDR><I2C_NO>1</I2C_NO><ROTATION>0</ROTATION>"
      "<GESTURES><GESTURE>OnSwipeUp</GESTURE><GESTURE>OnZoomIn</GESTURE></GESTURES>"
      "</TOUCH_PANEL_MODULE_FT5X></FT5X06></TP_CONTROLLERS>";
  TActiveProjectSource FSource;
  bool FSourceSet = false;
};

}  // namespace vel::designer::testing
