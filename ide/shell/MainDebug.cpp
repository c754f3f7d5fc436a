/*
 * Runs the main window's debug session. The start, stop, pause and step actions run entries of
 * Table, which actSimulatorExecute or actPindrelExecute fills, so the same actions serve either
 * debugger. StartDebugger builds a new disassembly list, runs the start entry and takes
 * DebugActive as the sign that a session began; only then does it remember the current layout and
 * switch to the debug one. Other windows reach the session through callbacks that the constructor
 * installs and the destructor clears.
 */
#include "ide/shell/MainDebug.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/simulator/AbstractDebuger.h"
#include "compiler/simulator/DisAssmList.h"
#include "compiler/simulator/PicSimulator.h"
#include "ide/common/QtText.h"
#include "ide/debugger/DebugView.h"
#include "ide/debugger/InterruptVectors.h"
#include "ide/debugger/WatchLookup.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/editor/Bookmarks.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainProjects.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Looked up without regard to case among the names LayoutNames gives; when it is not among them,
// the layout stays as it is.
constexpr const char* DebugLayoutName = "Debug layout";

// The entry of `names` equal to `name` without regard to case.
std::optional<std::string> FindName(const std::vector<std::string>& names, const std::string& name) {
  // The entry is returned in its stored spelling, so ApplyLayout gets the name as the layout box
  // has it, not as the caller wrote it.
  for (const std::string& entry : names)
    if (SameText(entry, name)) return entry;
  return std::nullopt;
}

}  // namespace

TDebugIdleEvent& DebugIdleEvent() {
  // Created on the first call; the language makes that initialization safe even when two threads
  // call at once.
  static TDebugIdleEvent event;
  return event;
}

// Both the first and the second word must be numbers. "0x0010  0x2805  GOTO" gives 16, since
// "0x2805" parses as the opcode; "0x0010  [1]  _count" gives nothing, since "[1]" does not. A line
// without a blank or tab is refused at once.
std::optional<int64_t> ListingLineAddress(const std::string& text) {
  const std::size_t end = text.find_first_of(" \t");
  int64_t address = 0;
  if (end == std::string::npos || !TryStrToInt64(Trim(text.substr(0, end)), address)) return std::nullopt;
  // The symbol list below the code gives addresses and sizes ("0x0010  [1]  _count"), no opcode.
  const std::string rest = Trim(text.substr(end));
  int64_t opcode = 0;
  if (!TryStrToInt64(rest.substr(0, rest.find_first_of(" \t")), opcode)) return std::nullopt;
  return address;
}

TMainDebug::TMainDebug(TfrmMain& main, TMainFiles& files, TMainProjects& projects, TMainMarks& marks)
    : DisasmList(std::make_unique<TDisAssmList>()),
      FMain(main),
      FFiles(files),
      FProjects(projects),
      FMarks(marks) {
  // Windows and actions come first: actSimulatorExecute at the end looks up actions that
  // CreateActions adds and uses them without a null test. That last call also fills Table, so the
  // simulator is the debugger chosen at startup.
  CreateWindows();
  CreateActions();
  FProjects.Hooks.StopDebugger = [this] { StopDebugger(); };
  FMain.MarkExecutableLines = [this](TfrmEditor& editor) {
    // An editor whose file is already listed in MarkedFiles is not marked again.
    if (MarkedFiles.IndexOf(editor.FileName) < 0) MarkExecutableLines(editor);
  };
  FillSessionHooks();
  actSimulatorExecute();
}

// What the debugger view commands ask of the session.
void TMainDebug::FillSessionHooks() {
  TDebugSessionHooks& hooks = FMain.DebugCommands().Session;
  hooks.Kind = [this] { return Debugger != nullptr ? TDebuggerKind::Simulator : TDebuggerKind::None; };
  hooks.IcdBusy = [this] { return Debugger != nullptr && Debugger->IsBusy(); };
  hooks.PrepareDebugStep = [this] { return DebugActive && PrepareDebugStep(); };
  hooks.JumpToInterrupt = [this](int64_t number) {
    // The cast gives null without a session or with one that is not the PIC simulator, and the
    // request is then ignored.
    if (auto* simulator = dynamic_cast<TPicSimulator*>(Debugger.get())) JumpToInterrupt(*simulator, number);
  };
  hooks.UpdateDebugViews = [this] { UpdateDebugViews(); };
  hooks.ToggleDisassembly = [this] { actDisAssemblyExecute(); };
  hooks.DisassemblyShown = [this] { return DisassemblyMode; };
}

TMainDebug::~TMainDebug() {
  // These callbacks captured `this` and are held by objects outside this one, so they must be
  // emptied before it goes; a later call would otherwise reach a destroyed object.
  FMain.DebugCommands().Session = {};
  FProjects.Hooks.StopDebugger = nullptr;
  FMain.MarkExecutableLines = nullptr;
  UnbindWindows();
}

QAction* TMainDebug::AddAction(const char* id, const char* caption, void (TMainDebug::*execute)()) {
  QAction* action = FMain.Actions().Add(id, caption);
  // An application-wide shortcut also works while another window of the program, such as a
  // floating dock, has the focus.
  action->setShortcutContext(Qt::ApplicationShortcut);
  connect(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
  return action;
}

void TMainDebug::CreateActions() {
  struct TCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    void (TMainDebug::*Execute)();
  };
  const TCommand commands[] = {
      {"actSimulator", "Software PIC simulator", {}, &TMainDebug::actSimulatorExecute},
      {"actPindrel", "Pindrel debugger", {}, &TMainDebug::actPindrelExecute},
      {"actStartDebugger", "&Start Debugger", QKeySequence(Qt::Key_F9), &TMainDebug::actStartDebuggerExecute},
      {"actStopDebugger", "Stop Debugger", QKeySequence(Qt::CTRL | Qt::Key_F2),
       &TMainDebug::actStopDebuggerExecute},
      {"actPauseDebugger", "Run/Pause Debugger", QKeySequence(Qt::Key_F6),
       &TMainDebug::actPauseDebuggerExecute},
      {"actStepInto", "Step Into", QKeySequence(Qt::Key_F7), &TMainDebug::actStepIntoExecute},
      {"actStepOver", "Step Over", QKeySequence(Qt::Key_F8), &TMainDebug::actStepOverExecute},
      {"actStepOut", "Step Out", QKeySequence(Qt::CTRL | Qt::Key_F8), &TMainDebug::actStepOutExecute},
      {"actRunToCursor", "Run To Cursor", QKeySequence(Qt::Key_F4), &TMainDebug::actRunToCursorExecute},
  };
  for (const TCommand& c : commands) AddAction(c.Id, c.Caption, c.Execute)->setShortcut(c.Shortcut);
  for (const char* id : {"actSimulator", "actPindrel"}) FMain.Actions().Find(id)->setCheckable(true);

  TActionRegistry& actions = FMain.Actions();
  // A callback nobody has set counts as "no": without ExchangeBusy the exchange is taken as idle,
  // while without IcdLibraryLoaded an in-circuit build cannot be started.
  actions.SetUpdateHandler("actStartDebugger", [this](QAction& a) {
    const TProject* project = ActiveProject();
    bool enabled = project != nullptr && !(ExchangeBusy && ExchangeBusy());
    if (enabled && project->McuInfo() != nullptr && project->McuInfo()->GetIcdBuild())
      enabled = IcdLibraryLoaded && IcdLibraryLoaded();
    a.setEnabled(enabled);
  });
  auto active = [this](QAction& a) { a.setEnabled(DebugActive); };
  // Stepping needs a halted session, while stop and run/pause stay enabled as long as one is
  // active, running or not.
  auto halted = [this](QAction& a) {
    a.setEnabled(DebugActive && Debugger != nullptr && !Debugger->Running);
  };
  actions.SetUpdateHandler("actStopDebugger", active);
  actions.SetUpdateHandler("actPauseDebugger", active);
  for (const char* id : {"actStepInto", "actStepOver", "actStepOut", "actRunToCursor"})
    actions.SetUpdateHandler(id, halted);
}

TProject* TMainDebug::ActiveProject() const {
  return FProjects.ProjectManager().ActiveProject();
}

// Null for a picture as well as for no editor, so callers need only one test.
TfrmEditor* TMainDebug::ActiveTextEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

// The main window keeps its own copy of the flag; change the state through here, or the two will
// disagree.
void TMainDebug::SetDebugActive(bool active) {
  DebugActive = active;
  FMain.DebugSessionActive = active;
}

void TMainDebug::actSimulatorExecute() {
  Table = {[this] { SimulatorStart(); },    [this] { SimulatorStepOver(); },
           [this] { SimulatorStepInto(); }, [this] { SimulatorStepOut(); },
           [this] { SimulatorStop(); },     [this] { SimulatorRunToCursor(); },
           [this] { SimulatorRunPause(); }};
  FMain.Actions().Find("actSimulator")->setChecked(true);
  FMain.Actions().Find("actPindrel")->setChecked(false);
  if (QAbstractButton* item = FProjects.Settings().HTMLrgDebugger->button(0)) item->setChecked(true);
  FProjects.DebuggerChosen(0);
}

void TMainDebug::actPindrelExecute() {
  // This copies the set: operations put into IcdOperations later reach Table only when this action
  // runs again.
  Table = IcdOperations;
  FMain.Actions().Find("actPindrel")->setChecked(true);
  FMain.Actions().Find("actSimulator")->setChecked(false);
  if (QAbstractButton* item = FProjects.Settings().HTMLrgDebugger->button(1)) item->setChecked(true);
  FProjects.DebuggerChosen(1);
}

namespace {

// Resets the idle event for the scope and sets it again however the scope is left.
class TDebugCommandScope {
 public:
  TDebugCommandScope() { DebugIdleEvent().Reset(); }
  ~TDebugCommandScope() { DebugIdleEvent().Set(); }
  // A copy would signal the event a second time from its own destructor, so copying is ruled out.
  TDebugCommandScope(const TDebugCommandScope&) = delete;
  TDebugCommandScope& operator=(const TDebugCommandScope&) = delete;
};

// A copy runs: choosing the debugger while an operation runs refills the table.
void Call(std::function<void()> operation) {
  // An entry may be empty, as in an in-circuit set not yet filled; calling an empty std::function
  // would throw.
  if (operation) operation();
}

}  // namespace

void TMainDebug::actStartDebuggerExecute() {
  TDebugCommandScope scope;
  StartDebugger();
}

void TMainDebug::actStopDebuggerExecute() {
  TDebugCommandScope scope;
  StopDebugger();
  QApplication::processEvents();
  // The layout is restored only by this action, not by StopDebugger, which the projects also call
  // through their hook. A remembered layout that is no longer listed is left alone.
  if (LayoutNames && ApplyLayout)
    if (std::optional<std::string> name = FindName(LayoutNames(), LayoutBeforeDebug)) ApplyLayout(*name);
}

void TMainDebug::actPauseDebuggerExecute() {
  TDebugCommandScope scope;
  Call(Table.RunPause);
}

void TMainDebug::actRunToCursorExecute() {
  TDebugCommandScope scope;
  WhileRunning(Table.RunToCursor);
}

void TMainDebug::actStepOverExecute() {
  WhileRunning(Table.StepOver);
}

void TMainDebug::actStepIntoExecute() {
  Call(Table.StepInto);
  ShowDebuggerState();
}

void TMainDebug::actStepOutExecute() {
  WhileRunning(Table.StepOut);
}

// `operation` usually refers to an entry of Table, which may be replaced while it runs; it is not
// read again after Call has taken its copy.
void TMainDebug::WhileRunning(const std::function<void()>& operation) {
  FMain.StatusPanel(spRest)->setText("Running...");
  Call(operation);
  ShowDebuggerState();
}

// The program counter while a session is active, nothing otherwise.
void TMainDebug::ShowDebuggerState() {
  QLabel* panel = FMain.StatusPanel(spRest);
  if (!DebugActive || Debugger == nullptr) {
    panel->clear();
    return;
  }
  // Padded to four hexadecimal digits: a counter of 26 shows as "PC: 0x001A".
  panel->setText(ToQ("PC: 0x" + IntToHex(Debugger->PC, 4)));
}

void TMainDebug::StartDebugger() {
  TProject* project = ActiveProject();
  if (project == nullptr) return;
  // The old session must not keep the list that is filled again here.
  if (Debugger != nullptr) Debugger->DisAssmList = nullptr;
  // The assignment frees the previous list, which is why the old session's pointer to it is
  // cleared first. Without MCU information the new list stays without chunks. The end is passed as
  // one past the range's last address: a range of 0 to 0x7FF becomes 0 and 0x800.
  DisasmList = std::make_unique<TDisAssmList>();
  if (const TMcuInfoPIC* mcu = project->McuInfo())
    for (const TRange& rom : mcu->RomRanges)
      DisasmList->AddChunk(static_cast<int32_t>(rom.RangeStart), static_cast<int32_t>(rom.RangeEnd + 1));
  Call(Table.Start);
  ShowDebuggerState();
  // The start entry returns no result, so DebugActive tells whether it worked; after a failed
  // start the layout is not touched.
  if (!DebugActive || !CurrentLayout || !UseDebugLayout) return;
  const std::string current = CurrentLayout();
  // Starting again while the debug layout is showing must not overwrite the layout to go back to.
  // Started from "Default", that name is saved; a second start finds "Debug layout" current and
  // keeps "Default". Only when nothing was saved yet is the debug layout itself remembered.
  if (!SameText(current, DebugLayoutName) || LayoutBeforeDebug.empty()) LayoutBeforeDebug = current;
  if (LayoutNames && ApplyLayout)
    if (std::optional<std::string> name = FindName(LayoutNames(), DebugLayoutName)) ApplyLayout(*name);
  // The stopwatch counts simulated cycles: the layout of a session on the target leaves it out.
  if (FMain.DebugCommands().IsHardwareDebugging()) FStopwatchDock->hide();
}

void TMainDebug::StopDebugger() {
  TDebugCommandScope scope;
  Call(Table.Stop);
  ShowDebuggerState();
}

void TMainDebug::actDisAssemblyExecute() {
  // The mode is switched even without a session. With one, the session gets the new mode before
  // the views are refreshed, so that they are redrawn in it. A session on hardware refreshes
  // through TargetHalted; otherwise PrepareDebugStep must succeed first, which it does not without
  // an active editor.
  DisassemblyMode = !DisassemblyMode;
  FMain.Actions().Find("actDisAssembly")->setChecked(DisassemblyMode);
  if (Debugger != nullptr) Debugger->DisassemblyMode = DisassemblyMode;
  if (!DebugActive || Debugger == nullptr) return;
  if (Debugger->HardwareActive) {
    if (TargetHalted) TargetHalted();
  } else if (PrepareDebugStep()) {
    UpdateDebugViews();
  }
}

// Gives the zero-based index of the first matching row; it holds only until rows are added,
// removed or reordered.
std::optional<int> TMainDebug::FindBookmarkItem(const std::string& fileName, int32_t line) const {
  const auto& rows = FMarks.Bookmarks().Rows();
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Row(row).FileName == fileName && rows.Row(row).Line == line) return row;
  return std::nullopt;
}

std::optional<int> TMainDebug::FindBreakpointItem(const std::string& fileName, int64_t line) const {
  const auto& rows = FMarks.BreakPoints().Rows();
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.Row(row).FileName == fileName && rows.Row(row).Line == line) return row;
  return std::nullopt;
}

}  // namespace vel::ide
