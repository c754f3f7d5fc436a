/*
 * Ties the in-circuit session's EEPROM and code images to their tool pages, to the window and
 * write actions, and to the hooks of the target-read menu. Construction creates the actions and
 * installs the hooks, so the menu reaches this object through callbacks. Bind must then run for a
 * new session, since it sizes both images for the device and gives the session their addresses. A
 * read goes from a hook to the session, and the window's grid is refreshed afterwards from the
 * image.
 */
#include "ide/shell/MainIcdMemory.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/debugger/icd/Pic16IcdDebugger.h"
#include "ide/debugger/windows/WatchCode.h"
#include "ide/debugger/windows/WatchEeprom.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMenus.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

namespace {

constexpr const char* kEepromPage = "EEPROM Watch";
constexpr const char* kCodePage = "CODE Watch";

}  // namespace

TMainIcdMemory::TMainIcdMemory(TfrmMain& main) : FMain(main) {
  TActionRegistry& actions = FMain.Actions();
  QAction* window = actions.Add("actWatchEeprom", "EEPROM Window");
  window->setCheckable(true);
  connect(window, &QAction::triggered, this, [this] { actWatchEepromExecute(); });
  // Runs on each action update, so project, device, debugger and page are looked up afresh. The
  // page may be absent, in which case the action shows unchecked.
  actions.SetUpdateHandler("actWatchEeprom", [this](QAction& a) {
    const TProject* project = FMain.Projects().ProjectManager().ActiveProject();
    const TMcuInfoPIC* mcu = project != nullptr ? project->McuInfo() : nullptr;
    a.setEnabled(FMain.Debug().Debugger != nullptr && mcu != nullptr && mcu->HasEeprom &&
                 FMain.DebugCommands().IsHardwareDebugging() && FMain.Debug().DebugActive);
    const QDockWidget* page = FMain.Docking().Page(kEepromPage);
    a.setChecked(page != nullptr && page->isVisible());
  });
  QAction* write = actions.Add("actWriteToEepromICD", "Write EEPROM");
  connect(write, &QAction::triggered, this, [this] { actWriteToEepromICDExecute(); });
  // The enhanced PIC16 session never writes the target's EEPROM.
  actions.SetUpdateHandler("actWriteToEepromICD", [this](QAction& a) {
    const icd::TIcdSession* session = Session();
    a.setEnabled(FMain.Debug().DebugActive && session != nullptr && !session->Running &&
                 dynamic_cast<const icd::TPIC16EnhICDDebugger*>(session) == nullptr);
  });

  TTargetReadHooks& read = FMain.Menus().TargetRead;
  // The status hook is installed only when the page exists, so its callback can use EepromWindow
  // without a null test, while callers must test the hook itself.
  if (QDockWidget* page = FMain.Docking().Page(kEepromPage)) {
    EepromWindow = new TfrmWatchEeprom(Eeprom, *actions.Find("actReadEepromICD"), *write, page);
    page->setWidget(EepromWindow);
    read.EepromWindowState = [this](bool busy, const std::string& status) {
      EepromWindow->SetStatus(busy, ToQ(status));
    };
  }
  // The grid is refreshed even without an in-circuit session; it then shows what the image already
  // holds.
  read.ReadEeprom = [this] {
    if (icd::TIcdSession* session = Session()) session->ReadEeprom();
    if (EepromWindow != nullptr) EepromWindow->RefreshGrid();
  };
  read.ReadCode = [this](int64_t low, int64_t high) { ReadCode(low, high); };
  CreateCodeWindow();
}

void TMainIcdMemory::CreateCodeWindow() {
  QDockWidget* page = FMain.Docking().Page(kCodePage);
  if (page == nullptr) return;
  CodeWindow = new TfrmWatchCode(Code, *FMain.Actions().Find("actReadCode"), page);
  page->setWidget(CodeWindow);
  TTargetReadHooks& read = FMain.Menus().TargetRead;
  read.CodeLowText = [this] { return FromQ(CodeWindow->LowEdit->text()); };
  read.CodeHighText = [this] { return FromQ(CodeWindow->HighEdit->text()); };
  read.ShowCodeRange = [this](int64_t low, int64_t high) { CodeWindow->ShowScope(low, high); };
  // Reports 0 while there is no in-circuit session or its device is unknown.
  read.ProgramSize = [this] {
    const icd::TIcdSession* session = Session();
    return session != nullptr && session->GetMcuInfo() != nullptr ? session->GetMcuInfo()->GetRomSize() : 0;
  };
  read.CodeWindowState = [this](bool busy, const std::string& status) {
    CodeWindow->SetStatus(busy, ToQ(status));
  };
  TDebugSessionHooks& hooks = FMain.DebugCommands().Session;
  hooks.CodeWindowShown = [page] { return page->isVisible(); };
  hooks.ToggleCodeWindow = [page] {
    page->setVisible(!page->isVisible());
    if (page->isVisible()) page->raise();
  };
}

void TMainIcdMemory::ReadCode(int64_t low, int64_t high) {
  icd::TIcdSession* session = Session();
  if (session == nullptr || session->Form == nullptr) return;
  icd::TForm_Dbg& form = *session->Form;
  // ReadCodeMemory takes no arguments: the scope travels in the exchange's request, so it must be
  // filled in before the call. Both bounds are narrowed to 32 bits.
  form.Exchange.ReadRequest =
      icd::TReadRequest{1, 0, 0, static_cast<int32_t>(low), static_cast<int32_t>(high)};
  if (CodeWindow != nullptr) {
    CodeWindow->SetProgress(0);
    form.OnCodeProgress = [this](int32_t percent) { CodeWindow->SetProgress(percent); };
  }
  session->ReadCodeMemory();
  // The progress callback captures this object and belongs to this read alone, so it is dropped
  // before anything else can use the form.
  form.OnCodeProgress = nullptr;
  if (CodeWindow != nullptr) CodeWindow->RefreshGrid();
}

// The cast gives null both when no debugger exists and when the current one is not in-circuit, so
// callers need a single test.
icd::TIcdSession* TMainIcdMemory::Session() const {
  return dynamic_cast<icd::TIcdSession*>(FMain.Debug().Debugger.get());
}

void TMainIcdMemory::Bind(icd::TIcdSession& session) {
  Eeprom.Bind(session.GetMcuInfo());
  Code.Bind(session.GetMcuInfo());
  // The session keeps plain pointers to the images, so this object must outlive the session's use
  // of them.
  session.EepromImage = &Eeprom;
  session.CodeImage = &Code;
  if (EepromWindow != nullptr) EepromWindow->RefreshGrid();
  // Must follow Code.Bind, which sets the size. The highest address is one below it: a size of
  // 32768 gives 32767.
  FMain.Menus().TargetRead.DefaultCodeHigh = Code.Size() - 1;
  if (CodeWindow != nullptr) {
    CodeWindow->ShowScope(0, Code.Size() - 1);
    CodeWindow->SetProgress(0);
    CodeWindow->RefreshGrid();
  }
}

void TMainIcdMemory::actWatchEepromExecute() {
  QDockWidget* page = FMain.Docking().Page(kEepromPage);
  if (page == nullptr) return;
  page->setVisible(!page->isVisible());
  if (page->isVisible()) page->raise();
}

void TMainIcdMemory::actWriteToEepromICDExecute() {
  icd::TIcdSession* session = Session();
  if (session == nullptr) return;
  const TTargetReadHooks& read = FMain.Menus().TargetRead;
  // Running stays set for the length of the write, which makes the update handler of the write
  // action disable it. Both flags are reset once the call returns.
  session->Running = true;
  Eeprom.Busy = true;
  if (read.EepromWindowState) read.EepromWindowState(true, "STATUS: WRITING EEPROM");
  session->WriteEeprom();
  if (read.EepromWindowState) read.EepromWindowState(false, "STATUS: Idle");
  Eeprom.Busy = false;
  session->Running = false;
}

}  // namespace vel::ide
