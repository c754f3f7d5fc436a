/*
 * Writes small XML device files and checks how LoadConfigValues turns their VAL entries into
 * address and value pairs, and how StrToUInt64 parses numbers. The fixture owns one temporary
 * file: Write replaces its content and returns its path, and TearDown deletes it. A load gives 0
 * on success and 1 when the file, the device, a usable COUNT or an announced value is missing.
 */
#include "compiler/frontend/mcu/ConfigValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/Format.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

class ConfigFile : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side from overwriting each
  // other's file.
  void SetUp() override {
    FPath = fs::temp_directory_path() / ("vel_cfg_" + std::to_string(::getpid()) + ".cfg");
  }
  void TearDown() override { fs::remove(FPath); }

  std::string Write(const std::string& device, const std::string& count, const std::string& values) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(FPath) << "<?xml version=\"1.0\"?><MCU_DEVICE_FLAGS><DEVICE><DEVICE_NAME>" << device
                         << "</DEVICE_NAME><VALUE><COUNT>" << count << "</COUNT>" << values
                         << "</VALUE></DEVICE></MCU_DEVICE_FLAGS>";
    return FPath.string();
  }

  fs::path FPath;
};

std::string Val(int i, const std::string& text) {
  return "<VALUE" + std::to_string(i) + "><VAL>" + text + "</VAL></VALUE" + std::to_string(i) + ">";
}

TEST_F(ConfigFile, ReadsAddressValuePairs) {
  // Starts with one element, so that the size of 2 below proves the load replaces old content
  // instead of appending.
  std::vector<TConfigValue> values(1);
  ASSERT_EQ(LoadConfigValues(Write("p18f45k22", "2", Val(0, "$300001:$25") + Val(1, "3145730:31")),
                             "P18F45K22", values),
            0);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].Address, 3145729);
  EXPECT_EQ(values[0].Value, 37);
  EXPECT_EQ(values[1].Address, 3145730);
  EXPECT_EQ(values[1].Value, 31);
}

TEST_F(ConfigFile, Cases) {
  struct TCase {
    const char* What;
    std::string Device, Count, Values;
    int32_t Result;
    std::size_t Read;
  };
  const TCase cases[] = {
      {"a VAL without colon ends the list", "P18F45K22", "3", Val(0, "0x300001:0x25") + Val(1, "$300003"), 0,
       1},
      {"COUNT beyond the values present", "P18F45K22", "3", Val(0, "1:2") + Val(1, "3:4"), 1, 2},
      {"COUNT 0 reads to the end marker", "P18F45K22", "0", Val(0, "1:2") + Val(1, "3:4") + Val(2, ""), 0, 2},
      {"parts that are not integers are kept, marked unparsed", "P18F45K22", "1", Val(0, "x:y"), 0, 1},
      {"another device", "P18F4520", "1", Val(0, "1:2"), 1, 0},
      {"COUNT not an integer", "P18F45K22", "two", Val(0, "1:2"), 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TConfigValue> values;
    // A failed load can still deliver pairs: COUNT 3 with two values present gives result 1 and
    // two entries.
    EXPECT_EQ(LoadConfigValues(Write(c.Device, c.Count, c.Values), "P18F45K22", values), c.Result);
    EXPECT_EQ(values.size(), c.Read);
  }
  std::vector<TConfigValue> values;
  EXPECT_EQ(LoadConfigValues((fs::temp_directory_path() / "vel_missing.cfg").string(), "P18F45K22", values),
            1);
}

TEST(StrToUInt64, ReadsDecimalAndHexadecimal) {
  EXPECT_EQ(StrToUInt64("$FFFFFFFFFFFFFFFF"), UINT64_MAX);
  EXPECT_EQ(StrToUInt64("  +0x1f"), 31u);
  EXPECT_EQ(StrToUInt64("18446744073709551615"), UINT64_MAX);
  // The first string is UINT64_MAX + 1, which must raise an error instead of wrapping to 0.
  for (const char* bad : {"18446744073709551616", "-1", "12a", "", "$", "0x"}) {
    SCOPED_TRACE(bad);
    try {
      StrToUInt64(bad);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid UInt64 value");
    }
  }
}

}  // namespace
}  // namespace vel
