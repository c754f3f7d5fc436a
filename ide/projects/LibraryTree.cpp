/*
 * Gives the library tree its look and turns mouse input into callbacks. A node takes its colour,
 * font and abilities from its kind when it is built, and sorts by its caption. The owner supplies
 * the search box and the handlers for hints, clicks and drags; one that is not set just leaves
 * that feature out. A press sets FMouseDown and a release clears it, and startDrag relies on it to
 * know that a button is still held.
 */
#include "ide/projects/LibraryTree.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/WidgetUtils.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Paints grey boxes behind the search box's matches, then the node as usual.
class THighlightDelegate final : public QStyledItemDelegate {
 public:
  explicit THighlightDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

  const QLineEdit* SearchBox = nullptr;  // not owned

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (SearchBox != nullptr && !SearchBox->text().isEmpty()) {
      QStyleOptionViewItem item(option);
      // Fills the copy with the row's text and font, which the option passed in does not yet
      // carry; both are needed to place the boxes.
      initStyleOption(&item, index);
      const QWidget* view = option.widget;
      QStyle* style = view != nullptr ? view->style() : nullptr;
      if (style != nullptr) {
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        text.adjust(style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1, 0, 0, 0);
        painter->save();
        // The font must be set before its metrics are read. In a row 20 high with a font 14 high,
        // the top lands at (20 - 14) / 2 + 2 = 5, so the fill starts 2 pixels below the row's top.
        painter->setFont(item.font);
        // HighlightMatches fills from 3 pixels above the rectangle's top to its text line's end.
        text.moveTop(option.rect.top() + (option.rect.height() - painter->fontMetrics().height()) / 2 + 2);
        TIDEUtils::HighlightMatches(FromQ(SearchBox->text()), *painter, FromQ(item.text), text);
        painter->restore();
      }
    }
    // Painted last, so that the text lies over the grey boxes.
    QStyledItemDelegate::paint(painter, option, index);
  }
};

// Splits 0xRRGGBB into its bytes: 0x1D789D gives red 29, green 120, blue 157.
QColor StyleColour(uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

}  // namespace

TLibManagerNode::TLibManagerNode(TLibManagerNodeData data) : FData(std::move(data)) {
  setText(0, ToQ(FData.Caption));
  const TLibNodeStyle style = LibNodeStyle(FData.Kind);
  setForeground(0, StyleColour(style.Colour));
  QFont font;
  font.setBold(style.Bold);
  setFont(0, font);
  // Replaces Qt's default flags, which would let every item be dragged and checked. Here only
  // routines can be dragged and only libraries ticked.
  Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (IsRoutineKind(FData.Kind)) itemFlags |= Qt::ItemIsDragEnabled;
  if (IsLibraryKind(FData.Kind)) {
    itemFlags |= Qt::ItemIsUserCheckable;
    // Qt draws a check box only for an item that has a check state, so groups and routines show
    // none. The node is not in a tree yet, so this reports no item change.
    setCheckState(0, Qt::Unchecked);
  }
  setFlags(itemFlags);
}

// Used by sortChildren. The cast requires every item in the tree to be a TLibManagerNode.
bool TLibManagerNode::operator<(const QTreeWidgetItem& other) const {
  return CompareText(FData.Caption, static_cast<const TLibManagerNode&>(other).Caption()) < 0;
}

TLibraryTree::TLibraryTree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  // Tracking delivers mouse moves without a pressed button, which the hints in mouseMoveEvent
  // need.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setItemDelegate(new THighlightDelegate(this));
}

void TLibraryTree::SetSearchBox(const QLineEdit* box) {
  // The cast holds as long as the delegate set in the constructor is not replaced. The box is not
  // owned, so it must outlive the painting or be reset to null.
  static_cast<THighlightDelegate*>(itemDelegate())->SearchBox = box;
}

void TLibraryTree::mousePressEvent(QMouseEvent* event) {
  FMouseDown = true;
  QTreeWidget::mousePressEvent(event);
}

void TLibraryTree::mouseReleaseEvent(QMouseEvent* event) {
  FMouseDown = false;
  QTreeWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnLeftClick)
    OnLeftClick(LibNode(itemAt(event->position().toPoint())));
}

void TLibraryTree::mouseMoveEvent(QMouseEvent* event) {
  QTreeWidget::mouseMoveEvent(event);
  if (!HintOf) return;
  const QPoint at = event->position().toPoint();
  ShowTreeNodeHint(
      this, at.x(), at.y(),
      [this](const QModelIndex& index) {
        const TLibManagerNode* node = LibNode(itemFromIndex(index));
        return node != nullptr ? HintOf(*node) : std::string();
      },
      FHintX, FHintY);
}

// The base class is not called, so Qt starts no drag of its own; the handler has to carry it out.
// Rows other than routines are ignored.
void TLibraryTree::startDrag(Qt::DropActions) {
  TLibManagerNode* node = LibNode(currentItem());
  if (node == nullptr || !IsRoutineKind(node->Kind()) || !FMouseDown || !OnStartDrag) return;
  OnStartDrag(*node);
}

}  // namespace vel::ide
