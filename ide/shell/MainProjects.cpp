// The main window's projects: the docked windows, the project commands with their shortcuts and
// enabling rules, the menus, and what the windows ask of the main window.
#include "ide/shell/MainProjects.h"

#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QScrollArea>
#include <QTreeWidget>
#include <QUrl>

#include "compiler/frontend/project/Project.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/ProjectExplorer.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectNode.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/projects/SearchPaths.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Wraps a form in a dock and adds it to the main window. Ownership follows the Qt parent chain:
// the form belongs to the dock and the dock to the main window, so callers keep plain pointers and
// delete nothing.
QDockWidget* AddDock(TfrmMain& main, const char* caption, const char* name, QWidget* form,
                     Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(caption, &main);
  // Qt's saveState and restoreState tell docks apart by object name, so each name must be unique
  // and stay the same between versions.
  dock->setObjectName(name);
  form->setParent(dock);
  dock->setWidget(form);
  main.addDockWidget(area, dock);
  return dock;
}

}  // namespace

// The order of the steps matters: the Wire functions dereference the windows, so they follow
// CreateWindows, and FActive is built on the project manager that CreateWindows makes.
TMainProjects::TMainProjects(TfrmMain& main, TMainFiles& files) : FMain(main), FFiles(files) {
  CreateActions();  // first: the project manager's tool bar and pop-up menu show them
  CreateWindows();
  // The command handlers registered by CreateActions look up FActive when they run, so none of
  // them may run before this assignment.
  FActive = std::make_unique<TActiveProject>(*FManager);
  // The TActiveProject object exists even when no project is open. Its Get() is therefore tested
  // here, and the editors receive nullptr instead of a wrapper around nothing.
  FFiles.ActiveEditorProject = [this]() -> IEditorProject* {
    return FActive->Get() != nullptr ? FActive.get() : nullptr;
  };
  FMain.ActiveProject = [this] { return FActive->Info(); };
  FMain.ProjectGroupModified = [this] { return FManager->GroupModified; };
  // SaveProjectGroupFile returns 0 for success, while the main window expects true for it.
  FMain.SaveProjectGroupFile = [this] { return SaveProjectGroupFile() == 0; };
  FMain.QueryCloseProjects = [this] { return QueryCloseProjects(); };
  FMain.CloseActiveProject = [this] { CloseActiveProject(); };
  FMain.CheckProjectFileChange = [this] { FManager->CheckExternalChange(); };
  WireProjectManager();
  WireSettings();
  WireSearchPaths();
  WireLibraryManager();
  CreateMenus();
  CreateDeviceActions();
  RegisterOpeners();
  // Set after CreateMenus, so both menus exist when a change of the list asks for a rebuild.
  FMRUProjects.OnChange = [this] { RebuildRecentMenus(); };
}

// Deletes no window, since the main window owns the docks. It empties callbacks that captured
// this, because their holders live on after this object. A callback added to one of the Wire
// functions needs the same care here.
TMainProjects::~TMainProjects() {
  FFiles.ActiveEditorProject = nullptr;
  FMain.ActiveProject = nullptr;
  FMain.ProjectGroupModified = nullptr;
  FMain.SaveProjectGroupFile = nullptr;
  FMain.QueryCloseProjects = nullptr;
  FMain.CloseActiveProject = nullptr;
  FMain.CheckProjectFileChange = nullptr;
  FMain.Build().ActiveProject = nullptr;
  FMain.Build().ApplyLibrarySelection = nullptr;
  FMain.Build().PackageUsesFolders = nullptr;
  FMain.Build().SaveProject = nullptr;
  FMain.Build().SetProjectCompiled = nullptr;
  FMain.Build().EditSearchPaths = nullptr;
  FMain.Build().AddRecentDevice = nullptr;
  // The windows outlive this object for a moment: they must not call back into it.
  FManager->OnActiveProjectChanged = nullptr;
  FManager->OnCloseProject = nullptr;
  FManager->OnInsertKey = nullptr;
  // Replaces the whole set of services at once, so a service added in WireProjectManager needs no
  // line of its own here.
  FManager->Main = {};
  FLibraryManager->ActiveProject = nullptr;
  FLibraryManager->BuildRunning = nullptr;
  FLibraryManager->OpenFile = nullptr;
  FLibraryManager->HasActiveEditor = nullptr;
  FLibraryManager->InsertInActiveEditor = nullptr;
  FLibraryManager->EnableCloseProjectGroup = nullptr;
  FLibraryManager->RebuildAllLibraries = nullptr;
  FSearchPaths->OnApplySearchPaths = nullptr;
  FSearchPaths->OnRestoreSearchPaths = nullptr;
  FSearchPaths->OnCloseSearchPaths = nullptr;
  FSearchPaths->CanRemoveSearchPath = nullptr;
}

// Builds each form and docks it, then arranges the docks. splitDockWidget, tabifyDockWidget and
// resizeDocks work on docks already in the main window, so they come after the AddDock calls for
// the docks they name.
void TMainProjects::CreateWindows() {
  // The panel scrolls, so the project tree above it keeps its height.
  FSettings = new TfrmProjectSettings;
  auto* settingsScroll = new QScrollArea;
  // The panel follows the width of the scroll area, which lets the horizontal scroll bar stay off;
  // only the height scrolls.
  settingsScroll->setWidgetResizable(true);
  settingsScroll->setFrameShape(QFrame::NoFrame);
  settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes ownership of the panel, and AddDock then receives the scroll area as the
  // docked form.
  settingsScroll->setWidget(FSettings);
  FSettingsDock =
      AddDock(FMain, "Project Settings", "ProjectSettingsDock", settingsScroll, Qt::LeftDockWidgetArea);
  FManager = new TfrmProjectManager(FMain.ExeFolder(), FMain.Actions());
  FManagerDock = AddDock(FMain, "Project Manager", "ProjectManagerDock", FManager, Qt::LeftDockWidgetArea);
  // Puts the settings below the project manager in the left area, although the settings dock was
  // added first.
  FMain.splitDockWidget(FManagerDock, FSettingsDock, Qt::Vertical);
  FLibraryManager = new TfrmLibraryManager(FMain.ExeFolder());
  FLibraryManager->setMinimumWidth(242);
  FLibraryDock =
      AddDock(FMain, "Library Manager", "LibraryManagerDock", FLibraryManager, Qt::RightDockWidgetArea);
  FLibraryDock->setMinimumWidth(278);
  FSearchPaths = new TfrmSearchPaths;
  FSearchPathsDock = AddDock(FMain, "Search Paths", "SearchPathsDock", FSearchPaths, Qt::RightDockWidgetArea);
  // Stays hidden until "actEditSearchPath" shows it.
  FSearchPathsDock->hide();
  FProgress = new TfrmProgress(&FMain);
  // FActive is still null here, so the explorer's hooks may use it only when they are called
  // later, not while they are being built.
  FExplorer = new TfrmProjectExplorer(ExplorerHooks());
  FExplorerDock =
      AddDock(FMain, "Project Explorer", "ProjectExplorerDock", FExplorer, Qt::RightDockWidgetArea);
  // The explorer shares the library manager's place as a tab. It is hidden right after, so the
  // library manager is what shows at first.
  FMain.tabifyDockWidget(FLibraryDock, FExplorerDock);
  FExplorerDock->hide();
  // Qt takes these sizes as wishes: when they do not fit the window, it shares out the space in
  // their proportion, here 300 to 340 for the heights.
  FMain.resizeDocks({FManagerDock, FSettingsDock}, {300, 340}, Qt::Vertical);
  FMain.resizeDocks({FManagerDock, FLibraryDock}, {260, 280}, Qt::Horizontal);
}

// Registers the command under its id, by which SetUpdateHandler and Find reach it later. An empty
// key sequence leaves it without a shortcut.
QAction* TMainProjects::AddAction(std::string_view id, std::string_view caption,
                                  const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  return action;
}

// Whether a command may open or close projects now: no build runs.
bool TMainProjects::CanChangeProjects() const {
  return !FMain.Building;
}

// Gives each command an execute function and, for most, an update handler that works out its
// enabled state afresh. The handlers capture the local helper lambdas by value, because the
// helpers are gone once this method returns.
void TMainProjects::CreateActions() {
  const auto run = [this](QAction* action, auto execute) {
    // Passing this as the context object makes Qt drop the connection when this object is
    // destroyed.
    connect(action, &QAction::triggered, this, execute);
  };
  TActionRegistry& actions = FMain.Actions();
  const auto noBuild = [this](QAction& a) { a.setEnabled(CanChangeProjects()); };
  const auto activeProject = [this](QAction& a) {
    a.setEnabled(FActive->Get() != nullptr && CanChangeProjects());
  };
  const auto selected = [this] { return TProjectNode::Of(FManager->Tree()->currentItem()); };

  QAction* newProject = AddAction("actNewProject", "&New Project...", Qt::SHIFT | Qt::CTRL | Qt::Key_N);
  run(newProject, [this] {
    // The hook is a public member filled in after construction, so it is tested at each use. A
    // wizard that was not confirmed returns nullptr, and then nothing happens.
    if (!Hooks.NewProjectWizard) return;
    bool editProject = false;
    if (std::unique_ptr<TProject> project = Hooks.NewProjectWizard(editProject))
      ProjectCreated(std::move(project), editProject);
  });
  actions.SetUpdateHandler("actNewProject", [this](QAction& a) {
    a.setEnabled(CanChangeProjects() && static_cast<bool>(Hooks.NewProjectWizard));
  });
  QAction* open = AddAction("actOpenProject", "&Open Project...", Qt::SHIFT | Qt::CTRL | Qt::Key_O);
  run(open, [this] { ChooseAndOpenProject(); });
  actions.SetUpdateHandler("actOpenProject", noBuild);
  run(AddAction("actOpenProjectGroup", "Open Project Group...", Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_O),
      [this] {
        TFileDialogSetup setup;
        setup.Filter = OpenDialogFilter;
        setup.FilterIndex = 3;
        setup.InitialFolder = FFiles.CurrentFolder;
        // A cancelled dialog or an empty selection opens nothing. Of several chosen files, the
        // first one is used.
        if (const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
            chosen && !chosen->FileNames.empty())
          OpenProjectGroup(chosen->FileNames.front());
      });
  actions.SetUpdateHandler("actOpenProjectGroup", noBuild);
  QAction* save = AddAction("actSaveProject", "Save Project", Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_S);
  // Saving runs through RefreshLibraryManager, so that the library manager's choice is in the
  // project before the project is written.
  run(save, [this] {
    if (TProject* project = FActive->Get()) RefreshLibraryManager(*project);
  });
  actions.SetUpdateHandler("actSaveProject", [this](QAction& a) {
    const TProject* project = FActive->Get();
    a.setEnabled(project != nullptr && project->Modified && CanChangeProjects());
    // This update handler also has a side effect: while the active project has unsaved changes and
    // no build runs, it counts as neither compiled nor programmed. During a build the action is
    // disabled, so the flags are left alone.
    if (a.isEnabled()) {
      FActive->SetCompiled(false);
      FActive->SetProgrammed(false);
    }
  });
  run(AddAction("actSaveProjectAs", "Save Project As...", {}), [this] { SaveProjectAs(); });
  actions.SetUpdateHandler("actSaveProjectAs", activeProject);
  run(AddAction("actSaveProjectGroup", "Save Project Group", Qt::SHIFT | Qt::CTRL | Qt::Key_G),
      [this] { SaveProjectGroupFile(); });
  // Depends on the group's modified flag alone, so the group can be saved even while a build runs.
  actions.SetUpdateHandler("actSaveProjectGroup",
                           [this](QAction& a) { a.setEnabled(FManager->GroupModified); });
  // nullptr stands for the project of the selected tree node, which need not be the active one;
  // the update handler therefore asks for a selection rather than an active project.
  run(AddAction("actCloseProject", "Close Project", Qt::CTRL | Qt::Key_K), [this] { CloseProject(nullptr); });
  actions.SetUpdateHandler("actCloseProject", [this, selected](QAction& a) {
    a.setEnabled(selected() != nullptr && CanChangeProjects());
  });
  run(AddAction("actCloseProjectGroup", "Close Project Group", Qt::SHIFT | Qt::CTRL | Qt::Key_K),
      [this] { CloseProjectGroup(); });
  // One open project does not count as a group: with one the command is disabled, with two it is
  // enabled unless a build runs.
  actions.SetUpdateHandler("actCloseProjectGroup", [this](QAction& a) {
    a.setEnabled(FManager->Projects().size() > 1 && CanChangeProjects());
  });
  run(AddAction("actAddProjectToGroup", "Add Project", Qt::SHIFT | Qt::CTRL | Qt::Key_Insert),
      [this] { AddProjectToGroup(); });

  run(AddAction("actAddToProject", "Add Existing File...", {}), [this] { AddToProject(); });
  actions.SetUpdateHandler("actAddToProject",
                           [this](QAction& a) { a.setEnabled(FActive->Get() != nullptr); });
  run(AddAction("actRemoveFromProject", "Remove File From Project", {}), [this] { RemoveFromProject(); });
  actions.SetUpdateHandler("actRemoveFromProject", [this, selected](QAction& a) {
    const TProjectNode* node = selected();
    // Without a node the group becomes 0, which lies outside the accepted range of 1 to 9. A node
    // of group 10 is refused just the same, and so is a project node whatever its group.
    const int group = node != nullptr ? static_cast<int>(node->Group) : 0;
    a.setEnabled(FActive->Get() != nullptr && node != nullptr && node->Kind != TProjectNode::TKind::Project &&
                 group >= 1 && group <= 9);
  });
  run(AddAction("actRenameFileInProject", "Rename File", Qt::Key_F2), [this] { RenameFileInProject(); });
  actions.SetUpdateHandler("actRenameFileInProject", [selected](QAction& a) {
    const TProjectNode* node = selected();
    a.setEnabled(node != nullptr && node->Kind == TProjectNode::TKind::File && node->Level() >= 2);
  });
  run(AddAction("actSetActiveImageIndex", "Set As Preview Image", Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_P),
      [this] { SetActiveImageIndex(); });
  actions.SetUpdateHandler("actSetActiveImageIndex", [selected](QAction& a) {
    const TProjectNode* node = selected();
    // Folder and caption are joined without a separator, so Folder has to end in one. The disk is
    // asked last, only for file nodes of the image group.
    a.setEnabled(node != nullptr && node->Kind == TProjectNode::TKind::File &&
                 node->Group == TFileGroup::Images && FileExists(node->Folder + node->Caption()));
  });
  run(AddAction("actOpenDefFile", "Open Definiton File", Qt::CTRL | Qt::ALT | Qt::Key_D),
      [this] { OpenDeviceFile(".vrsc"); });
  run(AddAction("actOpenVMLKFile", "Open VMLK File", Qt::CTRL | Qt::ALT | Qt::Key_M),
      [this] { OpenDeviceFile(".vdev"); });
  QAction* searchPaths =
      AddAction("actEditSearchPath", "Edit Search Paths...", Qt::SHIFT | Qt::CTRL | Qt::Key_P);
  searchPaths->setCheckable(true);
  // Works as a toggle on the dock's visibility, not on the action's own check mark.
  run(searchPaths, [this] {
    if (FSearchPathsDock->isVisible()) {
      FSearchPathsDock->hide();
      return;
    }
    // Runs before the dock appears; the window's restore request makes the same call.
    SaveDeviceConfig();
    FSearchPathsDock->show();
    FSearchPathsDock->raise();
  });
  actions.SetUpdateHandler("actEditSearchPath", [this](QAction& a) {
    a.setEnabled(FActive->Get() != nullptr);
    // Takes the check mark from the dock, so it is right again after the window was closed in
    // another way, such as through OnCloseSearchPaths.
    a.setChecked(FSearchPathsDock->isVisible());
  });
  run(AddAction("actCleanProject", "Clean Project Folder...", {}), [this] { CleanProjectFolder(); });
  actions.SetUpdateHandler("actCleanProject",
                           [this](QAction& a) { a.setEnabled(FActive->Get() != nullptr); });
  run(AddAction("actExportProject", "Export  Project", Qt::CTRL | Qt::ALT | Qt::Key_E),
      [this] { ExportProject(); });
  actions.SetUpdateHandler("actExportProject",
                           [this](QAction& a) { a.setEnabled(FActive->Get() != nullptr); });

  // The start page's entries.
  const auto startPageEntry = [this](QAction& a) {
    // Disabled while the start page hook is unset or reports no selection.
    a.setEnabled(Hooks.StartPageSelection && Hooks.StartPageSelection().has_value());
  };
  const auto selection = [this] {
    return Hooks.StartPageSelection ? Hooks.StartPageSelection() : std::nullopt;
  };
  run(AddAction("actOpenSelectedProject", "Open Selected Project", {}), [this, selection] {
    if (const std::optional<std::string> path = selection()) OpenProject(*path);
  });
  run(AddAction("actOpenRecentProject", "Open Recent Project", {}), [this, selection] {
    // The path is a copy, so it survives the clearing of the selection that comes before the
    // project is opened.
    const std::optional<std::string> path = selection();
    if (!path) return;
    if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
    OpenProject(*path);
  });
  run(AddAction("actOpenRecentProjectFolder", "Open Containing Folder", {}), [this, selection] {
    const std::optional<std::string> path = selection();
    if (!path) return;
    if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
    // A path without a folder part gives an empty folder, and then nothing is opened.
    if (const std::string folder = ExtractFilePath(*path); !folder.empty())
      QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(folder)));
  });
  run(AddAction("actRemoveRecentProject", "Remove Recent Project", {}), [this, selection] {
    const std::optional<std::string> path = selection();
    if (!path) return;
    FMRUProjects.Remove(*path);
    if (Hooks.ClearStartPageSelection) Hooks.ClearStartPageSelection();
  });
  for (std::string_view id : {"actOpenSelectedProject", "actOpenRecentProject", "actOpenRecentProjectFolder",
                              "actRemoveRecentProject"})
    actions.SetUpdateHandler(id, startPageEntry);
}

// The recent projects' submenu for the "Project" menu and the drop-down of the project tool bar's
// "Open Project" button.
void TMainProjects::CreateMenus() {
  // Both menus start empty and belong to the main window, which frees them.
  FRecentMenu = new QMenu("Recent Projects", &FMain);
  FRecentDropDown = new QMenu(&FMain);
}

void TMainProjects::RegisterOpeners() {
  FMain.FileOpeners().Register(".vrprj", [this](const std::string& fileName) {
    TOpenProjectFlags flags;
    // A dropped project joins those already open: it neither closes them nor becomes the active
    // one. Opened in another way, it keeps the defaults, which do both.
    if (FFiles.Dropping()) flags.CloseOthers = flags.Activate = false;
    OpenProject(fileName, flags);
    // Refreshes the node of whichever project is active after the opening, and does nothing when
    // there is none.
    if (TProject* project = FActive->Get()) FManager->RefreshProjectNode(*project, {});
  });
  FMain.FileOpeners().Register(".vrgroup",
                               [this](const std::string& fileName) { OpenProjectGroup(fileName); });
}

// The project manager knows nothing of this class: it reports events through its On callbacks and
// asks for work through the services in Main.
void TMainProjects::WireProjectManager() {
  TfrmProjectManager& m = *FManager;
  m.OnActiveProjectChanged = [this](TProject* project) { ProjectActivated(project); };
  m.OnCloseProject = [this](TProject* project, bool) {
    // The manager's second argument is ignored; closing from the tree lets the next project become
    // active. The result goes back to the manager, and the caption changes only when the project
    // really closed (0).
    const int result = QueryCloseProject(project, true);
    if (result == 0) UpdateProjectManagerCaption();
    return result;
  };
  m.OnInsertKey = [this] { AddToProject(); };
  TProjectManagerServices& s = m.Main;
  s.OpenFile = [this](const std::string& fileName) { FFiles.OpenFile(fileName); };
  s.ActivateEditor = [this](const std::string& fileName) { FFiles.ActivateEditor(fileName); };
  s.ActivateEditorOfFiles = [this](const std::string& fileName, const TStringList& files) {
    ActivateEditorOfFiles(fileName, files);
  };
  s.CloseEditor = [this](const std::string& fileName) { FFiles.CloseEditor(fileName); };
  s.RenameEditor = [this](const std::string& oldName, const std::string& newName) {
    FFiles.RenameEditor(oldName, newName);
  };
  s.ApplySearchPaths = [this](TProject& project) {
    // The search paths window and the device settings belong to the active project, so a request
    // for another open project is dropped.
    if (&project != FActive->Get()) return;
    SaveDeviceConfig();
    ApplySearchPaths();
  };
  s.ShowImagePreview = [this](const std::string& image) {
    if (Hooks.ShowImagePreview) Hooks.ShowImagePreview(image);
  };
  s.SetExternalChangeTimer = [this](bool enabled) { FMain.SetTimer2Enabled(enabled); };
  s.ReopenProject = [this](const std::string& fileName) { OpenProject(fileName); };
  s.AddRecentProject = [this](const std::string& fileName) { AddRecentProject(fileName); };
  // Hands out the text as it stands in the editor, including unsaved edits. For a file that is not
  // open, or is open as a picture, it returns false and leaves `text` untouched.
  s.EditorTexts = [this](const std::string& fileName, std::string& text) {
    const TfrmEditor* editor = FFiles.FindEditor(fileName);
    if (editor == nullptr || editor->IsPicture) return false;
    text = editor->SrcEditor()->TextBytes();
    return true;
  };
}

void TMainProjects::ActivateEditorOfFiles(const std::string& fileName, const TStringList& files) {
  if (!fileName.empty() && FFiles.FindEditor(fileName) != nullptr) {
    FFiles.ActivateEditor(fileName);
    return;
  }
  // The list's order decides: with a.c and b.c listed and only b.c open, b.c comes to the front.
  // When none is open, the current editor stays.
  for (int i = 0; i < files.Count(); ++i)
    if (FFiles.FindEditor(files[i]) != nullptr) {
      FFiles.ActivateEditor(files[i]);
      return;
    }
}

void TMainProjects::WireSearchPaths() {
  TfrmSearchPaths& w = *FSearchPaths;
  w.OnApplySearchPaths = [this] { ApplySearchPaths(); };
  w.OnRestoreSearchPaths = [this] { SaveDeviceConfig(); };
  w.OnCloseSearchPaths = [this] { FSearchPathsDock->hide(); };
  w.CanRemoveSearchPath = [this](const std::string& folder) { return CanRemoveSearchPath(folder); };
}

void TMainProjects::WireLibraryManager() {
  TfrmLibraryManager& l = *FLibraryManager;
  l.ActiveProject = [this] { return FActive->Get(); };
  l.BuildRunning = [this] { return FMain.Building; };
  l.OpenFile = [this](const std::string& fileName) { FFiles.OpenFile(fileName); };
  l.HasActiveEditor = [this] { return FFiles.GetActiveEditor() != nullptr; };
  l.InsertInActiveEditor = [this](const std::string& text) {
    TfrmEditor* editor = FFiles.GetActiveEditor();
    // A picture has no source text to insert into.
    if (editor == nullptr || editor->IsPicture) return;
    TEditorControl& control = *editor->SrcEditor();
    control.insert(ToQ(text));
    control.SetCaret(control.CaretLine(), control.CaretColumn() + static_cast<int32_t>(text.size()));
    // The click was in the library manager, so the focus returns to the editor and typing can go
    // on there.
    control.setFocus();
  };
  l.EnableCloseProjectGroup = [this](bool enabled) {
    // The result of Find is used untested, so the id must match the one registered in
    // CreateActions. The action's update handler sets the state again from the project count and
    // the build flag.
    FMain.Actions().Find("actCloseProjectGroup")->setEnabled(enabled);
  };
  l.RebuildAllLibraries = [this] {
    // Old messages go first, so the list shows those of this rebuild; the tree is rebuilt after
    // DoBuild returns.
    FMain.BuildStatus().ClearMessages();
    FMain.Build().DoBuild(true, false, false, false);
    FLibraryManager->RebuildTree(0);
  };
  TBuildController& build = FMain.Build();
  build.ActiveProject = [this] { return FActive->Get(); };
  build.ApplyLibrarySelection = [this] { FLibraryManager->ApplyToProject(FActive->Get()); };
  build.PackageUsesFolders = [this] { return FLibraryManager->PackageUsesFolders(); };
  build.SaveProject = [this](TProject& project) {
    FManager->SaveProject(project);
    // Success is read from the project itself: if it is still marked as modified after the save,
    // the build controller is told that saving failed.
    return !project.Modified;
  };
  build.SetProjectCompiled = [this](bool compiled) { FActive->SetCompiled(compiled); };
  build.EditSearchPaths = [this] {
    // Uses the action instead of showing the dock directly, so that SaveDeviceConfig runs first.
    // The visibility test is needed because the action toggles and would hide an open dock. Qt
    // ignores trigger() on a disabled action.
    if (!FSearchPathsDock->isVisible()) FMain.Actions().Find("actEditSearchPath")->trigger();
  };
}

// Takes the first project afresh in each round, as a closed project must leave the list for the
// loop to end. No next project is activated, since it would close too. With three open and a
// cancel at the second, the first stays closed and two remain.
bool TMainProjects::QueryCloseProjects() {
  while (!FManager->Projects().empty())
    if (QueryCloseProject(FManager->Projects().front().get(), false) != 0) return false;
  return true;
}

void TMainProjects::LoadSettings(const TIniFile& settings) {
  FMRUProjects.Load(settings);
  FMRUDevices.Load(settings);
  // Section and key must match those in SaveSettings. A missing entry gives an empty string, which
  // means that no project is reopened at start-up.
  LastProject = settings.ReadString("frmMain", "Last Project", "");
}

void TMainProjects::SaveSettings(TIniFile& settings) const {
  FMRUProjects.Save(settings);
  FMRUDevices.Save(settings);
  settings.WriteString("frmMain", "Last Project", LastProject);
  FExplorer->WriteSettings(settings);
}

}  // namespace vel::ide
