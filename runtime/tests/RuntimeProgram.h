// Test helpers: a program that loads the run-time routines' argument registers, calls routines
// by their assembler names and stores R0..R3 and R8..R11 after each call, built by tallix and
// run in gpsim.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/tests/RuntimeSimulator.h"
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

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// gpsim's "dump" rows: "0100:  12 34 ..." (sixteen cells, "--" where nothing is implemented).
inline std::vector<int> ParseDump(const std::string& text, int size) {
  std::vector<int> ram(static_cast<std::size_t>(size), -1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (line.rfind("**gpsim> ", 0) == 0) line.erase(0, 9);
    if (line.size() < 7 || line[4] != ':' || line[5] != ' ') continue;
    int base = 0;
    try {
      base = std::stoi(line.substr(0, 4), nullptr, 16);
    } catch (const std::exception&) {
      continue;
    }
    std::istringstream cells(line.substr(6));
    std::string cell;
    for (int i = 0; i < 16 && cells >> cell && base + i < size; ++i)
      if (cell != "--") ram[static_cast<std::size_t>(base + i)] = std::stoi(cell, nullptr, 16);
  }
  return ram;
}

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
inline void SwitchWatchdogOff(const std::string& hexFile, TRuntimeFamily family) {
  if (family == TRuntimeFamily::P18) return;
  std::string hex = ReadAll(hexFile);
  const std::size_t end = hex.find(":00000001FF");
  if (end == std::string::npos) return;
  const bool enhanced = family == TRuntimeFamily::P16Enh;
  const uint32_t byteAddress = enhanced ? 0x1000E : 0x400E;
  const std::vector<uint8_t> word =
      enhanced ? std::vector<uint8_t>{0xE7, 0x3F} : std::vector<uint8_t>{0xF7, 0x3F};
  const std::string records = HexRecord(4, 0, {0, static_cast<uint8_t>(byteAddress >> 16)}) +
                              HexRecord(0, byteAddress & 0xFFFF, word);
  hex.insert(end, records);
  std::ofstream(hexFile, std::ios::binary) << hex;
}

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
  folder.Write("Program.vrprj",
               "[DEVICE]\nName=" + device + "\nClock=8000000\n\n[FILES]\nCount=1\nFile0=Program.vrsc\n");
  const TTallixRun built = RunTallix({"-MSF", "-PF" + folder.Path() + "Program.vrprj"}, folder.Path());
  const std::string hex = folder.Path() + "Program.hex";
  if (built.ExitCode != 0 || !std::ifstream(hex)) {
    run.Error = built.Output;
    return run;
  }
  SwitchWatchdogOff(hex, FamilyOf(device));
  folder.Write("commands.txt", "step " + std::to_string(steps) + "\ndump\nquit\n");
  std::string processor = device;
  for (char& c : processor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string output = folder.Path() + "gpsim.txt";
  const std::string command = "gpsim -i -p " + processor + " '" + hex + "' <'" + folder.Path() +
                              "commands.txt' >'" + output + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    run.Error = ReadAll(output);
    return run;
  }
  run.Hex = ReadAll(hex);
  run.Ram = ParseDump(ReadAll(output), ramSize);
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
