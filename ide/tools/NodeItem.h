// A row of the statistics tables: its node data, and the texts of its columns drawn from it.
#pragma once

#include <QTreeWidgetItem>
#include <string>

#include "ide/common/BasicNodeData.h"
#include "ide/common/QtText.h"

namespace vel::ide {

class TNodeItem final : public QTreeWidgetItem {
 public:
  using TTexts = std::string (*)(const TBasicNodeData& data, int column);

  TNodeItem(TBasicNodeData data, TTexts texts) : Data(std::move(data)), FTexts(texts) {}

  QVariant data(int column, int role) const override {
    if (role == Qt::DisplayRole) return ToQ(FTexts(Data, column));
    return QTreeWidgetItem::data(column, role);
  }
  // Compares the column's texts as shown.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    return data(column, Qt::DisplayRole).toString() < other.data(column, Qt::DisplayRole).toString();
  }

  TBasicNodeData Data;

 private:
  TTexts FTexts;
};

}  // namespace vel::ide
