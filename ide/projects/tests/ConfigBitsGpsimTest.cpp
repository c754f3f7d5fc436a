// The default configuration words of every generated definition against gpasm: its CONFIG
// directive, given each field's default setting by the header's names, must give the word's
// value on the bits those fields cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ide/projects/tests/ConfigFixture.h"
#include "ide/projects/tests/GpasmConfig.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;
using namespace testing;

// The definitions are checked in parts that run in parallel shards.
constexpr int Parts = 8;

class ConfigBitsGpsim : public ConfigFixture, public ::testing::WithParamInterface<int> {};

std::vector<std::string> GeneratedDevices(const std::string& headers) {
  std::vector<std::string> devices;
  for (const auto& entry : std::filesystem::directory_iterator(VEL_BIN_DIR "/Defs")) {
    if (entry.path().extension() != ".vdev") continue;
    const std::string device = ChangeFileExt(entry.path().filename().string(), "");
    if (FileExists(headers + LowerCase(Joined("p", device.substr(1))) + ".inc")) devices.push_back(device);
  }
  std::sort(devices.begin(), devices.end());
  return devices;
}

TEST_P(ConfigBitsGpsim, DefaultWordsMatchGpasmsConfigDirective) {
  const std::string headers = GpasmHeaderFolder();
  ASSERT_FALSE(headers.empty()) << "gpasm names no header folder";
  const std::vector<std::string> all = GeneratedDevices(headers);
  ASSERT_GT(all.size(), 500u);
  std::size_t devices = 0;
  std::size_t fieldsChecked = 0;
  std::size_t unknown = 0;  // directives gpasm does not know (its own names differ, or it has none)
  for (std::size_t d = static_cast<std::size_t>(GetParam()); d < all.size(); d += Parts) {
    const std::string& device = all[d];
    SCOPED_TRACE(device);
    ASSERT_TRUE(Bits.LoadDevice(VEL_BIN_DIR "/Defs/" + device + ".vdev"));
    const TGpasmConfig gpasm = AssembleConfig(Bits, headers, Folder.Path());
    ASSERT_EQ(gpasm.Error, "");
    if (gpasm.Checked + gpasm.Unknown == 0) continue;
    ++devices;
    fieldsChecked += gpasm.Checked;
    unknown += gpasm.Unknown;
    for (std::size_t w = 0; w < Bits.Words.size(); ++w) {
      const int32_t covered = gpasm.Covered[w];
      if (covered == 0) continue;
      SCOPED_TRACE(Bits.Words[w].Key);
      const int32_t assembled = ImageWord(gpasm.Bytes, Bits, w);
      ASSERT_NE(assembled, -1) << "no configuration word at " << IntToHex(Bits.Words[w].Address, 6);
      EXPECT_EQ(IntToHex(assembled & covered, 4), IntToHex(Bits.CurrentValues[MaxConfigWords + w] & covered, 4));
    }
  }
  EXPECT_GT(devices, 400u / Parts);
  EXPECT_GT(fieldsChecked, 20 * unknown);
  std::printf("gpasm: %zu devices, %zu fields checked, %zu settings unknown to gpasm\n", devices,
              fieldsChecked, unknown);
  EXPECT_TRUE(Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, ConfigBitsGpsim, ::testing::Range(0, Parts));

}  // namespace
}  // namespace vel::ide
