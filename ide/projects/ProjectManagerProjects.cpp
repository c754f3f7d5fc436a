// The project manager's projects: opening, attaching, activating, closing and saving them, and
// the check for outside changes of the active project's file.
#include <QAction>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/projects/ProjectPaths.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

// Designer holds optional callbacks. With this one unset no project has a designer part, so the
// Leaving, Closing, Saving and Saved calls are skipped and Activated gets nullptr.
bool TfrmProjectManager::HasDesignerPart(const TProject& project) const {
  return Designer.HasDesignerPart && Designer.HasDesignerPart(project);
}

// Compares addresses, not file names. The result is nullptr when no top-level node belongs to this
// very object, so callers test it; the `delete` in CloseProject accepts nullptr.
TProjectNode* TfrmProjectManager::ProjectNode(const TProject& project) const {
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    if (TProjectNode* node = TProjectNode::Of(FTree->topLevelItem(i));
        node != nullptr && node->Project == &project)
      return node;
  return nullptr;
}

bool TfrmProjectManager::IsProjectOpen(std::string_view projectFile) const {
  return std::ranges::any_of(FProjects,
                             [&](const auto& p) { return SameFileName(p->ProjectFileName, projectFile); });
}

// A project that is already open is returned as it stands, without reading its file again. After a
// failed load the result is nullptr and the new object is destroyed by its unique_ptr. FProjects
// owns the returned project, so the pointer is good until CloseProject.
TProject* TfrmProjectManager::OpenProject(std::string_view fileName, bool activate) {
  // Expanded first, so that a relative name finds a project opened under its full name.
  const std::string full = ExpandFileName(fileName);
  for (const auto& open : FProjects) {
    if (!SameFileName(open->ProjectFileName, full)) continue;
    if (activate) SetActiveProject(open.get());
    return open.get();
  }
  auto project = std::make_unique<TProject>();
  project->Processor().ProgramFolder = FProgramFolder;
  if (project->LoadFromFile(full) == nullptr) return nullptr;
  // Taken before the move, which leaves `project` empty.
  TProject* result = project.get();
  AddProject(std::move(project), activate);
  return result;
}

// Takes ownership and returns 0 only when it went on to activate the project. A 1 is no sign of
// failure: it also stands for a project that was added but not activated. The callbacks are set
// before the node is filled, so a change reported from then on finds them in place.
int TfrmProjectManager::AddProject(std::unique_ptr<TProject> owned, bool activate) {
  if (!owned) return 1;
  TProject& project = *owned;
  project.Processor().ProgramFolder = FProgramFolder;
  project.EditorTexts = Main.EditorTexts;
  if (Main.BindInterruptAssistant) Main.BindInterruptAssistant(project);
  project.OnWriteFailed = [](const std::string& fileName, const std::string& why) {
    Dialogs().ShowError("Cannot save file", "File \"" + fileName + "\" could not be written: " + why + ".",
                        "The file on disk was left as it was.");
  };
  if (OnEepromChange) project.OnEepromChange = OnEepromChange;
  // The handler keeps `this`, so the project must not outlive the manager.
  project.OnChange = [this](TProject& changed, const std::string& fileName) {
    RefreshProjectNode(changed, fileName);
  };
  if (std::ranges::none_of(FProjects, [&](const auto& p) { return p.get() == &project; }))
    FProjects.push_back(std::move(owned));

  bool shown = false;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
    const TProjectNode* node = TProjectNode::Of(FTree->topLevelItem(i));
    shown =
        shown || (node != nullptr && SameFileName(node->Project->ProjectFileName, project.ProjectFileName));
  }
  if (!shown) {
    auto* node = new TProjectNode(TProjectNode::TKind::Project, &project, project.ShortName, ProjectImage);
    node->setData(0, NodeDataTextRole, ToQ(project.ProjectFileName));
    FTree->addTopLevelItem(node);
    FillProjectNode(*node, {});
    // Done after filling the node, so that a newly listed project starts out unmodified.
    project.SetModified(false);
    // Only a tree without a current item gets one, so adding a project does not move the user's
    // selection.
    if (FTree->currentItem() == nullptr) FTree->setCurrentItem(node);
  }
  if (!activate) return 1;
  SetActiveProject(&project);
  return 0;
}

void TfrmProjectManager::SetBuildEnabled(bool enabled) {
  for (QAction* action : {FBuild, FBuildAll})
    if (action != nullptr) action->setEnabled(enabled);
}

void TfrmProjectManager::RepaintProjectNodes() {
  for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = FTree->topLevelItem(i);
    const TProjectNode* node = TProjectNode::Of(item);
    QFont font = item->font(0);
    font.setBold(node != nullptr && node->Project == FActiveProject);
    item->setFont(0, font);
  }
}

// Allows a refusal, but Activate asks for one only when `project` is nullptr; a switch to another
// project goes through unasked.
void TfrmProjectManager::SetActiveProject(TProject* project) {
  Activate(project, true);
}

// Only a change that `mayRefuse` lets the main window keep its active project; a project being
// closed leaves whatever the answer.
void TfrmProjectManager::Activate(TProject* project, bool mayRefuse) {
  if (project == FActiveProject) return;
  if (Main.SetExternalChangeTimer) Main.SetExternalChangeTimer(project != nullptr);
  // The callbacks below run while the switch is half done. As long as this flag is set,
  // CheckExternalChange returns at once.
  FBusy = true;
  SetBuildEnabled(false);
  if (project == nullptr && OnBeforeDeactivate) {
    bool allowed = true;
    // FActiveProject cannot be nullptr here, because the early return has dealt with nullptr
    // replacing nullptr. With `mayRefuse` false the callback still runs, but its answer has no
    // effect.
    OnBeforeDeactivate(FActiveProject, allowed);
    if (!allowed && mayRefuse) {
      // A refusal takes back the steps done so far; FActiveProject has not been touched yet.
      if (Main.SetExternalChangeTimer) Main.SetExternalChangeTimer(true);
      SetBuildEnabled(true);
      FBusy = false;
      return;
    }
  }
  // Another project taking over writes the outgoing design first: the designer reloads from files.
  if (mayRefuse && project != nullptr && FActiveProject != nullptr && HasDesignerPart(*FActiveProject) &&
      Designer.Leaving)
    Designer.Leaving(*FActiveProject);
  // Must come before the assignment below, while FActiveProject still names the outgoing project.
  if (FActiveProject != nullptr && Main.DetachIdentifierChecker)
    Main.DetachIdentifierChecker(*FActiveProject);
  FActiveProject = project;
  if (project != nullptr) {
    project->Processor().ResetLibraries();
    if (Main.LoadPowerSettings) Main.LoadPowerSettings(*project);
  }
  // Needs the new FActiveProject, since the node that matches it is the one shown in bold.
  RepaintProjectNodes();
  if (OnActiveProjectChanged) OnActiveProjectChanged(project);
  AddFamilyLibraryPath(project);
  SetBuildEnabled(true);
  FBusy = false;
  // Runs with the busy flag cleared and the build actions enabled again.
  if (FActiveProject != nullptr) FinishActivation(*FActiveProject);
}

void TfrmProjectManager::FinishActivation(TProject& project) {
  project.UpdateUnitList();
  if (Main.ActivateEditorOfFiles) Main.ActivateEditorOfFiles(project.ActiveTab, project.Sources);
  if (Main.RefreshInterruptAssistant) Main.RefreshInterruptAssistant();
  ShowActiveImage(project);
  if (Designer.Activated) Designer.Activated(HasDesignerPart(project) ? &project : nullptr);
  if (TProjectNode* node = ProjectNode(project); node != nullptr && !node->isExpanded())
    node->setExpanded(true);
  // Changes the working folder of the whole process, so relative file names resolve against the
  // project's folder from here on. With the error code a failed change does not throw, and the
  // former folder stays.
  if (DirectoryExists(project.ProjectFolder)) {
    std::error_code ignored;
    std::filesystem::current_path(ResolvePathCase(project.ProjectFolder), ignored);
  }
}

// The index is clamped first: 3 with two images becomes 1, and with no images it becomes -1, which
// sends an empty name to the preview. If the chosen image's file is missing, the preview is left
// as it was.
void TfrmProjectManager::ShowActiveImage(TProject& project) {
  if (!Main.ShowImagePreview) return;
  if (project.ActiveImageIndex >= project.Images.Count())
    project.ActiveImageIndex = project.Images.Count() - 1;
  if (project.ActiveImageIndex < 0) {
    Main.ShowImagePreview("");
    return;
  }
  const std::string& image = project.Images[project.ActiveImageIndex];
  if (FileExists(image)) Main.ShowImagePreview(ResolvePathCase(image));
}

// True means that there was no project, false that the paths were brought up to date. The `ide::`
// prefix is needed, since inside the class the plain name finds this member.
bool TfrmProjectManager::AddFamilyLibraryPath(TProject* project) {
  if (project == nullptr) return true;
  ide::AddFamilyLibraryPath(*project, FProgramFolder);
  return false;
}

void TfrmProjectManager::CloseProject(TProject* project, bool activateNext) {
  const auto found = std::ranges::find_if(FProjects, [&](const auto& p) { return p.get() == project; });
  if (found == FProjects.end()) return;
  // Out of the list but alive until the method returns, because the designer, the node lookup and
  // Activate still use the object. With the entry erased, front() below is one of the remaining
  // projects.
  std::unique_ptr<TProject> owned = std::move(*found);
  FProjects.erase(found);
  // If a callback throws, the handler clears FActiveProject where it still names this project,
  // which is about to be destroyed.
  try {
    if (HasDesignerPart(*project) && Designer.Closing) Designer.Closing(*project);
    // Deleting the item also removes it and its children from the tree. It goes before the project
    // does, as the nodes hold plain pointers to it.
    delete ProjectNode(*project);
    // Closing another project leaves the active one as it is.
    if (FProjects.empty() || (FActiveProject == project && !activateNext)) {
      // With `activateNext` false no project is active afterwards, even if others are open;
      // CheckExternalChange uses this to reload a file without activating another project in
      // between.
      Activate(nullptr, false);
    } else if (FActiveProject == project) {
      Activate(FProjects.front().get(), false);
      if (FTree->currentItem() == nullptr && FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    }
  } catch (...) {
    // A failing part of the project never keeps it open.
    if (FActiveProject == project) FActiveProject = nullptr;
  }
}

// The steps before SaveToFile bring the project up to date, so that the file gets the current
// state. Those after it run only once the file is written: a failed save leaves breakpoints,
// bookmarks, node colours and ProjectSaved alone.
bool TfrmProjectManager::SaveProject(TProject& project) {
  if (!DirectoryExists(project.ProjectFolder)) {
    Dialogs().ShowError("Error saving project", "Can not save project file. Specified path does not exists.",
                        "");
    return false;
  }
  if (Main.SaveConfigWords) Main.SaveConfigWords(project);
  SaveExpandedNodes(project);
  if (Main.ApplySearchPaths) Main.ApplySearchPaths(project);
  if (HasDesignerPart(project) && Designer.Saving) Designer.Saving(project);
  if (!project.SaveToFile(project.ProjectFileName)) {
    // A failure of the project's other files was told where it happened.
    if (!project.SaveFailure.empty()) Dialogs().ShowError("Error saving project", project.SaveFailure, "");
    return false;
  }
  if (HasDesignerPart(project) && Designer.Saved) Designer.Saved(project);
  if (Main.SaveBreakpoints) Main.SaveBreakpoints(project, ChangeFileExt(project.ProjectFileName, ".brk"));
  if (Main.SaveBookmarks) Main.SaveBookmarks(project, ChangeFileExt(project.ProjectFileName, ".bmk"));
  // New files lose their blue colour; missing ones stay red.
  if (TProjectNode* root = ProjectNode(project))
    ForEachNodeBelow(*root, [](TProjectNode& node) {
      if (node.ColourState() == TProjectNode::New) node.SetColourState(TProjectNode::Normal);
    });
  ProjectSaved = true;
  return true;
}

void TfrmProjectManager::SaveExpandedNodes(TProject& project) {
  TIDEUtils::SaveCheckedNodes(FTree, &project.ExpandedNodes, false);
}

void TfrmProjectManager::CheckExternalChange() {
  TProject* project = FActiveProject;
  if (project == nullptr || FBusy || ExternalChangeMode != 0) return;
  const int32_t stored = project->FileDate;
  const int32_t age = FileAge(project->ProjectFileName);
  // 0 and -1 count as no known date, so such a project is never asked about.
  if (stored == 0 || stored == -1 || age == stored) return;
  // Keeps a further check from asking again while the dialog is open.
  FBusy = true;
  const int answer = Dialogs().AskAddRemove(
      "File \"" + project->ShortName + "\" has changed",
      "File \"" + project->ProjectFileName + "\" has changed externally.\nDo you want to load new content?",
      "Choose \"Yes\" to load new file content. Existing content will be lost.\n"
      "Choose \"No\" to keep current content and to ignore external changes.");
  FBusy = false;
  if (answer != mrYes) {
    // Remembering the new date makes "No" last until the file's date changes once more.
    project->FileDate = age;
    return;
  }
  // Copied, because closing destroys the project that holds the name.
  const std::string fileName = project->ProjectFileName;
  if (OnCloseProject) {
    if (OnCloseProject(project, false) > 0) return;
  } else {
    CloseProject(project, false);
  }
  // Still open means the close did not take place, so nothing is loaded. A positive result of
  // OnCloseProject ends the reload in the same way.
  if (IsProjectOpen(fileName)) return;
  if (Main.ReopenProject)
    Main.ReopenProject(fileName);
  else
    OpenProject(fileName, true);
}

bool TfrmProjectManager::IsProjectUnit(std::string_view fileName) const {
  return FActiveProject != nullptr && FActiveProject->UnitList.IndexOf(ChangeFileExt(fileName, "")) >= 0;
}

bool TfrmProjectManager::IsProjectSourceUnit(std::string_view fileName) const {
  return SameText(ExtractFileExt(fileName), ".vrsc") && IsProjectUnit(fileName);
}

// Without an active project the name stays as it was, whereas a search that finds nothing empties
// it.
bool TfrmProjectManager::FindFileInSearchPaths(std::string& name) const {
  return FActiveProject != nullptr && ide::FindFileInSearchPaths(*FActiveProject, name);
}

}  // namespace vel::ide
