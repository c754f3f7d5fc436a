// TCodeExplorerTree: the code explorer of one editor. Each node carries a caption, a symbol of the
// last analysis (or none) and an icon; a rebuild writes onto the nodes already there, so that a
// node keeps its expansion across analyses. It paints the node of the symbol under the caret
// bold, highlights the search box's matches, shows the symbols' hints and copies nodes as text.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>

#include "ide/editor/CodeExplorerGroups.h"

class QTreeWidgetItem;

namespace vel::ide {

// Roles of a node's column 0: its symbol (a TSymbol*) and its icon index.
inline constexpr int NodeSymbolRole = Qt::UserRole + 3;
inline constexpr int NodeIconRole = Qt::UserRole + 4;

// The explorer's image at an icon index; a null icon for ciNone.
QIcon CodeExplorerIcon(int index);

class TCodeExplorerTree final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TCodeExplorerTree(QWidget* parent = nullptr);

  // The top-level nodes and, level by level, their children are written onto the nodes there in
  // order; missing nodes are added, nodes left over are deleted.
  void WriteNodes(const TExplorerNodes& nodes);
  // Clears the tree and adds the nodes.
  void ReplaceNodes(const TExplorerNodes& nodes);
  // Drops every node's symbol, before the symbols are freed: until the nodes are written again
  // the tree paints and measures them without one.
  void ForgetSymbols();

  static TSymbol* NodeSymbol(const QTreeWidgetItem* node);
  static int NodeIcon(const QTreeWidgetItem* node);
  // The node's level: 0 for a top-level node.
  static int NodeLevel(const QTreeWidgetItem* node);
  static std::string MakeIndent(int n);
  // The caption and CR LF, then each child indented by its level in tabs, with its own children.
  static std::string NodeToText(const QTreeWidgetItem* node);
  // NodeToText of every top-level node.
  std::string TreeText() const;
  // Set by the editor: is the node of this symbol painted bold; the search box's text; a node
  // was double-clicked or Enter pressed on it.
  std::function<bool(const TSymbol& symbol)> IsBold;
  std::function<std::string()> SearchText;
  std::function<void()> OnNodeActivated;

  // "Copy Selected Node To Clipboard" and "Copy Whole Tree To Clipboard".
  void CopySelectedNode1Click();
  void CopyToClipboard1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static void WriteChildren(QTreeWidgetItem* parent, const TExplorerNodes& nodes);
  static void WriteNode(QTreeWidgetItem* item, const TExplorerNode& node);

  int FHintX = -1;
  int FHintY = -1;
};

}  // namespace vel::ide
