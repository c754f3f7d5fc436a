// TSnaplingsViewModel: fills the browser's trees from the package collection's lists, flat or
// grouped by category, and starts the fetch of each new node's picture.
#pragma once

#include <memory>

#include "ide/packages/SnaplingViewModel.h"
#include "ide/packages/SnaplingsModel.h"

class QTreeWidget;

namespace vel::ide {

class TSnaplingPictures;

class TSnaplingsViewModel {
 public:
  // `pictures` (may be null: no pictures) outlives this.
  explicit TSnaplingsViewModel(TSnaplingPictures* pictures) : FPictures(pictures) {}

  const ISnaplingsModel& GetModel() const { return FModel; }
  void SetModel(ISnaplingsModel model) { FModel = std::move(model); }
  void SetTree(QTreeWidget* tree) { FTree = tree; }
  // Adds every package of the list kind to the current tree: the count, -1 without tree or model.
  int FillTree(int kind, bool flat);
  // A node for the package, first or last at its level; in the category view under its category
  // node, made when missing and expanded.
  TSnaplingNode* AddNode(QTreeWidget* tree, const ISnaplingModel& package, bool first, bool flat);

 private:
  TSnaplingPictures* FPictures;
  ISnaplingsModel FModel;
  QTreeWidget* FTree = nullptr;
};

}  // namespace vel::ide
