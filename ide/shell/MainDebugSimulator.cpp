// The simulator set of the session table, the session's set-up and the refresh after a halt.
#include <QApplication>
#include <QCheckBox>
#include <chrono>
#include <exception>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/simulator/DisAssmList.h"
#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/Dialogs.h"
#include "ide/debugger/DebugView.h"
#include "ide/debugger/windows/BreakPoints.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The casts are unchecked, so Family must agree with the real type of the object: 0 and 1 promise
// a TMcuInfoPIC16, and any other value is taken to be a TMcuInfoPIC18.
std::unique_ptr<TAbstractDebuger> CreateSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 0) return std::make_unique<TPic16Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(static_cast<const TMcuInfoPIC16*>(&mcu));
  return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The session halted at a program counter that holds none of the program's code.
bool HaltedOutsideProgram(const TAbstractDebuger& session) {
  // A session that is not a TPicSimulator has no address map to test and never counts as outside
  // the program.
  const auto* simulator = dynamic_cast<const TPicSimulator*>(&session);
  if (simulator == nullptr) return false;
  // The map is indexed by byte address: with 8192 entries, 8191 is still inside and 8192 is
  // outside.
  const int64_t index = simulator->GetPCByteAddress();
  return index < 0 || index >= static_cast<int64_t>(simulator->AddressMap.size());
}

// Simulation between two visits of the event loop: long enough that the visits cost little, short
// enough that Pause, Stop and the windows answer without a noticeable wait. The clock is read
// once every few calls of the operation, each call being a few microseconds of simulation.
constexpr std::chrono::milliseconds kSessionSlice{30};
constexpr int kCallsPerClockRead = 16;

// The listing counts as disassembly, so this test decides whether an editor can show a halt in
// disassembly mode and whether its lines are read as addresses.
bool ShowsListing(const TfrmEditor& editor, const TProject& project) {
  return SameFileName(editor.FileName, project.LstFileName);
}

}  // namespace

// The editor is looked up again after opening, so the result is null when the file could not be
// opened. Callers have to test it.
TfrmEditor* TMainDebug::OpenOrActivate(const std::string& fileName) {
  if (FFiles.FindEditor(fileName) == nullptr) FFiles.OpenFile(fileName);
  FFiles.ActivateEditor(fileName);
  return FFiles.FindEditor(fileName);
}

// Replaces the session by a new one and returns the editor it starts in, or null when it cannot
// start. The project, clock, debug file and editor are checked first, so that a failure there
// leaves a running session untouched. From StopDebugger on, the old session is gone.
TfrmEditor* TMainDebug::SetupSimulator(const TSessionFactory& create) {
  TProject* project = ActiveProject();
  if (project == nullptr || project->McuInfo() == nullptr) return nullptr;
  // The clock is turned into ClockMHz and the stopwatch's rate further on, neither of which has a
  // meaning at zero.
  if (project->Clock == 0) {
    Dialogs().ShowError("Project setup error", "Incorrect settings for project",
                        "Device clock can not be zero");
    return nullptr;
  }
  const std::string dbgFile = ChangeFileExt(project->ProjectFileName, ".dbg");
  if (!FileExists(dbgFile)) {
    Dialogs().ShowError("File not accessible", "Failed to start debugger - DBG file is missing",
                        "Error occured in attempt to read " + Quoted(dbgFile) +
                            ". Rebuilding project may help to recreate the file.");
    return nullptr;
  }
  TfrmEditor* editor = ActiveTextEditor();
  // With no text editor in front, the first open editor that is not a picture is taken, and
  // failing that the project's first source is opened.
  if (editor == nullptr) {
    for (const TMainFiles::TEntry& entry : FFiles.Editors())
      if (!entry.Editor->IsPicture) {
        editor = entry.Editor;
        FFiles.ActivateEditor(editor->FileName);
        break;
      }
    if (editor == nullptr && project->Sources.Count() > 0) editor = OpenOrActivate(project->Sources[0]);
  }
  if (editor == nullptr) return nullptr;

  MarkedFiles.Clear();
  // The order matters: the windows hold plain pointers to the session, so they are unbound before
  // reset destroys it. The new serial tells a RunSessionLoop still on the call stack that its
  // session is over, even if the new object lands at the old address.
  StopDebugger();
  UnbindWindows();
  Debugger.reset();
  ++FSessionSerial;
  // A given factory chooses the debugger; an empty one means the simulator that fits the device's
  // family.
  Debugger = create ? create(*project->McuInfo()) : CreateSimulator(*project->McuInfo());
  Debugger->SetBreakpointList(&FMarks.BreakPoints().Rows().List());
  Debugger->OnError = [](const std::string& text) { Dialogs().ShowError("Simulator", text, ""); };
  Debugger->LoadDebugInfo(dbgFile);
  // The device name can be compared only now, since it comes from the debug file just loaded. The
  // views have not yet been told of the session.
  if (!SameText(Debugger->McuName, project->DeviceName)) {
    Dialogs().ShowError("Project was compiled for a different MCU.", "Debugger could not be started.",
                        "Debug file " + Quoted(dbgFile) + " was made for " + Debugger->McuName +
                            ". Selected MCU is " + project->DeviceName + ".");
    return nullptr;
  }

  editor->Markers().ExecutableLines.ClearObjects();
  // The project keeps hertz: 8000000 becomes 8.0 MHz.
  Debugger->ClockMHz = project->Clock / 1000000.0;
  // The views start only after the debug information and the clock are set, because they may read
  // both from the session.
  for (IDebugView* view : FViews) view->SessionStarted(*Debugger, *project);
  FillWatchCombo();

  const std::string dltFile = ChangeFileExt(project->ProjectFileName, ".dlt");
  // The disassembly list is optional. Without the file the session starts all the same, and
  // ShowExecutionLine copes with a null list.
  if (FileExists(dltFile)) {
    DisasmList->LoadFromFile(dltFile);
    DisasmList->BuildIndex();
    Debugger->ListingFileName = ChangeFileExt(project->ProjectFileName, ".lst");
    Debugger->DisAssmList = DisasmList.get();
  }
  return editor;
}

// ListIndex is the position in the full list, with gaps counted: for the entries A, null, B the
// indexes are 0 and 2.
void TMainDebug::FillWatchCombo() {
  if (Debugger == nullptr) return;
  const TVarStringList& watches = *Debugger->Watches;
  for (int i = 0; i < watches.Count(); ++i) {
    TWatchClass* watch = watches.Watch(i);
    if (watch == nullptr) continue;
    watch->ListIndex = i;
  }
}

// A session starts in source mode with the panels for freezing peripherals and advanced
// breakpoints hidden. Nothing is reset or refreshed when the set-up returns null.
void TMainDebug::SimulatorStart() {
  DisassemblyMode = false;
  FWatchValues->PeripheralsFreeze()->hide();
  FWatchValues->AdvancedBreakpoints()->hide();
  if (SetupSimulator() == nullptr) return;
  Debugger->Reset();
  // Active before the first refresh, so that it marks the executable lines.
  SetDebugActive(true);
  UpdateDebugViews();
}

// Opens a step: after true the caller has to run the operation and finish with UpdateDebugViews,
// or end the session, because Running stays set and the views wait in their BeginStep state. False
// means that nothing was changed.
bool TMainDebug::PrepareDebugStep() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr || Debugger == nullptr) return false;
  // Running also serves as the lock against a second step: the step commands return while it is
  // set, and they can be triggered from the event loop in the middle of a run.
  Debugger->Running = true;
  Debugger->DisassemblyMode = DisassemblyMode;
  for (IDebugView* view : FViews) view->BeginStep();
  // Copied before the command executes, so that PreviousRam holds the memory as it was when the
  // step began.
  Debugger->PreviousRam.CopyFrom(Debugger->Ram);
  Debugger->BeforeCommand();
  editor->SetExecutionLine(-1);
  return true;
}

// Compares the pointer without following it, so a session already destroyed may be asked about.
// The serial covers a new session at the same address.
bool TMainDebug::IsCurrentSession(const TAbstractDebuger* session, uint64_t serial) const {
  return DebugActive && Debugger.get() == session && FSessionSerial == serial;
}

// Repeats the operation as long as it returns 1, which asks for another call; any other result
// ends the run. The work is cut into slices with a visit to the event loop between them, so user
// commands can change or end the session while this function is on the stack.
void TMainDebug::RunSessionLoop(const std::function<int32_t(TAbstractDebuger&)>& operation) {
  TAbstractDebuger* session = Debugger.get();
  const uint64_t serial = FSessionSerial;
  try {
    for (;;) {
      const auto sliceEnd = std::chrono::steady_clock::now() + kSessionSlice;
      int32_t result = 0;
      // The clock is read after calls 16, 32, 48 and so on. Leaving by the break keeps result at
      // 1, which is how the next line tells a used-up slice from a finished operation.
      for (int calls = 1; (result = operation(*session)) == 1; ++calls)
        if (calls % kCallsPerClockRead == 0 && std::chrono::steady_clock::now() >= sliceEnd) break;
      if (result != 1) break;
      QApplication::processEvents();
      // The events may have stopped or replaced the session, so the pointer must not be followed
      // before this check.
      if (!IsCurrentSession(session, serial)) return;
    }
  } catch (const std::exception&) {
    // The loop ends; the views show where it stopped.
  }
  if (!IsCurrentSession(session, serial)) return;
  // A program counter outside the program has no line to show, so the session is stopped instead
  // of refreshed.
  if (HaltedOutsideProgram(*session))
    StopDebugger();
  else
    UpdateDebugViews();
}

// The tests run from left to right: DebugActive guards the use of Debugger, and PrepareDebugStep
// comes last because it already changes the session and the views. The other step commands follow
// the same pattern.
void TMainDebug::SimulatorStepOver() {
  if (!DebugActive || Debugger->Running || !PrepareDebugStep()) return;
  RunSessionLoop([](TAbstractDebuger& session) { return session.StepOver(); });
}

void TMainDebug::SimulatorStepInto() {
  if (!DebugActive || Debugger->Running || !PrepareDebugStep()) return;
  RunSessionLoop([](TAbstractDebuger& session) { return session.StepInto(); });
}

void TMainDebug::SimulatorStepOut() {
  if (!DebugActive || Debugger->Running || !PrepareDebugStep()) return;
  RunSessionLoop([](TAbstractDebuger& session) { return session.StepOut(); });
}

void TMainDebug::SimulatorRunPause() {
  if (Debugger == nullptr || !DebugActive) return;
  // A pause arrives through processEvents while RunSessionLoop is further down the stack. It only
  // clears the flag and leaves the halt and the refresh to that loop.
  if (Debugger->Running) {
    Debugger->Running = false;
    return;
  }
  if (!PrepareDebugStep()) return;
  RunSessionLoop([](TAbstractDebuger& session) { return session.Run(); });
}

void TMainDebug::SimulatorRunToCursor() {
  TProject* project = ActiveProject();
  if (project == nullptr || !DebugActive || Debugger->Running || !PrepareDebugStep()) return;
  // PrepareDebugStep has just succeeded, so there is an active text editor.
  TfrmEditor& editor = *ActiveTextEditor();
  DisassemblyMode = ShowsListing(editor, *project);
  Debugger->DisassemblyMode = DisassemblyMode;
  const int32_t caretLine = editor.SrcEditor()->CaretLine();
  // A copy, because the editor may be closed while the loop processes events; the operation refers
  // to this string until the loop returns.
  std::string fileName = editor.FileName;
  int32_t target = caretLine;
  if (DisassemblyMode) {
    const std::optional<int64_t> address = ListingLineAddress(editor.SrcEditor()->LineText(caretLine));
    if (!address) {
      // A listing line without an address is no target. The step is already open, so the refresh
      // has to close it and clear Running.
      UpdateDebugViews();
      return;
    }
    // In the listing the target is a code address, in a source file it is the line of the caret.
    target = static_cast<int32_t>(*address);
  }
  RunSessionLoop(
      [&fileName, target](TAbstractDebuger& session) { return session.RunToCursor(fileName, target); });
}

void TMainDebug::SimulatorStop() {
  TProject* project = ActiveProject();
  if (project == nullptr || Debugger == nullptr) return;
  EndSessionViews();
  SetDebugActive(false);
  Debugger->Stop(0);
}

void TMainDebug::EndSessionViews() {
  // Makes IsCurrentSession false for a loop in progress, which then returns without refreshing
  // views that have been ended here.
  ++FSessionSerial;
  if (TProject* project = ActiveProject())
    for (IDebugView* view : FViews) view->SessionEnded(*project);
  for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
    if (entry.Editor->IsPicture) continue;
    entry.Editor->Markers().ExecutableLines.ClearObjects();
    entry.Editor->SetExecutionLine(-1);
    entry.Editor->RefreshMarkers();
  }
  MarkedFiles.Clear();
}

void TMainDebug::UpdateDebugViews() {
  if (Debugger == nullptr) return;
  // Done before the project and editor are looked at, so the windows leave their executing state
  // even when there is no place to show the halt.
  for (IDebugView* view : FViews) view->AfterHalt();
  Debugger->Running = false;
  TProject* project = ActiveProject();
  if (project == nullptr) return;
  TfrmEditor* editor = ActiveTextEditor();
  // The position is recorded before another file can come to the front, so the user can navigate
  // back to where the caret was.
  if (editor != nullptr)
    FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, editor->SrcEditor()->CaretLine(),
                                              editor->SrcEditor()->CaretColumn()),
                              true);
  Debugger->SyncDisplayMode();
  DisassemblyMode = Debugger->DisassemblyMode;
  std::string file = Debugger->CurrentFile;
  // A source counts as found only when the session names one, the project contains it and it
  // exists on disk. Otherwise, unless the editor in front already shows that file, the halt is
  // shown in the listing.
  const bool found = !file.empty() && project->FindFile(file, false) && FileExists(file);
  if (!DisassemblyMode && (editor == nullptr || !SameFileName(editor->FileName, file))) {
    if (found)
      editor = OpenOrActivate(file);
    else
      DisassemblyMode = true;
  }
  if (DisassemblyMode && (editor == nullptr || !ShowsListing(*editor, *project)))
    editor = OpenOrActivate(project->LstFileName);
  // The mode may have changed to disassembly above, so it is handed back to the session to keep
  // both in step.
  Debugger->DisassemblyMode = DisassemblyMode;
  if (editor == nullptr) return;
  // Marking walks through all lines, so it is done once per file and session; MarkedFiles is
  // emptied when a session is set up or ended.
  if (MarkedFiles.IndexOf(editor->FileName) < 0) MarkExecutableLines(*editor);
  ShowExecutionLine(*editor);
  ShowDebuggerState();
}

// The listing line of PC in disassembly mode (none when the listing has none), else the
// session's line; the caret goes there.
void TMainDebug::ShowExecutionLine(TfrmEditor& editor) {
  int32_t line = Debugger->CurrentLine;
  if (DisassemblyMode) {
    const TDisAssmItem* item = Debugger->DisAssmList != nullptr
                                   ? Debugger->DisAssmList->FindByAddress(static_cast<int32_t>(Debugger->PC))
                                   : nullptr;
    line = item != nullptr ? item->Line : -1;
  }
  editor.SetExecutionLine(line);
  // Lines count from 1. The value -1 clears the execution mark and leaves the caret where it is.
  if (line > 0) editor.SrcEditor()->SetCaret(line, 1);
  editor.RefreshMarkers();
}

void TMainDebug::MarkExecutableLines(TfrmEditor& editor) {
  TProject* project = ActiveProject();
  if (!DebugActive || Debugger == nullptr || project == nullptr) return;
  TEditorLines& marks = editor.Markers().ExecutableLines;
  if (!ShowsListing(editor, *project)) {
    // Units are matched by file name without folder, so it does not matter how the debug file
    // spells the path.
    const std::string name = ExtractFileName(editor.FileName);
    for (const auto& [unit, line] : Debugger->LineIndex)
      if (SameText(ExtractFileName(unit), name)) marks.AddLine(line, 0, true);
  } else {
    const TEditorControl& control = *editor.SrcEditor();
    // In the listing a line is executable when an address can be read from its text.
    for (int32_t line = 1; line <= control.LineCount(); ++line)
      if (ListingLineAddress(control.LineText(line))) marks.AddLine(line, 0, true);
  }
  MarkedFiles.Add(editor.FileName);
  editor.RefreshMarkers();
}

}  // namespace vel::ide
