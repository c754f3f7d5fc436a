// Test utility: runs a HEX file in gpsim through its command-line interface, stepping one
// instruction at a time and recording W, STATUS, PC, the cycle count and the RAM after each step.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {

struct TGpsimState {
  int W = -1;
  int Status = -1;
  int64_t PC = -1;
  int64_t Cycles = -1;
  std::array<int, 0x200> Ram{};  // -1 for registers gpsim does not implement
};

struct TGpsimRun {
  std::string Error;
  std::vector<TGpsimState> States;  // one per step
};

// Steps `steps` instructions from power-on. gpsim reads its commands from standard input and
// echoes each after its prompt; the values come back as "name = 0x..", the cycle count as
// "n = 0x..", and the RAM as dump rows "0020:  10 00 ...".
inline TGpsimRun RunGpsim(const std::string& hexFile, int steps, const std::string& processor = "p16f877a") {
  TGpsimRun run;
  const std::string dir = TestWorkDir();
  const std::string script = dir + "gpsim-commands.txt";
  const std::string output = dir + "gpsim-output.txt";
  {
    std::ofstream s(script, std::ios::binary);
    for (int i = 0; i < steps; ++i) s << "step\nW\nstatus\npc\ncycles\ndump\n";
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
  TGpsimState state;
  for (std::string line; std::getline(in, line);) {
    while (line.rfind("**gpsim> ", 0) == 0) line.erase(0, 9);
    std::smatch m;
    if (std::regex_search(line, m, value)) {
      const int v = static_cast<int>(std::stol(m[2].str(), nullptr, 16));
      if (m[1] == "W") state.W = v;
      if (m[1] == "status") state.Status = v;
      if (m[1] == "pc") state.PC = v;
    } else if (std::regex_search(line, m, cycles)) {
      state.Cycles = std::stoll(m[1].str());
    } else if (std::regex_search(line, m, row)) {
      const int base = static_cast<int>(std::stol(m[1].str(), nullptr, 16));
      std::istringstream cells(m[2].str());
      std::string cell;
      for (int i = 0; i < 16 && cells >> cell; ++i)
        if (base + i < 0x200)
          state.Ram[static_cast<std::size_t>(base + i)] = cell == "--" ? -1 : std::stoi(cell, nullptr, 16);
      if (base == 0x1F0) {
        run.States.push_back(state);
        state = TGpsimState();
      }
    }
  }
  if (static_cast<int>(run.States.size()) != steps)
    run.Error =
        "gpsim gave " + std::to_string(run.States.size()) + " states for " + std::to_string(steps) + " steps";
  return run;
}

}  // namespace vel::testing
