// Test utility: runs a HEX file in gpsim for a device of any family, one instruction at a time,
// recording W, STATUS, PC, the cycle count and the whole data memory after each step.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/simulator/tests/GpasmProgram.h"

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
  const std::regex value(R"(^(W|status|pc) = 0x([0-9a-fA-F]+)\s*$)");
  const std::regex cycles(R"(^(\d+) = 0x[0-9a-fA-F]+\s*$)");
  const std::regex row(R"(^([0-9a-f]{4}):  ((?:(?:[0-9a-f]{2}|--) ){16}))");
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
    std::smatch m;
    if (line.size() > 6 && line[4] == ':' && std::regex_search(line, m, row)) {
      const int base = static_cast<int>(std::stol(m[1].str(), nullptr, 16));
      std::istringstream cells(m[2].str());
      std::string cell;
      for (int i = 0; i < 16 && cells >> cell; ++i)
        if (base + i < ramSize)
          state.Ram[static_cast<std::size_t>(base + i)] = cell == "--" ? -1 : std::stoi(cell, nullptr, 16);
    } else if (std::regex_search(line, m, value)) {
      const int v = static_cast<int>(std::stol(m[2].str(), nullptr, 16));
      if (m[1] == "W") state.W = v;
      if (m[1] == "status") state.Status = v;
      if (m[1] == "pc") state.PC = v;
    } else if (std::regex_search(line, m, cycles)) {
      state.Cycles = std::stoll(m[1].str());
    }
  }
  if (static_cast<int>(run.States.size()) != steps)
    run.Error =
        "gpsim gave " + std::to_string(run.States.size()) + " states for " + std::to_string(steps) + " steps";
  return run;
}

}  // namespace vel::testing
