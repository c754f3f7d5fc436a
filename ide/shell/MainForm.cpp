/*
 * Builds the main window of the IDE and carries it from start to close. FormCreate makes the
 * parts, which share this window, its actions and the editor container; the first show event runs
 * FormShow, which reads the settings and opens the first files. After that, timers refresh the
 * actions, watch files on disk and save automatically. Outside requests arrive as decoded command
 * lines, dropped files and package messages. Closing asks every question in FormCloseQuery first
 * and only then writes the settings in FormClose. Many links to other parts are callbacks that may
 * be unset, so they are tested before the call.
 */
#include "ide/shell/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/editor/EditorContainer.h"
#include "ide/packages/SnaplingStates.h"
#include "ide/projects/ProjectExplorer.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainActiveComments.h"
#include "ide/shell/MainBuildAll.h"
#include "ide/shell/MainStatistics.h"
#include "ide/shell/MainHelp.h"
#include "ide/shell/MainStartPage.h"
#include "ide/shell/MainTerminal.h"
#include "ide/shell/MainLcdTools.h"
#include "ide/shell/MainToolWindows.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainDebugCommands.h"
#include "ide/shell/MainEdit.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainDocking.h"
#include "ide/shell/MainEeprom.h"
#include "ide/shell/MainMenus.h"
#include "ide/shell/MainShortcuts.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainMarks.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainPackages.h"
#include "ide/shell/MainPictures.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainRoutines.h"
#include "ide/shell/MainAutoComplete.h"
#include "ide/shell/MainSideWindows.h"
#include "ide/shell/MainPrinting.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainIcd.h"
#include "ide/shell/MainTools.h"
#include "ide/shell/MainUpdates.h"
#include "ide/shell/MainWizards.h"
#include "ide/shell/MainDesignerImport.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainSearch.h"
#include "ide/shell/MainSettings.h"
#include "ide/shell/SingleInstance.h"
#include "ide/tools/SplashForm.h"
#include "ide/tools/UpdateInfo.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Milliseconds between the end of one file check and the start of the next.
constexpr int Timer2Interval = 250;
// Milliseconds; the action states are refreshed about ten times a second.
constexpr int IdleInterval = 100;
// Pixels, measured in the status bar's font by FileNameFits.
constexpr int FileNameFitWidth = 600;
// The window's own minimum, in place of the one its layout adds up from the docks: docks added
// never grow it past the screen, they share the room there is.
constexpr QSize MinimumWindowSize(400, 300);
// Pixels by panel index. A negative width means no fixed width: CreateStatusBar gives that panel
// the spare room.
constexpr std::array<int, StatusPanelCount> PanelWidths{0, 100, 50, 160, 160, 400, -1};
constexpr std::string_view UpdateServer = "https://update.quarnex.example/";

}  // namespace

// For version text "1.2" the address ends in "Velloran%20PIC/1.2.0/setup.inf": the ".0" is added
// here. The version text is inserted without URL encoding.
std::string TfrmMain::GetDefaultUpdateUrl(std::string_view versionText) {
  return std::string(UpdateServer) + "Velloran%20PIC/" + std::string(versionText) + ".0/setup.inf";
}

std::unique_ptr<TfrmMain> CreateMainWindow(std::string exeFolder, std::vector<std::string> parameters) {
  return std::make_unique<TfrmMain>(TfrmMain::TKey(), std::move(exeFolder), std::move(parameters));
}

// The parameters are only stored here; FormShow opens them once the settings are loaded.
TfrmMain::TfrmMain(TKey, std::string exeFolder, std::vector<std::string> parameters)
    : FExeFolder(std::move(exeFolder)), FParameters(std::move(parameters)), FActions(*this) {
  FormCreate();
}

// The editors go with the container after this object's fields: their page changes must not
// reach it any more.
TfrmMain::~TfrmMain() {
  // No package-library delivery waits on, or reaches, a window that is going.
  TPackageMessenger::Close();
  if (FFiles) FFiles->Container().OnActiveEditorChanged = nullptr;
}

// Creates the parts in order of need: actions, status panels and the build first, then FFiles and
// FProjects, to which many later parts take references. A part moved above one it receives by
// reference would dereference an empty pointer.
void TfrmMain::FormCreate() {
  setObjectName("frmMain");
  CreateMainMenu();
  // resizeEvent writes to a status panel, so the panels must exist before the window gets its
  // first resize.
  CreateStatusBar();
  CreateBuild();
  // Creates the template file empty when it is missing; failures are of no concern here.
  const std::string templates = FExeFolder + "AutoComplete.ini";
  if (!FileExists(templates)) WriteFileBytes(templates, "");
  ReadUpdateSettings();
  TPackageMessenger::SetWindow(TPackageWindow::Main, this);
  FWendleProvider = std::make_unique<TWendleProvider>(FExeFolder);

  // A hidden action that carries the status bar's refresh as its update handler, so the refresh
  // runs along with the other action updates.
  QAction* statusUpdate =
      FActions.Add("actUpdateStatusBar", "", [this](QAction&) { actUpdateStatusBarUpdate(); });
  statusUpdate->setVisible(false);
  // The status bar refresh and the automatic save look this action up by name and use it without a
  // null test, so it must stay registered.
  FActions.Add("actSaveAll", "Save A&ll")->setEnabled(false);
  // The editors, and the designer's panel in front of them while the designer is shown.
  auto* central = new QStackedWidget(this);
  // Owned by its Qt parent, not by a smart pointer, and therefore still alive while this object's
  // fields are destroyed.
  auto* editors = new TfrmEditorContainer(central);
  central->addWidget(editors);
  setCentralWidget(central);
  FFiles = std::make_unique<TMainFiles>(*this, *editors);
  FProjects = std::make_unique<TMainProjects>(*this, *FFiles);
  FSettings = std::make_unique<TMainSettings>(*this);
  FOptions = std::make_unique<TMainOptions>(*this);
  FMarks = std::make_unique<TMainMarks>(*this, *FFiles, *FProjects);
  FCodeInsight = std::make_unique<TMainCodeInsight>(*this, *FFiles, *FProjects);
  FSideWindows = std::make_unique<TMainSideWindows>(*this, *FFiles);
  FDebugCommands = std::make_unique<TMainDebugCommands>(*this);
  FSearch = std::make_unique<TMainSearch>(*this, *FFiles);
  FEdit = std::make_unique<TMainEdit>(*this, *FFiles, *FMarks);
  FDebug = std::make_unique<TMainDebug>(*this, *FFiles, *FProjects, *FMarks);
  FRoutines = std::make_unique<TMainRoutines>(*this, *FFiles);
  FAutoComplete = std::make_unique<TMainAutoComplete>(*this, *FFiles, *FProjects);
  FActiveComments = std::make_unique<TMainActiveComments>(*this, *FFiles, *FProjects);
  FWizards = std::make_unique<TMainWizards>(*this);
  FDesignerImport = std::make_unique<TMainDesignerImport>(*this);
  FTools = std::make_unique<TMainTools>(*this);
  FUpdates = std::make_unique<TMainUpdates>(*this);
  FPrinting = std::make_unique<TMainPrinting>(*this);
  FEditProject = std::make_unique<TMainEditProject>(*this);
  FIcd = std::make_unique<TMainIcd>(*this);
  FDesigner = std::make_unique<TMainDesigner>(*this, *FFiles, *FProjects, *central);
  FBuildAll = std::make_unique<TMainBuildAll>(*this);
  FStatistics = std::make_unique<TMainStatistics>(*this);
  CreateCodeExplorer();
  editors->OnActiveEditorChanged = [this] { ActiveEditorChanged(); };
  // Connected after FFiles, FProjects and FStatistics exist, since the build callbacks use all
  // three.
  WireBuild();
  setAcceptDrops(true);
  FDocking = std::make_unique<TMainDocking>(*this);
  FDocking->CreateToolWindows();
  FDocking->TabBottomWindowsWithMessages();
  FPackages = std::make_unique<TMainPackages>(*this);
  FEeprom = std::make_unique<TMainEeprom>(*this);
  FTerminal = std::make_unique<TMainTerminal>(*this);
  FLcdTools = std::make_unique<TMainLcdTools>(*this);
  FToolWindows = std::make_unique<TMainToolWindows>(*this);
  FHelp = std::make_unique<TMainHelp>(*this);
  FStartPage = std::make_unique<TMainStartPage>(*this);
  // Every action is registered by now.
  FProjects->ProjectManager().AttachActions();
  FMenus = std::make_unique<TMainMenus>(*this);
  FIcd->AttachMemory();
  FShortcuts = std::make_unique<TMainShortcuts>(*this);

  FTimer2 = new QTimer(this);
  FTimer2->setInterval(Timer2Interval);
  connect(FTimer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  FTimer2->start();
  // Created without interval or start; SetAutoSave supplies both.
  FAutoSaveTimer = new QTimer(this);
  connect(FAutoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });
  FIdleTimer = new QTimer(this);
  FIdleTimer->setInterval(IdleInterval);
  connect(FIdleTimer, &QTimer::timeout, this, [this] { FActions.UpdateAll(); });
  FIdleTimer->start();
  setMinimumSize(MinimumWindowSize);
  // Without a stored size the window fills the screen's room; a stored one is restored later.
  if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
}

// Exit goes through QWidget::close, so it meets the same questions in closeEvent as the window's
// close button.
void TfrmMain::CreateMainMenu() {
  QAction* exit = FActions.Add("actExit", "E&xit");
  exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TfrmMain::CreateBuild() {
  FMessagesDock = new QDockWidget("Messages", this);
  // Qt's saveState and restoreState recognise a dock by its object name; changing it would detach
  // the dock from layouts stored that way.
  FMessagesDock->setObjectName("MessagesDock");
  FBuildStatus = new TfrmBuildStatus(FMessagesDock);
  FMessagesDock->setWidget(FBuildStatus);
  addDockWidget(Qt::BottomDockWidgetArea, FMessagesDock);
  // Hidden until a build asks for it through ShowMessagesWindow.
  FMessagesDock->hide();
  FBuildStatus->ReadSettings(TIniFile(FExeFolder + "settings.ini"), "frmMain");

  FBuild = std::make_unique<TBuildController>(FExeFolder, *FBuildStatus, FActions);
  FBuild->ShowMessagesWindow = [this] {
    FMessagesDock->show();
    FMessagesDock->raise();
  };
  FBuild->SimulatorRunning = [this] { return DebugSessionActive; };
  // FormCloseQuery refuses to close while this flag is set.
  FBuild->OnBuildingChanged = [this](bool building) { Building = building; };
}

// What the builds need of the editors.
void TfrmMain::WireBuild() {
  FBuild->SaveModifiedProjectFiles = [this] {
    // Without an active project there is nothing to save, and 0 lets the build go on.
    const TProject* project = FProjects->Active().Get();
    return project == nullptr ? 0 : FFiles->SaveModifiedProjectFiles(*project);
  };
  FBuild->SelectInFile = [this](const std::string& file, int line, int column) {
    FFiles->SelectInFile(file, line, column, 0, true);
  };
  FBuild->BuildCommandFinished = [this] { FStatistics->AfterBuild(); };
}

// The caption must match the action's text exactly, including any "&" that marks the shortcut
// letter. Null when no menu has it.
QMenu* TfrmMain::MainMenu(std::string_view caption) const {
  for (QAction* action : menuBar()->actions())
    if (action->menu() != nullptr && FromQ(action->text()) == caption) return action->menu();
  return nullptr;
}

void TfrmMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  for (int i = 0; i < StatusPanelCount; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    int width = PanelWidths[static_cast<std::size_t>(i)];
    // The table's width is a lower limit here: for a table width of 50, a text of 60 pixels and a
    // margin of 0, the panel becomes 64 wide.
    if (i == spInsertMode)  // the longer mode text fits whatever the font
      width = std::max(width, panel->fontMetrics().horizontalAdvance(ToQ(OverwriteText)) + 2 * panel->margin() + 4);
    if (width >= 0) panel->setFixedWidth(width);
    bar->addWidget(panel, width < 0 ? 1 : 0);
    FPanels[static_cast<std::size_t>(i)] = panel;
  }
}

// Only an existing file is used. A stored address wins; an empty one is replaced by the default
// and written back, so the next start reads it from the file.
void TfrmMain::ReadUpdateSettings() {
  const std::string file = FExeFolder + "UpdateVersion.ini";
  if (!FileExists(file)) return;
  TIniFile ini(ResolvePathCase(file));
  FUpdateUrl = ini.ReadString("UPDATE_URL", "URL", "");
  if (!FUpdateUrl.empty()) return;
  FUpdateUrl = GetDefaultUpdateUrl(ReadVersionText(FExeFolder));
  ini.WriteString("UPDATE_URL", "URL", FUpdateUrl);
  ini.UpdateFile();
}

void TfrmMain::SetSplash(std::unique_ptr<TfrmSplash> splash) {
  FSplash = std::move(splash);
}

// Qt sends a show event each time the window is shown again, but start-up must run once. FShown is
// set before FormShow, so that a show event raised during start-up does not begin it a second
// time.
void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Settings are loaded before any file is opened, because LoadLastProject and the editors depend on
// them. The layouts come after that, and KeepOnScreen last, since restored docks can change the
// window's size.
void TfrmMain::FormShow() {
  InitializeIde();
  RestoreSettings();
  FOptions->ApplyEditorOptions();
  FSplash.reset();
  const TStartupOptions options = StartupOptions ? StartupOptions() : TStartupOptions{};
  const std::string settings = FExeFolder + "settings.ini";
  const bool stored = FileExists(settings);
  // Without a settings file the object stays empty, so the project explorer below falls back to
  // its defaults.
  const TIniFile ini = stored ? TIniFile(ResolvePathCase(settings)) : TIniFile();
  if (stored) {
    FFiles->LoadSettings(ini);
    FProjects->LoadSettings(ini);
    FSearch->LoadSettings(ini);
    FEeprom->LoadSettings(ini);
  }
  // Without a stored folder the explorer looks for the examples.
  FProjects->ProjectExplorer().ReadSettings(ini);
  FProjects->FillDeviceList();
  if (options.ShowPageOnStartup) FStartPage->Show();
  // Files named on the command line take precedence over the last project. With neither,
  // OpenCommandLineFiles has nothing to walk through.
  if (options.LoadLastProjectOnStartup && FParameters.empty())
    LoadLastProject();
  else
    OpenCommandLineFiles();
  UpdateCaption();
  FDocking->LoadLayouts();
  KeepOnScreen();
}

// The frame within its screen's room, unless maximised: neither the first placement (the room
// given to the client area, the frame around it), a stored size nor docks added leave the status
// bar past the screen's edge.
void TfrmMain::KeepOnScreen() {
  const QScreen* shown = screen();
  // Only a normal, visible window is moved: before it is shown its frame is not known, and the
  // other states manage their own size.
  if (shown == nullptr || !isVisible() || isMaximized() || isFullScreen() || isMinimized()) return;
  const QRect room = shown->availableGeometry();
  const QRect frame = frameGeometry();
  // Also ends the recursion: setGeometry below can raise a resize, which calls this method again.
  if (room.contains(frame)) return;
  const QRect client = geometry();
  // The thickness of the title bar and borders, as the distance between frame and client area on
  // each side.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  // The size is cut down before the position is clamped, otherwise the upper limit could fall
  // below the lower one, which std::clamp does not allow. QRect's right() is left plus width minus
  // 1, hence the + 1. In a room 1920 wide starting at 0, a frame 2000 wide at 100 is cut to 1920;
  // the limits are then 0 and 1919 + 1 - 1920 = 0, so it moves to 0.
  QRect fitted(frame.topLeft(), frame.size().boundedTo(room.size()));
  fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() + 1 - fitted.width()));
  fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() + 1 - fitted.height()));
  // setGeometry takes the client area, so the frame's thickness comes off again.
  setGeometry(fitted.marginsRemoved(margins));
}

void TfrmMain::InitializeIde() {
  FProgramVersion = GetFileVersionText(FromQ(QCoreApplication::applicationFilePath()));
  FBaseCaption = "Velloran v." + ReadVersionText(FExeFolder) + " BETA ";
  // The splitter pictures, drawn by the window's own style over the application's.
  if (FSplitterStyle == nullptr) {
    // The window gets a base style of its own, created by name, and leaves the application's
    // shared style object alone.
    FSplitterStyle = new TSplitterStyle(QStyleFactory::create(QApplication::style()->name()));
    // QWidget::setStyle does not take ownership, so the window is made the parent that deletes the
    // style.
    FSplitterStyle->setParent(this);
    setStyle(FSplitterStyle);
  }
  UpdateCaption();
}

// A project or a project group, by its extension.
void TfrmMain::LoadLastProject() {
  // The stored name may be relative to the program's folder: anything not starting with '/' is
  // expanded from there. The empty test must come before last[0]. A project that no longer exists
  // is passed over without a message.
  std::string last = FProjects->LastProject;
  if (last.empty()) return;
  if (last[0] != '/') last = ExpandFileName(FExeFolder + last);
  if (FileExists(last)) OpenFile(ResolvePathCase(last));
}

// Parameters that name no existing file, such as switches, are skipped silently.
void TfrmMain::OpenCommandLineFiles() {
  for (const std::string& p : FParameters)
    if (FileExists(p)) OpenFile(ResolvePathCase(p));
}

// Turns the file part's result code, 0 for success, into a bool.
bool TfrmMain::OpenFile(const std::string& fileName) {
  return FFiles->OpenFile(fileName) == 0;
}

void TfrmMain::UpdateCaption() {
  const std::optional<TActiveProjectInfo> project = ActiveProject ? ActiveProject() : std::nullopt;
  setWindowTitle(ToQ(MainCaption(FBaseCaption, project ? project->FileName : "")));
}

// Takes an encoded command line and opens the files in it that exist. The answer is 1 whether or
// not any was opened.
int TfrmMain::WMCopyData(std::string_view data) {
  for (const std::string& name : DecodeCommandLine(data))
    if (FileExists(name)) OpenFile(ResolvePathCase(name));
  return 1;
}

// The window must be restored and visible before raise and activateWindow can bring it to the
// front.
void TfrmMain::WMRestoreInstance() {
  if (isMinimized()) showNormal();
  if (!isVisible()) show();
  raise();
  activateWindow();
}

bool TfrmMain::FileNameFits(std::string_view text) const {
  return QFontMetrics(statusBar()->font()).horizontalAdvance(ToQ(text)) <= FileNameFitWidth;
}

void TfrmMain::actUpdateStatusBarUpdate() {
  TStatusInputs in;
  in.Editor = ActiveEditorStatus ? ActiveEditorStatus() : std::nullopt;
  if (const std::optional<TActiveProjectInfo> project = ActiveProject ? ActiveProject() : std::nullopt) {
    in.ProjectActive = true;
    in.ProjectCompiled = project->Compiled;
    in.ProjectProgrammed = project->Programmed;
  }
  in.SaveAllEnabled = FActions.Find("actSaveAll")->isEnabled();
  // The text computation has no access to fonts, so it is handed FileNameFits to decide whether a
  // file name fits.
  const TStatusTexts texts = ComputeStatusTexts(in, [this](std::string_view t) { return FileNameFits(t); });
  if (!in.Editor) FPanels[spImage]->clear();
  FPanels[spCaret]->setText(ToQ(texts.Caret));
  FPanels[spInsertMode]->setText(ToQ(texts.InsertMode));
  FPanels[spModified]->setText(ToQ(texts.Modified));
  // This panel is written only when its text changes.
  if (FromQ(FPanels[spBuildState]->text()) != texts.BuildState)
    FPanels[spBuildState]->setText(ToQ(texts.BuildState));
  FPanels[spFileName]->setText(ToQ(texts.FileName));
}

// The timer is stopped for the length of the checks: one that opens a dialog runs an event loop,
// in which another tick would start the same checks again.
void TfrmMain::Timer2Timer() {
  FTimer2->stop();
  try {
    const std::optional<TActiveProjectInfo> project = ActiveProject ? ActiveProject() : std::nullopt;
    const std::optional<TEditorStatus> editor = ActiveEditorStatus ? ActiveEditorStatus() : std::nullopt;
    // A new project has no file of its own to watch. The three file flags then keep their last
    // values.
    const bool watchProject = project && !project->NewProject;
    if (watchProject) {
      if (CheckProjectFileChange) CheckProjectFileChange();
      // For an editor on "/p/main.vrsc" this looks for "/p/main.asm"; without an editor the flag
      // is false.
      AsmFileExists = editor && FileExists(ChangeFileExt(editor->FileName, ".asm"));
    }
    // A file changed outside is noticed whether or not a project is open.
    if (editor && !editor->NewFile && CheckEditorFileChange) CheckEditorFileChange();
    if (watchProject) {
      DebugFileExists = FileExists(project->DbgFileName);
      ListingFileExists = FileExists(project->LstFileName);
    }
  } catch (...) {
    // A check that fails is tried again on the next tick.
  }
  FTimer2->start();
}

void TfrmMain::SetTimer2Enabled(bool enabled) {
  if (enabled)
    FTimer2->start();
  else
    FTimer2->stop();
}

bool TfrmMain::Timer2Enabled() const {
  return FTimer2->isActive();
}

// Minutes become milliseconds, so 5 gives 300000. Zero or fewer minutes switch the saving off even
// if enabled is true, as an interval of 0 would fire without pause.
void TfrmMain::SetAutoSave(bool enabled, int minutes) {
  FAutoSaveTimer->setInterval(minutes * 60000);
  if (enabled && minutes > 0)
    FAutoSaveTimer->start();
  else
    FAutoSaveTimer->stop();
}

bool TfrmMain::AutoSaveActive() const {
  return FAutoSaveTimer->isActive();
}

void TfrmMain::AutoSaveTimerTimer() {
  QAction* saveAll = FActions.Find("actSaveAll");
  if (!saveAll->isEnabled()) return;
  // Stopped while saving, because a save can wait in a dialog; the full interval is counted again
  // afterwards.
  FAutoSaveTimer->stop();
  saveAll->trigger();
  FAutoSaveTimer->start();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The file name panel is sized by the status bar's width, so it has to follow every resize.
  FPanels[spFileName]->setFixedWidth(FileNamePanelWidth(statusBar()->width()));
  KeepOnScreen();
}

// An ignored event keeps the window open. The settings are written only once all questions are
// answered in favour of closing.
void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// Asks the group, the projects and the editors in turn; the first refusal ends it and the window
// stays. A callback that is not set counts as consent. A running build or a project group still
// being opened refuses at once, without a question.
bool TfrmMain::FormCloseQuery() {
  if (Building || OpeningProjectGroup) return false;
  if (ProjectGroupModified && ProjectGroupModified()) {
    const int answer = Dialogs().AskSave("Save Project Group", "Save Project Group",
                                         "Do you want to save changes to Project Group?");
    if (answer == mrCancel) return false;
    // "Yes" followed by a failed save stops the close, so the group's changes are not lost.
    if (answer == mrYes && SaveProjectGroupFile && !SaveProjectGroupFile()) return false;
  }
  if (QueryCloseProjects && !QueryCloseProjects()) return false;
  if (QueryCloseEditors && !QueryCloseEditors()) return false;
  Closing = true;
  return true;
}

// Puts the same questions as closing does while the window stays in use, so the Closing flag that
// FormCloseQuery sets on success is taken back.
bool TfrmMain::AskSaveWork() {
  const bool answered = FormCloseQuery();
  Closing = false;
  return answered;
}

void TfrmMain::FormClose() {
  FEeprom->FormClose();
  FHelp->CloseAll();
  std::vector<std::string> failed;
  TIniFile settings;
  // The name is set first and Load called separately, so that its result can be tested before
  // anything is written over the file.
  settings.SetFileName(FExeFolder + "settings.ini");
  // A settings file that cannot be read is left as it is.
  if (settings.Load()) {
    FSettings->SavePlacement(settings);
    FBuildStatus->WriteSettings(settings, "frmMain");
    FFiles->SaveSettings(settings);
    FProjects->SaveSettings(settings);
    FSearch->SaveSettings(settings);
    FEeprom->SaveSettings(settings);
    FTerminal->SaveSettings(settings);
    FLcdTools->SaveSettings(settings);
    FToolWindows->SaveSettings(settings);
    if (!settings.UpdateFile()) failed.push_back(settings.FileName());
  }
  // The docking part reports its own failed files; one already in the list is not added twice, so
  // the user gets a single message per file.
  for (const std::string& file : FDocking->FormClose())
    if (std::find(failed.begin(), failed.end(), file) == failed.end()) failed.push_back(file);
  for (const std::string& file : failed)
    Dialogs().ShowError("Cannot save settings", "File \"" + file + "\" could not be written.",
                        "The file on disk was left as it was.");
  FTimer2->stop();
  FAutoSaveTimer->stop();
  FIdleTimer->stop();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only if the drag was accepted on entering.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  std::vector<std::string> names;
  // Addresses that are not local files, such as web links, are left out.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names.push_back(FromQ(url.toLocalFile()));
  event->acceptProposedAction();
  FFiles->DropFiles(names);
}

// Package messages arrive as a custom Qt event. The type is compared first, which is what makes
// the static_cast valid; all other events go to the base class.
bool TfrmMain::event(QEvent* event) {
  if (event->type() != TPackageMessageEvent::EventType()) return QMainWindow::event(event);
  HandlePackageMessage(static_cast<const TPackageMessageEvent&>(*event));
  return true;
}

// The active project goes when it is the package example opened last: its package is gone.
void TfrmMain::CloseUninstalledExample() {
  const std::optional<TActiveProjectInfo> project = ActiveProject ? ActiveProject() : std::nullopt;
  // An empty remembered name must not be compared: it means that no example has been opened yet.
  if (project && !FLastPackageExample.empty() && SameFileName(project->FileName, FLastPackageExample) &&
      CloseActiveProject)
    CloseActiveProject();
}

// Handles what concerns the window itself, then passes the message on through the PackageMessage
// signal. For updating, installing and uninstalling, an LParam of -1 marks the end; such messages
// with another value are dropped here and reach no listener.
void TfrmMain::HandlePackageMessage(const TPackageMessageEvent& m) {
  const bool done = m.LParam == -1;
  QString text;
  switch (m.Message) {
    case WM_PACKAGE_UPDATED:
      if (!done) return;
      UpdateInProgress() = false;
      break;
    case WM_PACKAGE_UNINSTALLED:
      if (!done) return;
      CloseUninstalledExample();
      break;
    case WM_PACKAGE_INSTALLED:
      if (!done) return;
      break;
    case WM_PACKAGES_LOADED:
    case WM_PACKAGES_IDLE:
    case WM_PACKAGES_SYNC:
      // A failed synchronisation, backup or restore ends too: the browser leaves its loading panel.
      break;
    case WM_OPEN_PACKAGE_EXAMPLE:
      // Remembered so that CloseUninstalledExample can recognise the project when its package is
      // removed.
      FLastPackageExample = m.Text;
      if (FileExists(m.Text))
        OpenFile(ResolvePathCase(m.Text));
      else
        Dialogs().ShowInformation("Example not found", "Cound not find example in package folder",
                                  "Cound not find example in package folder: " + m.Text);
      // Opening an example is finished here and is not passed on to the listeners.
      return;
    case WM_PACKAGE_PROGRESS:
      break;
    case WM_PACKAGE_STATUS:
      text = ToQ("Syncing " + m.Text);
      break;
    case WM_PACKAGES_ERROR:
      text = ToQ(m.Text);
      break;
    default:
      return;  // 5019, 6031, 6034 and unknown numbers
  }
  // The text is empty except for status and error messages.
  emit PackageMessage(m.Message, m.WParam, m.LParam, text);
}

}  // namespace vel::ide
