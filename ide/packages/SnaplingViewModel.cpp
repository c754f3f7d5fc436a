/*
 * Paints the parts of a package card and ties a package's view model to its tree node. A painter
 * reaches the view model through TSnaplingNode::Of, draws the card with DrawFrame and then the
 * texts into rectangles of its own choosing. The text methods set the font and pen they need and
 * leave them set on the painter, whereas DrawFrame saves and restores its state. The node shares
 * ownership of the view model, which in turn shares the package with the lists of the model.
 */
#include "ide/packages/SnaplingViewModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/packages/SnaplingUtils.h"

namespace vel::ide {

namespace {

// Marks package nodes so that Of can tell them from category nodes; no other node type in these
// trees may use the value.
constexpr int SnaplingNodeType = QTreeWidgetItem::UserType + 40;

// Starts from the painter's current font and sets size and weight on a copy. Weight is set even
// when it is not bold, or text drawn after DrawName would stay bold.
QFont Font(const QPainter& painter, int points, bool bold = false) {
  QFont font = painter.font();
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

// One line of text, cut with an ellipsis when it does not fit, marked behind its matches.
void DrawLine(QPainter& painter, const QRect& rect, const std::string& text, const std::string& filter) {
  // The text is cut first and the matches are sought in the cut text, so no mark is placed behind
  // letters that the ellipsis replaced.
  const QString elided = painter.fontMetrics().elidedText(ToQ(text), Qt::ElideRight, rect.width());
  TIDEUtils::HighlightMatches(filter, painter, FromQ(elided), rect);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
}

// A small icon drawn once: an arrow down into a tray, or a star.
QImage DrawIcon(bool download) {
  // The image starts with undefined pixels, so it is filled with transparency before anything is
  // drawn.
  QImage icon(12, 12, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x67, 0x67, 0x67), 1.4));
  if (download) {
    painter.drawLine(QPointF(6, 1), QPointF(6, 8));
    painter.drawLine(QPointF(3, 5), QPointF(6, 8));
    painter.drawLine(QPointF(9, 5), QPointF(6, 8));
    painter.drawLine(QPointF(1, 11), QPointF(11, 11));
  } else {
    QPainterPath star;
    star.moveTo(6, 0.5);
    star.lineTo(7.6, 4.2);
    star.lineTo(11.5, 4.5);
    star.lineTo(8.5, 7.1);
    star.lineTo(9.4, 11);
    star.lineTo(6, 8.9);
    star.lineTo(2.6, 11);
    star.lineTo(3.5, 7.1);
    star.lineTo(0.5, 4.5);
    star.lineTo(4.4, 4.2);
    star.closeSubpath();
    painter.fillPath(star, QColor(0xF0, 0xA0, 0x20));
  }
  return icon;
}

}  // namespace

const QImage& TSnaplingViewModel::GetDownloadIcon() {
  // Drawn on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const QImage icon = DrawIcon(true);
  return icon;
}

const QImage& TSnaplingViewModel::GetRatingIcon() {
  static const QImage icon = DrawIcon(false);
  return icon;
}

void TSnaplingViewModel::DrawName(QPainter& painter, const QRect& rect, const std::string& filter) const {
  painter.setFont(Font(painter, 10, true));
  painter.setPen(Qt::black);
  DrawLine(painter, rect, FModel->GetName(), filter);
}

void TSnaplingViewModel::DrawAuthor(QPainter& painter, const QRect& rect, const std::string& filter) const {
  painter.setFont(Font(painter, 7));
  painter.setPen(Qt::gray);
  DrawLine(painter, rect, FModel->GetAuthor(), filter);
}

void TSnaplingViewModel::DrawDescription(QPainter& painter, const QRect& rect, const std::string& filter) const {
  painter.setFont(Font(painter, 8));
  painter.setPen(Qt::black);
  // The marks are painted before the text so that they lie behind it.
  TIDEUtils::HighlightMatches(filter, painter, FModel->GetDescription(), rect);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQ(FModel->GetDescription()));
}

void TSnaplingViewModel::DrawVersion(QPainter& painter, const QRect& rect, const std::string& filter) const {
  painter.setFont(Font(painter, 7));
  painter.setPen(Qt::gray);
  const QString text = ToQ("v. " + TSnaplingUtils::VersionText(FModel.get()));
  QRect narrowed = rect;
  // The width becomes that of the text itself, so DrawLine has room for all of it and does not cut
  // the version, even when `rect` is narrower.
  narrowed.setWidth(painter.fontMetrics().horizontalAdvance(text));
  DrawLine(painter, narrowed, FromQ(text), filter);
}

void TSnaplingViewModel::DrawRating(QPainter& painter, const QRect& rect) const {
  painter.setFont(Font(painter, 7));
  painter.setPen(Qt::gray);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::number(FModel->GetRating()));
}

void TSnaplingViewModel::DrawDownloads(QPainter& painter, const QRect& rect) const {
  painter.setFont(Font(painter, 7));
  painter.setPen(Qt::gray);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, ToQ(TSnaplingUtils::DownloadsText(FModel->GetDownloaded())));
}

QRect TSnaplingViewModel::DrawFrame(QPainter& painter, bool categoryView, const QRect& item) {
  // For an item 300 wide, the category view gives a card 270 wide starting 15 in, and the flat
  // view one 296 wide starting 2 in. TfrmSnaplingsView::HoverOver uses the same two margins to
  // place its button.
  const int margin = categoryView ? 15 : 2;
  const QRect card(item.left() + margin, item.top() + 4, item.width() - 2 * margin, item.height() - 6);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::gray);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(card, 5, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // The white fill has the size of the outline but sits one pixel up and to the left, so the grey
  // line stays visible mainly at the right and bottom, like a shadow.
  painter.drawRoundedRect(card.adjusted(-1, -1, -1, -1), 5, 5);
  painter.restore();
  return card;
}

void TSnaplingViewModel::Tint(QPainter& painter, const QRect& rect, int alpha, const QColor& colour) {
  QColor tint = colour;
  tint.setAlpha(alpha);
  painter.fillRect(rect, tint);
}

TSnaplingNode::TSnaplingNode(ISnaplingViewModel viewModel)
    : QTreeWidgetItem(SnaplingNodeType), FViewModel(std::move(viewModel)) {
  // The card draws the texts; the caption names the node for the accessibility tools.
  setText(0, ToQ(FViewModel->GetModel()->GetName()));
  setToolTip(0, "Double click to see details");
  // The searchable text is stored once, here; a later SetModel on the view model does not refresh
  // it.
  setData(0, NodeDataTextRole, ToQ(TSnaplingUtils::PackageText(*FViewModel->GetModel())));
}

// The node leaves its tree while it is still whole: the tree's views ask the card painter about
// the rows that remain, and it reads the nodes.
TSnaplingNode::~TSnaplingNode() {
  // The base destructor would also detach the item, but only after FViewModel is gone. A node is
  // either a child or a top-level item, hence the two ways out; one in no tree needs neither.
  if (QTreeWidgetItem* owner = parent()) {
    owner->removeChild(this);
  } else if (QTreeWidget* tree = treeWidget()) {
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(this));
  }
}

TSnaplingViewModel* TSnaplingNode::Of(const QTreeWidgetItem* node) {
  // The type test is what makes the static_cast below valid.
  if (node == nullptr || node->type() != SnaplingNodeType) return nullptr;
  return static_cast<const TSnaplingNode*>(node)->FViewModel.get();
}

}  // namespace vel::ide
