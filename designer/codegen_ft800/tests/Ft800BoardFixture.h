// Helpers of the FT8xx plan and declaration tests: a designer project on an FT8xx board whose
// display parameters a test chooses, screens with widgets kept by the fixture, and a generator of
// the base's behaviour alone.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/tests/DesignScreens.h"
#include "designer/codegen/tests/BaseOnlyGenerator.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/StaticProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer::testing {

// Builds a display board from a test's settings and makes a designer project on it the active one.
// OpenProject lays the Parameters of a TFt800Board over a default set, writes the result as a
// board file into Hardware and loads it into a new Project. The first call that loads its board
// also installs a source that hands out this project, and TearDown puts the former source back. A
// test may call OpenProject again with another board: the source then stays installed and yields
// the newer project.
struct TFt800Board {
  std::string Display = "FT800";
  std::string Touch = "FT80x";
  bool CalibrationPreset = true;
  std::map<std::string, std::string> Parameters;  // over the shipped FT800 board's TFT_PARAMETERS
};

class Ft800BoardFixture : public ::testing::Test, public TDesignScreens {
 protected:
  // The test framework runs this once before the first test of a suite, so that tests can add
  // screens and widgets by class name, such as TDgrEveButton, without registering them.
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
  }

  void OpenProject(const TFt800Board& board = {}) {
    // Being a map, this holds each name once, and the elements reach the file sorted by name
    // rather than in the order written here.
    std::map<std::string, std::string> parameters{{"VSYNCH0", "0"},
                                                  {"VSYNCH1", "10"},
                                                  {"VOFFSET", "12"},
                                                  {"VSIZE", "272"},
                                                  {"VCYCLE", "292"},
                                                  {"HCYCLE", "548"},
                                                  {"HSYNCH0", "0"},
                                                  {"HSYNCH1", "41"},
                                                  {"HOFFSET", "43"},
                                                  {"HSIZE", "480"},
                                                  {"RENDER", "NORMAL"},
                                                  {"SCANLINE", "0"},
                                                  {"ROTATE", "0"},
                                                  {"CLOCK_FREQUENCY", "48000000"},
                                                  {"CLOCK_POLARITY", "FALL"},
                                                  {"CLOCK_PRESCALER", "5"},
                                                  {"CLOCK_SPREAD", "ENABLED"},
                                                  {"OUT_BITS_RED", "6"},
                                                  {"OUT_BITS_GREEN", "6"},
                                                  {"OUT_BITS_BLUE", "6"},
                                                  {"RGB_ORDER", "RGB"},
                                                  {"BIT_ORDER", "NORMAL"},
                                                  {"BACKLIGHT_FREQUENCY", "250"},
                                                  {"BACKLIGHT_INTENSITY", "128"}};
    // A setting replaces the default of the same name or adds a new one. An empty value still
    // writes an element with nothing in it, so a test can blank a default but not leave it out.
    for (const auto& [key, value] : board.Parameters) parameters[key] = value;
    std::string xml = "<B><CONTROLLER>" + board.Display + "</CONTROLLER><TPCONTROLLER>" + board.Touch +
                      "</TPCONTROLLER><SIZE>480x272</SIZE><DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE>"
                      "<DEFAULT_CLOCK>40000000</DEFAULT_CLOCK><TFT_PARAMETERS>";
    for (const auto& [key, value] : parameters) xml += "<" + key + ">" + value + "</" + key + ">";
    xml +=
        "</TFT_PARAMETERS><TOUCH_PANEL><TOUCH_MODE>CONTINUOUS</TOUCH_MODE>"
        "<TOUCH_ADC_MODE>DIFFERENTIAL</TOUCH_ADC_MODE><TOUCH_CHARGE>6000</TOUCH_CHARGE>"
        "<TOUCH_SETTLE>3</TOUCH_SETTLE><TOUCH_OVERSAMPLE>7</TOUCH_OVERSAMPLE>"
        "<TOUCH_THRESHOLD>1200</TOUCH_THRESHOLD><TRANSFORM_A>1</TRANSFORM_A><TRANSFORM_B>2</TRANSFORM_B>"
        "<TRANSFORM_C>3</TRANSFORM_C><TRANSFORM_D>4</TRANSFORM_D><TRANSFORM_E>5</TRANSFORM_E>"
        "<TRANSFORM_F>6</TRANSFORM_F></TOUCH_PANEL>";
    // Without the preset the whole element is left out, not written with another value.
    if (board.CalibrationPreset) xml += "<CALIBRATION>PRESET</CALIBRATION>";
    xml += "</B>";
    const std::string file = Hardware.Write("Board.XML", xml);
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Hardware.File("MyDisplayProject.vrprj"));
    ASSERT_TRUE(Project->Board().LoadFromFile(file));
    // The former source is kept on the first call only. Saving again on a second call would
    // overwrite it with this fixture's own lambda, and TearDown would then restore that. The
    // lambda reads Project when it is called, so it follows a replaced project.
    if (!FSourceSet) FSource = SetActiveProjectSource([this] { return Project.get(); });
    FSourceSet = true;
  }
  // Runs while the members still exist, so the lambda that captures this fixture is gone before
  // they are.
  void TearDown() override {
    if (FSourceSet) SetActiveProjectSource(FSource);
  }

  static constexpr std::string_view Displays =
      "<?xml version=\"1.0\"?><DISPLAY_CONTROLLERS><FT800 /><FT801 /><FT810 /><FT812 /><FT813 />"
      "</DISPLAY_CONTROLLERS>";
  static constexpr std::string_view Touches =
      "<?xml version=\"1.0\"?><TP_CONTROLLERS><FT80x /><FT81x /></TP_CONTROLLERS>";
  // Declared before Project and therefore destroyed after it.
  THardwareFolder Hardware{Displays, Touches};
  TFakeCaptionMeasurer Measurer;
  std::unique_ptr<TProjectVistel> Project;

 private:
  TActiveProjectSource FSource;
  bool FSourceSet = false;
};

}  // namespace vel::designer::testing
