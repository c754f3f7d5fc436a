/*
 * Shows the EEPROM image as a table and turns edits and mouse actions into calls on it. The model
 * keeps no copy: each cell is read from the image when the view asks, so whoever changes the image
 * must then call BytesChanged, or Reset when rows or inputs may have changed. An edit runs from
 * the delegate's line editor through setData to the CommitCell or CommitRowText callback, which
 * decides whether it is written. Hovering and right-clicking set flags in the inputs themselves,
 * and the model's background colours follow from those flags.
 */
#include "ide/tools/EepromGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "ide/common/QtText.h"
#include "ide/tools/EepromValues.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

// A type without a colour yields an invalid QColor, which data() takes as a sign to use the plain
// row stripe.
QColor TypeColour(uint8_t type) {
  switch (type) {
    case itHex:
      return QColor(0x00, 0x80, 0x80);
    case itString:
    case itHexString:
      return QColor(0xFF, 0xFF, 0x00);
    case itDecSigned:
    case itDecUnsigned:
      return QColor(0x8A, 0x2B, 0xE2);
    case itFloatIeee:
    case itFloatMchp:
      return QColor(0x00, 0x80, 0xFF);
    default:
      return {};
  }
}

}  // namespace

TEepromGridModel::TEepromGridModel(TEepromEditImage& image, QObject* parent)
    : QAbstractTableModel(parent), FImage(image) {}

// A table's cells have no children, so a valid parent must report zero rows; columnCount does the
// same.
int TEepromGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FImage.Rows();
}

int TEepromGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : CharColumn + 1;
}

// Row 2, column 5 gives 2 * 16 + 5 = 37, address 0x25. An invalid index has row and column -1 and
// gives -17, so callers test for a negative value, not for -1 alone.
int TEepromGridModel::Address(const QModelIndex& index) {
  return index.column() < CharColumn ? index.row() * TEepromEditImage::RowLength + index.column() : -1;
}

QVariant TEepromGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int address = Address(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return address < 0 ? QString::fromStdString(FImage.RowText(index.row()))
                         : ToQ(HexByte(FImage.Byte(address)));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignCenter);
    case Qt::BackgroundRole: {
      // Colours every byte of a highlighted or hovered input. All other cells, the row's text
      // included, fall through to the alternating stripes.
      if (address >= 0)
        if (const TEepromInput* input = FImage.InputAt(address);
            input != nullptr && (input->Highlighted || input->Hovered))
          if (const QColor colour = TypeColour(input->InputType); colour.isValid()) return colour;
      return index.row() % 2 == 0 ? QColor(0xEC, 0xED, 0xF0) : QColor(0xE2, 0xE2, 0xEF);
    }
    case Qt::ToolTipRole:
      if (address >= 0)
        if (const TEepromInput* input = FImage.InputAt(address))
          return ToQ(GetInputDescription(FImage, *input));
      return {};
    default:
      return {};
  }
}

QVariant TEepromGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // A byte's address is its row header plus its column header: row 3 is headed "0030", so its
  // column "0A" is address 0x003A.
  if (orientation == Qt::Vertical) return ToQ(IntToHex(section * TEepromEditImage::RowLength, 4));
  return section == CharColumn ? QString("Char") : ToQ(HexByte(static_cast<uint8_t>(section)));
}

Qt::ItemFlags TEepromGridModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TEepromGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int address = Address(index);
  if (role != Qt::EditRole) return false;
  bool written = false;
  if (address >= 0 && CommitCell)
    written = CommitCell(address, value.toString());
  else if (address < 0 && CommitRowText)
    written = CommitRowText(index.row(), value.toString());
  // Runs after a refused edit as well, so the cells show what the image really holds. The whole
  // grid is refreshed because a byte also affects its row's text and can belong to an input
  // spanning other cells.
  BytesChanged();
  return written;
}

// Makes the view ask for the row count again, and drops its selection. It also fires modelReset,
// on which the view forgets its hovered input.
void TEepromGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

void TEepromGridModel::BytesChanged() {
  // With no rows the lower corner would be row -1, which is no valid index.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, CharColumn));
}

QWidget* TEepromCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  // The row's text keeps the plain editor; the limits below are for byte cells.
  if (line == nullptr || TEepromGridModel::Address(index) < 0) return editor;
  line->setMaxLength(2);
  // The pattern also accepts empty text and a single digit, so CommitCell must cope with both. The
  // validator is a child of the editor and goes with it.
  line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), line));
  // textEdited reports only the user's typing, so the setText inside does not call this handler
  // again. setText moves the cursor to the end, hence the saved position; without it, typing in
  // front of a digit would jump.
  connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
    const int cursor = line->cursorPosition();
    line->setText(text.toUpper());
    line->setCursorPosition(cursor);
  });
  return editor;
}

bool TEepromCellDelegate::eventFilter(QObject* editor, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // The commit has to come before the close, which gives up the editor. Returning true keeps
      // the base class from handling the same key again.
      emit commitData(line);
      emit closeEditor(line, QAbstractItemDelegate::EditNextItem);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}

TEepromGridView::TEepromGridView(TEepromEditImage& image, QWidget* parent)
    : QTableView(parent), FImage(image), FModel(new TEepromGridModel(image, this)) {
  setObjectName("EEPROMDataJvStringGrid");
  setModel(FModel);
  setItemDelegate(new TEepromCellDelegate(this));
  // Without tracking, move events arrive only while a button is held and hovering would not work.
  setMouseTracking(true);
  // Double-click is left out of the triggers because it goes to the callbacks connected below.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed |
                  QAbstractItemView::EditKeyPressed);
  horizontalHeader()->setMinimumSectionSize(20);
  horizontalHeader()->setDefaultSectionSize(28);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // This must follow both setModel, since the section has to exist, and the call above, which sets
  // the mode of all sections.
  horizontalHeader()->setSectionResizeMode(TEepromGridModel::CharColumn, QHeaderView::ResizeToContents);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumWidth(40);
  const QString header =
      "QHeaderView::section { background: #0000FF; color: white; font: bold 8pt \"Tahoma\"; }";
  horizontalHeader()->setStyleSheet(header);
  verticalHeader()->setStyleSheet(header);
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const int address = TEepromGridModel::Address(index);
    if (address >= 0 && OnByteDoubleClicked) OnByteDoubleClicked(address);
    if (address < 0 && OnRowTextDoubleClicked) OnRowTextDoubleClicked(index.row());
  });
  // A reset may follow a load that removed the inputs, so the pointer is dropped and not followed.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { FHovered = nullptr; });
}

void TEepromGridView::Hover(const QModelIndex& index) {
  const int address = index.isValid() ? TEepromGridModel::Address(index) : -1;
  TEepromInput* input = address >= 0 ? FImage.InputAt(address) : nullptr;
  // Moving within one input ends here, which avoids a redraw on every mouse move. The old pointer
  // is only compared, never followed.
  if (input == FHovered) return;
  // The input may have gone with a load since.
  for (const auto& live : FImage.Inputs())
    if (live.get() == FHovered) FHovered->Hovered = false;
  FHovered = input;
  if (FHovered != nullptr) FHovered->Hovered = true;
  // An input can run over several rows, so the old and the new one are redrawn with the whole
  // grid.
  FModel->BytesChanged();
}

void TEepromGridView::mouseMoveEvent(QMouseEvent* event) {
  Hover(indexAt(event->position().toPoint()));
  QTableView::mouseMoveEvent(event);
}

void TEepromGridView::leaveEvent(QEvent* event) {
  // An empty index clears the hover, as no move event comes once the mouse is outside.
  Hover({});
  QTableView::leaveEvent(event);
}

// The right button toggles the highlight of the input under it.
void TEepromGridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Beside the cells indexAt returns an invalid index, whose address is negative, so nothing is
    // toggled.
    const int address = TEepromGridModel::Address(indexAt(event->position().toPoint()));
    if (TEepromInput* input = address >= 0 ? FImage.InputAt(address) : nullptr) {
      input->Highlighted = !input->Highlighted;
      FModel->BytesChanged();
    }
    // The base class does not see the right button, so the current cell and the selection stay as
    // they are.
    return;
  }
  QTableView::mousePressEvent(event);
}

}  // namespace vel::ide
