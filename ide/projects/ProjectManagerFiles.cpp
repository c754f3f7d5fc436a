// The project manager's files: the nodes of a project's groups and folders, adding, removing,
// renaming and opening files, and the lookups from nodes to lists.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTreeWidget>
#include <QUrl>

#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/common/WaitCursor.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// The node's folder and caption; a folder node's folder names it already.
void SetHint(TProjectNode& node) {
  const bool folder = node.Kind == TProjectNode::TKind::Folder;
  node.setToolTip(0, ToQ(folder ? node.Folder : node.Folder + node.Caption()));
}

// Gives nullptr both when the name is not in the list and when its object is no TKorvaFile, so
// callers need only one test.
TKorvaFile* EntryOf(const TStringList& list, std::string_view fileName) {
  const int index = list.IndexOf(fileName);
  return index >= 0 ? dynamic_cast<TKorvaFile*>(list.Objects(index)) : nullptr;
}

}  // namespace

// Rebuilds everything below the project node from the project's file lists: one node per shown
// group, then folders unless the view is flat, then files. The old child nodes are deleted, so no
// pointer to one of them may be used after this call. It ends by selecting the node of `fileName`,
// or a fallback.
void TfrmProjectManager::FillProjectNode(TProjectNode& node, const std::string& fileName) {
  TProject& project = *node.Project;
  FTree->setUpdatesEnabled(false);
  node.Folder = project.ProjectFolder;
  SetHint(node);
  qDeleteAll(node.takeChildren());
  TProjectNode* focus = nullptr;
  for (const TGroupDef& def : ProjectGroups) {
    if (def.Shown == TGroupShown::DesignerPart && !HasDesignerPart(project)) continue;
    if (def.Shown == TGroupShown::WithFiles && ListOfGroup(project, def.Group)->Count() == 0) continue;
    auto* group = new TProjectNode(TProjectNode::TKind::Group, &project, std::string(def.Caption),
                                   def.Group == TFileGroup::Other ? OtherGroupImage : GroupImage);
    group->Group = def.Group;
    group->Folder = project.ProjectFolder;
    node.addChild(group);
    const TStringList& list = *ListOfGroup(project, def.Group);
    for (int i = 0; i < list.Count(); ++i) {
      const auto* entry = dynamic_cast<const TKorvaFile*>(list.Objects(i));
      if (list[i].empty() || entry == nullptr) continue;
      // Folders carry their trailing separator, because hints and full names are made by joining
      // Folder and caption directly.
      const std::string folder = entry->Folder.empty() ? ExtractFilePath(list[i]) : entry->Folder;
      TProjectNode* parent = FFlatView ? group : FolderChain(*group, project.ProjectFolder, folder);
      auto* file = new TProjectNode(TProjectNode::TKind::File, &project, ExtractFileName(list[i]), def.Image);
      file->Group = def.Group;
      file->Folder = folder;
      file->FileName = list[i];
      // Unsaved is tested before the disk: a new file that was never written shows as New, not as
      // Missing.
      file->SetColourState(entry->Unsaved         ? TProjectNode::New
                           : !FileExists(list[i]) ? TProjectNode::Missing
                                                  : TProjectNode::Normal);
      parent->addChild(file);
      // The level depends on the parent, so this has to follow addChild. Level 2 is directly below
      // a group; files deeper in the folder tree get no hint here.
      if (file->Level() == 2) SetHint(*file);
      if (focus == nullptr && !fileName.empty() && SameFileName(list[i], fileName)) focus = file;
    }
  }
  FTree->setUpdatesEnabled(true);
  // The new nodes start collapsed, so their expanded state comes back from the project's saved
  // list. Callers that want the present state kept must run SaveExpandedNodes before the rebuild.
  TIDEUtils::RestoreCheckedNodes(FTree, &project.ExpandedNodes, false);
  // Without a name the project node is selected; a name that matched no file selects the first
  // group instead.
  if (focus == nullptr) focus = fileName.empty() ? &node : TProjectNode::Of(node.child(0));
  if (focus == nullptr) return;
  FTree->setCurrentItem(focus);
  FTree->scrollToItem(focus);
}

// The folder nodes from the group down to the file's folder, made where missing; ".." steps
// are folders of their own.
TProjectNode* TfrmProjectManager::FolderChain(TProjectNode& group, const std::string& projectFolder,
                                              const std::string& fileFolder) {
  // For a project in "/w/app/" and a file in "/w/lib/", the steps ".." and "lib" give a "../" node
  // with folder "/w/" and below it a "lib" node with "/w/lib/". A file in the project folder
  // itself leaves no step, and the group is returned.
  TProjectNode* parent = &group;
  const TStringList parts = SplitRelativePath(fileFolder, projectFolder);
  for (int i = 0; i < parts.Count(); ++i) {
    if (parts[i].empty()) continue;
    const std::string caption = parts[i] == ".." ? "../" : parts[i];
    // Each folder builds on its parent's, starting with the group's, so the group's Folder must be
    // set to the project folder before the first call.
    const std::string folder = ExpandFileName(parent->Folder + parts[i] + "/");
    TProjectNode* next = nullptr;
    // Looks for a folder node made for an earlier file, so that files of one folder share it. The
    // kind is checked because a file node carries the same Folder as the node it sits in.
    for (int k = 0; k < parent->childCount() && next == nullptr; ++k) {
      TProjectNode* child = TProjectNode::Of(parent->child(k));
      if (child != nullptr && child->Kind == TProjectNode::TKind::Folder &&
          SameFileName(child->Folder, folder))
        next = child;
    }
    if (next == nullptr) {
      next = new TProjectNode(TProjectNode::TKind::Folder, group.Project, caption, group.Image);
      next->Group = group.Group;
      next->Folder = folder;
      parent->addChild(next);
      if (next->Level() == 2) SetHint(*next);
    }
    parent = next;
  }
  return parent;
}

void TfrmProjectManager::RefreshProjectNode(TProject& project, const std::string& fileName) {
  if (TProjectNode* node = ProjectNode(project)) FillProjectNode(*node, fileName);
  if (project.ActiveImageIndex == -1 && Main.ShowImagePreview) Main.ShowImagePreview("");
}

void TfrmProjectManager::AddFiles(TProject& project, const std::vector<std::string>& fileNames) {
  // All files are added before the one rebuild. The expanded nodes are saved first, since the
  // rebuild deletes the nodes that hold that state.
  for (const std::string& fileName : fileNames) project.AddFile(fileName, false, -1, false, 0);
  SaveExpandedNodes(project);
  RefreshProjectNode(project, {});
  project.SetModified(true);
}

void TfrmProjectManager::AddFile(TProject& project, const std::string& fileName, bool newFile,
                                 uint8_t fileKind) {
  project.AddFile(fileName, false, -1, newFile, fileKind);
  SaveExpandedNodes(project);
  RefreshProjectNode(project, fileName);
  project.SetModified(true);
}

void TfrmProjectManager::RemoveFile(TProject& project, const std::string& fileName, bool keepEditor) {
  // A true result ends the removal here: the project is not marked modified and the editor stays
  // open.
  if (project.RemoveFile(fileName)) return;
  project.SetModified(true);
  if (!keepEditor && Main.CloseEditor) Main.CloseEditor(fileName);
  SaveExpandedNodes(project);
}

// Takes a typed caption through to disk, lists, editor and node, in that order. When RenameFile
// refuses, the node keeps its old caption and name.
void TfrmProjectManager::NodeRenamed(QTreeWidgetItem* item, const std::string& text) {
  TProjectNode* node = TProjectNode::Of(item);
  if (node == nullptr || node->Kind != TProjectNode::TKind::File || node->Level() < 2) return;
  const std::string caption = node->Caption();
  if (text.empty() || text == caption) return;
  const std::string extension = ExtractFileExt(caption);
  // Text without the old extension is made an identifier and gets that extension: for "main.vrsc",
  // typing "util" gives "util.vrsc". Text that contains the extension is used as typed.
  const std::string newText =
      text.find(extension) == std::string::npos ? TIDEUtils::MakeIdentifier(text) + extension : text;
  const std::string oldName = node->Folder + caption;
  const std::string newName = node->Folder + newText;
  if (!RenameFile(*node, oldName, newName)) return;
  if (Main.RenameEditor) Main.RenameEditor(oldName, newName);
  node->SetCaption(newText);
  node->FileName = newName;
}

bool TfrmProjectManager::RenameFile(TProjectNode& node, const std::string& oldName,
                                    const std::string& newName) {
  if (oldName == newName) return true;
  // The test below looks on disk and in the node's own group list. It is skipped when SameFileName
  // holds both names equal, because the file being renamed would then be found as its own
  // obstacle.
  TStringList* list = GetGroupList(*node.Project, &node);
  // A file of the new name is never overwritten.
  if (!SameFileName(oldName, newName) &&
      (FileExists(newName) || (list != nullptr && list->IndexOf(newName) >= 0))) {
    Dialogs().ShowError("Cannot rename file", "File \"" + newName + "\" already exists.",
                        "Choose another name; the existing file is kept.");
    return false;
  }
  // A file that is not on disk, such as a new unsaved one, skips the move and is renamed in the
  // lists only. The move comes before any list is touched, so a failure leaves the project as it
  // was. The vel:: prefix is needed because the plain name would find this member function.
  if (FileExists(oldName) && !vel::RenameFile(ResolvePathCase(oldName), newName)) {
    Dialogs().ShowError("Cannot rename file",
                        "File \"" + oldName + "\" cannot be renamed to \"" + newName + "\".", "");
    return false;
  }
  TProject& project = *node.Project;
  ReplaceFileInList(list, oldName, newName);
  ReplaceFileInList(&project.OpenedFiles, oldName, newName);
  if (HasDesignerPart(project) && Designer.RenameFile) Designer.RenameFile(project, oldName, newName);
  project.SetModified(true);
  return true;
}

void TfrmProjectManager::OpenNode(QTreeWidgetItem* item) {
  // Does nothing while the manager is busy. Otherwise a project node is activated unless it is
  // active already, a file node is opened, and group and folder nodes are left alone.
  if (FBusy) return;
  TProjectNode* node = TProjectNode::Of(item);
  if (node == nullptr) return;
  TWaitCursor wait;
  if (node->Kind == TProjectNode::TKind::Project) {
    if (node->Project == FActiveProject) return;
    SetActiveProject(node->Project);
    return;
  }
  if (node->Kind == TProjectNode::TKind::File && node->Level() >= 2) OpenFileNode(*node);
}

void TfrmProjectManager::OpenFileNode(TProjectNode& node) {
  TProject& project = *node.Project;
  std::string name = node.Folder + node.Caption();
  const TStringList* list = ListOfGroup(project, node.Group);
  // For these groups the name as stored in the project's list replaces the one joined from the
  // node.
  if (node.Group <= TFileGroup::Eeprom) {
    const int index = list->IndexOf(name);
    name = index >= 0 ? (*list)[index] : std::string();
  }
  // Active comments are shown by entry name, not opened as a file: the caption loses its last four
  // characters, so nine characters become five, and one shorter than four gives an empty name.
  if (node.Group == TFileGroup::ActiveComments) {
    const std::string caption = node.Caption();
    if (Main.ShowActiveComments)
      Main.ShowActiveComments(caption.substr(0, caption.size() >= 4 ? caption.size() - 4 : 0));
    return;
  }
  // There is no return here: after the designer is shown, the file still goes through the steps
  // below.
  if (node.Group == TFileGroup::Designer)
    if (QAction* show = FActions.Find("actShowDesign")) show->trigger();
  // Relative names count from the project folder, not from the process's current directory.
  if (IsRelativePath(name)) name = ExpandFileName(project.ProjectFolder + name);
  if (FileExists(name)) {
    name = ResolvePathCase(name);
    if (!Main.IsKnownFileType || Main.IsKnownFileType(name)) {
      if (Main.OpenFile) Main.OpenFile(name);
    } else {
      // Files the environment does not open itself go to the desktop's default application.
      QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(name)));
    }
    return;
  }
  // An unsaved entry has no file on disk yet, so its editor is brought up instead of offering to
  // remove it.
  if (const TKorvaFile* entry = EntryOf(*list, name); entry != nullptr && entry->Unsaved) {
    if (Main.ActivateEditor) Main.ActivateEditor(name);
    return;
  }
  const int answer = Dialogs().AskAddRemove(
      "File not found",
      "File \"" + name +
          "\" does not exists or it has been renamed. Would you like to remove it from project?",
      "");
  // Passing false for keepEditor also closes the file's editor.
  if (answer == mrYes) RemoveFile(project, name, false);
}

std::string TfrmProjectManager::GetNewFileExtension() const {
  // Climbs from the selected node to its group at level 1, so a file deep in the folder tree still
  // decides by its group. With no selection, or in any other group, the source extension is
  // returned.
  for (QTreeWidgetItem* item = FTree->currentItem(); item != nullptr; item = item->parent()) {
    const TProjectNode* node = TProjectNode::Of(item);
    if (node == nullptr || node->Level() != 1) continue;
    if (node->Caption() == "Header Files") return ".h";
    if (node->Caption() == "Project Level Defines") return ".pld";
  }
  return ".vrsc";
}

std::string TfrmProjectManager::GetSelectedFolder() const {
  const TProjectNode* node = TProjectNode::Of(FTree->currentItem());
  return node != nullptr ? IncludeTrailingPathDelimiter(node->Folder) : std::string();
}

// Gives nullptr also when the extension's group has no node, as FillProjectNode leaves some groups
// out.
QTreeWidgetItem* TfrmProjectManager::FindGroupNode(QTreeWidgetItem* projectNode,
                                                   std::string_view extension) const {
  if (projectNode == nullptr || extension.empty()) return nullptr;
  const TFileGroup group = GroupOfExtension(extension);
  for (int i = 0; i < projectNode->childCount(); ++i) {
    const TProjectNode* node = TProjectNode::Of(projectNode->child(i));
    if (node != nullptr && node->Kind == TProjectNode::TKind::Group && node->Group == group)
      return projectNode->child(i);
  }
  return nullptr;
}

TStringList* TfrmProjectManager::GetGroupList(TProject& project, const QTreeWidgetItem* item) {
  // Folder nodes are turned away although they carry their group's value, so callers such as
  // RenameFile must expect nullptr.
  const TProjectNode* node = TProjectNode::Of(item);
  if (node == nullptr ||
      (node->Kind != TProjectNode::TKind::File && node->Kind != TProjectNode::TKind::Group) ||
      node->Group == TFileGroup::Designer)
    return nullptr;
  return ListOfGroup(project, node->Group);
}

}  // namespace vel::ide
