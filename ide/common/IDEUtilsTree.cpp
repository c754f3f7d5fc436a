// TIDEUtils on trees: expansion records, filtering and highlighted matches.
#include <QPainter>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <unordered_map>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// Every node of the tree in tree order, hidden ones included.
template <typename F>
void ForEachNode(QTreeWidget* tree, F&& visit) {
  // The index counts from 0 over all nodes, parents before their children. Saved keys contain it,
  // so saving and restoring must both walk through this function.
  int index = 0;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) visit(**it, index++);
}

// The index keeps nodes with equal texts apart: the fifth node "Main" gives "4=Main". A node
// inserted in front shifts the later indexes, and their old keys no longer match.
std::string NodeKey(const QTreeWidgetItem& node, int index, bool dataText) {
  return std::to_string(index) + "=" + TIDEUtils::GetNodeText(&node, dataText);
}

constexpr QColor MedGray(0xA0, 0xA0, 0xA4);

}  // namespace

std::string TIDEUtils::GetNodeText(const QTreeWidgetItem* node, bool dataText) {
  return GetNodeText(node, TNodeTextMode{.DataText = dataText});
}

std::string TIDEUtils::GetNodeText(const QTreeWidgetItem* node, TNodeTextMode mode) {
  if (node == nullptr) return "";
  // In package mode only the top-level nodes of the non-flat view use their caption; all other
  // nodes use the data text.
  if (mode.Package && !mode.Flat && node->parent() == nullptr) return FromQ(node->text(0));
  if (mode.Package || mode.DataText) return FromQ(node->data(0, NodeDataTextRole).toString());
  // The caption "Timer" with the number 3 gives "Timer3"; an unset role gives an invalid QVariant
  // and adds nothing.
  const QVariant number = node->data(0, NodeNumberRole);
  return FromQ(node->text(0)) + (number.isValid() ? std::to_string(number.toInt()) : std::string());
}

void TIDEUtils::SaveCheckedNodes(const QTreeWidget* tree, TStringList* list, bool dataText) {
  if (tree == nullptr || list == nullptr) return;
  list->Clear();
  // The iterator only reads the tree, but takes it as changeable.
  ForEachNode(const_cast<QTreeWidget*>(tree), [&](QTreeWidgetItem& node, int index) {
    if (node.isExpanded()) list->Add(NodeKey(node, index, dataText));
  });
}

void TIDEUtils::RestoreCheckedNodes(QTreeWidget* tree, const TStringList* list, bool dataText) {
  // An empty list leaves the tree as it is. Restoring only expands nodes; those missing from the
  // list are not collapsed.
  if (tree == nullptr || list == nullptr || list->Count() == 0) return;
  // Painting stays off during the walk, so the tree redraws once at the end. Leaving before the
  // matching call below would freeze the display.
  tree->setUpdatesEnabled(false);
  ForEachNode(tree, [&](QTreeWidgetItem& node, int index) {
    if (list->IndexOf(NodeKey(node, index, dataText)) >= 0) node.setExpanded(true);
  });
  tree->setUpdatesEnabled(true);
}

void TIDEUtils::SaveExpandStates(QTreeWidget* tree, TExpandStates* states) {
  if (tree == nullptr || states == nullptr) return;
  states->clear();
  // The node pointers serve as identities only; the record does not own the nodes.
  ForEachNode(tree, [&](QTreeWidgetItem& node, int) { states->emplace_back(&node, node.isExpanded()); });
}

void TIDEUtils::RestoreExpandStates(QTreeWidget* tree, const TExpandStates* states) {
  if (tree == nullptr || states == nullptr) return;
  // Only nodes met in the tree are touched: a recorded node that is gone is never dereferenced.
  std::unordered_map<const QTreeWidgetItem*, bool> expanded(states->begin(), states->end());
  tree->setUpdatesEnabled(false);
  ForEachNode(tree, [&](QTreeWidgetItem& node, int) {
    // A node added since the recording keeps its present expansion, but is made visible like the
    // others.
    if (const auto found = expanded.find(&node); found != expanded.end()) node.setExpanded(found->second);
    node.setHidden(false);
  });
  tree->setUpdatesEnabled(true);
}

void TIDEUtils::FilterTree(std::string_view filter, QTreeWidget* tree, bool dataText,
                           bool regularExpression) {
  FilterTree(filter, tree, TNodeTextMode{.DataText = dataText}, regularExpression);
}

void TIDEUtils::FilterTree(std::string_view filter, QTreeWidget* tree, TNodeTextMode mode,
                           bool regularExpression) {
  if (tree == nullptr) return;
  tree->setUpdatesEnabled(false);
  ForEachNode(tree, [&](QTreeWidgetItem& node, int) {
    // Each node is hidden when reached, and a match then shows its ancestors again. This relies on
    // parents coming before children; in the opposite order a parent would be hidden after its
    // matching child had revealed it.
    node.setHidden(true);
    const std::string text = GetNodeText(&node, mode);
    const bool match = regularExpression ? RegexMatch(filter, text) : WildcardMatch(filter, text);
    // Both matchers return false for an empty filter, so it is tested here to show every node.
    if (!match && !filter.empty()) return;
    node.setHidden(false);
    // Nodes are expanded but never collapsed again by filtering. SaveExpandStates before the
    // filter and RestoreExpandStates after it bring the earlier view back.
    for (QTreeWidgetItem* up = node.parent(); up != nullptr; up = up->parent()) {
      if (!up->isExpanded()) up->setExpanded(true);
      if (up->isHidden()) up->setHidden(false);
    }
  });
  tree->setUpdatesEnabled(true);
}

std::vector<std::pair<int, int>> TIDEUtils::HighlightSpans(std::string_view filter, std::string_view text) {
  std::vector<std::pair<int, int>> spans;
  const std::string pattern = HighlightPattern(filter);
  if (pattern.empty()) return spans;
  // Matching runs on the QString, so starts and lengths count UTF-16 units, not bytes of `text`.
  const QRegularExpression expression(ToQ(pattern), QRegularExpression::CaseInsensitiveOption);
  if (!expression.isValid()) return spans;
  for (auto it = expression.globalMatch(ToQ(text)); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // An expression such as "a?" also matches the empty string between characters; such matches
    // have no width to paint.
    if (match.capturedLength() > 0)
      spans.emplace_back(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()));
  }
  return spans;
}

void TIDEUtils::HighlightMatches(std::string_view filter, QPainter& painter, std::string_view text,
                                 const QRect& rect) {
  const QString caption = ToQ(text);
  const QFontMetrics metrics = painter.fontMetrics();
  const int height = metrics.height();
  for (const auto& [start, length] : HighlightSpans(filter, text)) {
    // The box begins where the text in front of the match ends, measured in the painter's current
    // font, so the caller must set the caption's font first.
    const int left = rect.left() + metrics.horizontalAdvance(caption.left(start));
    const int width = metrics.horizontalAdvance(caption.mid(start, length));
    // The box starts 3 pixels above `rect` and is 3 taller than the font, so its bottom lies one
    // font height below the top of `rect`.
    painter.fillRect(QRect(left, rect.top() - 3, width, height + 3), MedGray);
  }
}

}  // namespace vel::ide
