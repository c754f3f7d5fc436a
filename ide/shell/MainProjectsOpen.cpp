// Opening projects and project groups: a project file with the files it had open, the open
// dialog's choice, a group file, a project added to the group, saving the group and the New
// Project Wizard's hand-over.
#include <QApplication>
#include <QDockWidget>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/WaitCursor.h"
#include "ide/projects/ProjectGroupFile.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The project manager disabled and the main window marked while a group opens.
class TGroupOpening {
 public:
  TGroupOpening(TfrmMain& main, QWidget& manager) : FMain(main), FManager(manager) {
    FManager.setEnabled(false);
    FMain.OpeningProjectGroup = true;
  }
  // Runs on every way out of OpenProjectGroup, the early returns included. It enables and clears
  // without remembering the earlier state, so two of these must not be alive at once: the inner
  // one would end the marking for the outer.
  ~TGroupOpening() {
    FManager.setEnabled(true);
    FMain.OpeningProjectGroup = false;
  }
  TGroupOpening(const TGroupOpening&) = delete;
  TGroupOpening& operator=(const TGroupOpening&) = delete;

 private:
  TfrmMain& FMain;
  QWidget& FManager;
};

TProject* FindOpenProject(const TfrmProjectManager& manager, const std::string& fileName) {
  for (const auto& project : manager.Projects())
    if (SameFileName(project->ProjectFileName, fileName)) return project.get();
  return nullptr;
}

}  // namespace

// Opens a project, or hands a .vrsc source to the editors. A project already open is only made
// active and not read again, so its unsaved changes stay. The lookup therefore comes before
// CloseProjectGroup, which would close that very project. The result 0 is also given when the user
// keeps a project open while the others close; a caller that needs the project looks it up by
// name, as OpenProjectGroup does.
int TMainProjects::OpenProject(const std::string& fileName, const TOpenProjectFlags& flags) {
  TWaitCursor wait;
  if (SameText(ExtractFileExt(fileName), ".vrsc")) return FFiles.OpenFile(fileName);
  const std::string full = FileExists(fileName) ? ResolvePathCase(ExpandFileName(fileName)) : fileName;
  if (TProject* open = FindOpenProject(*FManager, full)) {
    if (open != FManager->ActiveProject()) FManager->SetActiveProject(open);
    return 0;
  }
  if (flags.CloseOthers && CloseProjectGroup() != 0) return 0;
  // What a killed save left beside the project's files goes before the project is read.
  RemoveStaleTempFiles(ExtractFilePath(full));
  const int result = OpenProjectFile(full, flags);
  if (result == 0) {
    const TProject* opened = FindOpenProject(*FManager, full);
    if (TProject* active = FManager->ActiveProject()) {
      ActivateEditorOfFiles(active->ActiveTab, active->Sources);
      active->SetModified(false);
    }
    if (opened != nullptr) FFiles.CurrentFolder = opened->ProjectFolder;
  }
  // From here on the steps run after a failed load too: OpenProjectFile shows the progress window
  // but leaves closing it to this method.
  FMain.UpdateCaption();
  FProgress->close();
  FSettings->EnableControls(FManager->ActiveProject() != nullptr);
  UpdateProjectManagerCaption();
  return result;
}

// A project with a designer file is opened by the designer alone: a save without it would
// write the project without its design.
bool TMainProjects::RefuseDesignerProject(const TProject& project) {
  if (project.DesignerFiles.Count() == 0) return false;
  const std::string designer = project.DesignerFiles[0];
  if (!FileExists(designer)) {
    Dialogs().ShowError("Cannot find .vistel file.",
                        ExtractFileName(designer) + " associated with " +
                            ExtractFileName(project.ProjectFileName) + " project cannot be found.",
                        "IDE cannot locate .vistel file specified in project file.");
    return true;
  }
  // With this hook set the project passes, and OpenProjectFile then calls the hook without testing
  // it again.
  if (Hooks.LoadDesignerProject) return false;
  Dialogs().ShowError("Cannot open designer project",
                      "Project \"" + ExtractFileName(project.ProjectFileName) +
                          "\" uses the designer file \"" + ExtractFileName(designer) +
                          "\", which this IDE cannot open.",
                      "The project is left as it is on disk, with its design.");
  return true;
}

// Loads a project and gives it to the manager: 0 when it is open, 1 when not. Until AddProject the
// local pointer owns it, so every early return frees it before the manager knows it. When the
// import hook returns true, the project read here is dropped and the manager is asked whether a
// project of that name is open; flags.Imported keeps an imported project from entering the import
// again.
int TMainProjects::OpenProjectFile(const std::string& fileName, const TOpenProjectFlags& flags) {
  auto project = std::make_unique<TProject>();
  project->Processor().ProgramFolder = FMain.ExeFolder();
  if (project->LoadFromFile(fileName) == nullptr) {
    Dialogs().ShowError("Cannot open project", "File \"" + fileName + "\" could not be opened.",
                        "It does not exist or cannot be read as a project.");
    return 1;
  }
  if (RefuseDesignerProject(*project)) return 1;
  const bool designer = project->DesignerFiles.Count() > 0;
  // An old design opens only through its import, which opens the converted project.
  if (designer && !flags.Imported && Hooks.ImportOldDesign &&
      Hooks.ImportOldDesign(ResolvePathCase(project->DesignerFiles[0]), flags.AskBeforeImport))
    return FindOpenProject(*FManager, fileName) != nullptr ? 0 : 1;
  if (designer && !(project = Hooks.LoadDesignerProject(fileName))) return 1;
  if (!FImportInProgress) FProgress->show();
  // Taken before the move: the object itself stays where it is on the heap, so the reference holds
  // although the local pointer is empty afterwards.
  TProject& opened = *project;
  FManager->AddProject(std::move(project), flags.Activate);
  if (&opened == FManager->ActiveProject()) SaveDeviceConfig();
  if (Hooks.ProjectFolderOpened) Hooks.ProjectFolderOpened(opened.ProjectFolder);
  if (designer && Hooks.DesignerProjectOpened) Hooks.DesignerProjectOpened(opened);
  OpenProjectFiles(opened);
  // OpenProjectFiles may have removed, replaced or added entries in OpenedFiles. That alone must
  // not make QueryCloseProject ask for a save.
  opened.SetModified(false);
  if (&opened == FManager->ActiveProject() && Hooks.ShowImagePreview) {
    const bool preview = opened.ActiveImageIndex >= 0 && opened.ActiveImageIndex < opened.Images.Count();
    Hooks.ShowImagePreview(preview ? opened.Images[opened.ActiveImageIndex] : std::string());
  }
  return 0;
}

// The files the project had open, found through its folders (an entry found elsewhere takes the
// name found; one found nowhere goes); without any, the unit named after the project, else its
// first source.
void TMainProjects::OpenProjectFiles(TProject& project) {
  // A copy, because the loop removes and replaces entries of OpenedFiles while it runs.
  std::vector<std::string> listed;
  for (int i = 0; i < project.OpenedFiles.Count(); ++i) listed.push_back(project.OpenedFiles[i]);
  for (const std::string& name : listed) {
    std::string found = name;
    // FindFile writes the place it found into its argument; name keeps the entry as listed, which
    // is the key for removing or replacing it.
    if (!project.FindFile(found, false)) {
      project.RemoveOpenedFile(name);
      continue;
    }
    if (!SameFileName(found, name)) ReplaceFileInList(&project.OpenedFiles, name, found);
    FFiles.OpenFile(found);
  }
  // Counted after the loop, so a project whose listed files have all gone gets the fallback as
  // well. For Blink.vrprj that is Blink.vrsc beside it if it exists, otherwise Sources[0] if that
  // exists, otherwise nothing.
  if (project.OpenedFiles.Count() > 0) return;
  const std::string unit = ChangeFileExt(project.ProjectFileName, ".vrsc");
  std::string first = project.Sources.Count() > 0 ? project.Sources[0] : std::string();
  const std::string file = FileExists(unit)                      ? ResolvePathCase(unit)
                           : !first.empty() && FileExists(first) ? ResolvePathCase(first)
                                                                 : std::string();
  if (file.empty()) return;
  FFiles.OpenFile(file);
  // Opening the file may already have listed it; the test keeps it from being entered twice.
  if (project.OpenedFiles.IndexOf(file) < 0)
    project.AddFileEntry(project.OpenedFiles, file, false, 0, -1, false);
}

// QueryCloseProject takes a closed project out of the list, so the front is a new project each
// round and the loop ends. It is told not to activate a next project, as that one would be closed
// right after. On a refusal the projects closed before it stay closed.
bool TMainProjects::CloseEveryProject() {
  while (!FManager->Projects().empty())
    if (QueryCloseProject(FManager->Projects().front().get(), false) != 0) return false;
  return true;
}

int TMainProjects::ChooseAndOpenProject() {
  TWaitCursor wait;
  TFileDialogSetup setup;
  setup.Filter = OpenDialogFilter;
  setup.FilterIndex = 2;
  setup.InitialFolder = FFiles.CurrentFolder;
  setup.DefaultExtension = "*.vrsc";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen || chosen->FileNames.empty()) return 0;
  const std::string& fileName = chosen->FileNames.front();
  int result = 0;
  if (TProject* open = FindOpenProject(*FManager, fileName)) {
    FManager->SetActiveProject(open);
  } else if (SameText(ExtractFileExt(fileName), ".vrsc")) {
    result = FFiles.OpenFile(fileName);
  } else if (SameText(ExtractFileExt(fileName), ".vrgroup")) {
    result = OpenProjectGroup(fileName);
  } else {
    if (!CloseEveryProject()) return 1;
    result = OpenProject(fileName);
  }
  FMain.UpdateCaption();
  return result;
}

// The group's index names an entry of the file: when that entry's project did not open, no
// project is made active.
int TMainProjects::OpenProjectGroup(const std::string& groupFile) {
  TGroupOpening opening(FMain, *FManager);
  if (!CloseEveryProject()) return 1;
  // An editor kept open stops the closing of the others, not the opening.
  while (!FFiles.Editors().empty() &&
         FFiles.QueryCloseEditor(FFiles.Editors().front().Editor, true) == crClosed) {
  }
  FFiles.ClearSaveAnswers();
  TProjectGroup group;
  if (!FileExists(groupFile) || !ReadProjectGroup(groupFile, group)) {
    Dialogs().ShowError("Cannot open project group", "File \"" + groupFile + "\" could not be read.", "");
    return 1;
  }
  int result = 0;
  // One slot per entry of the file, null for an entry that did not open, so ActiveIndex still
  // fits. With three entries, the second missing, and ActiveIndex 2, the slots are project, null,
  // project, and the third becomes active; a list of the opened projects alone would have nothing
  // at 2.
  std::vector<TProject*> opened(group.Projects.size(), nullptr);
  TOpenProjectFlags flags;
  // CloseOthers must be off, or each project would close the ones opened before it. Activate is
  // off because the group's index picks the active project after the loop.
  flags.CloseOthers = flags.HideEditors = flags.Activate = false;
  std::string missing;
  for (std::size_t i = 0; i < group.Projects.size(); ++i) {
    const std::string& name = group.Projects[i];
    if (name.empty()) continue;
    if (!FileExists(name)) {
      missing += "\n" + name;
      continue;
    }
    const std::string file = ResolvePathCase(name);
    result = OpenProject(file, flags);
    if (result == 0) opened[i] = FindOpenProject(*FManager, file);
  }
  if (!missing.empty())
    Dialogs().ShowError("Cannot open every project of the group",
                        "Project files of \"" + groupFile + "\" are missing:" + missing, "");
  const int32_t index = group.ActiveIndex;
  if (index >= 0 && static_cast<std::size_t>(index) < opened.size() &&
      opened[static_cast<std::size_t>(index)])
    FManager->SetActiveProject(opened[static_cast<std::size_t>(index)]);
  AddRecentProject(ResolvePathCase(groupFile));
  FManager->GroupFileName = ResolvePathCase(groupFile);
  FManager->GroupModified = false;
  UpdateProjectManagerCaption();
  return result;
}

int TMainProjects::SaveProjectGroupFile() {
  if (!FManager->SaveProjectGroup()) return 1;
  if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
  return 0;
}

// A project that is already open is left as it is, and a file other than .vrprj is just passed to
// the editors; neither marks the group as modified. Cancelling the dialog gives 0, like success.
int TMainProjects::AddProjectToGroup() {
  TFileDialogSetup setup;
  setup.Filter = OpenDialogFilter;
  setup.FilterIndex = 2;
  setup.InitialFolder = FFiles.CurrentFolder;
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen || chosen->FileNames.empty()) return 0;
  const std::string& fileName = chosen->FileNames.front();
  if (FindOpenProject(*FManager, fileName) != nullptr) return 0;
  if (!SameText(ExtractFileExt(fileName), ".vrprj")) return FFiles.OpenFile(fileName);
  TOpenProjectFlags flags;
  flags.CloseOthers = false;
  const int result = OpenProject(fileName, flags);
  if (result == 0) FManager->GroupModified = true;
  return result;
}

// Takes ownership; a null project is ignored. The project counts as modified from the start, so
// closing it asks for a save.
void TMainProjects::ProjectCreated(std::unique_ptr<TProject> owned, bool editProject) {
  if (!owned) return;
  TProject& project = *owned;
  project.Processor().ProgramFolder = FMain.ExeFolder();
  FManager->AddProject(std::move(owned), true);
  project.SetModified(true);
  if (editProject) EditProject(true);
  if (FManager->Projects().size() > 1) FManager->GroupModified = true;
  if (DirectoryExists(project.ProjectFolder)) {
    // With the error code the call does not throw when the folder cannot be entered; the working
    // folder, which the whole process shares, then stays as it was.
    std::error_code ignored;
    std::filesystem::current_path(ResolvePathCase(project.ProjectFolder), ignored);
    FFiles.CurrentFolder = project.ProjectFolder;
  }
  FSettings->EnableControls(true);
  LoadProjectSettings(&project);
  if (FManager->Main.SaveConfigWords && DirectoryExists(project.ProjectFolder) && !FileExists(project.CfgFileName))
    FManager->Main.SaveConfigWords(project);
  FProgress->close();
  FMain.UpdateCaption();
  if (Hooks.NewProjectCreated) Hooks.NewProjectCreated(project);
}

}  // namespace vel::ide
