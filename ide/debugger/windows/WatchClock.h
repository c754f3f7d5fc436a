// TfrmWatchClock: the docked stopwatch of a debug session over the debugger's cycle total.
#pragma once

#include <QWidget>
#include <array>

#include "ide/debugger/WatchClock.h"

class QLineEdit;
class QPushButton;

namespace vel {
class TAbstractDebuger;
}

namespace vel::ide {

class TfrmWatchClock final : public QWidget {
 public:
  // The six counts and times, row by row.
  enum TCountEdit {
    ceCurrentCycles,
    ceCurrentTime,
    ceStopwatchCycles,
    ceStopwatchTime,
    ceDeltaCycles,
    ceDeltaTime
  };

  explicit TfrmWatchClock(QWidget* parent = nullptr);

  // Reset and action marks 0, clock 8 MHz.
  void Initialize();
  // The session's debugger (not owned); none between sessions.
  void SetDebugger(const TAbstractDebuger* debugger) { FDebugger = debugger; }
  void SetClock(double mhz);
  void SetProcessor() { FClock.SetProcessor(); }
  // The current count only.
  void RefreshCurrentCount();
  // Every count; `afterHalt` when the debugger has just halted.
  void FullRefresh(bool afterHalt);
  // "Reset To &Zero".
  void ResetToZero();

  QLineEdit* CountEdit(TCountEdit which) const { return FEdits[which]; }
  QLineEdit* ClockEdit() const { return FClockEdit; }
  QPushButton* ResetButton() const { return FReset; }
  double Clock() const { return FClock.Clock(); }

 private:
  int64_t Total() const;
  void ShowTexts(const TWatchClockTexts& texts);
  void ClockEdited();

  TWatchClock FClock;
  const TAbstractDebuger* FDebugger = nullptr;
  std::array<QLineEdit*, 6> FEdits{};
  QLineEdit* FClockEdit = nullptr;
  QPushButton* FReset = nullptr;
};

}  // namespace vel::ide
