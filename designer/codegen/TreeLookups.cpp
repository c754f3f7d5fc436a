/*
 * Finds items of a Qt tree model by text, without regard to case. Both public functions pick a
 * starting item and pass it to FindFrom, which steps through the tree with Next until Matches
 * accepts an item; an invalid index means that nothing was found.
 */
#include "designer/codegen/TreeLookups.h"

#include <QAbstractItemModel>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The item after `index` in tree order: its first child, else the next sibling of it or of the
// nearest ancestor that has one.
QModelIndex Next(const QAbstractItemModel& tree, const QModelIndex& index) {
  if (tree.rowCount(index) > 0) return tree.index(0, 0, index);
  // Climbs until a level has a further row: after the last child of A comes A's next sibling. Past
  // the last top-level item the parent is invalid and the walk ends.
  for (QModelIndex at = index; at.isValid(); at = at.parent())
    if (at.row() + 1 < tree.rowCount(at.parent())) return tree.index(at.row() + 1, 0, at.parent());
  return {};
}

bool Matches(const QModelIndex& index, std::string_view text, int role) {
  // An item without node data never matches, even when its display text is the one compared.
  const QVariant data = index.data(ide::NodeDataTextRole);
  return data.isValid() && SameText(ide::FromQ(index.data(role).toString()), text);
}

QModelIndex FindFrom(const QAbstractItemModel& tree, QModelIndex at, std::string_view text, int role) {
  for (; at.isValid(); at = Next(tree, at))
    if (Matches(at, text, role)) return at;
  return {};
}

}  // namespace

QModelIndex FindTreeNodeByText(std::string_view text, const QAbstractItemModel* tree, bool byPath) {
  if (tree == nullptr || tree->rowCount() == 0) return {};
  return FindFrom(*tree, tree->index(0, 0), text, byPath ? ide::NodeDataTextRole : Qt::DisplayRole);
}

QModelIndex FindChildNodeByText(const QAbstractItemModel* tree, const QModelIndex& parent,
                                std::string_view text) {
  if (tree == nullptr || !parent.isValid() || tree->rowCount(parent) == 0) return {};
  return FindFrom(*tree, tree->index(0, 0, parent), text, ide::NodeDataTextRole);
}

}  // namespace vel::designer
