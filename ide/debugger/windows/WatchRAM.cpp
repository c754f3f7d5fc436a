/*
 * Shows the data memory of a debug session as a hex dump and writes typed bytes back through the
 * debugger. SetDebugger creates the cells once for the device's row count; afterwards Fill only
 * updates their texts and colours. RefreshGrid lets Fill run just while the window is visible and
 * no BeginUpdate is open, and both EndUpdate and showEvent call it to catch up on what was
 * skipped. FFilling keeps the program's own cell changes from being taken for user edits.
 */
#include "ide/debugger/windows/WatchRAM.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/simulator/AbstractDebuger.h"
#include "ide/common/QtText.h"
#include "ide/debugger/RamTexts.h"
#include "platform/Numbers.h"

namespace vel::ide {

TfrmWatchRAM::TfrmWatchRAM(QWidget* parent) : QWidget(parent) {
  setWindowTitle("RAM");
  FPages = new QTabWidget(this);
  FGrid = new QTableWidget(0, kColumns, this);
  FPages->addTab(FGrid, "RAM");
  for (const char* hidden : {"History", "SFR", "XDATA", "EEPROM"})
    FPages->addTab(new QWidget(FPages), hidden);
  QStringList headers{""};
  for (int c = 0; c < 16; ++c) headers << ToQ(IntToHex(c, 2));
  headers << "ASCII";
  FGrid->setHorizontalHeaderLabels(headers);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int c = 0; c < kAsciiColumn; ++c) FGrid->setColumnWidth(c, 32);
  FGrid->setColumnWidth(0, 40);
  FGrid->setColumnWidth(kAsciiColumn, 236);
  FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 4);
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FFilling) CellEdited(item->row(), item->column(), item->text());
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPages);
  ResetTabs();
}

void TfrmWatchRAM::ResetTabs() {
  // Tab 0 is "RAM"; the others exist but stay hidden.
  for (int k = 1; k < FPages->count(); ++k) FPages->setTabVisible(k, false);
  FPages->setCurrentIndex(0);
}

void TfrmWatchRAM::SetDebugger(TAbstractDebuger* debugger) {
  FDebugger = debugger;
  const TMcuInfoPIC* mcu = debugger != nullptr ? debugger->GetMcuInfo() : nullptr;
  // No debugger, or one without device data, gives an empty grid.
  const int rows = mcu != nullptr ? RamRowCount(*mcu) : 0;
  // Setting up items raises itemChanged, which would otherwise be handled as typing.
  FFilling = true;
  FGrid->clearContents();
  FGrid->setRowCount(rows);
  const QBrush face = palette().button();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(c == kAsciiColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      if (c == 0 || c == kAsciiColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (c == 0) {
        // Row 3 covers the 16 bytes from 48 on and is labelled "0030".
        item->setText(ToQ(IntToHex(r * 16, 4)));
        item->setBackground(face);
      }
      FGrid->setItem(r, c, item);
    }
  }
  FFilling = false;
  ResetTabs();
  RefreshGrid();
}

void TfrmWatchRAM::EndUpdate() {
  FDrawing = true;
  RefreshGrid();
}

void TfrmWatchRAM::RefreshGrid() {
  if (FDrawing && isVisible()) Fill();
}

void TfrmWatchRAM::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Refreshes are dropped while the window is hidden, so the cells may be stale by now.
  RefreshGrid();
}

void TfrmWatchRAM::Fill() {
  if (FDebugger == nullptr) return;
  FFilling = true;
  const QFontMetrics metrics(FGrid->font());
  const int asciiRoom = FGrid->columnWidth(kAsciiColumn) - 6;
  for (int r = 0; r < FGrid->rowCount(); ++r) {
    std::array<uint8_t, 16> bytes{};
    for (int c = 1; c <= 16; ++c) {
      // Column 0 holds the address, hence the - 1: row 2, column 5 is 2 * 16 + 5 - 1 = 36.
      const int32_t address = r * 16 + c - 1;
      bytes[static_cast<std::size_t>(c - 1)] = FDebugger->ReadRamForInstruction(address);
      QTableWidgetItem* item = FGrid->item(r, c);
      const QString text = ToQ(IntToHex(bytes[static_cast<std::size_t>(c - 1)], 2));
      // Most bytes stay the same between steps, so only differing texts are set, which spares the
      // grid needless updates.
      if (item->text() != text) item->setText(text);
      item->setForeground(FDebugger->IsRamChanged(address) ? QBrush(Qt::red) : palette().text());
    }
    const QString ascii = ToQ(RamAsciiText(bytes.data(), 16));
    // A row too wide for the column is replaced as a whole by "...", with 6 pixels kept for the
    // margins.
    FGrid->item(r, kAsciiColumn)->setText(metrics.horizontalAdvance(ascii) > asciiRoom ? "..." : ascii);
  }
  FFilling = false;
}

void TfrmWatchRAM::CellEdited(int row, int column, const QString& text) {
  if (FDebugger == nullptr || column < 1 || column > 16) return;
  const int32_t address = row * 16 + column - 1;
  const std::optional<uint8_t> value = ParseRamCell(FromQ(text));
  // An unchanged byte is not written, so OnWrite reports real changes only.
  if (value && *value != FDebugger->ReadRamForInstruction(address)) {
    FDebugger->WriteRam(address, *value);
    if (OnWrite) OnWrite(address, *value);
  }
  // Called directly rather than through RefreshGrid, so the cell gets its true byte back, also
  // after unreadable text, even between BeginUpdate and EndUpdate.
  Fill();
}

}  // namespace vel::ide
