// TfrmMain: velloran's single main window. It owns the actions, the status bar and the timers,
// receives the hand-over of a second instance and the package library's messages, and is the
// object through which the other folders of the IDE reach each other (through the hooks below
// until their own windows exist).
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/common/ActionRegistry.h"
#include "ide/common/EditorControlOptions.h"
#include "ide/common/FileOpeners.h"
#include "ide/editor/Navigation.h"
#include "ide/packages/PackageMessages.h"
#include "ide/packages/WendleProvider.h"
#include "ide/shell/StatusBarTexts.h"

class QDockWidget;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

namespace vel {
class TSymbol;
}

namespace vel::ide {

class TBuildController;
class TCodeExplorerTree;
class TfrmBuildStatus;
class TfrmEditor;
class TfrmSplash;
class TSplitterStyle;
class TMainFiles;
class TMainOptions;
class TMainMarks;
class TMainCodeInsight;
class TMainDebug;
class TMainProjects;
class TMainSideWindows;
class TMainPackages;
class TMainDebugCommands;
class TMainSearch;
class TMainEdit;
class TMainRoutines;
class TMainAutoComplete;
class TMainDocking;
class TMainMenus;
class TMainShortcuts;
class TMainSettings;
class TMainActiveComments;
class TMainWizards;
class TMainDesignerImport;
class TMainTools;
class TMainUpdates;
class TMainPrinting;
class TMainEditProject;
class TMainIcd;
class TMainDesigner;
class TMainBuildAll;
class TMainStatistics;
class TMainEeprom;
class TMainHelp;
class TMainStartPage;
class TMainTerminal;
class TMainLcdTools;
class TMainToolWindows;

// The active project as the main window shows and watches it.
struct TActiveProjectInfo {
  std::string FileName;  // full path of the project file
  std::string DbgFileName, LstFileName;
  bool Compiled = false;
  bool Programmed = false;
  bool NewProject = false;  // just created by the New Project Wizard
};

// The options the start-up reads from the options window.
struct TStartupOptions {
  bool LoadLastProjectOnStartup = false;
  bool ShowPageOnStartup = false;
};

// The options the editors take from the options window.
struct TEditorOptions {
  bool CodeFolding = true;         // "Enable code folding"
  bool ShowIndentGuides = false;   // "Show Indent Guides"
  int SourceFileChangePolicy = 1;  // "If Opened Source File Is Externally Modified": reload
  TEditorControlOptions Control;   // the options window's sample editor's
};

class TfrmMain;

// The main window as velloran runs it, its editors, builds and active project wired: the one way
// to build it, for the program and its tests alike. `exeFolder` with its trailing "/";
// `parameters` from the command line.
std::unique_ptr<TfrmMain> CreateMainWindow(std::string exeFolder, std::vector<std::string> parameters = {});

class TfrmMain final : public QMainWindow {
  Q_OBJECT

 public:
  // Held only by CreateMainWindow.
  class TKey {
    TKey() = default;
    friend std::unique_ptr<TfrmMain> CreateMainWindow(std::string, std::vector<std::string>);
  };
  TfrmMain(TKey, std::string exeFolder, std::vector<std::string> parameters);
  ~TfrmMain() override;

  // State other folders read.
  const std::string& ExeFolder() const { return FExeFolder; }
  // The package plug-in, for the package browser.
  TWendleProvider& WendleProvider() const { return *FWendleProvider; }
  const std::string& BaseCaption() const { return FBaseCaption; }
  const std::string& UpdateUrl() const { return FUpdateUrl; }
  // The program file's version ("major.minor.release"), known from the first showing on.
  const std::string& ProgramVersion() const { return FProgramVersion; }
  bool Building = false;
  bool OpeningProjectGroup = false;
  bool Closing = false;
  // The close questions for modified project groups, projects and files, without closing; false
  // when the user cancelled.
  bool AskSaveWork();
  bool DebugSessionActive = false;
  bool DebugFileExists = false;
  bool ListingFileExists = false;
  bool AsmFileExists = false;

  TActionRegistry& Actions() { return FActions; }
  // The builds through the compiler and the messages window (docked, hidden until wanted).
  TBuildController& Build() { return *FBuild; }
  TfrmBuildStatus& BuildStatus() { return *FBuildStatus; }
  QDockWidget* MessagesDock() const { return FMessagesDock; }
  TFileOpeners& FileOpeners() { return FFileOpeners; }
  // The open editors and the file commands.
  TMainFiles& Files() { return *FFiles; }
  // The projects: the project manager and its windows, the project commands.
  TMainProjects& Projects() { return *FProjects; }
  // The options window and the "Options" command.
  TMainOptions& Options() { return *FOptions; }
  // The bookmarks and breakpoints windows, their files and commands.
  TMainMarks& Marks() { return *FMarks; }
  // Code completion, parameter hints and declaration look-ups on the active editor.
  TMainCodeInsight& CodeInsight() { return *FCodeInsight; }
  // The open-files window and the macro list.
  TMainSideWindows& SideWindows() { return *FSideWindows; }
  TMainPackages& Packages() { return *FPackages; }
  // The debugger view commands and the session hooks they use.
  TMainDebugCommands& DebugCommands() { return *FDebugCommands; }
  // The search commands and their windows.
  TMainSearch& Search() { return *FSearch; }
  // The editing commands, editor switching, navigation history and macros.
  TMainEdit& Edit() { return *FEdit; }
  // Cleared while a jump must not happen (a word is being resolved).
  bool JumpsEnabled = true;
  // The file (the active editor's when empty), opened when needed, at the line and column.
  void GotoFileLine(const std::string& fileName, int32_t line, int32_t column);
  // The debug session, its table of operations and the windows that follow it.
  TMainDebug& Debug() { return *FDebug; }
  // The routine list and local variable declarations.
  TMainRoutines& Routines() { return *FRoutines; }
  // Code templates and autocorrect.
  TMainAutoComplete& AutoComplete() { return *FAutoComplete; }
  // The active comments editor and the interrupt assistant.
  TMainActiveComments& ActiveComments() { return *FActiveComments; }
  // The New Project and Project Import wizards.
  TMainWizards& Wizards() { return *FWizards; }
  TMainDesignerImport& DesignerImport() { return *FDesignerImport; }
  // The external tools, the programmer and the other programs and pages started from here.
  TMainTools& Tools() { return *FTools; }
  TMainUpdates& Updates() { return *FUpdates; }
  TMainBuildAll& BuildAll() { return *FBuildAll; }
  TMainEditProject& EditProject() { return *FEditProject; }
  // The statistics window of the last build.
  TMainStatistics& Statistics() { return *FStatistics; }
  TMainEeprom& Eeprom() { return *FEeprom; }
  TMainTerminal& Terminal() { return *FTerminal; }
  TMainLcdTools& LcdTools() { return *FLcdTools; }
  TMainToolWindows* ToolWindows() { return FToolWindows.get(); }  // null until created
  // The help window and the help commands.
  TMainHelp& Help() { return *FHelp; }
  TMainStartPage& StartPage() { return *FStartPage; }
  TMainIcd& Icd() { return *FIcd; }
  // Printing, print preview, the HTML export and the window list.
  TMainPrinting& Printing() { return *FPrinting; }
  TEditorOptions EditorOptions;
  // A top-level menu of the main menu by its caption ("&File", "Build", ...); nullptr when the
  // main menu has none.
  QMenu* MainMenu(std::string_view caption) const;

  // Code insight: set while a list is built from the explorer's symbols; an editor's analysis
  // waits meanwhile.
  bool CodeInsightBusy = false;
  // The "Code Explorer" dock: its panel shows the active editor's explorer page, else its own
  // empty tree.
  QDockWidget* CodeExplorerDock() const { return FCodeExplorerDock; }
  QStackedWidget* CodeExplorerPanel() const { return FCodeExplorerPanel; }
  // The docking site's active page changed.
  void ActiveEditorChanged();
  // Also every editor's report that its explorer was rebuilt.
  void ShowEditorCodeExplorer(TCodeExplorerTree& tree);
  // The navigation history: back and forward stacks, last in, first out.
  std::vector<std::unique_ptr<TNavigationDesc>> NavigationBack;
  std::vector<std::unique_ptr<TNavigationDesc>> NavigationForward;
  void PushNavigationPoint(const TNavigationDesc& entry, bool toBack);
  // Windows fed from the active editor's explorer, set by them when they exist: the identifier
  // word list, the case-correction pairs, the procedures list (routine name and symbol each);
  // the project's spell checker (moved to the editor, or detached with none) and the debugger's
  // marks of executable lines.
  std::function<void(TCodeExplorerTree& tree)> UpdateIdentifierWordList;
  std::function<void(TCodeExplorerTree& tree)> UpdateCaseCorrection;
  std::function<void(const std::vector<std::pair<std::string, TSymbol*>>& routines)> FillProceduresList;
  std::function<void(TfrmEditor* editor)> AttachSpellChecker;
  std::function<void(TfrmEditor& editor)> MarkExecutableLines;

  // What the windows of other folders answer, set by them when they exist.
  std::function<std::optional<TEditorStatus>()> ActiveEditorStatus;
  std::function<std::optional<TActiveProjectInfo>()> ActiveProject;
  std::function<TStartupOptions()> StartupOptions;
  std::function<void()> CheckProjectFileChange;  // the project manager's check of the project file
  std::function<void()> CheckEditorFileChange;   // the active editor's check of its file
  std::function<bool()> ProjectGroupModified;
  std::function<bool()> SaveProjectGroupFile;  // false when the user cancelled
  std::function<bool()> QueryCloseProjects;    // true when every project was closed
  std::function<bool()> QueryCloseEditors;     // true when every editor was closed
  std::function<void()> CloseActiveProject;

  // Opens a file by its kind; false when nothing takes it or it could not be opened.
  bool OpenFile(const std::string& fileName);
  void UpdateCaption();
  void SetSplash(std::unique_ptr<TfrmSplash> splash);

  // The hand-over of a second instance.
  int WMCopyData(std::string_view data);
  void WMRestoreInstance();

  QLabel* StatusPanel(int index) const { return FPanels[static_cast<std::size_t>(index)]; }
  void actUpdateStatusBarUpdate();
  void Timer2Timer();
  // Off while the New Project Wizard is shown and while the active project changes to none.
  void SetTimer2Enabled(bool enabled);
  bool Timer2Enabled() const;
  // From the options: saves all files every `minutes` while enabled.
  void SetAutoSave(bool enabled, int minutes);
  bool AutoSaveActive() const;
  void AutoSaveTimerTimer();
  static std::string GetDefaultUpdateUrl(std::string_view versionText);
  // The docking pages and the layouts.
  TMainDocking& Docking() { return *FDocking; }
  // The menus, tool bars and pop-up menus of the action catalogue.
  TMainMenus& Menus() { return *FMenus; }
  // Draws the dock separators; none before the first showing.
  const TSplitterStyle* SplitterStyle() const { return FSplitterStyle; }
  // The [frmMain] keys of settings.ini, the placement and the visual style.
  TMainSettings& Settings() { return *FSettings; }
  // The display designer: its panel beside the editors and its projects.
  TMainDesigner& Designer() { return *FDesigner; }
  // A package was uninstalled: the active project goes when it is the package example opened last.
  void CloseUninstalledExample();

 signals:
  // A package-library message for the package view, after the window's own handling.
  void PackageMessage(int message, qintptr wParam, qintptr lParam, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void KeepOnScreen();
  bool FormCloseQuery();
  void FormClose();
  void CreateStatusBar();
  void CreateMainMenu();
  void CreateBuild();
  void WireBuild();
  void CreateCodeExplorer();
  TfrmEditor* CurrentEditor() const;
  void InitializeIde();
  void RestoreSettings();
  void ReadUpdateSettings();
  void LoadLastProject();
  void OpenCommandLineFiles();
  void HandlePackageMessage(const TPackageMessageEvent& message);
  bool FileNameFits(std::string_view text) const;

  std::string FExeFolder;
  std::vector<std::string> FParameters;
  std::string FBaseCaption;
  std::string FUpdateUrl;
  std::string FProgramVersion;
  std::string FLastPackageExample;
  bool FShown = false;
  TSplitterStyle* FSplitterStyle = nullptr;  // child
  TActionRegistry FActions;
  TFileOpeners FFileOpeners;
  std::array<QLabel*, StatusPanelCount> FPanels{};  // children of the status bar
  QTimer* FTimer2 = nullptr;                        // child
  QTimer* FAutoSaveTimer = nullptr;                 // child
  QTimer* FIdleTimer = nullptr;                     // child: runs the action update handlers
  std::unique_ptr<TfrmSplash> FSplash;              // freed at first showing
  QDockWidget* FMessagesDock = nullptr;             // child
  QDockWidget* FCodeExplorerDock = nullptr;         // child
  QStackedWidget* FCodeExplorerPanel = nullptr;     // child of the dock
  TCodeExplorerTree* FEmptyCodeExplorer = nullptr;  // child of the panel
  TfrmBuildStatus* FBuildStatus = nullptr;          // child of the dock
  std::unique_ptr<TBuildController> FBuild;
  std::unique_ptr<TMainFiles> FFiles;        // over the editor container, a child
  std::unique_ptr<TMainProjects> FProjects;  // over the docked project windows, children
  std::unique_ptr<TMainOptions> FOptions;
  std::unique_ptr<TMainMarks> FMarks;  // over the docked bookmarks and breakpoints, children
  std::unique_ptr<TMainCodeInsight> FCodeInsight;
  std::unique_ptr<TMainPackages> FPackages;  // over the package browser in its tool page
  std::unique_ptr<TMainSideWindows> FSideWindows;  // over the docked files and macros, children
  std::unique_ptr<TMainDebugCommands> FDebugCommands;
  std::unique_ptr<TMainSearch> FSearch;      // its dialogs and the docked results window
  std::unique_ptr<TMainEdit> FEdit;          // over the docked macro list
  std::unique_ptr<TMainDebug> FDebug;        // over the docked stopwatch, a child
  std::unique_ptr<TMainRoutines> FRoutines;  // over the docked routine list, a child
  std::unique_ptr<TMainAutoComplete> FAutoComplete;
  // Over every dock and the layout tool bar, children of the window.
  std::unique_ptr<TMainDocking> FDocking;
  // Over the menus and tool bars, children of the window.
  std::unique_ptr<TMainMenus> FMenus;
  std::unique_ptr<TMainShortcuts> FShortcuts;
  std::unique_ptr<TMainSettings> FSettings;  // over the style box, a child
  std::unique_ptr<TMainActiveComments> FActiveComments;
  std::unique_ptr<TMainWizards> FWizards;
  std::unique_ptr<TMainDesignerImport> FDesignerImport;
  std::unique_ptr<TMainTools> FTools;
  std::unique_ptr<TMainUpdates> FUpdates;
  std::unique_ptr<TMainPrinting> FPrinting;
  std::unique_ptr<TMainEditProject> FEditProject;
  std::unique_ptr<TWendleProvider> FWendleProvider;
  std::unique_ptr<TMainIcd> FIcd;  // over the debug session and the in-circuit control
  std::unique_ptr<TMainBuildAll> FBuildAll;
  std::unique_ptr<TMainStatistics> FStatistics;
  std::unique_ptr<TMainEeprom> FEeprom;      // over its docked page
  std::unique_ptr<TMainTerminal> FTerminal;
  std::unique_ptr<TMainLcdTools> FLcdTools;
  std::unique_ptr<TMainToolWindows> FToolWindows;  // the chart, the converter, the seven segments
  std::unique_ptr<TMainHelp> FHelp;  // over its window, a child
  std::unique_ptr<TMainStartPage> FStartPage;
  std::unique_ptr<TMainDesigner> FDesigner;  // over the designer's panel, a child of the central stack
};

}  // namespace vel::ide
