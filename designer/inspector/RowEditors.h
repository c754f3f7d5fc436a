// The in-place editors of inspector rows, one kind a row kind; each reports the user's typing
// and choices to its grid.
#pragma once

#include <QStyledItemDelegate>

namespace vel::designer {

class TPropertyGrid;

class TRowEditorDelegate final : public QStyledItemDelegate {
 public:
  explicit TRowEditorDelegate(TPropertyGrid& grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The editors are filled when made and apply their values themselves.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 private:
  TPropertyGrid& FGrid;
};

}  // namespace vel::designer
