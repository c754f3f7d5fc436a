/*
 * Shows the projects found below a folder as a tree and passes the chosen ones to the IDE through
 * hooks. StartScan hands a folder to a worker thread, which builds a description of it and posts
 * that back to the GUI thread, where ScanDone turns it into tree nodes. Each scan has a number,
 * and a result whose number is no longer FScan is dropped, so a new scan need not wait for an old
 * one. The nodes carry path and kind as item data, which the actions work from. The folder box is
 * both the place to type a folder and the value kept in the settings.
 */
#include "ide/projects/ProjectExplorer.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace vel::ide {

namespace {

constexpr const char* SettingsSection = "frmProjectExplorer";
constexpr const char* FolderKey = "AdvDirectoryEdit1_Text";
constexpr int PathRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

// Null counts as no folder, so the tree's current item can be passed without a test.
bool IsFolderNode(const QTreeWidgetItem* item) {
  return item != nullptr && item->data(0, KindRole).toInt() == ExplorerFolderKind;
}

// The item must not be null, unlike in IsFolderNode.
std::string NodePath(const QTreeWidgetItem* item) {
  return FromQ(item->data(0, PathRole).toString());
}

}  // namespace

// The thread object deletes itself once it has finished, so it has to be created with new. The
// receiver must outlive run, which the destructor of TfrmProjectExplorer ensures by waiting.
TFolderSetterThread::TFolderSetterThread(std::string folder, QObject* receiver, TDone done)
    : FRoot(std::make_shared<TFolderDesc>()), FReceiver(receiver), FDone(std::move(done)) {
  // The caption is copied before the next line moves the string away; the other order would leave
  // it without the folder's name.
  FRoot->Caption = folder;
  FRoot->Path = std::move(folder);
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Runs in the worker thread. A folder that does not exist leaves the root without children, and
// the result is delivered all the same, so the window leaves its waiting state and can say that
// there are no projects.
void TFolderSetterThread::run() {
  if (DirectoryExists(FRoot->Path)) ScanFolder(*FRoot, [this] { return isInterruptionRequested(); });
  // Queued, so the callback runs in the receiver's thread, where widgets may be touched. It holds
  // its own copies of the callback and the root, because the thread object may be gone by then.
  // After this the worker no longer uses the root.
  QMetaObject::invokeMethod(
      FReceiver, [done = FDone, root = FRoot] { done(root); }, Qt::QueuedConnection);
}

TfrmProjectExplorer::TfrmProjectExplorer(TProjectExplorerHooks hooks, QWidget* parent)
    : QWidget(parent), FHooks(std::move(hooks)) {
  auto* toolBar = new QToolBar(this);
  FExamplesButton = new QToolButton(toolBar);
  FExamplesButton->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  FExamplesButton->setText("Default Examples folder");
  FExamplesButton->setToolTip(
      "Default Examples folder\nLoad Default examples folder installed with compiler");
  toolBar->addWidget(FExamplesButton);
  actStopThread = new QAction(style()->standardIcon(QStyle::SP_BrowserStop), "Stop Thread", this);
  actStopThread->setToolTip("Stop Folder Scaning");
  toolBar->addAction(actStopThread);
  QAction* packages =
      toolBar->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), "Packages Examples folder");
  packages->setToolTip("Packages Examples folder\nLoad packages examples folder");
  FFolderBox = new QLineEdit(toolBar);
  FFolderBox->setPlaceholderText("Enter search path");
  toolBar->addWidget(FFolderBox);
  QAction* browse = toolBar->addAction("...");
  browse->setToolTip("Browse for folder");
  if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(browse)))
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* up = toolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogToParent), "Go up one folder");

  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FBackPanel = new QLabel(this);
  FBackPanel->setAlignment(Qt::AlignCenter);
  FBackPanel->setWordWrap(true);
  FStack = new QStackedWidget(this);
  FStack->addWidget(FTree);
  FStack->addWidget(FBackPanel);
  FSearch = TSearchEdit::CreateForTree(this, FTree, "Search Project Explorer", true, nullptr);

  actOpenProject = new QAction("Open Project", this);
  actOpenProject->setShortcut(Qt::Key_Return);
  actOpenContainingFolder = new QAction("Open Folder", this);
  actAddProject = new QAction("Add Project", this);
  actAddProject->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
  actAddAllProjects = new QAction("Add All Projects In Folder", this);
  for (QAction* a : {actOpenProject, actOpenContainingFolder, actAddProject, actAddAllProjects}) {
    // The shortcuts work only while the tree itself has the focus. Return in the folder box can
    // therefore start a scan without also opening a project.
    a->setShortcutContext(Qt::WidgetShortcut);
    FTree->addAction(a);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar);
  layout->addWidget(FSearch);
  layout->addWidget(FStack, 1);

  connect(FExamplesButton, &QToolButton::clicked, this, [this] { LoadExamples(false); });
  connect(packages, &QAction::triggered, this, [this] { LoadExamples(true); });
  connect(actStopThread, &QAction::triggered, this, &TfrmProjectExplorer::StopThread);
  // Return scans the text without the blanks around it, as Folder gives it.
  connect(FFolderBox, &QLineEdit::returnPressed, this, [this] { StartScan(Folder()); });
  connect(browse, &QAction::triggered, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, "Browse for folder", FFolderBox->text());
    if (!folder.isEmpty()) {
      FFolderBox->setText(folder);
      StartScan(FromQ(folder));
    }
  });
  connect(up, &QAction::triggered, this, &TfrmProjectExplorer::GoUp);
  connect(actOpenProject, &QAction::triggered, this, &TfrmProjectExplorer::OpenProject);
  connect(actAddProject, &QAction::triggered, this, &TfrmProjectExplorer::AddProjects);
  connect(actAddAllProjects, &QAction::triggered, this, &TfrmProjectExplorer::AddAllProjects);
  connect(actOpenContainingFolder, &QAction::triggered, this, &TfrmProjectExplorer::OpenContainingFolder);
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, &TfrmProjectExplorer::OpenProject);
  connect(FTree, &QTreeWidget::itemSelectionChanged, this, &TfrmProjectExplorer::SelectionChanged);
  connect(FTree, &QTreeWidget::currentItemChanged, this, &TfrmProjectExplorer::UpdateActions);
  UpdateActions();
}

// All threads are told to end before the first wait, so they wind down side by side. The waiting
// is needed because a running scan still posts its result to this object. Their removal from
// FThreads is queued and cannot disturb these loops.
TfrmProjectExplorer::~TfrmProjectExplorer() {
  for (QThread* thread : FThreads) thread->requestInterruption();
  for (QThread* thread : FThreads) thread->wait();
}

// The result of the attached scan is dropped from now on, and the scan told to end.
void TfrmProjectExplorer::AbandonScan() {
  // The new number is what makes a result out of date. The interruption only shortens the work,
  // and an interrupted scan still delivers what it has.
  ++FScan;
  for (QThread* thread : FThreads) thread->requestInterruption();
}

// The system-wide settings come before the user's, and the first value that is not empty wins. For
// packages the value is a base folder: "/opt/x" gives "/opt/x/Packages". The examples folder is
// used as it is stored. An empty result means that neither scope has the value.
std::string TfrmProjectExplorer::ExamplesFolder(bool packages) {
  for (const QSettings::Scope scope : {QSettings::SystemScope, QSettings::UserScope}) {
    const QSettings settings(QSettings::IniFormat, scope, "Quarnex", "Velloran");
    const QString value = settings.value(packages ? "Default" : "Examples").toString();
    if (!value.isEmpty()) return FromQ(packages ? value + "/Packages" : value);
  }
  return "";
}

std::string TfrmProjectExplorer::Folder() const {
  return FromQ(FFolderBox->text().trimmed());
}

bool TfrmProjectExplorer::BackPanelShown() const {
  return FStack->currentWidget() == FBackPanel;
}

void TfrmProjectExplorer::ShowBackPanel(const char* text) {
  FBackPanel->setText(text);
  FStack->setCurrentWidget(FBackPanel);
}

// Only the folder box and the examples button are locked during a scan; stopping, browsing and
// going up stay possible, and the last two replace the running scan.
void TfrmProjectExplorer::SetIdle(bool idle) {
  FFolderBox->setEnabled(idle);
  FExamplesButton->setEnabled(idle);
  if (idle)
    unsetCursor();
  else
    setCursor(Qt::WaitCursor);
}

void TfrmProjectExplorer::LoadExamples(bool packages) {
  const std::string folder = ExamplesFolder(packages);
  if (folder.empty()) {
    ShowBackPanel(NoExamplesText);
    // Left usable, so that a folder can be typed when no examples folder is known.
    FFolderBox->setEnabled(true);
    return;
  }
  FFolderBox->setText(ToQ(folder));
  FFolderBox->setEnabled(false);
  if (folder.back() != '/') {
    FExamplesButton->setEnabled(false);
    if (!FScanning) StartScan(folder);
  }
}

// An empty name, as on a first start without stored settings, falls back to the examples folder.
void TfrmProjectExplorer::RestoreFolder(const std::string& storedFolder) {
  if (storedFolder.empty()) {
    LoadExamples(false);
    return;
  }
  FFolderBox->setText(ToQ(storedFolder));
  StartScan(storedFolder);
}

void TfrmProjectExplorer::ReadSettings(const TIniFile& ini) {
  RestoreFolder(ini.ReadString(SettingsSection, FolderKey, ""));
}

// Stores what the box shows, which need not be the folder last scanned: selecting a folder node
// changes the box as well, and RestoreFolder then scans that folder next time.
void TfrmProjectExplorer::WriteSettings(TIniFile& ini) const {
  ini.WriteString(SettingsSection, FolderKey, FromQ(FFolderBox->text()));
}

// AbandonScan comes first because it raises FScan, and the callback captures the raised number. If
// scan 4 is running, the new one becomes 5, and the result of 4 is dropped in ScanDone.
void TfrmProjectExplorer::StartScan(const std::string& folder) {
  AbandonScan();
  FTree->clear();
  SetIdle(false);
  FScanning = true;
  auto* thread = new TFolderSetterThread(
      folder, this, [this, scan = FScan](std::shared_ptr<TFolderDesc> root) { ScanDone(scan, root); });
  // Abandoned threads stay in the list until they have really ended, so the destructor can wait
  // for them too.
  FThreads.push_back(thread);
  // The signal comes from the worker thread and this object lives in the GUI thread, so Qt queues
  // the call and FThreads is changed by the GUI thread alone.
  connect(thread, &QThread::finished, this,
          [this, thread] { FThreads.erase(std::find(FThreads.begin(), FThreads.end(), thread)); });
  thread->start();
}

// The result of the stopped scan will be dropped, so ScanDone cannot end the waiting state and it
// is done here. The tree stays empty, as StartScan cleared it.
void TfrmProjectExplorer::StopThread() {
  AbandonScan();
  FScanning = false;
  SetIdle(true);
}

void TfrmProjectExplorer::GoUp() {
  const std::string folder = Folder();
  if (folder.empty()) return;
  // For "/a/b" the name to expand is "/a/b/..". The delimiter is added first so that ".." becomes
  // a path element of its own and not the end of the folder's name.
  const std::string parent = ExpandFileName(IncludeTrailingPathDelimiter(folder) + "..");
  FFolderBox->setText(ToQ(parent));
  StartScan(parent);
}

void TfrmProjectExplorer::ScanDone(int scan, const std::shared_ptr<TFolderDesc>& root) {
  if (scan != FScan) return;
  // The scanned folder gets no node itself: with a null parent its sub-folders and files become
  // the top level of the tree.
  AddNodes(nullptr, *root);
  FScanning = false;
  SetIdle(true);
  if (FTree->topLevelItemCount() > 0)
    FStack->setCurrentWidget(FTree);
  else
    ShowBackPanel(NoProjectsText);
}

// Sub-folders first, each expanded, then the files.
void TfrmProjectExplorer::AddNodes(QTreeWidgetItem* parent, const TFolderDesc& folder) {
  const QFileIconProvider icons;
  // Creates an item below the parent, or at the top level without one. Path and kind stored here
  // are what IsFolderNode, NodePath and the actions read later.
  auto node = [this, parent, &icons](const std::string& caption, const std::string& path, int32_t kind) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
    item->setText(0, ToQ(caption));
    item->setIcon(
        0, icons.icon(kind == ExplorerFolderKind ? QFileIconProvider::Folder : QFileIconProvider::File));
    item->setToolTip(0, ToQ(path));
    item->setData(0, PathRole, ToQ(path));
    item->setData(0, KindRole, kind);
    return item;
  };
  for (const auto& sub : folder.Folders) {
    QTreeWidgetItem* item = node(sub->Caption, sub->Path, ExplorerFolderKind);
    AddNodes(item, *sub);
    item->setExpanded(true);
  }
  for (const TFileItem& file : folder.Files) node(file.Caption, file.FileName, ExplorerFileKind);
}

// A selected folder puts its path into the folder box and leaves the selection once the
// selection change is over.
void TfrmProjectExplorer::SelectionChanged() {
  for (QTreeWidgetItem* item : FTree->selectedItems())
    if (IsFolderNode(item)) {
      FFolderBox->setText(item->data(0, PathRole).toString());
      // The queued call takes the path and not the item, since a new scan may clear the tree
      // before it runs and leave the pointer dangling. It then searches the nodes still selected
      // for that path. Deselecting leaves the folder the current item, which AddAllProjects and
      // OpenContainingFolder go by.
      QMetaObject::invokeMethod(
          FTree,
          [this, path = item->data(0, PathRole)] {
            for (QTreeWidgetItem* selected : FTree->selectedItems())
              if (IsFolderNode(selected) && selected->data(0, PathRole) == path) selected->setSelected(false);
          },
          Qt::QueuedConnection);
    }
  UpdateActions();
}

// Selection and current item are judged apart, because a clicked folder soon leaves the selection
// but stays current. After such a click nothing is selected: opening a project is disabled, while
// adding all projects and opening the folder are enabled.
void TfrmProjectExplorer::UpdateActions() {
  const int selected = static_cast<int>(FTree->selectedItems().size());
  const QTreeWidgetItem* focused = FTree->currentItem();
  actOpenProject->setEnabled(selected == 1);
  actAddProject->setEnabled(focused != nullptr);
  actOpenContainingFolder->setEnabled(selected == 1 || IsFolderNode(focused));
  actAddAllProjects->setEnabled(IsFolderNode(focused));
}

// The pointers belong to the tree and are valid only until the next StartScan clears it.
std::vector<QTreeWidgetItem*> TfrmProjectExplorer::SelectedFiles() const {
  std::vector<QTreeWidgetItem*> files;
  for (QTreeWidgetItem* item : FTree->selectedItems())
    if (!IsFolderNode(item)) files.push_back(item);
  return files;
}

// Reached from the action and from a double click on any node. A running build of all projects is
// stopped only if the user agrees; any other answer leaves both the build and the selection alone.
void TfrmProjectExplorer::OpenProject() {
  if (FHooks.BuildingAll && FHooks.BuildingAll()) {
    if (Dialogs().AskAddRemove("Build project interrupted",
                               "Building all projects in progress. Would you like to cancel it and open a "
                               "selectred project?",
                               "") != mrYes)
      return;
    if (FHooks.StopBuildAll) FHooks.StopBuildAll();
  }
  const std::vector<QTreeWidgetItem*> files = SelectedFiles();
  // A double-clicked folder yields no files here, and with several files selected none is opened.
  if (files.size() == 1 && FHooks.OpenProject) FHooks.OpenProject(NodePath(files[0]));
  FPending.clear();
}

// Each selected file is added with true, whereas AddAllProjects passes true for the last one at
// most. Folders in the selection are skipped.
void TfrmProjectExplorer::AddProjects() {
  for (QTreeWidgetItem* item : SelectedFiles())
    if (FHooks.AddProject) FHooks.AddProject(NodePath(item), true);
  FPending.clear();
  if (FHooks.GroupModified) FHooks.GroupModified();
}

// Works on the folder that is the current item, not on the selection, and searches it anew instead
// of reading the tree's nodes. The files found stay in FPending after the call; the other commands
// empty it.
void TfrmProjectExplorer::AddAllProjects() {
  const QTreeWidgetItem* focused = FTree->currentItem();
  if (!IsFolderNode(focused)) return;
  const std::string folder = NodePath(focused);
  FPending = FindProjectFiles(folder);
  // One old project among the files is enough to send the whole list to the import, and then none
  // is added here. Without the hook no project counts as old.
  const bool hasOld = FHooks.IsOldDesignerProject &&
                      std::any_of(FPending.begin(), FPending.end(), FHooks.IsOldDesignerProject);
  if (hasOld) {
    if (FHooks.ImportOldDesigner) FHooks.ImportOldDesigner(FPending, folder);
  } else {
    // Settled before the loop, as adding projects could change the answer. With no active project
    // and three files the flags are false, false, true; with an active project all three are
    // false. A missing hook counts as no active project.
    const bool activateLast = !(FHooks.HasActiveProject && FHooks.HasActiveProject());
    for (std::size_t i = 0; i < FPending.size(); ++i)
      if (FHooks.AddProject) FHooks.AddProject(FPending[i], activateLast && i + 1 == FPending.size());
  }
  if (FHooks.ProjectActivated) FHooks.ProjectActivated();
  if (FHooks.GroupModified) FHooks.GroupModified();
}

// A single selected node opens the folder that contains it. With nothing selected, a current
// folder node opens itself, which is the usual case after a click on a folder.
void TfrmProjectExplorer::OpenContainingFolder() {
  const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
  std::string folder;
  if (selected.size() == 1)
    folder = ExtractFileDir(NodePath(selected[0]));
  else if (selected.isEmpty() && IsFolderNode(FTree->currentItem()))
    folder = NodePath(FTree->currentItem());
  FPending.clear();
  // With several nodes selected no folder is chosen, and nothing opens.
  if (folder.empty()) return;
  // A set hook takes the place of the desktop's file manager.
  if (FHooks.OpenFolder)
    FHooks.OpenFolder(folder);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(folder)));
}

}  // namespace vel::ide
