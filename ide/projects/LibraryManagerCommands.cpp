// The library manager's commands on the selected node: help, examples, the library's source,
// copying its caption and inserting a routine call.
#include <QClipboard>
#include <QGuiApplication>

#include "ide/common/QtText.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/LibraryTree.h"
#include "platform/FileNames.h"

namespace vel::ide {

// Package nodes name themselves, libraries their parent, routines their grandparent.
std::string TfrmLibraryManager::GetPackageName(const TLibManagerNode& node) const {
  const QTreeWidgetItem* package = &node;
  const int levels = PackageLevelsUp(node.Kind());
  for (int i = 0; i < levels && package != nullptr; ++i) package = package->parent();
  if (levels < 0 || package == nullptr) return {};
  return static_cast<const TLibManagerNode*>(package)->Caption();
}

bool TfrmLibraryManager::CanOpenSource() const {
  const TLibManagerNode* node = SelectedNode();
  return node != nullptr && (IsLibraryKind(node->Kind()) || IsRoutineKind(node->Kind())) &&
         !node->Data().SourcePath.empty() && FileExists(node->Data().SourcePath);
}

// Without a Help folder the program's own help for the tree's keyword; with exactly one help
// file the selected node's caption in it; several or none show nothing.
void TfrmLibraryManager::PackageHelp() {
  const TLibManagerNode* node = SelectedNode();
  const std::string package = node != nullptr ? GetPackageName(*node) : std::string();
  const std::string folder = PackageFolder(FProgramFolder, package) + "Help/";
  if (package.empty() || !DirectoryExists(folder)) {
    if (ShowHelp) ShowHelp("", FHelpKeyword);
    return;
  }
  const std::vector<std::string> files = HelpFilesIn(folder);
  if (files.size() == 1 && ShowHelp) ShowHelp(files.front(), node->Caption());
}

void TfrmLibraryManager::DoubleClick(QTreeWidgetItem* item) {
  if (const TLibManagerNode* node = LibNode(item)) LibraryHelp(*node);
}

// A library's help names it with " Library" after its caption, a routine's its caption alone;
// the help file is the first of the package node's Help folder, else the program's. A system
// library is its own package node and a system routine's is its library.
void TfrmLibraryManager::LibraryHelp(const TLibManagerNode& node) {
  const TLibNodeKind kind = node.Kind();
  if (!IsLibraryKind(kind) && !IsRoutineKind(kind)) return;
  const std::string keyword = IsLibraryKind(kind) ? node.Caption() + " Library" : node.Caption();
  int levels = IsLibraryKind(kind) ? 1 : 2;
  if (kind == TLibNodeKind::SystemLibrary || kind == TLibNodeKind::SystemRoutine) --levels;
  const QTreeWidgetItem* package = &node;
  for (int i = 0; i < levels && package != nullptr; ++i) package = package->parent();
  if (package == nullptr) return;
  const std::string caption = static_cast<const TLibManagerNode*>(package)->Caption();
  const std::vector<std::string> files = HelpFilesIn(PackageFolder(FProgramFolder, caption) + "Help/");
  if (ShowHelp) ShowHelp(files.empty() ? std::string() : files.front(), keyword);
}

void TfrmLibraryManager::Examples() {
  const TLibManagerNode* node = SelectedNode();
  const std::string package = node != nullptr ? GetPackageName(*node) : std::string();
  const std::string folder = PackageFolder(FProgramFolder, package) + "Examples/";
  const bool own = !package.empty() && DirectoryExists(folder);
  if (OpenFolder) OpenFolder(ResolvePathCase(own ? folder : FProgramFolder + "Examples/"));
}

void TfrmLibraryManager::OpenLibrarySource() {
  if (CanOpenSource() && OpenFile) OpenFile(SelectedNode()->Data().SourcePath);
}

void TfrmLibraryManager::CopyCaption() {
  if (const TLibManagerNode* node = SelectedNode())
    QGuiApplication::clipboard()->setText(ToQ(node->Caption()));
}

void TfrmLibraryManager::InsertFunction() {
  TLibManagerNode* node = SelectedNode();
  if (node == nullptr || !IsRoutineKind(node->Kind()) || !HasActiveEditor || !HasActiveEditor()) return;
  if (QTreeWidgetItem* library = node->parent()) {
    SetChecked(*library, true);
    NodeChecked(library);
  }
  if (InsertInActiveEditor) InsertInActiveEditor(node->Caption() + "(");
}

}  // namespace vel::ide
