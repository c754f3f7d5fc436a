// TfrmWatchValues: the docked watch window of a debug session. Chosen variables unfold into a
// tree of values in five representations, edited in place or through "Edit Value"; the status
// bar shows the program counter and what the target does. The watches are kept per project in
// the watch file.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "ide/debugger/WatchTree.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vel {
class TAbstractDebuger;
}

namespace vel::ide {

class TfrmEditWatch;

class TfrmWatchValues final : public QWidget {
 public:
  // What the status bar says of the target.
  enum class TTargetState { Paused, Executing, Stepping };
  // The in-circuit session's phase; None without one (the stopwatch's time is shown then).
  enum class THardwareState { None, Starting, Stepping, Running, Paused };

  explicit TfrmWatchValues(QWidget* parent = nullptr);
  ~TfrmWatchValues() override;

  // Session start: clears the watches, binds the session (not owned), fills the variable
  // picker with its watchable variables and reads the watch file when it exists.
  void StartSession(TAbstractDebuger& session, const std::string& watchFileName);
  // Session end: writes the watch file when the watches changed; unbinds the session.
  void EndSession();
  // Every shown value again (after a halt or a write elsewhere).
  void UpdateValues();
  // Around every run and step.
  void SetTargetState(TTargetState state);
  // The in-circuit session's phase, shown at once; stepping also in the status bar's colour.
  void SetHardwareState(THardwareState state);
  // The status bar now (the timer does this every 300 ms).
  void UpdateStatusBar();

  // "Add": the picker's variable; "Add All", "Remove", "Remove All", "Properties".
  void AddSelected();
  // Selects the variable at that position of the list in the picker and adds its watch.
  TWatchNode* AddVariable(int32_t index);
  void AddAll();
  void RemoveSelected();
  void RemoveAll();
  void EditSelected();
  // Commits a text typed over a node's value.
  void CommitEdit(QTreeWidgetItem* item, const QString& text);
  void CopyToClipboard(bool all);
  // Sorts the rows by "Name" (0) or "Address" (2), the direction alternating.
  void SortByColumn(int column);

  // Called after every write with the address and value, so that the other views refresh.
  std::function<void(int32_t address, int64_t value)> OnWrite;
  // "Advanced Breakpoints" ticked or cleared.
  std::function<void(bool)> OnAdvancedBreakpoints;
  // The stopwatch's time since the session started, for the status bar.
  std::function<std::string()> CurrentCountTime;

  TWatchTree& Tree() { return FTree; }
  const std::string& WatchFileName() const { return FWatchFileName; }
  QTreeWidget* TreeView() const { return FView; }
  QComboBox* Picker() const { return FPicker; }
  QLineEdit* Search() const { return FSearch; }
  QCheckBox* PeripheralsFreeze() const { return FFreeze; }
  QCheckBox* AdvancedBreakpoints() const { return FAdvanced; }
  QToolBar* ToolBar() const { return FToolBar; }
  QLabel* StatusPanel(int index) const { return index == 0 ? FPcPanel : FStatePanel; }
  QAction* Action(const QString& text) const;
  // The node shown by a row, nil for none.
  static TWatchNode* NodeOf(const QTreeWidgetItem* item);
  QTreeWidgetItem* ItemOf(const TWatchNode* node) const;
  TfrmEditWatch* EditDialog() const { return FEditDialog; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillPicker();
  void ReadWatchFile();
  void AddItem(TWatchNode& node, QTreeWidgetItem* parent);
  void Rebuild();
  void RefreshItem(QTreeWidgetItem* item);
  void UpdateCommands();
  void Write(const TWatchNode& node, int64_t value);
  void SearchEdited();

  TWatchTree FTree;
  std::string FWatchFileName;
  TTargetState FState = TTargetState::Paused;
  THardwareState FHardware = THardwareState::None;
  int FSortColumn = -1;
  bool FSortAscending = false;
  bool FFilling = false;
  QComboBox* FPicker = nullptr;
  QLineEdit* FSearch = nullptr;
  QToolButton* FSearchButton = nullptr;
  QCheckBox* FFreeze = nullptr;
  QCheckBox* FAdvanced = nullptr;
  QToolBar* FToolBar = nullptr;
  QTreeWidget* FView = nullptr;
  QMenu* FMenu = nullptr;
  QWidget* FStatusBar = nullptr;
  QLabel* FPcPanel = nullptr;
  QLabel* FStatePanel = nullptr;
  QTimer* FTimer = nullptr;
  TfrmEditWatch* FEditDialog = nullptr;
  QMetaObject::Connection FFocusWatch;
};

}  // namespace vel::ide
