// The default configuration words of every generated definition against gpasm: its CONFIG
// directive, given each field's default setting by the header's names, must give the word's
// value on the bits those fields cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ide/projects/tests/ConfigFixture.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tools/mcugen/DeviceModel.h"
#include "tools/mcugen/GputilsFiles.h"

namespace vel::ide {
namespace {

using testing::ConfigFixture;

// The definitions are checked in parts that run in parallel shards.
constexpr int Parts = 8;

class ConfigBitsGpsim : public ConfigFixture, public ::testing::WithParamInterface<int> {};

// gpasm's processor headers: the folder its help names.
std::string HeaderFolder() {
  const std::string help = vel::testing::RunProgram("/usr/bin/env", {"gpasm", "--help"}).Output;
  const std::string_view label = "Default header file path ";
  const std::size_t at = help.find(label);
  if (at == std::string::npos) return {};
  const std::size_t start = at + label.size();
  return IncludeTrailingPathDelimiter(Trim(help.substr(start, help.find('\n', start) - start)));
}

// Bytes of an Intel HEX image by address.
std::map<uint32_t, uint8_t> HexBytes(const std::string& text) {
  std::map<uint32_t, uint8_t> bytes;
  uint32_t upper = 0;
  std::size_t at = 0;
  while ((at = text.find(':', at)) != std::string::npos) {
    const auto byte = [&](std::size_t i) {
      return static_cast<uint32_t>(StrToIntDef(Joined("$", text.substr(at + 1 + 2 * i, 2)), 0));
    };
    const uint32_t count = byte(0);
    const uint32_t address = byte(1) << 8 | byte(2);
    const uint32_t type = byte(3);
    if (type == 4) upper = (byte(4) << 8 | byte(5)) << 16;
    if (type == 0) {
      for (uint32_t i = 0; i < count; ++i) bytes[upper + address + i] = static_cast<uint8_t>(byte(4 + i));
    }
    ++at;
  }
  return bytes;
}

// The numbers of the source lines gpasm reports errors on.
std::vector<std::size_t> ErrorLines(const std::string& output) {
  std::vector<std::size_t> lines;
  for (std::size_t at = 0; (at = output.find(".asm:", at)) != std::string::npos;) {
    at += 5;
    lines.push_back(static_cast<std::size_t>(StrToIntDef(output.substr(at, output.find(':', at) - at), 0)));
  }
  return lines;
}

struct TDirective {
  std::size_t Word = 0;
  int32_t Mask = 0;
  std::string Text;  // "FOSC=HS"
};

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
  const std::string headers = HeaderFolder();
  ASSERT_FALSE(headers.empty()) << "gpasm names no header folder";
  const std::vector<std::string> all = GeneratedDevices(headers);
  ASSERT_GT(all.size(), 500u);
  std::size_t devices = 0;
  std::size_t fieldsChecked = 0;
  std::size_t unknown = 0;  // directives gpasm does not know (its own names differ, or it has none)
  for (std::size_t d = static_cast<std::size_t>(GetParam()); d < all.size(); d += Parts) {
    const std::string& device = all[d];
    const std::string processor = LowerCase(device.substr(1));
    std::string headerText;
    ASSERT_TRUE(ReadFileBytes(headers + Joined("p", processor) + ".inc", headerText));
    SCOPED_TRACE(device);
    TProcessorHeader header;
    ASSERT_TRUE(ParseProcessorHeader(headerText, header));
    const bool pic18 = device.starts_with("P18");
    const std::vector<TConfigRegister> registers =
        ConfigRegistersOf(header, pic18 ? TDeviceFamily::PIC18 : TDeviceFamily::PIC16);
    ASSERT_TRUE(Bits.LoadDevice(VEL_BIN_DIR "/Defs/" + device + ".vdev"));
    ASSERT_EQ(Bits.Words.size(), registers.size());

    // One directive per field, named as the header names its default setting.
    std::vector<TDirective> directives;
    for (std::size_t w = 0; w < registers.size(); ++w) {
      ASSERT_EQ(Bits.Words[w].Fields.size(), registers[w].Fields.size());
      for (std::size_t f = 0; f < registers[w].Fields.size(); ++f) {
        const TCfgField& field = Bits.Words[w].Fields[f];
        const TConfigField& source = registers[w].Fields[f];
        ASSERT_EQ(field.Key, source.Key);
        ASSERT_EQ(field.Settings.size(), source.Settings.size());
        const int32_t index = MatchingSetting(field, field.CurrentValue);
        ASSERT_GE(index, 0) << field.Key;
        directives.push_back(
            {.Word = w, .Mask = field.Mask, .Text = source.Key + "=" + source.Settings[index].Name});
      }
    }
    if (directives.empty()) continue;
    ++devices;

    // Directives gpasm rejects are left out of a second run.
    const std::string source = Path(processor + ".asm");
    const std::string hex = Path(processor + ".hex");
    std::vector<bool> rejected(directives.size(), false);
    vel::testing::TTallixRun run;
    for (int pass = 0; pass < 2; ++pass) {
      std::string text;
      std::vector<std::size_t> lineOf;  // source line -> directive
      for (std::size_t i = 0; i < directives.size(); ++i) {
        if (rejected[i]) continue;
        text += "  CONFIG " + directives[i].Text + "\n";
        lineOf.push_back(i);
      }
      Folder.Write(processor + ".asm", text + "  END\n");
      run = vel::testing::RunProgram("/usr/bin/env", {"gpasm", "-p", processor, "-o", hex, source});
      if (run.ExitCode == 0) break;
      for (std::size_t line : ErrorLines(run.Output)) {
        if (line >= 1 && line <= lineOf.size()) rejected[lineOf[line - 1]] = true;
      }
      if (std::find(rejected.begin(), rejected.end(), false) == rejected.end())
        break;  // no CONFIG for the device
    }
    const bool none = std::find(rejected.begin(), rejected.end(), false) == rejected.end();
    ASSERT_TRUE(run.ExitCode == 0 || none) << run.Output;

    const std::map<uint32_t, uint8_t> bytes =
        none ? std::map<uint32_t, uint8_t>() : HexBytes(vel::testing::ReadFileText(hex));
    std::vector<int32_t> covered(registers.size(), 0);
    for (std::size_t i = 0; i < directives.size(); ++i) {
      if (rejected[i]) {
        ++unknown;
      } else {
        covered[directives[i].Word] |= directives[i].Mask;
        ++fieldsChecked;
      }
    }
    for (std::size_t w = 0; w < registers.size(); ++w) {
      if (covered[w] == 0) continue;
      SCOPED_TRACE(Bits.Words[w].Key);
      const auto address = static_cast<uint32_t>(Bits.CurrentValues[w]) * (pic18 ? 1 : 2);
      ASSERT_TRUE(bytes.contains(address)) << "no configuration word at " << IntToHex(address, 6);
      int32_t assembled = bytes.at(address);
      if (!pic18) assembled |= bytes.contains(address + 1) ? bytes.at(address + 1) << 8 : 0;
      EXPECT_EQ(IntToHex(assembled & covered[w], 4),
                IntToHex(Bits.CurrentValues[MaxConfigWords + w] & covered[w], 4));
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
