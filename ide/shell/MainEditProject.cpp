/*
 * Connects the project settings dialog and the programmer power dialog to the rest of the main
 * window through callbacks. The constructor sets the callbacks in both directions: the dialogs ask
 * for the active project and its device, while the project window, the build and the tools call
 * back into the dialogs. The same dialog model also supplies the active project's configuration
 * words, which are written to its file on saving or when the file has fallen behind before a
 * build.
 */
#include "ide/shell/MainEditProject.h"

#include <QAction>
#include <QGroupBox>

#include <unistd.h>

#include <string>

#include "compiler/frontend/project/Project.h"
#include "ide/debugger/icd/FormDbg.h"
#include "ide/build/BuildController.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/Configs.h"
#include "ide/projects/Options.h"
#include "ide/projects/PowerOptions.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainActiveComments.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainStatistics.h"
#include "ide/shell/MainTools.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

// Many callbacks keep a reference to the main window's projects object, so that object must exist
// before this one and stay in place while the dialogs are used.
TMainEditProject::TMainEditProject(TfrmMain& main)
    : FMain(main),
      FForm(std::make_unique<TfrmConfigsPIC>(main.ExeFolder(), &main)),
      FPowerOptions(std::make_unique<TfrmPowerOptions>(main.ExeFolder(), &main)) {
  ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
  TMainProjects& projects = FMain.Projects();
  TConfigsHooks& form = FForm->Hooks;
  form.ActiveProject = [&projects] { return projects.Active().Get(); };
  form.MainDeviceList = [&projects] { return projects.Settings().DeviceEntries(); };
  // Choosing the device the project already has ends here, so no change notice is sent. For a new
  // one the setting is stored first and the change handler run afterwards.
  form.SelectMainDevice = [&projects](const std::string& device) {
    TProject* project = projects.Active().Get();
    if (project == nullptr || project->DeviceName == device) return;
    projects.Settings().SetDevice(device);
    projects.cbDeviceNameChange();
  };
  form.ProjectDeviceChanged = form.SelectMainDevice;
  form.RefreshStatistics = [this] { FMain.Statistics().AfterProjectOptions(); };
  form.ApplyEditProjectSettings = [&projects](const std::string& device, const std::string& clock,
                                              int buildType) {
    projects.ApplyEditProjectSettings(device, clock, buildType);
  };

  // The interrupt assistant writes vector-table skeletons while the dialog offers the mode.
  FMain.ActiveComments().InterruptModeVisible = [this] { return !FForm->InterruptGroup->isHidden(); };
  form.GeneralOutputSettings = [this] {
    FMain.Options().Window().SelectPage(TfrmOptions::pgOutput);
    FMain.Options().ShowOptions();
  };

  TProjectWindowHooks& hooks = projects.Hooks;
  hooks.SetDeviceAndConfig = [this](const std::string& configFile, const std::string& definition) {
    FForm->SetDeviceAndConfig(configFile, definition);
  };
  hooks.SetEditProjectBuildType = [this](int index) { FForm->SetBuildType(index); };
  hooks.CopyToEditProject = [this](const TEditProjectValues& values) {
    FForm->SetDeviceList(values.Devices, values.DeviceIndex);
    FForm->SetClockText(values.Clock);
    FForm->SetBuildType(values.BuildType);
  };
  hooks.EditProject = [this] {
    FForm->PrepareShow();
    ExecDialog(*FForm);
  };
  // Only the active project's words are in the dialog.
  hooks.ResetProgrammerPower = [this](TProject&) { FPowerOptions->ResetProgrammerPower(); };
  hooks.PowerOptionsProject = [this](TProject* project) { FPowerOptions->SetProject(project); };
  // The hook above reports only later changes of project; this call hands over the one that is
  // active already, or null.
  FPowerOptions->SetProject(projects.Active().Get());
  TPowerOptionsHooks& supply = FPowerOptions->Hooks;
  // The debugger form is told the active project and device before it is asked for the hardware.
  // Without a project it is asked as it stands.
  supply.HardwareName = [this, &projects] {
    icd::TForm_Dbg& dbg = FormDbg();
    if (const TProject* project = projects.Active().Get())
      dbg.SetProject(project->ProjectFileName, project->DeviceName);
    return dbg.GetHardwareString();
  };
  supply.SetVoltages = [this](double first, double second) { return FormDbg().SetVoltages(first, second); };
  supply.ProgrammerBusy = [this] { return FormDbg().CheckProgrammerBusy() != 0; };
  QAction* power =
      FMain.Actions().Add("actARMPowerOptions", "Programmer/Debugger Options",
                          [&projects](QAction& a) { a.setEnabled(projects.Active().Get() != nullptr); });
  QObject::connect(power, &QAction::triggered, power, [this] { RunPowerOptions(); });
  projects.ProjectManager().Main.SaveConfigWords = [this](TProject& project) { SaveConfigWords(project); };
  FMain.Build().SyncConfigWords = [this](TProject& project) { SyncConfigWords(project); };
}

// A missing file is simply written. An existing one is touched only for the active project, and
// only while the dialog's model holds the same device; otherwise the model's words would belong to
// another project or chip.
void TMainEditProject::SyncConfigWords(TProject& project) {
  if (!FileExists(project.CfgFileName)) {
    SaveConfigWords(project);
    return;
  }
  TMainProjects& projects = FMain.Projects();
  if (&project != projects.Active().Get() || !SameText(project.DeviceName, FForm->Model().DeviceName)) return;
  // The dialog reads the file again when it changed; its words follow the project's build type
  // and interrupt mode, which the file may not show yet: then it is written.
  const std::string definition = projects.FindDeviceDefinition(project);
  FForm->SetDeviceAndConfig(project.CfgFileName, definition);
  // A second model reads the file on its own, so its words can be compared with the dialog's.
  // Equal words leave the file unwritten, and a definition that does not load ends the check
  // without writing.
  TConfigBitsPIC onDisk;
  if (!onDisk.LoadDevice(definition)) return;
  onDisk.LoadConfigFile(project.CfgFileName);
  if (onDisk.CurrentValues != FForm->Model().CurrentValues) FForm->Model().SaveConfigFile(project.CfgFileName, true);
}

// For the active project the dialog's words replace the file. Another project's existing file is
// kept, and a missing one is created with the device's defaults, provided its definition is found
// and loads.
void TMainEditProject::SaveConfigWords(TProject& project) {
  TMainProjects& projects = FMain.Projects();
  if (&project == projects.Active().Get() && SameText(project.DeviceName, FForm->Model().DeviceName)) {
    FForm->Model().SaveConfigFile(project.CfgFileName, true);
    return;
  }
  if (FileExists(project.CfgFileName)) return;
  const std::string definition = projects.FindDeviceDefinition(project);
  if (!FileExists(definition)) return;
  TConfigBitsPIC defaults;
  // Build type 1 turns IcdDebug on and every other value turns it off; it is set before the device
  // is loaded and the file saved.
  defaults.IcdDebug = project.BuildType == 1;
  if (defaults.LoadDevice(definition))
    defaults.SaveConfigFile(project.CfgFileName, true);
}

// Clears the callbacks that other objects hold and that capture this one, since a call after this
// point would reach a destroyed object.
TMainEditProject::~TMainEditProject() {
  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  hooks.SetDeviceAndConfig = nullptr;
  hooks.SetEditProjectBuildType = nullptr;
  hooks.CopyToEditProject = nullptr;
  hooks.EditProject = nullptr;
  hooks.ResetProgrammerPower = nullptr;
  hooks.PowerOptionsProject = nullptr;
  FMain.ActiveComments().InterruptModeVisible = nullptr;
  FMain.Projects().ProjectManager().Main.SaveConfigWords = nullptr;
  FMain.Build().SyncConfigWords = nullptr;
}

// Created at first use and then kept, so the power callbacks all share one form. The suffix
// differs per user: user id 1000 gives ".1000".
icd::TForm_Dbg& TMainEditProject::FormDbg() {
  if (!FFormDbg)
    FFormDbg = std::make_unique<icd::TForm_Dbg>(FMain.ExeFolder(), "." + std::to_string(getuid()));
  return *FFormDbg;
}

// The tools keep their own copies of the supply settings, so these are copied over once the
// command has returned. The voltage is passed in millivolts.
void TMainEditProject::RunPowerOptions() {
  FPowerOptions->RunPowerCommand();
  TMainTools& tools = FMain.Tools();
  tools.CanSupplyPower = FPowerOptions->ProgrammerSupply();
  tools.PowerTarget = FPowerOptions->PowerTarget();
  tools.Voltage = FPowerOptions->Millivolts();
}

}  // namespace vel::ide
