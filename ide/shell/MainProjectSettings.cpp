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
#include "ide/common/ProcessorReaders.h"
#include "ide/common/QtText.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/projects/SearchPaths.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/ProgrammaticChange.h"
#include "platform/FileNames.h"
#include "ide/common/WidgetUtils.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel::ide {

// Brings the panels in line with the newly active project; null means that none is active. The
// order matters: the device definition is loaded before the library manager and the settings panel
// are filled from the project. The power and statistics hooks run in both cases and so must accept
// null.
void TMainProjects::ProjectActivated(TProject* project) {
  WaitForProcessorReaders();
  FActive->Activated();
  if (project != nullptr) {
    UpdateProjectManagerCaption();
    // Remembered because the steps up to the library tree can mark the project as modified, though
    // the user has changed nothing.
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
  if (Hooks.PowerOptionsProject) Hooks.PowerOptionsProject(project);
  if (Hooks.StatisticsProject) Hooks.StatisticsProject(project);
  FMain.UpdateCaption();
}

// Returns false only when a debug session is running and the user does not agree to stop it; the
// panels then keep their contents. A null project stops the debugger without asking and returns
// true.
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
    // Held until the end of this block, so that the control changes below count as the program's
    // own and not as the user's.
    const TProgrammaticChange loading(FDeviceChanging);
    const bool modified = project->Modified;
    FSettings->EnableControls(true);
    // The panel takes the clock divided by a million: a Clock of 8000000 is shown as 8.
    FSettings->SetFrequency(static_cast<double>(project->Clock) / 1000000.0);
    CheckButton(*FSettings->HTMLrgBuildType, project->BuildType);
    CheckButton(*FSettings->rgMemoryModel, project->MemoryModel);
    FSettings->SetDevice(project->DeviceName);
    // An empty device after SetDevice means that the panel could not take the project's device;
    // loading still goes on after the message.
    if (FSettings->Device().empty())
      Dialogs().ShowError(
          "File not accessible", "Failed to load device definition",
          "Error occured in attempt to read device definition for \"" + project->DeviceName + "\"");
    // Both lists are only emptied here; SaveDeviceConfig fills them from the project.
    FSearchPaths->SetPaths(TfrmSearchPaths::pkSources, {});
    FSearchPaths->SetPaths(TfrmSearchPaths::pkHeaders, {});
    FSearchPaths->ProjectFolder = project->ProjectFolder;
    SelectDebugger(project->BuildType);
    // Filling the controls must not leave an unchanged project marked as modified, so the earlier
    // state is put back.
    project->SetModified(modified);
    SyncEepromEditor(*project, true);
  }
  FMain.UpdateCaption();
  return accepted;
}

// For the second of three projects the title reads "Project Manager [2/3] - " and the file name.
// An active project that is not in the manager's list gets its name without the position.
void TMainProjects::UpdateProjectManagerCaption() {
  const TProject* active = FManager->ActiveProject();
  std::string caption = "Project Manager";
  if (active != nullptr) {
    const auto& projects = FManager->Projects();
    // The list holds owning pointers, so the search compares addresses; two projects with the same
    // file name stay distinct.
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

// Loads the device definition into the project's MCU description and rebuilds the library tree
// from it. Without a project or a description the library manager is cleared instead.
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
  if (Hooks.SetDeviceAndConfig && FileExists(definition))
    Hooks.SetDeviceAndConfig(project->CfgFileName, definition);
  // Taken after the definition is loaded, because the list comes from the MCU description.
  project->SystemLibraries = mcu->GetSystemLibraryFiles();
  // Repainting is held back while the tree is rebuilt and ticked, so the half-filled state is not
  // shown. The ticks must follow RebuildTree, as they apply to the new tree.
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

// The project's own folders in the search paths window, relative to the project folder.
void TMainProjects::SaveDeviceConfig() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  const auto rows = [&](const TStringList& paths) {
    TStringList shown;
    for (int i = 0; i < paths.Count(); ++i) {
      // Only the project's custom folders become rows; ApplySearchPaths adds the default ones
      // again.
      if (!IsCustomSearchPath(paths[i], project->ProjectFolder, FMain.ExeFolder())) continue;
      std::string row = ExtractRelativePath(project->ProjectFolder, paths[i]);
      // A folder below the project gets a leading "./", so "lib/" becomes "./lib/". "../common/"
      // and absolute paths stay as they are.
      if (IsRelativePath(row) && !StartsText("../", row)) row = "./" + row;
      shown.Add(row);
    }
    return shown;
  };
  FSearchPaths->ProjectFolder = project->ProjectFolder;
  FSearchPaths->SetPaths(TfrmSearchPaths::pkSources, rows(project->SearchPaths));
  FSearchPaths->SetPaths(TfrmSearchPaths::pkHeaders, rows(project->HeaderPaths));
  const std::string definition = FindDeviceDefinition(*project);
  if (Hooks.SetDeviceAndConfig) Hooks.SetDeviceAndConfig(project->CfgFileName, definition);
}

// Takes the window's rows back into the project, the reverse of SaveDeviceConfig. Clearing a list
// also drops its default folders, which is why AddDefaultSearchPaths must follow.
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
    // The project folder must end with a delimiter, as the row is joined directly to it:
    // "/work/demo/" and "./lib" give "/work/demo/lib".
    if (IsRelativePath(folder)) folder = ExpandFileName(projectFolder + folder);
    // The delimiter is added before the lookup, so that "lib" and "lib/" count as the same folder.
    folder = IncludeTrailingPathDelimiter(folder);
    // The number attached to the row goes with the folder into the project's list; for a
    // duplicate, the first row's number stays.
    if (paths.IndexOf(folder) < 0) paths.AddObject(folder, IntToObject(ObjectToInt(rows.Objects(i))));
  }
}

}  // namespace vel::ide
