// The active project in the main window's panels: what happens when a project becomes active,
// the project settings panel with its device list and value changes, the library manager's
// project, and the search paths window filled from and applied to the project.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/projects/SearchPaths.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view DefinitionExtension = ".vdev";

// The device names of the definitions in a folder, upper case, sorted.
std::vector<std::string> DevicesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  if (!DirectoryExists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(ResolvePathCase(folder), error))
    if (entry.is_regular_file(error) && SameText(entry.path().extension().string(), DefinitionExtension))
      names.push_back(UpperCase(entry.path().stem().string()));
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the values of the panel's controls without running the handlers of user changes.
class TProgrammaticChange {
 public:
  explicit TProgrammaticChange(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
  ~TProgrammaticChange() { FFlag = FWas; }
  TProgrammaticChange(const TProgrammaticChange&) = delete;
  TProgrammaticChange& operator=(const TProgrammaticChange&) = delete;

 private:
  bool& FFlag;
  bool FWas;
};

void Check(QButtonGroup& group, int index) {
  if (QAbstractButton* button = group.button(index)) button->setChecked(true);
}

}  // namespace

void TMainProjects::ProjectActivated(TProject* project) {
  FActive->Activated();
  if (project != nullptr) {
    UpdateProjectManagerCaption();
    const bool modified = project->Modified;
    try {
      project->Processor().SetMcuName(project->DeviceName);
      project->Processor().LoadMcuDefinition();
    } catch (const std::exception&) {
      // A definition library that cannot be read leaves the project without its names.
    }
    // The library tree shows the selection the project holds; showing it is no change.
    SetLibraryManagerProject(project);
    project->SetModified(modified);
    LoadProjectSettings(project);
    if (Hooks.LoadProjectMarks) Hooks.LoadProjectMarks(*project);
    AddRecentProject(project->ProjectFileName);
    if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
  } else {
    SetLibraryManagerProject(nullptr);
    FManagerDock->setWindowTitle("Project Manager");
  }
  FMain.UpdateCaption();
}

bool TMainProjects::LoadProjectSettings(TProject* project) {
  bool accepted = true;
  if (project == nullptr) {
    if (Hooks.StopDebugger) Hooks.StopDebugger();
  } else if (FMain.DebugSessionActive) {
    const int answer = Dialogs().AskAddRemove("Stop debugger?",
                                              "You have to stop debugger prior in order to change active "
                                              "project. Do you want to stop debugger now?",
                                              "Choose \"Yes\" to stop debugger and to change active project. "
                                              "Choose \"No\" to keep debugger running and "
                                              "to stay on currently active project.");
    if (answer == mrYes) {
      if (Hooks.StopDebugger) Hooks.StopDebugger();
    } else {
      accepted = false;
    }
  }
  if (accepted && project != nullptr) {
    const TProgrammaticChange loading(FDeviceChanging);
    const bool modified = project->Modified;
    FSettings->EnableControls(true);
    FSettings->SetFrequency(static_cast<double>(project->Clock) / 1000000.0);
    Check(*FSettings->HTMLrgBuildType, project->BuildType);
    Check(*FSettings->HTMLrgDebugger, project->BuildType);
    Check(*FSettings->rgMemoryModel, project->MemoryModel);
    FSettings->SetDevice(project->DeviceName);
    if (FSettings->Device().empty())
      Dialogs().ShowError(
          "File not accessible", "Failed to load device definition",
          "Error occured in attempt to read device definition for \"" + project->DeviceName + "\"");
    FSearchPaths->SetPaths(TfrmSearchPaths::pkSources, {});
    FSearchPaths->SetPaths(TfrmSearchPaths::pkHeaders, {});
    FSearchPaths->ProjectFolder = project->ProjectFolder;
    project->SetModified(modified);
    if (Hooks.SyncEepromEditor) Hooks.SyncEepromEditor(*project, true);
  }
  FMain.UpdateCaption();
  return accepted;
}

void TMainProjects::UpdateProjectManagerCaption() {
  const TProject* active = FManager->ActiveProject();
  std::string caption = "Project Manager";
  if (active != nullptr) {
    const auto& projects = FManager->Projects();
    const auto found =
        std::find_if(projects.begin(), projects.end(), [&](const auto& p) { return p.get() == active; });
    const std::string name = ExtractFileName(active->ProjectFileName);
    if (found == projects.end())
      caption += " - " + name;
    else
      caption += " [" + std::to_string(found - projects.begin() + 1) + "/" + std::to_string(projects.size()) +
                 "] - " + name;
  }
  FManagerDock->setWindowTitle(ToQ(caption));
}

// The definitions beside the program, then those of the installed packages.
void TMainProjects::FillDeviceList() {
  FDevices = DevicesIn(FMain.ExeFolder() + "Defs/");
  for (const std::string& package : ReadPackageNames(FMain.ExeFolder())) {
    if (package.empty()) continue;
    for (std::string& name :
         DevicesIn(PackageFolder(FMain.ExeFolder(), ChangeFileExt(package, "")) + "Defs/"))
      FDevices.push_back(std::move(name));
  }
  const TProgrammaticChange filling(FDeviceChanging);
  FSettings->SetDevices(FDevices);
}

std::string TMainProjects::FindDeviceDefinition(TProject& project, TStringList* paths) const {
  const std::string name = project.DeviceName + std::string(DefinitionExtension);
  const std::string defs = FMain.ExeFolder() + "Defs/" + name;
  if (FileExists(defs)) return ResolvePathCase(defs);
  for (const std::string& package : ReadPackageNames(FMain.ExeFolder())) {
    if (package.empty()) continue;
    const std::string folder = PackageFolder(FMain.ExeFolder(), ChangeFileExt(package, "")) + "Defs/";
    if (!FileExists(folder + name)) continue;
    TStringList& list = paths != nullptr ? *paths : project.SearchPaths;
    if (list.IndexOf(folder) < 0) list.Add(folder);
    return ResolvePathCase(folder + name);
  }
  return defs;
}

void TMainProjects::SetLibraryManagerProject(TProject* project) {
  TMcuInfoPIC* mcu = project != nullptr ? project->McuInfo() : nullptr;
  if (mcu == nullptr) {
    FLibraryManager->SetMcuInfo(nullptr, {});
    return;
  }
  const std::string definition = FindDeviceDefinition(*project);
  try {
    if (FileExists(definition)) mcu->LoadFromFile(definition);
  } catch (const std::exception&) {
    // A definition that cannot be read leaves the description as it was.
  }
  project->SystemLibraries = mcu->GetSystemLibraryFiles();
  FLibraryManager->setUpdatesEnabled(false);
  FLibraryManager->SetMcuInfo(mcu, definition);
  FLibraryManager->RebuildTree(1);
  FLibraryManager->CheckLibraries(project->UsedLibraries, false);
  FLibraryManager->setUpdatesEnabled(true);
  try {
    project->RebuildSymbols();
  } catch (const std::exception&) {
    // The symbols for code insight only.
  }
}

void TMainProjects::WireSettings() {
  TfrmProjectSettings& s = *FSettings;
  connect(s.cbDeviceName, &QComboBox::currentIndexChanged, this, [this] { DeviceChanged(); });
  connect(s.advEdOscillator, &QLineEdit::textEdited, this, [this] { ClockChanged(); });
  connect(s.HTMLrgBuildType, &QButtonGroup::idClicked, this, [this](int index) { BuildTypeClicked(index); });
  connect(s.rgMemoryModel, &QButtonGroup::idClicked, this, [this](int index) {
    if (TProject* project = FActive->Get()) project->SetMemoryModel(index);
  });
}

// Choosing "------------" (no device) puts the project's device back.
void TMainProjects::ValidateDeviceBox() {
  const TProject* project = FActive->Get();
  if (!FSettings->Device().empty() || project == nullptr) return;
  const TProgrammaticChange restoring(FDeviceChanging);
  FSettings->SetDevice(project->DeviceName);
}

void TMainProjects::DeviceChanged() {
  if (FDeviceChanging) return;
  const TProgrammaticChange changing(FDeviceChanging);
  ValidateDeviceBox();
  TProject* project = FActive->Get();
  const std::string name = FSettings->Device();
  if (project == nullptr || name.empty() || SameText(name, project->DeviceName)) return;
  project->SetDeviceName(name);
  try {
    project->Processor().SetMcuName(name);
    project->Processor().LoadMcuDefinition();
  } catch (const std::exception&) {
    // The definition library is made by the next build.
  }
  SetLibraryManagerProject(project);
  FManager->AddFamilyLibraryPath(project);
  if (Hooks.SyncEepromEditor) Hooks.SyncEepromEditor(*project, false);
  FMain.UpdateCaption();
}

// A number typed in MHz becomes the clock in Hz; text that is no number changes nothing.
void TMainProjects::ClockChanged() {
  TProject* project = FActive->Get();
  if (project == nullptr || FDeviceChanging) return;
  bool ok = false;
  const double megahertz = FSettings->advEdOscillator->text().toDouble(&ok);
  if (!ok || !std::isfinite(megahertz) || megahertz < 0 || megahertz >= 1000) return;
  project->SetClock(static_cast<int32_t>(std::trunc(megahertz * 1000000.0)));
}

// The build type also sets the device description's in-circuit-debugger mark, which the build
// passes on.
void TMainProjects::BuildTypeClicked(int index) {
  Check(*FSettings->HTMLrgDebugger, index);
  if (TProject* project = FActive->Get()) project->SetBuildType(index);
}

// The project's own folders in the search paths window, relative to the project folder.
void TMainProjects::SaveDeviceConfig() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  const auto rows = [&](const TStringList& paths) {
    TStringList shown;
    for (int i = 0; i < paths.Count(); ++i) {
      if (!IsCustomSearchPath(paths[i], project->ProjectFolder, FMain.ExeFolder())) continue;
      std::string row = ExtractRelativePath(project->ProjectFolder, paths[i]);
      if (IsRelativePath(row) && !StartsText("../", row)) row = "./" + row;
      shown.Add(row);
    }
    return shown;
  };
  FSearchPaths->ProjectFolder = project->ProjectFolder;
  FSearchPaths->SetPaths(TfrmSearchPaths::pkSources, rows(project->SearchPaths));
  FSearchPaths->SetPaths(TfrmSearchPaths::pkHeaders, rows(project->HeaderPaths));
  FindDeviceDefinition(*project);
}

void TMainProjects::ApplySearchPaths() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  project->SearchPaths.Clear();
  CollectPaths(FSearchPaths->Paths(TfrmSearchPaths::pkSources), project->SearchPaths, project->ProjectFolder);
  project->HeaderPaths.Clear();
  CollectPaths(FSearchPaths->Paths(TfrmSearchPaths::pkHeaders), project->HeaderPaths, project->ProjectFolder);
  project->AddDefaultSearchPaths();
  project->SetModified(true);
}

// A relative row is taken against the project folder (not the current folder, which the project
// tree moves on every press); a folder listed already is skipped.
void TMainProjects::CollectPaths(const TStringList& rows, TStringList& paths,
                                 const std::string& projectFolder) const {
  for (int i = 0; i < rows.Count(); ++i) {
    std::string folder = rows[i];
    if (IsRelativePath(folder)) folder = ExpandFileName(projectFolder + folder);
    folder = IncludeTrailingPathDelimiter(folder);
    if (paths.IndexOf(folder) < 0) paths.AddObject(folder, IntToObject(ObjectToInt(rows.Objects(i))));
  }
}

}  // namespace vel::ide
