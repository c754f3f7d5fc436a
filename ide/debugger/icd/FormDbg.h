// The in-circuit-debugger control: owns the debugger library loaded from the program's folder,
// its entries and callbacks, the shared-memory channel with the memory mirrors, and the talk
// with the programmer applications, so that programming and debugging never run together.
// It has no window; the in-circuit sessions call its operations and nothing else of the library.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ide/debugger/IcdExchange.h"
#include "ide/debugger/IcdLibrary.h"
#include "ide/debugger/icd/ProgrammerBus.h"
#include "platform/StringList.h"

class QLibrary;

namespace vel::icd {

class TForm_Dbg : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* LibraryFileName = "QuarnexDLL.so";

  // Loads the library from the program folder (with its trailing "/"); the bus suffix keeps the
  // programmer servers of one user or one test apart.
  TForm_Dbg(std::string programFolder, const std::string& busSuffix, QObject* parent = nullptr);
  ~TForm_Dbg() override;
  TForm_Dbg(const TForm_Dbg&) = delete;
  TForm_Dbg& operator=(const TForm_Dbg&) = delete;

  void LoadDebuggerLibrary();
  void UnloadDebuggerLibrary();
  bool IsLoaded() const { return FLibrary != nullptr; }

  // The project the library works on: its file and its device ("P18F4520").
  void SetProject(const std::string& projectFile, const std::string& deviceName);

  // Session operations.
  bool InitDebugger(const std::string& mcuName);
  int32_t StartDebugger();
  void RunPause(bool first);
  void StepOver();
  void StepOut();
  void RunToCursor();
  void StepInto();
  void RunToFirstAfter(bool relative);
  void StopDebugger();
  void AddStdBreakpoint(int32_t address);
  void AddBuff1(int32_t address);
  void AddBuff2(int32_t address);
  void RemoveAllStdBreakpoints();
  void RemoveAllBuff1();
  void RemoveAllBuff2();
  bool CanStepOut();
  int32_t GetBreakAddress();
  int32_t GetHwBreakpointCount() const { return Exchange.Device.HwBreakpointCount; }
  void ShowAdvancedBreakpoints();
  void CloseAdvancedBreakpoints();
  void RemoveAllAdvancedBreakpoints();
  void GetAdvancedBreakpoints(TStringList& list);
  std::string GetHardwareString();
  bool SetVoltages(double first, double second);
  // Processes events until the time has passed.
  void WaitSeconds(double seconds);

  // 0, or -6 when a programmer application reports that it is busy.
  int32_t CheckProgrammerBusy();
  // A message of the programmer bus (app 1-6, sender id, value).
  void HandleProgrammerMessage(int app, int32_t sender, int32_t value);
  TProgrammerBus& Bus() { return *FBus; }
  int32_t ProgrammerState(int app) const { return FStates[static_cast<std::size_t>(app - 1)]; }

  // Callback handlers, run on the GUI thread; empty until assigned.
  std::function<void()> OnHalted;                      // 1
  std::function<void(int32_t)> OnCodeProgress;         // 2
  std::function<void()> OnDetached;                    // 3 and 11
  std::function<void()> OnAdvancedBreakpointsChanged;  // 10
  // Whether the main window debugs on hardware (answers the programmers' queries).
  std::function<bool()> IsHardwareDebugging;
  // The state of the peripheral-freeze switch of the watch window.
  std::function<bool()> PeripheralFreeze;

  TIcdEntries Entries;  // empty while the library is not loaded
  TIcdExchange Exchange{Entries};
  bool ReloadLibrary = false;
  uint8_t AdvancedBreakpointsOn = 0;

 private:
  // The library's callbacks reach the form through these, queued onto its thread.
  static void Halted();
  static void CodeProgress(int32_t percent);
  static void Detached();
  static void Fault();
  static void AdvancedChanged();
  static void Ignore() {}
  static int32_t AnswerZero(int32_t) { return 0; }
  static void IgnoreText(const char*) {}
  static void IgnoreFlag(uint8_t) {}
  template <class F>
  static void Queue(F f);
  void ApplyFault();

  template <class R, class... P, class... A>
  R Call(R (*entry)(P...), A... arguments) const {
    if (entry == nullptr) return R();
    return entry(arguments...);
  }

  std::string FProgramFolder;
  std::unique_ptr<QLibrary> FLibrary;
  std::unique_ptr<TProgrammerBus> FBus;
  std::array<int32_t, TProgrammerBus::AppCount> FStates{};
  std::string FProjectFile;
  std::string FDeviceName;
};

}  // namespace vel::icd
