// The main window's in-circuit set of session operations: the start with its checks against the
// programmed HEX file, the step and run operations that hand the work to the target and return
// at once, the stop that waits for the library, and the halt the library reports later.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "ide/debugger/windows/WatchValues.h"

namespace vel {
class TMcuInfoPIC;
}

namespace vel::icd {
class TForm_Dbg;
class TIcdSession;
}  // namespace vel::icd

namespace vel::ide {

class TfrmMain;
class TMainDebug;
class TMainIcdMemory;

class TMainIcd final : public QObject {
 public:
  explicit TMainIcd(TfrmMain& main);
  ~TMainIcd() override;
  TMainIcd(const TMainIcd&) = delete;
  TMainIcd& operator=(const TMainIcd&) = delete;

  void IcdStart();
  void IcdStepOver();
  void IcdStepInto();
  void IcdStepOut();
  void IcdRunToCursor();
  void IcdRunPause();
  void IcdStop();
  // The library's halt, on the GUI thread.
  void TargetHalted();
  // The library let the target go.
  void DebuggerDetached();

  // The EEPROM and code actions, once the tool pages and menus exist.
  void AttachMemory();
  TMainIcdMemory& Memory() { return *FMemory; }

  bool DebugBusy = false;
  bool DebugStopping = false;
  // Rounds of 1 ms the stop waits for the exchange and for the detach, each.
  static constexpr int StopWaitRounds = 2001;
  // The pause of a round, 1 ms.
  std::function<void()> StopWaitPause;

 private:
  icd::TForm_Dbg& Form();
  icd::TIcdSession* Session() const;
  // Processes window messages in pauses of 1 ms while the condition holds, at most
  // StopWaitRounds rounds.
  void WaitWhile(const std::function<bool()>& condition);
  // The checks of the programmed HEX file; false after a warning.
  bool HexFileProgrammed(const std::string& hexFile);
  void AfterStep();
  // What the watch window's status says of the target.
  void ShowState(TfrmWatchValues::THardwareState state);
  // The watch window's switches for the device's family: the peripheral freeze always, the
  // advanced breakpoints on PIC18 and enhanced PIC16 (elsewhere switched off).
  void ShowWatchSwitches(const TMcuInfoPIC& mcu);

  TfrmMain& FMain;
  TMainDebug& FDebug;
  std::unique_ptr<TMainIcdMemory> FMemory;
};

}  // namespace vel::ide
