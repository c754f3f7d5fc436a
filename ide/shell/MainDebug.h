// The main window's debug session: the table of session operations that the debug actions call,
// the simulator set that fills it, the session object, the stopwatch, watch and RAM windows and
// the views that follow every halt, the executable-line marks and the execution line in the
// editors, and the switch to the debug layout and back.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/StringList.h"

class QAction;
class QDockWidget;
class QWidget;

namespace vel {
class TAbstractDebuger;
class TDisAssmList;
class TMcuInfoPIC;
class TProject;
}  // namespace vel

namespace vel::ide {

class IDebugView;
class IWatchValues;
class TfrmEditor;
class TfrmMain;
class TfrmWatchClock;
class TfrmWatchRAM;
class TfrmWatchValues;
class TMainFiles;
class TMainMarks;
class TMainProjects;

// A manual-reset event, signalled while no debug command is in progress.
class TDebugIdleEvent {
 public:
  void Set() { FSignalled = true; }
  void Reset() { FSignalled = false; }
  bool IsSet() const { return FSignalled; }

 private:
  std::atomic<bool> FSignalled{false};
};

// The process's event, created non-signalled.
TDebugIdleEvent& DebugIdleEvent();

// The seven session operations, in their table order.
struct TDebugOperations {
  std::function<void()> Start, StepOver, StepInto, StepOut, Stop, RunToCursor, RunPause;
};

// The program word address written at the start of a listing line of an instruction (the text
// before the first blank or tab, followed by the opcode; "0x" and "$" hexadecimal allowed); none
// for any other line.
std::optional<int64_t> ListingLineAddress(const std::string& text);

class TMainDebug final : public QObject {
 public:
  TMainDebug(TfrmMain& main, TMainFiles& files, TMainProjects& projects, TMainMarks& marks);
  ~TMainDebug() override;
  TMainDebug(const TMainDebug&) = delete;
  TMainDebug& operator=(const TMainDebug&) = delete;

  // The table the debug actions call.
  TDebugOperations Table;
  // The in-circuit set, filled by the in-circuit debugger when it exists.
  TDebugOperations IcdOperations;

  std::unique_ptr<TAbstractDebuger> Debugger;
  bool DebugActive = false;
  bool DisassemblyMode = false;
  std::string LayoutBeforeDebug;
  TStringList MarkedFiles;
  std::unique_ptr<TDisAssmList> DisasmList;

  // Windows that follow the session (the stopwatch, watch and RAM windows are ones); not
  // owned, registered for the main window's life.
  void AddView(IDebugView& view) { FViews.push_back(&view); }
  TfrmWatchClock& Stopwatch() const { return *FStopwatch; }
  QDockWidget* StopwatchDock() const { return FStopwatchDock; }
  TfrmWatchValues& WatchValues() const { return *FWatchValues; }
  QDockWidget* WatchValuesDock() const { return FWatchValuesDock; }
  TfrmWatchRAM& WatchRam() const { return *FWatchRam; }
  QDockWidget* WatchRamDock() const { return FWatchRamDock; }

  // What other windows answer, set by them when they exist: the layout box (its names, its
  // text, and choosing and applying a layout), the shared-memory exchange, the in-circuit
  // library, the jump between a routine's two halves and the in-circuit session's halt
  // handling.
  std::function<std::vector<std::string>()> LayoutNames;
  std::function<std::string()> CurrentLayout;
  std::function<void(const std::string& name)> ApplyLayout;
  // From the options: a session starts in the debug layout.
  bool UseDebugLayout = true;
  std::function<bool()> ExchangeBusy;
  std::function<bool()> IcdLibraryLoaded;
  std::function<void()> TargetHalted;

  // The actions.
  void actSimulatorExecute();
  void actPindrelExecute();
  void actStartDebuggerExecute();
  void actStopDebuggerExecute();
  void actPauseDebuggerExecute();
  void actRunToCursorExecute();
  void actStepOverExecute();
  void actStepIntoExecute();
  void actStepOutExecute();
  void actDisAssemblyExecute();

  void StartDebugger();
  void StopDebugger();
  // Before every step: false without an active editor.
  bool PrepareDebugStep();
  // After every halt.
  void UpdateDebugViews();
  void MarkExecutableLines(TfrmEditor& editor);
  // Numbers the session's variables by their place in the watch window's list.
  void FillWatchCombo();
  // The row of the bookmarks or breakpoints window with this file name (compared with regard
  // to case) and line.
  std::optional<int> FindBookmarkItem(const std::string& fileName, int32_t line) const;
  std::optional<int> FindBreakpointItem(const std::string& fileName, int64_t line) const;

  // The simulator set.
  void SimulatorStart();
  void SimulatorStepOver();
  void SimulatorStepInto();
  void SimulatorStepOut();
  void SimulatorRunPause();
  void SimulatorRunToCursor();
  void SimulatorStop();
  // False when the session could not be set up; the editor to debug in otherwise. `create`
  // makes the session (the project's simulator when empty).
  using TSessionFactory = std::function<std::unique_ptr<TAbstractDebuger>(const TMcuInfoPIC& mcu)>;
  TfrmEditor* SetupSimulator(const TSessionFactory& create = {});
  // The windows let go of the ended session; editors lose their marks and execution line.
  void EndSessionViews();
  void SetDebugActive(bool active);

 private:
  void CreateWindows();
  QDockWidget* AddDock(const char* title, const char* objectName, QWidget* window);
  // Every session window lets go of the session.
  void UnbindWindows();
  void CreateActions();
  void FillSessionHooks();
  QAction* AddAction(const char* id, const char* caption, void (TMainDebug::*execute)());
  TProject* ActiveProject() const;
  TfrmEditor* ActiveTextEditor() const;
  // Panel 7 of the status bar shows "Running..." while `operation` runs, the debugger's state
  // after it.
  void WhileRunning(const std::function<void()>& operation);
  void ShowDebuggerState();
  // The session operation called again and again as long as it answers 1, window messages
  // processed after each slice of calls (some tens of milliseconds); the loop ends as soon as
  // its session is no longer the current one (a new start or a stop during the messages).
  void RunSessionLoop(const std::function<int32_t(TAbstractDebuger&)>& operation);
  bool IsCurrentSession(const TAbstractDebuger* session, uint64_t serial) const;
  TfrmEditor* OpenOrActivate(const std::string& fileName);
  void ShowExecutionLine(TfrmEditor& editor);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  TMainMarks& FMarks;
  std::vector<IDebugView*> FViews;
  std::vector<std::unique_ptr<IDebugView>> FWindowViews;
  std::unique_ptr<IWatchValues> FWatchLookup;
  // Docks are children of the main window, the windows children of their docks.
  QDockWidget* FStopwatchDock = nullptr;
  TfrmWatchClock* FStopwatch = nullptr;
  QDockWidget* FWatchValuesDock = nullptr;
  TfrmWatchValues* FWatchValues = nullptr;
  QDockWidget* FWatchRamDock = nullptr;
  TfrmWatchRAM* FWatchRam = nullptr;
  uint64_t FSessionSerial = 0;  // counts starts and stops
};

}  // namespace vel::ide
