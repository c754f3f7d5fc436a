// Our simulator of a device's family over a program's debug file, as the debugger loads it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/BreakPoint.h"
#include "compiler/simulator/PicSimulator.h"
#include "tests/programs/ProgramSuite.h"

namespace vel::testing {

// The addresses of the listing's labels (the instruction after each "name:" line).
std::set<int64_t> LabelledAddresses(const std::string& listing);

class TProgramSimulator {
 public:
  // Loads the device's description and the debug file; a PIC18 with a vector table dispatches
  // its interrupts through it when `vectorTable` is set.
  TProgramSimulator(const std::string& device, const std::string& debugFile, bool vectorTable = false);

  // The globals of the debug file.
  TGlobals Globals() const;
  // Runs from reset until main's endless loop at `endAddress`; empty when it got there within
  // `cycles`, else why not.
  std::string RunToEnd(int64_t endAddress, int64_t cycles);
  // From reset, steps over main's lines until main's endless loop at `endAddress`; empty when
  // every stop lay in main's file at the first instruction of a line or at a label (a loop's
  // test inside its line) and the end came within `cycles`, else the first stop that did not.
  // `lines` counts the stops.
  std::string StepLinesToEnd(int64_t endAddress, int64_t cycles, const std::set<int64_t>& labels, int& lines);
  int ReadByte(int32_t address) { return FSim->ReadRam(address); }

 private:
  const TMcuInfoPIC& FMcu;  // loaded once per device and process
  std::unique_ptr<TPicSimulator> FSim;
  // Where PC stands: its address and source position.
  std::string Position() const;
  // PC's record is the first of its line: the instruction before it belongs to another line.
  bool AtLineStart() const;

  std::vector<std::string> FErrors;
  TBreakPointList FBreakpoints;
};

}  // namespace vel::testing
