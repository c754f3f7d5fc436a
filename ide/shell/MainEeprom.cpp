/*
 * Hosts the EEPROM editor in a floating dock page and links it to the active project in both
 * directions. The project window calls in through its hooks to bind a device, set the HEX file or
 * load a dump; the editor calls back when the user adopts a file, which is then written into the
 * project. Settings and the close question are passed straight to the editor.
 */
#include "ide/shell/MainEeprom.h"

#include <QAction>
#include <QDockWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "ide/tools/EepromEditor.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view PageCaption = " Quarnex EEPROM Editor";

}  // namespace

// The page comes from the docking part of the main window, so that must exist first. Setting the
// editor as the page's widget makes the page its owner, hence no delete here.
TMainEeprom::TMainEeprom(TfrmMain& main) : FMain(main), FPage(main.Docking().Page(PageCaption)) {
  FEditor = new TfrmEeprom(FPage);
  FPage->setWidget(FEditor);
  FPage->setFloating(true);
  FEditor->DefinitionOf = [this](const std::string& device) {
    return FMain.Projects().DeviceDefinition(device);
  };
  FEditor->OnToggleWindow = [this] { Toggle(); };
  FEditor->OnIHEXFile = [this] { ProjectFileAdopted(); };
  QAction* action = FMain.Actions().Add("actEEPROMEditor", "EEPROM Editor");
  connect(action, &QAction::triggered, this, [this] { Toggle(); });

  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  hooks.SyncEepromEditor = [this](TProject& project, bool initialise) { Bind(project, initialise); };
  hooks.SetEepromEditorFile = [this](const std::string& file, bool load) { SetProjectFile(file, load); };
  hooks.EepromEditorBound = [this] { FEditor->Interactive = true; };
  hooks.LoadEepromDump = [this](const std::string& eed) { FEditor->LoadEedFileDispatcher(eed); };
}

TMainEeprom::~TMainEeprom() = default;

void TMainEeprom::Toggle() {
  FPage->setVisible(!FPage->isVisible());
  if (FPage->isVisible()) FPage->raise();
}

// Full on activation: the device list and the dialogs' folder too; then the project's device.
void TMainEeprom::Bind(TProject& project, bool initialise) {
  // While the page is hidden the binding runs with Interactive off; the EepromEditorBound hook
  // turns it on again afterwards.
  FEditor->Interactive = FPage->isVisible();
  if (initialise) {
    FEditor->FillDeviceList(FMain.Projects().Devices());
    FEditor->SetDefaultFileNames(project.ProjectFolder, project.ProjectFileName);
  }
  // A light call for the device already shown changes nothing in the editor. A full one goes on
  // even for the same device.
  if (!initialise && SameText(project.DeviceName, FEditor->DeviceName())) return;
  FEditor->SelectDevice(project.DeviceName);
  FEditor->ShowStatus(": ");
  FEditor->SetFileFlags(ffAll);
}

void TMainEeprom::SetProjectFile(const std::string& file, bool load) {
  FEditor->ProjectHexFile = file;
  // Without load the name is merely recorded; an empty name clears it and loads nothing.
  if (load && !file.empty()) FEditor->LoadIntelHexFile(file);
}

// The adopted file replaces the project's EEPROM file.
void TMainEeprom::ProjectFileAdopted() {
  TProject* project = FMain.Projects().Active().Get();
  if (project == nullptr) return;
  const std::string file = FEditor->ProjectHexFile;
  TfrmProjectManager& manager = FMain.Projects().ProjectManager();
  // The notification is held aside so that the changes below cannot call back into it half way. A
  // moved-from std::function has an unspecified state, hence the explicit nullptr.
  std::function<void()> notification = std::move(project->OnEepromChange);
  project->OnEepromChange = nullptr;
  project->EepromFileName = file;
  // The old file leaves before the new one is added. With an empty name nothing is added and the
  // project's use of EEPROM is switched off.
  if (project->EepromFiles.Count() > 0) manager.RemoveFile(*project, project->EepromFiles[0], true);
  if (!file.empty()) manager.AddFile(*project, file, false, 0);
  project->SetUseEeprom(!file.empty());
  project->OnEepromChange = std::move(notification);
  project->SetModified(true);
}

void TMainEeprom::LoadSettings(const TIniFile& ini) {
  FEditor->LoadSettings(ini);
}

void TMainEeprom::SaveSettings(TIniFile& ini) const {
  FEditor->SaveSettings(ini);
}

void TMainEeprom::FormClose() {
  FEditor->FormClose();
}

}  // namespace vel::ide
