// The package browser's trees draw their nodes as cards: picture, texts, busy marks and tints.
#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <string>

namespace vel::ide {

class TSnaplingCardDelegate final : public QStyledItemDelegate {
 public:
  // `flat` tells the view, `filter` the search text marked in the texts, `painted` runs before
  // each card is drawn.
  TSnaplingCardDelegate(QObject* parent, std::function<bool()> flat, std::function<std::string()> filter,
                        std::function<void()> painted)
      : QStyledItemDelegate(parent), FFlat(std::move(flat)), FFilter(std::move(filter)), FPainted(std::move(painted)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static constexpr int CardHeight = 140;
  static constexpr int CategoryHeight = 30;

 private:
  std::function<bool()> FFlat;
  std::function<std::string()> FFilter;
  std::function<void()> FPainted;
};

}  // namespace vel::ide
