// Test helpers: a program that loads the run-time routines' argument registers, calls routines
// by their assembler names and stores R0..R3 and R8..R11 after each call, built by tallix and
// run in gpsim.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/tests/RuntimeSimulator.h"
#include "tests/support/GpsimRun.h"
#include "tests/support/TallixInProcess.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {

// One call: the routine's assembler name and the four bytes loaded into R0..R3 and R4..R7.
// A routine that answers in a STATUS flag names it ("C" or "Z"): the flag is stored as R8.
struct TRuntimeCall {
  std::string Routine;
  uint32_t First = 0;
  uint32_t Second = 0;
  std::string Flag;
};

// What a call left: R0..R3 and R8..R11, little-endian; Flag is the named flag (0 or 1).
struct TRuntimeResult {
  uint32_t R0 = 0;
  uint32_t R8 = 0;
  uint32_t Flag = 0;
};

// The bits of a value `bytes` bytes wide (1 to 4).
inline uint32_t ByteMask(int bytes) {
  return bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
}

enum class TRuntimeFamily { P16, P16Enh, P18 };

inline TRuntimeFamily FamilyOf(const std::string& device) {
  if (device.starts_with("P18")) return TRuntimeFamily::P18;
  return device.starts_with("P16F1") ? TRuntimeFamily::P16Enh : TRuntimeFamily::P16;
}

// The n-th result byte's RAM address: on PIC16 the general registers of banks 0 and 1 (through
// FSR), on enhanced PIC16 the linear view through FSR1 (80 bytes a bank), on PIC18 from 0x100 on.
inline int ResultAddress(TRuntimeFamily family, int n) {
  switch (family) {
    case TRuntimeFamily::P16:
      return n < 80 ? 0x20 + n : 0xA0 + n - 80;
    case TRuntimeFamily::P16Enh:
      return n / 80 * 0x80 + 0x20 + n % 80;
    default:
      return 0x100 + n;
  }
}

// How many calls one program holds, eight result bytes each (main stays within one code page).
inline std::size_t CallsPerProgram(TRuntimeFamily family) {
  switch (family) {
    case TRuntimeFamily::P16:
      return 20;
    case TRuntimeFamily::P16Enh:
      return 40;
    default:
      return 64;
  }
}

inline std::string LoadLines(TRuntimeFamily family, uint32_t value, int firstRegister) {
  std::ostringstream s;
  const std::string access = family == TRuntimeFamily::P18 ? ", 0" : "";
  for (int k = 0; k < 4; ++k)
    s << "    MOVLW " << ((value >> (8 * k)) & 0xFF) << "\n    MOVWF R" << firstRegister + k << access
      << "\n";
  return s.str();
}

// Stores R0..R3 and R8..R11 of the call with index `call`.
inline std::string StoreLines(TRuntimeFamily family, int call) {
  std::ostringstream s;
  for (int k = 0; k < 8; ++k) {
    const int reg = k < 4 ? k : k + 4;
    const int address = ResultAddress(family, 8 * call + k);
    switch (family) {
      case TRuntimeFamily::P16:
        s << "    MOVLW " << (address & 0xFF) << "\n    MOVWF FSR\n    MOVF R" << reg
          << ", W\n    MOVWF INDF\n";
        break;
      case TRuntimeFamily::P16Enh:
        s << "    MOVF R" << reg << ", W\n    MOVWI FSR1++\n";
        break;
      default:
        s << "    MOVFF R" << reg << ", " << address << "\n";
        break;
    }
  }
  return s.str();
}

inline std::string RuntimeProgramSource(TRuntimeFamily family, const std::vector<TRuntimeCall>& calls) {
  std::ostringstream s;
  s << "program RuntimeCalls;\n\nbegin\n  asm\n";
  if (family == TRuntimeFamily::P16Enh) s << "    MOVLW 0x20\n    MOVWF FSR1H\n    CLRF FSR1L\n";
  const std::string callSuffix = family == TRuntimeFamily::P18 ? ", 0" : "";
  const std::string access = callSuffix;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    s << LoadLines(family, calls[i].First, 0) << LoadLines(family, calls[i].Second, 4);
    s << "    CALL " << calls[i].Routine << callSuffix << "\n";
    if (!calls[i].Flag.empty())
      s << "    MOVLW 0\n    BTFSC STATUS, " << calls[i].Flag << access << "\n    MOVLW 1\n    MOVWF R8"
        << access << "\n";
    s << StoreLines(family, static_cast<int>(i));
  }
  s << "  end;\nend.\n";
  return s.str();
}

struct TRuntimeRun {
  std::string Error;                    // tallix's, gpsim's or our simulator's output when the program failed
  std::vector<TRuntimeResult> Results;  // from gpsim
  std::vector<TRuntimeResult> SimulatorResults;  // from our simulator (not for enhanced PIC16)
};

// The eight bytes each call stored, from a data memory image (-1 where nothing was read).
inline bool ReadResults(TRuntimeFamily family, const std::vector<int>& ram, std::size_t count,
                        std::vector<TRuntimeResult>& results, std::string& error) {
  for (std::size_t i = 0; i < count; ++i) {
    TRuntimeResult result;
    for (int k = 0; k < 8; ++k) {
      const int address = ResultAddress(family, 8 * static_cast<int>(i) + k);
      const int cell = ram[static_cast<std::size_t>(address)];
      if (cell < 0) {
        error = "no value at " + std::to_string(address);
        return false;
      }
      uint32_t& word = k < 4 ? result.R0 : result.R8;
      word |= static_cast<uint32_t>(cell) << (8 * (k % 4));
    }
    result.Flag = result.R8 & 1;
    results.push_back(result);
  }
  return true;
}

struct TProgramRun {
  std::string Error;     // tallix's or gpsim's output when the program did not build or run
  std::string Hex;       // the HEX image gpsim ran
  std::vector<int> Ram;  // the first bytes of data memory after the run, -1 where gpsim shows none
};

// Builds `source` as the only file of a project for `device` and runs it in gpsim for `steps`
// instructions.
inline TProgramRun RunProgram(const std::string& device, const std::string& source, int steps, int ramSize) {
  TProgramRun run;
  TScratchFolder folder;
  folder.Write("Program.vrsc", source);
  folder.Write("Program.vrprj", ProjectFileText(device, 8000000, {"Program.vrsc"}));
  const TTallixRun built = RunTallixInProcess({"-MSF", "-PF" + folder.Path() + "Program.vrprj"});
  const std::string hex = folder.Path() + "Program.hex";
  if (built.ExitCode != 0 || !std::ifstream(hex)) {
    run.Error = built.Output;
    return run;
  }
  SwitchWatchdogOff(hex, device);
  const TGpsimRun gpsim = RunGpsim(hex, device, "step " + std::to_string(steps) + "\ndump\n", folder.Path());
  if (!gpsim.Error.empty()) {
    run.Error = gpsim.Error;
    return run;
  }
  run.Hex = ReadFileText(hex);
  run.Ram = ParseGpsimDump(gpsim.Output, ramSize);
  return run;
}

// Builds the calls as one program for `device` and runs it for `steps` instructions in gpsim
// and in our simulator.
inline TRuntimeRun RunRuntimeCalls(const std::string& device, const std::vector<TRuntimeCall>& calls,
                                   int steps) {
  TRuntimeRun run;
  const TRuntimeFamily family = FamilyOf(device);
  const int size = ResultAddress(family, 8 * static_cast<int>(calls.size()) - 1) + 1;
  const TProgramRun program = RunProgram(device, RuntimeProgramSource(family, calls), steps, size);
  run.Error = program.Error;
  if (!run.Error.empty() || !ReadResults(family, program.Ram, calls.size(), run.Results, run.Error))
    return run;
  if (family == TRuntimeFamily::P16Enh) return run;
  const TSimulatorRun simulated = RunInSimulator(program.Hex, device, steps, size);
  if (!simulated.Error.empty()) {
    run.Error = "simulator: " + simulated.Error;
    return run;
  }
  ReadResults(family, simulated.Ram, calls.size(), run.SimulatorResults, run.Error);
  return run;
}

}  // namespace vel::testing
