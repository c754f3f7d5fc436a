// Helpers of the FT8xx generator tests: a designer project on an FT800 or FT812 board in a
// temporary folder, screens with widgets kept by the fixture, and a generator over them dated by
// a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "designer/codegen/tests/DesignScreens.h"
#include "designer/codegen/tests/FakeFontConverter.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/StaticProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"
#include "platform/Text.h"

namespace vel::designer::testing {

// The lines, each ended by "\n".
inline std::string UnitText(const TStringList& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
  return text;
}

class Ft800Fixture : public ::testing::Test, public TDesignScreens {
 protected:
  static void SetUpTestSuite() {
    RegisterScreenClasses();
    RegisterWidgetClasses();
  }

  // The active designer project MyDisplayProject on a board of the display controller with the
  // resistive touch engine, as the shipped FT800 and FT812 boards have, or the capacitive one of
  // an FT801.
  void OpenProject(const std::string& display = "FT800", bool touch = true) {
    const std::string engine = display == "FT801" ? "FT81x" : "FT80x";
    const std::string board = Hardware.Write(
        "Board.XML", "<B><CONTROLLER>" + display + "</CONTROLLER><TPCONTROLLER>" + engine +
                         "</TPCONTROLLER><SIZE>480x272</SIZE>"
                         "<DEFAULT_DEVICE>P18F4520</DEFAULT_DEVICE><DEFAULT_CLOCK>32000000</DEFAULT_CLOCK>" +
                         std::string(Parameters) + "</B>");
    Project = std::make_unique<TProjectVistel>();
    Project->SetFileName(Hardware.File("MyDisplayProject.vrprj"));
    ASSERT_TRUE(Project->Board().LoadFromFile(board));
    Project->Board().Name = "EveBoard";
    Project->Board().ExtMem.ResourcesInCode = true;
    Project->SetDeviceName("P18F4520");
    Project->SetClock(32000000);
    Project->TouchPanelEnabled = touch;
    if (!FSourceSet) FSource = SetActiveProjectSource([this] { return Project.get(); });
    FSourceSet = true;
  }
  // The project on the shipped board, read with the shipped controller catalogues.
  void OpenShippedBoard(const std::string& file) {
    OpenProject();
    const std::string folder = std::string(VEL_SOURCE_DIR) + "/data/designer/Board Defs/";
    for (std::string_view name : {DisplayCatalogueFile, TouchCatalogueFile}) {
      std::string bytes;
      ASSERT_TRUE(ReadFileBytes(folder + std::string(name), bytes));
      Hardware.Write(std::string(name), bytes);
    }
    TBoard& board = Project->Board();
    ASSERT_TRUE(board.LoadFromFile(folder + file));
    board.ExtMem.ResourcesInCode = true;
    Project->SetDeviceName(board.DefaultDevice);
    Project->SetClock(std::stoi(board.DefaultClock));
  }
  void TearDown() override {
    if (FSourceSet) SetActiveProjectSource(FSource);
  }

  // A generator over the fixture's screens and the handler names, dated 4 March 2026.
  std::unique_ptr<TCodeGeneratorFT800_Pascal> Prepared(std::vector<std::string> handlers = {}) {
    // Noon of the day in UTC is the same day in every time zone but the farthest.
    const auto noon = std::chrono::sys_days(std::chrono::year(2026) / 3 / 4) + std::chrono::hours(12);
    auto generator = std::make_unique<TCodeGeneratorFT800_Pascal>([noon] { return noon; });
    generator->SetProjectFile(Project->ProjectFileName);
    generator->SetScreens(Screens);
    generator->SetEventHandlerNames(std::move(handlers));
    generator->FillUsedObjectTypes();
    generator->SetFontConverter(Converter.Function());
    return generator;
  }
  // The generated text with the fixed day written as "@DATE@".
  static std::string Dated(std::string text) {
    const std::string day = QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat).toStdString();
    if (const std::size_t at = text.find(day); at != std::string::npos)
      text.replace(at, day.size(), "@DATE@");
    return text;
  }
  // An include file written beside the units, its lines ended by "\n"; empty when there is none.
  std::string IncludeText(const std::string& unit) const {
    TStringList lines;
    lines.LoadFromFile(Hardware.File("MyDisplayProject_" + unit + ".inc"));
    return UnitText(lines);
  }

  THardwareFolder Hardware{Displays, Touches};
  TFakeCaptionMeasurer Measurer;
  TFakeConverter Converter;
  std::unique_ptr<TProjectVistel> Project;

 private:
  // The controller connections and parameters of the shipped FT812 board.
  static constexpr std::string_view Parameters =
      "<TFT_MODULE_CONNECTIONS><CS>LATC.0</CS><OSCILLATOR>EXTERNAL</OSCILLATOR><RST>LATC.1</RST>"
      "<SHARED_SPI_LINES>False</SHARED_SPI_LINES><SPI_No>1</SPI_No><CS_Direction>TRISC.0</CS_Direction>"
      "<RST_Direction>TRISC.1</RST_Direction></TFT_MODULE_CONNECTIONS>"
      "<TFT_PARAMETERS><VSYNCH0>0</VSYNCH0><VSYNCH1>3</VSYNCH1><VOFFSET>32</VOFFSET><VSIZE>480</VSIZE>"
      "<VCYCLE>525</VCYCLE><HCYCLE>928</HCYCLE><HSYNCH0>0</HSYNCH0><HSYNCH1>48</HSYNCH1><HOFFSET>88</HOFFSET>"
      "<HSIZE>800</HSIZE><RENDER>NORMAL</RENDER><SCANLINE>0</SCANLINE><ROTATE>0</ROTATE>"
      "<CLOCK_FREQUENCY>60000000</CLOCK_FREQUENCY><CLOCK_POLARITY>RISE</CLOCK_POLARITY>"
      "<CLOCK_PRESCALER>2</CLOCK_PRESCALER><CLOCK_SPREAD>DISABLED</CLOCK_SPREAD>"
      "<OUT_BITS_RED>6</OUT_BITS_RED><OUT_BITS_GREEN>6</OUT_BITS_GREEN><OUT_BITS_BLUE>6</OUT_BITS_BLUE>"
      "<RGB_ORDER>RGB</RGB_ORDER>"
      "<BIT_ORDER>NORMAL</BIT_ORDER><BACKLIGHT_FREQUENCY>250</BACKLIGHT_FREQUENCY>"
      "<BACKLIGHT_INTENSITY>128</BACKLIGHT_INTENSITY></TFT_PARAMETERS><TOUCH_PANEL>"
      "<TOUCH_MODE>CONTINUOUS</TOUCH_MODE><TOUCH_ADC_MODE>DIFFERENTIAL</TOUCH_ADC_MODE>"
      "<TOUCH_CHARGE>6000</TOUCH_CHARGE><TOUCH_SETTLE>3</TOUCH_SETTLE><TOUCH_OVERSAMPLE>7</TOUCH_OVERSAMPLE>"
      "<TOUCH_THRESHOLD>1200</TOUCH_THRESHOLD><TOUCH_OPERATION_MODE>EXTENDED(MULTI-TOUCH)</"
      "TOUCH_OPERATION_MODE>"
      "</TOUCH_PANEL>";
  static constexpr std::string_view Displays =
      "<?xml version=\"1.0\"?><DISPLAY_CONTROLLERS><FT800 /><FT801 /><FT810 /><FT812 "
      "/></DISPLAY_CONTROLLERS>";
  static constexpr std::string_view Touches =
      "<?xml version=\"1.0\"?><TP_CONTROLLERS><Default /><FT80x /><FT81x /></TP_CONTROLLERS>";
  TActiveProjectSource FSource;
  bool FSourceSet = false;
};

}  // namespace vel::designer::testing
