// The stand-in in-circuit-debugger library: the library's entries over a simulated target
// (StandInTarget). Replies go through the channel's block, which velloran created in this
// process. Environment variables stand in for the hardware's answers in tests:
// VEL_ICD_START_CODE (the start's answer), VEL_ICD_HARDWARE (the hardware's name),
// VEL_ICD_BREAKPOINTS (the number of hardware breakpoints), VEL_ICD_BUSY_PROGRAMMER (the
// server name of a programmer application that, from the callbacks' set-up on, reports itself
// busy), VEL_ICD_NO_DETACH (set: a stop never reports the detach) and VEL_ICD_BREAK_ADDRESS (the
// halt address reported in place of the target's PC).
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "ide/debugger/IcdChannel.h"
#include "ide/debugger/IcdLibrary.h"
#include "standins/quarnex/BusyProgrammer.h"
#include "standins/quarnex/StandInTarget.h"

// C linkage keeps the entry's plain name for lookup at run time, and the attribute exports it even
// when the build hides symbols by default.
#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

using vel::icd::TIcdStream;
using vel::standin::TRunGoal;
using vel::standin::TStandInTarget;

namespace {

// Only these four callbacks are kept; the set-up entry takes the others without using them.
struct TCallbacks {
  TIcdHalted Halted = nullptr;
  TIcdCodeProgress CodeProgress = nullptr;
  TIcdDetached Detached = nullptr;
  TIcdFault Fault = nullptr;
};

TCallbacks gCallbacks;
// The order is DLL_SetProject, DLL_Icd_Init, DLL_Icd_START: starting needs gInitialised, and the
// run and step entries do nothing until gStarted is set. Setting a project clears both, so the
// sequence begins again.
bool gInitialised = false;
bool gStarted = false;
uint8_t gFreeze = 0;

vel::standin::TBusyProgrammer& BusyProgrammer() {
  static vel::standin::TBusyProgrammer programmer;
  return programmer;
}

TStandInTarget& Target() {
  static TStandInTarget target;
  return target;
}

// Reports wait for the library call that caused them to return: each starting call has a
// number, and a report runs once the call of its number has returned.
std::mutex gReturnLock;
std::condition_variable gReturned;
// Calls are numbered from 1, and gReturnedNumber holds the last one that ended. While call 3 is
// still running it is 2, so a report of call 3 waits.
uint64_t gCallNumber = 0;
uint64_t gReturnedNumber = 0;
// The thread of the last notice sent through Later; it must be joined before it is replaced.
std::thread gNotice;

// Marks a call as returned when its scope ends, on every path out. Declare it before the work that
// may cause a report, and let it live until that work has been started.
class TStartingCall {
 public:
  TStartingCall() : Number(++gCallNumber) {}
  ~TStartingCall() {
    {
      std::lock_guard<std::mutex> lock(gReturnLock);
      gReturnedNumber = Number;
    }
    gReturned.notify_all();
  }
  TStartingCall(const TStartingCall&) = delete;
  TStartingCall& operator=(const TStartingCall&) = delete;
  const uint64_t Number;
};

void AwaitReturn(uint64_t number) {
  std::unique_lock<std::mutex> lock(gReturnLock);
  // Compares with >= because a later call may already have raised the number past the one waited
  // for; a test for equality could then wait forever.
  gReturned.wait(lock, [number] { return gReturnedNumber >= number; });
}

// The halt's report: callback 11 when PC left the program (the debug mode ends), else 1.
std::function<void(bool)> HaltReport(uint64_t number) {
  return [number](bool outside) {
    AwaitReturn(number);
    if (outside) {
      // Cleared before the callback, so a handler that asks the DLL_Can entries already finds the
      // debug mode ended.
      gStarted = false;
      if (gCallbacks.Fault != nullptr) gCallbacks.Fault();
    } else if (gCallbacks.Halted != nullptr) {
      gCallbacks.Halted();
    }
  };
}

void Later(uint64_t number, std::function<void()> notice) {
  // Assigning to a thread that is still joinable would terminate the process. The earlier notice
  // belongs to a call that has already returned, so it is not held up by the present one and the
  // join lasts only as long as its callback.
  if (gNotice.joinable()) gNotice.join();
  gNotice = std::thread([number, notice = std::move(notice)] {
    AwaitReturn(number);
    notice();
  });
}

void StartRun(TRunGoal goal, bool checkFirst) {
  if (!gStarted) return;
  // Lives until Start has returned, so even a run that halts at once is reported after this call.
  TStartingCall call;
  Target().Start(goal, checkFirst, HaltReport(call.Number));
}

int32_t EnvironmentNumber(const char* name, int32_t otherwise) {
  const char* text = std::getenv(name);
  // Base 0 accepts prefixes: "0x20" gives 32 and "010" gives 8. An unset or empty variable gives
  // the default, but text that is no number gives 0.
  return text != nullptr && *text != 0 ? static_cast<int32_t>(std::strtol(text, nullptr, 0)) : otherwise;
}

// The block of the channel, mapped for one exchange.
class TBlock {
 public:
  TBlock() {
    FMem.ShareName = vel::icd::IcdShareName(vel::icd::IcdChannelName);
    FMem.Size = vel::icd::IcdBlockSize;
    // Without an existing block FView stays null: requests are then empty streams and replies go
    // nowhere.
    if (FMem.OpenExisting()) FView = FMem.MapView();
  }
  ~TBlock() { FMem.UnmapView(FView); }
  TBlock(const TBlock&) = delete;
  TBlock& operator=(const TBlock&) = delete;

  // The request in the block.
  TIcdStream Request() const {
    TIcdStream s;
    if (FView != nullptr) s.Assign(FView, static_cast<std::size_t>(vel::icd::IcdBlockSize));
    return s;
  }
  void Reply(const TIcdStream& s) const {
    // A reply larger than the block is dropped whole, never cut short; the block then keeps its
    // former content.
    if (FView != nullptr && s.Bytes().size() <= static_cast<std::size_t>(vel::icd::IcdBlockSize))
      std::copy(s.Bytes().begin(), s.Bytes().end(), FView);
  }

 private:
  vel::icd::TShMem FMem;
  uint8_t* FView = nullptr;
};

// Both ends are included, so a range with Last below First is empty.
struct TRange {
  int64_t First;
  int64_t Last;
};

// The addresses a read request asks for within 0..size-1.
TRange Requested(TIcdStream& request, int64_t size) {
  // The caller has already read the leading request number. The fields are read in their fixed
  // order, and those not needed are read only to move past them.
  request.ReadByte();
  const bool whole = request.ReadByte() != 0;
  request.ReadUInt16();
  const int64_t lower = request.ReadInt32();
  const int64_t upper = request.ReadInt32();
  if (whole) return {0, size - 1};
  // Asking for 250..300 of 256 addresses gives 250..255. Asking for 300..400 gives 300..255, which
  // is empty and makes the callers' loops do nothing.
  return {std::max<int64_t>(lower, 0), std::min(upper, size - 1)};
}

std::string FamilyName(const vel::TMcuInfoPIC& mcu, const std::string& device) {
  if (mcu.Family == 0) return "16F";
  if (mcu.Family == 1) return "16FX";
  // The search begins at index 4, past a prefix such as "P18F": "P18F45K22" has its K at index 6
  // and gives "18FK", while "P18F4520" has neither letter and gives "18F".
  if (device.find('J', 4) != std::string::npos) return "18FJ";
  if (device.find('K', 4) != std::string::npos) return "18FK";
  return "18F";
}

}  // namespace

VEL_EXPORT void DLL_SetupCallbacks(TIcdHalted halted, TIcdCodeProgress progress, TIcdDetached detached,
                                   TIcdNotify, TIcdNotify, TIcdQuery, TIcdNotify, TIcdText, TIcdFlag,
                                   TIcdAdvancedChanged, TIcdFault fault) {
  gCallbacks = {.Halted = halted, .CodeProgress = progress, .Detached = detached, .Fault = fault};
  // The result of the connection is not looked at: with no server listening, the set-up goes on
  // without a busy programmer.
  if (const char* server = std::getenv("VEL_ICD_BUSY_PROGRAMMER"); server != nullptr && *server != 0)
    BusyProgrammer().Start(server);
}

VEL_EXPORT void DLL_Initialize() {}

VEL_EXPORT void DLL_Finalize() {
  // The callbacks are cleared only after the run has been abandoned and the notice joined, because
  // a pending notice still reads gCallbacks.
  BusyProgrammer().Stop();
  Target().Abandon();
  if (gNotice.joinable()) gNotice.join();
  gCallbacks = {};
  gInitialised = false;
  gStarted = false;
}

VEL_EXPORT void DLL_SetProject(const char* projectFile, const char* mcuFile) {
  gInitialised = false;
  gStarted = false;
  Target().SetProject(projectFile != nullptr ? projectFile : "", mcuFile != nullptr ? mcuFile : "");
}

VEL_EXPORT void DLL_SetVoltages(double, double) {}

VEL_EXPORT int32_t DLL_Version() {
  return 1;
}

VEL_EXPORT void DLL_HWstring() {
  const TBlock block;
  TIcdStream request = block.Request();
  // The request is read but has no influence on the answer.
  request.ReadInt32();
  request.ReadText();
  TIcdStream reply;
  reply.WriteInt32(30);
  const char* name = std::getenv("VEL_ICD_HARDWARE");
  reply.WriteText(name != nullptr ? name : "Quarnex ICD");
  block.Reply(reply);
}

VEL_EXPORT int32_t DLL_Icd_Init(const char* mcuName) {
  auto lock = Target().Lock();
  // Succeeds only when the project gave a simulator and the name matches its device; a failed call
  // also withdraws an earlier success.
  gInitialised = Target().Simulator() != nullptr && Target().Matches(mcuName != nullptr ? mcuName : "");
  // Before the device data is shared, so that the IDE counts the breakpoints the target has.
  if (gInitialised)
    Target().HwBreakpointCount = EnvironmentNumber("VEL_ICD_BREAKPOINTS", Target().Mcu()->HwBreakpoints);
  return gInitialised ? 1 : 0;
}

VEL_EXPORT int32_t DLL_Icd_START() {
  // -1 means not initialised and -2 already started. A code from the environment is returned as it
  // is, before power-on, and leaves gStarted unset.
  if (!gInitialised) return -1;
  if (gStarted) return -2;
  const int32_t code = EnvironmentNumber("VEL_ICD_START_CODE", 0);
  if (code != 0) return code;
  Target().PowerOn();
  auto lock = Target().Lock();
  gStarted = true;
  return 0;
}

VEL_EXPORT void DLL_Icd_STOP() {
  TStartingCall call;
  Target().Abandon();
  // Remembered before it is cleared, so a second stop in a row reports no detach. The report
  // itself waits until this call has ended.
  const bool started = gStarted;
  gStarted = false;
  if (started && EnvironmentNumber("VEL_ICD_NO_DETACH", 0) == 0)
    Later(call.Number, [] {
      if (gCallbacks.Detached != nullptr) gCallbacks.Detached();
    });
}

VEL_EXPORT void DLL_Icd_RUNPASUE(uint8_t first) {
  // One entry serves both ways: it pauses a running target and otherwise starts a run. Only the
  // start takes a call number.
  if (Target().IsRunning()) {
    Target().Pause();
    return;
  }
  StartRun(TRunGoal::Run, first != 0);
}

VEL_EXPORT void DLL_Icd_STEPOVER() {
  StartRun(TRunGoal::StepOver, false);
}

VEL_EXPORT void DLL_Icd_STEPOUT() {
  StartRun(TRunGoal::StepOut, false);
}

VEL_EXPORT void DLL_Icd_RUNTOCURSOR() {
  // No address is passed here: the goal is that of a plain run, without the first check.
  StartRun(TRunGoal::Run, false);
}

VEL_EXPORT void DLL_Icd_STEPINTO() {
  StartRun(TRunGoal::StepInto, false);
}

VEL_EXPORT void DLL_Icd_RunTo1stAfter(uint8_t) {
  StartRun(TRunGoal::RunToNext, false);
}

VEL_EXPORT void DLL_Icd_RESET() {}

VEL_EXPORT uint8_t DLL_Icd_IsStopped() {
  return Target().IsRunning() ? 0 : 1;
}

VEL_EXPORT uint8_t DLL_Can_RunPause() {
  // Tells only whether the debug mode is on, not whether the target is running at the moment.
  return gStarted ? 1 : 0;
}

VEL_EXPORT uint8_t DLL_Can_StepOver() {
  return gStarted ? 1 : 0;
}

VEL_EXPORT uint8_t DLL_Can_StepInto() {
  return gStarted ? 1 : 0;
}

VEL_EXPORT uint8_t DLL_Can_StepOut() {
  auto lock = Target().Lock();
  // Stepping out also needs a return address on the stack, so the depth is read under the target's
  // lock.
  return gStarted && Target().StackDepth() > 0 ? 1 : 0;
}

VEL_EXPORT uint8_t DLL_Can_Reset() {
  return 0;
}

VEL_EXPORT void DLL_Share_DEVdata() {
  auto lock = Target().Lock();
  const vel::TMcuInfoPIC* mcu = Target().Mcu();
  TIcdStream reply;
  reply.WriteInt32(20);
  reply.WriteText(mcu != nullptr ? FamilyName(*mcu, Target().DeviceName) : "");
  reply.WriteText(Target().DeviceName);
  // -1 stands for no EEPROM, since a last address of 0 would mean one cell.
  const int32_t eepromLast =
      mcu != nullptr && mcu->HasEeprom ? static_cast<int32_t>(mcu->EepromRange.RangeEnd) : -1;
  // The reader depends on this order. The breakpoint count comes first and is the one DLL_Icd_Init
  // stored, so that call has to come before this one.
  for (int32_t v :
       {Target().HwBreakpointCount, 0, 0, 0, 0, eepromLast, 0, static_cast<int32_t>(Target().RamSize())})
    reply.WriteInt32(v);
  reply.WriteInt16(0);
  reply.WriteInt16(0);
  reply.WriteInt32(0);  // no entries
  // The temporary maps the block just for this statement.
  TBlock().Reply(reply);
}

VEL_EXPORT void DLL_Share_GetStack() {
  auto lock = Target().Lock();
  TIcdStream reply;
  reply.WriteInt32(23);
  reply.WriteInt32(Target().StackDepth());
  reply.WriteInt32(0);
  TBlock().Reply(reply);
}

VEL_EXPORT void DLL_Share_IDE2ICD_SFR() {}

VEL_EXPORT void DLL_Share_IDE2ICD_RAM() {
  auto lock = Target().Lock();
  vel::TPicSimulator* sim = Target().Simulator();
  TIcdStream request = TBlock().Request();
  if (sim == nullptr || request.ReadInt32() != 40) return;
  const int32_t count = request.ReadInt32();
  // An entry is 5 bytes, a 32-bit address and a value byte. The test on the remaining bytes bounds
  // a count that is too large: with 13 bytes left and a count of 4, two entries are written and
  // the loop ends.
  for (int32_t i = 0; i < count && request.Remaining() >= 5; ++i) {
    const int32_t address = request.ReadInt32();
    const uint8_t value = request.ReadByte();
    // An address outside the RAM is skipped, and the entries after it still count.
    if (address >= 0 && address < Target().RamSize()) sim->Ram.WriteByte(address, value);
  }
}

VEL_EXPORT void DLL_Share_IDE2ICD_DATA() {
  auto lock = Target().Lock();
  TIcdStream request = TBlock().Request();
  if (request.ReadInt32() != 50) return;
  const int32_t count = request.ReadInt32();
  // Entries are 6 bytes here, because the value takes 16 bits; only its low byte is stored, so
  // 0x3FA5 becomes 0xA5.
  for (int32_t i = 0; i < count && request.Remaining() >= 6; ++i) {
    const int32_t address = request.ReadInt32();
    const uint16_t value = request.ReadUInt16();
    if (address >= 0 && static_cast<std::size_t>(address) < Target().Eeprom.size())
      Target().Eeprom[static_cast<std::size_t>(address)] = value & 0xFF;
  }
}

VEL_EXPORT void DLL_Icd_ReadMCU_SFR() {}

VEL_EXPORT void DLL_Icd_ReadMCU_RAM() {
  auto lock = Target().Lock();
  const TBlock block;
  TIcdStream request = block.Request();
  vel::TPicSimulator* sim = Target().Simulator();
  if (sim == nullptr || request.ReadInt32() != 40) return;
  const TRange range = Requested(request, Target().RamSize());
  TIcdStream reply;
  reply.WriteInt32(40);
  // This reply carries a count but no first address, so it always begins at address 0: a request
  // for 32..47 is answered with 48 bytes.
  const int64_t count = std::max<int64_t>(range.Last + 1, 0);
  reply.WriteInt32(static_cast<int32_t>(count));
  for (int64_t a = 0; a < count; ++a) reply.WriteByte(sim->Ram.ReadByte(static_cast<int32_t>(a)));
  block.Reply(reply);
}

VEL_EXPORT void DLL_Icd_ReadMCU_CODE() {
  auto lock = Target().Lock();
  const TBlock block;
  TIcdStream request = block.Request();
  if (Target().Simulator() == nullptr || request.ReadInt32() != 60) return;
  const TRange range = Requested(request, Target().CodeSize());
  TIcdStream reply;
  reply.WriteInt32(60);
  // Unlike the RAM reply, this one names its first and last address, so only the range asked for
  // follows.
  reply.WriteInt32(static_cast<int32_t>(range.First));
  reply.WriteInt32(static_cast<int32_t>(range.Last));
  // The progress in percent, reported in tenths of the range as the words are read.
  const int64_t count = range.Last - range.First + 1;
  // -1 differs from any percentage, so the first value is reported even when it is 0.
  int32_t reported = -1;
  for (int64_t a = range.First; a <= range.Last; ++a) {
    reply.WriteInt32(static_cast<int32_t>(Target().CodeWord(a)));
    // Dividing before the last multiplication rounds down to tens: of 40 words, the 3rd gives 30 /
    // 40 * 10 = 0 and the 4th 40 / 40 * 10 = 10. The count is not 0 here, because an empty range
    // never enters the loop.
    const auto percent = static_cast<int32_t>((a - range.First + 1) * 10 / count * 10);
    // Called on the caller's own thread while the target's lock is held, before the reply is in
    // the block.
    if (percent != reported && gCallbacks.CodeProgress != nullptr) gCallbacks.CodeProgress(percent);
    reported = percent;
  }
  block.Reply(reply);
}

VEL_EXPORT void DLL_Icd_ReadMCU_DATA() {
  auto lock = Target().Lock();
  const TBlock block;
  TIcdStream request = block.Request();
  if (request.ReadInt32() != 50) return;
  // Needs no simulator, only the EEPROM's cells; with none of them the range is empty and the
  // reply ends after its two addresses.
  const TRange range = Requested(request, static_cast<int64_t>(Target().Eeprom.size()));
  TIcdStream reply;
  reply.WriteInt32(50);
  reply.WriteInt32(static_cast<int32_t>(range.First));
  reply.WriteInt32(static_cast<int32_t>(range.Last));
  for (int64_t a = range.First; a <= range.Last; ++a)
    reply.WriteInt16(static_cast<int16_t>(Target().Eeprom[static_cast<std::size_t>(a)]));
  block.Reply(reply);
}

VEL_EXPORT void DLL_Icd_ReadMCU_STOP() {}

VEL_EXPORT void DLL_Icd_Freeze(uint8_t freeze) {
  // Only remembered, to be given back by DLL_Get_ICD_DbgRecSW.
  gFreeze = freeze;
}

VEL_EXPORT void DLL_Icd_HWbrkSet(uint8_t) {}

VEL_EXPORT int32_t DLL_GetState_Flags() {
  return 0;
}

VEL_EXPORT int32_t DLL_GetState_ModeFlags() {
  return 0;
}

VEL_EXPORT int32_t DLL_GetState_StatusFlags() {
  return 0;
}

VEL_EXPORT int32_t DLL_GetState_MCUFlags() {
  return 0;
}

VEL_EXPORT int32_t DLL_GetState_BreakFlags() {
  return 0;
}

// PIC18: a byte address; the PIC16 families: a word address.
VEL_EXPORT int32_t DLL_GetState_BrkAddress() {
  // The default of -1 marks the variable as unset, so 0 is a usable address and a negative one is
  // ignored.
  if (const int32_t address = EnvironmentNumber("VEL_ICD_BREAK_ADDRESS", -1); address >= 0) return address;
  auto lock = Target().Lock();
  return Target().Simulator() != nullptr ? static_cast<int32_t>(Target().Simulator()->PC) : 0;
}

VEL_EXPORT int32_t DLL_GetState_BrkSource() {
  return 0;
}

VEL_EXPORT int64_t DLL_GetState_Stopwatch() {
  auto lock = Target().Lock();
  // Counts the simulator's cycles, not time.
  return Target().Simulator() != nullptr ? Target().Simulator()->CycleTotal : 0;
}

VEL_EXPORT void DLL_StdBrk_Add(int32_t address, uint8_t, int32_t, const char*) {
  auto lock = Target().Lock();
  // Only the address is kept. The order of adding matters, as it is the order of the records in
  // DLL_Get_ICD_DbgRecSW, and an address added twice is listed twice.
  Target().StdBreakpoints.push_back(address);
}

VEL_EXPORT void DLL_StdBrk_RemoveAll() {
  auto lock = Target().Lock();
  Target().StdBreakpoints.clear();
}

VEL_EXPORT void DLL_Buff1_Add(int32_t address, int32_t, const char*) {
  auto lock = Target().Lock();
  Target().Buff1.push_back(address);
}

VEL_EXPORT void DLL_Buff1_RemoveAll() {
  auto lock = Target().Lock();
  Target().Buff1.clear();
}

VEL_EXPORT void DLL_Buff2_Add(int32_t address, int32_t, const char*) {
  auto lock = Target().Lock();
  Target().Buff2.push_back(address);
}

VEL_EXPORT void DLL_Buff2_RemoveAll() {
  auto lock = Target().Lock();
  Target().Buff2.clear();
}

VEL_EXPORT void DLL_Get_ICD_DbgRecSW() {
  auto lock = Target().Lock();
  TIcdStream reply;
  reply.WriteInt32(70);
  reply.WriteByte(0);
  reply.WriteByte(gFreeze);
  // The reply has a fixed shape of 3 groups with 16 records each, filled up with zeros and empty
  // texts. With 2 breakpoints, the first 2 records of group 0 carry addresses and the other 46 are
  // blank; breakpoints after the 16th are left out.
  for (int group = 0; group < 3; ++group) {
    for (std::size_t i = 0; i < 16; ++i) {
      const auto& breakpoints = Target().StdBreakpoints;
      reply.WriteInt32(group == 0 && i < breakpoints.size() ? breakpoints[i] : 0);
      reply.WriteByte(0);
      reply.WriteInt32(0);
      reply.WriteText("");
    }
  }
  reply.WriteInt32(0);
  reply.WriteInt32(0);
  TBlock().Reply(reply);
}

VEL_EXPORT void DLL_AdvBrk_RemoveAll() {}

VEL_EXPORT void DLL_AdvBrk_Close() {}

VEL_EXPORT void DLL_AdvBrk_Show() {}

VEL_EXPORT void DLL_AdvBrk_GetBreakpointsInStringList() {
  TIcdStream reply;
  reply.WriteInt32(24);
  // An empty text still makes a complete reply, which replaces whatever the block held before.
  reply.WriteText("");
  TBlock().Reply(reply);
}

VEL_EXPORT void DLL_AdvBrk18FJ_StopwatchShow() {}

// Every entry has the signature velloran binds.
#define VEL_ICD_CHECK(name, result, parameters) \
  static_assert(std::is_same_v<decltype(&::name), result(*) parameters>, #name);
// Names with C linkage carry no parameter types, so a lookup by name would not notice a different
// signature. Here a mismatch stops the build, with the entry's name as the message.
VEL_ICD_ENTRIES(VEL_ICD_CHECK)
#undef VEL_ICD_CHECK
