// The project's files as the user changes them in the project manager: adding existing files,
// removing one with its questions, renaming in place, the preview image and the device's
// definition files.
#include <QTreeWidget>
#include <exception>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Pairs of description and pattern, seven in all. The first six stand in the order of the Groups
// array in AddFilesFilterIndex and the seventh matches every file, so a change in the order here
// must be made there too.
constexpr std::string_view AddFilesFilter =
    "Source files (*.vrsc)|*.vrsc|Binary files (*.vlb)|*.vlb|Project level defines(*.pld)|*.pld|"
    "Image Files(*.bmp, *.jpg, *.png)|*.bmp;*.jpg;*.png|EEPROM Files(*.eed, *.ihex, *.hex, *.txt)|"
    "*.eed;*.ihex;*.hex;*.txt|Active Comment Files(*.xml)|*.xml|All Files(*.*)|*.*";

// The filter shown for the files of a group; every file for any other caption.
int AddFilesFilterIndex(std::string_view groupCaption) {
  constexpr std::array<std::string_view, 6> Groups{
      "Sources", "Binaries", "Project Level Defines", "Image Files", "EEPROM Files", "Active Comments Files",
  };
  // The dialog's filter index counts from 1: "Image Files" is entry 3 of the array and gives
  // filter 4.
  for (std::size_t i = 0; i < Groups.size(); ++i)
    if (groupCaption == Groups[i]) return static_cast<int>(i) + 1;
  return 7;
}

// The group node of a node: itself, or the one above a folder or file.
const TProjectNode* GroupNodeOf(const TProjectNode* node) {
  // The climb ends at a group or, from a project node, with null, since a project node belongs to
  // no group.
  while (node != nullptr && node->Kind != TProjectNode::TKind::Group)
    node = node->Kind == TProjectNode::TKind::Project ? nullptr : TProjectNode::Of(node->parent());
  return node;
}

// A file that cannot be examined counts as not text, so an exception here does not break off the
// opening of the other added files.
bool IsTextFile(const std::string& fileName) {
  try {
    return IsAsciiTextFile(fileName);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The group of the selected node chooses the dialog's filter, and the project of the selected node
// receives the files. The caption is read before the dialog opens and is used again at the end to
// decide on reloading the active comments.
void TMainProjects::AddToProject() {
  QTreeWidget& tree = *FManager->Tree();
  const TProjectNode* group = GroupNodeOf(TProjectNode::Of(tree.currentItem()));
  const std::string caption = group != nullptr ? group->Caption() : std::string();
  if (caption == "Output Files") return;
  TFileDialogSetup setup;
  setup.Filter = AddFilesFilter;
  setup.FilterIndex = AddFilesFilterIndex(caption);
  // The overload with an error code does not throw for an unreadable current folder; it gives an
  // empty path instead.
  std::error_code ignored;
  setup.InitialFolder = IncludeTrailingPathDelimiter(std::filesystem::current_path(ignored).string());
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  if (!chosen || chosen->FileNames.empty()) return;
  // With nothing selected, the first child of the first project is selected, so that the files
  // have a project to go to. The caption stays empty in that case, as it was read earlier.
  if (tree.currentItem() == nullptr && tree.topLevelItemCount() > 0 && tree.topLevelItem(0)->childCount() > 0)
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  const TProjectNode* selected = TProjectNode::Of(tree.currentItem());
  if (selected == nullptr) return;
  TProject& project = *selected->Project;
  FManager->AddFiles(project, chosen->FileNames);
  // Files added to a project that is not active are listed but not opened; for the active one,
  // binary files are passed over.
  if (&project == FActive->Get())
    for (const std::string& file : chosen->FileNames)
      if (IsTextFile(file)) FFiles.OpenFile(file);
  if (caption == "Active Comments Files" && Hooks.ReloadActiveComments) Hooks.ReloadActiveComments();
}

// Two different questions can come up. A file that is new, has an extension containing ".H" or is
// found in the search paths gets the usual confirmation; any other is reported as missing, with
// the offer to drop it from the project.
void TMainProjects::RemoveFromProject() {
  const TProjectNode* node = TProjectNode::Of(FManager->Tree()->currentItem());
  if (node == nullptr || node->Kind == TProjectNode::TKind::Project) return;
  const std::string fullName = node->Folder + node->Caption();
  TProject& project = *node->Project;
  // The extension is tested for containing ".H" in upper case, so .h, .hpp and .hex files all skip
  // the search for the file.
  const bool checkExists = node->ColourState() != TProjectNode::New &&
                           UpperCase(ExtractFileExt(fullName)).find(".H") == std::string::npos;
  if (!checkExists) {
    ConfirmRemoveFile(project, fullName, *node);
    return;
  }
  // The search works on a separate name without its folder; fullName stays unchanged for the
  // questions and the removal.
  if (std::string name = ExtractFileName(fullName); FManager->FindFileInSearchPaths(name)) {
    ConfirmRemoveFile(project, fullName, *node);
    return;
  }
  const int answer = Dialogs().AskAddRemove(
      "File not found",
      "File \"" + fullName +
          "\" does not exists or it has been renamed. Would you like to remove it from project?",
      "");
  if (answer != mrYes) return;
  FManager->RemoveFile(project, fullName, false);
  FManager->RefreshProjectNode(project, {});
  if (Hooks.ReloadActiveComments) Hooks.ReloadActiveComments();
}

// The tree is rebuilt from the project's lists afterwards: the node is gone when this is true. An
// editor of the file with unsaved changes stays open, so no text is lost.
bool TMainProjects::ConfirmRemoveFile(TProject& project, const std::string& fullName,
                                      const TProjectNode& node) {
  // Copied now because the refresh below destroys the node, while the group is still needed
  // afterwards to decide on the image preview.
  const TFileGroup group = node.Group;
  const int answer = Dialogs().AskYesNo("Remove file from project?",
                                        "Do you want to remove the file \"" + fullName + "\" from project?",
                                        "You are about to remove selected file from a project.");
  if (answer != mrYes) return false;
  const TfrmEditor* editor = FFiles.FindEditor(fullName);
  FManager->RemoveFile(project, fullName, editor != nullptr && editor->IsModified());
  FManager->RefreshProjectNode(project, {});
  if (group == TFileGroup::Images && Hooks.ShowImagePreview) Hooks.ShowImagePreview("");
  if (Hooks.ReloadActiveComments) Hooks.ReloadActiveComments();
  return true;
}

// Only file nodes at level 2 or deeper can be renamed. Qt opens its in-place editor only on an
// item with the editable flag, so the flag must be set before editItem.
void TMainProjects::RenameFileInProject() {
  QTreeWidgetItem* item = FManager->Tree()->currentItem();
  const TProjectNode* node = TProjectNode::Of(item);
  if (node == nullptr || node->Kind != TProjectNode::TKind::File || node->Level() < 2) return;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  FManager->Tree()->editItem(item, 0);
}

// Makes the selected image the project's active one. A file that is not among the project's images
// gives a negative index and changes nothing.
void TMainProjects::SetActiveImageIndex() {
  const TProjectNode* node = TProjectNode::Of(FManager->Tree()->currentItem());
  TProject* project = FActive->Get();
  if (node == nullptr || project == nullptr || node->Kind != TProjectNode::TKind::File) return;
  const int index = project->Images.IndexOf(node->FileName);
  if (index < 0) return;
  project->ActiveImageIndex = index;
  if (Hooks.ShowImagePreview) Hooks.ShowImagePreview(project->Images[index]);
  // A project that is already modified is not marked a second time.
  if (!project->Modified) project->SetModified(true);
}

// The device's unit (".vrsc") or its definition (".vdev"), found through the project's folders.
void TMainProjects::OpenDeviceFile(std::string_view extension) {
  const TProject* project = FActive->Get();
  if (project == nullptr || project->DeviceName.empty()) return;
  // The extension is appended as given, so callers must pass it with its dot.
  std::string name = project->DeviceName + std::string(extension);
  if (project->FindFile(name, false)) FFiles.OpenFile(name);
}

// Searches every project's root and all nodes below it in tree order and returns the first match,
// or null. With onlyUnsaved, a node with the right path still fails unless its state is New.
TProjectNode* TMainProjects::FindProjectNode(const std::string& fullPath, bool onlyUnsaved) const {
  QTreeWidget& tree = *FManager->Tree();
  TProjectNode* found = nullptr;
  for (int i = 0; i < tree.topLevelItemCount() && found == nullptr; ++i) {
    const auto match = [&](TProjectNode& node) {
      // The check on found keeps the first match, since ForEachNodeBelow may go on calling this
      // for later nodes.
      if (found == nullptr && SameFileName(node.Folder + node.Caption(), fullPath) &&
          (!onlyUnsaved || node.ColourState() == TProjectNode::New))
        found = &node;
    };
    if (TProjectNode* root = TProjectNode::Of(tree.topLevelItem(i))) match(*root);
    ForEachNodeBelow(*tree.topLevelItem(i), match);
  }
  return found;
}

}  // namespace vel::ide
