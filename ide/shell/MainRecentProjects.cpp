// The recent projects: the "Recent Projects" menu, the tool bar's drop-down and the start page's
// list, rebuilt on every change of the list, and the entries chosen from them.
#include <QAction>
#include <QMenu>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

void TMainProjects::AddRecentProject(const std::string& fileName) {
  FMRUProjects.Add(fileName);
}

// Entries whose file is gone get no item, so the numbers of the captions may skip.
void TMainProjects::RebuildRecentMenus() {
  FRecentMenu->clear();
  FRecentDropDown->clear();
  FRecentProjects.clear();
  const std::vector<std::string>& items = FMRUProjects.Items();
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::string& path = items[n];
    if (!FileExists(path)) continue;
    const QString caption = ToQ(Joined("&", std::to_string(n)) + ". " + path);
    for (QMenu* menu : {FRecentMenu, FRecentDropDown}) {
      QAction* item = menu->addAction(caption);
      connect(item, &QAction::triggered, menu, [this, item] { RecentProjectSelected(FromQ(item->text())); });
    }
    FRecentProjects.push_back({.FileName = ExtractFileName(path), .Path = path, .FileDate = FileAge(path)});
  }
  if (Hooks.ShowRecentProjects) Hooks.ShowRecentProjects(FRecentProjects);
}

void TMainProjects::RecentProjectSelected(const std::string& caption) {
  const std::size_t dot = caption.find(". ");
  if (dot == std::string::npos) return;
  const std::string path = caption.substr(dot + 2);
  if (!FileExists(path)) return;
  OpenRecentProject(path);
}

// The active project's own file shows its first source; any other opens.
void TMainProjects::OpenRecentProject(const std::string& path) {
  if (const TProject* active = FActive->Get();
      active != nullptr && SameFileName(active->ProjectFileName, path)) {
    if (active->Sources.Count() > 0) FFiles.ActivateEditor(active->Sources[0]);
    return;
  }
  OpenRecentEntry(path);
}

void TMainProjects::StartPageEntrySelected(const std::string& path, bool leftButton) {
  if (!leftButton || !FileExists(path)) return;
  OpenRecentProject(path);
  if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
}

void TMainProjects::OpenRecentEntry(const std::string& path) {
  if (SameText(ExtractFileExt(path), ".vrgroup")) {
    OpenProjectGroup(path);
    return;
  }
  OpenProject(path);
  if (TProject* active = FActive->Get()) FManager->RefreshProjectNode(*active, {});
}

}  // namespace vel::ide
