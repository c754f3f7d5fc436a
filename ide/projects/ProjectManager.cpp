// The project manager's window: tool bar, search box, tree, pop-up menu and the tree's keys,
// mouse presses, drops and in-place renaming.
#include "ide/projects/ProjectManager.h"

#include <QAction>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <system_error>

#include "compiler/frontend/project/Project.h"
#include "ide/common/ActionRegistry.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/MatchHighlightDelegate.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/projects/ProjectNode.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

struct TToolButtonDef {
  std::string_view Action;
  std::string_view Hint;
  QStyle::StandardPixmap Icon;  // for an action that has none
};

// Table order is button order, and the position also picks the row: entries 0 to 4 go to the
// first, 5 to 10 to the second. An entry inserted among the first five needs FirstRowButtons
// raised too.
constexpr std::array<TToolButtonDef, 11> ToolButtons{{
    {.Action = "actOpenProjectGroup", .Hint = "Open project group", .Icon = QStyle::SP_DialogOpenButton},
    {.Action = "actSaveProjectGroup", .Hint = "Save project group", .Icon = QStyle::SP_DialogSaveButton},
    {.Action = "actCloseProjectGroup", .Hint = "Close project group", .Icon = QStyle::SP_DialogCloseButton},
    {.Action = "actAddProjectToGroup", .Hint = "Add project", .Icon = QStyle::SP_FileDialogNewFolder},
    {.Action = "actCloseProject", .Hint = "Remove project", .Icon = QStyle::SP_DialogDiscardButton},
    {.Action = "actFileNew", .Hint = "Add new file to project", .Icon = QStyle::SP_FileIcon},
    {.Action = "actAddToProject", .Hint = "Add file to project", .Icon = QStyle::SP_FileLinkIcon},
    {.Action = "actRemoveFromProject", .Hint = "Remove file from project", .Icon = QStyle::SP_TrashIcon},
    {.Action = "actRenameFileInProject",
     .Hint = "Rename selected file",
     .Icon = QStyle::SP_FileDialogDetailedView},
    {.Action = "actBuild", .Hint = "Build", .Icon = QStyle::SP_MediaPlay},
    {.Action = "actProgram", .Hint = "Program", .Icon = QStyle::SP_DriveFDIcon},
}};
// The group's and projects' buttons in the first row, the files' and the build's in the second.
constexpr std::size_t FirstRowButtons = 5;

// The pop-up menu's main-window actions; an empty name is a separator.
constexpr std::array<std::string_view, 16> PopupActions{
    "actSaveProjectGroup",
    "actCloseProjectGroup",
    "",
    "actAddProjectToGroup",
    "actCloseProject",
    "",
    "actFileNew",
    "actRenameFileInProject",
    "actAddToProject",
    "actRemoveFromProject",
    "",
    "actBuild",
    "actProgram",
    "",
    "actSetActiveImageIndex",
    "",
};

// The tree, with the item of a model index reachable for its delegate.
class TProjectTree final : public QTreeWidget {
 public:
  using QTreeWidget::itemFromIndex;
  using QTreeWidget::QTreeWidget;
};

// Draws the search box's matches behind node captions and hands typed captions to the manager.
class TProjectNodeDelegate final : public TMatchHighlightDelegate {
 public:
  // The search text is fetched through the manager whenever the delegate asks for it, not copied
  // here. The null check matters because the constructor installs the delegate before it creates
  // the search box.
  TProjectNodeDelegate(TfrmProjectManager& manager, TProjectTree& tree)
      : TMatchHighlightDelegate(&tree,
                                [&manager](const QModelIndex&) {
                                  return manager.SearchBox() != nullptr ? FromQ(manager.SearchBox()->text())
                                                                        : std::string();
                                }),
        FManager(manager),
        FTree(tree) {}

  // Replaces the default, which would store the typed text as the item's caption. The text goes to
  // NodeRenamed instead, and the model is not touched here.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      FManager.NodeRenamed(FTree.itemFromIndex(index), FromQ(line->text()));
  }

 private:
  TfrmProjectManager& FManager;
  TProjectTree& FTree;
};

}  // namespace

// Builds the window without the main window's actions; those come later through AttachActions. The
// tree has to exist before the search box and the pop-up menu, as both are connected to it.
TfrmProjectManager::TfrmProjectManager(std::string programFolder, TActionRegistry& actions, QWidget* parent)
    : QWidget(parent), FProgramFolder(std::move(programFolder)), FActions(actions) {
  setWindowTitle("Project Manager");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* panel = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(2, 2, 2, 0);
  panelLayout->setSpacing(2);
  // Two rows, so that every button shows at the page's usual width.
  auto* rows = new QVBoxLayout;
  rows->setSpacing(0);
  for (QToolBar*& row : FToolBars) {
    row = new QToolBar(panel);
    row->setIconSize(QSize(16, 16));
    row->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(row);
  }
  panelLayout->addLayout(rows);
  layout->addWidget(panel);

  auto* tree = new TProjectTree(this);
  FTree = tree;
  FTree->setHeaderHidden(true);
  FTree->setColumnCount(1);
  FTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  FTree->setAcceptDrops(true);
  FTree->viewport()->setAcceptDrops(true);
  FTree->setDragDropMode(QAbstractItemView::DropOnly);
  FTree->setItemDelegate(new TProjectNodeDelegate(*this, *tree));
  // Keys arrive at the tree, mouse and drag events at its viewport, so eventFilter has to watch
  // both.
  FTree->installEventFilter(this);
  FTree->viewport()->installEventFilter(this);
  layout->addWidget(FTree, 1);
  FSearch = TSearchEdit::CreateForTree(panel, FTree, "Search Project Manager", true, {});
  // The delegate paints the matches, so a changed search text needs a repaint to show.
  connect(FSearch, &QLineEdit::textChanged, FTree->viewport(), [this] { FTree->viewport()->update(); });

  CreatePopupMenu();
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenNode(item); });
  connect(FTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FPopup->popup(FTree->viewport()->mapToGlobal(at)); });
}

TfrmProjectManager::~TfrmProjectManager() {
  // The projects are destroyed here, while the tree and the other child widgets still exist; Qt
  // deletes those only in the base class destructor. The active pointer is cleared first, so that
  // it does not point to a destroyed project meanwhile.
  FActiveProject = nullptr;
  while (!FProjects.empty()) FProjects.pop_back();
  FTree->clear();
}

// Call it once, after the actions are registered: the lookups are made here and their results
// kept, and a second run would insert the menu's separators again.
void TfrmProjectManager::AttachActions() {
  AddToolButtons();
  AddPopupActions();
  FBuild = FActions.Find("actBuild");
  FBuildAll = FActions.Find("actBuildAll");
  FRemoveFile = FActions.Find("actRemoveFromProject");
  FSetActiveImage = FActions.Find("actSetActiveImageIndex");
  // Stays enabled until a right press in MousePressed decides by the node under the mouse.
  if (FSetActiveImage != nullptr) FSetActiveImage->setEnabled(true);
}

void TfrmProjectManager::AddToolButtons() {
  for (std::size_t i = 0; i < ToolButtons.size(); ++i) {
    const TToolButtonDef& def = ToolButtons[i];
    QAction* action = FActions.Find(def.Action);
    // A missing action leaves out its button without moving the others to another row, since the
    // row depends on the table position and not on the buttons added.
    if (action == nullptr) continue;
    if (action->icon().isNull()) action->setIcon(style()->standardIcon(def.Icon));
    QToolBar* row = FToolBars[i < FirstRowButtons ? 0 : 1];
    row->addAction(action);
    if (QWidget* button = row->widgetForAction(action)) button->setToolTip(ToQ(def.Hint));
  }
}

// The Flat View item is kept because AddPopupActions inserts everything in front of it.
void TfrmProjectManager::CreatePopupMenu() {
  FPopup = new QMenu(this);
  FFlatViewItem = FPopup->addAction("Flat View");
  FFlatViewItem->setCheckable(true);
  connect(FFlatViewItem, &QAction::toggled, this, [this](bool on) { SetFlatView(on); });
  connect(FPopup->addAction("Expand All"), &QAction::triggered, FTree, &QTreeWidget::expandAll);
  connect(FPopup->addAction("Collapse All"), &QAction::triggered, FTree, &QTreeWidget::collapseAll);
}

// The main window's actions go before the menu's own items.
void TfrmProjectManager::AddPopupActions() {
  // A separator is only remembered at an empty name and inserted when an action follows, so absent
  // actions leave no leading or double lines. If all four actions from "actFileNew" to
  // "actRemoveFromProject" are missing, the empty names around them yield one line before
  // "actBuild".
  bool separate = false;
  bool added = false;
  for (std::string_view id : PopupActions) {
    if (id.empty()) {
      separate = true;
      continue;
    }
    QAction* action = FActions.Find(id);
    if (action == nullptr) continue;
    if (separate && added) FPopup->insertSeparator(FFlatViewItem);
    separate = false;
    FPopup->insertAction(FFlatViewItem, action);
    added = true;
  }
  if (added) FPopup->insertSeparator(FFlatViewItem);
}

void TfrmProjectManager::SetFlatView(bool flat) {
  // Also ends the recursion: setChecked emits toggled when the state changes, and that calls this
  // method again. FFlatView has to be set before it, so that the nested call finds the values
  // equal and returns.
  if (flat == FFlatView) return;
  FFlatView = flat;
  FFlatViewItem->setChecked(flat);
  for (const auto& project : FProjects)
    if (TProjectNode* node = ProjectNode(*project)) FillProjectNode(*node, {});
}

// Returning true keeps an event from the watched widget. Mouse presses and releases are only
// observed and still reach the tree, while drags and drops with URLs are consumed.
bool TfrmProjectManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTree && event->type() == QEvent::KeyPress)
    return KeyPressed(static_cast<QKeyEvent*>(event)->key());
  if (watched != FTree->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      MousePressed(*static_cast<QMouseEvent*>(event));
      break;
    case QEvent::MouseButtonRelease:
      // A release makes the current node's folder the working directory of the whole process, so
      // relative paths resolve there from then on. A failure is ignored and the old directory
      // stays.
      if (const TProjectNode* node = TProjectNode::Of(FTree->currentItem());
          node != nullptr && DirectoryExists(node->Folder)) {
        std::error_code ignored;
        std::filesystem::current_path(ResolvePathCase(node->Folder), ignored);
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Enter and move events both derive from QDropEvent in Qt, so one cast serves. They have to
      // be accepted, or Qt delivers no drop.
      auto* drag = static_cast<QDropEvent*>(event);
      if (!drag->mimeData()->hasUrls()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop:
      return FilesDropped(*static_cast<QDropEvent*>(event));
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// Returns whether the key is consumed. The four keys handled here are consumed even with no active
// project or no current node; the rest go on to the tree. Insert is tested before the missing node
// because it needs none.
bool TfrmProjectManager::KeyPressed(int key) {
  const bool handled =
      key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert;
  if (!handled) return false;
  if (FActiveProject == nullptr) return true;
  if (Main.HideActiveComments) Main.HideActiveComments();
  TProjectNode* node = TProjectNode::Of(FTree->currentItem());
  if (key == Qt::Key_Insert) {
    if (OnInsertKey) OnInsertKey();
  } else if (node == nullptr) {
    return true;
  } else if (key == Qt::Key_Delete) {
    if (node->Kind == TProjectNode::TKind::File && FRemoveFile != nullptr && FRemoveFile->isEnabled()) {
      FRemoveFile->trigger();
    } else if (node->Kind == TProjectNode::TKind::Project && OnCloseProject) {
      const int answer = Dialogs().AskAddRemove(
          "Close project?", "Do you want to close a \"" + node->Project->ProjectFileName + "\"?",
          "You are about to close selected project.");
      // Any answer other than No or Cancel closes. `node` is not used after OnCloseProject, which
      // may take it out of the tree.
      if (answer != mrNo && answer != mrCancel) {
        OnCloseProject(node->Project, true);
        GroupModified = true;
      }
    }
  } else if (node->Level() > 1) {
    OpenNode(node);
  } else {
    node->setExpanded(!node->isExpanded());
  }
  return true;
}

void TfrmProjectManager::MousePressed(QMouseEvent& event) {
  if (FActiveProject != nullptr) FActiveProject->SetModified(true);
  FSearch->IgnoreChange = true;
  if (event.button() != Qt::RightButton) return;
  TProjectNode* node = TProjectNode::Of(FTree->itemAt(event.position().toPoint()));
  // Makes the node under the mouse current, so that menu actions working on the current node get
  // the one pointed at. Over empty space the current node stays.
  if (node != nullptr) FTree->setCurrentItem(node);
  if (FSetActiveImage != nullptr) {
    const auto* group = node != nullptr ? TProjectNode::Of(node->parent()) : nullptr;
    // Needs a node directly under the Images group: level 2 with a parent of kind Group. Over
    // empty space the action is disabled.
    FSetActiveImage->setEnabled(node != nullptr && node->Level() == 2 && group != nullptr &&
                                group->Kind == TProjectNode::TKind::Group &&
                                group->Group == TFileGroup::Images);
  }
}

bool TfrmProjectManager::FilesDropped(QDropEvent& event) {
  if (!event.mimeData()->hasUrls()) return false;
  // Accepted even without an active project, so the drop ends here and does not reach the tree's
  // own handling.
  event.acceptProposedAction();
  if (FActiveProject == nullptr) return true;
  std::vector<std::string> files;
  for (const QUrl& url : event.mimeData()->urls())
    if (url.isLocalFile()) files.push_back(FromQ(url.toLocalFile()));
  // Local files are handed over in one call; other URLs were skipped, so a drop of web links alone
  // adds nothing.
  if (!files.empty()) AddFiles(*FActiveProject, files);
  return true;
}

}  // namespace vel::ide
