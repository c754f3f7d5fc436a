// TfrmProjectExplorer: the docked window that browses a folder tree for project files, to open
// them or add them to the group. The scan runs on a worker thread (TFolderSetterThread); its
// result reaches the tree through a queued call, and an abandoned scan's result is dropped.
#pragma once

#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/projects/FolderScan.h"

namespace vel {
class TIniFile;
}

class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel::ide {

class TSearchEdit;

// Scans one folder; on its end hands the root description to `done` on the receiver's thread.
class TFolderSetterThread final : public QThread {
 public:
  using TDone = std::function<void(std::shared_ptr<TFolderDesc> root)>;
  TFolderSetterThread(std::string folder, QObject* receiver, TDone done);

 protected:
  void run() override;

 private:
  std::shared_ptr<TFolderDesc> FRoot;
  QObject* FReceiver = nullptr;  // not owned; the queued call dies with it
  TDone FDone;
};

// What the main window does for the explorer; an unset one is skipped.
struct TProjectExplorerHooks {
  // Closes the open projects and opens the file as the active one.
  std::function<void(const std::string& projectFile)> OpenProject;
  std::function<void(const std::string& projectFile, bool activate)> AddProject;
  // Whether a build of every project of the group runs; stopping it.
  std::function<bool()> BuildingAll;
  std::function<void()> StopBuildAll;
  // Old designer projects among the files found go to the import with their folder.
  std::function<bool(const std::string& projectFile)> IsOldDesignerProject;
  std::function<void(const std::vector<std::string>& files, const std::string& folder)> ImportOldDesigner;
  std::function<bool()> HasActiveProject;
  std::function<void()> ProjectActivated;
  std::function<void()> GroupModified;  // sets the group-modified flag and shows the manager
  std::function<void(const std::string& folder)> OpenFolder;  // unset: the desktop's "open"
};

class TfrmProjectExplorer final : public QWidget {
 public:
  static constexpr const char* NoExamplesText =
      "Can not find default examples folder. Try manual browsing, or reinstall compiler.";
  static constexpr const char* NoProjectsText = "No project files in selected folder...";

  explicit TfrmProjectExplorer(TProjectExplorerHooks hooks = {}, QWidget* parent = nullptr);
  ~TfrmProjectExplorer() override;

  // The examples folders the installation records ("Examples"; the default value + "/Packages"),
  // system scope first, then user scope; empty when neither has one.
  static std::string ExamplesFolder(bool packages);

  // Abandons a running scan and starts one of the folder.
  void StartScan(const std::string& folder);
  void StopThread();
  void GoUp();
  // The stored folder when there is one, else the default examples folder.
  void RestoreFolder(const std::string& storedFolder);
  // The folder box in "settings.ini": the stored folder is scanned on reading.
  void ReadSettings(const TIniFile& ini);
  void WriteSettings(TIniFile& ini) const;
  void LoadExamples(bool packages);
  bool Scanning() const { return FScanning; }
  std::string Folder() const;

  void OpenProject();
  void AddProjects();
  void AddAllProjects();
  void OpenContainingFolder();

  QTreeWidget* Tree() const { return FTree; }
  QLineEdit* FolderBox() const { return FFolderBox; }
  QLabel* BackPanel() const { return FBackPanel; }
  bool BackPanelShown() const;
  QAction* actOpenProject = nullptr;
  QAction* actAddProject = nullptr;
  QAction* actOpenContainingFolder = nullptr;
  QAction* actAddAllProjects = nullptr;
  QAction* actStopThread = nullptr;

 private:
  void AbandonScan();
  void ScanDone(int scan, const std::shared_ptr<TFolderDesc>& root);
  void AddNodes(QTreeWidgetItem* parent, const TFolderDesc& folder);
  void ShowBackPanel(const char* text);
  void SetIdle(bool idle);
  void SelectionChanged();
  void UpdateActions();
  std::vector<QTreeWidgetItem*> SelectedFiles() const;

  TProjectExplorerHooks FHooks;
  int FScan = 0;  // the attached scan; a result of another one is dropped
  bool FScanning = false;
  std::vector<QThread*> FThreads;  // running scans, each deleting itself when it ends
  QTreeWidget* FTree = nullptr;
  QLineEdit* FFolderBox = nullptr;
  QLabel* FBackPanel = nullptr;
  QStackedWidget* FStack = nullptr;
  QToolButton* FExamplesButton = nullptr;
  TSearchEdit* FSearch = nullptr;
  std::vector<std::string> FPending;
};

}  // namespace vel::ide
