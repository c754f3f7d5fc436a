// Our simulator of a device's family over a program's debug file, as the debugger loads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/BreakPoint.h"
#include "compiler/simulator/PicSimulator.h"
#include "tests/programs/ProgramSuite.h"

namespace vel::testing {

class TProgramSimulator {
 public:
  // Loads the device's description and the debug file.
  TProgramSimulator(const std::string& device, const std::string& debugFile);

  // The globals of the debug file.
  TGlobals Globals() const;
  // Runs from reset until main's endless loop at `endAddress`; empty when it got there within
  // `cycles`, else why not.
  std::string RunToEnd(int64_t endAddress, int64_t cycles);
  int ReadByte(int32_t address) { return FSim->ReadRam(address); }

 private:
  std::unique_ptr<TMcuInfoPIC> FMcu;
  std::unique_ptr<TPicSimulator> FSim;
  std::vector<std::string> FErrors;
  TBreakPointList FBreakpoints;
};

}  // namespace vel::testing
