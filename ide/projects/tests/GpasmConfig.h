// The configuration words gpasm assembles for a model's selected settings: one CONFIG directive
// per field, named as gpasm's processor header names the key and the setting.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ide/projects/ConfigBits.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"
#include "tools/mcugen/DeviceModel.h"
#include "tools/mcugen/GputilsFiles.h"

namespace vel::ide::testing {

// gpasm's processor headers: the folder its help names.
inline std::string GpasmHeaderFolder() {
  const std::string help = vel::testing::RunProgram("/usr/bin/env", {"gpasm", "--help"}).Output;
  const std::string_view label = "Default header file path ";
  const std::size_t at = help.find(label);
  if (at == std::string::npos) return {};
  const std::size_t start = at + label.size();
  return IncludeTrailingPathDelimiter(Trim(help.substr(start, help.find('\n', start) - start)));
}

// Bytes of an Intel HEX image by address.
inline std::map<uint32_t, uint8_t> HexBytes(const std::string& text) {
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

// Word `w` of the model as a HEX image holds it (PIC16 words at twice their address, low byte
// first); -1 when the image has none.
inline int32_t ImageWord(const std::map<uint32_t, uint8_t>& bytes, const TConfigBits& bits, std::size_t w) {
  const bool pic18 = bits.DeviceName.starts_with("P18");
  const auto address = static_cast<uint32_t>(bits.Words[w].Address) * (pic18 ? 1 : 2);
  if (!bytes.contains(address)) return -1;
  int32_t word = bytes.at(address);
  if (!pic18) word |= bytes.contains(address + 1) ? bytes.at(address + 1) << 8 : 0;
  return word;
}

struct TGpasmConfig {
  std::map<uint32_t, uint8_t> Bytes;  // gpasm's HEX image
  std::vector<int32_t> Covered;       // by word: the bits of the fields gpasm took
  std::size_t Checked = 0;            // fields gpasm took
  std::size_t Unknown = 0;            // fields whose names gpasm does not know
  std::string Error;                  // why nothing was assembled
};

inline TGpasmConfig GpasmFailed(std::string why) {
  TGpasmConfig result;
  result.Error = std::move(why);
  return result;
}

// The numbers of the source lines gpasm reports errors on.
inline std::vector<std::size_t> GpasmErrorLines(const std::string& output) {
  std::vector<std::size_t> lines;
  for (std::size_t at = 0; (at = output.find(".asm:", at)) != std::string::npos;) {
    at += 5;
    lines.push_back(static_cast<std::size_t>(StrToIntDef(output.substr(at, output.find(':', at) - at), 0)));
  }
  return lines;
}

// Assembles the model's selected setting of every field in `folder` (ending in "/"); directives
// gpasm rejects are left out of a second run.
inline TGpasmConfig AssembleConfig(const TConfigBits& bits, const std::string& headers, const std::string& folder) {
  TGpasmConfig result;
  const std::string processor = LowerCase(bits.DeviceName.substr(1));
  std::string headerText;
  if (!ReadFileBytes(headers + Joined("p", processor) + ".inc", headerText)) return GpasmFailed("no header");
  TProcessorHeader header;
  if (!ParseProcessorHeader(headerText, header)) return GpasmFailed("unreadable header");
  const bool pic18 = bits.DeviceName.starts_with("P18");
  const std::vector<TConfigRegister> registers =
      ConfigRegistersOf(header, pic18 ? TDeviceFamily::PIC18 : TDeviceFamily::PIC16);
  if (bits.Words.size() != registers.size()) return GpasmFailed("another word count");
  struct TDirective {
    std::size_t Word = 0;
    int32_t Mask = 0;
    std::string Text;  // "FOSC=HS"
  };
  std::vector<TDirective> directives;
  for (std::size_t w = 0; w < registers.size(); ++w) {
    if (bits.Words[w].Fields.size() != registers[w].Fields.size()) return GpasmFailed("another field count");
    for (std::size_t f = 0; f < registers[w].Fields.size(); ++f) {
      const TCfgField& field = bits.Words[w].Fields[f];
      const TConfigField& source = registers[w].Fields[f];
      if (field.Key != source.Key || field.Settings.size() != source.Settings.size())
        return GpasmFailed("another field " + field.Key);
      const int32_t index = MatchingSetting(field, field.CurrentValue);
      if (index < 0) return GpasmFailed("no setting for " + field.Key);
      directives.push_back({.Word = w,
                            .Mask = field.Mask,
                            .Text = source.Key + "=" + source.Settings[static_cast<std::size_t>(index)].Name});
    }
  }
  result.Covered.assign(registers.size(), 0);
  if (directives.empty()) return result;
  const std::string source = folder + processor + ".asm";
  const std::string hex = folder + processor + ".hex";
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
    WriteFileBytes(source, text + "  END\n");
    run = vel::testing::RunProgram("/usr/bin/env", {"gpasm", "-p", processor, "-o", hex, source});
    if (run.ExitCode == 0) break;
    for (std::size_t line : GpasmErrorLines(run.Output)) {
      if (line >= 1 && line <= lineOf.size()) rejected[lineOf[line - 1]] = true;
    }
    if (std::find(rejected.begin(), rejected.end(), false) == rejected.end()) break;  // no CONFIG at all
  }
  const bool none = std::find(rejected.begin(), rejected.end(), false) == rejected.end();
  if (run.ExitCode != 0 && !none) return GpasmFailed(run.Output);
  if (!none) result.Bytes = HexBytes(vel::testing::ReadFileText(hex));
  for (std::size_t i = 0; i < directives.size(); ++i) {
    if (rejected[i]) {
      ++result.Unknown;
    } else {
      result.Covered[directives[i].Word] |= directives[i].Mask;
      ++result.Checked;
    }
  }
  return result;
}

}  // namespace vel::ide::testing
