// Test utility: a program built by tallix for a device, run in gpsim and in our simulator up to
// the writes of one port.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "tests/support/GpsimRun.h"
#include "tests/support/TallixRun.h"
#include "tests/support/TextScan.h"

namespace vel::testing {

struct TPicDevice {
  const char* Name;  // as the definitions name it
  TPicFamily Family;
  const char* Port;  // the port the programs write to mark their steps
  int32_t PortAddress;
};

// Builds a program with `declarations` before its main block and `body` in it, followed by an
// endless loop; returns the HEX file's path and leaves tallix's messages in `messages`.
inline std::string BuildTallixProgram(const TScratchFolder& folder, const TPicDevice& device, int64_t clockHz,
                                      const std::string& declarations, const std::string& body,
                                      std::string& messages) {
  for (const char* unit : {"System", "Math", "MathDouble"})
    folder.Write(std::string("__Lib_") + unit + ".vrsc",
                 std::string("unit __Lib_") + unit + ";\nimplementation\nend.\n");
  folder.Write("Prog.vrsc", "program Prog;\nlabel done;\n" + declarations + "begin\n" + body +
                                "\n  done:\n  goto done;\nend.\n");
  folder.Write("Prog.vrprj", ProjectFileText(device.Name, clockHz, {"Prog.vrsc"}, {folder.Path()}));
  messages = RunTallix({"-PF", folder.Path() + "Prog.vrprj"}, folder.Path()).Output;
  return folder.Path() + "Prog.hex";
}

// gpsim's answers to `commands`, run after the program stopped at each of `stops` writes of the
// device's port: the lines "name = value" of its output, as numbers, in order.
inline std::vector<int64_t> GpsimValues(const std::string& hexFile, const TPicDevice& device, int stops,
                                        const std::string& commands, std::string& error) {
  std::ostringstream script;
  script << "break w " << device.PortAddress << "\n";
  for (int i = 0; i < stops; ++i) script << "run\n" << commands;
  const TGpsimRun run = RunGpsim(hexFile, device.Name, script.str(), TestWorkDir());
  std::vector<int64_t> values;
  if (!run.Error.empty()) {
    error = "gpsim failed";
    return values;
  }
  // Lines "name = 0x12" or "name = 18 = 0x12".
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.rfind("= 0x");
    if (at == std::string::npos) continue;
    at += 4;
    const std::optional<int64_t> value = ReadNumber(line, at, 16);
    if (value && OnlySpaceFrom(line, at)) values.push_back(*value);
  }
  if (values.empty()) error = "gpsim gave no values: " + run.Output;
  return values;
}

// Runs the program in our simulator until the device's port changed `changes` times; calls
// `atChange` with the simulator at each change.
template <class TSimulator, class TMcu, class TAtChange>
void RunToPortChanges(const std::string& hexFile, const TPicDevice& device, size_t changes,
                      TAtChange atChange, std::string& error) {
  std::map<int32_t, uint16_t> words;
  const uint32_t limit = device.Family == TPicFamily::PIC18 ? 0x200000 : 0x4000;
  if (!detail::ReadHexProgram(detail::ReadText(hexFile), limit, words)) {
    error = "no program in " + hexFile;
    return;
  }
  auto mcu = std::make_unique<TMcu>();
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device.Name + ".vdev");
  TFamilySession<TSimulator, TMcu> session(std::move(mcu));
  session.Start(MakeDebugFile(detail::RecordsOfWords(device.Family, words, {}), "Prog.vrsc", {}, device.Name),
                {"Prog.vrsc"});
  size_t seen = 0;
  int last = session.Sim->Ram.ReadByte(device.PortAddress);
  for (int step = 0; step < 1000000 && seen < changes && session.Errors.empty(); ++step) {
    session.Sim->Step();
    const int now = session.Sim->Ram.ReadByte(device.PortAddress);
    if (now != last) {
      ++seen;
      atChange(*session.Sim);
    }
    last = now;
  }
  if (!session.Errors.empty()) error = session.Errors.front();
  if (seen != changes) error += " the port did not change " + std::to_string(changes) + " times";
}

// The same for a device of any family.
template <class TAtChange>
void RunToPortChanges(const std::string& hexFile, const TPicDevice& device, size_t changes,
                      TAtChange atChange, std::string& error) {
  if (device.Family == TPicFamily::PIC18)
    RunToPortChanges<TPic18Simulator, TMcuInfoPIC18>(hexFile, device, changes, atChange, error);
  else if (device.Family == TPicFamily::PIC16_Enh)
    RunToPortChanges<TPic16Simulator, TMcuInfoPIC16_Enh>(hexFile, device, changes, atChange, error);
  else
    RunToPortChanges<TPic16Simulator, TMcuInfoPIC16>(hexFile, device, changes, atChange, error);
}

}  // namespace vel::testing
