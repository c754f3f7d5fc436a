// Test helper: runs a HEX file in our simulator of the PIC16 or PIC18 family (the enhanced core's
// simulator lives with the debugger) and reads its data memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "compiler/simulator/tests/FamilySession.h"
#include "compiler/simulator/tests/GpasmProgram.h"

namespace vel::testing {

// Debug records of the program words of a HEX file, as the simulators load them.
inline TVLBFile DebugModelOfHex(const std::string& text, TPicFamily family, const std::string& device,
                                uint32_t limit) {
  std::map<int32_t, uint16_t> words;
  detail::ReadHexProgram(text, limit, words);
  return MakeDebugFile(detail::RecordsOfWords(family, words, {}), "main.vrsc", {}, device);
}

struct TSimulatorRun {
  std::string Error;
  std::vector<int> Ram;  // the first `ramSize` bytes after the run
};

template <typename TSimulator, typename TMcu>
TSimulatorRun RunSession(std::unique_ptr<TMcuInfoPIC> mcu, const TVLBFile& model, int steps, int ramSize) {
  TFamilySession<TSimulator, TMcu> session(std::unique_ptr<TMcu>(static_cast<TMcu*>(mcu.release())));
  session.Start(model, {"main.vrsc"});
  session.Steps(steps);
  TSimulatorRun run;
  if (!session.Errors.empty()) run.Error = session.Errors.front();
  for (int a = 0; a < ramSize; ++a) run.Ram.push_back(session.Sim->Ram.ReadByte(a));
  return run;
}

// Runs `steps` instructions of the HEX image; PIC16 and PIC18 only.
inline TSimulatorRun RunInSimulator(const std::string& hexText, const std::string& device, int steps,
                                    int ramSize) {
  std::unique_ptr<TMcuInfoPIC> mcu = CreateMcuInfo(device);
  mcu->LoadFromFile(std::string(VEL_BIN_DIR) + "/Defs/" + device + ".vdev");
  if (device.starts_with("P18"))
    return RunSession<TPic18Simulator, TMcuInfoPIC18>(
        std::move(mcu), DebugModelOfHex(hexText, TPicFamily::PIC18, device, 0x200000), steps, ramSize);
  return RunSession<TPic16Simulator, TMcuInfoPIC16>(
      std::move(mcu), DebugModelOfHex(hexText, TPicFamily::PIC16, device, 0x4000), steps, ramSize);
}

}  // namespace vel::testing
