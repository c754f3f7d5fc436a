// The generated FT800 start-up and screen routines built by tallix around hand-made object records
// (tests/programs/ScreenRun.vrsc) and run in our simulator beside the controller model: the
// display configuration, the draw order with its gap and the touched object, and the pictures
// loaded after DynResStart.
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/ImageProperties.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/EveModel.h"
#include "tests/support/SpiModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

using vel::testing::ReadFileText;

// The lines of the list from the first that starts with `from` (at or after line `first`) up to
// the next that starts with `to`, both included; empty when `from` is absent.
std::string RunProgramPart(const TStringList& list, const std::string& from, const std::string& to,
                           int first = 0) {
  std::string text;
  bool inside = false;
  for (int i = first; i < list.Count(); ++i) {
    inside = inside || list[i].starts_with(from);
    if (!inside) continue;
    text += list[i] + "\n";
    if (list[i].starts_with(to)) break;
  }
  return text;
}

void ReplaceMark(std::string& text, const std::string& mark, const std::string& by) {
  const std::size_t at = text.find(mark);
  ASSERT_NE(at, std::string::npos) << mark;
  text.replace(at, mark.size(), by);
}

class ScreenRun : public Ft800Fixture {};

TEST_F(ScreenRun, StartsDrawsInOrderWithTheTouchedObjectAndLoadsThePictures) {
  OpenProject("FT800", false);
  TQnScreen& screen = *AddScreen("Screen1");
  for (const char* name : {"Box1", "Box2"}) AddWidget(screen, "TDgrBox", name);
  AddWidget(screen, "TDgrLabel", "Label1");
  for (const char* name : {"Image1", "Image2", "Image3"}) AddWidget(screen, "TDgrImage", name);
  AddWidget(screen, "TDgrEveSketch", "EveSketch1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  const TStringList driver = generator->GenerateDriver();
  const TStringList types = generator->GenerateTypes();

  std::string program =
      ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_ft800/tests/programs/ScreenRun.vrsc");
  ASSERT_FALSE(program.empty());
  ReplaceMark(program, "%SCREEN_RECORD%", RunProgramPart(types, "type TScreen = record", "end;"));
  std::string constants;
  for (int i = 0; i < driver.Count(); ++i)
    if (driver[i].starts_with("const VISTEL_") && driver[i].find("byte = ") != std::string::npos)
      constants += driver[i] + "\n";
  ReplaceMark(program, "%CONSTANTS%", constants);
  const int implementation = driver.IndexOf("implementation");
  ASSERT_GE(implementation, 0);
  std::string routines;
  for (const char* head : {"procedure SetIdenticalImageSources(", "procedure SetIdenticalFontSources(",
                           "procedure ClearDynObjSource(", "procedure LoadCurrentScreenResToGRAM(",
                           "procedure DrawObject(", "procedure DrawScreenO(", "procedure DrawScreen("}) {
    const std::string routine = RunProgramPart(driver, head, "end;", implementation);
    EXPECT_FALSE(routine.empty()) << head;
    routines += routine + "\n";
  }
  ReplaceMark(program, "%ROUTINES%", routines);
  TStringList sketch;
  generator->AddGetEveSketchBmpCfg(sketch, "AEveSketch", "bmpCfg");
  generator->AddDrawEveSketch(sketch, false);
  ReplaceMark(program, "%SKETCH_ROUTINES%", UnitText(sketch));
  ReplaceMark(
      program, "%CONFIGURATION%",
      RunProgramPart(driver, "// Default configuration parameters", "// ~Default configuration parameters"));
  ReplaceMark(program, "%START_UP%",
              RunProgramPart(driver, "procedure InitVistelStack(", "end;", implementation));

  vel::testing::TScratchFolder folder;
  folder.Write("ScreenRun.vrsc", program);
  const vel::testing::TTallixRun built =
      vel::testing::RunTallix({"-PP18F4620", "-DBG", "-SP" + folder.Path(), "ScreenRun.vrsc", "FT800.vlb",
                               "FT800_Types.vlb", "FT800_Defs.vlb", "SPI.vlb", "__Lib_String.vlb"},
                              folder.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output << program;

  vel::testing::TEveModel chip(vel::testing::kFt800Map);
  vel::testing::TSpiModel spi(chip, vel::testing::TBusPin{vel::testing::kLatC, 0});
  vel::testing::TBusPins pins;
  pins.Cs = vel::testing::TBusPin{};
  vel::testing::TDisplayBusRecorder recorder("P18F4620", pins);
  recorder.AddPeripheral(&spi);
  ASSERT_EQ(recorder.Run(folder.Path() + "ScreenRun.dbg", 20'000'000).Error, "");

  // The display record of the board's size reaches HSIZE and VSIZE.
  const auto written = [&](uint32_t address, uint32_t value) {
    return std::any_of(chip.Writes.begin(), chip.Writes.end(), [&](const vel::testing::TEveModel::TWrite& w) {
      return w.Address == address && w.Bytes.size() >= 2 && uint32_t(w.Bytes[0] | w.Bytes[1] << 8) == value;
    });
  };
  EXPECT_TRUE(written(0x102430, 480));
  EXPECT_TRUE(written(0x102444, 272));
  std::vector<int> drawn;
  for (int32_t at = 0x300; at < 0x300 + 24; ++at) drawn.push_back(recorder.Ram(at));
  // The start screen; Order 1 is passed over. Label1 brought to front is drawn last only, in its
  // place twice.
  EXPECT_EQ(drawn,
            (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1, 3, 4, 5, 6, 2, 0, 1, 2, 3, 4, 5, 6, 2, 0, 0, 0}));
  const auto source = [&](int32_t at) {
    return static_cast<int64_t>(static_cast<int32_t>(recorder.RamWord(at) | recorder.RamWord(at + 2) << 16));
  };
  // The sketch's drawing area lies 4 div 2 + 1 pixels inside its border; its 94 x 44 bitmap takes
  // the screen's first graphics RAM, cleared by the co-processor.
  EXPECT_EQ(source(0x32C), 2000);
  EXPECT_EQ(recorder.RamWord(0x330), 13);
  EXPECT_EQ(recorder.RamWord(0x332), 23);
  EXPECT_EQ(recorder.RamWord(0x334), 94);
  EXPECT_EQ(recorder.RamWord(0x336), 44);
  const std::vector<uint32_t> words = chip.CommandWords();
  const std::vector<uint32_t> memZero = {0xFFFFFF1C, 2000, 94 * 44};
  EXPECT_NE(std::search(words.begin(), words.end(), memZero.begin(), memZero.end()), words.end());
  // Image2 shares the picture of Image1 after the sketch; Image3's picture follows it.
  const int64_t pictures = 2000 + 94 * 44;
  EXPECT_EQ(source(0x320), pictures);
  EXPECT_EQ(source(0x324), pictures);
  EXPECT_GT(source(0x328), pictures);
  EXPECT_EQ(chip.Memory(static_cast<uint32_t>(pictures)), 0x00);
  EXPECT_EQ(chip.Memory(static_cast<uint32_t>(pictures) + 1), 0xF8);
  const uint32_t green = static_cast<uint32_t>(source(0x328));
  EXPECT_EQ(chip.Memory(green), 0xE0);
  EXPECT_EQ(chip.Memory(green + 1), 0x07);
}

}  // namespace
}  // namespace vel::designer::testing
