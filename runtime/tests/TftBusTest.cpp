// The TFT units of bin/Uses/P18, called by the programs of runtime/tests/tft built by tallix for
// P18F4520 and run in our simulator with the display bus recorded: what reaches the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/DisplayModel.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {
namespace {

const std::vector<std::string> kEightBitLibraries = {"TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb",
                                                     "__Lib_String.vlb", "Conversions.vlb"};
const std::vector<std::string> kSixteenBitLibraries = {"TFT_16bit.vlb", "TFT_16bit_Defs.vlb", "TFT_Fonts.vlb",
                                                       "__Lib_String.vlb", "Conversions.vlb"};

struct TTftRun {
  std::string Error;
  std::vector<TBusRecord> Records;
};

// Builds runtime/tests/tft/<name>.vrsc with the libraries and records its bus until main ends.
TTftRun RunTftProgram(const std::string& name, const std::vector<std::string>& libraries,
                      const TBusPins& pins) {
  TScratchFolder folder;
  if (std::string error = BuildBusProgram(folder, "tft", name, libraries); !error.empty()) return {error, {}};
  TDisplayBusRecorder recorder(kBusDevice, pins);
  TBusRun run = recorder.Run(folder.Path() + name + ".dbg", 40'000'000);
  return {run.Error, std::move(run.Records)};
}

TBusPins WidePins() {
  TBusPins pins;
  pins.DataHi = kPortB;
  return pins;
}

// The bytes of runtime/P18/TFT_defaultFont.inc.
std::vector<int> DefaultFont() {
  const std::string text = ReadFileText(std::string(VEL_SOURCE_DIR) + "/runtime/P18/TFT_defaultFont.inc");
  std::vector<int> bytes;
  const std::string data = text.substr(text.find('('));
  const std::regex hex("(?:\\$|0x)([0-9A-F]{2})");
  for (auto it = std::sregex_iterator(data.begin(), data.end(), hex); it != std::sregex_iterator(); ++it)
    bytes.push_back(std::stoi((*it)[1].str(), nullptr, 16));
  return bytes;
}

// The commands before the first memory write, each with its parameters.
std::vector<std::vector<int>> SetUpCommands(const std::vector<TBusRecord>& records) {
  std::vector<std::vector<int>> commands;
  for (const TBusRecord& r : records) {
    if (r.Kind == TBusKind::Command) {
      if ((r.Value & 0xFF) == 0x2C) break;
      commands.push_back({r.Value & 0xFF});
    } else if (r.Kind == TBusKind::Data && !commands.empty()) {
      commands.back().push_back(r.Value & 0xFF);
    }
  }
  return commands;
}

constexpr uint16_t kWhite = 0xFFFF, kBlack = 0x0000, kRed = 0xF800, kBlue = 0x001F;

// The same program, drawn by the 8-bit unit and by the 16-bit one.
struct TPrimitivesCase {
  std::string Program;
  std::vector<std::string> Libraries;
  TBusPins Pins;
  bool Wide = false;
};

void PrintTo(const TPrimitivesCase& c, std::ostream* os) {
  *os << c.Program;
}

class TftPrimitives : public ::testing::TestWithParam<TPrimitivesCase> {
 protected:
  void SetUp() override {
    const TPrimitivesCase& c = GetParam();
    static std::map<std::string, TTftRun> runs;
    if (!runs.contains(c.Program)) runs[c.Program] = RunTftProgram(c.Program, c.Libraries, c.Pins);
    Run = &runs[c.Program];
    ASSERT_EQ(Run->Error, "");
    Writes = MemoryWrites(Run->Records, c.Wide ? TPixelBus::Wide : TPixelBus::TwoBytes);
    ASSERT_FALSE(Writes.empty());
  }
  TFrame Screen() const {
    TFrame frame(320, 240);
    for (const TMemoryWrite& w : Writes) frame.Apply(w);
    return frame;
  }
  std::vector<const TMemoryWrite*> WritesCovering(int x1, int y1, int x2, int y2) const {
    std::vector<const TMemoryWrite*> found;
    for (const TMemoryWrite& w : Writes)
      if (w.Covers(x1, y1, x2, y2)) found.push_back(&w);
    return found;
  }
  const TTftRun* Run = nullptr;
  std::vector<TMemoryWrite> Writes;
};

// ILI9341: a reset pulse, then sleep out, 16-bit pixels, display on; the white screen is one
// write of 320 x 240 words.
TEST_P(TftPrimitives, InitialisesTheControllerAndFillsTheScreen) {
  const std::vector<TBusRecord>& records = Run->Records;
  auto low = std::find(records.begin(), records.end(), TBusRecord{TBusKind::ResetLow, 0});
  ASSERT_NE(low, records.end());
  EXPECT_EQ(std::find(records.begin(), low, TBusRecord{TBusKind::Command, 0x11}), low)
      << "command before reset";
  auto high = std::find(low, records.end(), TBusRecord{TBusKind::ResetHigh, 0});
  EXPECT_NE(high, records.end());
  const auto commands = SetUpCommands(records);
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands.front(), std::vector<int>{0x11});
  EXPECT_NE(std::find(commands.begin(), commands.end(), std::vector<int>{0x3A, 0x55}), commands.end());
  const auto on = std::find(commands.begin(), commands.end(), std::vector<int>{0x29});
  EXPECT_NE(on, commands.end());
  EXPECT_EQ(commands.back(), (std::vector<int>{0x2B, 0, 0, 0, 239}));

  const TMemoryWrite& fill = Writes.front();
  EXPECT_TRUE(fill.Covers(0, 0, 319, 239));
  EXPECT_EQ(fill.Pixels, std::vector<uint16_t>(320 * 240, kWhite));
}

// A brush without pen is one write of the rectangle; a one-pixel pen draws the rim over it.
TEST_P(TftPrimitives, FillsRectanglesAndDrawsTheirOutline) {
  const auto solid = WritesCovering(10, 10, 19, 14);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0]->Pixels, std::vector<uint16_t>(50, kRed));
  const TFrame screen = Screen();
  for (int y = 10; y <= 14; ++y)
    for (int x = 30; x <= 39; ++x) {
      const bool rim = x == 30 || x == 39 || y == 10 || y == 14;
      EXPECT_EQ(screen.At(x, y), rim ? kBlack : kRed) << x << ", " << y;
    }
  EXPECT_EQ(screen.At(29, 10), kWhite);
  EXPECT_EQ(screen.At(30, 15), kWhite);
}

// Text draws the converter's glyph pixels in the font colour and leaves the rest of the cell.
TEST_P(TftPrimitives, WritesTheGlyphsOfTheFont) {
  const std::vector<int> font = DefaultFont();
  ASSERT_GT(font.size(), 3u);
  const int first = font[0], height = font[2];
  const TFrame screen = Screen();
  // 'A' at 0, 20 from a variable text; 'A' and 'B' at 60, 20 from a text in code memory
  const int widthA = font[3 + 3 * ('A' - first)];
  const std::vector<std::tuple<char, int, int>> glyphs = {
      {'A', 0, 20}, {'A', 60, 20}, {'B', 60 + widthA, 20}};
  for (const auto& [character, left, top] : glyphs) {
    const int entry = 3 + 3 * (character - first);
    const int width = font[entry], offset = font[entry + 1] | font[entry + 2] << 8;
    ASSERT_GT(width, 0);
    int ink = 0;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const bool set = (font[offset + row * ((width + 7) / 8) + column / 8] << (column % 8) & 0x80) != 0;
        ink += set;
        EXPECT_EQ(screen.At(left + column, top + row), set ? kBlue : kWhite)
            << character << " row " << row << " column " << column;
      }
    EXPECT_GT(ink, 0) << character;
  }
}

// The size of '1234%' (made by WordToStr, Ltrim, strcpy and strcat) and of the code text 'AB',
// drawn as rectangles from caption_length and caption_height.
TEST_P(TftPrimitives, ReturnsTheSizeOfTexts) {
  const std::vector<int> font = DefaultFont();
  ASSERT_GT(font.size(), 3u);
  const auto length = [&](std::string_view text) {
    int sum = 0;
    for (char c : text) sum += font[3 + 3 * (c - font[0])];
    return sum;
  };
  const int bottom = 100 + font[2] - 1;
  EXPECT_EQ(WritesCovering(100, 100, 100 + length("1234%") - 1, bottom).size(), 1u);
  EXPECT_EQ(WritesCovering(150, 100, 150 + length("AB") - 1, bottom).size(), 1u);
}

// 16-bit and 4-bit pictures of 2 x 2 at 5, 5, the 16-bit one again at ratio 2, and the 4-bit one
// read through the board's external memory routine at 50, 50.
TEST_P(TftPrimitives, DrawsPictures) {
  const auto single = WritesCovering(5, 5, 6, 6);
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(single[0]->Pixels, (std::vector<uint16_t>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
  EXPECT_EQ(single[1]->Pixels, (std::vector<uint16_t>{0x3333, 0xAAAA, 0xFFFF, 0x1111}));
  const auto doubled = WritesCovering(5, 5, 8, 8);
  ASSERT_EQ(doubled.size(), 1u);
  EXPECT_EQ(doubled[0]->Pixels,
            (std::vector<uint16_t>{0x1234, 0x1234, 0x5678, 0x5678, 0x1234, 0x1234, 0x5678, 0x5678, 0x9ABC,
                                   0x9ABC, 0xDEF0, 0xDEF0, 0x9ABC, 0x9ABC, 0xDEF0, 0xDEF0}));
  const auto external = WritesCovering(50, 50, 51, 51);
  ASSERT_EQ(external.size(), 1u);
  EXPECT_EQ(external[0]->Pixels, single[1]->Pixels);
}

// Points of the circle, the rounded box, the line, both gradients and the colour round trip.
TEST_P(TftPrimitives, DrawsShapes) {
  const TFrame screen = Screen();
  const std::vector<std::tuple<int, int, int, const char*>> points = {
      {200, 50, kRed, "circle centre"},
      {205, 50, kBlack, "circle rim right"},
      {200, 45, kBlack, "circle rim top"},
      {205, 55, kWhite, "outside the circle"},
      {220, 40, kWhite, "rounded-off corner"},
      {230, 40, kBlack, "rounded box top"},
      {230, 50, kRed, "rounded box inside"},
      {100, 150, kBlack, "line start"},
      {110, 155, kBlack, "line end"},
      {110, 150, kWhite, "beside the line"},
      {250, 10, kBlack, "vertical gradient top"},
      {253, 20, kWhite, "vertical gradient bottom"},
      {260, 13, kBlack, "horizontal gradient left"},
      {270, 10, kWhite, "horizontal gradient right"},
      {300, 200, 0xF81F, "colour through RGB and back"},
  };
  for (const auto& [x, y, color, what] : points) EXPECT_EQ(screen.At(x, y), color) << what;
  const int middle = screen.At(250, 15);
  EXPECT_NE(middle, kBlack);
  EXPECT_NE(middle, kWhite);
  EXPECT_EQ(screen.At(251, 15), middle) << "a row of a vertical gradient has one colour";
}

INSTANTIATE_TEST_SUITE_P(
    Units, TftPrimitives,
    ::testing::Values(TPrimitivesCase{"TftPrimitives", kEightBitLibraries, TBusPins{}, false},
                      TPrimitivesCase{"TftPrimitives16", kSixteenBitLibraries, WidePins(), true}),
    [](const auto& info) { return info.param.Program; });

// The commands (each with its parameters) after each reset pulse.
std::vector<std::vector<std::vector<int>>> CommandsAfterResets(const std::vector<TBusRecord>& records) {
  std::vector<std::vector<std::vector<int>>> segments;
  for (const TBusRecord& r : records) {
    if (r.Kind == TBusKind::ResetLow) segments.emplace_back();
    if (segments.empty()) continue;
    if (r.Kind == TBusKind::Command) segments.back().push_back({r.Value & 0xFF});
    if (r.Kind == TBusKind::Data && !segments.back().empty())
      segments.back().back().push_back(r.Value & 0xFF);
  }
  return segments;
}

struct TControllerSetUp {
  const char* Routine;
  std::vector<int> First;
  std::vector<std::vector<int>> Contains;  // in this order, not necessarily adjacent
  std::vector<int> Last;
};

void ExpectSetUps(const std::string& program, const std::vector<std::string>& libraries, const TBusPins& pins,
                  const std::vector<TControllerSetUp>& setUps) {
  const TTftRun run = RunTftProgram(program, libraries, pins);
  ASSERT_EQ(run.Error, "");
  const auto segments = CommandsAfterResets(run.Records);
  ASSERT_EQ(segments.size(), setUps.size());
  for (std::size_t i = 0; i < setUps.size(); ++i) {
    SCOPED_TRACE(setUps[i].Routine);
    const auto& commands = segments[i];
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), setUps[i].First);
    EXPECT_EQ(commands.back(), setUps[i].Last);
    auto from = commands.begin();
    for (const std::vector<int>& wanted : setUps[i].Contains) {
      from = std::find(from, commands.end(), wanted);
      ASSERT_NE(from, commands.end()) << "no command " << wanted[0] << " with its parameters";
    }
  }
}

const TControllerSetUp kHx8347d = {
    "HX8347-D", {0x18, 0x36}, {{0x19, 0x01}, {0x1F, 0x90}, {0x17, 0x05}, {0x28, 0x38}}, {0x28, 0x3C}};
const TControllerSetUp kIli9341 = {"ILI9341", {0x11}, {{0x3A, 0x55}, {0x36, 0x28}}, {0x29}};

// Each set-up routine starts with the reset pulse and its controller's own sequence; the
// SSD1963's pixel interface follows the bus (8-bit: three bytes a pixel, 16-bit: 5-6-5).
TEST(TftControllers, EightBitBus) {
  ExpectSetUps(
      "TftControllers", kEightBitLibraries, TBusPins{},
      {{"TFT_Init", kHx8347d.First, kHx8347d.Contains, kHx8347d.Last},
       kHx8347d,
       kIli9341,
       {"SSD1963_8Bit, a dot of red and blue, its backlight, then nothing on the bus once Set_Active "
        "took it over",
        {0x01},
        {{0xE2, 0x1D, 0x02, 0x54},
         {0xB0, 0x20, 0x00, 0x01, 0xDF, 0x01, 0x0F, 0x00},
         {0xF0, 0x00},
         {0x29},
         {0x2A, 0, 2, 0, 2},
         {0x2B, 0, 3, 0, 3},
         {0x2C, 0xF8, 0x00, 0xF8},
         {0xBE, 0x0E, 128, 0x01, 0xFF, 0x00, 0x00}},
        {0xD0, 0x0D}}});
}

TEST(TftControllers, SixteenBitBus) {
  ExpectSetUps("TftControllers16", kSixteenBitLibraries, WidePins(),
               {kIli9341,
                {"SSD1963, its backlight, then nothing on the bus once Set_Active took it over",
                 {0x01},
                 {{0xE2, 0x1D, 0x02, 0x54},
                  {0xB0, 0x20, 0x00, 0x03, 0x1F, 0x01, 0xDF, 0x00},
                  {0xF0, 0x03},
                  {0x29},
                  {0xBE, 0x0E, 255, 0x01, 0xFF, 0x00, 0x00}},
                 {0xD0, 0x0D}}});
}

}  // namespace
}  // namespace vel::testing
