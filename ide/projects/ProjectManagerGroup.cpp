// The project manager's project group: writing the group file and opening the group it names.
#include <exception>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/projects/ProjectGroupFile.h"
#include "ide/projects/ProjectManager.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

constexpr std::string_view GroupFilter = "Velloran Project Group (*.vrgroup)|*.vrgroup";

// Disables a widget for its lifetime.
class TDisabledScope {
 public:
  explicit TDisabledScope(QWidget& widget) : FWidget(widget) { FWidget.setEnabled(false); }
  ~TDisabledScope() { FWidget.setEnabled(true); }
  TDisabledScope(const TDisabledScope&) = delete;
  TDisabledScope& operator=(const TDisabledScope&) = delete;

 private:
  QWidget& FWidget;
};

}  // namespace

bool TfrmProjectManager::SaveProjectGroup(const std::string& groupFile) {
  GroupFileName = groupFile;
  std::vector<std::string> files;
  int32_t active = 0;
  for (const auto& project : FProjects) {
    if (project.get() == FActiveProject) active = static_cast<int32_t>(files.size());
    files.push_back(project->ProjectFileName);
  }
  if (!WriteProjectGroup(groupFile, files, active)) {
    Dialogs().ShowError("Error saving project group",
                        "Can not write the project group file \"" + groupFile + "\".", "");
    return false;
  }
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
    name = ChangeFileExt(chosen->FileNames.front(), ".vrgroup");
  }
  return SaveProjectGroup(name);
}

int TfrmProjectManager::OpenProjectGroup(const std::string& groupFile) {
  TDisabledScope disabled(*this);
  while (!FProjects.empty()) {
    TProject* project = FProjects.front().get();
    if (!OnCloseProject)
      CloseProject(project, false);
    else if (OnCloseProject(project, true) > 0 || (!FProjects.empty() && FProjects.front().get() == project))
      return 1;
  }
  if (Main.CloseAllEditors && !Main.CloseAllEditors()) return 1;
  TProjectGroup group;
  try {
    if (!ReadProjectGroup(groupFile, group)) {
      Dialogs().ShowError("Error opening project group",
                          "Can not read the project group file \"" + groupFile + "\".", "");
      return 1;
    }
    // The index names an entry of the file: a project that did not open leaves none active.
    std::vector<TProject*> opened(group.Projects.size(), nullptr);
    for (std::size_t i = 0; i < group.Projects.size(); ++i)
      if (!group.Projects[i].empty() && FileExists(group.Projects[i]))
        opened[i] = OpenProject(ResolvePathCase(group.Projects[i]), false);
    if (group.ActiveIndex >= 0 && static_cast<std::size_t>(group.ActiveIndex) < opened.size() &&
        opened[static_cast<std::size_t>(group.ActiveIndex)] != nullptr)
      SetActiveProject(opened[static_cast<std::size_t>(group.ActiveIndex)]);
  } catch (const std::exception&) {
    return 1;
  }
  if (Main.AddRecentProject) Main.AddRecentProject(groupFile);
  GroupFileName = groupFile;
  GroupModified = false;
  return 0;
}

}  // namespace vel::ide
