/*
 * Draws an item in layers when there is a filter: the style paints it without text,
 * HighlightMatches puts the boxes on top, and the caption is drawn last so that it stays readable.
 * Items with an empty filter take the standard path.
 */
#include "ide/common/MatchHighlightDelegate.h"

#include <QApplication>
#include <QPainter>

#include "ide/common/IDEUtils.h"
#include "ide/common/QtText.h"

namespace vel::ide {

void TMatchHighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const std::string filter = FFilterOf(index);
  if (filter.empty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString caption = opt.text;
  // The caption is kept in the copy above; left in `opt`, the style would draw it too and the
  // boxes would cover it.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  // Qt's own styles inset item text by this margin plus one.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect =
      style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
  painter->save();
  painter->setFont(opt.font);
  const int height = painter->fontMetrics().height();
  // The 3 added here cancels the 3 that HighlightMatches subtracts: with a centre of 20 and a
  // height of 16, the top is 15 and the box starts at 12.
  const QRect matchRect(textRect.left(), textRect.center().y() - height / 2 + 3, textRect.width(), height);
  TIDEUtils::HighlightMatches(filter, *painter, FromQ(caption), matchRect);
  const bool selected = (opt.state & QStyle::State_Selected) != 0;
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(textRect, static_cast<int>(opt.displayAlignment),
                    painter->fontMetrics().elidedText(caption, opt.textElideMode, textRect.width()));
  painter->restore();
}

}  // namespace vel::ide
