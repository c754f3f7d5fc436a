// Test utility: assembles a generated program with gpasm and runs it for a number of steps in
// gpsim and in the project's simulator of the family, giving both data memories.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compiler/codegen/tests/CodeGenFixture.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/GpasmProgram.h"
#include "tests/support/GpsimRun.h"

namespace vel::testing {

struct TProgramRun {
  std::string Error;
  std::vector<int> Gpsim;      // data memory after the run, -1 where gpsim shows none
  std::vector<int> Simulator;  // the same from the project's simulator
};

namespace detail {

inline std::vector<int> RunInGpsim(const std::string& processor, const std::string& hexFile, int steps,
                                   std::string& error) {
  const std::string dir = TestWorkDir();
  const std::string script = dir + "codegen-" + processor + ".cmd";
  const std::string output = dir + "codegen-" + processor + ".out";
  std::ofstream(script, std::ios::binary) << "step " << steps << "\ndump r\nquit\n";
  const std::string cmd =
      "gpsim -i -p " + processor + " '" + hexFile + "' <'" + script + "' >'" + output + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    error = "gpsim failed: " + ReadText(output);
    return std::vector<int>(0x1000, -1);
  }
  return ParseGpsimDump(ReadText(output), 0x1000);
}

template <class TSimulator, class TMcu>
std::vector<int> RunInSimulator(const TMcuInfoPIC& mcu, const TGpasmProgram& program, int steps,
                                std::string& error) {
  TSimulator sim(dynamic_cast<const TMcu*>(&mcu));
  sim.OnError = [&error](const std::string& e) { error += e + "\n"; };
  sim.LoadDebugModel(program.DebugFile, {program.UnitName});
  sim.SetPC(0);
  sim.Running = true;
  for (int i = 0; i < steps; ++i) sim.Step();
  std::vector<int> ram(0x1000, -1);
  for (int32_t a = 0; a < static_cast<int32_t>(ram.size()); ++a)
    ram[static_cast<size_t>(a)] = sim.Ram.ReadByte(a);
  return ram;
}

}  // namespace detail

// Runs the harness's generated program (it ends in a jump to itself) for `steps` instructions;
// `source` replaces the program text (the generated program with routines added by hand).
inline TProgramRun RunGenerated(const TCodeGenHarness& h, int steps, const std::string& source = "") {
  TProgramRun run;
  const std::string text = source.empty() ? h.Program() : source;
  const TGpasmProgram program = AssembleFor(h.Device.Family, h.Device.Processor, text, "codegen");
  if (!program.Error.empty()) {
    run.Error = program.Error + "\n" + text;
    return run;
  }
  run.Gpsim = detail::RunInGpsim(h.Device.Processor, program.HexFile, steps, run.Error);
  switch (h.Device.Family) {
    case TPicFamily::PIC18:
      run.Simulator =
          detail::RunInSimulator<TPic18Simulator, TMcuInfoPIC18>(*h.Mcu, program, steps, run.Error);
      break;
    case TPicFamily::PIC16_Enh:
      run.Simulator =
          detail::RunInSimulator<TPIC16_Enh_Simulator, TMcuInfoPIC16>(*h.Mcu, program, steps, run.Error);
      break;
    default:
      run.Simulator =
          detail::RunInSimulator<TPic16Simulator, TMcuInfoPIC16>(*h.Mcu, program, steps, run.Error);
      break;
  }
  return run;
}

// The bytes from address on, as both simulators hold them ("FE FF FF FF"; "gpsim ... | sim ..."
// when they differ).
inline std::string Bytes(const TProgramRun& run, int32_t address, int32_t count) {
  auto text = [&](const std::vector<int>& ram) {
    std::string t;
    for (int32_t i = 0; i < count; ++i) {
      char cell[4];
      const int v = ram.empty() ? -1 : ram[static_cast<size_t>(address + i)];
      std::snprintf(cell, sizeof cell, v < 0 ? "--" : "%02X", v);
      if (i) t += ' ';
      t += cell;
    }
    return t;
  };
  const std::string gpsim = text(run.Gpsim), sim = text(run.Simulator);
  return gpsim == sim ? gpsim : "gpsim " + gpsim + " | simulator " + sim;
}

}  // namespace vel::testing
