/*
 * The package browser window: a stack that shows a loading panel, the four pages of cards or one
 * package's details. The first show starts a synchronisation; the library works and reports back,
 * and PackagesLoaded rebuilds the model's lists and the trees from them. Installing, updating and
 * uninstalling run through the details view, and the Package... methods then move or remove the
 * nodes, step the bulk bar and recount the tabs. A package is held both by a list of FModel and by
 * a node of a page's tree, so the two must change together. Nodes are raw pointers owned by their
 * trees, and the hover button remembers one, so it has to be reset when that node goes.
 */
#include "ide/packages/SnaplingsView.h"

#include <QActionGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QCursor>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/SearchEdit.h"
#include "ide/packages/SnaplingCallbacks.h"
#include "ide/packages/SnaplingCardDelegate.h"
#include "ide/packages/SnaplingDetails.h"
#include "ide/packages/SnaplingPictures.h"
#include "ide/packages/SnaplingStates.h"
#include "ide/packages/SnaplingTabImage.h"
#include "ide/packages/SnaplingUtils.h"
#include "ide/packages/SnaplingsViewModel.h"
#include "platform/PackagesFolder.h"

namespace vel::ide {

// A page of the browser: its name, the buttons over its cards and below it, its list.
struct TSnaplingPageSetup {
  // The tab caption, and also the middle of the hover button's object name, as in
  // "hoverBrowseBtn".
  const char* Name;
  const char* Hover;
  // Its text without spaces also gives the object name: "Update All" becomes "UpdateAllBtn".
  const char* Bulk;       // the bulk button; none on Browse
  const char* BulkLabel;  // the bulk area's label
  TSnaplingListKind Kind;
};

// The position in this table is the page index: the constructor gives entry i to FPages[i], and
// the pi constants index the same array. Reordering the entries means changing those constants
// too.
constexpr TSnaplingPageSetup PageSetups[] = {
    {"Browse", "Install", nullptr, "Installing...", TSnaplingListKind::Browse},
    {"Installed", "More", "Uninstall All", "Uninstalling....", TSnaplingListKind::Installed},
    {"Updates", "Update", "Update All", "Installing....", TSnaplingListKind::Updates},
    {"New", "Install", "Install all", "Installing....", TSnaplingListKind::New},
};

namespace {

constexpr const char* BackupFilter = "Package backup (*.zip)|*.zip|All files (*.*)|*";

// Every package node of the tree in order, below the categories too.
std::vector<QTreeWidgetItem*> PackageNodes(QTreeWidget& tree) {
  std::vector<QTreeWidgetItem*> nodes;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree.topLevelItem(i);
    if (TSnaplingNode::Of(top)) nodes.push_back(top);
    for (int j = 0; j < top->childCount(); ++j)
      if (TSnaplingNode::Of(top->child(j))) nodes.push_back(top->child(j));
  }
  return nodes;
}

// Walks the whole tree on each call and returns null when the id has no card there.
QTreeWidgetItem* NodeOf(QTreeWidget& tree, int id) {
  for (QTreeWidgetItem* node : PackageNodes(tree))
    if (TSnaplingNode::Of(node)->GetModel()->GetId() == id) return node;
  return nullptr;
}

// A package with a step running or waiting; HoverOver does not bring up its button for it.
bool Busy(const TSnaplingModel& package) {
  return package.GetInstalling() || package.GetUninstalling() || package.GetPending();
}

// Sorts the items with the order of their packages; items without a package keep their place.
void SortItems(QTreeWidget& tree, QTreeWidgetItem* parent, int key) {
  const int count = parent ? parent->childCount() : tree.topLevelItemCount();
  std::vector<QTreeWidgetItem*> items;
  // Items are taken from the back so that the remaining indexes stay valid, and the reverse below
  // restores their order. Without it, the stable sort would leave equal packages in reverse.
  for (int i = count - 1; i >= 0; --i) items.push_back(parent ? parent->takeChild(i) : tree.takeTopLevelItem(i));
  std::reverse(items.begin(), items.end());
  std::stable_sort(items.begin(), items.end(), [key](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    const TSnaplingViewModel* left = TSnaplingNode::Of(a);
    const TSnaplingViewModel* right = TSnaplingNode::Of(b);
    // Without a package on both sides neither item precedes the other.
    return left && right && TSnaplingUtils::Precedes(key, *left->GetModel(), *right->GetModel());
  });
  for (QTreeWidgetItem* item : items) {
    if (parent)
      parent->addChild(item);
    else
      tree.addTopLevelItem(item);
  }
}

}  // namespace

struct TfrmSnaplingsView::TPage {
  int Index = 0;
  const TSnaplingPageSetup* Setup = nullptr;
  QWidget* Widget = nullptr;
  QTreeWidget* Tree = nullptr;
  // Its "node" property holds the card it was last placed over, as a plain pointer that owns
  // nothing.
  QPushButton* Hover = nullptr;
  // Null on Browse, whose setup has no bulk text; test it before using it for an arbitrary page.
  QPushButton* Bulk = nullptr;
  QWidget* BulkGroup = nullptr;
  QProgressBar* BulkBar = nullptr;
  // -1 until the page is first filled or counted, which makes SetCaption show the bare name.
  int Count = -1;
  // True while the tab's icon shows the count; a click on the tab ends it.
  bool Badge = false;
  int Kind() const { return static_cast<int>(Setup->Kind); }
};

TfrmSnaplingsView::TfrmSnaplingsView(std::string programFolder, std::string productTitle, QWidget* parent)
    : QWidget(parent), FProgramFolder(std::move(programFolder)), FProductTitle(std::move(productTitle)) {
  setObjectName("frmSnaplingsView");
  setWindowTitle("Parcelon Manager");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  FStack = new QStackedWidget(this);
  outer->addWidget(FStack);

  FLoadingPanel = new QWidget(FStack);
  FLoadingPanel->setObjectName("loadingPanel");
  auto* loading = new QVBoxLayout(FLoadingPanel);
  loading->addStretch();
  auto* loadingCaption = new QLabel("Loading snaplings...", FLoadingPanel);
  loadingCaption->setAlignment(Qt::AlignCenter);
  FGetSnaplingsLbl = new QLabel(FLoadingPanel);
  FGetSnaplingsLbl->setObjectName("getSnaplingsLbl");
  FGetSnaplingsLbl->setAlignment(Qt::AlignCenter);
  FInstallProgress = new QProgressBar(FLoadingPanel);
  FInstallProgress->setObjectName("installProgress");
  FProgressLbl = new QLabel(FLoadingPanel);
  FProgressLbl->setObjectName("progressLbl");
  FProgressLbl->setAlignment(Qt::AlignCenter);
  for (QWidget* w : {static_cast<QWidget*>(loadingCaption), static_cast<QWidget*>(FGetSnaplingsLbl),
                     static_cast<QWidget*>(FInstallProgress), static_cast<QWidget*>(FProgressLbl)})
    loading->addWidget(w);
  loading->addStretch();
  FStack->addWidget(FLoadingPanel);

  FTreePanel = new QWidget(FStack);
  FTreePanel->setObjectName("treePanel");
  auto* panel = new QVBoxLayout(FTreePanel);
  panel->setContentsMargins(2, 2, 2, 2);
  auto* toolBar = new QToolBar(FTreePanel);
  toolBar->setObjectName("snaplingsToolBar");
  FSyncAct = toolBar->addAction("Sync");
  FSyncAct->setObjectName("actSyncParcelon");
  FSyncAct->setToolTip("Sync with Parcelon");
  connect(FSyncAct, &QAction::triggered, this, [this] { syncBtnClick(); });
  FCategoryAct = toolBar->addAction("Category view");
  FCategoryAct->setObjectName("categoryBtn");
  FCategoryAct->setToolTip("Category view");
  FCategoryAct->setCheckable(true);
  // The action says "category" while the code keeps "flat", hence the negation.
  connect(FCategoryAct, &QAction::toggled, this, [this](bool category) { SetFlat(!category); });
  FSortBtn = new QToolButton(toolBar);
  FSortBtn->setObjectName("sortSnaplingsBtn");
  FSortBtn->setToolTip("Sort packages");
  FSortBtn->setPopupMode(QToolButton::InstantPopup);
  auto* sortMenu = new QMenu(FSortBtn);
  sortMenu->setObjectName("SortBtnMenu");
  auto* sortGroup = new QActionGroup(sortMenu);
  for (const auto& [caption, key] : {std::pair{"Alphabectical", skName}, std::pair{"By downloaded", skDownloads},
                                     std::pair{"By date", skDate}, std::pair{"By rating", skRating}}) {
    QAction* entry = sortMenu->addAction(caption);
    entry->setCheckable(true);
    sortGroup->addAction(entry);
    // The init captures copy the key and the caption, since the loop's variables are gone by the
    // time an entry is chosen.
    connect(entry, &QAction::triggered, this, [this, key = key, caption = QString(caption)] { SortBy(key, caption); });
  }
  sortMenu->actions().front()->setChecked(true);
  FSortBtn->setText(sortMenu->actions().front()->text());
  FSortBtn->setMenu(sortMenu);
  toolBar->addWidget(FSortBtn);
  auto* backupAct = toolBar->addAction("Backup");
  backupAct->setObjectName("backupBtn");
  backupAct->setToolTip("Backup all packages");
  connect(backupAct, &QAction::triggered, this, [this] { backupBtnClick(); });
  auto* restoreAct = toolBar->addAction("Restore");
  restoreAct->setObjectName("restoreBtn");
  restoreAct->setToolTip("Restore packages");
  connect(restoreAct, &QAction::triggered, this, [this] { restoreBtnClick(); });
  panel->addWidget(toolBar);
  auto* searchPanel = new QWidget(FTreePanel);
  searchPanel->setObjectName("ToolBarBackPanel");
  auto* searchLayout = new QHBoxLayout(searchPanel);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(searchPanel);
  FStatusLbl = new QLabel(FTreePanel);
  FStatusLbl->setObjectName("statusLbl");
  FStatusLbl->hide();
  panel->addWidget(FStatusLbl);
  FPager = new QTabWidget(FTreePanel);
  FPager->setObjectName("snaplingsPager");
  panel->addWidget(FPager, 1);

  for (int i = 0; i < 4; ++i) {
    auto page = std::make_unique<TPage>();
    page->Index = i;
    page->Setup = &PageSetups[i];
    page->Widget = new QWidget(FPager);
    auto* layout = new QVBoxLayout(page->Widget);
    layout->setContentsMargins(0, 0, 0, 0);
    page->Tree = new QTreeWidget(page->Widget);
    page->Tree->setHeaderHidden(true);
    page->Tree->setRootIsDecorated(false);
    page->Tree->setIndentation(0);
    page->Tree->setMouseTracking(true);
    page->Tree->viewport()->setMouseTracking(true);
    page->Tree->setUniformRowHeights(false);
    page->Tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The callbacks read FFlat and FSearch when they are called, not now, which matters because
    // FSearch is only made further down.
    page->Tree->setItemDelegate(new TSnaplingCardDelegate(
        page->Tree, [this] { return FFlat; }, [this] { return FromQ(FSearch->text()); },
        [this, tree = page->Tree] {
          // Painting a card hides the buttons over the other trees.
          for (const auto& p : FPages)
            if (p && p->Tree != tree) p->Hover->hide();
        }));
    // The filter watches the viewport, not the tree, because a scroll area gets its mouse events
    // there. Moves without a pressed button arrive only because mouse tracking was switched on
    // above.
    page->Tree->viewport()->installEventFilter(this);
    layout->addWidget(page->Tree, 1);
    // On the page over its tree, where the accessibility tools find it too.
    page->Hover = new QPushButton(page->Setup->Hover, page->Widget);
    page->Hover->setObjectName(QString("hover%1Btn").arg(page->Setup->Name));
    if (i == piBrowse) {
      page->Hover->setToolTip("Install package\nDownload and install package");
      page->Hover->setAccessibleName("Install package");
    }
    page->Hover->setStyleSheet(
        "QPushButton { border: 1px solid #242424; border-radius: 0; color: #EFEFEF; background: #676767; "
        "padding: 3px 10px; } QPushButton:hover { background: #242424; }");
    page->Hover->hide();
    // The raw pointer stays good after the move into FPages below: the unique_ptr moves, the page
    // itself does not.
    connect(page->Hover, &QPushButton::clicked, this, [this, p = page.get()] { HoverClicked(*p); });
    auto* bulkRow = new QHBoxLayout;
    if (page->Setup->Bulk != nullptr) {
      page->Bulk = new QPushButton(page->Setup->Bulk, page->Widget);
      page->Bulk->setObjectName(QString(page->Setup->Bulk).remove(' ') + "Btn");
      TStateControls::StyleButton(*page->Bulk);
      connect(page->Bulk, &QPushButton::clicked, this, [this, p = page.get()] { RunBulk(*p); });
      bulkRow->addWidget(page->Bulk);
    }
    page->BulkGroup = new QWidget(page->Widget);
    auto* group = new QHBoxLayout(page->BulkGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->addWidget(new QLabel(page->Setup->BulkLabel, page->BulkGroup));
    page->BulkBar = new QProgressBar(page->BulkGroup);
    group->addWidget(page->BulkBar, 1);
    page->BulkGroup->hide();
    bulkRow->addWidget(page->BulkGroup, 1);
    layout->addLayout(bulkRow);
    connect(page->Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { ShowDetails(node); });
    FPager->addTab(page->Widget, page->Setup->Name);
    FPages[static_cast<std::size_t>(i)] = std::move(page);
  }
  // These tabs stay hidden until FillPage or Recount finds packages for them.
  for (int i = piInstalled; i <= piNew; ++i) FPager->setTabVisible(i, false);
  // Connected only after the tabs exist, because adding the first tab already changes the current
  // index and PageChanged uses FSearch, which is not made yet.
  connect(FPager, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
  // Only a click dismisses a badge; switching pages from code leaves it. With three updates the
  // tab reads "Updates" beside its badge, and after the click "Updates (3)". The index is -1 for a
  // click beside the tabs.
  connect(FPager->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0 || index > piNew) return;
    TPage& page = *FPages[static_cast<std::size_t>(index)];
    if (!page.Badge) return;
    page.Badge = false;
    FPager->setTabIcon(index, {});
    SetCaption(page);
  });
  FStack->addWidget(FTreePanel);

  FSearch = TSearchEdit::CreateForTree(searchPanel, Tree(piBrowse), "Search for packages", false,
                                       [this](QTreeWidget* tree) { UpdateFilterCount(tree); });
  FSearch->setObjectName("searchEdit");
  FSearch->setAccessibleName("Search for packages");
  FSearch->PackageNodes = true;
  FSearch->FlatList = true;

  FDetailsScroll = new QScrollArea(FStack);
  FDetailsScroll->setFrameShape(QFrame::NoFrame);
  FDetailsScroll->setWidgetResizable(true);
  FDetails = new TfrmSnaplingDetails(FProgramFolder, FDetailsScroll);
  // The details view asks through this callback instead of keeping the model, which does not exist
  // before the first synchronisation.
  FDetails->FindPackage = [this](int id) { return FModel ? FModel->FindPackage(id) : nullptr; };
  FDetails->OnChanged = [this] { StatesChanged(); };
  FDetails->OnBack = [this] { HideDetails(); };
  FDetailsScroll->setWidget(FDetails);
  FStack->addWidget(FDetailsScroll);
  FPictures = std::make_unique<TSnaplingPictures>(PackagesFolder(FProgramFolder) + "parcelon_api/Images/");
  // The view model gets a plain pointer to the pictures, so FPictures must be made first.
  FViewModel = std::make_unique<TSnaplingsViewModel>(FPictures.get());
  FGetSnaplingsLbl->setText("Syncronizing with Parcelon...");
  FStack->setCurrentWidget(FLoadingPanel);
}

// The nodes go before the pictures' pool and the view model their fetches report to.
TfrmSnaplingsView::~TfrmSnaplingsView() {
  // The trees are child widgets, so they would otherwise be destroyed by the QWidget destructor,
  // when this class's members are already gone.
  ClearTrees();
  FPictures.reset();
}

QTreeWidget* TfrmSnaplingsView::Tree(int page) const { return FPages[static_cast<std::size_t>(page)]->Tree; }
QPushButton* TfrmSnaplingsView::HoverButton(int page) const { return FPages[static_cast<std::size_t>(page)]->Hover; }
QPushButton* TfrmSnaplingsView::BulkButton(int page) const { return FPages[static_cast<std::size_t>(page)]->Bulk; }
QProgressBar* TfrmSnaplingsView::BulkBar(int page) const { return FPages[static_cast<std::size_t>(page)]->BulkBar; }
QWidget* TfrmSnaplingsView::BulkGroup(int page) const { return FPages[static_cast<std::size_t>(page)]->BulkGroup; }
bool TfrmSnaplingsView::DetailsShown() const { return FStack->currentWidget() == FDetailsScroll; }

void TfrmSnaplingsView::SetProvider(const TWendleProvider* provider) {
  FProvider = provider;
  FDetails->SetProvider(provider);
}

void TfrmSnaplingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window that is hidden and shown again does not synchronise a second time; syncBtnClick sets
  // the flag.
  if (!FSynced) syncBtnClick();
}

void TfrmSnaplingsView::syncBtnClick() {
  FSynced = true;
  FGetSnaplingsLbl->setText("Syncronizing with Parcelon...");
  FStatusLbl->hide();
  FStack->setCurrentWidget(FLoadingPanel);
  Sync();
}

// Only starts the work. The first call creates the model, whose LoadLibrary itself begins a load;
// later calls ask the same model to reload. The window stays on the loading panel until
// PackagesLoaded is called.
void TfrmSnaplingsView::Sync() {
  if (FModel) {
    FModel->Reload();
    return;
  }
  // FModel is set before the library is loaded, because PackagesLoaded ignores a report that
  // arrives while it is null.
  FModel = std::make_shared<TSnaplingsModel>(FProgramFolder);
  FViewModel->SetModel(FModel);
  FModel->SetProductTitle(FProductTitle);
  if (FModel->LoadLibrary()) qDebug() << "Problem loading Harvik.dll";
}

void TfrmSnaplingsView::PackagesLoaded(bool done) {
  // Another collection's synchronisation is none of this window's.
  if (!FModel) return;
  // A failed one leaves the lists as the last synchronisation wrote them.
  ClearTrees();
  FModel->LoadPackages(FModel->IndexFile());
  // Must follow LoadPackages, which has just made new package objects for the ids the details view
  // may hold.
  FDetails->Rebind();
  FStack->setCurrentWidget(FTreePanel);
  FillAll();
  FSearch->show();
  StatesChanged();
  // The text is set either way but shown only on failure. The library's own reason is added when
  // there is one, then cleared so that it cannot turn up after a later synchronisation.
  FStatusLbl->setText(ToQ("Sync failed: the package repository could not be read." +
                          (FLibraryError.empty() ? std::string() : "\n" + FLibraryError)));
  FStatusLbl->setVisible(!done);
  FLibraryError.clear();
}

void TfrmSnaplingsView::ClearTrees() {
  for (const auto& page : FPages) {
    page->Hover->hide();
    // Forgotten before the nodes are deleted: HoverClicked recognises a node by its address alone,
    // and a new node could be given an old one's address.
    page->Hover->setProperty("node", QVariant());
    page->Tree->clear();
  }
}

void TfrmSnaplingsView::FillAll() {
  FillPage(*FPages[piBrowse]);
  FillPage(*FPages[piInstalled]);
  FillPage(*FPages[piUpdates]);
  // Right after the first synchronisation every package is new: no page for them alone.
  if (FModel->GetList(static_cast<int>(TSnaplingListKind::New)).size() <
      FModel->GetList(static_cast<int>(TSnaplingListKind::Browse)).size())
    FillPage(*FPages[piNew]);
  else
    FPager->setTabVisible(piNew, false);
  // Filling may have hidden the tab that was open, so the view falls back to Browse.
  if (!FPager->isTabVisible(FPager->currentIndex())) FPager->setCurrentIndex(piBrowse);
}

void TfrmSnaplingsView::FillPage(TPage& page) {
  // FillTree works on the tree set last, so the two calls belong together.
  FViewModel->SetTree(page.Tree);
  page.Count = FViewModel->FillTree(page.Kind(), FFlat);
  FPager->setTabVisible(page.Index, page.Count > 0);
  if (page.Index == piUpdates || page.Index == piNew) {
    // Filling a page brings back a badge that a click had dismissed.
    page.Badge = page.Count > 0;
    FPager->setTabIcon(page.Index, page.Badge ? QIcon(QPixmap::fromImage(TSnaplingTabImage::Render(
                                                    TSnaplingUtils::BadgeText(page.Count), TSnaplingTabImage::Ground())))
                                              : QIcon());
  }
  SetCaption(page);
}

void TfrmSnaplingsView::SetCaption(TPage& page) {
  // A badge carries the count itself.
  if (page.Badge || page.Count < 0)
    FPager->setTabText(page.Index, page.Setup->Name);
  else
    FPager->setTabText(page.Index, QString("%1 (%2)").arg(page.Setup->Name).arg(page.Count));
}

// Takes the counts from the model's lists, not from the trees, so the lists must have been changed
// before the call. It does not touch the trees.
void TfrmSnaplingsView::Recount() {
  for (const auto& page : FPages) {
    page->Count = static_cast<int>(FModel->GetList(page->Kind()).size());
    // Read before the tab is hidden, because hiding the current tab makes the tab widget select
    // another.
    const bool wasActive = FPager->currentIndex() == page->Index;
    FPager->setTabVisible(page->Index, page->Count > 0);
    if (wasActive && page->Count == 0 && page->Index > 0) FPager->setCurrentIndex(page->Index - 1);
    SetCaption(*page);
  }
}

void TfrmSnaplingsView::PageChanged(int index) {
  // The index is -1 when the tab widget has no current page.
  if (index < 0 || index > piNew) return;
  FSearch->IgnoreChange = false;
  // Cleared while FSearch still refers to the page being left, so the clearing applies to that
  // page; only then is the new tree attached.
  FSearch->clear();
  FSearch->Tree = Tree(index);
  if (Tree(index)->isVisible()) Tree(index)->setFocus();
}

void TfrmSnaplingsView::SetFlat(bool flat) {
  // Without a model there is nothing to draw again; the choice is only noted, and FillAll uses it
  // later.
  if (!FModel) {
    FFlat = flat;
    return;
  }
  // The old cards go before FFlat changes, because the card delegate reads the flag and would
  // apply the new layout to nodes built for the old one.
  ClearTrees();
  FFlat = flat;
  // Only the category view has branches to open and close, so only there does the root show its
  // arrows.
  for (const auto& page : FPages) page->Tree->setRootIsDecorated(!flat);
  FillAll();
  FSearch->FlatList = flat;
  FSearch->clear();
}

void TfrmSnaplingsView::SortBy(int key, const QString& caption) {
  FSortKey = key;
  FSortBtn->setText(caption);
  for (QAction* entry : FSortBtn->menu()->actions()) entry->setChecked(entry->text() == caption);
  // Sorts the open page only; the others keep their order. The max covers a tab widget without a
  // current page.
  QTreeWidget& tree = *Tree(std::max(0, FPager->currentIndex()));
  // Sorting takes the items out and puts them back, so repainting is held off until the order is
  // complete.
  tree.setUpdatesEnabled(false);
  if (FFlat) {
    SortItems(tree, nullptr, key);
  } else {
    // Packages are sorted within their category; the categories themselves keep their order.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      SortItems(tree, tree.topLevelItem(i), key);
      tree.topLevelItem(i)->setExpanded(true);
    }
  }
  tree.setUpdatesEnabled(true);
  if (tree.topLevelItemCount() > 0) tree.scrollToItem(tree.topLevelItem(0));
}

// The caption of the tree's own page: a page change clears the search of the page left.
void TfrmSnaplingsView::UpdateFilterCount(QTreeWidget* tree) {
  if (tree == nullptr) return;
  int visible = 0;
  // A node's own hidden flag says nothing about its category, so both are tested; a card below a
  // hidden category does not count.
  for (QTreeWidgetItem* node : PackageNodes(*tree))
    if (!node->isHidden() && (!node->parent() || !node->parent()->isHidden())) ++visible;
  for (const auto& page : FPages)
    if (page->Tree == tree && visible > 0)
      FPager->setTabText(page->Index, QString("%1 (%2)").arg(page->Setup->Name).arg(visible));
}

bool TfrmSnaplingsView::eventFilter(QObject* watched, QEvent* event) {
  for (const auto& page : FPages) {
    // The pages are watched while they are made.
    if (!page || watched != page->Tree->viewport()) continue;
    if (event->type() == QEvent::MouseMove)
      HoverOver(*page, static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave &&
             !page->Hover->rect().contains(page->Hover->mapFromGlobal(QCursor::pos())))
      page->Hover->hide();
  }
  // The event is passed on, so the tree still handles its own mouse input.
  return QWidget::eventFilter(watched, event);
}

void TfrmSnaplingsView::HoverOver(TPage& page, const QPoint& position) {
  QTreeWidgetItem* node = page.Tree->itemAt(position);
  const TSnaplingViewModel* viewModel = TSnaplingNode::Of(node);
  // Over a category or empty space the button stays where it was, with the node it had.
  if (viewModel == nullptr) return;
  page.Hover->setProperty("node", QVariant::fromValue(static_cast<void*>(node)));
  const QRect rect = page.Tree->visualItemRect(node);
  const int margin = FFlat ? 2 : 15;
  // The size must be settled first, since the place is worked out from the button's width and
  // height.
  page.Hover->adjustSize();
  // Ten pixels inside the card's lower right corner. With the item's right edge at 399, a button
  // 80 wide and the flat margin of 2, it starts at 307.
  const QPoint place(rect.right() - page.Hover->width() - margin - 10, rect.bottom() - page.Hover->height() - 10);
  // The rectangle is in viewport coordinates while the button is a child of the page, so the point
  // is converted.
  page.Hover->move(page.Tree->viewport()->mapTo(page.Widget, place));
  if (page.Hover->isHidden() && !Busy(*viewModel->GetModel())) {
    page.Hover->show();
    page.Hover->raise();
  }
}

// Runs the button's action for the card it was last placed over. On Installed that is only opening
// the details; on the other pages the step is started as well, with the bulk bar as its progress.
void TfrmSnaplingsView::HoverClicked(TPage& page) {
  auto* remembered = static_cast<QTreeWidgetItem*>(page.Hover->property("node").value<void*>());
  page.Hover->hide();
  // The node must still be one of the tree's.
  const std::vector<QTreeWidgetItem*> nodes = PackageNodes(*page.Tree);
  // The remembered pointer is only compared, not followed, until it is found among the tree's
  // present nodes.
  if (std::find(nodes.begin(), nodes.end(), remembered) == nodes.end()) return;
  // Comes before the switch, because on Browse and New the step is started by clicking the details
  // view's action button, which needs this package on display.
  ShowDetails(remembered);
  // A copy of the shared pointer, so the package stays alive even if its node is deleted during
  // the step.
  const ISnaplingModel package = TSnaplingNode::Of(remembered)->GetModel();
  // A single step: the first AdvanceBulk call fills the bar.
  page.BulkBar->setRange(0, 1);
  page.BulkBar->setValue(0);
  switch (page.Index) {
    case piBrowse:
    case piNew:
      // The same button serves other actions in other states, so it is clicked only while its tag
      // says install.
      if (TStateControls::Tag(*FDetails->ActionButton()) == InstallTag) FDetails->ActionButton()->click();
      page.BulkGroup->show();
      break;
    case piUpdates:
      FDetails->Update(package);
      page.BulkGroup->show();
      break;
    default: break;
  }
}

void TfrmSnaplingsView::ShowDetails(QTreeWidgetItem* node) {
  const TSnaplingViewModel* viewModel = TSnaplingNode::Of(node);
  if (viewModel == nullptr) return;
  FDetails->ShowPackage(viewModel->GetModel());
  FStack->setCurrentWidget(FDetailsScroll);
}

void TfrmSnaplingsView::HideDetails() { FStack->setCurrentWidget(FTreePanel); }

void TfrmSnaplingsView::RunBulk(TPage& page) {
  // Only uninstalling everything asks first. Its button is then disabled, and PackageUninstalled
  // or StatesChanged enables it again.
  if (page.Index == piInstalled) {
    if (Dialogs().AskAddRemove("You are about to uninstall all packages", "Are you sure you want to unstall all packages?",
                               "") != mrYes)
      return;
    page.Bulk->setEnabled(false);
  }
  std::vector<ISnaplingModel> packages;
  // The packages are collected before the first step starts, because finishing a step can delete
  // nodes. PackageNodes does not look at the hidden flag, so cards hidden by a search are
  // included.
  for (QTreeWidgetItem* node : PackageNodes(*page.Tree)) packages.push_back(TSnaplingNode::Of(node)->GetModel());
  // One unit for each package: with 5 packages the bar runs from 0 to 5, and AdvanceBulk adds one
  // as each is reported.
  page.BulkBar->setRange(0, static_cast<int>(packages.size()));
  page.BulkBar->setValue(0);
  page.BulkGroup->show();
  for (const ISnaplingModel& package : packages) {
    if (page.Index == piUpdates)
      FDetails->Update(package);
    else if (page.Index == piInstalled)
      FDetails->Uninstall(package);
    else
      FDetails->Install(package);
  }
  page.Tree->viewport()->update();
}

void TfrmSnaplingsView::AdvanceBulk(TPage& page) {
  if (page.BulkBar->value() < page.BulkBar->maximum()) page.BulkBar->setValue(page.BulkBar->value() + 1);
  // The bar goes when no step is left in the details view, not when it is full, so it also
  // disappears if some packages never counted.
  if (!FDetails->HasStates()) page.BulkGroup->hide();
}

// Moves a package's card and its list entry together from one page to another. It returns false
// and changes nothing while an update is in progress or when `from` has no card for the id. The
// tabs are not touched; callers follow with Recount.
bool TfrmSnaplingsView::MovePackage(int id, TPage& from, TPage& to) {
  if (!FModel || UpdateInProgress()) return false;
  QTreeWidgetItem* node = NodeOf(*from.Tree, id);
  if (node == nullptr) return false;
  // Keeps the package alive after its node is deleted below.
  const ISnaplingModel package = TSnaplingNode::Of(node)->GetModel();
  FModel->MovePackage(id, from.Kind(), to.Kind());
  // A package can leave two pages for the same one, so a card is added only if the target has none
  // yet.
  if (NodeOf(*to.Tree, id) == nullptr) FViewModel->AddNode(to.Tree, package, true, FFlat);
  // The button must forget the node before it is deleted.
  if (from.Hover->property("node").value<void*>() == node) from.Hover->setProperty("node", QVariant());
  // Read now, since the node can no longer be asked once it is deleted. A category left without
  // packages is deleted too.
  QTreeWidgetItem* category = node->parent();
  delete node;
  if (category != nullptr && category->childCount() == 0) delete category;
  return true;
}

void TfrmSnaplingsView::PackageInstalled(int id) {
  if (!FModel) return;
  TPage& browse = *FPages[piBrowse];
  TPage& installed = *FPages[piInstalled];
  TPage& fresh = *FPages[piNew];
  // The library reports the end of the step, not its outcome: the installed list tells.
  if (const ISnaplingModel package = FModel->FindPackage(id); package && !UpdateInProgress()) {
    package->LoadInstalled();
    if (package->GetInstalledName().empty()) {
      // The failed package keeps its cards, but the bar still advances on the pages that show it,
      // so a bulk run can reach its end.
      for (TPage* page : {&browse, &fresh})
        if (NodeOf(*page->Tree, id) != nullptr) AdvanceBulk(*page);
      // The library's reason, when it gave one.
      const std::string& why = package->GetStatus();
      Dialogs().ShowError(
          "Install package failed",
          "Package \"" + package->GetName() + "\" was not installed." + (why.empty() ? "" : "\n" + why), "");
      return;
    }
  }
  // A new package has cards on both Browse and New, so both moves must run; joining them in one
  // condition could skip the second. The second finds the package already on Installed and only
  // removes it from New.
  const bool fromBrowse = MovePackage(id, browse, installed);
  const bool fromNew = MovePackage(id, fresh, installed);
  if (fromBrowse) AdvanceBulk(browse);
  if (fromNew) AdvanceBulk(fresh);
  // Neither page had the card, or an update is in progress: the pages stay as they are.
  if (!fromBrowse && !fromNew) return;
  Recount();
  // Comes after Recount, which makes the Installed tab visible if this is its first package.
  FPager->setCurrentIndex(piInstalled);
}

// Returns the package to Browse, not to New, even if it was installed from there. It does nothing
// when Installed has no card for the id or while an update is in progress.
void TfrmSnaplingsView::PackageUninstalled(int id) {
  if (!FModel) return;
  TPage& installed = *FPages[piInstalled];
  if (!MovePackage(id, installed, *FPages[piBrowse])) return;
  // The package is no update any more either.
  FModel->RemovePackage(id, static_cast<int>(TSnaplingListKind::Updates));
  if (QTreeWidgetItem* node = NodeOf(*Tree(piUpdates), id)) delete node;
  AdvanceBulk(installed);
  // The button comes back only when there is still something to uninstall and no step is running.
  installed.Bulk->setEnabled(!FModel->GetList(installed.Kind()).empty() && !FDetails->HasStates());
  Recount();
}

// Takes the package off the Updates page only. Its card on Installed stays, because AddPackage
// files a package with an update in both lists.
void TfrmSnaplingsView::PackageUpdated(int id) {
  if (!FModel) return;
  if (QTreeWidgetItem* node = NodeOf(*Tree(piUpdates), id)) {
    QTreeWidgetItem* category = node->parent();
    delete node;
    if (category != nullptr && category->childCount() == 0) delete category;
  }
  FModel->RemovePackage(id, static_cast<int>(TSnaplingListKind::Updates));
  // The package is found in another list, usually Installed, and as the object is shared, the card
  // there loses its update mark too.
  if (const ISnaplingModel package = FModel->FindPackage(id)) package->SetHasUpdate(false);
  AdvanceBulk(*FPages[piUpdates]);
  Recount();
}

void TfrmSnaplingsView::StatesChanged() {
  const bool idle = !FDetails->HasStates();
  // Synchronising replaces the package objects, so it is not offered while a step still works on
  // one.
  FSyncAct->setEnabled(idle);
  FPages[piInstalled]->Bulk->setEnabled(idle && FModel && !FModel->GetList(FPages[piInstalled]->Kind()).empty());
  FPages[piUpdates]->Bulk->setEnabled(idle);
  // The cards are painted from the packages' state, so a change of state needs a repaint.
  for (const auto& page : FPages) page->Tree->viewport()->update();
}

void TfrmSnaplingsView::SetLoadingProgress(int position) { FInstallProgress->setValue(position); }

void TfrmSnaplingsView::SetLoadingText(const QString& text) { FProgressLbl->setText(text); }

void TfrmSnaplingsView::backupBtnClick() {
  if (!FModel || !FModel->Entries().backupPackages) return;
  TFileDialogSetup setup;
  setup.Filter = BackupFilter;
  setup.DefaultExtension = "*.zip";
  setup.Title = "Backup all packages...";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  if (!chosen) return;
  FGetSnaplingsLbl->setText("Backingup all packages...");
  FStatusLbl->hide();
  FStack->setCurrentWidget(FLoadingPanel);
  // The callback is registered before the backup starts, so that its end cannot be missed.
  if (FModel->Entries().onBackupFinished) FModel->Entries().onBackupFinished(SnaplingCallbacks::BackupFinished);
  // A result other than 0 is treated as a failure at once, which also takes the window off the
  // loading panel.
  if (FModel->Entries().backupPackages(chosen->FileNames.front().c_str()) != 0) BackupFinished(false);
}

void TfrmSnaplingsView::restoreBtnClick() {
  if (!FModel || !FModel->Entries().restorePackages) return;
  TFileDialogSetup setup;
  setup.Filter = BackupFilter;
  setup.Title = "Select restore packages file...";
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptOpenFiles(setup);
  // A cancelled dialog leaves the window as it was; the loading panel is shown only after a file
  // is chosen.
  if (!chosen) return;
  FGetSnaplingsLbl->setText("Restoring all packages...");
  FStatusLbl->hide();
  FStack->setCurrentWidget(FLoadingPanel);
  if (FModel->Entries().onRestoreFinished) FModel->Entries().onRestoreFinished(SnaplingCallbacks::RestoreFinished);
  if (FModel->Entries().restorePackages(chosen->FileNames.front().c_str()) != 0) RestoreFinished(false);
}

void TfrmSnaplingsView::BackupFinished(bool done) {
  // Returns to the pages only from the loading panel, so a details view opened in the meantime
  // stays open.
  if (FStack->currentWidget() == FLoadingPanel) FStack->setCurrentWidget(FTreePanel);
  FStatusLbl->setText(done ? "All packages backed up." : "Backup failed: no package was backed up.");
  FStatusLbl->show();
}

void TfrmSnaplingsView::RestoreFinished(bool done) {
  if (done) {
    // A restore can change which packages are installed, so the lists are rebuilt by a full
    // synchronisation, which also leaves the loading panel when it ends.
    syncBtnClick();
    return;
  }
  // Nothing changed: the pages stay as they were.
  FStack->setCurrentWidget(FTreePanel);
  FStatusLbl->setText("Restore failed: the file is no package backup or is damaged.");
  FStatusLbl->show();
}

}  // namespace vel::ide
