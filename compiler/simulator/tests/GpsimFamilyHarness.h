// Test utility: runs a HEX file in gpsim for a device of any family, one instruction at a time,
// recording W, STATUS, PC, the cycle count and the whole data memory after each step.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/simulator/tests/GpasmProgram.h"
#include "tests/support/TextScan.h"

namespace vel::testing {

struct TGpsimFamilyState {
  int W = -1;
  int Status = -1;
  int64_t PC = -1;  // as gpsim shows it: a byte address on PIC18, a word address otherwise
  int64_t Cycles = -1;
  std::vector<int> Ram;  // -1 for registers gpsim does not implement
};

struct TGpsimFamilyRun {
  std::string Error;
  std::vector<TGpsimFamilyState> States;  // one per step
};

// One line of a step's output: a dump row, "W = 0x12", "status = 0x12", "pc = 0x12" or the
// cycle counter "1234 = 0x4d2".
inline void ReadStateLine(const std::string& line, TGpsimFamilyState& state) {
  if (ReadGpsimDumpRow(line, state.Ram)) return;
  std::size_t at = 0;
  const std::optional<int64_t> cycles = ReadNumber(line, at, 10);
  const std::size_t valueAt = line.find(" = 0x");
  if (valueAt == std::string::npos) return;
  at = valueAt + 5;
  const std::optional<int64_t> value = ReadNumber(line, at, 16);
  if (!value || !OnlySpaceFrom(line, at)) return;
  const std::string_view name(line.data(), valueAt);
  if (name == "W") state.W = static_cast<int>(*value);
  if (name == "status") state.Status = static_cast<int>(*value);
  if (name == "pc") state.PC = *value;
  if (cycles && name.find_first_not_of("0123456789") == std::string_view::npos) state.Cycles = *cycles;
}

// gpsim reads its commands from standard input. After each step the data memory is dumped as
// rows "0020:  10 00 ..." and then W, STATUS, PC ("name = 0x..") and the cycle count
// ("n = 0x..") are asked for, so the values after the dump are the ones that count; an echoed
// marker closes the step.
inline TGpsimFamilyRun RunGpsimSteps(const std::string& hexFile, const std::string& processor, int steps,
                                     int ramSize) {
  TGpsimFamilyRun run;
  const std::string dir = TestWorkDir();
  const std::string script = dir + processor + "-commands.txt";
  const std::string output = dir + processor + "-output.txt";
  {
    std::ofstream s(script, std::ios::binary);
    for (int i = 0; i < steps; ++i) s << "step\ndump\nW\nstatus\npc\ncycles\necho END-OF-STEP\n";
    s << "quit\n";
  }
  const std::string cmd =
      "gpsim -i -p " + processor + " '" + hexFile + "' <'" + script + "' >'" + output + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    run.Error = "gpsim failed: " + detail::ReadText(output);
    return run;
  }
  std::istringstream in(detail::ReadText(output));
  TGpsimFamilyState state;
  state.Ram.assign(static_cast<std::size_t>(ramSize), -1);
  for (std::string line; std::getline(in, line);) {
    while (line.rfind("**gpsim> ", 0) == 0) line.erase(0, 9);
    if (line.rfind("END-OF-STEP", 0) == 0) {
      run.States.push_back(state);
      state = TGpsimFamilyState();
      state.Ram.assign(static_cast<std::size_t>(ramSize), -1);
      continue;
    }
    ReadStateLine(line, state);
  }
  if (static_cast<int>(run.States.size()) != steps)
    run.Error =
        "gpsim gave " + std::to_string(run.States.size()) + " states for " + std::to_string(steps) + " steps";
  return run;
}

}  // namespace vel::testing
