// Designs for the TFT generator tests: widgets placed on the fixture's screens, and two designs
// that hold every widget kind of a TFT display, one all dynamic and one with a const screen of
// static objects.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen_tft/tests/TftFixture.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/Controllers.h"
#include "designer/properties/StaticProperty.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer::testing {

// The widget classes of a TFT display with the names the designer gives their first object.
inline const std::vector<std::pair<std::string, std::string>>& TftWidgetKinds() {
  static const std::vector<std::pair<std::string, std::string>> kinds{{"TDgrButton", "Button1"},
                                                                      {"TDgrButtonRound", "ButtonRound1"},
                                                                      {"TDgrLabel", "Label1"},
                                                                      {"TDgrImage", "Image1"},
                                                                      {"TDgrCircle", "Circle1"},
                                                                      {"TDgrCircleButton", "CircleButton1"},
                                                                      {"TDgrBox", "Box1"},
                                                                      {"TDgrBoxRound", "BoxRound1"},
                                                                      {"TDgrLine", "Line1"},
                                                                      {"TDgrCheckBox", "CheckBox1"},
                                                                      {"TDgrRadioButton", "RadioButton1"},
                                                                      {"TDgrProgressBar", "ProgressBar1"}};
  return kinds;
}

class TftDesignFixture : public TftFixture {
 protected:
  static void SetUpTestSuite() {
    TftFixture::SetUpTestSuite();
    RegisterWidgetClasses();
  }

  // The controller catalogues shipped beside the program in place of the fixture's, for the
  // projects opened after this.
  void UseShippedCatalogues() {
    for (std::string_view name : {DisplayCatalogueFile, TouchCatalogueFile}) {
      std::string bytes;
      ASSERT_TRUE(ReadFileBytes(std::string(VEL_BIN_DIR) + "/Board Defs/" + std::string(name), bytes));
      Hardware.Write(std::string(name), bytes);
    }
  }

  // Screen1 holds one dynamic object of every kind.
  void BuildDynamicDesign() {
    TQnScreen* screen = AddScreen("Screen1");
    for (const auto& [className, name] : TftWidgetKinds()) AddWidget(*screen, className, name);
  }
  // The const screen (Main unless named) holds one static object of every kind that has a const
  // form and the check box, radio button and progress bar; the dynamic screen Setup a button and a
  // label.
  void BuildConstDesign(const std::string& constScreen = "Main") {
    TQnScreen* main = AddScreen(constScreen);
    main->QnDiagram()->Static_ = true;
    for (const auto& [className, name] : TftWidgetKinds()) AddWidget(*main, className, name, true);
    TQnScreen* setup = AddScreen("Setup");
    AddWidget(*setup, "TDgrButton", "Button2");
    AddWidget(*setup, "TDgrLabel", "Label2");
  }

  // The TFT base over the fixture's screens, their kinds counted.
  void Prepare(TTftBaseOnly& generator) {
    generator.SetProjectFile(Hardware.File("MyDisplayProject.vrprj"));
    generator.SetScreens(Screens);
    generator.FillUsedObjectTypes();
  }

  TFakeCaptionMeasurer Measurer;
};

}  // namespace vel::designer::testing
