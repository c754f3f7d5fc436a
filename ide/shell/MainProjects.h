// The main window's projects: the docked project manager, project settings, search paths and
// library manager; opening, closing and saving projects and project groups with their
// questions; the project commands of the "Project" menu; the project's files as the user changes
// them; the search paths; and the recent projects with their menus.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/common/MruList.h"

class QAction;
class QDockWidget;
class QKeySequence;
class QMenu;
class QTreeWidgetItem;

namespace vel {
class TIniFile;
class TProject;
class TStringList;
}  // namespace vel

namespace vel::ide {

class TActiveProject;
class TfrmLibraryManager;
class TfrmMain;
class TfrmProgress;
class TfrmProjectExplorer;
class TfrmProjectManager;
class TfrmProjectSettings;
class TfrmSearchPaths;
class TMainFiles;
class TProjectNode;
struct TProjectExplorerHooks;

// How a project file is opened.
struct TOpenProjectFlags {
  bool CloseOthers = true;
  bool AskBeforeImport = true;
  bool Imported = false;
  bool HideEditors = true;
  bool Activate = true;
};

// One entry of the start page's recent projects.
struct TRecentProject {
  std::string FileName;  // without folder
  std::string Path;
  int32_t FileDate = -1;
};

// The device panel's values that "Edit Project..." copies into the Edit Project dialog.
struct TEditProjectValues {
  std::vector<std::string> Devices;  // the device box's entries
  int DeviceIndex = -1;              // the entry chosen
  std::string Clock;                 // the clock box's text, in MHz
  int BuildType = 0;
};

// What windows that are not part of the main window yet do for the projects; an unset one is
// skipped.
struct TProjectWindowHooks {
  // The debugger: stops a running session (and empties the watch window).
  std::function<void()> StopDebugger;
  // The bookmarks and breakpoints windows and the navigation history of the closed project.
  std::function<void()> EmptyBookmarks;
  std::function<void()> EmptyBreakpoints;
  std::function<void()> FreeNavigationHistory;
  // A project became active: its bookmarks and breakpoints are loaded and restored in the editors.
  std::function<void(TProject& project)> LoadProjectMarks;
  // A project was opened: Find In Files offers its folder.
  std::function<void(const std::string& projectFolder)> ProjectFolderOpened;
  // The image preview; an empty name clears it.
  std::function<void(const std::string& imageFile)> ShowImagePreview;
  // The EEPROM editor follows the active project's device (and, initialising, takes the device
  // list and the project folder); then gets the project's EEPROM file (empty for none), loaded as
  // Intel HEX when `load`.
  std::function<void(TProject& project, bool initialise)> SyncEepromEditor;
  std::function<void(const std::string& eepromFile, bool load)> SetEepromEditorFile;
  // The binding is done (whichever way it went).
  std::function<void()> EepromEditorBound;
  // A new project (import, "Save Project As...") that uses EEPROM data from its ".eed" file.
  std::function<void(const std::string& eedFile)> LoadEepromDump;
  // The Edit Project dialog: switched to the configuration file and device definition; its
  // "Build Type" set (and its click handled); given the device panel's values.
  std::function<void(const std::string& configFile, const std::string& definition)> SetDeviceAndConfig;
  std::function<void(int buildType)> SetEditProjectBuildType;
  std::function<void(const TEditProjectValues& values)> CopyToEditProject;
  // After a device change: the programmer's power option (reset when the target voltage
  // changed) and a PIC18 in-circuit-debugger session's advanced breakpoints.
  std::function<void(TProject& project)> ResetProgrammerPower;
  // The power options follow the active project (nullptr when none is left).
  std::function<void(TProject* project)> PowerOptionsProject;
  // The statistics window follows the active project (nullptr when none is left).
  std::function<void(TProject* project)> StatisticsProject;
  std::function<void()> ResetAdvancedBreakpoints;
  // The New Project Wizard: the new project, or nullptr when it was not confirmed;
  // `editProject` tells whether the user asked for "Edit Project..." afterwards.
  std::function<std::unique_ptr<TProject>(bool& editProject)> NewProjectWizard;
  // The wizard's project has become the active one.
  std::function<void(TProject& project)> NewProjectCreated;
  std::function<void()> EditProject;  // shows the Edit Project dialog
  // The designer: reads a project whose designer file exists as a designer project (nullptr when
  // it cannot be read); joins its designer files once it is open.
  std::function<std::unique_ptr<TProject>(const std::string& projectFile)> LoadDesignerProject;
  std::function<void(TProject& project)> DesignerProjectOpened;
  // A designer project closes with its design saved: a design changed since its code was last
  // generated gets its code generated and saved first; false when that save failed.
  std::function<bool(TProject& project)> SaveChangedDesignCode;
  // A designer file of an older format: the import takes the project over, asking first when
  // `ask`, and opens it once converted; true when the file is of an older format.
  std::function<bool(const std::string& designerFile, bool ask)> ImportOldDesign;
  // The start page: its list of recent projects, and its selected entry (nothing while it does
  // not exist or has no selection); clearing the selection.
  std::function<void(const std::vector<TRecentProject>& projects)> ShowRecentProjects;
  std::function<std::optional<std::string>()> StartPageSelection;
  std::function<void()> ClearStartPageSelection;
  // The active-comments window reloads its comments (and its image or file list).
  std::function<void()> ReloadActiveComments;
};

class TMainProjects final : public QObject {
 public:
  // Creates the docked windows and the project commands, and takes the main window's project,
  // group and designer files.
  TMainProjects(TfrmMain& main, TMainFiles& files);
  ~TMainProjects() override;
  TMainProjects(const TMainProjects&) = delete;
  TMainProjects& operator=(const TMainProjects&) = delete;

  TfrmProjectManager& ProjectManager() const { return *FManager; }
  TfrmProjectSettings& Settings() const { return *FSettings; }
  TfrmSearchPaths& SearchPaths() const { return *FSearchPaths; }
  TfrmLibraryManager& LibraryManager() const { return *FLibraryManager; }
  TfrmProjectExplorer& ProjectExplorer() const { return *FExplorer; }
  TfrmProgress& Progress() const { return *FProgress; }
  TActiveProject& Active() const { return *FActive; }
  QDockWidget* ProjectManagerDock() const { return FManagerDock; }
  QDockWidget* SettingsDock() const { return FSettingsDock; }
  QDockWidget* SearchPathsDock() const { return FSearchPathsDock; }
  QDockWidget* LibraryManagerDock() const { return FLibraryDock; }
  QDockWidget* ProjectExplorerDock() const { return FExplorerDock; }
  TProjectWindowHooks Hooks;

  // Projects and groups (MainProjectsOpen.cpp, MainProjectsClose.cpp). Results: 0 done, else
  // failed or cancelled.
  int OpenProject(const std::string& fileName, const TOpenProjectFlags& flags = {});
  int ChooseAndOpenProject();
  int OpenProjectGroup(const std::string& groupFile);
  int SaveProjectGroupFile();
  int AddProjectToGroup();
  // 0 closed; 1 or 2 cancelled.
  int CloseProjectGroup();
  // 0 closed; 1 cancelled (or not saved) at the project question; 2 cancelled at a file question.
  int QueryCloseProject(TProject* project, bool activateNext);
  // The project of the selected tree node without one.
  void CloseProject(TProject* project);
  int CloseActiveProject();
  void SaveProjectAs();
  // The library manager's choice, then the project and every modified file; false when the
  // project was not saved.
  bool RefreshLibraryManager(TProject& project);
  // The New Project Wizard's project joins the open projects as the active one.
  void ProjectCreated(std::unique_ptr<TProject> project, bool editProject);

  // The active project (MainProjectSettings.cpp).
  void ProjectActivated(TProject* project);
  // False when the user kept the debugger running: the panel keeps the previous project.
  bool LoadProjectSettings(TProject* project);
  void UpdateProjectManagerCaption();
  void FillDeviceList();
  void SetLibraryManagerProject(TProject* project);
  // The device definition of the project's device: in "Defs/", else in a package's "Defs/",
  // whose folder then joins the paths; the "Defs/" path when there is none.
  std::string FindDeviceDefinition(TProject& project, TStringList* paths = nullptr) const;
  void SaveDeviceConfig();
  void ApplySearchPaths();
  void CollectPaths(const TStringList& rows, TStringList& paths, const std::string& projectFolder) const;

  // The device panel (MainDevice.cpp).
  TMruList& MRUDevices() { return FMRUDevices; }
  // The box's text is not a device entry: the project's device comes back (the separator
  // without a project).
  void ValidateDeviceBox();
  void SyncEepromFile(TProject& project, bool initialise);
  // The device chosen in the box becomes the project's; also run by the library batch builds.
  void cbDeviceNameChange();
  // The build type of the panel applied to the project, the Edit Project dialog and the debugger.
  void HTMLrgBuildTypeClick();
  // The debugger chosen in the Run menu or the panel: "ICD Debug" for the in-circuit debugger
  // (1), "Release" for the simulator (0).
  void DebuggerChosen(int index);
  // The EEPROM editor follows the project; the project's EEPROM file follows its EEPROM list.
  void SyncEepromEditor(TProject& project, bool initialise);
  // After an import or "Save Project As..." opened the project produced: its ".eed" file into the
  // EEPROM editor when that project uses EEPROM data, has no EEPROM file and the dump exists.
  void LoadEepromDump(const TProject& produced);
  // Every known device name, as the device panel lists them.
  const std::vector<std::string>& Devices() const { return FDevices; }
  // A listed device's definition: beside the program, else in a package; empty when none.
  std::string DeviceDefinition(const std::string& device) const;
  // False when a file of the active project lies in the folder.
  bool CanRemoveSearchPath(const std::string& folder) const;
  // "Edit Project...": the device box checked, the values copied into the Edit Project dialog,
  // which is shown when `show`.
  void EditProject(bool show);
  // The confirmed dialog's device, clock text (MHz) and build type, each applied through the
  // panel's own change handling where it differs from the panel's.
  void ApplyEditProjectSettings(const std::string& device, const std::string& clock, int buildType);
  bool DeviceChanging() const { return FDeviceChanging; }

  // The project's files (MainProjectFiles.cpp).
  void AddToProject();
  void RemoveFromProject();
  bool ConfirmRemoveFile(TProject& project, const std::string& fullName, const TProjectNode& node);
  void RenameFileInProject();
  void SetActiveImageIndex();
  // Opens the file named after the active project's device with the extension.
  void OpenDeviceFile(std::string_view extension);
  TProjectNode* FindProjectNode(const std::string& fullPath, bool onlyUnsaved) const;

  // The project folders (MainProjectFolders.cpp): "Export  Project" and "Clean Project
  // Folder..." on the active project.
  void ExportProject();
  void CleanProjectFolder();

  // Recent projects (MainRecentProjects.cpp).
  TMruList& MRUProjects() { return FMRUProjects; }
  QMenu* RecentProjectsMenu() const { return FRecentMenu; }
  QMenu* RecentProjectsDropDown() const { return FRecentDropDown; }
  const std::vector<TRecentProject>& RecentProjects() const { return FRecentProjects; }
  void RecentProjectSelected(const std::string& caption);
  void StartPageEntrySelected(const std::string& path, bool leftButton);
  void OpenRecentEntry(const std::string& path);

  // "Last Project": the project or group file reopened at start-up, relative to the program
  // folder; empty when nothing is to be reopened.
  std::string LastProject;
  void LoadSettings(const TIniFile& settings);
  void SaveSettings(TIniFile& settings) const;
  // Closes every project for the main window's close; false when one stays open.
  bool QueryCloseProjects();

 private:
  void CreateWindows();
  void CreateActions();
  QAction* AddAction(std::string_view id, std::string_view caption, const QKeySequence& shortcut);
  void CreateMenus();
  void WireProjectManager();
  void WireSettings();
  void WireSearchPaths();
  void WireLibraryManager();
  TProjectExplorerHooks ExplorerHooks();
  void RegisterOpeners();
  bool CanChangeProjects() const;
  // The editor of the file, else of the first file of the list that is open.
  void ActivateEditorOfFiles(const std::string& fileName, const TStringList& files);

  int OpenProjectFile(const std::string& fileName, const TOpenProjectFlags& flags);
  bool RefuseDesignerProject(const TProject& project);
  void OpenProjectFiles(TProject& project);
  bool CloseEveryProject();
  int CloseProjectEditors(TProject& project);
  void ProjectClosed();
  void SetLastProject(const std::string& fileName);
  bool SaveActiveProjectAll(TProject& project);

  void CreateDeviceActions();
  void ClockChanged();
  void BuildTypeClicked(int index);
  void SelectDebugger(int index);

  void RebuildRecentMenus();
  void AddRecentProject(const std::string& fileName);
  void OpenRecentProject(const std::string& path);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TfrmProjectManager* FManager = nullptr;         // child of its dock
  TfrmProjectSettings* FSettings = nullptr;       // child of its dock
  TfrmSearchPaths* FSearchPaths = nullptr;        // child of its dock
  TfrmLibraryManager* FLibraryManager = nullptr;  // child of its dock
  TfrmProjectExplorer* FExplorer = nullptr;       // child of its dock
  TfrmProgress* FProgress = nullptr;              // child of the main window
  QDockWidget* FManagerDock = nullptr;            // children of the main window
  QDockWidget* FSettingsDock = nullptr;
  QDockWidget* FSearchPathsDock = nullptr;
  QDockWidget* FLibraryDock = nullptr;
  QDockWidget* FExplorerDock = nullptr;
  QMenu* FRecentMenu = nullptr;      // "Recent Projects" of the "Project" menu
  QMenu* FRecentDropDown = nullptr;  // of the tool bar's "Open Project" button
  std::unique_ptr<TActiveProject> FActive;
  TMruList FMRUProjects{"frmMain\\TfrmMain.MRUProjects"};
  std::vector<TRecentProject> FRecentProjects;
  std::vector<std::string> FDevices;  // every known device, after the recent ones in the box
  TMruList FMRUDevices{"frmMain\\TfrmMain.MRUDevices"};
  bool FDeviceChanging = false;
  bool FImportInProgress = false;
};

}  // namespace vel::ide
