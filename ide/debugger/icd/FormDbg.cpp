/*
 * Drives the in-circuit-debugger library through the function pointers in Entries, which stay null
 * while no library is loaded and are tested before each call. SetProject has to come before
 * InitDebugger, which hands the project and the callbacks to the library, and InitDebugger before
 * StartDebugger. The library's callbacks arrive as static functions, find the form through gForm
 * and are queued onto its thread. Programmer applications are asked over a message bus, and their
 * answers land in FStates while WaitSeconds keeps the event loop running.
 */
#include "ide/debugger/icd/FormDbg.h"

#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <unistd.h>

#include "ide/common/Dialogs.h"

namespace vel::icd {

namespace {

// The form the library's callbacks go to; one at a time.
std::atomic<TForm_Dbg*> gForm{nullptr};

// Applications queried for a family, in the order they are asked (6 is always asked last).
bool QueriedFor(int app, int32_t family) {
  switch (app) {
    case 1:
      return family == 0 || family == 1 || family == 10;
    case 2:
      return family == 2 || family == 3 || family == 4 || family == 9;
    case 3:
      return family == 5 || family == 6;
    case 4:
      return family == 7 || family == 8;
    case 5:
      return family == 11 || family == 13;
    default:
      return true;
  }
}

// The application that answers for a family (0..13).
int ReplyApp(int32_t family) {
  switch (family) {
    case 0:
    case 1:
    case 10:
      return 1;
    case 2:
    case 3:
    case 4:
    case 9:
    case 12:
      return 2;
    case 5:
    case 6:
      return 3;
    case 7:
    case 8:
      return 4;
    // Families 11 and 13 end here, but so would a number outside 0..13, so the caller checks the
    // range first.
    default:
      return 5;
  }
}

}  // namespace

TForm_Dbg::TForm_Dbg(std::string programFolder, const std::string& busSuffix, QObject* parent)
    : QObject(parent),
      FProgramFolder(std::move(programFolder)),
      FBus(std::make_unique<TProgrammerBus>(busSuffix, this)) {
  FBus->OnMessage = [this](int app, int32_t sender, int32_t value) {
    HandleProgrammerMessage(app, sender, value);
  };
  // Set before the library is loaded, so that a callback finds the form from the start. A form
  // created later takes the callbacks over.
  gForm = this;
  LoadDebuggerLibrary();
  ReloadLibrary = false;
}

// The library is finalised while gForm still points here. The exchange then clears gForm only if
// it still holds this form, so a newer form keeps its callbacks.
TForm_Dbg::~TForm_Dbg() {
  UnloadDebuggerLibrary();
  TForm_Dbg* self = this;
  gForm.compare_exchange_strong(self, nullptr);
}

// Binding is all or nothing: addresses are collected in a local table, and Entries and FLibrary
// are set together only when every name was resolved. One absent function therefore leaves the
// form as if no library were there.
void TForm_Dbg::LoadDebuggerLibrary() {
  auto library = std::make_unique<QLibrary>(QString::fromStdString(FProgramFolder + LibraryFileName));
  if (!library->load()) {
    ide::Dialogs().ShowError(FProgramFolder + LibraryFileName + " is missing.", "", "");
  } else {
    TIcdEntries bound;
    std::string missing;
    ForEachIcdEntry(bound, [&](int index, auto bind) {
      const QFunctionPointer address = library->resolve(IcdEntryNames[index]);
      if (address == nullptr && missing.empty()) missing = IcdEntryNames[index];
      bind(address);
    });
    if (missing.empty()) {
      Entries = bound;
      FLibrary = std::move(library);
    } else {
      library->unload();
      ide::Dialogs().ShowError(FProgramFolder + LibraryFileName + " is missing " + missing + ".", "", "");
    }
  }
  // The shared memory is opened even when the library did not load; UnloadDebuggerLibrary closes
  // it in that case too.
  if (!Exchange.Open() && !Exchange.Channel.Error.empty())
    ide::Dialogs().ShowError(Exchange.Channel.Error, "", "");
}

void TForm_Dbg::UnloadDebuggerLibrary() {
  Exchange.Close();
  if (!FLibrary) return;
  Call(Entries.DLL_Finalize);
  // Cleared before the unload, so that Call sees null pointers and not addresses in code that is
  // no longer mapped.
  Entries = TIcdEntries{};
  FLibrary->unload();
  FLibrary.reset();
}

void TForm_Dbg::SetProject(const std::string& projectFile, const std::string& deviceName) {
  FProjectFile = projectFile;
  FDeviceName = deviceName;
}

// ---- callbacks ----

template <class F>
void TForm_Dbg::Queue(F f) {
  // Runs on whatever thread the library calls from, so f is copied into the queued call and
  // touches the form only on the form's thread. Qt drops the queued call if the form is destroyed
  // first.
  TForm_Dbg* form = gForm;
  if (form == nullptr) return;
  QMetaObject::invokeMethod(
      form, [form, f] { f(*form); }, Qt::QueuedConnection);
}

void TForm_Dbg::Halted() {
  Queue([](TForm_Dbg& form) {
    if (form.OnHalted) form.OnHalted();
  });
}

// Reported during the read on the form's own thread, the progress is shown at once.
void TForm_Dbg::CodeProgress(int32_t percent) {
  TForm_Dbg* form = gForm;
  if (form != nullptr && form->thread() == QThread::currentThread()) {
    if (form->OnCodeProgress) form->OnCodeProgress(percent);
    return;
  }
  Queue([percent](TForm_Dbg& f) {
    if (f.OnCodeProgress) f.OnCodeProgress(percent);
  });
}

void TForm_Dbg::Detached() {
  Queue([](TForm_Dbg& form) {
    if (form.OnDetached) form.OnDetached();
  });
}

void TForm_Dbg::Fault() {
  Queue([](TForm_Dbg& form) { form.ApplyFault(); });
}

// The library is only marked here; the unload and reload wait for the next InitDebugger. The
// handler runs first because an exception from it must skip the flag.
void TForm_Dbg::ApplyFault() {
  try {
    if (OnDetached) OnDetached();
    ReloadLibrary = true;
  } catch (...) {  // a failing handler leaves the reload flag as it was
  }
}

void TForm_Dbg::AdvancedChanged() {
  Queue([](TForm_Dbg& form) {
    if (form.OnAdvancedBreakpointsChanged) form.OnAdvancedBreakpointsChanged();
  });
}

// ---- session operations ----

bool TForm_Dbg::InitDebugger(const std::string& mcuName) {
  if (FLibrary && ReloadLibrary) {
    UnloadDebuggerLibrary();
    LoadDebuggerLibrary();
    ReloadLibrary = false;
  }
  // Registered on each initialisation, as a reloaded library knows none of them. Positions the
  // form has no use for get stubs of the matching signature.
  Call(Entries.DLL_SetupCallbacks, &Halted, &CodeProgress, &Detached, &Ignore, &Ignore, &AnswerZero, &Ignore,
       &IgnoreText, &IgnoreFlag, &AdvancedChanged, &Fault);
  // With the device "P18F4520" this gives "Defs/P18F4520.vmlk" below the program folder.
  const std::string definition = FProgramFolder + "Defs/" + FDeviceName + ".vmlk";
  Call(Entries.DLL_SetProject, FProjectFile.c_str(), definition.c_str());
  const int32_t result = Call(Entries.DLL_Icd_Init, mcuName.c_str());
  Call(Entries.DLL_Share_DEVdata);
  Exchange.ReadDeviceData();
  // Only the low byte decides: 0x100 counts as failure, 0x101 as success. An unbound entry gives 0
  // and so fails as well.
  return (result & 0xFF) != 0;
}

int32_t TForm_Dbg::StartDebugger() {
  if (CheckProgrammerBusy() != 0) {
    ide::Dialogs().ShowError("Pindrel:\r\n- Error Starting Debugger\r\n- Programmer activated.", "", "");
    return -6;
  }
  // TIcdSession::Run does nothing while this flag is set, so a start must not inherit it from an
  // earlier session.
  Exchange.ExchangeBusy = false;
  Call(Entries.DLL_Icd_HWbrkSet, uint8_t{0});
  // Without the library the start fails as when the hardware is missing.
  if (Entries.DLL_Icd_START == nullptr) return -1;
  return Entries.DLL_Icd_START();
}

// The first run starts without writing memory. Later, a stopped target gets the edited RAM and SFR
// values before it resumes, while a running one gets only the run/pause call.
void TForm_Dbg::RunPause(bool first) {
  Call(Entries.DLL_Icd_Freeze, static_cast<uint8_t>(PeripheralFreeze && PeripheralFreeze() ? 1 : 0));
  if (first) {
    Call(Entries.DLL_Icd_RUNPASUE, uint8_t{1});
  } else if (Call(Entries.DLL_Icd_IsStopped) != 0) {
    Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
    Exchange.WriteRamChanges();
    Exchange.WriteSfrChanges();
    Call(Entries.DLL_Icd_RUNPASUE, uint8_t{0});
  } else {
    Call(Entries.DLL_Icd_RUNPASUE, uint8_t{0});
  }
}

// The steps and RunToCursor share this order: breakpoint flag, edited RAM, edited SFRs, then the
// movement. Written after it, the edits would miss the code being stepped.
void TForm_Dbg::StepOver() {
  Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
  Exchange.WriteRamChanges();
  Exchange.WriteSfrChanges();
  Call(Entries.DLL_Icd_STEPOVER);
}

void TForm_Dbg::StepOut() {
  Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
  Exchange.WriteRamChanges();
  Exchange.WriteSfrChanges();
  Call(Entries.DLL_Icd_STEPOUT);
}

void TForm_Dbg::RunToCursor() {
  Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
  Exchange.WriteRamChanges();
  Exchange.WriteSfrChanges();
  Call(Entries.DLL_Icd_RUNTOCURSOR);
}

void TForm_Dbg::StepInto() {
  Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
  Exchange.WriteRamChanges();
  Exchange.WriteSfrChanges();
  Call(Entries.DLL_Icd_STEPINTO);
}

void TForm_Dbg::RunToFirstAfter(bool relative) {
  Call(Entries.DLL_Icd_HWbrkSet, AdvancedBreakpointsOn);
  Call(Entries.DLL_Icd_RunTo1stAfter, static_cast<uint8_t>(relative ? 1 : 0));
}

void TForm_Dbg::StopDebugger() {
  Call(Entries.DLL_Icd_STOP);
}

// The address is passed on unchanged, so the caller converts it to the library's unit first.
void TForm_Dbg::AddStdBreakpoint(int32_t address) {
  Call(Entries.DLL_StdBrk_Add, address, uint8_t{1}, int32_t{0}, "");
}

void TForm_Dbg::AddBuff1(int32_t address) {
  Call(Entries.DLL_Buff1_Add, address, int32_t{0}, "");
}

void TForm_Dbg::AddBuff2(int32_t address) {
  Call(Entries.DLL_Buff2_Add, address, int32_t{0}, "");
}

void TForm_Dbg::RemoveAllStdBreakpoints() {
  Call(Entries.DLL_StdBrk_RemoveAll);
}

void TForm_Dbg::RemoveAllBuff1() {
  Call(Entries.DLL_Buff1_RemoveAll);
}

void TForm_Dbg::RemoveAllBuff2() {
  Call(Entries.DLL_Buff2_RemoveAll);
}

bool TForm_Dbg::CanStepOut() {
  return Call(Entries.DLL_Can_StepOut) != 0;
}

int32_t TForm_Dbg::GetBreakAddress() {
  return Call(Entries.DLL_GetState_BrkAddress);
}

void TForm_Dbg::ShowAdvancedBreakpoints() {
  Call(Entries.DLL_AdvBrk_Show);
}

void TForm_Dbg::CloseAdvancedBreakpoints() {
  Call(Entries.DLL_AdvBrk_Close);
}

void TForm_Dbg::RemoveAllAdvancedBreakpoints() {
  Call(Entries.DLL_AdvBrk_RemoveAll);
}

// The list keeps its old content when the entry is unbound or the read fails.
void TForm_Dbg::GetAdvancedBreakpoints(TStringList& list) {
  if (Entries.DLL_AdvBrk_GetBreakpointsInStringList == nullptr) return;
  std::string text;
  if (Exchange.ReadAdvancedBreakpoints(text)) list.SetText(text);
}

std::string TForm_Dbg::GetHardwareString() {
  if (CheckProgrammerBusy() < 0) {
    ide::Dialogs().ShowError("Pindrel:\r\n- Error accessing debugger!\r\n- Programmer activated.", "", "");
    return {};
  }
  if (Entries.DLL_HWstring == nullptr) return {};
  return Exchange.ReadHardwareString(FDeviceName);
}

// True means that no programmer was busy; it does not confirm that a library was there to take the
// voltages.
bool TForm_Dbg::SetVoltages(double first, double second) {
  if (CheckProgrammerBusy() < 0) {
    ide::Dialogs().ShowError("Pindrel:\r\n- Error Setting Voltage\r\n- Programmer activated.", "", "");
    return false;
  }
  Call(Entries.DLL_SetVoltages, first, second);
  return true;
}

// The nested loop delivers queued callbacks and other events during the wait, so handlers can run
// before this returns. 0.25 becomes 250 ms.
void TForm_Dbg::WaitSeconds(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// ---- programmer applications ----

int32_t TForm_Dbg::CheckProgrammerBusy() {
  for (int app : {1, 3, 2, 4, 5, 6}) {
    if ((app != 6 && !QueriedFor(app, Exchange.Family)) || !FBus->IsRegistered(app)) continue;
    // Reset before the query, so that an answer to an earlier one cannot pass for a new one. Each
    // application asked costs a quarter of a second: family 0 asks 1 and 6, at most half a second.
    FStates[static_cast<std::size_t>(app - 1)] = 0;
    // An application that is not connected cannot answer: no wait for it.
    if (!FBus->Post(app, 63)) continue;
    WaitSeconds(0.25);
    if (FStates[static_cast<std::size_t>(app - 1)] == 1) return -6;
  }
  return 0;
}

void TForm_Dbg::HandleProgrammerMessage(int app, int32_t sender, int32_t value) {
  // The form's own posts must not be taken for a programmer's query or answer.
  if (sender == FBus->OwnId()) return;
  const int32_t family = Exchange.Family;
  const bool familyKnown = family >= 0 && family <= 13;
  if (value == 63) {
    const int32_t answer = IsHardwareDebugging && IsHardwareDebugging() ? 1 : 0;
    if (familyKnown) FBus->Post(ReplyApp(family), answer);
    if (app == 6) FBus->Post(6, answer);
  } else if (value <= 14) {
    // Filed by family, not by the application the message names: for family 5 the value goes to
    // slot 2, which CheckProgrammerBusy reads for application 3.
    if (familyKnown) FStates[static_cast<std::size_t>(ReplyApp(family) - 1)] = value;
    if (app == 6) FStates[5] = value;
  }
}

}  // namespace vel::icd
