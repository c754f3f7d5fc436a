// The target of the stand-in in-circuit-debugger library: the project's program in our
// simulator of the device's family, run and stepped on a worker thread the way the debugger
// hardware runs it, with the library's breakpoint lists and the device's EEPROM.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/PicSimulator.h"

namespace vel::standin {

// How a run ends besides breakpoints and a pause.
enum class TRunGoal : uint8_t { Run, StepInto, StepOver, StepOut, RunToNext };

class TStandInTarget {
 public:
  TStandInTarget();
  ~TStandInTarget();
  TStandInTarget(const TStandInTarget&) = delete;
  TStandInTarget& operator=(const TStandInTarget&) = delete;

  // Loads the debug file beside the project and the MCU definition; false when either fails.
  bool SetProject(const std::string& projectFile, const std::string& mcuFile);
  // The loaded program was built for this device ("PIC16F887" or "P16F887").
  bool Matches(const std::string& mcuName) const;
  // The target at power-on: PC 0, RAM cleared, program memory and EEPROM as programmed.
  void PowerOn();
  // Starts a run on the worker; `halted(outsideProgram)` is called when it stops, after
  // `afterStart` let it (the library call that started it has returned).
  void Start(TRunGoal goal, bool checkFirst, std::function<void(bool)> halted);
  // Asks a run to stop; it reports its halt.
  void Pause() { FPauseRequest = true; }
  // Ends a run without a report.
  void Abandon();
  bool IsRunning() const { return FRunning; }

  // Under Lock(): the target's state.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(FLock); }
  TPicSimulator* Simulator() { return FSim.get(); }
  const TMcuInfoPIC* Mcu() const { return FMcu.get(); }
  int64_t RamSize() const;
  int64_t CodeWord(int64_t address);
  int64_t CodeSize() const;
  // Return addresses on the hardware stack (the families count an empty stack differently).
  int32_t StackDepth() const { return FSim ? FSim->GetCallDepth() - FEmptyDepth : 0; }

  std::vector<int32_t> StdBreakpoints;
  std::vector<int32_t> Buff1;
  std::vector<int32_t> Buff2;
  int32_t HwBreakpointCount = 1;
  std::vector<uint16_t> Eeprom;
  std::map<int64_t, uint8_t> Flash;  // the programmed bytes by HEX address
  std::string ProjectFile;
  std::string DeviceName;  // "P16F887"

 private:
  void Run(TRunGoal goal, bool checkFirst);
  bool AtStdBreakpoint() const;
  bool InProgram() const;
  int64_t NextInstruction() const;
  void LoadMemory();

  std::unique_ptr<TMcuInfoPIC> FMcu;
  std::unique_ptr<TPicSimulator> FSim;
  std::function<void()> FPowerOn;
  int32_t FEmptyDepth = 0;
  std::mutex FLock;
  std::thread FWorker;
  std::atomic<bool> FPauseRequest{false};
  std::atomic<bool> FRunning{false};
  bool FProgrammed = false;  // Flash came from the stand-in programmer
};

}  // namespace vel::standin
