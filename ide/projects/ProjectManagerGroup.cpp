// The project manager's project group: writing the group file.
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/projects/ProjectGroupFile.h"
#include "ide/projects/ProjectManager.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

constexpr std::string_view GroupFilter = "Velloran Project Group (*.vrgroup)|*.vrgroup";

}  // namespace

bool TfrmProjectManager::SaveProjectGroup(const std::string& groupFile) {
  GroupFileName = groupFile;
  std::vector<std::string> files;
  int32_t active = 0;
  for (const auto& project : FProjects) {
    // The index is taken before the project's name is pushed: with the second of three projects
    // active, one name is stored and `active` becomes 1. It stays 0 when no project is active.
    if (project.get() == FActiveProject) active = static_cast<int32_t>(files.size());
    files.push_back(project->ProjectFileName);
  }
  if (!WriteProjectGroup(groupFile, files, active)) {
    Dialogs().ShowError("Error saving project group",
                        "Can not write the project group file \"" + groupFile + "\".", "");
    return false;
  }
  // Cleared only after a successful write, so a failed save leaves the group marked as modified.
  GroupModified = false;
  if (Main.AddRecentProject) Main.AddRecentProject(groupFile);
  return true;
}

bool TfrmProjectManager::SaveProjectGroup() {
  std::string name = GroupFileName;
  if (name.empty()) {
    TFileDialogSetup setup;
    setup.Filter = GroupFilter;
    setup.FilterIndex = 1;
    const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
    if (!chosen || chosen->FileNames.empty()) return false;
    // The extension is forced whatever was typed: "demo" and "demo.txt" both become
    // "demo.vrgroup". A cancelled dialog returns before this, leaving GroupFileName empty.
    name = ChangeFileExt(chosen->FileNames.front(), ".vrgroup");
  }
  return SaveProjectGroup(name);
}

}  // namespace vel::ide
