/*
 * Shows the EEPROM image as an editable hexadecimal grid and puts typed bytes back into it. Data
 * runs in a circle: RefreshGrid builds the cells from the image, an edit reaches CellEdited, which
 * changes the image, and the grid is then rebuilt from it. FFilling separates the two directions,
 * since filling a cell raises the same signal as typing in it. The buttons only trigger the shared
 * read and write actions and follow their enabled state.
 */
#include "ide/debugger/windows/WatchEeprom.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/debugger/RamTexts.h"
#include "ide/debugger/TargetImages.h"

namespace vel::ide {

namespace {

// Also the factor between a grid cell and an image index, used in RefreshGrid and CellEdited
// alike.
constexpr int kBytesPerRow = 16;
constexpr int kAsciiColumn = kBytesPerRow;

}  // namespace

TfrmWatchEeprom::TfrmWatchEeprom(TEepromImage& image, QAction& readAction, QAction& writeAction,
                                 QWidget* parent)
    : QWidget(parent), FImage(image) {
  setObjectName("frmWatchEeprom");
  setWindowTitle("EEPROM");
  Grid = new QTableWidget(0, kBytesPerRow + 1, this);
  Grid->setObjectName("sgEeprom");
  QStringList headers;
  for (int c = 0; c < kBytesPerRow; ++c) headers << QString("%1").arg(c, 2, 16, QChar('0')).toUpper();
  headers << "ASCII";
  Grid->setHorizontalHeaderLabels(headers);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setDefaultSectionSize(20);
  connect(Grid, &QTableWidget::cellChanged, this, [this](int row, int column) { CellEdited(row, column); });

  auto* read = new QPushButton(readAction.text(), this);
  auto* write = new QPushButton(writeAction.text(), this);
  connect(read, &QPushButton::clicked, &readAction, [&readAction] { readAction.trigger(); });
  connect(write, &QPushButton::clicked, &writeAction, [&writeAction] { writeAction.trigger(); });
  connect(&writeAction, &QAction::changed, write,
          [write, &writeAction] { write->setEnabled(writeAction.isEnabled()); });
  connect(&readAction, &QAction::changed, read,
          [read, &readAction] { read->setEnabled(readAction.isEnabled()); });
  StatusBar = new QLabel(this);
  StatusBar->setAutoFillBackground(true);
  SetStatus(false, "STATUS: Idle");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(read);
  buttons->addWidget(write);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(buttons);
  layout->addWidget(Grid, 1);
  layout->addWidget(StatusBar);
}

void TfrmWatchEeprom::RefreshGrid() {
  // setItem raises cellChanged. Without this flag every filled cell would enter CellEdited, which
  // calls RefreshGrid again.
  FFilling = true;
  const int rows = FImage.Size() / kBytesPerRow;
  Grid->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    // Row headers are byte addresses: row 2 starts at 32 and reads "0020".
    Grid->setVerticalHeaderItem(
        r, new QTableWidgetItem(QString("%1").arg(r * kBytesPerRow, 4, 16, QChar('0')).toUpper()));
    uint8_t bytes[kBytesPerRow];
    for (int c = 0; c < kBytesPerRow; ++c) {
      const int32_t index = r * kBytesPerRow + c;
      bytes[c] = FImage.ReadByte(index);
      auto* item = new QTableWidgetItem(QString("%1").arg(bytes[c], 2, 16, QChar('0')).toUpper());
      if (FImage.Mark(index) != TEepromImage::Unchanged) item->setForeground(Qt::red);
      Grid->setItem(r, c, item);
    }
    auto* ascii = new QTableWidgetItem(ToQ(RamAsciiText(bytes, kBytesPerRow)));
    // The characters are derived from the bytes, so the column is read-only; CellEdited ignores it
    // as well.
    ascii->setFlags(ascii->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(r, kAsciiColumn, ascii);
  }
  FFilling = false;
}

void TfrmWatchEeprom::SetStatus(bool busy, const QString& text) {
  StatusBar->setText(text);
  QPalette palette = StatusBar->palette();
  // The idle colour comes from the Button role, which stays untouched while Window is turned
  // yellow.
  palette.setColor(QPalette::Window, busy ? QColor(Qt::yellow) : palette.color(QPalette::Button));
  StatusBar->setPalette(palette);
}

// An edited cell is read as hexadecimal; a value that differs is stored and marked.
void TfrmWatchEeprom::CellEdited(int row, int column) {
  if (FFilling || column >= kAsciiColumn) return;
  const std::optional<uint8_t> value = ParseRamCell(FromQ(Grid->item(row, column)->text()));
  // Row 2, column 5 is byte 2 * 16 + 5 = 37 of the image.
  if (value) FImage.SetByte(row * kBytesPerRow + column, *value);
  // Runs for unreadable text too: the rebuild puts the image's byte back over it. After an
  // accepted edit it also updates the character column and the red marks.
  RefreshGrid();
}

}  // namespace vel::ide
