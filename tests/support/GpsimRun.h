// Test helpers: gpsim run as a child process over a HEX file, its register dump read back, and
// the watchdog switched off in a HEX image.
#pragma once

#include <cctype>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TallixRun.h"
#include "tests/support/TextScan.h"

namespace vel::testing {

// gpsim's name of a device ("P18F4520" -> "p18f4520").
inline std::string GpsimProcessor(const std::string& device) {
  std::string processor = device;
  for (char& c : processor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return processor;
}

struct TGpsimRun {
  std::string Error;   // set when gpsim could not run; the output follows
  std::string Output;  // everything gpsim printed
};

// Runs gpsim for the device over the HEX file with `commands` (a "quit" is added), the script
// kept in `folder`.
inline TGpsimRun RunGpsim(const std::string& hexFile, const std::string& device, const std::string& commands,
                          const std::string& folder) {
  const std::string script = folder + "gpsim.cmd";
  std::ofstream(script, std::ios::binary) << commands << "quit\n";
  const TTallixRun gpsim =
      RunProgram("gpsim", {"-i", "-p", GpsimProcessor(device), hexFile}, folder, script, true);
  TGpsimRun run;
  run.Output = gpsim.Output;
  if (gpsim.ExitCode != 0) run.Error = "gpsim failed: " + run.Output;
  return run;
}

// The first `size` bytes of gpsim's dump in `text`, -1 where the dump shows none.
inline std::vector<int> ParseGpsimDump(const std::string& text, int size) {
  std::vector<int> ram(static_cast<std::size_t>(size), -1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (line.rfind("**gpsim> ", 0) == 0) line.erase(0, 9);
    ReadGpsimDumpRow(line, ram);
  }
  return ram;
}

// One Intel HEX record with its checksum.
inline std::string HexRecord(int type, uint32_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address), static_cast<uint8_t>(type)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
  bytes.push_back(static_cast<uint8_t>(-sum));
  std::string line = ":";
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (uint8_t b : bytes) line += {Digits[b >> 4], Digits[b & 15]};
  return line + "\r\n";
}

// The program runs with the watchdog off: the PIC16 configuration word with its enable bits
// cleared goes in front of the end record (PIC18 keeps its default, a period far above the runs).
inline void SwitchWatchdogOff(const std::string& hexFile, const std::string& device) {
  if (device.starts_with("P18")) return;
  std::string hex = ReadFileText(hexFile);
  const std::size_t end = hex.find(":00000001FF");
  if (end == std::string::npos) return;
  const bool enhanced = device.starts_with("P16F1");
  const uint32_t byteAddress = enhanced ? 0x1000E : 0x400E;
  const std::vector<uint8_t> word =
      enhanced ? std::vector<uint8_t>{0xE7, 0x3F} : std::vector<uint8_t>{0xF7, 0x3F};
  const std::string records = HexRecord(4, 0, {0, static_cast<uint8_t>(byteAddress >> 16)}) +
                              HexRecord(0, byteAddress & 0xFFFF, word);
  hex.insert(end, records);
  std::ofstream(hexFile, std::ios::binary) << hex;
}

}  // namespace vel::testing
