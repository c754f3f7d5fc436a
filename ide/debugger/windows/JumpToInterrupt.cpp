/*
 * Lets the user pick the interrupt vector that a debug session jumps into. ChooseInterruptVector
 * answers without a dialog when the device offers a single vector; otherwise it hands the rows to
 * the dialog, runs it modally and reads the selection back. Rebuild fills the list from one of the
 * two stored vector lists, depending on the box, and each row carries its own number, so
 * SelectedNumber never parses the displayed text.
 */
#include "ide/debugger/windows/JumpToInterrupt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/common/QtText.h"
#include "ide/debugger/InterruptVectors.h"

namespace vel::ide {

namespace {
constexpr int kNumberRole = Qt::UserRole;
}

TfrmJumpToInterrupt::TfrmJumpToInterrupt(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Available Interrupts");
  FList = new QListWidget(this);
  FOnlyUsed = new QCheckBox("only used", this);
  FOk = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  FOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FOnlyUsed);
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FList);
  layout->addLayout(buttons);
  connect(FOnlyUsed, &QCheckBox::toggled, this, [this] { Rebuild(); });
  connect(FList, &QListWidget::itemSelectionChanged, this,
          [this] { FOk->setEnabled(!FList->selectedItems().isEmpty()); });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { Confirm(); });
  connect(FOk, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FOk->setEnabled(false);
}

void TfrmJumpToInterrupt::SetVectors(std::vector<TMcuVector> used, std::vector<TMcuVector> all,
                                     bool showOnlyUsed) {
  FUsed = std::move(used);
  FAll = std::move(all);
  FOnlyUsed->setVisible(showOnlyUsed);
  Rebuild();
}

std::optional<int64_t> TfrmJumpToInterrupt::SelectedNumber() const {
  const QList<QListWidgetItem*> selected = FList->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return selected.front()->data(kNumberRole).toLongLong();
}

void TfrmJumpToInterrupt::showEvent(QShowEvent* event) {
  // The rows are built afresh on each show, so a selection left from an earlier one is gone and OK
  // starts disabled.
  Rebuild();
  QDialog::showEvent(event);
}

void TfrmJumpToInterrupt::Rebuild() {
  FList->clear();
  for (const TMcuVector& vector : FOnlyUsed->isChecked() ? FUsed : FAll) {
    auto* item = new QListWidgetItem(ToQ(InterruptRowText(vector)), FList);
    // SelectedNumber reads this role back; the row text is only for display.
    item->setData(kNumberRole, static_cast<qlonglong>(vector.Address));
  }
  // A rebuilt list has no selection, so OK waits until itemSelectionChanged reports a row.
  FOk->setEnabled(false);
}

void TfrmJumpToInterrupt::Confirm() {
  // A double click arrives here as well as OK. Without a selected row the dialog closes as
  // rejected, so the caller gets no number.
  done(SelectedNumber() ? QDialog::Accepted : QDialog::Rejected);
}

std::optional<int64_t> ChooseInterruptVector(const TMcuInfoPIC& mcu, QWidget* parent) {
  if (const std::optional<int64_t> only = OnlyOfferedVector(mcu)) return only;
  TfrmJumpToInterrupt dialog(parent);
  const std::vector<TMcuVector>& vectors = OfferedVectors(mcu);
  dialog.SetVectors(vectors, vectors, OffersVectorTable(mcu));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.SelectedNumber();
}

}  // namespace vel::ide
