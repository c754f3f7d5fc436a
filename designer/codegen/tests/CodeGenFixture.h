// Helpers of the generator base tests: a generator that writes no units, screens with widgets,
// and a designer project on a board of a chosen display and touch controller.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/tests/BaseOnlyGenerator.h"
#include "designer/codegen/tests/DesignScreens.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer::testing {

class CodeGenFixture : public ::testing::Test, public TDesignScreens {
 protected:
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
  }

  // The active designer project on a board of the display and touch controllers.
  void OpenProject(const std::string& display, const std::string& touch, bool resourcesInCode = true) {
    const std::string board = Hardware.Write(
        "Board.XML", "<B><CONTROLLER>" + display + "</CONTROLLER><TPCONTROLLER>" + touch +
                         "</TPCONTROLLER><SIZE>320x240</SIZE><DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE>"
                         "<DEFAULT_CLOCK>8000000</DEFAULT_CLOCK></B>");
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Hardware.File("MyDisplayProject.vrprj"));
    ASSERT_TRUE(Project->Board().LoadFromFile(board));
    Project->Board().ExtMem.ResourcesInCode = resourcesInCode;
    // A second project in one test keeps the source found before the first.
    if (!FSourceSet) FSource = SetActiveProjectSource([this] { return Project.get(); });
    FSourceSet = true;
  }
  void TearDown() override {
    if (FSourceSet) SetActiveProjectSource(FSource);
  }

  THardwareFolder Hardware{CodeGenDisplays, CodeGenTouches};
  TFakeCaptionMeasurer Measurer;
  std::unique_ptr<TProjectVistel> Project;
  TBaseOnlyGenerator Generator;

 private:
  static constexpr std::string_view CodeGenDisplays =
      "<?xml version=\"1.0\"?><DISPLAY_CONTROLLERS><HX8347-D /><ILI9341_16bit /><FT812 />"
      "</DISPLAY_CONTROLLERS>";
  static constexpr std::string_view CodeGenTouches =
      "<?xml version=\"1.0\"?><TP_CONTROLLERS><Default /><FT81x /></TP_CONTROLLERS>";
  TActiveProjectSource FSource;
  bool FSourceSet = false;
};

}  // namespace vel::designer::testing
