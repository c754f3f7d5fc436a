// A design on each shipped FT8xx board, as shipped, generated in full, built by tallix and run in
// our simulator beside the controller model: the start-up configures the display and draws the start screen,
// a touch on the EVE button and its release run its OnClick handler, which shows the second screen and so
// loads its picture.
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/widgets/WidgetTag.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/EveModel.h"
#include "tests/support/SpiModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// The start-up and six polls of the touch stack: the finger on the button for two, then lifted.
constexpr std::string_view BoardRunProgram =
    "program MyDisplayProject_main;\n"
    "var i : byte;\n"
    "begin\n"
    "  InitVistelStack();\n"
    "  for i := 1 to 6 do\n"
    "    ProcessVistelStack();\n"
    "end.\n";

constexpr int32_t kClicks = 0x5F0;
constexpr uint8_t kButtonTag = 7;

constexpr std::string_view BoardRunHandler =
    "procedure EveButton1Click();\n"
    "begin\n"
    "  Inc(Clicks);\n"
    "  DrawScreen(@Screen2);\n"
    "end;\n";

long FindWords(const std::vector<uint32_t>& words, const std::vector<uint32_t>& run) {
  const auto at = std::search(words.begin(), words.end(), run.begin(), run.end());
  return at == words.end() ? -1 : static_cast<long>(at - words.begin());
}

// A shipped board: its file, the controller's family name and model, where it keeps the display's
// width and height, and that size.
struct TEveBoard {
  const char* File;
  const char* Family;
  const vel::testing::TEveMap* Map;
  uint32_t RegHSize, RegVSize;
  uint32_t Width, Height;
};

void PrintTo(const TEveBoard& b, std::ostream* os) {
  *os << b.File;
}

class Ft800BoardRun : public Ft800Fixture, public ::testing::WithParamInterface<TEveBoard> {};

TEST_P(Ft800BoardRun, StartsDrawsAnswersTheButtonAndLoadsTheNextScreensPicture) {
  const TEveBoard& b = GetParam();
  OpenShippedBoard(b.File);
  // Screen1 starts, blue, with EveButton1 at (100, 50), 120 x 40, and a green picture; Screen2
  // shows the green picture and then a red one, which the plan places after it.
  TQnScreen& screen1 = *AddScreen("Screen1");
  screen1.QnDiagram()->StartScreen = true;
  screen1.QnDiagram()->Color = 0xFF0000;
  TDiagramControl& button = *AddWidget(screen1, "TDgrEveButton", "EveButton1");
  auto& bounds = dynamic_cast<IQnBoundsProperty&>(button);
  bounds.SetLeft(100);
  bounds.SetTop(50);
  bounds.SetWidth(120);
  bounds.SetHeight(40);
  *WidgetTag(button) = kButtonTag;
  dynamic_cast<IQnEventProperties&>(button).SetOnClick("EveButton1Click");
  QImage picture(2, 1, QImage::Format_RGB888);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(Hardware.File("Logo.bmp")), "BMP"));
  picture.fill(Qt::green);
  ASSERT_TRUE(picture.save(QString::fromStdString(Hardware.File("Start.bmp")), "BMP"));
  dynamic_cast<IQnImageProperties&>(*AddWidget(screen1, "TDgrImage", "Image1", true))
      .SetPicturePath(Hardware.File("Start.bmp"));
  TQnScreen& screen2 = *AddScreen("Screen2");
  dynamic_cast<IQnImageProperties&>(*AddWidget(screen2, "TDgrImage", "Image2", true))
      .SetPicturePath(Hardware.File("Start.bmp"));
  dynamic_cast<IQnImageProperties&>(*AddWidget(screen2, "TDgrImage", "Image3", true))
      .SetPicturePath(Hardware.File("Logo.bmp"));

  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared({"EveButton1Click"});
  const std::optional<TStringList> resources = generator->GenerateResources();
  ASSERT_TRUE(resources.has_value());
  std::string events = UnitText(generator->GenerateEventsCode({}));
  const std::size_t stub = events.find("procedure EveButton1Click();", events.find("// Event Handlers"));
  ASSERT_NE(stub, std::string::npos) << events;
  events.replace(stub, events.find("end;", stub) + 5 - stub, BoardRunHandler);
  events.insert(events.find("//-------------- End of User code declarations"),
                "var Clicks : byte; absolute $5F0;\n");
  for (const auto& [unit, text] :
       std::vector<std::pair<std::string, std::string>>{{"main", std::string(BoardRunProgram)},
                                                        {"types", UnitText(generator->GenerateTypes())},
                                                        {"resources", UnitText(*resources)},
                                                        {"events_code", events},
                                                        {"objects", UnitText(generator->GenerateObjects())},
                                                        {"driver", UnitText(generator->GenerateDriver())}})
    Hardware.Write("MyDisplayProject_" + unit + ".vrsc", text);
  ASSERT_FALSE(generator->Report().HasErrors());
  const std::string device = Project->DeviceName;
  const std::string f = b.Family;
  const vel::testing::TTallixRun built = vel::testing::RunTallix(
      {"-P" + device, "-DBG", "-SP" + Hardware.File(""), "MyDisplayProject_main.vrsc",
       "MyDisplayProject_types.vrsc", "MyDisplayProject_resources.vrsc", "MyDisplayProject_events_code.vrsc",
       "MyDisplayProject_objects.vrsc", "MyDisplayProject_driver.vrsc", f + ".vlb", f + "_Types.vlb",
       f + "_Defs.vlb", "SPI.vlb", "__Lib_String.vlb"},
      Hardware.File(""));
  ASSERT_EQ(built.ExitCode, 0) << built.Output;

  using TSample = vel::testing::TEveModel::TTouchSample;
  vel::testing::TEveModel chip(*b.Map);
  const TSample onButton{true, 160, 70, kButtonTag}, up{false, 0, 0, 0};
  chip.TouchSamples = {onButton, onButton, up};
  vel::testing::TSpiModel spi(chip, vel::testing::TBusPin{vel::testing::kLatC, 0});
  vel::testing::TBusPins pins;
  pins.Cs = vel::testing::TBusPin{};
  vel::testing::TDisplayBusRecorder recorder(device, pins);
  recorder.AddPeripheral(&spi);
  ASSERT_EQ(recorder.Run(Hardware.File("MyDisplayProject_main.dbg"), 40'000'000).Error, "");

  // The display configuration of the board.
  const auto written = [&](uint32_t address, uint32_t value) {
    return std::any_of(chip.Writes.begin(), chip.Writes.end(), [&](const vel::testing::TEveModel::TWrite& w) {
      return w.Address == address && w.Bytes.size() >= 2 && uint32_t(w.Bytes[0] | w.Bytes[1] << 8) == value;
    });
  };
  EXPECT_TRUE(written(b.RegHSize, b.Width));
  EXPECT_TRUE(written(b.RegVSize, b.Height));
  // The start screen cleared in its blue, the button's command at its place under its tag.
  const std::vector<uint32_t> words = chip.CommandWords();
  const long clear = FindWords(words, {0x020000FF});
  const long command = FindWords(words, {0xFFFFFF0D, 50u << 16 | 100, 40u << 16 | 120});
  EXPECT_GE(clear, 0);
  EXPECT_GT(command, clear);
  EXPECT_GE(FindWords(words, {0x03000000u | kButtonTag}), 0);
  // The release on the button ran its handler once.
  EXPECT_EQ(recorder.Ram(kClicks), 1);
  // Screen2's picture (red, 0xF800 in RGB565) at the address the plan gave it.
  const TFT800GRamInfoItem* block =
      generator->GRamPlan().FindPictureBlock(Hardware.File("Logo.bmp"), screen2.QnDiagram());
  ASSERT_NE(block, nullptr);
  const uint32_t at = block->Address;
  EXPECT_EQ(chip.Memory(at), 0x00);
  EXPECT_EQ(chip.Memory(at + 1), 0xF8);
}

INSTANTIATE_TEST_SUITE_P(ShippedBoards, Ft800BoardRun,
                         ::testing::Values(TEveBoard{"Velloran_FT800_480x272.XML", "FT800",
                                                     &vel::testing::kFt800Map, 0x102430, 0x102444, 480, 272},
                                           TEveBoard{"Velloran_FT812_800x480.XML", "FT812",
                                                     &vel::testing::kFt812Map, 0x302034, 0x302048, 800,
                                                     480}));

}  // namespace
}  // namespace vel::designer::testing
