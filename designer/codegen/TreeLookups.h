// Look-ups in the IDE's trees (project manager, explorer) by their items' texts: the data text
// (NodeDataTextRole: a path, or a folder's text) and the caption (DisplayRole). Items without
// data text are skipped.
#pragma once

#include <QModelIndex>
#include <string_view>

class QAbstractItemModel;

namespace vel::designer {

// The first item in tree order whose path (byPath) or caption equals the text without regard to
// case; an invalid index when none does.
QModelIndex FindTreeNodeByText(std::string_view text, const QAbstractItemModel* tree, bool byPath);
// From the parent's first child on, in tree order to the end of the tree, the first item whose
// data text equals the text without regard to case: an item outside the parent's children when
// none of them matches. Invalid without tree or parent.
QModelIndex FindChildNodeByText(const QAbstractItemModel* tree, const QModelIndex& parent,
                                std::string_view text);

}  // namespace vel::designer
