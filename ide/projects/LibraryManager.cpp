/*
 * Sets up the window's actions, tool bars, tree and pop-up menu, and routes each command to the
 * method that carries it out. One table of command texts feeds both the actions and the pop-up
 * menu, and the command's enum value is the index into the action array. A triggered action goes
 * through Run, which dispatches it and then refreshes the enabled states. Those states are polled
 * from the project, build and selection by a timer that runs only while the window is shown. Work
 * on the outside world goes through hooks, which are tested before use because they may be unset.
 */
#include "ide/projects/LibraryManager.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "compiler/frontend/project/Project.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/common/TextDragObject.h"
#include "ide/projects/LibraryPackages.h"
#include "ide/projects/LibraryTree.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

constexpr int UpdateInterval = 250;  // ms between two runs of the enabling rules while shown

// An empty Button sends a command to the pop-up menu, while the tool bar rows are cut from the
// enum by range in CreateLayout. A new command with a Button text but outside those ranges would
// show up in neither place.
struct TCommandText {
  TLibraryCommand Command;
  std::string_view Caption;
  std::string_view Button;  // the tool bar's text; empty for the pop-up menu's commands
};

constexpr std::array<TCommandText, TfrmLibraryManager::CommandCount> CommandTexts{{
    {.Command = TLibraryCommand::Refresh, .Caption = "Refresh Libraries", .Button = "Refresh"},
    {.Command = TLibraryCommand::RebuildAll,
     .Caption = "Rebuild All Libraries",
     .Button = "Rebuild libraries"},
    {.Command = TLibraryCommand::UncheckAll, .Caption = "Uncheck All", .Button = "Clear All"},
    {.Command = TLibraryCommand::Restore, .Caption = "Restore Libs", .Button = "Restore"},
    {.Command = TLibraryCommand::BackupPackages,
     .Caption = "Backup Packages",
     .Button = "Backup all packages"},
    {.Command = TLibraryCommand::RestorePackages,
     .Caption = "Restore Packages",
     .Button = "Restore all backuped packages"},
    {.Command = TLibraryCommand::Help, .Caption = "Help", .Button = ""},
    {.Command = TLibraryCommand::Examples, .Caption = "Examples", .Button = ""},
    {.Command = TLibraryCommand::Uninstall, .Caption = "Uninstall package", .Button = ""},
    {.Command = TLibraryCommand::OpenSource, .Caption = "Open Library Source", .Button = ""},
    {.Command = TLibraryCommand::Copy, .Caption = "Copy", .Button = ""},
    {.Command = TLibraryCommand::InsertFunction, .Caption = "Insert function", .Button = ""},
}};

// The array's size is fixed by the enum, so a forgotten row does not fail by itself: it is filled
// with zeros and reads as Refresh. With 11 rows for the 12 commands, entry 11 would hold command
// 0, the comparison fails and the build stops.
consteval bool CommandTextsFollowEnum() {
  for (std::size_t i = 0; i < CommandTexts.size(); ++i)
    if (static_cast<std::size_t>(CommandTexts[i].Command) != i) return false;
  return true;
}
static_assert(CommandTextsFollowEnum(), "CommandTexts must list every TLibraryCommand in order");

}  // namespace

TfrmLibraryManager::TfrmLibraryManager(std::string programFolder, QWidget* parent)
    : QWidget(parent), FProgramFolder(std::move(programFolder)) {
  setWindowTitle("Library Manager");
  // A default that works without the main window, which may replace the hook later.
  OpenFolder = [](const std::string& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(folder))); };
  // The order matters: the layout places the actions made here, and UpdateActions reads the tree
  // that the layout creates.
  CreateActions();
  CreateLayout();
  FUpdateTimer = new QTimer(this);
  FUpdateTimer->setInterval(UpdateInterval);
  connect(FUpdateTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  UpdateActions();
}

TfrmLibraryManager::~TfrmLibraryManager() {
  // A running uninstaller is killed with its process object; its end must not reach this window.
  if (FUninstaller != nullptr) {
    FUninstaller->disconnect(this);
    FUninstaller->kill();
    FUninstaller->waitForFinished();
  }
  // The nodes' symbol copies go before the symbols they refer to.
  ClearTree();
}

void TfrmLibraryManager::CreateActions() {
  for (const TCommandText& text : CommandTexts) {
    auto* action = new QAction(ToQ(text.Caption), this);
    // Tool buttons show the icon text and menus the full caption, so one action can carry both.
    if (!text.Button.empty()) action->setIconText(ToQ(text.Button));
    connect(action, &QAction::triggered, this, [this, command = text.Command] { Run(command); });
    FActions[static_cast<std::size_t>(text.Command)] = action;
  }
}

void TfrmLibraryManager::CreateLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  FToolBar = new QWidget(this);
  auto* toolLayout = new QVBoxLayout(FToolBar);
  toolLayout->setContentsMargins(2, 2, 2, 2);
  toolLayout->setSpacing(0);
  // The library commands in one row, the package commands in a second.
  for (const auto& [first, last] :
       {std::pair{TLibraryCommand::Refresh, TLibraryCommand::Restore},
        std::pair{TLibraryCommand::BackupPackages, TLibraryCommand::RestorePackages}}) {
    auto* row = new QToolBar(FToolBar);
    row->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->setContentsMargins(0, 0, 0, 0);
    // Both ends are included: the first row takes commands 0 to 3, the second 4 and 5.
    for (auto c = static_cast<std::size_t>(first); c <= static_cast<std::size_t>(last); ++c)
      row->addAction(FActions[c]);
    toolLayout->addWidget(row);
  }
  layout->addWidget(FToolBar);

  FLoadingPanel = new QWidget(this);
  auto* loadingLayout = new QHBoxLayout(FLoadingPanel);
  FLoadingLabel = new QLabel(FLoadingPanel);
  FLoadingProgress = new QProgressBar(FLoadingPanel);
  FLoadingProgress->setRange(0, 1);  // still until a long operation makes it move
  loadingLayout->addWidget(FLoadingLabel);
  loadingLayout->addWidget(FLoadingProgress, 1);
  FLoadingPanel->hide();
  layout->addWidget(FLoadingPanel);

  FTree = new TLibraryTree(this);
  layout->addWidget(FTree, 1);
  // Made after the tree it searches, although it sits in the tool bar's widget above it.
  FSearch = TSearchEdit::CreateForTree(FToolBar, FTree, "Search Library Manager", true, {});
  FTree->SetSearchBox(FSearch);
  FTree->OnLeftClick = [this](TLibManagerNode* node) { LeftClick(node); };
  FTree->OnStartDrag = [this](TLibManagerNode& node) { StartDrag(node); };
  FTree->HintOf = [](const TLibManagerNode& node) {
    return node.Data().Symbol ? node.Data().Symbol->HintText : std::string();
  };
  // Qt emits this for any change to an item, including check marks set from code, not just for the
  // user's clicks.
  connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ItemChanged(item); });
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { DoubleClick(item); });
  // Spares the user the wait of up to 250 ms for the next timer run after the selection moves.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });

  FPopup = new QMenu(this);
  for (const TCommandText& text : CommandTexts)
    if (text.Button.empty()) FPopup->addAction(Action(text.Command));
  connect(FPopup, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in its viewport's coordinates, so the viewport has to do
  // the mapping; the tree's own origin would be off by its frame.
  connect(FTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FPopup->popup(FTree->viewport()->mapToGlobal(at)); });
}

// Defined here because the header only forward-declares TLibraryTree, and the conversion to its
// base needs the full type.
QTreeWidget* TfrmLibraryManager::Tree() const {
  return FTree;
}

void TfrmLibraryManager::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UpdateActions();
  FUpdateTimer->start();
}

void TfrmLibraryManager::hideEvent(QHideEvent* event) {
  FUpdateTimer->stop();
  QWidget::hideEvent(event);
}

// The description must outlive its use here, until another call replaces it. A new description
// leaves the tree as it is; its libraries appear with the next RebuildTree. For nullptr any file
// name passed along is dropped too.
void TfrmLibraryManager::SetMcuInfo(TMcuInfoPIC* mcu, std::string definitionFile) {
  FMcu = mcu;
  FDefinitionFile = std::move(definitionFile);
  if (mcu == nullptr) {
    FDefinitionFile.clear();
    ClearTree();
  }
  UpdateActions();
}

// Only six commands are switched here; the others keep their state. While the window is shown this
// runs about four times a second, and CanOpenSource may check for a file each time, so it should
// stay cheap.
void TfrmLibraryManager::UpdateActions() {
  const bool project = ActiveProject && ActiveProject() != nullptr;
  const TLibManagerNode* selected = SelectedNode();
  Action(TLibraryCommand::Refresh)->setEnabled(project);
  // An unset BuildRunning hook counts as no build running.
  Action(TLibraryCommand::RebuildAll)->setEnabled(project && !(BuildRunning && BuildRunning()));
  Action(TLibraryCommand::UncheckAll)->setEnabled(project);
  Action(TLibraryCommand::Restore)->setEnabled(project);
  Action(TLibraryCommand::OpenSource)->setEnabled(CanOpenSource());
  // The presence of an editor is not part of this rule; InsertFunction checks it itself and does
  // nothing without one.
  Action(TLibraryCommand::InsertFunction)->setEnabled(selected != nullptr && IsRoutineKind(selected->Kind()));
}

void TfrmLibraryManager::Run(TLibraryCommand command) {
  switch (command) {
    case TLibraryCommand::Refresh:
      // There is no description once the last project has closed, so there is nothing to rebuild
      // from.
      if (FMcu != nullptr) RebuildTree(0);
      break;
    case TLibraryCommand::RebuildAll:
      if (FMcu != nullptr && RebuildAllLibraries) RebuildAllLibraries();
      break;
    case TLibraryCommand::UncheckAll:
      UncheckAllLibraries(true);
      break;
    case TLibraryCommand::Restore:
      restoreLibsBtnClick();
      break;
    case TLibraryCommand::BackupPackages:
      if (BackupPackages) BackupPackages();
      break;
    case TLibraryCommand::RestorePackages:
      if (RestorePackages) RestorePackages();
      break;
    case TLibraryCommand::Help:
      PackageHelp();
      break;
    case TLibraryCommand::Examples:
      Examples();
      break;
    case TLibraryCommand::Uninstall:
      UninstallPackage();
      break;
    case TLibraryCommand::OpenSource:
      OpenLibrarySource();
      break;
    case TLibraryCommand::Copy:
      CopyCaption();
      break;
    case TLibraryCommand::InsertFunction:
      InsertFunction();
      break;
    // Not a command, listed so that the switch names every enumerator.
    case TLibraryCommand::Count:
      break;
  }
  // The command may have changed the selection or the project, and the timer does not run while
  // the window is hidden.
  UpdateActions();
}

// The help keyword is set before the project is looked up, so help follows the click even with no
// project open. With a project, any click stores the tree's state in it and marks it modified,
// even if no check mark changed.
void TfrmLibraryManager::LeftClick(TLibManagerNode* node) {
  FHelpKeyword = node != nullptr ? node->Caption() : "Library Manager";
  FSearch->IgnoreChange = true;
  TProject* project = ActiveProject ? ActiveProject() : nullptr;
  if (project == nullptr) return;
  TIDEUtils::SaveCheckedNodes(FTree, &project->LibExpandedNodes, false);
  project->SetModified(true);
}

void TfrmLibraryManager::StartDrag(TLibManagerNode& node) {
  // Set only while Execute runs, so a drop must be reported through DraggedRoutineDropped before
  // it returns; a later report finds nullptr and is ignored.
  FDragNode = &node;
  TTextDragObject(node.Caption()).Execute(FTree);
  FDragNode = nullptr;
}

// A routine's library is its parent node. The mark is set first and NodeChecked then applies it,
// the same pair of steps InsertFunction uses.
void TfrmLibraryManager::DraggedRoutineDropped() {
  if (FDragNode == nullptr || FDragNode->parent() == nullptr) return;
  QTreeWidgetItem* library = FDragNode->parent();
  SetChecked(*library, true);
  NodeChecked(library);
}

TLibManagerNode* TfrmLibraryManager::SelectedNode() const {
  return LibNode(FTree->currentItem());
}

}  // namespace vel::ide
