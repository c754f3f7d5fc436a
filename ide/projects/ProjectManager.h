// TfrmProjectManager: the docked window that owns the open projects and knows the active one.
// It shows them as a tree of file groups; opens, activates, saves and closes projects; writes
// the project group file; and adds, removes, renames and opens a project's files.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/projects/ProjectLists.h"

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TProject;
class TStringList;
class TSymbol;
}  // namespace vel

namespace vel::ide {

class TActionRegistry;
class TProjectNode;
class TSearchEdit;

// What the main window does for the manager; each is set by the main window, and an unset one
// is skipped.
struct TProjectManagerServices {
  // Opens a file in an editor or by its kind.
  std::function<void(const std::string& fileName)> OpenFile;
  // Whether the environment opens the file itself; unset, every file is the environment's.
  std::function<bool(const std::string& fileName)> IsKnownFileType;
  std::function<void(const std::string& fileName)> ActivateEditor;
  // Activates the editor of the file, else of the first file of the list that is open.
  std::function<void(const std::string& fileName, const TStringList& files)> ActivateEditorOfFiles;
  std::function<void(const std::string& fileName)> CloseEditor;
  std::function<void(const std::string& oldName, const std::string& newName)> RenameEditor;
  // Writes the project's configuration words file (".cfg").
  std::function<void(TProject& project)> SaveConfigWords;
  // Refills the search-paths window from the project and applies its lists back to it.
  std::function<void(TProject& project)> ApplySearchPaths;
  // Write the project's own marks into the file beside it.
  std::function<void(const TProject& project, const std::string& fileName)> SaveBreakpoints;
  std::function<void(const TProject& project, const std::string& fileName)> SaveBookmarks;
  // Shows a picture in the image preview; an empty name clears it.
  std::function<void(const std::string& imageFile)> ShowImagePreview;
  // Switches the 250 ms timer that calls CheckExternalChange.
  std::function<void(bool enabled)> SetExternalChangeTimer;
  // Opens a project file again after an outside change (the main window's own opening).
  std::function<void(const std::string& projectFile)> ReopenProject;
  // Puts a project or group file at the front of the recent projects.
  std::function<void(const std::string& fileName)> AddRecentProject;
  // The outgoing active project's identifier dictionary leaves its editors.
  std::function<void(TProject& project)> DetachIdentifierChecker;
  std::function<void(TProject& project)> LoadPowerSettings;
  std::function<void()> RefreshInterruptAssistant;
  std::function<void(TProject& project)> BindInterruptAssistant;  // sets the project's vector callbacks
  // The Active Comments Editor: show it with an entry selected; hide it.
  std::function<void(const std::string& entry)> ShowActiveComments;
  std::function<void()> HideActiveComments;
  // The current text of an open editor's file; false when the file is not open.
  std::function<bool(const std::string& fileName, std::string& text)> EditorTexts;
};

// What the designer does with projects that have a designer part.
struct TDesignerHooks {
  std::function<bool(const TProject& project)> HasDesignerPart;  // unset: no project has one
  // A project became active: the designer project, or none for a plain project.
  std::function<void(TProject* designerProject)> Activated;
  // Before another project is made active, while this designer project is active.
  std::function<void(TProject& project)> Leaving;
  std::function<void(TProject& project)> Closing;  // empties the designer lists
  // Before the project file is written: the designer hands over its screens' text.
  std::function<void(TProject& project)> Saving;
  std::function<void(TProject& project)> Saved;  // clears the designer-modified flag
  std::function<void(TProject& project, const std::string& oldName, const std::string& newName)> RenameFile;
};

class TfrmProjectManager final : public QWidget {
 public:
  // `programFolder` with its trailing "/".
  TfrmProjectManager(std::string programFolder, TActionRegistry& actions, QWidget* parent = nullptr);
  ~TfrmProjectManager() override;
  // Once every main-window action is registered: the tool bar and the pop-up menu take theirs.
  void AttachActions();

  // Projects.
  // Reads and attaches a project; an open file gives the open project. None when it cannot be read.
  TProject* OpenProject(std::string_view fileName, bool activate);
  // Attaches a read project; 0 when it was activated, else 1.
  int AddProject(std::unique_ptr<TProject> project, bool activate);
  void SetActiveProject(TProject* project);
  void CloseProject(TProject* project, bool activateNext);
  // False when it was not written.
  bool SaveProject(TProject& project);
  void CheckExternalChange();
  bool IsProjectOpen(std::string_view projectFile) const;
  bool IsProjectUnit(std::string_view fileName) const;
  bool IsProjectSourceUnit(std::string_view fileName) const;
  TProject* ActiveProject() const { return FActiveProject; }
  const std::vector<std::unique_ptr<TProject>>& Projects() const { return FProjects; }
  // True without a project.
  bool AddFamilyLibraryPath(TProject* project);

  // The project group file. Writes the group under that name; false when it cannot be written.
  bool SaveProjectGroup(const std::string& groupFile);
  // Writes the group under its name, asking for one first when it has none; false when
  // cancelled or not written.
  bool SaveProjectGroup();

  // Files.
  void AddFiles(TProject& project, const std::vector<std::string>& fileNames);
  void AddFile(TProject& project, const std::string& fileName, bool newFile, uint8_t fileKind);
  void RemoveFile(TProject& project, const std::string& fileName, bool keepEditor);
  // False when the new name is taken or the file cannot be moved: then nothing changes.
  bool RenameFile(TProjectNode& node, const std::string& oldName, const std::string& newName);
  // The project's OnChange: rebuilds its node.
  void RefreshProjectNode(TProject& project, const std::string& fileName);

  // Lookups.
  std::string GetNewFileExtension() const;
  std::string GetSelectedFolder() const;
  QTreeWidgetItem* FindGroupNode(QTreeWidgetItem* projectNode, std::string_view extension) const;
  // The project's list of a file or group node (groups 1 to 9); nullptr for any other node.
  static TStringList* GetGroupList(TProject& project, const QTreeWidgetItem* node);
  bool FindFileInSearchPaths(std::string& name) const;
  TProjectNode* ProjectNode(const TProject& project) const;

  // Tree actions.
  void OpenNode(QTreeWidgetItem* node);
  // The text typed over a file node's caption.
  void NodeRenamed(QTreeWidgetItem* node, const std::string& text);
  bool FlatView() const { return FFlatView; }
  void SetFlatView(bool flat);

  QTreeWidget* Tree() const { return FTree; }
  TSearchEdit* SearchBox() const { return FSearch; }
  // The tool bar's two rows.
  const std::array<QToolBar*, 2>& ToolBars() const { return FToolBars; }
  QMenu* PopupMenu() const { return FPopup; }
  bool Busy() const { return FBusy; }

  std::string GroupFileName;
  bool GroupModified = false;
  bool ProjectSaved = false;
  // The option "If Opened Project File Is Externally Modified": 0 ask, 1 ignore.
  int32_t ExternalChangeMode = 1;

  // Set by the main window.
  std::function<void(TProject* project, bool& allowed)> OnBeforeDeactivate;
  std::function<void(TProject* project)> OnActiveProjectChanged;
  // Closes a project through the main window; a positive result means the user cancelled.
  std::function<int(TProject* project, bool ask)> OnCloseProject;
  std::function<void()> OnInsertKey;
  std::function<void()> OnEepromChange;
  TProjectManagerServices Main;
  TDesignerHooks Designer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddToolButtons();
  void CreatePopupMenu();
  void AddPopupActions();
  bool HasDesignerPart(const TProject& project) const;
  void FillProjectNode(TProjectNode& node, const std::string& fileName);
  TProjectNode* FolderChain(TProjectNode& group, const std::string& projectFolder,
                            const std::string& fileFolder);
  void SaveExpandedNodes(TProject& project);
  void RepaintProjectNodes();
  void ShowActiveImage(TProject& project);
  void Activate(TProject* project, bool mayRefuse);
  void FinishActivation(TProject& project);
  void SetBuildEnabled(bool enabled);
  bool KeyPressed(int key);
  void MousePressed(QMouseEvent& event);
  bool FilesDropped(QDropEvent& event);
  void OpenFileNode(TProjectNode& node);
  bool ReplaceEntries(TProjectNode& node, const std::string& oldName, const std::string& newName);

  std::string FProgramFolder;
  std::vector<std::unique_ptr<TProject>> FProjects;
  TProject* FActiveProject = nullptr;  // one of FProjects or none
  bool FBusy = false;
  bool FFlatView = false;
  QTreeWidget* FTree = nullptr;          // child
  TSearchEdit* FSearch = nullptr;        // child of the tool bar panel
  std::array<QToolBar*, 2> FToolBars{};  // children
  QMenu* FPopup = nullptr;               // child
  QAction* FFlatViewItem = nullptr;      // of the pop-up menu
  QAction* FBuild = nullptr;             // the main window's, when registered
  QAction* FBuildAll = nullptr;
  QAction* FRemoveFile = nullptr;
  QAction* FSetActiveImage = nullptr;
  TActionRegistry& FActions;  // most of the main window's actions come after this window
};

}  // namespace vel::ide
