// The main window's work on project folders: the project explorer that browses them for
// projects, and the export and the clean-up of the active project's folder.
#include <QDockWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/projects/CleanProjectFolder.h"
#include "ide/projects/ExportProject.h"
#include "ide/projects/ProjectExplorer.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

TProjectExplorerHooks TMainProjects::ExplorerHooks() {
  TProjectExplorerHooks h;
  h.OpenProject = [this](const std::string& projectFile) { OpenProject(projectFile); };
  h.AddProject = [this](const std::string& projectFile, bool activate) {
    TOpenProjectFlags flags;
    flags.CloseOthers = false;
    flags.Activate = activate;
    OpenProject(projectFile, flags);
  };
  h.HasActiveProject = [this] { return FActive->Get() != nullptr; };
  h.ProjectActivated = [this] { ProjectActivated(FActive->Get()); };
  h.GroupModified = [this] {
    FManager->GroupModified = true;
    FManagerDock->show();
    FManagerDock->raise();
  };
  return h;
}

void TMainProjects::ExportProject() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  TExportProjectHooks hooks;
  hooks.ActiveProjectFile = [this] {
    const TProject* active = FActive->Get();
    return active == nullptr ? std::string() : active->ProjectFileName;
  };
  hooks.SaveActiveProject = [this] {
    if (TProject* active = FActive->Get()) FManager->SaveProject(*active);
  };
  hooks.SaveProject = [this](TProject& copy) { return FManager->SaveProject(copy); };
  TfrmExportProject window(std::move(hooks), &FMain);
  window.exec();
}

// The deleted files leave the project's lists; its node shows what is left.
void TMainProjects::CleanProjectFolder() {
  TProject* project = FActive->Get();
  if (project == nullptr) return;
  {
    TfrmCleanProjectFolder window(project, &FMain);
    window.exec();
  }
  if (FActive->Get() == project) FManager->RefreshProjectNode(*project, {});
}

}  // namespace vel::ide
