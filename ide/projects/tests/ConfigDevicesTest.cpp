// The configuration bits of the shipped device definitions, and a words file built into a HEX
// image by the real tallix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ide/projects/tests/ConfigFixture.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;
using ConfigDevices = ConfigFixture;

std::vector<std::string> DefinitionFiles() {
  std::vector<std::string> files;
  for (const char* folder : {VEL_BIN_DIR "/Defs", VEL_SOURCE_DIR "/data/Defs"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".vdev") files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Each definition loads without a message, and its default words file reads back the same.
TEST_F(ConfigDevices, EveryDefinitionLoadsAndItsDefaultsReadBack) {
  const std::vector<std::string> files = DefinitionFiles();
  ASSERT_GT(files.size(), 500u);
  const std::string cfg = Path("Project.cfg");
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(Bits.LoadDevice(file));
    ASSERT_TRUE(Bits.SaveConfigFile(cfg, true));
    TConfigBitsPIC reread;
    ASSERT_TRUE(reread.LoadDevice(file));
    reread.CurrentValues.fill(-1);
    reread.LoadConfigFile(cfg);
    EXPECT_EQ(reread.CurrentValues, Bits.CurrentValues);
    EXPECT_TRUE(Calls().empty()) << Calls().front().Instruction;
    ASSERT_TRUE(std::filesystem::remove(cfg));
  }
}

std::string HexRecordAt(const std::string& hex, const std::string& prefix) {
  const std::size_t at = hex.find(prefix);
  return at == std::string::npos ? std::string() : hex.substr(at, hex.find('\r', at) - at);
}

// HS oscillator, watchdog and low-voltage programming off, every other field erased; bits no
// field covers are 0. Tallix writes the word at byte address 2 x 0x2007.
TEST_F(ConfigDevices, TheDefaultP16F877AProjectBuildsItsWordIntoTheHex) {
  ASSERT_TRUE(Bits.LoadDevice(VEL_BIN_DIR "/Defs/P16F877A.vdev"));
  Folder.Write("Blink.vrsc",
               "program Blink;\nvar Count: byte;\nbegin\n  Count := 1;\n  while true do ;\nend.\n");
  Folder.Write("Blink.vrprj", vel::testing::ProjectFileText("P16F877A", 8000000, {"Blink.vrsc"}));
  ASSERT_TRUE(Bits.SaveConfigFile(Path("Blink.cfg"), true));
  EXPECT_EQ(vel::testing::ReadFileText(Path("Blink.cfg")),
            "<?xml version=\"1.0\"?>\r\n"
            "<MCU_DEVICE_FLAGS>\r\n"
            "  <DEVICE>\r\n"
            "    <DEVICE_NAME>P16F877A</DEVICE_NAME>\r\n"
            "    <VALUE>\r\n"
            "      <COUNT>1</COUNT>\r\n"
            "      <VALUE0>\r\n"
            "        <VAL>$002007:$2F4A</VAL>\r\n"
            "      </VALUE0>\r\n"
            "    </VALUE>\r\n"
            "  </DEVICE>\r\n"
            "</MCU_DEVICE_FLAGS>\r\n");
  EXPECT_EQ(Bits.RegisterLines, std::vector<std::string>{"CONFIG : $2007 : 0x2F4A"});

  const vel::testing::TTallixRun run =
      vel::testing::RunTallix({"-MSF", "-SP" + Folder.Path(), "-PF" + Path("Blink.vrprj")});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  // The word at 0x400E, low byte first.
  EXPECT_EQ(HexRecordAt(vel::testing::ReadFileText(Path("Blink.hex")), ":02400E00"), ":02400E004A2F37");
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace vel::ide
