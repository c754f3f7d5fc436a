// TfrmBreakPoints: the docked list of the active project's breakpoints. Its rows are the store
// every debugger reads (List()); the main window toggles, deletes, opens and saves them.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ide/debugger/BreakPointFile.h"
#include "ide/debugger/BreakPoints.h"

class QAction;
class QTreeWidget;

namespace vel::ide {

class TfrmBreakPoints final : public QWidget {
 public:
  explicit TfrmBreakPoints(QWidget* parent = nullptr);

  // What the simulators read (TAbstractDebuger::SetBreakpointList); the same list for the
  // window's life.
  const TBreakPointList& List() const { return FRows.List(); }
  const TBreakPoints& Rows() const { return FRows; }

  void ToggleBreakpoint(const std::string& fileName, int64_t line, int64_t code);
  void SetAdvancedBreakpoints(const std::vector<std::string>* texts);
  void Clear();
  // The rows become those of `rows` (another project's, kept while it was not active).
  void SetRows(const TBreakPoints& rows);
  void DeleteRow(int row);
  void SetRowLine(int row, int64_t line);
  // The row selected, -1 when none.
  int SelectedRow() const;
  // Repaints the rows from the store, colours included.
  void Refresh();
  void SetOnCheck(std::function<void(int row, bool changed)> onCheck);

  // The breakpoint file: saving into a folder that is gone shows the refusal; reading reports
  // the entries it skipped once. Reading returns 0 once a breakpoint was taken, else -1.
  TBreakpointSave SaveToFile(const std::string& fileName) const;
  int32_t LoadFromFile(const std::string& fileName, const std::string& listingFileName);

  // A main-window command on the pop-up menu.
  void AddMenuAction(QAction* action);
  QTreeWidget* View() const { return FView; }

  // A double press on a row.
  std::function<void(int row)> OnOpenRow;
  // The Delete key: the main window's "Delete Break Point".
  std::function<void()> OnDeleteBreakPoint;
  // The main window's "Advanced Breakpoints", where it is enabled.
  std::function<void()> OnAdvancedBreakpoints;
  // Whether the debugger reports the target running (the rows' colours swap).
  std::function<bool()> IsTargetRunning;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ticked(int row, bool checked);

  QTreeWidget* FView = nullptr;
  TBreakPoints FRows;
  bool FFilling = false;  // the view is being written: its changes are not the user's
};

}  // namespace vel::ide
