// The main window's debugger view commands: "Jump To Interrupt", "CODE Window", "Disassembly
// mode" and "Breakpoints", enabled by the state of the debug session, which the session itself
// reports through its hooks.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QKeySequence;

namespace vel::ide {

class TfrmMain;

// The debugger object behind a session.
enum class TDebuggerKind { None, Simulator, Pic16Icd, Pic18Icd };

// What the debug session answers and does; an unset hook answers "no" and does nothing.
struct TDebugSessionHooks {
  std::function<TDebuggerKind()> Kind;
  std::function<bool()> IcdBusy;  // an in-circuit-debugger command is running
  // The common start of a debugger step; false when there is nothing to step.
  std::function<bool()> PrepareDebugStep;
  // The session's simulator enters the interrupt routine of the vector number.
  std::function<void(int64_t number)> JumpToInterrupt;
  std::function<void()> UpdateDebugViews;
  std::function<bool()> CodeWindowShown;
  std::function<void()> ToggleCodeWindow;
  std::function<void()> ToggleDisassembly;
  std::function<bool()> DisassemblyShown;
  // The in-circuit debugger's advanced breakpoints, one text each; emptied.
  std::function<std::vector<std::string>()> AdvancedBreakpoints;
  std::function<void()> ClearAdvancedBreakpoints;
};

class TMainDebugCommands final : public QObject {
 public:
  explicit TMainDebugCommands(TfrmMain& main);

  TDebugSessionHooks Session;

  void actJumpToInterruptExecute();
  // A session runs with the in-circuit debugger.
  bool IsHardwareDebugging() const;
  TDebuggerKind Kind() const;
  // The breakpoints window's advanced rows replaced by the debugger's list.
  void RefreshBreakpoints();

 private:
  QAction* AddAction(const char* id, const char* caption, const QKeySequence& shortcut);
  bool IsIcd() const;

  TfrmMain& FMain;
};

}  // namespace vel::ide
