// The every-kind design, dynamic only and with its const screen of static objects, generated in
// full and built by tallix on the shipped FT800 and FT812 boards and on FT801 and FT810 boards.
#include <QImage>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

struct TFt800BuildCase {
  std::string Name;
  std::string BoardFile;  // a shipped board; empty for the fixture board of the display
  std::string Display;
  bool ConstScreen = false;
};

void PrintTo(const TFt800BuildCase& c, std::ostream* out) {
  *out << c.Name;
}

// The lines of the output that report an error.
std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> errors;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("error") != std::string::npos) errors.push_back(line);
  }
  return errors;
}

class Ft800DriverBuild : public Ft800EveryKindFixture, public ::testing::WithParamInterface<TFt800BuildCase> {
 protected:
  // Home, const: a static object of each kind below, the picture Logo.bmp on the image; Screen1,
  // dynamic: Button1 with the handlers of the every-kind design, a gauge and a check box.
  void BuildConstScreenDesign() {
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Hardware.File("Logo.bmp")), "BMP"));
    TQnScreen& home = *AddScreen("Home", true);
    for (const auto& [className, name] :
         std::vector<std::pair<std::string, std::string>>{{"TDgrEveButton", "EveButton2"},
                                                          {"TDgrButton", "Button2"},
                                                          {"TDgrLabel", "Label2"},
                                                          {"TDgrBox", "Box2"},
                                                          {"TDgrEveText", "EveText2"},
                                                          {"TDgrImage", "Image2"}})
      AddWidget(home, className, name, true);
    EveryKindObject<IQnImageProperties>("Image2")->SetPicturePath(Hardware.File("Logo.bmp"));
    TQnScreen& screen1 = *AddScreen("Screen1");
    AddWidget(screen1, "TDgrButton", "Button1");
    AddWidget(screen1, "TDgrEveGauge", "EveGauge1");
    AddWidget(screen1, "TDgrCheckBox", "CheckBox1");
    auto* button1 = EveryKindObject<IQnEventProperties>("Button1");
    button1->SetOnClick("Button1Click");
    button1->SetOnUp("Button1OnUp");
  }
};

// Every unit the generator writes, built for the board's device with the family's units: exit 0,
// no error line and a HEX.
TEST_P(Ft800DriverBuild, EveryKindBuildsToAHex) {
  const TFt800BuildCase& c = GetParam();
  if (c.BoardFile.empty()) {
    OpenProject(c.Display);
    // A design of every kind takes more than the 64 kB of the P18F4620.
    Project->SetDeviceName("P18F8722");
  } else {
    OpenShippedBoard(c.BoardFile);
  }
  if (c.ConstScreen) {
    BuildConstScreenDesign();
  } else {
    BuildEveryKindDesign();
    Screens.erase(Screens.begin());
  }
  Screens.front()->QnDiagram()->StartScreen = true;
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared(EveryKindHandlers());
  const std::optional<TStringList> resources = generator->GenerateResources();
  ASSERT_TRUE(resources.has_value());
  const std::string family = generator->FT8xxName();
  const std::vector<std::pair<std::string, std::string>> units{
      {"main", UnitText(generator->GenerateMain())},
      {"types", UnitText(generator->GenerateTypes())},
      {"resources", WithoutRepeatedArrays(*resources)},
      {"events_code", UnitText(generator->GenerateEventsCode({}))},
      {"objects", UnitText(generator->GenerateObjects())},
      {"driver", UnitText(generator->GenerateDriver())}};
  EXPECT_FALSE(generator->Report().HasErrors());

  // The units beside the include files the generator wrote into the project's folder.
  std::vector<std::string> arguments{"-P" + Project->DeviceName,
                                     "-FO" + std::to_string(Project->Clock / 1000000),
                                     "-SP" + Hardware.File("")};
  for (const auto& [unit, text] : units) {
    const std::string file = "MyDisplayProject_" + unit + ".vrsc";
    Hardware.Write(file, text);
    arguments.push_back(file);
  }
  for (const std::string& library :
       {family + ".vlb", family + "_Types.vlb", family + "_Defs.vlb", std::string("SPI.vlb"),
        std::string("__Lib_String.vlb"), std::string("Conversions.vlb")})
    arguments.push_back(library);
  const vel::testing::TTallixRun built = vel::testing::RunTallix(arguments, Hardware.File(""));
  EXPECT_EQ(built.ExitCode, 0) << built.Output;
  EXPECT_EQ(ErrorLines(built.Output), std::vector<std::string>{}) << built.Output;
  EXPECT_TRUE(std::filesystem::exists(Hardware.File("MyDisplayProject_main.hex"))) << built.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Ft800DriverBuild,
    ::testing::Values(TFt800BuildCase{"ShippedFT800", "Velloran_FT800_480x272.XML", "", false},
                      TFt800BuildCase{"ShippedFT800Const", "Velloran_FT800_480x272.XML", "", true},
                      TFt800BuildCase{"ShippedFT812", "Velloran_FT812_800x480.XML", "", false},
                      TFt800BuildCase{"ShippedFT812Const", "Velloran_FT812_800x480.XML", "", true},
                      TFt800BuildCase{"FT801", "", "FT801", false},
                      TFt800BuildCase{"FT801Const", "", "FT801", true},
                      TFt800BuildCase{"FT810", "", "FT810", false},
                      TFt800BuildCase{"FT810Const", "", "FT810", true}),
    [](const ::testing::TestParamInfo<TFt800BuildCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vel::designer::testing
