// Item captions drawn with a search box's matches highlighted behind them.
#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <string>

namespace vel::ide {

class TMatchHighlightDelegate : public QStyledItemDelegate {
 public:
  // `filterOf` gives the text to highlight in an item; an empty one draws the item plainly.
  TMatchHighlightDelegate(QObject* parent, std::function<std::string(const QModelIndex&)> filterOf)
      : QStyledItemDelegate(parent), FFilterOf(std::move(filterOf)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<std::string(const QModelIndex&)> FFilterOf;
};

}  // namespace vel::ide
