// Units FT800, FT810 and FT812 of bin/Uses/P18 on unit SPI: runtime/tests/eve/EveCalls.vrsc, with
// the family's name put in, built by tallix for P18F4520 and run in our simulator beside a model
// of the controller on the MSSP; and EveLinkAll built for each family.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/EveModel.h"

namespace vel::testing {
namespace {

struct TFamily {
  std::string Name;
  TEveMap Map;
  uint32_t HCycle, HSize, VCycle, VSize, PClock;  // register addresses
  uint32_t Red;    // what the program's colour $F800 is in 24 bits
  uint32_t White;  // and $FFFF
};

void PrintTo(const TFamily& family, std::ostream* out) { *out << family.Name; }

constexpr uint32_t kFt81xRegs[] = {0x30202C, 0x302034, 0x302040, 0x302048, 0x302070};
constexpr TEveMap kFt810Map{0x308000, 0x302000, 0x3020F8, 0x3020FC, 0x30212C, 0x10};

const TFamily kFamilies[] = {
    {"FT800", kFt800Map, 0x102428, 0x102430, 0x10243C, 0x102444, 0x10246C, 0xFF0000, 0xFFFFFF},
    {"FT810", kFt810Map, kFt81xRegs[0], kFt81xRegs[1], kFt81xRegs[2], kFt81xRegs[3], kFt81xRegs[4], 0xFF0000,
     0xFFFFFF},
    {"FT812", kFt812Map, kFt81xRegs[0], kFt81xRegs[1], kFt81xRegs[2], kFt81xRegs[3], kFt81xRegs[4], 0x00F800,
     0x00FFFF},
};

struct TEveRun {
  std::string Error;
  std::vector<TEveModel::TWrite> Writes;
  std::vector<uint32_t> Words;
  std::vector<uint8_t> FontBytes;  // graphics RAM from 1000 on
  std::vector<uint8_t> PictureBytes;  // graphics RAM from 2000 on
  std::vector<uint8_t> ExtBytes;      // and from 2100 on
  uint8_t Tag = 0;
  uint16_t TouchX = 0, TouchY = 0;
  uint8_t Touched = 0, Released = 0;
  uint32_t FontAt = 0, RgbAt = 0, JpegAt = 0, ExtAt = 0;
  uint32_t JpegWidth = 0, JpegHeight = 0, JpegFormat = 0, LoadFailed = 0;
};

constexpr uint8_t kFingerTag = 7;
constexpr uint32_t kFontAt = 1000, kFontSize = 154, kPicturesAt = 2000;

// Builds runtime/tests/eve/<name>.vrsc for the family (its name in place of FTxxx, and defined)
// with the family's units; "" when <name>.dbg is there, else tallix's output.
std::string BuildForFamily(const TScratchFolder& folder, const std::string& name, const TFamily& family) {
  std::string source = ReadFileText(std::string(VEL_SOURCE_DIR) + "/runtime/tests/eve/" + name + ".vrsc");
  for (std::size_t p; (p = source.find("FTxxx")) != std::string::npos;) source.replace(p, 5, family.Name);
  folder.Write(name + ".vrsc", "{$DEFINE " + family.Name + "}\n" + source);
  const TTallixRun built =
      RunTallix({"-P" + kBusDevice, "-DBG", "-SP" + folder.Path(), name + ".vrsc", family.Name + ".vlb",
                 family.Name + "_Types.vlb", family.Name + "_Defs.vlb", "SPI.vlb"},
                folder.Path());
  if (built.ExitCode != 0 || ReadFileText(folder.Path() + name + ".dbg").empty())
    return built.Output.empty() ? "tallix failed" : built.Output;
  return "";
}

// Builds and runs EveCalls once per family, beside a working controller or one whose
// co-processor reads only 0xFFFF as its FIFO's read pointer (no controller on the lines).
const TEveRun& RunFamily(const TFamily& family, bool silent = false) {
  static std::map<std::pair<std::string, bool>, TEveRun> runs;
  auto [at, added] = runs.try_emplace({family.Name, silent});
  TEveRun& run = at->second;
  if (!added) return run;
  TScratchFolder folder;
  run.Error = BuildForFamily(folder, "EveCalls", family);
  if (!run.Error.empty()) return run;
  TEveModel chip(family.Map);
  chip.TouchSamples = {{true, 130, 40, kFingerTag}, {false, 0, 0, kFingerTag}};
  if (silent) {
    chip.SetMemory(family.Map.RegCmdRead, 0xFF);
    chip.SetMemory(family.Map.RegCmdRead + 1, 0xFF);
  }
  TSpiModel spi(chip, TBusPin{kLatC, 0});
  TBusPins pins;
  pins.Cs = TBusPin{};
  TDisplayBusRecorder recorder(kBusDevice, pins);
  recorder.AddPeripheral(&spi);
  run.Error = recorder.Run(folder.Path() + "EveCalls.dbg", 3'000'000).Error;
  run.Writes = chip.Writes;
  run.Words = chip.CommandWords();
  for (uint32_t i = 0; i < kFontSize; ++i) run.FontBytes.push_back(chip.Memory(kFontAt + i));
  for (uint32_t i = 0; i < 4; ++i) {
    run.PictureBytes.push_back(chip.Memory(kPicturesAt + i));
    run.ExtBytes.push_back(chip.Memory(kPicturesAt + 100 + i));
  }
  const auto dword = [&](int32_t a) { return uint32_t(recorder.RamWord(a) | recorder.RamWord(a + 2) << 16); };
  run.Tag = recorder.Ram(0x300);
  run.FontAt = dword(0x304);
  run.RgbAt = dword(0x308);
  run.JpegAt = dword(0x30C);
  run.JpegWidth = recorder.RamWord(0x310);
  run.JpegHeight = recorder.RamWord(0x312);
  run.JpegFormat = recorder.Ram(0x314);
  run.LoadFailed = recorder.Ram(0x315);
  run.ExtAt = dword(0x318);
  run.TouchX = recorder.RamWord(0x31C);
  run.TouchY = recorder.RamWord(0x31E);
  run.Touched = recorder.Ram(0x320);
  run.Released = recorder.Ram(0x321);
  return run;
}

// The place of the first write of value to address (16 bits little-endian, or one byte), or -1.
long WriteAt(const std::vector<TEveModel::TWrite>& writes, uint32_t address, uint32_t value) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const auto& w = writes[i];
    if (w.Address != address || w.Bytes.empty()) continue;
    const uint32_t got = w.Bytes.size() > 1 ? w.Bytes[0] | w.Bytes[1] << 8 : w.Bytes[0];
    if (got == value) return static_cast<long>(i);
  }
  return -1;
}

long Find(const std::vector<uint32_t>& words, const std::vector<uint32_t>& run) {
  const auto at = std::search(words.begin(), words.end(), run.begin(), run.end());
  return at == words.end() ? -1 : at - words.begin();
}

class Eve : public ::testing::TestWithParam<TFamily> {};

// The board's timing reaches the family's registers, and the pixel clock starts after it.
TEST_P(Eve, DisplayConfigWritesTheTimingThenThePixelClock) {
  const TFamily& f = GetParam();
  const TEveRun& run = RunFamily(f);
  ASSERT_EQ(run.Error, "");
  const long pclock = WriteAt(run.Writes, f.PClock, 5);
  ASSERT_GE(pclock, 0);
  for (const auto& [address, value] : std::vector<std::pair<uint32_t, uint32_t>>{
           {f.HSize, 480}, {f.VSize, 272}, {f.HCycle, 548}, {f.VCycle, 292}}) {
    const long at = WriteAt(run.Writes, address, value);
    EXPECT_GE(at, 0) << std::hex << address;
    EXPECT_LT(at, pclock) << std::hex << address;
  }
  for (std::size_t i = static_cast<std::size_t>(pclock) + 1; i < run.Writes.size(); ++i)
    EXPECT_FALSE(run.Writes[i].Address >= f.HCycle && run.Writes[i].Address <= f.PClock)
        << std::hex << run.Writes[i].Address;
}

// Tag, colours and the button command with its coordinates, font, options and padded caption.
TEST_P(Eve, ButtonGoesToTheFifoUnderItsTag) {
  const TFamily& f = GetParam();
  const TEveRun& run = RunFamily(f);
  ASSERT_EQ(run.Error, "");
  const long button = Find(run.Words, {0xFFFFFF0D, 20u << 16 | 10, 40u << 16 | 100, 0x0100u << 16 | 27,
                                       0x72617453 /* "Star" */, 0x00000074 /* "t" */});
  ASSERT_GE(button, 0);
  const long tag = Find(run.Words, {0x03000000u | kFingerTag});
  EXPECT_TRUE(tag >= 0 && tag < button);
  const long foreground = Find(run.Words, {0xFFFFFF0A, f.Red});
  EXPECT_TRUE(foreground >= 0 && foreground < button);
  const long textColor = Find(run.Words, {0x04000000u | f.White});
  EXPECT_TRUE(textColor >= 0 && textColor < button);
  EXPECT_GE(Find(run.Words, {0x00000000, 0xFFFFFF01}), button) << "DISPLAY and swap after the button";
  EXPECT_EQ(run.Tag, kFingerTag);
}

// The touch position answers 1 with the point while touched and 0 without a touch.
TEST_P(Eve, TouchPositionAnswersOneWhileTouched) {
  const TEveRun& run = RunFamily(GetParam());
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.Touched, 1u);
  EXPECT_EQ(run.TouchX, 130u);
  EXPECT_EQ(run.TouchY, 40u);
  EXPECT_EQ(run.Released, 0u);
}

// 160 texts of 28 bytes each (colour, opacity, text command) wrap round the 4 KB FIFO intact,
// one of them across its end (the commands start at FIFO offset 0).
TEST_P(Eve, CommandsWrapRoundTheFifo) {
  const TEveRun& run = RunFamily(GetParam());
  ASSERT_EQ(run.Error, "");
  bool across = false;
  for (std::size_t i = 0; i < run.Words.size(); ++i)
    across |= run.Words[i] == 0xFFFFFF0C && i * 4 % 4096 > 4096 - 20;
  EXPECT_TRUE(across) << "no text command crosses the FIFO's end";
  long from = 0;
  for (uint32_t x = 0; x < 160; ++x) {
    const std::vector<uint32_t> text = {0xFFFFFF0C, x, 0x0100u << 16 | 27, 0x72617453, 0x00000074};
    const auto at = std::search(run.Words.begin() + from, run.Words.end(), text.begin(), text.end());
    ASSERT_NE(at, run.Words.end()) << "text " << x;
    from = at - run.Words.begin() + 1;
  }
}

// The font's bytes at its address with the bitmaps' address filled in, and handle 1 set to it.
TEST_P(Eve, LoadedFontTakesItsAddressAndHandle) {
  const TFamily& f = GetParam();
  const TEveRun& run = RunFamily(f);
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.FontAt, kFontAt);
  std::vector<uint8_t> expected(kFontSize, 0);
  expected[65] = 6;
  expected[66] = 7;
  expected[128] = 1;
  expected[132] = 1;
  expected[136] = 8;
  expected[140] = 2;
  const uint32_t bitmaps = kFontAt + 148 - 64 * 2;  // character 64's place
  for (int k = 0; k < 4; ++k) expected[144 + k] = static_cast<uint8_t>(bitmaps >> (8 * k));
  const uint8_t rows[] = {0x00, 0x00, 0x3C, 0x66, 0x7C, 0x66};
  std::copy(std::begin(rows), std::end(rows), expected.begin() + 148);
  EXPECT_EQ(run.FontBytes, expected);
  EXPECT_GE(Find(run.Words, {0x05000001, 0x01000000 | bitmaps}), 0);
  EXPECT_GE(Find(run.Words, {0xFFFFFF2B, 1, kFontAt}), 0);
}

// Every name the generated programs write, in their forms, links (built, not run).
TEST_P(Eve, EveryNameTheGeneratedProgramsWriteLinks) {
  TScratchFolder folder;
  EXPECT_EQ(BuildForFamily(folder, "EveLinkAll", GetParam()), "");
}

// A bitmap's pixels are copied after its header; a JPEG goes whole to the co-processor to decode at
// the next aligned address, and its size is read from its start of frame.
TEST_P(Eve, PicturesLoadIntoGraphicsRam) {
  const TEveRun& run = RunFamily(GetParam());
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.LoadFailed, 0u);
  EXPECT_EQ(run.RgbAt, kPicturesAt);
  EXPECT_EQ(run.PictureBytes, (std::vector<uint8_t>{0x00, 0xF8, 0xE0, 0x07}));
  EXPECT_EQ(run.JpegAt, kPicturesAt + 4);
  EXPECT_GE(Find(run.Words, {0xFFFFFF24, kPicturesAt + 4, 0, 0xC0FFD8FF, 0x00081100, 0x03020003, 0x02002201,
                             0x11030111, 0x00D9FF01}),
            0);
  EXPECT_EQ(run.JpegWidth, 2u);
  EXPECT_EQ(run.JpegHeight, 3u);
  EXPECT_EQ(run.JpegFormat, 7u) << "decoded to RGB565";
}

// A picture of the external memory, read by a routine that changes the SPI routines: with the
// lines shared the unit's own are set again, so the pixels still reach the controller.
TEST_P(Eve, ExternalPictureLoadsOverSharedLines) {
  const TEveRun& run = RunFamily(GetParam());
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.ExtAt, kPicturesAt + 100);
  EXPECT_EQ(run.ExtBytes, (std::vector<uint8_t>{0x00, 0xF8, 0xE0, 0x07}));
}

// Without an answering co-processor the program does not wait for it for ever: the commands are
// dropped and the program ends.
TEST(EveSilent, CommandsAreDroppedAndTheProgramEnds) {
  const TEveRun& run = RunFamily(kFamilies[0], true);
  EXPECT_EQ(run.Error, "");
  EXPECT_TRUE(run.Words.empty());
}

INSTANTIATE_TEST_SUITE_P(Families, Eve, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace vel::testing
