/*
 * Runs a PIC program in a simulator of its family on a worker thread, stopping where a hardware
 * debugger would. SetProject builds the simulator from the device definition and debug file,
 * PowerOn resets it and loads flash and EEPROM, and Start launches Run on the worker. Without a
 * simulator from SetProject, PowerOn and Start do nothing beyond ending the previous run. The
 * simulator is shared under FLock; the pause and running flags are atomics.
 */
#include "standins/quarnex/StandInTarget.h"

#include <algorithm>

#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "standins/quarnex/TargetFlash.h"

namespace vel::standin {

namespace {

// A family simulator that can be put in its power-on state without running start-up code.
template <class TSimulator>
class TPoweredSimulator : public TSimulator {
 public:
  using TSimulator::TSimulator;
  void PowerOn() {
    this->HardwareActive = true;
    this->PC = 0;
    this->CycleTotal = 0;
    this->Ram.Clear();
    this->PreviousRam.Clear();
    this->ClearFamilyState();
    this->Timers.Reset(this->CycleTotal);
    this->FollowPC();
  }
};

// The function put in powerOn holds a raw pointer, so call it only while the returned simulator
// lives. The downcast is unchecked: TMcu must fit the device's family.
template <class TSimulator, class TMcu>
std::unique_ptr<TPicSimulator> Powered(const TMcuInfoPIC& mcu, std::function<void()>& powerOn) {
  auto sim = std::make_unique<TPoweredSimulator<TSimulator>>(static_cast<const TMcu*>(&mcu));
  powerOn = [raw = sim.get()] { raw->PowerOn(); };
  return sim;
}

// Byte address in the HEX file of EEPROM address 0, and the HEX bytes per EEPROM byte.
std::pair<int64_t, int> EepromInHex(uint8_t family) {
  if (family == 2) return {0xF00000, 1};
  if (family == 1) return {0xF000 * 2, 2};
  // Word address 0x2100 is HEX byte 0x4200; EEPROM byte 1 then sits at 0x4202.
  return {0x2100 * 2, 2};
}

}  // namespace

TStandInTarget::TStandInTarget() = default;

TStandInTarget::~TStandInTarget() {
  Abandon();
}

bool TStandInTarget::SetProject(const std::string& projectFile, const std::string& mcuFile) {
  Abandon();
  auto lock = Lock();
  // The simulator was given a pointer to FMcu's object, so it goes first.
  FSim.reset();
  FMcu.reset();
  ProjectFile = projectFile;
  // Our definitions are ".vdev" files; the IDE names the ".vmlk" of the device.
  std::string definition = mcuFile;
  if (!FileExists(definition)) definition = ChangeFileExt(mcuFile, ".vdev");
  const std::string debugFile = ChangeFileExt(projectFile, ".dbg");
  if (!FileExists(definition) || !FileExists(debugFile)) return false;
  DeviceName = UpperCase(ExtractBareFileName(definition));
  auto mcu = CreateMcuInfo(DeviceName);
  if (!mcu || !mcu->LoadFromFile(definition)) return false;
  FMcu = std::move(mcu);
  if (FMcu->Family == 0)
    FSim = Powered<TPic16Simulator, TMcuInfoPIC16>(*FMcu, FPowerOn);
  else if (FMcu->Family == 1)
    FSim = Powered<TPIC16_Enh_Simulator, TMcuInfoPIC16>(*FMcu, FPowerOn);
  else
    FSim = Powered<TPic18Simulator, TMcuInfoPIC18>(*FMcu, FPowerOn);
  FSim->LoadDebugInfo(debugFile);
  HwBreakpointCount = FMcu->HwBreakpoints;
  // A debug file without code or for another device leaves no simulator, so Matches answers false
  // and Start runs nothing.
  if (FSim->AddressMap.empty() || !SameText(FSim->McuName, DeviceName)) {
    FSim.reset();
    return false;
  }
  return true;
}

bool TStandInTarget::Matches(const std::string& mcuName) const {
  if (!FSim) return false;
  std::string name = UpperCase(mcuName);
  if (name.starts_with("PIC")) name.erase(1, 2);
  return SameText(name, FSim->McuName);
}

void TStandInTarget::PowerOn() {
  Abandon();
  auto lock = Lock();
  if (!FSim) return;
  FPowerOn();
  FEmptyDepth = FSim->GetCallDepth();
  StdBreakpoints.clear();
  Buff1.clear();
  Buff2.clear();
  LoadMemory();
}

// The programmed image when the stand-in programmer left one for the device, else the project's
// HEX file (a target that came programmed).
void TStandInTarget::LoadMemory() {
  Flash.clear();
  std::string file = TargetFlashFile(DeviceName);
  FProgrammed = FileExists(file);
  if (!FProgrammed) file = ChangeFileExt(ProjectFile, ".hex");
  std::string text;
  std::string error;
  std::map<int64_t, uint8_t> image;
  // An unreadable image leaves Flash empty and FProgrammed false, so CodeWord falls back to the
  // simulator's program bytes and the EEPROM stays 0xFF.
  if (ReadFileBytes(file, text) && ReadHexImage(text, image, error)) Flash = std::move(image);
  else FProgrammed = false;
  const int64_t size = FMcu->HasEeprom ? FMcu->EepromRange.Size() : 0;
  Eeprom.assign(static_cast<std::size_t>(std::max<int64_t>(size, 0)), 0xFF);
  const auto [base, stride] = EepromInHex(FMcu->Family);
  for (const auto& [address, value] : Flash) {
    const int64_t at = address - base;
    // With base 0x4200 and stride 2, address 0x4206 fills EEPROM byte 3 and 0x4207 is skipped;
    // program bytes below the base give a negative offset.
    if (at >= 0 && at % stride == 0 && at / stride < size) Eeprom[static_cast<std::size_t>(at / stride)] = value;
  }
}

int64_t TStandInTarget::RamSize() const {
  if (!FMcu) return 0;
  return FMcu->Family == 2 ? 4096 : int64_t{FMcu->GetBankCount()} * 128;
}

int64_t TStandInTarget::CodeSize() const {
  return FMcu ? FMcu->GetRomSize() : 0;
}

// PIC18: the byte at the byte address; the PIC16 families: the word at the word address.
int64_t TStandInTarget::CodeWord(int64_t address) {
  const auto byte = [this](int64_t at) -> int64_t {
    if (!FProgrammed) return FSim->ReadProgramByte(at) & 0xFF;
    const auto found = Flash.find(at);
    return found == Flash.end() ? 0xFF : found->second;  // erased
  };
  if (FMcu->Family == 2) return byte(address);
  // Low byte first: word address 0x10 joins bytes 0x20 and 0x21, so 0x34 and 0x12 give 0x1234.
  return byte(2 * address) | (byte(2 * address + 1) << 8);
}

// The flag is cleared only after the join: cleared sooner, the worker could miss it; left set, the
// next Run would return at once. Call this from a thread other than the worker and without holding
// Lock(), which the worker needs to finish.
void TStandInTarget::Abandon() {
  FPauseRequest = true;
  if (FWorker.joinable()) FWorker.join();
  FPauseRequest = false;
  FRunning = false;
}

void TStandInTarget::Start(TRunGoal goal, bool checkFirst, std::function<void(bool)> halted) {
  Abandon();
  if (!FSim) return;
  FRunning = true;
  FWorker = std::thread([this, goal, checkFirst, halted = std::move(halted)] {
    Run(goal, checkFirst);
    bool outside = false;
    {
      auto lock = Lock();
      outside = !InProgram();
    }
    FRunning = false;
    halted(outside);
  });
}

// Only the first HwBreakpointCount entries count: with three listed and a count of 1, the second
// and third do not halt.
bool TStandInTarget::AtStdBreakpoint() const {
  const std::size_t usable =
      std::min(StdBreakpoints.size(), static_cast<std::size_t>(std::max(HwBreakpointCount, 0)));
  return std::find(StdBreakpoints.begin(), StdBreakpoints.begin() + static_cast<std::ptrdiff_t>(usable),
                   static_cast<int32_t>(FSim->PC)) !=
         StdBreakpoints.begin() + static_cast<std::ptrdiff_t>(usable);
}

bool TStandInTarget::InProgram() const {
  const int64_t at = FSim->GetPCByteAddress();
  return at >= 0 && at < static_cast<int64_t>(FSim->AddressMap.size()) &&
         FSim->AddressMap[static_cast<std::size_t>(at)] != nullptr;
}

// The address (in PC's unit) of the instruction after the one at PC.
int64_t TStandInTarget::NextInstruction() const {
  const int64_t unit = FMcu->Family == 2 ? 1 : 2;
  const int64_t at = FSim->GetPCByteAddress();
  const TDebugCodeStruct* here = InProgram() ? FSim->AddressMap[static_cast<std::size_t>(at)] : nullptr;
  // Slots mapped to the same record belong to the current instruction: if bytes 0x20 and 0x22
  // share one, the next is 0x24, which is PC 0x12 on a word-addressed family.
  int64_t next = at + 2;
  while (next < static_cast<int64_t>(FSim->AddressMap.size()) &&
         (FSim->AddressMap[static_cast<std::size_t>(next)] == nullptr ||
          FSim->AddressMap[static_cast<std::size_t>(next)] == here))
    next += 2;
  return next / unit;
}

void TStandInTarget::Run(TRunGoal goal, bool checkFirst) {
  auto lock = Lock();
  const int32_t depth = FSim->GetCallDepth();
  int64_t low = -1;
  int64_t high = -1;
  if (!Buff2.empty()) {
    low = *std::min_element(Buff2.begin(), Buff2.end());
    high = *std::max_element(Buff2.begin(), Buff2.end());
  }
  const int64_t next = NextInstruction();
  const bool single = Buff2.empty();
  for (int64_t n = 0;; ++n) {
    if (FPauseRequest) return;
    // Calls of the library reach the target between two instructions.
    lock.unlock();
    lock.lock();
    // Tested before the step, so the instruction at a breakpoint has not run yet. With checkFirst
    // false the first pass skips the test, which lets a run leave the breakpoint it stands on.
    if ((n > 0 || checkFirst) && AtStdBreakpoint()) return;
    FSim->Step();
    if (!InProgram()) return;
    const int64_t pc = FSim->PC;
    const int32_t now = FSim->GetCallDepth();
    const bool inRange = !single && pc >= low && pc <= high;
    switch (goal) {
      case TRunGoal::Run:
        break;
      case TRunGoal::StepInto:
        if (!inRange) return;
        break;
      case TRunGoal::StepOver:
        // Deeper calls run through: from depth 2, a call at depth 3 goes on, and the step ends
        // back at 2 outside the range, or at 1 when the routine returns.
        if (now < depth || (now == depth && !inRange)) return;
        break;
      case TRunGoal::StepOut:
        if (now < depth) return;
        break;
      case TRunGoal::RunToNext:
        // The depth test keeps a recursive call that reaches next from ending the run early.
        if (now < depth || (now == depth && pc == next)) return;
        break;
    }
  }
}

}  // namespace vel::standin
