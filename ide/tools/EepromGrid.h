// The EEPROM editor's grid: a table view over the image, 16 byte columns and the row's text,
// drawn in the inputs' type colours, with an input's description as the hint of its bytes.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "ide/tools/EepromImage.h"

namespace vel::ide {

class TEepromGridModel final : public QAbstractTableModel {
 public:
  static constexpr int CharColumn = TEepromEditImage::RowLength;

  TEepromGridModel(TEepromEditImage& image, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A byte cell's edit goes to CommitCell.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The EEPROM address of a byte cell; -1 for the row's text.
  static int Address(const QModelIndex& index);
  // The whole image changed (size, load, fill); the bytes only.
  void Reset();
  void BytesChanged();

  // The text typed into the byte cell at the address; false when it was refused.
  std::function<bool(int address, const QString& text)> CommitCell;
  // The text typed into a row's text cell; false when it was refused.
  std::function<bool(int row, const QString& text)> CommitRowText;

 private:
  TEepromEditImage& FImage;
};

// Byte cells take at most two hexadecimal digits, upper-cased; Enter moves the edit on to the
// next byte. A row's text cell takes any text.
class TEepromCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;
};

class TEepromGridView final : public QTableView {
 public:
  TEepromGridView(TEepromEditImage& image, QWidget* parent);
  TEepromGridModel& Model() { return *FModel; }

  // A double-click on a byte cell, and on a row's text.
  std::function<void(int address)> OnByteDoubleClicked;
  std::function<void(int row)> OnRowTextDoubleClicked;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Hover(const QModelIndex& index);

  TEepromEditImage& FImage;
  TEepromGridModel* FModel;          // child
  TEepromInput* FHovered = nullptr;  // in the image's inputs while set
};

}  // namespace vel::ide
