// Building the library manager's tree: the family's libraries, then each installed package's.
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <exception>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/IDEUtils.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/LibraryTree.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

// The cached group pointers must be reset together with the items: clear() deletes every node, and
// OnceUnder reuses any pointer that is not null, so a stale one would become the parent of new
// nodes. FSilent is raised so that item changes during the clearing are not taken for the user's
// checks.
void TfrmLibraryManager::ClearTree() {
  ++FSilent;
  FTree->clear();
  --FSilent;
  FRootNode = FSystemNode = FIndependentNode = FGostrinNode = FSdkPackageNode = FBoardNode = FAdditionalNode =
      nullptr;
  FDragNode = nullptr;
  FSymbolOwner.clear();
}

// With view mode 0 AddLibraryGroup reloads the device definition for each group; in other modes it
// works from FMcu as it stands. Painting is off until the tree is complete, so the half-built tree
// is not drawn.
void TfrmLibraryManager::RebuildTree(int viewMode) {
  FTree->setUpdatesEnabled(false);
  FViewMode = viewMode;
  ClearTree();
  ++FSilent;
  FRootNode = AddNode(nullptr, RootCaption, TLibNodeKind::Root);
  // The system group has to come first: this call also fills FLibraryFiles and FLibraryAliases,
  // which PackageHasLibraries consults for each package in the loop below.
  AddLibraryGroup(SystemLibraryClass, {});
  // FSystemNode is still null when AddLibraryGroup gave up early, for want of a device or of
  // library aliases.
  if (FSystemNode != nullptr) FSystemNode->sortChildren(0, Qt::AscendingOrder);
  for (const std::string& package : ReadPackageNames(FProgramFolder))
    if (!package.empty() && PackageHasLibraries(package)) AddLibraryGroup(GetLibraryClass(package), package);
  if (TProject* project = ActiveProject ? ActiveProject() : nullptr)
    TIDEUtils::RestoreCheckedNodes(FTree, &project->LibExpandedNodes, false);
  --FSilent;
  FTree->setUpdatesEnabled(true);
  // New library nodes start unticked, so the ticks are put back here from the saved project file.
  // A caller that wants the selection in memory instead, as PackagesChanged does, must apply it
  // afterwards.
  restoreLibsBtnClick();
  UpdateActions();
}

// After a rebuild the ticks are those of the project in memory, not of its file: a package
// change keeps the user's unsaved selection.
void TfrmLibraryManager::PackagesChanged() {
  TProject* project = ActiveProject ? ActiveProject() : nullptr;
  // Done before the device test, so that paths of removed packages leave the project even when
  // there is no tree to rebuild.
  if (project != nullptr) DropRemovedPackagePaths(*project);
  if (FMcu == nullptr) return;
  RebuildTree(0);
  // RebuildTree has just ticked the nodes from the file, but silently, so UsedLibraries is still
  // the list in memory and can overrule those ticks. Passing false applies the listed names
  // without expanding their dependencies.
  if (project != nullptr) CheckLibraries(project->UsedLibraries, false);
}

// The parent item, or the tree when parent is null, takes ownership of the node. The returned
// pointer is borrowed and is good only until the next ClearTree.
TLibManagerNode* TfrmLibraryManager::AddNode(QTreeWidgetItem* parent, std::string_view caption,
                                             TLibNodeKind kind, std::string sourcePath,
                                             std::unique_ptr<TSymbol> symbol) {
  auto* node = new TLibManagerNode({.Caption = std::string(caption),
                                    .SourcePath = std::move(sourcePath),
                                    .Symbol = std::move(symbol),
                                    .Kind = kind});
  if (parent != nullptr)
    parent->addChild(node);
  else
    FTree->addTopLevelItem(node);
  return node;
}

// The group is a reference to the member pointer, so the first call stores the new node there and
// later calls return it. Parent, caption and kind count only on that first call.
TLibManagerNode* TfrmLibraryManager::OnceUnder(TLibManagerNode*& group, QTreeWidgetItem* parent,
                                               std::string_view caption, TLibNodeKind kind) {
  if (group == nullptr) group = AddNode(parent, caption, kind);
  return group;
}

// The node the class's libraries hang under, made with the groups above it that are missing.
TLibManagerNode* TfrmLibraryManager::GroupParent(int libraryClass, const std::string& packageName) {
  switch (libraryClass) {
    case SystemLibraryClass:
      return OnceUnder(FSystemNode, FRootNode, SystemGroupCaption, TLibNodeKind::SystemGroup);
    // All SDK packages share one node, captioned with the name of the first one; a second SDK
    // package adds its libraries to the same node.
    case SdkLibraryClass: {
      TLibManagerNode* gostrin =
          OnceUnder(FGostrinNode, FRootNode, GostrinGroupCaption, TLibNodeKind::GostrinGroup);
      return OnceUnder(FSdkPackageNode, gostrin, packageName, TLibNodeKind::SdkPackage);
    }
    case BoardLibraryClass: {
      TLibManagerNode* gostrin =
          OnceUnder(FGostrinNode, FRootNode, GostrinGroupCaption, TLibNodeKind::GostrinGroup);
      TLibManagerNode* boards = OnceUnder(FBoardNode, gostrin, BoardGroupCaption, TLibNodeKind::BoardGroup);
      // Each call makes a new node for its package, for example root, Gostrin group, board group,
      // then the package. Its caption must stay the bare package name, because AddPackagePaths
      // builds the folder from it.
      return AddNode(boards, packageName, TLibNodeKind::BoardGroup);
    }
    case AdditionalLibraryClass: {
      TLibManagerNode* additional =
          OnceUnder(FAdditionalNode, FRootNode, AdditionalGroupCaption, TLibNodeKind::AdditionalGroup);
      return AddNode(additional, packageName, TLibNodeKind::AdditionalGroup);
    }
    // Class 0 and any unknown class land here. This group is a top-level item beside the root, not
    // a child of it.
    default: {
      TLibManagerNode* independent =
          OnceUnder(FIndependentNode, nullptr, IndependentGroupCaption, TLibNodeKind::IndependentGroup);
      return AddNode(independent, packageName, TLibNodeKind::IndependentGroup);
    }
  }
}

void TfrmLibraryManager::AddLibraryGroup(int libraryClass, const std::string& packageName) {
  if (FMcu == nullptr) return;
  if (FViewMode == 0) FMcu->LoadFromFile(FDefinitionFile);
  FSystemFiles.Assign(FMcu->GetSystemLibraryFiles());
  FLibraryFiles.Assign(FMcu->GetLibraryFiles());
  FLibraryAliases = FMcu->GetLibraryAliases();
  // Leaving before GroupParent keeps a device without aliases from getting empty groups.
  if (FLibraryAliases.empty() || FRootNode == nullptr) return;

  // Families above 2 are treated as 2, so a Family of 5 uses the same folder as 2.
  const auto family = static_cast<TPicFamily>(std::min<uint8_t>(FMcu->Family, 2));
  const std::string folder = libraryClass == SystemLibraryClass
                                 ? ResolvePathCase(FProgramFolder + FamilyUsesFolder(family))
                                 : ResolvePathCase(PackageFolder(FProgramFolder, packageName) + "Uses/");
  TLibManagerNode* parent = GroupParent(libraryClass, packageName);
  const TLibraryClassKinds kinds = KindsOfClass(libraryClass);
  for (const std::string& name : CompiledLibrariesIn(folder)) {
    // A compiled library on the device's system list is not offered for selection, and neither is
    // one missing from its library list. The index found is also used on the aliases, hence the
    // second bound: with 4 aliases, index 4 is skipped.
    if (FSystemFiles.IndexOf(name) >= 0) continue;
    const int index = FLibraryFiles.IndexOf(name);
    if (index < 0 || index >= static_cast<int>(FLibraryAliases.size())) continue;
    const std::string source = folder + name + ".vrsc";
    // The caption is the alias, not the file name; later lookups match nodes to libraries by this
    // alias. The source path stays empty when there is no ".vrsc" file, and the routine nodes
    // inherit it.
    TLibManagerNode* library = AddNode(parent, FLibraryAliases[index].Alias, kinds.Library,
                                       FileExists(source) ? ResolvePathCase(source) : std::string());
    AddRoutines(*library, folder + name + ".vlb", kinds.Routine);
    // AddRoutines appends in the order of the compiled library; this reorders the routines by
    // caption.
    library->sortChildren(0, Qt::AscendingOrder);
  }
  parent->sortChildren(0, Qt::AscendingOrder);
}

// One node per routine the compiled library exports, in the library's order, each with its own
// copy of the routine's symbol. A library that cannot be read gets none.
void TfrmLibraryManager::AddRoutines(TLibManagerNode& library, const std::string& libraryFile,
                                     TLibNodeKind kind) {
  TStringList data, types, routines;
  TVlbReader reader(FSymbolOwner);
  reader.SetNameLists(&data, &types, &routines);
  try {
    // A nonzero result and an exception end alike: the library node stays in the tree and can be
    // ticked, but has no routines below it.
    if (reader.LoadSymbols(libraryFile, false) != 0) return;
  } catch (const std::exception&) {
    return;
  }
  for (int i = 0; i < routines.Count(); ++i) {
    auto symbol = std::make_unique<TSymbol>();
    // An entry whose object is not a TSymbol still gets a node, with a default-constructed symbol,
    // so routine nodes made here have a non-null one.
    if (const auto* routine = dynamic_cast<const TSymbol*>(routines.Objects(i))) symbol->Assign(*routine);
    AddNode(&library, routines[i], kind, library.Data().SourcePath, std::move(symbol));
  }
}

bool TfrmLibraryManager::PackageHasLibraries(const std::string& packageName) const {
  // The qualifier is needed, since the plain name would find this member and not the free
  // function. The lists are those the last AddLibraryGroup call stored.
  return ide::PackageHasLibraries(FProgramFolder, packageName, FLibraryFiles, FLibraryAliases);
}

int TfrmLibraryManager::GetLibraryClass(const std::string& packageName) const {
  const TProject* project = ActiveProject ? ActiveProject() : nullptr;
  // Without a project there is no device definition to ask, so each package counts as independent.
  if (project == nullptr) return IndependentLibraryClass;
  return ide::GetLibraryClass(ResolvePathCase(FProgramFolder + "Defs/" + project->DeviceName + ".vdev"),
                              packageName);
}

// Only the display changes: SetChecked is silent, so neither the project's lists nor its modified
// flag are touched here.
void TfrmLibraryManager::restoreLibsBtnClick() {
  const TProject* project = ActiveProject ? ActiveProject() : nullptr;
  if (project == nullptr) return;
  TStringList used;
  const TIniFile ini(ResolvePathCase(project->ProjectFileName));
  for (const auto& [k, name] : ini.ReadNumberedValues("Useses", "File"))
    if (!name.empty() && used.IndexOf(name) < 0) used.Add(name);
  for (QTreeWidgetItemIterator it(FTree); *it != nullptr; ++it) {
    TLibManagerNode* node = LibNode(*it);
    // Only library nodes whose caption is an alias of the current device are set, to ticked or
    // unticked; other nodes keep their state.
    const bool selectable = std::ranges::any_of(
        FLibraryAliases, [&](const TLibraryAlias& a) { return SameText(a.Alias, node->Caption()); });
    if (IsLibraryKind(node->Kind()) && selectable) SetChecked(*node, used.IndexOf(node->Caption()) >= 0);
  }
  FTree->viewport()->update();
}

}  // namespace vel::ide
