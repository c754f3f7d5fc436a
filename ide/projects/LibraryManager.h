// TfrmLibraryManager: the docked "Library Manager" window. Its tree lists the libraries the
// active project's device may use (the family's own and those of installed packages) with the
// routines each exports; a library's check mark is its selection in the active project. From the
// tree the user opens a library's source, inserts or drags a routine call into the editor, opens
// help and examples, uninstalls a package, restores or clears the selection and rebuilds the
// libraries. The main window sets the hooks below.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/Symbol.h"
#include "ide/projects/LibraryNodeData.h"
#include "platform/StringList.h"

class QAction;
class QLabel;
class QMenu;
class QProcess;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TProject;
}

namespace vel::ide {

class TLibManagerNode;
class TLibraryDependencies;
class TLibraryTree;
class TSearchEdit;

// The window's commands, in the order of the tool bar and then the pop-up menu.
enum class TLibraryCommand : uint8_t {
  Refresh,
  RebuildAll,
  UncheckAll,
  Restore,
  BackupPackages,
  RestorePackages,
  Help,
  Examples,
  Uninstall,
  OpenSource,
  Copy,
  InsertFunction,
  Count,
};

class TfrmLibraryManager final : public QWidget {
 public:
  static constexpr std::size_t CommandCount = static_cast<std::size_t>(TLibraryCommand::Count);
  // A dependency expansion acts in at most this many calls.
  static constexpr int MaxDependencyCalls = 100;

  // `programFolder` with its trailing "/".
  explicit TfrmLibraryManager(std::string programFolder, QWidget* parent = nullptr);
  ~TfrmLibraryManager() override;

  // The active project's MCU description (not owned) and its definition file; nullptr when the
  // last project closed: the tree is cleared and the description forgotten.
  void SetMcuInfo(TMcuInfoPIC* mcu, std::string definitionFile);
  // View mode 0 reloads the description from its file before each group; 1 takes it as it is.
  void RebuildTree(int viewMode);
  // Packages were installed, updated or removed: the folders of removed ones leave the active
  // project's search and header paths, and the tree is rebuilt with the project's selection.
  void PackagesChanged();
  // The check marks from the project file's used libraries; nothing is applied.
  void restoreLibsBtnClick();

  // Selection: a library's check mark written into the active project.
  void NodeChecked(QTreeWidgetItem* node);
  void CheckAllLibraries(bool updateSymbols);
  void UncheckAllLibraries(bool rebuildSymbols);
  void CheckLibraries(const TStringList& names, bool withDependencies);
  // The checked libraries become the project's library units; the modified flag stays as it was.
  // The main window runs it before every build and every save.
  void ApplyToProject(TProject* project);
  // Appends the Uses folder of every installed package.
  void GetPackageUsesFolders(std::vector<std::string>& list) const;
  std::vector<std::string> PackageUsesFolders() const;
  // The designer changed the project's used libraries: the marks follow them.
  void UpdateLibraryManager(const TProject& project);
  // The editor took the drop of a dragged routine: its library is checked and applied.
  void DraggedRoutineDropped();

  // Commands.
  void Run(TLibraryCommand command);
  QAction* Action(TLibraryCommand command) const { return FActions[static_cast<std::size_t>(command)]; }
  // Enables the commands; run when the application is idle.
  void UpdateActions();

  // What the main window answers and does for the window.
  std::function<TProject*()> ActiveProject;   // nullptr without one
  std::function<bool()> BuildRunning;         // a build runs
  std::function<void()> RebuildAllLibraries;  // builds, then RebuildTree(0)
  std::function<void()> BackupPackages;       // the package browser's back-up
  std::function<void()> RestorePackages;      // and restore
  std::function<void(const std::string& helpFile, const std::string& keyword)> ShowHelp;  // "" = own help
  std::function<void(const std::string& folder)> OpenFolder;  // in the system's file browser
  std::function<void(const std::string& fileName)> OpenFile;  // in an editor
  std::function<bool()> HasActiveEditor;
  // Inserts at the active editor's caret, focuses it and opens code completion.
  std::function<void(const std::string& text)> InsertInActiveEditor;
  std::function<void(const std::string& schemeFile)> LoadScheme;  // the edit-project dialog's
  std::function<void(bool enabled)> EnableCloseProjectGroup;
  std::function<void()> PackageUninstalled;  // after the uninstaller removed a package

  QTreeWidget* Tree() const;
  TSearchEdit* SearchBox() const { return FSearch; }
  const std::string& HelpKeyword() const { return FHelpKeyword; }
  int ViewMode() const { return FViewMode; }
  bool Uninstalling() const { return FUninstaller != nullptr; }
  QWidget* LoadingPanel() const { return FLoadingPanel; }
  QLabel* LoadingLabel() const { return FLoadingLabel; }
  QMenu* PopupMenu() const { return FPopup; }
  // The first library node (pre-order) with the caption; nullptr when there is none.
  TLibManagerNode* FindLibraryNode(std::string_view caption) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Building the tree (LibraryManagerTree.cpp).
  void AddLibraryGroup(int libraryClass, const std::string& packageName);
  TLibManagerNode* GroupParent(int libraryClass, const std::string& packageName);
  // A node under the parent, or at the top level for none.
  TLibManagerNode* AddNode(QTreeWidgetItem* parent, std::string_view caption, TLibNodeKind kind,
                           std::string sourcePath = {}, std::unique_ptr<TSymbol> symbol = {});
  TLibManagerNode* OnceUnder(TLibManagerNode*& group, QTreeWidgetItem* parent, std::string_view caption,
                             TLibNodeKind kind);
  void AddRoutines(TLibManagerNode& library, const std::string& libraryFile, TLibNodeKind kind);
  bool PackageHasLibraries(const std::string& packageName) const;
  int GetLibraryClass(const std::string& packageName) const;
  void ClearTree();

  // Selection (LibrarySelection.cpp).
  void ApplyLibrary(TLibManagerNode& node, const TLibraryDependencies* dependencies, bool updateSymbols,
                    bool rewriteWordList);
  void AddPackagePaths(const TLibManagerNode& node, TProject& project) const;
  void DropRemovedPackagePaths(TProject& project) const;
  void ApplyDependencies(const std::string& alias, const TLibraryDependencies* dependencies,
                         bool updateSymbols);
  void LoadBoardScheme(const std::string& alias);
  void SetChecked(QTreeWidgetItem& node, bool checked);
  void ItemChanged(QTreeWidgetItem* item);
  // Every library node, in pre-order.
  std::vector<TLibManagerNode*> LibraryNodes() const;

  // Commands (LibraryManagerCommands.cpp).
  void CreateActions();
  void CreateLayout();
  void LeftClick(TLibManagerNode* node);
  void StartDrag(TLibManagerNode& node);
  void DoubleClick(QTreeWidgetItem* item);
  std::string GetPackageName(const TLibManagerNode& node) const;
  TLibManagerNode* SelectedNode() const;
  bool CanOpenSource() const;
  void PackageHelp();
  void LibraryHelp(const TLibManagerNode& node);
  void Examples();
  void OpenLibrarySource();
  void CopyCaption();
  void InsertFunction();

  // Uninstalling a package (PackageUninstaller.cpp).
  void UninstallPackage();
  void UninstallFinished(bool exitedNormally, int exitCode);
  void SetLoading(const std::string& text);

  std::string FProgramFolder;
  TMcuInfoPIC* FMcu = nullptr;  // not owned
  std::string FDefinitionFile;
  // Of the description, taken when a group is added.
  TStringList FSystemFiles;
  TStringList FLibraryFiles;
  std::vector<TLibraryAlias> FLibraryAliases;
  int FViewMode = 0;
  // Group nodes, valid until the next rebuild.
  TLibManagerNode* FRootNode = nullptr;
  TLibManagerNode* FSystemNode = nullptr;
  TLibManagerNode* FIndependentNode = nullptr;
  TLibManagerNode* FGostrinNode = nullptr;
  TLibManagerNode* FSdkPackageNode = nullptr;
  TLibManagerNode* FBoardNode = nullptr;
  TLibManagerNode* FAdditionalNode = nullptr;
  TLibManagerNode* FDragNode = nullptr;
  // The symbols the routine nodes' copies refer to; kept until the tree is cleared.
  std::vector<std::unique_ptr<TSymbol>> FSymbolOwner;
  std::string FHelpKeyword = "Library Manager";
  int FDependencyCalls = 0;
  int FSilent = 0;  // check marks set by the program, not by the user

  TLibraryTree* FTree = nullptr;  // children
  TSearchEdit* FSearch = nullptr;
  QWidget* FToolBar = nullptr;
  QWidget* FLoadingPanel = nullptr;
  QLabel* FLoadingLabel = nullptr;
  QProgressBar* FLoadingProgress = nullptr;
  QMenu* FPopup = nullptr;
  QTimer* FUpdateTimer = nullptr;
  QProcess* FUninstaller = nullptr;
  std::string FUninstallPackage;
  std::array<QAction*, CommandCount> FActions{};
};

}  // namespace vel::ide
