// TfrmWatchRAM: the docked RAM window of a debug session: the whole data memory as a hex dump
// with a character column, the bytes the last step changed in red, every byte editable. It
// reads and writes only through the session's operations.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace vel {
class TAbstractDebuger;
}

namespace vel::ide {

class TfrmWatchRAM final : public QWidget {
 public:
  static constexpr int kColumns = 18;  // address, 16 bytes, characters
  static constexpr int kAsciiColumn = 17;

  explicit TfrmWatchRAM(QWidget* parent = nullptr);

  // Binds the session (not owned; nil unbinds) and sizes the grid by its device.
  void SetDebugger(TAbstractDebuger* debugger);
  // After an edit elsewhere, and after a halt: every cell again while the window is visible and
  // not between a step's start and its halt.
  void RefreshGrid();
  // Around a run or step: the grid is not painted between them.
  void BeginUpdate() { FDrawing = false; }
  void EndUpdate();
  // Shows only the "RAM" tab.
  void ResetTabs();

  // Called after every write with the address and value.
  std::function<void(int32_t address, int64_t value)> OnWrite;

  QTableWidget* Grid() const { return FGrid; }
  QTabWidget* Pages() const { return FPages; }
  bool Drawing() const { return FDrawing; }
  // Reads the text typed into a data cell (row from 0, column 1..16).
  void CellEdited(int row, int column, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();

  TAbstractDebuger* FDebugger = nullptr;
  bool FDrawing = true;
  bool FFilling = false;
  QTabWidget* FPages = nullptr;
  QTableWidget* FGrid = nullptr;
};

}  // namespace vel::ide
