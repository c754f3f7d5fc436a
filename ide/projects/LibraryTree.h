// The library manager's tree: nodes that carry their TLibManagerNodeData, painted in their
// kind's style with the search box's matches highlighted, sorted by caption without regard to
// case, and the mouse events the window reacts to.
#pragma once

#include <QTreeWidget>
#include <functional>

#include "ide/projects/LibraryNodeData.h"

class QLineEdit;

namespace vel::ide {

class TLibManagerNode final : public QTreeWidgetItem {
 public:
  // A node with the kind's caption style; library nodes get an unchecked check box.
  explicit TLibManagerNode(TLibManagerNodeData data);

  const TLibManagerNodeData& Data() const { return FData; }
  TLibNodeKind Kind() const { return FData.Kind; }
  const std::string& Caption() const { return FData.Caption; }
  bool Checked() const { return checkState(0) == Qt::Checked; }

  // Children sort by caption, ascending, without regard to case.
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  TLibManagerNodeData FData;
};

// The node's data; nullptr for no node.
inline TLibManagerNode* LibNode(QTreeWidgetItem* item) {
  return static_cast<TLibManagerNode*>(item);
}

class TLibraryTree final : public QTreeWidget {
 public:
  explicit TLibraryTree(QWidget* parent = nullptr);

  // Whose text is highlighted in the captions; not owned.
  void SetSearchBox(const QLineEdit* box);

  // A left click, on a node or (nullptr) beside them.
  std::function<void(TLibManagerNode* node)> OnLeftClick;
  // The code-insight text shown as the hint of a node.
  std::function<std::string(const TLibManagerNode& node)> HintOf;
  // A drag of a routine node starts; the drag carries its caption.
  std::function<void(TLibManagerNode& node)> OnStartDrag;
  bool MouseDown() const { return FMouseDown; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  bool FMouseDown = false;
  int FHintX = -1;
  int FHintY = -1;
};

}  // namespace vel::ide
