// The check marks written into the active project: single libraries with the libraries they
// depend on, all at once, and the whole selection before a build or a save.
#include <QApplication>
#include <QTreeWidgetItemIterator>
#include <optional>
#include <string_view>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/WaitCursor.h"
#include "ide/projects/LibraryDependencies.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/LibraryTree.h"
#include "platform/FileNames.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The index of the alias's library file (without regard to case); -1 when it is not listed.
int LibraryIndex(const std::vector<TLibraryAlias>& aliases, const TStringList& files,
                 std::string_view alias) {
  // The first entry with this alias decides. Its FileIndex is checked against the file list, so
  // index 5 with 5 files gives -1 and callers can index the list without a further test of the
  // upper end.
  for (const TLibraryAlias& entry : aliases)
    if (SameText(entry.Alias, alias)) return entry.FileIndex < files.Count() ? entry.FileIndex : -1;
  return -1;
}

void AddPathOnce(TStringList& paths, const std::string& folder) {
  if (paths.IndexOf(folder) < 0) paths.Add(folder);
}

}  // namespace

// Collects the pointers in tree order before the callers start changing check states. They are
// borrowed from the tree and do not outlive a rebuild.
std::vector<TLibManagerNode*> TfrmLibraryManager::LibraryNodes() const {
  std::vector<TLibManagerNode*> nodes;
  for (QTreeWidgetItemIterator it(FTree); *it != nullptr; ++it)
    if (IsLibraryKind(LibNode(*it)->Kind())) nodes.push_back(LibNode(*it));
  return nodes;
}

// When two packages offer the same alias, the first node in tree order is returned.
TLibManagerNode* TfrmLibraryManager::FindLibraryNode(std::string_view caption) const {
  for (TLibManagerNode* node : LibraryNodes())
    if (SameText(node->Caption(), caption)) return node;
  return nullptr;
}

// For code that sets a tick itself. Changing the state makes the tree report an item change, and
// the raised FSilent keeps ItemChanged from handling it as the user's click. A counter, not a
// flag, lets this nest inside RebuildTree.
void TfrmLibraryManager::SetChecked(QTreeWidgetItem& node, bool checked) {
  ++FSilent;
  node.setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  --FSilent;
}

// The user's check or uncheck of a library.
void TfrmLibraryManager::ItemChanged(QTreeWidgetItem* item) {
  if (FSilent == 0 && item != nullptr && IsLibraryKind(LibNode(item)->Kind())) NodeChecked(item);
}

void TfrmLibraryManager::NodeChecked(QTreeWidgetItem* item) {
  TLibManagerNode* node = LibNode(item);
  if (node == nullptr) return;
  const TLibraryDependencies dependencies(FProgramFolder);
  // The budget of calls is per click and must be reset before the expansion; otherwise earlier
  // clicks would use it up.
  FDependencyCalls = 0;
  // The node already carries its new state, and ApplyLibrary reads that to decide between adding
  // and removing.
  ApplyLibrary(*node, &dependencies, true, true);
  if (node->Checked() && node->Kind() == TLibNodeKind::SdkLibrary) LoadBoardScheme(node->Caption());
  if (TProject* project = ActiveProject ? ActiveProject() : nullptr) project->SetModified(true);
}

// Brings the project in line with the node's present tick, so callers set the tick first. Nothing
// happens without a project, without its device data, or for an alias the device does not list.
// Null dependencies mean that only this library is handled.
void TfrmLibraryManager::ApplyLibrary(TLibManagerNode& node, const TLibraryDependencies* dependencies,
                                      bool updateSymbols, bool rewriteWordList) {
  TProject* project = ActiveProject ? ActiveProject() : nullptr;
  if (project == nullptr || project->McuInfo() == nullptr) return;
  TWaitCursor wait;
  const TMcuInfoPIC& mcu = *project->McuInfo();
  const int index = LibraryIndex(mcu.GetLibraryAliases(), mcu.GetLibraryFiles(), node.Caption());
  if (index < 0) return;
  const std::string file = mcu.GetLibraryFiles()[index];
  // Taken before the unit is added, since afterwards it would be true in any case. It keeps
  // symbols from being loaded twice, or rebuilt for a library that was not in use.
  const bool present = project->LibraryUnits.IndexOf(file) >= 0;
  if (node.Checked()) {
    project->AddLibraryUnit(file, index);
    project->AddUsedLibrary(node.Caption());
    AddPackagePaths(node, *project);
    // The unit is already listed while the dependencies are expanded. If A needs B and B needs A,
    // the inner visit to A finds it present and loads no symbols; B's are loaded next, and A's own
    // last.
    ApplyDependencies(node.Caption(), dependencies, updateSymbols);
    if (updateSymbols && !present) project->AddLibrarySymbols(file + ".vlb", rewriteWordList);
  } else {
    // Unticking takes out this library alone: its dependencies stay ticked and the package's
    // search paths remain.
    project->RemoveLibraryUnit(file);
    project->RemoveUsedLibrary(node.Caption());
    // Removal rebuilds the project's symbols as a whole, whereas adding loads just the one
    // library.
    if (updateSymbols && present) project->RebuildSymbols();
  }
}

void TfrmLibraryManager::AddPackagePaths(const TLibManagerNode& node, TProject& project) const {
  const TLibManagerNode* parent = LibNode(node.parent());
  if (parent == nullptr) return;
  std::string package;
  switch (parent->Kind()) {
    case TLibNodeKind::IndependentGroup:
    case TLibNodeKind::BoardGroup:
    case TLibNodeKind::AdditionalGroup:
      package = parent->Caption();
      break;
    // The SDK folder comes from the fixed package name, not from the node's caption.
    case TLibNodeKind::SdkPackage:
      package = SdkPackageName;
      break;
    // System libraries end here, so ticking one adds no path.
    default:
      return;
  }
  const std::string folder = PackageFolder(FProgramFolder, package) + "Uses/";
  if (!DirectoryExists(folder)) return;
  // Both lists are searched for this exact string, so the path is brought to one form, with
  // resolved case and a trailing delimiter, before it is compared and stored.
  const std::string found = IncludeTrailingPathDelimiter(ResolvePathCase(folder));
  AddPathOnce(project.SearchPaths, found);
  AddPathOnce(project.HeaderPaths, found);
}

// A folder inside the packages folder that is gone went with its package.
void TfrmLibraryManager::DropRemovedPackagePaths(TProject& project) const {
  const std::string packages = PackagesFolder(FProgramFolder);
  for (TStringList* paths : {&project.SearchPaths, &project.HeaderPaths})
    for (int i = paths->Count() - 1; i >= 0; --i) {
      // The index runs downwards, so that Delete does not shift entries still to be visited. Only
      // paths longer than the packages folder and starting with it qualify: with "/p/Packages/", a
      // missing "/p/Packages/X/Uses/" is dropped, while the packages folder itself and missing
      // folders elsewhere are kept.
      const std::string& path = (*paths)[i];
      if (path.size() <= packages.size() || !SameFileName(std::string_view(path).substr(0, packages.size()), packages) ||
          DirectoryExists(path))
        continue;
      paths->Delete(i);
      project.SetModified(true);
    }
}

// One expansion acts in at most MaxDependencyCalls calls, so a cycle of dependencies ends.
void TfrmLibraryManager::ApplyDependencies(const std::string& alias, const TLibraryDependencies* dependencies,
                                           bool updateSymbols) {
  // FDependencyCalls counts calls over the whole expansion, not its depth, so a wide set of
  // dependencies uses up the limit as well as a cycle does. The starting callers reset it.
  if (dependencies == nullptr || ++FDependencyCalls > MaxDependencyCalls) return;
  for (const std::string& dependency : dependencies->Of(alias)) {
    TLibManagerNode* node = FindLibraryNode(dependency);
    // A dependency that has no node in the present tree is passed over.
    if (node == nullptr) continue;
    // The tick must be set before ApplyLibrary, which would otherwise take the dependency out of
    // the project.
    SetChecked(*node, true);
    // Passing false leaves the rewriting of the word list to the library the expansion began with.
    ApplyLibrary(*node, dependencies, updateSymbols, false);
  }
}

// The scheme is found by the library's alias: for an alias "X" it is "Schemes/X.cfgsch". Without
// such a file the user is not asked.
void TfrmLibraryManager::LoadBoardScheme(const std::string& alias) {
  const std::string scheme = FProgramFolder + "Schemes/" + alias + ".cfgsch";
  if (!FileExists(scheme)) return;
  if (Dialogs().AskAddRemove(
          "Config scheme load",
          "We need to load additional config scheme if you want your Gostrin package to work", "") == mrYes &&
      LoadScheme)
    LoadScheme(ResolvePathCase(scheme));
}

void TfrmLibraryManager::CheckAllLibraries(bool updateSymbols) {
  TProject* project = ActiveProject ? ActiveProject() : nullptr;
  if (project == nullptr) return;
  TWaitCursor wait;
  FTree->setUpdatesEnabled(false);
  for (TLibManagerNode* node : LibraryNodes()) {
    // Skipping ticked nodes means the project is marked modified only if at least one library is
    // really added.
    if (node->Checked()) continue;
    project->SetModified(true);
    SetChecked(*node, true);
    // Dependencies are not expanded, because every library node gets its own turn in this loop.
    // The word list is not rewritten per library either; the call after the loop asks for it once.
    ApplyLibrary(*node, nullptr, updateSymbols, false);
  }
  if (updateSymbols) project->AddLibrarySymbols("", true);
  FTree->setUpdatesEnabled(true);
}

// Does not go through ApplyLibrary, which could rebuild the symbols once per library. The ticks
// are cleared one by one, then both project lists in one go, followed by at most one rebuild.
// Without a project only the ticks change.
void TfrmLibraryManager::UncheckAllLibraries(bool rebuildSymbols) {
  TProject* project = ActiveProject ? ActiveProject() : nullptr;
  for (TLibManagerNode* node : LibraryNodes()) {
    if (!node->Checked()) continue;
    if (project != nullptr) project->SetModified(true);
    SetChecked(*node, false);
  }
  if (project == nullptr) return;
  project->LibraryUnits.Clear();
  project->UsedLibraries.Clear();
  if (rebuildSymbols) project->RebuildSymbols();
}

void TfrmLibraryManager::CheckLibraries(const TStringList& names, bool withDependencies) {
  std::optional<TLibraryDependencies> dependencies;
  if (withDependencies) dependencies.emplace(FProgramFolder);
  const TStringList wanted(names);  // the names may be the project's list that the checks change
  // Nodes not in the list are unticked and applied too, which removes their libraries from the
  // project. Symbols are left alone, as updateSymbols is false, and each library gets a fresh
  // budget of dependency calls.
  for (TLibManagerNode* node : LibraryNodes()) {
    SetChecked(*node, wanted.IndexOf(node->Caption()) >= 0);
    FDependencyCalls = 0;
    ApplyLibrary(*node, dependencies ? &*dependencies : nullptr, false, true);
  }
}

void TfrmLibraryManager::ApplyToProject(TProject* project) {
  // With no device lists loaded the tree says nothing about the selection, so the project's units
  // must not be cleared.
  if (project == nullptr || FLibraryAliases.empty() || FLibraryFiles.Count() == 0) return;
  // Copying the ticks over is not an edit by the user, so the flag is put back at the end whatever
  // the calls in between did to it.
  const bool modified = project->Modified;
  project->LibraryUnits.Clear();
  for (const TLibManagerNode* node : LibraryNodes()) {
    const int index = LibraryIndex(FLibraryAliases, FLibraryFiles, node->Caption());
    if (index < 0 || !node->Checked()) continue;
    project->AddLibraryUnit(FLibraryFiles[index], index);
    project->AddUsedLibrary(node->Caption());
  }
  project->SetModified(modified);
}

void TfrmLibraryManager::GetPackageUsesFolders(std::vector<std::string>& list) const {
  ide::GetPackageUsesFolders(FProgramFolder, list);
}

std::vector<std::string> TfrmLibraryManager::PackageUsesFolders() const {
  std::vector<std::string> list;
  GetPackageUsesFolders(list);
  return list;
}

void TfrmLibraryManager::UpdateLibraryManager(const TProject& project) {
  FTree->setUpdatesEnabled(false);
  CheckLibraries(project.UsedLibraries, false);
  FTree->setUpdatesEnabled(true);
}

}  // namespace vel::ide
