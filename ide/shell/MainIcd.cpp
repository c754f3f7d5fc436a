/*
 * Runs in-circuit debug sessions behind the debugger's common commands. The constructor hands its
 * operations and queries to the debug object, and IcdStart checks the programmed file, builds the
 * session for the device family and resets the target. Step and run commands act only on an active
 * session, and halts come back through the form to TargetHalted, which refreshes the views.
 * IcdStop pumps events until the detach report clears DebugActive, so its handlers must tolerate
 * re-entry; DebugBusy and DebugStopping are the flags against that.
 */
#include "ide/shell/MainIcd.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QThread>
#include <cmath>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/simulator/DisAssmList.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/icd/Pic16IcdDebugger.h"
#include "ide/debugger/icd/Pic18IcdDebugger.h"
#include "ide/debugger/windows/WatchValues.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/PowerOptions.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainIcdMemory.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

std::unique_ptr<TAbstractDebuger> CreateIcdSession(const TMcuInfoPIC& mcu, icd::TForm_Dbg& form) {
  // The casts are unchecked: Family must match the real type of `mcu`. Family 2 takes the PIC18
  // session, 1 the enhanced PIC16 one, and any other value the plain PIC16 one.
  std::unique_ptr<icd::TIcdSession> session;
  if (mcu.Family == 2)
    session = std::make_unique<icd::TPic18ICDDebugger>(static_cast<const TMcuInfoPIC18*>(&mcu));
  else if (mcu.Family == 1)
    session = std::make_unique<icd::TPIC16EnhICDDebugger>(static_cast<const TMcuInfoPIC16*>(&mcu));
  else
    session = std::make_unique<icd::TPic16ICDDebugger>(static_cast<const TMcuInfoPIC16*>(&mcu));
  session->Form = &form;
  return session;
}

// What a start that failed tells the user.
std::string StartError(int32_t answer) {
  // The answer is the nonzero result of Reset. Values not listed, such as 1 or -7, get the
  // hardware message.
  switch (answer) {
    case 2:
      return "Build type Release,ICD build required for debugging";
    case -1:
      return "Can not open USB Driver";
    case -2:
      return "ICD Mode already activated";
    case -3:
      return "Firmware does not exist";
    case -4:
      return "Old Firmware (ICD not supported)";
    case -5:
      return "ICD Firmware is old";
    case -6:
      return "Programming in progress";
    default:
      return "Quarnex ICD \r\nhardware not found";
  }
}

// Clears the flag however the scope is left.
class TClearOnExit {
 public:
  // Keeps a reference, so the flag must outlive this object.
  explicit TClearOnExit(bool& flag) : FFlag(flag) {}
  ~TClearOnExit() { FFlag = false; }
  TClearOnExit(const TClearOnExit&) = delete;
  TClearOnExit& operator=(const TClearOnExit&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

TMainIcd::TMainIcd(TfrmMain& main)
    : StopWaitPause([] { QThread::msleep(1); }), FMain(main), FDebug(main.Debug()) {
  // Filled by position: start, step over, step into, step out, stop, run to cursor, run or pause.
  // The order must match the members of the operations structure, since all seven take the same
  // kind of callable.
  FDebug.IcdOperations = {[this] { IcdStart(); },   [this] { IcdStepOver(); }, [this] { IcdStepInto(); },
                          [this] { IcdStepOut(); }, [this] { IcdStop(); },     [this] { IcdRunToCursor(); },
                          [this] { IcdRunPause(); }};
  FDebug.TargetHalted = [this] { TargetHalted(); };
  // The session is tested first, so the form is not asked for while no in-circuit session exists.
  FDebug.ExchangeBusy = [this] { return Session() != nullptr && Form().Exchange.ExchangeBusy; };
  FDebug.IcdLibraryLoaded = [this] { return Form().IsLoaded(); };
  // Only in-circuit sessions show the watch window's switches.
  TfrmWatchValues& watch = FDebug.WatchValues();
  watch.PeripheralsFreeze()->hide();
  watch.AdvancedBreakpoints()->hide();
  watch.OnAdvancedBreakpoints = [this](bool on) { Form().AdvancedBreakpointsOn = on ? 1 : 0; };
  TDebugSessionHooks& hooks = FMain.DebugCommands().Session;
  hooks.Kind = [this] {
    if (FDebug.Debugger == nullptr) return TDebuggerKind::None;
    // PIC18 is tested first because Session() matches every in-circuit class. The enhanced PIC16
    // session has no kind of its own and reports Pic16Icd.
    if (dynamic_cast<const icd::TPic18ICDDebugger*>(FDebug.Debugger.get()) != nullptr)
      return TDebuggerKind::Pic18Icd;
    return Session() != nullptr ? TDebuggerKind::Pic16Icd : TDebuggerKind::Simulator;
  };
}

TMainIcd::~TMainIcd() {
  // These callbacks capture this object, so the debug object must not keep them once it is gone.
  FDebug.IcdOperations = {};
  FDebug.TargetHalted = nullptr;
  FDebug.ExchangeBusy = nullptr;
  FDebug.IcdLibraryLoaded = nullptr;
}

void TMainIcd::AttachMemory() {
  // Until this has run, FMemory is null and IcdStart skips binding it to the session.
  FMemory = std::make_unique<TMainIcdMemory>(FMain);
}

icd::TForm_Dbg& TMainIcd::Form() {
  return FMain.EditProject().FormDbg();
}

icd::TIcdSession* TMainIcd::Session() const {
  // Null both without a debugger and when the debugger is not an in-circuit one; callers use it as
  // the test for either.
  return dynamic_cast<icd::TIcdSession*>(FDebug.Debugger.get());
}

void TMainIcd::WaitWhile(const std::function<bool()>& condition) {
  // Processing events is what lets the condition change, and it can also run other commands in the
  // meantime. The wait gives up silently after StopWaitRounds rounds, so callers cannot assume
  // that the condition has ended.
  for (int round = 0; round < StopWaitRounds && condition(); ++round) {
    QCoreApplication::processEvents();
    StopWaitPause();
  }
}

bool TMainIcd::HexFileProgrammed(const std::string& hexFile) {
  const TMainTools& tools = FMain.Tools();
  // The name is checked before the time, since the stored time only means something for the file
  // last programmed.
  if (!SameFileName(tools.LastProgrammed, hexFile)) {
    Dialogs().AskWarning("Could not start debugger\r\nLast known programmed file is not: \r\n" + hexFile +
                             "\r\nPlease reprogram mcu",
                         "", "");
    return false;
  }
  // The time is kept in days in the settings, to about ten microseconds.
  constexpr double kMillisecondInDays = 0.001 / 86400.0;
  // One millisecond is about 1.16e-8 days. A file rewritten one second after programming differs
  // by about 1.16e-5 days and is refused, while rounding of the stored time passes.
  if (std::abs(GetFileLastWriteTime(hexFile) - tools.LastProgrammedTime) > kMillisecondInDays) {
    Dialogs().AskWarning(
        "Could not start debugger\r\nLast known programmed file is not \r\nup to date\r\nPlease reprogram "
        "mcu",
        "", "");
    return false;
  }
  return true;
}

void TMainIcd::IcdStart() {
  if (DebugBusy) return;
  DebugBusy = true;
  // Covers the many early returns below, each of which would otherwise leave the flag set and
  // block later starts.
  const TClearOnExit busy(DebugBusy);
  TProject* project = FMain.Projects().ProjectManager().ActiveProject();
  if (project == nullptr) return;
  if (!FileExists(ChangeFileExt(project->ProjectFileName, ".dbg"))) {
    Dialogs().AskWarning("Could not start debugger. .dbg file was not found.", "", "");
    return;
  }
  const std::string hexFile = ChangeFileExt(project->ProjectFileName, ".hex");
  // Only an existing .hex file is compared with the last programmed one; without it the start goes
  // on.
  if (FileExists(hexFile) && !HexFileProgrammed(hexFile)) return;
  // The user asked to see the target's power options before every session.
  if (FMain.EditProject().PowerOptions().ShowEveryTimeBox->isChecked()) FMain.EditProject().RunPowerOptions();
  if (project->McuInfo() != nullptr) ShowWatchSwitches(*project->McuInfo());
  // An in-circuit session that is still active is ended before a new one is set up.
  if (FDebug.DebugActive) IcdStop();
  icd::TForm_Dbg& form = Form();
  // The callbacks and the project are set before the session is made, so they are in place when
  // Reset first talks to the target.
  form.OnHalted = [this] { TargetHalted(); };
  form.OnDetached = [this] { DebuggerDetached(); };
  form.PeripheralFreeze = [this] { return FDebug.WatchValues().PeripheralsFreeze()->isChecked(); };
  form.SetProject(project->ProjectFileName, project->DeviceName);
  FDebug.DisassemblyMode = false;
  // The factory runs inside SetupSimulator, which supplies the device. On null nothing has been
  // activated, so the step commands stay refused.
  if (FDebug.SetupSimulator([&form](const TMcuInfoPIC& mcu) { return CreateIcdSession(mcu, form); }) ==
      nullptr)
    return;
  if (FMemory != nullptr) FMemory->Bind(*Session());
  // The user may have changed the box before this session existed, so its present state is passed
  // on once here.
  Session()->SetPeripheralFreeze(FDebug.WatchValues().PeripheralsFreeze()->isChecked());
  if (auto* enhanced = dynamic_cast<icd::TPIC16EnhICDDebugger*>(FDebug.Debugger.get()))
    enhanced->RamWindowVisible = FDebug.WatchRamDock() != nullptr && FDebug.WatchRamDock()->isVisible();
  ShowState(TfrmWatchValues::THardwareState::Starting);
  // DebugActive is set only after an answer of 0. On failure the project settings also stay
  // unlocked, as they are disabled further down.
  if (const int32_t answer = FDebug.Debugger->Reset(); answer != 0) {
    ShowState(TfrmWatchValues::THardwareState::None);
    Dialogs().ShowError(StartError(answer), "", "");
    return;
  }
  FDebug.SetDebugActive(true);
  TfrmProjectSettings& settings = FMain.Projects().Settings();
  // Device and oscillator are locked only if the target is already running at this point; the
  // build type and debugger choices are locked either way. IcdStop enables all four again.
  settings.cbDeviceName->setEnabled(!FDebug.Debugger->Running);
  settings.advEdOscillator->setEnabled(!FDebug.Debugger->Running);
  for (QAbstractButton* button : settings.HTMLrgBuildType->buttons()) button->setEnabled(false);
  for (QAbstractButton* button : settings.HTMLrgDebugger->buttons()) button->setEnabled(false);
}

void TMainIcd::ShowWatchSwitches(const TMcuInfoPIC& mcu) {
  FDebug.StopwatchDock()->hide();
  TfrmWatchValues& watch = FDebug.WatchValues();
  watch.PeripheralsFreeze()->show();
  QCheckBox* advanced = watch.AdvancedBreakpoints();
  // Families 1 and 2 keep the box as the user left it; for others it is cleared and hidden.
  if (mcu.Family == 2 || mcu.Family == 1) {
    advanced->show();
    return;
  }
  {
    // The box changes silently and the callback is called by hand, so the form's flag becomes 0
    // even when the box was already clear.
    const QSignalBlocker quiet(advanced);
    advanced->setChecked(false);
  }
  if (watch.OnAdvancedBreakpoints) watch.OnAdvancedBreakpoints(false);
  advanced->hide();
}

// The session runs from where it halted; it marks itself running when the target runs.
void TMainIcd::AfterStep() {
  DebugBusy = false;
}

void TMainIcd::ShowState(TfrmWatchValues::THardwareState state) {
  FDebug.WatchValues().SetHardwareState(state);
}

void TMainIcd::IcdStepOver() {
  // PrepareDebugStep comes last, so it runs only when a step is otherwise allowed. Each refusal
  // still goes through AfterStep to release DebugBusy.
  if (Session() == nullptr || !FDebug.DebugActive || FDebug.Debugger->Running || !FDebug.PrepareDebugStep())
    return AfterStep();
  FDebug.Debugger->Running = false;
  // Shown before the step, so that a halt reported during the call can replace it with Paused and
  // is not overwritten.
  ShowState(TfrmWatchValues::THardwareState::Stepping);
  Session()->StepOver();
  AfterStep();
}

void TMainIcd::IcdStepInto() {
  // Refused under the same conditions as IcdStepOver, with preparation again last.
  if (Session() == nullptr || !FDebug.DebugActive || FDebug.Debugger->Running || !FDebug.PrepareDebugStep())
    return AfterStep();
  FDebug.Debugger->Running = false;
  ShowState(TfrmWatchValues::THardwareState::Stepping);
  Session()->StepInto();
  AfterStep();
}

void TMainIcd::IcdStepOut() {
  if (Session() == nullptr || !FDebug.DebugActive || FDebug.Debugger->Running || !FDebug.PrepareDebugStep())
    return AfterStep();
  FDebug.Debugger->Running = false;
  // Set ahead of the call for the same reason as in the other steps: the halt has the last word.
  ShowState(TfrmWatchValues::THardwareState::Stepping);
  Session()->StepOut();
  AfterStep();
}

void TMainIcd::IcdRunPause() {
  if (Session() == nullptr || !FDebug.DebugActive) return AfterStep();
  // Serves both directions. A halted target is prepared and shown as running first; for a running
  // one both are skipped and Run is called directly, leaving the display to TargetHalted.
  if (!FDebug.Debugger->Running) {
    if (!FDebug.PrepareDebugStep()) return AfterStep();
    FDebug.Debugger->Running = false;
    ShowState(TfrmWatchValues::THardwareState::Running);
  }
  Session()->Run();
  AfterStep();
}

void TMainIcd::IcdRunToCursor() {
  TProject* project = FMain.Projects().ProjectManager().ActiveProject();
  TfrmEditor* editor = FMain.Files().GetActiveEditor();
  if (Session() == nullptr || project == nullptr || editor == nullptr || editor->IsPicture ||
      !FDebug.DebugActive || FDebug.Debugger->Running)
    return AfterStep();
  // Decides what the target number means: a program address when the active editor shows the
  // project's listing, else a source line.
  FDebug.DisassemblyMode = SameFileName(editor->FileName, project->LstFileName);
  const int32_t caretLine = editor->SrcEditor()->CaretLine();
  int32_t target = caretLine;
  if (FDebug.DisassemblyMode) {
    const std::optional<int64_t> address = ListingLineAddress(editor->SrcEditor()->LineText(caretLine));
    if (!address) return AfterStep();
    target = static_cast<int32_t>(*address);
  }
  // Copied before the preparation, so the call below does not depend on the editor still being the
  // same.
  const std::string fileName = editor->FileName;
  if (!FDebug.PrepareDebugStep()) return AfterStep();
  FDebug.Debugger->Running = false;
  ShowState(TfrmWatchValues::THardwareState::Running);
  Session()->RunToCursor(fileName, target);
  AfterStep();
}

void TMainIcd::IcdStop() {
  // DebugStopping turns away a second stop that arrives while the waits below process events.
  if (Session() == nullptr || !FDebug.DebugActive || DebugStopping) return;
  DebugStopping = true;
  // Lets an exchange with the target finish before Stop is sent, within the limit of WaitWhile.
  WaitWhile([this] { return Form().Exchange.ExchangeBusy; });
  FDebug.Debugger->Stop(0);
  // The detach report reaches DebuggerDetached, which clears DebugActive and ends this wait early.
  // The views and settings are restored below even if the wait runs out.
  WaitWhile([this] { return FDebug.DebugActive; });
  DebugBusy = false;
  DebugStopping = false;
  ShowState(TfrmWatchValues::THardwareState::None);
  FDebug.EndSessionViews();
  TfrmProjectSettings& settings = FMain.Projects().Settings();
  settings.cbDeviceName->setEnabled(true);
  settings.advEdOscillator->setEnabled(true);
  for (QAbstractButton* button : settings.HTMLrgBuildType->buttons()) button->setEnabled(true);
  for (QAbstractButton* button : settings.HTMLrgDebugger->buttons()) button->setEnabled(true);
}

void TMainIcd::DebuggerDetached() {
  // IcdStop waits for this flag to drop; a detach without a stop command comes through here too.
  FDebug.SetDebugActive(false);
  ShowState(TfrmWatchValues::THardwareState::None);
}

void TMainIcd::TargetHalted() {
  icd::TIcdSession* session = Session();
  // A late halt report, after the session has ended, is dropped here.
  if (session == nullptr || !FDebug.DebugActive) return;
  const int32_t outside = session->CheckAfterHalt();
  // The check can leave the target running again; such a halt is not shown to the user.
  if (session->Running) return;
  ShowState(TfrmWatchValues::THardwareState::Paused);
  // A nonzero result means the program counter lies outside the program, so the session ends
  // before any view is refreshed from it.
  if (outside != 0) {
    Dialogs().ShowError("Debug error: PC out of scope. Please reprogram chip and restart debugger. ", "", "");
    FDebug.StopDebugger();
    return;
  }
  // In disassembly mode the step below leads to another halt and back here, so it repeats until
  // the address has a listing line or the session ends.
  FDebug.UpdateDebugViews();
  // A halt between listing lines steps on to the next one.
  if (FDebug.DisassemblyMode && session->DisAssmList != nullptr &&
      session->DisAssmList->FindByAddress(static_cast<int32_t>(session->PC)) == nullptr)
    FDebug.actStepIntoExecute();
}

}  // namespace vel::ide
