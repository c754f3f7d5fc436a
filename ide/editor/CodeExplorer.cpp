/*
 * Fills the explorer tree from plain TExplorerNode values, paints it and turns it back into text.
 * Writing stores a caption, a symbol pointer and an icon index in column 0 of each item; the
 * delegate, the hover hints and the static readers take them from there. The symbols are not
 * owned, yet they are dereferenced on painting and on mouse moves, so ForgetSymbols has to run
 * before they are freed, and WriteNodes or ReplaceNodes once new ones exist. The hooks IsBold,
 * SearchText and OnNodeActivated may stay unset; each is tested before its call.
 */
#include "ide/editor/CodeExplorer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <array>

#include "compiler/frontend/symbols/Symbol.h"
#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/common/WidgetUtils.h"

namespace vel::ide {

namespace {

struct TIconLook {
  // The TExplorerIcon value, not the position in IconLooks: ciVariable is 8 but stands at position
  // 1.
  int Index;
  QColor Colour;
  char16_t Glyph;
};

// A glyph on a coloured tile per kind of node.
constexpr std::array<TIconLook, 10> IconLooks{{
    {.Index = ciConstant, .Colour = QColor(0x80, 0x40, 0x00), .Glyph = 'c'},
    {.Index = ciVariable, .Colour = QColor(0x00, 0x60, 0xA0), .Glyph = 'v'},
    {.Index = ciUnit, .Colour = QColor(0x50, 0x80, 0x40), .Glyph = u'\u2022'},
    {.Index = ciReference, .Colour = QColor(0x80, 0x30, 0x80), .Glyph = 'r'},
    {.Index = ciProcedure, .Colour = QColor(0x20, 0x70, 0x20), .Glyph = 'p'},
    {.Index = ciFunction, .Colour = QColor(0x00, 0x70, 0x70), .Glyph = 'f'},
    {.Index = ciImageLink, .Colour = QColor(0xA0, 0x60, 0x00), .Glyph = 'i'},
    {.Index = ciWebLink, .Colour = QColor(0x30, 0x50, 0xB0), .Glyph = 't'},
    {.Index = ciAsmLabel, .Colour = QColor(0x60, 0x60, 0x60), .Glyph = 'L'},
    {.Index = ciErrorGroup, .Colour = QColor(0xC0, 0x00, 0x00), .Glyph = '!'},
}};

QIcon PaintedIcon(const TIconLook& look) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(look.Colour.darker(130));
  painter.setBrush(look.Colour);
  // The half-pixel offset puts the one-pixel outline on whole pixels, from 1 to 2 at the left, so
  // antialiasing does not blur the straight edges.
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(look.Glyph)));
  return QIcon(pixmap);
}

// Bold for the symbol under the caret; the search box's matches behind the caption.
class TExplorerDelegate final : public QStyledItemDelegate {
 public:
  // The tree becomes the delegate's QObject parent and deletes it, because setItemDelegate takes
  // no ownership.
  explicit TExplorerDelegate(TCodeExplorerTree& tree) : QStyledItemDelegate(&tree), FTree(tree) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem look(option);
    initStyleOption(&look, index);
    const std::string filter = FTree.SearchText ? FTree.SearchText() : std::string();
    if (!filter.empty()) {
      const QStyle* style = look.widget ? look.widget->style() : QApplication::style();
      const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &look, look.widget);
      // The marks go down first; painted after the base class they would cover the caption.
      TIDEUtils::HighlightMatches(filter, *painter, FromQ(look.text), text);
    }
    QStyledItemDelegate::paint(painter, look, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // An item without a stored symbol yields 0 and so a null pointer. Qt also calls this when it
    // measures a row, so a bold caption gets the width it needs.
    const auto* symbol = reinterpret_cast<const TSymbol*>(index.data(NodeSymbolRole).value<quintptr>());
    if (symbol != nullptr && FTree.IsBold && FTree.IsBold(*symbol)) option->font.setBold(true);
  }

 private:
  TCodeExplorerTree& FTree;
};

}  // namespace

QIcon CodeExplorerIcon(int index) {
  // Painted on the first call rather than at program start, because a QPixmap needs a running
  // QGuiApplication. Later calls share the same icons.
  static const std::array<QIcon, IconLooks.size()> icons = [] {
    std::array<QIcon, IconLooks.size()> painted;
    for (std::size_t i = 0; i < IconLooks.size(); ++i) painted[i] = PaintedIcon(IconLooks[i]);
    return painted;
  }();
  for (std::size_t i = 0; i < IconLooks.size(); ++i)
    if (IconLooks[i].Index == index) return icons[i];
  return {};
}

TCodeExplorerTree::TCodeExplorerTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("tvCodeExplorer");
  setAccessibleName("Code Explorer");
  setHeaderHidden(true);
  setColumnCount(1);
  // A caption wider than the dock (an error's text) scrolls rather than being cut short.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Without tracking, move events come only while a button is down, and no hint would show on
  // hover.
  setMouseTracking(true);
  setUniformRowHeights(true);
  setItemDelegate(new TExplorerDelegate(*this));
  // The callback gets no node, so its receiver has to ask the tree for the current one.
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (OnNodeActivated) OnNodeActivated();
  });
}

TSymbol* TCodeExplorerTree::NodeSymbol(const QTreeWidgetItem* node) {
  return node == nullptr ? nullptr
                         : reinterpret_cast<TSymbol*>(node->data(0, NodeSymbolRole).value<quintptr>());
}

int TCodeExplorerTree::NodeIcon(const QTreeWidgetItem* node) {
  return node == nullptr ? ciNone : node->data(0, NodeIconRole).toInt();
}

int TCodeExplorerTree::NodeLevel(const QTreeWidgetItem* node) {
  int level = 0;
  // Qt reports no parent for a top-level item, so the loop leaves 0 for it; a parameter below a
  // routine below "Functions" gives 2. The node must not be null.
  for (const QTreeWidgetItem* p = node->parent(); p != nullptr; p = p->parent()) ++level;
  return level;
}

// Overwrites each stored value, so a reused item keeps nothing of its former node but its state in
// the view, such as being expanded.
void TCodeExplorerTree::WriteNode(QTreeWidgetItem* item, const TExplorerNode& node) {
  item->setText(0, ToQ(node.Caption));
  item->setData(0, NodeSymbolRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Symbol)));
  item->setData(0, NodeIconRole, node.Icon);
  item->setIcon(0, CodeExplorerIcon(node.Icon));
  WriteChildren(item, node.Children);
}

// Matches items to nodes by position, not by caption. With five items and three nodes, items 0 to
// 2 are rewritten, then 4 and 3 are deleted; with two items and three nodes, the third is created
// and its constructor appends it to the parent.
void TCodeExplorerTree::WriteChildren(QTreeWidgetItem* parent, const TExplorerNodes& nodes) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int at = static_cast<int>(i);
    WriteNode(at < parent->childCount() ? parent->child(at) : new QTreeWidgetItem(parent), nodes[i]);
  }
  while (parent->childCount() > static_cast<int>(nodes.size()))
    delete parent->takeChild(parent->childCount() - 1);
}

void TCodeExplorerTree::WriteNodes(const TExplorerNodes& nodes) {
  setUpdatesEnabled(false);
  WriteChildren(invisibleRootItem(), nodes);
  setUpdatesEnabled(true);
}

void TCodeExplorerTree::ForgetSymbols() {
  // Captions, icons and expansion stay; a stored 0 reads back as null, which the delegate and the
  // hints skip.
  for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it)
    if (NodeSymbol(*it) != nullptr) (*it)->setData(0, NodeSymbolRole, QVariant::fromValue(quintptr{0}));
}

void TCodeExplorerTree::ReplaceNodes(const TExplorerNodes& nodes) {
  clear();
  WriteNodes(nodes);
}

std::string TCodeExplorerTree::MakeIndent(int n) {
  // A negative count must be clamped before the cast, or -1 would become a huge size.
  return std::string(static_cast<std::size_t>(std::max(n, 0)), '\t');
}

std::string TCodeExplorerTree::NodeToText(const QTreeWidgetItem* node) {
  std::string text = FromQ(node->text(0)) + "\r\n";
  for (int i = 0; i < node->childCount(); ++i) {
    const QTreeWidgetItem* child = node->child(i);
    // Tabs count from the tree's root: a routine under "Functions" gets one and its parameter two,
    // even when the routine alone is copied.
    text += MakeIndent(NodeLevel(child)) + NodeToText(child);
  }
  return text;
}

std::string TCodeExplorerTree::TreeText() const {
  std::string text;
  for (int i = 0; i < topLevelItemCount(); ++i) text += NodeToText(topLevelItem(i));
  return text;
}

void TCodeExplorerTree::CopySelectedNode1Click() {
  if (const QTreeWidgetItem* node = currentItem()) QApplication::clipboard()->setText(ToQ(NodeToText(node)));
}

void TCodeExplorerTree::CopyToClipboard1Click() {
  QApplication::clipboard()->setText(ToQ(TreeText()));
}

// Enter opens a collapsed node and then acts as a double click.
void TCodeExplorerTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  if (QTreeWidgetItem* node = currentItem(); node != nullptr && !node->isExpanded()) node->setExpanded(true);
  if (OnNodeActivated) OnNodeActivated();
}

void TCodeExplorerTree::mouseMoveEvent(QMouseEvent* event) {
  QTreeWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  ShowTreeNodeHint(
      this, at.x(), at.y(),
      [this](const QModelIndex& index) {
        const TSymbol* symbol = NodeSymbol(itemFromIndex(index));
        return symbol != nullptr ? symbol->HintText : std::string();
      },
      FHintX, FHintY);
}

void TCodeExplorerTree::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction("Copy Selected Node To Clipboard", this, [this] { CopySelectedNode1Click(); });
  menu.addAction("Copy Whole Tree To Clipboard", this, [this] { CopyToClipboard1Click(); });
  menu.exec(event->globalPos());
}

}  // namespace vel::ide
