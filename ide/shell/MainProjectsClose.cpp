// Closing and saving projects: one project with its save questions and editors, the group, the
// "Close Project" command, the active project, "Save Project" and "Save Project As". A save
// that fails or is cancelled after the user asked for it keeps the project open.
#include <QDockWidget>
#include <QTreeWidget>

#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/ProcessorReaders.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/projects/ProjectPaths.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/StringList.h"

namespace vel::ide {

namespace {

constexpr int crProjectKept = 1;
constexpr int crEditorKept = 2;

}  // namespace

// A running build works on the active project and keeps the event loop going: no project is
// freed under it.
int TMainProjects::QueryCloseProject(TProject* project, bool activateNext) {
  if (project == nullptr) return 0;
  if (FMain.Building) return crProjectKept;
  if (project->Modified) {
    const int answer = Dialogs().AskSave(
        "Save Project", "Save Project",
        "Do you want to save changes to project \"" + ExtractFileName(project->ProjectFileName) + "\"?");
    if (answer == mrCancel) return crProjectKept;
    if (answer == mrYes) {
      if (FManager->ActiveProject() == nullptr) FManager->SetActiveProject(project);
      if (project == FManager->ActiveProject()) FLibraryManager->ApplyToProject(project);
      if (!SaveActiveProjectAll(*project)) return crProjectKept;
    }
  }
  // The code on disk follows the design on disk: a reopened project no longer knows it changed.
  if (!project->Modified && Hooks.SaveChangedDesignCode && !Hooks.SaveChangedDesignCode(*project))
    return crProjectKept;
  if (Hooks.StopDebugger) Hooks.StopDebugger();
  if (CloseProjectEditors(*project) != 0) return crEditorKept;
  SetLastProject(project->ProjectFileName);
  FMain.BuildStatus().ClearMessages();
  AddRecentProject(project->ProjectFileName);
  WaitForProcessorReaders();
  FManager->CloseProject(project, activateNext);
  if (FManager->Projects().empty()) ProjectClosed();
  if (FManager->ActiveProject() == nullptr) FSettings->EnableControls(false);
  return 0;
}

// The project's files open in editors close with their save question; 2 when the user kept one.
int TMainProjects::CloseProjectEditors(TProject& project) {
  std::vector<std::string> listed;
  for (int i = 0; i < project.OpenedFiles.Count(); ++i) listed.push_back(project.OpenedFiles[i]);
  for (const std::string& name : listed) {
    std::string path = name;
    if (ExtractFilePath(path).empty() && !FindFileInSearchPaths(project, path)) path.clear();
    TfrmEditor* editor = path.empty() ? nullptr : FFiles.FindEditor(path);
    if (editor != nullptr && FFiles.QueryCloseEditor(editor, true) == crCancelled) return crEditorKept;
    if (project.OpenedFiles.IndexOf(name) >= 0) project.RemoveOpenedFile(name);
  }
  return 0;
}

// The last project went: nothing is left of it in the windows that follow the active project.
void TMainProjects::ProjectClosed() {
  FManager->GroupModified = false;
  if (Hooks.ShowImagePreview) Hooks.ShowImagePreview("");
  FLibraryManager->SetMcuInfo(nullptr, {});
}

void TMainProjects::SetLastProject(const std::string& fileName) {
  LastProject = fileName.empty() ? std::string() : ExtractRelativePath(FMain.ExeFolder(), fileName);
}

int TMainProjects::CloseProjectGroup() {
  if (FManager->GroupModified) {
    const std::string name = FManager->GroupFileName.empty() ? "" : ExtractFileName(FManager->GroupFileName);
    const int answer = Dialogs().AskSave("Save Project Group", "Save Project Group",
                                         "Do you want to save changes to project group \"" + name + "\"?");
    if (answer == mrCancel) return crEditorKept;
    // A group that was to be saved and was not stays open.
    if (answer == mrYes && SaveProjectGroupFile() != 0) return crEditorKept;
  }
  const bool several = FManager->Projects().size() > 1;
  const std::string groupFile = FManager->GroupFileName;
  while (!FManager->Projects().empty())
    if (const int result = QueryCloseProject(FManager->Projects().front().get(), false); result != 0)
      return result;
  SetLastProject(several ? groupFile : std::string());
  FManager->GroupFileName.clear();
  UpdateProjectManagerCaption();
  return 0;
}

void TMainProjects::CloseProject(TProject* project) {
  if (project == nullptr) {
    QTreeWidgetItem* item = FManager->Tree()->currentItem();
    while (item != nullptr && item->parent() != nullptr) item = item->parent();
    if (const TProjectNode* root = TProjectNode::Of(item)) project = root->Project;
  }
  if (project != nullptr) {
    if (FManager->Projects().size() > 1) FManager->GroupModified = true;
    if (QueryCloseProject(project, true) == 0) {
      FFiles.ClearSaveAnswers();
      RebuildRecentMenus();
      if (Hooks.EmptyBookmarks) Hooks.EmptyBookmarks();
      if (Hooks.EmptyBreakpoints) Hooks.EmptyBreakpoints();
      if (Hooks.FreeNavigationHistory) Hooks.FreeNavigationHistory();
    }
  }
  UpdateProjectManagerCaption();
  FMain.UpdateCaption();
}

int TMainProjects::CloseActiveProject() {
  const int result = QueryCloseProject(FManager->ActiveProject(), true);
  if (result == 0) {
    if (Hooks.EmptyBookmarks) Hooks.EmptyBookmarks();
    if (Hooks.EmptyBreakpoints) Hooks.EmptyBreakpoints();
    if (Hooks.FreeNavigationHistory) Hooks.FreeNavigationHistory();
  }
  UpdateProjectManagerCaption();
  FMain.UpdateCaption();
  return result;
}

// Every modified editor, then the project; false when something was not saved.
bool TMainProjects::SaveActiveProjectAll(TProject& project) {
  if (!FFiles.SaveAllFiles()) return false;
  if (!FManager->SaveProject(project)) return false;
  TIDEUtils::SaveCheckedNodes(FLibraryManager->Tree(), &project.LibExpandedNodes, false);
  return true;
}

bool TMainProjects::RefreshLibraryManager(TProject& project) {
  if (&project == FManager->ActiveProject()) FLibraryManager->ApplyToProject(&project);
  return SaveActiveProjectAll(project);
}

void TMainProjects::SaveProjectAs() {
  TProject* project = FManager->ActiveProject();
  if (project == nullptr) return;
  FLibraryManager->ApplyToProject(project);
  TFileDialogSetup setup;
  setup.Filter = "Velloran Project (*.vrprj)|*.vrprj";
  setup.FileName = ExtractFileName(project->ProjectFileName);
  setup.InitialFolder = project->ProjectFolder;
  setup.DefaultExtension = "*.vrprj";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  if (!chosen || chosen->FileNames.empty()) return;
  std::string fileName = ExpandFileName(chosen->FileNames.front());
  if (ExtractFileExt(fileName).empty()) fileName += ".vrprj";
  if (SameFileName(fileName, project->ProjectFileName)) {
    RefreshLibraryManager(*project);
    return;
  }
  TStringList failed;
  const std::unique_ptr<TProject> copy = project->SaveAsCopy(fileName, FMain.ExeFolder(), failed);
  if (copy == nullptr || !copy->SaveToFile(fileName)) {
    Dialogs().ShowError("Cannot save project", "File \"" + fileName + "\" could not be written.",
                        "The project stays as it was.");
    return;
  }
  if (failed.Count() > 0) {
    std::string files;
    for (int i = 0; i < failed.Count(); ++i) files += "\n" + failed[i];
    Dialogs().ShowError("Files not copied",
                        "Some files of the project could not be copied beside the new project.",
                        "They are still listed and stay where they were:" + files);
  }
  if (CloseActiveProject() != 0) return;
  if (OpenProject(fileName) == 0) LoadEepromDump(*copy);
}

}  // namespace vel::ide
