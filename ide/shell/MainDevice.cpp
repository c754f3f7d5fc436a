// The device panel of the main window: the device list (definitions beside the program and in
// the installed packages, the recently used devices above the separator), the device change, the
// clock, the build type with the debugger it selects, the EEPROM file that follows the device,
// and the "Project Settings" and "Edit Project..." commands.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/common/Dialogs.h"
#include "ide/common/ProcessorReaders.h"
#include "ide/common/QtText.h"
#include "ide/common/WidgetUtils.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/ProgrammaticChange.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Exclusive upper limit for a typed clock. It also keeps the value in Hz below 1,000,000,000, so
// ClockChanged can store it in an int32_t.
constexpr double MaxClockMHz = 1000;

// The device names of the definitions in a folder (".vdev", or ".vmlk"), upper case, sorted,
// each once; a name that is no device name is not listed.
std::vector<std::string> DevicesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  if (!DirectoryExists(folder)) return names;
  // With the error code, a folder that cannot be opened yields an empty range instead of an
  // exception, so its devices are just not listed.
  for (const auto& entry : std::filesystem::directory_iterator(ResolvePathCase(folder), error)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file(error) || !(SameText(extension, ".vdev") || SameText(extension, ".vmlk")))
      continue;
    if (std::string name = entry.path().stem().string(); IsValidDeviceName(name))
      names.push_back(UpperCase(name));
  }
  // unique drops neighbouring duplicates only, so the sort must come first. Duplicates arise when
  // a device has both a ".vdev" and a ".vmlk" here.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The definition of the device in a folder: its ".vdev", else its ".vmlk"; empty when neither
// exists.
std::string DefinitionIn(const std::string& folder, const std::string& device) {
  for (const char* extension : {".vdev", ".vmlk"})
    if (FileExists(folder + device + extension)) return ResolvePathCase(folder + device + extension);
  return {};
}

}  // namespace

// The definitions beside the program, then those of the installed packages.
void TMainProjects::FillDeviceList() {
  FDevices = DevicesIn(FMain.ExeFolder() + "Defs/");
  for (const std::string& package : ReadPackageNames(FMain.ExeFolder())) {
    if (package.empty()) continue;
    for (std::string& name :
         DevicesIn(PackageFolder(FMain.ExeFolder(), ChangeFileExt(package, "")) + "Defs/"))
      FDevices.push_back(std::move(name));
  }
  // Refilling the box can emit currentTextChanged. While this guard stands cbDeviceNameChange
  // returns at once, so listing devices does not change the project's device.
  const TProgrammaticChange filling(FDeviceChanging);
  FSettings->SetDevices(FDevices);
  FSettings->SetRecentDevices(FMRUDevices.Items());
}

// A device name is only joined into a path when it is one (no "/", no "..").
std::string TMainProjects::FindDeviceDefinition(TProject& project, TStringList* paths) const {
  // An empty result means a bad device name and nothing else: a valid name that is found nowhere
  // still gets a path at the end.
  if (!IsValidDeviceName(project.DeviceName)) return {};
  const std::string defs = FMain.ExeFolder() + "Defs/";
  if (std::string found = DefinitionIn(defs, project.DeviceName); !found.empty()) return found;
  for (const std::string& package : ReadPackageNames(FMain.ExeFolder())) {
    if (package.empty()) continue;
    const std::string folder = PackageFolder(FMain.ExeFolder(), ChangeFileExt(package, "")) + "Defs/";
    std::string found = DefinitionIn(folder, project.DeviceName);
    if (found.empty()) continue;
    // A definition found in a package puts its folder on a search path list: the caller's when
    // given, else the project's own, so a plain lookup can change the project. The IndexOf test
    // keeps repeated lookups from adding the folder again.
    TStringList& list = paths != nullptr ? *paths : project.SearchPaths;
    if (list.IndexOf(folder) < 0) list.Add(folder);
    return found;
  }
  // Found nowhere: the place beside the program where the ".vdev" would be. Callers that need an
  // existing file must test for it, or use DeviceDefinition, which returns empty here.
  return defs + project.DeviceName + ".vdev";
}

// currentTextChanged also fires when code changes the box, hence the FDeviceChanging guards.
// textEdited and idClicked do not fire for setText or setChecked, so code that sets the clock text
// or checks a button must call ClockChanged or BuildTypeClicked itself, as
// ApplyEditProjectSettings does.
void TMainProjects::WireSettings() {
  TfrmProjectSettings& s = *FSettings;
  connect(s.cbDeviceName, &QComboBox::currentTextChanged, this, [this] { cbDeviceNameChange(); });
  s.OnDeviceExit = [this] { ValidateDeviceBox(); };
  connect(s.advEdOscillator, &QLineEdit::textEdited, this, [this] { ClockChanged(); });
  connect(s.HTMLrgBuildType, &QButtonGroup::idClicked, this, [this](int index) { BuildTypeClicked(index); });
  connect(s.HTMLrgDebugger, &QButtonGroup::idClicked, this, [this](int index) { SelectDebugger(index); });
  connect(s.rgMemoryModel, &QButtonGroup::idClicked, this, [this](int index) {
    if (TProject* project = FActive->Get()) project->SetMemoryModel(index);
  });
  FMRUDevices.OnChange = [this] {
    const TProgrammaticChange listing(FDeviceChanging);
    FSettings->SetRecentDevices(FMRUDevices.Items());
  };
  FMain.Build().AddRecentDevice = [this](const std::string& device) { FMRUDevices.Add(UpperCase(device)); };
}

void TMainProjects::ValidateDeviceBox() {
  if (FSettings->IsValidDeviceEntry(FSettings->DeviceText())) return;
  const TProject* project = FActive->Get();
  const TProgrammaticChange restoring(FDeviceChanging);
  FSettings->SetDevice(project != nullptr ? project->DeviceName : std::string());
}

// Carries a device chosen in the box into the project, then renews what depends on it: MCU
// definition, library paths, identifier list, build type and EEPROM file.
void TMainProjects::cbDeviceNameChange() {
  if (FDeviceChanging) return;
  // Half-typed text that matches no entry is left alone here; ValidateDeviceBox replaces it
  // through OnDeviceExit. MatchFixedString ignores letter case.
  if (FSettings->cbDeviceName->findText(ToQ(FSettings->DeviceText()), Qt::MatchFixedString) < 0) return;
  std::string name;
  {
    // The guard ends with this block, before the check at the end, which would otherwise achieve
    // nothing: the repeated call would return at once.
    const TProgrammaticChange changing(FDeviceChanging);
    ValidateDeviceBox();
    name = FSettings->DeviceText();
    TProject* project = FActive->Get();
    // Choosing the device the project already has skips the reload, but the steps after this block
    // still run.
    if (project != nullptr && FSettings->IsValidDeviceEntry(name) && !SameText(name, project->DeviceName)) {
      project->SetDeviceName(name);
      WaitForProcessorReaders();
      // A definition that cannot be loaded does not undo the change: the project keeps the new
      // device name and the steps below go on.
      try {
        project->Processor().SetMcuName(project->DeviceName);
        project->Processor().LoadMcuDefinition();
      } catch (const std::exception&) {
        // The definition library is made by the next build.
      }
      SetLibraryManagerProject(project);
      FManager->AddFamilyLibraryPath(project);
      TfrmEditor* editor = FFiles.GetActiveEditor();
      if (FMain.UpdateIdentifierWordList && editor != nullptr && !editor->IsPicture)
        FMain.UpdateIdentifierWordList(*editor->CodeExplorer());
      if (Hooks.ResetProgrammerPower) Hooks.ResetProgrammerPower(*project);
    }
    if (Hooks.ResetAdvancedBreakpoints) Hooks.ResetAdvancedBreakpoints();
    HTMLrgBuildTypeClick();
    if (project != nullptr) SyncEepromEditor(*project, false);
  }
  FMain.UpdateCaption();
  // Signals that came while the guard stood were dropped. If the box now shows another name than
  // the one handled, that name is handled too; the calls end once the text stays the same.
  if (FSettings->DeviceText() != name) cbDeviceNameChange();
}

// A number typed in MHz becomes the clock in Hz; text that is no number changes nothing, and
// 1000 MHz or more is refused.
void TMainProjects::ClockChanged() {
  TProject* project = FActive->Get();
  if (project == nullptr || FDeviceChanging) return;
  bool ok = false;
  const double megahertz = FSettings->advEdOscillator->text().toDouble(&ok);
  if (!ok || !std::isfinite(megahertz) || megahertz < 0) return;
  if (megahertz >= MaxClockMHz) {
    const std::string kept = FloatToStr(static_cast<double>(project->Clock) / 1000000.0);
    Dialogs().ShowError("Invalid clock frequency.", "The clock must be below 1000 MHz.",
                        "The project's clock stays at " + kept + " MHz.");
    const TProgrammaticChange restoring(FDeviceChanging);
    FSettings->SetFrequency(static_cast<double>(project->Clock) / 1000000.0);
    return;
  }
  // 12.5 gives 12500000; a fraction of a hertz is cut off, not rounded.
  project->SetClock(static_cast<int32_t>(std::trunc(megahertz * 1000000.0)));
}

void TMainProjects::BuildTypeClicked(int index) {
  CheckButton(*FSettings->HTMLrgDebugger, index);
  if (FActive->Get() == nullptr) return;
  HTMLrgBuildTypeClick();
}

// The build type sets the device description's in-circuit-debugger mark, which the build passes
// on as -UICD, and selects the debugger.
void TMainProjects::HTMLrgBuildTypeClick() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  // checkedId is -1 when no button is checked, which counts as build type 0.
  const int index = std::max(0, FSettings->HTMLrgBuildType->checkedId());
  if (Hooks.SetDeviceAndConfig) {
    const std::string definition = FindDeviceDefinition(*project);
    if (!definition.empty()) Hooks.SetDeviceAndConfig(project->CfgFileName, definition);
  }
  if (TMcuInfoPIC* mcu = project->McuInfo()) mcu->SetIcdBuild(index == 1);
  if (Hooks.SetEditProjectBuildType) Hooks.SetEditProjectBuildType(index);
  // Set before SelectDebugger: should the action triggered there report back through
  // DebuggerChosen, the equal build type ends the round.
  project->SetBuildType(index);
  SelectDebugger(index);
  if (Hooks.SetEditProjectBuildType) Hooks.SetEditProjectBuildType(index);
}

// The way back from the debugger to the build type. HTMLrgBuildTypeClick reads the checked button,
// so the button must be checked before the call.
void TMainProjects::DebuggerChosen(int index) {
  TProject* project = FActive->Get();
  if (project == nullptr || project->BuildType == index) return;
  CheckButton(*FSettings->HTMLrgBuildType, index);
  HTMLrgBuildTypeClick();
}

// The debugger commands set the debugger group themselves where they exist.
void TMainProjects::SelectDebugger(int index) {
  CheckButton(*FSettings->HTMLrgDebugger, index);
  if (QAction* action = FMain.Actions().Find(index == 1 ? "actPindrel" : "actSimulator")) action->trigger();
}

// "The project has no EEPROM file" is taken as: it uses none.
void TMainProjects::SyncEepromEditor(TProject& project, bool initialise) {
  if (Hooks.SyncEepromEditor) Hooks.SyncEepromEditor(project, initialise);
  SyncEepromFile(project, initialise);
  if (Hooks.EepromEditorBound) Hooks.EepromEditorBound();
}

void TMainProjects::SyncEepromFile(TProject& project, bool initialise) {
  const TStringList& list = project.EepromFiles;
  const bool hasFile = project.UseEeprom && !project.EepromFileName.empty();
  // Without `initialise` there is work only when list and settings disagree: the first listed file
  // differs from EepromFileName, or the list is empty while a file is still in use. Files after
  // the first do not count.
  if (!initialise && (list.Count() > 0 ? SameText(list[0], project.EepromFileName) : !hasFile)) return;
  if (list.Count() > 0) {
    // Compared before the assignment below overwrites the old name. With `initialise` set the name
    // may be unchanged, and that alone is no reason to mark the project modified.
    if (project.EepromFileName != list[0]) project.SetModified(true);
    project.EepromFileName = list[0];
    project.SetUseEeprom(true);
    const TMcuInfoPIC* mcu = project.McuInfo();
    if (Hooks.SetEepromEditorFile) Hooks.SetEepromEditorFile(list[0], mcu != nullptr && mcu->Loaded);
  } else {
    // Dropping a file counts as a change when it was in use, so this must be tested before both
    // values are cleared.
    if (!project.EepromFileName.empty() && project.UseEeprom) project.SetModified(true);
    project.EepromFileName.clear();
    project.SetUseEeprom(false);
    if (Hooks.SetEepromEditorFile) Hooks.SetEepromEditorFile({}, false);
  }
}

// Asked of the project as the import or the copy made it: its activation clears the flag of a
// project without EEPROM file.
void TMainProjects::LoadEepromDump(const TProject& produced) {
  if (!produced.UseEeprom || produced.EepromFiles.Count() > 0 || !FileExists(produced.EedFileName)) return;
  if (Hooks.LoadEepromDump) Hooks.LoadEepromDump(ResolvePathCase(produced.EedFileName));
}

// Same search order as FindDeviceDefinition, but it touches no search paths and returns empty when
// no definition exists.
std::string TMainProjects::DeviceDefinition(const std::string& device) const {
  if (!IsValidDeviceName(device)) return {};
  if (std::string found = DefinitionIn(FMain.ExeFolder() + "Defs/", device); !found.empty()) return found;
  for (const std::string& package : ReadPackageNames(FMain.ExeFolder())) {
    if (package.empty()) continue;
    std::string found =
        DefinitionIn(PackageFolder(FMain.ExeFolder(), ChangeFileExt(package, "")) + "Defs/", device);
    if (!found.empty()) return found;
  }
  return {};
}

bool TMainProjects::CanRemoveSearchPath(const std::string& folder) const {
  const TProject* project = FActive->Get();
  return project == nullptr || !project->HasFileInFolder(IncludeTrailingPathDelimiter(folder));
}

void TMainProjects::EditProject(bool show) {
  const TProject* project = FActive->Get();
  if (project == nullptr) return;
  const std::string typed = FSettings->DeviceText();
  {
    // Guarded, so restoring or reselecting the name does not start a device change. The values
    // below are read after this, so the dialog gets the settled name.
    const TProgrammaticChange choosing(FDeviceChanging);
    if (!FSettings->IsValidDeviceEntry(typed)) {
      Dialogs().ShowError("Bad device name.",
                          "Previous device name " + project->DeviceName + " will be restored.",
                          "Device name " + typed + " not recognized.");
      FSettings->SetDevice(project->DeviceName);
    } else {
      FSettings->SetDevice(typed);
    }
  }
  TEditProjectValues values;
  values.Devices = FSettings->DeviceEntries();
  values.DeviceIndex = FSettings->cbDeviceName->currentIndex();
  values.Clock = FromQ(FSettings->advEdOscillator->text());
  values.BuildType = std::max(0, FSettings->HTMLrgBuildType->checkedId());
  if (Hooks.CopyToEditProject) Hooks.CopyToEditProject(values);
  if (show && Hooks.EditProject) Hooks.EditProject();
}

void TMainProjects::ApplyEditProjectSettings(const std::string& device, const std::string& clock,
                                             int buildType) {
  if (FActive->Get() == nullptr) return;
  if (!device.empty() && !SameText(device, FSettings->DeviceText())) {
    {
      // The guard silences the box's signal while the name is set; the call after the block then
      // handles the change once.
      const TProgrammaticChange choosing(FDeviceChanging);
      FSettings->SetDevice(device);
    }
    cbDeviceNameChange();
  }
  if (FromQ(FSettings->advEdOscillator->text()) != clock) {
    FSettings->advEdOscillator->setText(ToQ(clock));
    ClockChanged();
  }
  // A negative build type means: leave it. The button is checked first because
  // HTMLrgBuildTypeClick reads the group, not the index.
  if (buildType >= 0 && buildType != FSettings->HTMLrgBuildType->checkedId()) {
    CheckButton(*FSettings->HTMLrgBuildType, buildType);
    BuildTypeClicked(buildType);
  }
}

void TMainProjects::CreateDeviceActions() {
  TActionRegistry& actions = FMain.Actions();
  QAction* setup = AddAction("actProjectSetup", "Project Settings", {});
  setup->setCheckable(true);
  connect(setup, &QAction::triggered, this, [this] {
    // The dock, not the action's own check mark, decides: a click flips the dock's visibility and
    // the update handler below sets the mark from it.
    FSettingsDock->setVisible(!FSettingsDock->isVisible());
    if (FSettingsDock->isVisible()) FSettingsDock->raise();
  });
  actions.SetUpdateHandler("actProjectSetup",
                           [this](QAction& a) { a.setChecked(FSettingsDock->isVisible()); });
  QAction* edit = AddAction("actEditProject", "Edit Project...", Qt::SHIFT | Qt::CTRL | Qt::Key_E);
  connect(edit, &QAction::triggered, this, [this] { EditProject(true); });
  actions.SetUpdateHandler(
      "actEditProject", [this](QAction& a) { a.setEnabled(FActive->Get() != nullptr && !FDeviceChanging); });
}

}  // namespace vel::ide
