/*
 * Draws the tree's nodes either as a category line or as a package card. paint asks
 * TSnaplingNode::Of for the node's view model: without one it draws the caption, otherwise the
 * frame, picture, text column, busy text and tints, in that order. The three callbacks are read on
 * each paint, so a changed search text or view shows at the next repaint.
 */
#include "ide/packages/SnaplingCardDelegate.h"

#include <QPainter>
#include <QTreeWidget>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"
#include "ide/packages/SnaplingViewModel.h"

namespace vel::ide {

namespace {

// Gives null when the view is not a QTreeWidget; paint then falls back to an empty caption.
const QTreeWidgetItem* ItemOf(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const auto* tree = qobject_cast<const QTreeWidget*>(option.widget);
  return tree == nullptr ? nullptr : tree->itemFromIndex(index);
}

// A package's busy mark: the step under way, empty when none.
const char* BusyText(const TSnaplingModel& package) {
  // The first flag set wins, so a package both pending and installing reads as pending. A download
  // has no text here and shows only as a tint.
  if (package.GetPending()) return "Pending...";
  if (package.GetInstalling()) return "Installing...";
  if (package.GetUninstalling()) return "Uninstalling...";
  return "";
}

}  // namespace

QSize TSnaplingCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool package = TSnaplingNode::Of(ItemOf(option, index)) != nullptr;
  // A category's 30 pixels are the 22 pixel caption band plus 4 above and 4 below.
  return {option.rect.width(), package ? CardHeight : CategoryHeight};
}

void TSnaplingCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QTreeWidgetItem* item = ItemOf(option, index);
  const std::string filter = FFilter ? FFilter() : std::string();
  painter->save();
  const TSnaplingViewModel* viewModel = TSnaplingNode::Of(item);
  if (viewModel == nullptr) {
    // A category: its caption in bold.
    QFont font = painter->font();
    font.setPointSize(10);
    font.setBold(true);
    painter->setFont(font);
    const QRect band(option.rect.left() + 4, option.rect.top() + 4, option.rect.width() - 8, 22);
    const std::string caption = item ? FromQ(item->text(0)) : std::string();
    TIDEUtils::HighlightMatches(filter, *painter, caption, band);
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, ToQ(caption));
    painter->restore();
    return;
  }
  // Runs for cards only, since categories have returned by now.
  if (FPainted) FPainted();
  // Without a callback the view counts as flat.
  const bool flat = !FFlat || FFlat();
  const QRect card = TSnaplingViewModel::DrawFrame(*painter, !flat, option.rect);
  const int c = 10;
  if (!viewModel->GetPicture().isNull())
    painter->drawImage(QRect(card.left() + c, card.top() + c, 100, 100), viewModel->GetPicture());
  // The text column right of the picture; its rectangle as the cell's text rectangle.
  const QRect r(card.left() + 2 * c + 100, card.top() + 57, card.width() - 3 * c - 100, card.height() - 97);
  // Offsets are taken from r, which starts 57 below the card's top. On a card 400 wide and 140
  // high, r is 270 wide and 43 high, and the name starts at 57 - 47 = 10. The description starts
  // at 57 + 18 = 75 and is 43 + 22 = 65 high, so it ends at the card's lower edge.
  viewModel->DrawName(*painter, QRect(r.left(), r.top() - 47, r.width() - 20, 20), filter);
  viewModel->DrawAuthor(*painter, QRect(r.left(), r.top() - 28, r.width() - 20, 14), filter);
  viewModel->DrawVersion(*painter, QRect(r.left(), r.top() - 12, 45, 12), filter);
  painter->drawImage(QRect(r.left() + 50, r.top() - 13, 12, 12), TSnaplingViewModel::GetRatingIcon());
  viewModel->DrawRating(*painter, QRect(r.left() + 65, r.top() - 12, 25, 12));
  painter->drawImage(QRect(r.left() + 80 + 20, r.top() - 13, 12, 12), TSnaplingViewModel::GetDownloadIcon());
  viewModel->DrawDownloads(*painter, QRect(r.left() + 95 + 20, r.top() - 12, 50, 12));
  viewModel->DrawDescription(*painter, QRect(r.left(), r.top() + 18, r.width() - 20, r.height() + 22), filter);
  const TSnaplingModel& package = *viewModel->GetModel();
  if (const char* busy = BusyText(package); *busy != '\0') {
    QFont font = painter->font();
    font.setPointSize(8);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRect(card.right() - 110, card.bottom() - 22, 105, 18), Qt::AlignRight, busy);
  }
  // Tints go on last and cover the finished card. Both can apply, for instance while an installed
  // package is being uninstalled.
  if (!package.GetInstalledName().empty()) TSnaplingViewModel::Tint(*painter, card, 40, QColor(0x00, 0x80, 0x00));
  if (package.GetDownloading() || package.GetInstalling() || package.GetUninstalling() || package.GetPending())
    TSnaplingViewModel::Tint(*painter, card, 70, QColor(0xFF, 0xFF, 0x00));
  painter->restore();
}

}  // namespace vel::ide
