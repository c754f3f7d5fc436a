// Small device definitions with a configuration part, written into a scratch folder, and the
// model with recording dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "platform/Numbers.h"
#include "tests/support/TallixRun.h"

namespace vel::ide::testing {

inline std::string Hex(int32_t value) {
  return "$" + IntToHex(value, 4);
}

inline std::string Setting(int index, int32_t required, int32_t value, const std::string& description) {
  const std::string name = "SETTING" + std::to_string(index);
  return "<" + name + "><WREQ>" + Hex(required) + "</WREQ><WVALUE>" + Hex(value) + "</WVALUE><SDESC>" +
         description + "</SDESC></" + name + ">";
}

// v = 1, 2 or 3: one setting per j from `low` to `high`.
inline std::string Range(int index, const std::string& kind, int32_t low, int32_t high,
                         const std::string& before = {}, const std::string& after = {}) {
  const std::string name = "SETTING" + std::to_string(index);
  return "<" + name + " v=\"" + kind + "\"><vMIN>" + std::to_string(low) + "</vMIN><vMAX>" +
         std::to_string(high) + "</vMAX><vDescBefore>" + before + "</vDescBefore><vDescAfter>" + after +
         "</vDescAfter></" + name + ">";
}

struct TFieldText {
  std::string Key;
  std::string Description;
  int32_t Mask = 0;
  int32_t Init = -1;
  std::string Flags;
  std::vector<std::string> Settings;  // Setting() and Range() texts, numbered from 0
};

inline std::string Field(int index, const TFieldText& f) {
  const std::string name = "FIELD" + std::to_string(index);
  std::string text = "<" + name + "><SKEY>" + f.Key + "</SKEY><SDESC>" + f.Description + "</SDESC><WMASK>" +
                     Hex(f.Mask) + "</WMASK><WINIT>" + std::to_string(f.Init) + "</WINIT><SFLAGS>" + f.Flags +
                     "</SFLAGS><SETTING><COUNT>" + std::to_string(f.Settings.size()) + "</COUNT>";
  for (const std::string& s : f.Settings) text += s;
  return text + "</SETTING></" + name + ">";
}

// A word with its fields numbered from 0.
inline std::string Word(int index, const std::string& key, int32_t address,
                        const std::vector<TFieldText>& fields) {
  const std::string name = "CFGBITS" + std::to_string(index);
  std::string text = "<" + name + "><SKEY>" + key + "</SKEY><WADDR>" + Hex(address) +
                     "</WADDR><WUNUSED>$0000</WUNUSED><FIELD><COUNT>" + std::to_string(fields.size()) +
                     "</COUNT>";
  for (std::size_t i = 0; i < fields.size(); ++i) text += Field(static_cast<int>(i), fields[i]);
  return text + "</FIELD></" + name + ">";
}

// A definition whose configuration part holds the words; `count` as written, the number of
// words by default.
inline std::string Definition(const std::vector<std::string>& words, std::string count = {}) {
  if (count.empty()) count = std::to_string(words.size());
  std::string text =
      "<?xml version=\"1.0\"?>\n<MCU_DEFINITION>\n<ROM/>\n<CFG><CFGBITS><COUNT>" + count + "</COUNT>";
  for (const std::string& w : words) text += w;
  return text + "</CFGBITS></CFG>\n</MCU_DEFINITION>\n";
}

// Two settings of a one-bit field: off (0) and on (mask).
inline std::vector<std::string> OffOn(int32_t mask, const std::string& off = "Off",
                                      const std::string& on = "On") {
  return {Setting(0, mask, 0, off), Setting(1, mask, mask, on)};
}

class ConfigFixture : public ::testing::Test {
 protected:
  // Writes the definition as Defs/<device>.vdev and loads it.
  bool Load(const std::string& device, const std::string& definition) {
    return Bits.LoadDevice(Folder.Write("Defs/" + device + ".vdev", definition));
  }
  std::string Path(const std::string& name) const { return Folder.Path() + name; }
  const std::vector<::vel::ide::testing::TRecordingDialogs::TCall>& Calls() const { return Dialogs.Calls(); }
  const TCfgField& FieldAt(std::size_t word, std::size_t field) const {
    return Bits.Words.at(word).Fields.at(field);
  }

  vel::testing::TScratchFolder Folder;
  ::vel::ide::testing::TRecordingDialogs Dialogs;
  TDialogsScope Scope{Dialogs};
  TConfigBitsPIC Bits;
};

}  // namespace vel::ide::testing
