/*
 * Turns the package lists into tree nodes: FillTree hands each package of one list to AddNode,
 * which places its node and requests its picture. The picture callback holds only weak references,
 * so it does nothing for a view model or tree that is gone.
 */
#include "ide/packages/SnaplingsViewModel.h"

#include <QPointer>
#include <QTreeWidget>

#include "ide/common/QtText.h"
#include "ide/packages/SnaplingPictures.h"
#include "ide/packages/SnaplingUtils.h"

namespace vel::ide {

int TSnaplingsViewModel::FillTree(int kind, bool flat) {
  if (FTree == nullptr || !FModel) return -1;
  const std::vector<ISnaplingModel>& list = FModel->GetList(kind);
  // Painting is off during the loop, so a long list doesn't repaint per node. Nothing is cleared:
  // a second call adds the packages again.
  FTree->setUpdatesEnabled(false);
  for (const ISnaplingModel& package : list) AddNode(FTree, package, false, flat);
  FTree->setUpdatesEnabled(true);
  return static_cast<int>(list.size());
}

TSnaplingNode* TSnaplingsViewModel::AddNode(QTreeWidget* tree, const ISnaplingModel& package, bool first, bool flat) {
  if (tree == nullptr || !package) return nullptr;
  auto viewModel = std::make_shared<TSnaplingViewModel>(package);
  auto* node = new TSnaplingNode(viewModel);
  if (flat) {
    if (first)
      tree->insertTopLevelItem(0, node);
    else
      tree->addTopLevelItem(node);
  } else {
    QTreeWidgetItem* category = TSnaplingUtils::FindCategoryNode(package->GetCategory(), tree);
    if (category == nullptr) {
      // A new category goes to the tree's end even when `first` is set, which orders only packages
      // inside a category.
      category = new QTreeWidgetItem(tree, QStringList(ToQ(package->GetCategory())));
      QFont bold = category->font(0);
      bold.setBold(true);
      category->setFont(0, bold);
    }
    if (first)
      category->insertChild(0, node);
    else
      category->addChild(node);
    category->setExpanded(true);
  }
  if (FPictures != nullptr) {
    const std::weak_ptr<TSnaplingViewModel> weak = viewModel;
    QPointer<QTreeWidget> view(tree);
    FPictures->Fetch(package->GetImage(), [weak, view](const QImage& picture) {
      if (const auto model = weak.lock()) model->SetPicture(picture);
      // Repaints the whole viewport, since the callback holds no node.
      if (view) view->viewport()->update();
    });
  }
  return node;
}

}  // namespace vel::ide
