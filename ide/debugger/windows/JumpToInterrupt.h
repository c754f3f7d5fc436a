// TfrmJumpToInterrupt: the "Available Interrupts" dialog that chooses the vector a debug
// session jumps into.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vel::ide {

class TfrmJumpToInterrupt final : public QDialog {
 public:
  explicit TfrmJumpToInterrupt(QWidget* parent = nullptr);

  // The rows offered with "only used" ticked and unticked; the box is shown only where the
  // device has a vector table.
  void SetVectors(std::vector<TMcuVector> used, std::vector<TMcuVector> all, bool showOnlyUsed);
  // The number of the selected row: a vector address, or a vector number in vector-table mode.
  std::optional<int64_t> SelectedNumber() const;

  QListWidget* List() const { return FList; }
  QCheckBox* OnlyUsed() const { return FOnlyUsed; }
  QPushButton* OkButton() const { return FOk; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Rebuild();
  // OK, or a double press on a row: OK with a row selected, else Cancel.
  void Confirm();

  QListWidget* FList = nullptr;
  QCheckBox* FOnlyUsed = nullptr;
  QPushButton* FOk = nullptr;
  std::vector<TMcuVector> FUsed;
  std::vector<TMcuVector> FAll;
};

// The vector the device's session jumps into: the only one offered without asking, else the one
// chosen in the dialog; none when the dialog is cancelled or nothing is selected.
std::optional<int64_t> ChooseInterruptVector(const TMcuInfoPIC& mcu, QWidget* parent);

}  // namespace vel::ide
