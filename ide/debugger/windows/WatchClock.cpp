/*
 * Shows a debug session's cycle counts and times in six read-only fields, plus an editable
 * simulation clock. FClock does the counting and the formatting; the widget passes it the
 * debugger's running cycle total and copies the returned texts into the edits. A full refresh
 * moves all the fields, while RefreshCurrentCount touches just the first two. A typed clock goes
 * through FClock.SetClockText, and a refused text is replaced by the clock still in force.
 */
#include "ide/debugger/windows/WatchClock.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "compiler/simulator/AbstractDebuger.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

constexpr const char* kCountHints[] = {
    "Total count of cycles since the Debugger was started",
    "Cumulative count since the debugger was started",
    "Count since the last reset",
    "Difference in count since the last reset to zero",
    "Count change since the last Debugger action",
    "Difference in count since the last debugger action",
};

}  // namespace

TfrmWatchClock::TfrmWatchClock(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Cycles:", this), 0, 1);
  grid->addWidget(new QLabel("Time:", this), 0, 2);
  const char* rows[] = {"Current Count:", "Stopwatch:", "Delta:"};
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(rows[row], this), row + 1, 0);
    for (int column = 0; column < 2; ++column) {
      // Indexes the fields row by row in the order of TCountEdit: row 1, column 0 gives 2, which
      // is ceStopwatchCycles. The hints and ShowTexts rely on the same order.
      const int which = row * 2 + column;
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(true);
      edit->setAlignment(Qt::AlignRight);
      edit->setToolTip(kCountHints[which]);
      grid->addWidget(edit, row + 1, column + 1);
      FEdits[static_cast<std::size_t>(which)] = edit;
    }
  }
  grid->addWidget(new QLabel("Clock:", this), 4, 0);
  FClockEdit = new QLineEdit(this);
  FClockEdit->setAlignment(Qt::AlignRight);
  FClockEdit->setToolTip("Clock used in simulation. Does not affect HEX file");
  grid->addWidget(FClockEdit, 4, 1);
  grid->addWidget(new QLabel("MHz", this), 4, 2);
  FReset = new QPushButton("Reset To &Zero", this);
  grid->addWidget(FReset, 5, 2);
  grid->setRowStretch(6, 1);
  connect(FReset, &QPushButton::clicked, this, [this] { ResetToZero(); });
  connect(FClockEdit, &QLineEdit::editingFinished, this, [this] { ClockEdited(); });
  Initialize();
}

void TfrmWatchClock::Initialize() {
  FClock.Initialize();
  FClockEdit->setText(ToQ(FClock.ClockText()));
}

void TfrmWatchClock::SetClock(double mhz) {
  FClock.SetClock(mhz);
  // The field shows FClock's own formatting of its clock, not the number passed in.
  FClockEdit->setText(ToQ(FClock.ClockText()));
}

int64_t TfrmWatchClock::Total() const {
  // Without a session the total counts as 0, so the fields can still be filled.
  return FDebugger == nullptr ? 0 : FDebugger->CycleTotal;
}

void TfrmWatchClock::RefreshCurrentCount() {
  TWatchClockTexts texts;
  FClock.CurrentTexts(Total(), texts);
  FEdits[ceCurrentCycles]->setText(ToQ(texts.CurrentCycles));
  FEdits[ceCurrentTime]->setText(ToQ(texts.CurrentTime));
}

void TfrmWatchClock::FullRefresh(bool afterHalt) {
  ShowTexts(FClock.Refresh(Total(), afterHalt));
}

void TfrmWatchClock::ShowTexts(const TWatchClockTexts& texts) {
  // The order must match TCountEdit, because the loop pairs these texts with FEdits by position.
  const std::string* values[] = {&texts.CurrentCycles, &texts.CurrentTime, &texts.StopwatchCycles,
                                 &texts.StopwatchTime, &texts.DeltaCycles, &texts.DeltaTime};
  for (std::size_t i = 0; i < FEdits.size(); ++i) FEdits[i]->setText(ToQ(*values[i]));
  FClockEdit->setText(ToQ(texts.Clock));
}

void TfrmWatchClock::ResetToZero() {
  FClock.ResetToZero(Total());
  // Not a halt, so the refresh is told false; it only brings the fields in line with the new mark.
  FullRefresh(false);
}

// The text goes back to the clock before the box shows: the box takes the focus, which ends the
// editing once more.
void TfrmWatchClock::ClockEdited() {
  // Kept as a copy, because the field is overwritten before the error message quotes what was
  // typed.
  const std::string text = FromQ(FClockEdit->text());
  if (FClock.SetClockText(text)) {
    ShowTexts(FClock.Texts(Total()));
    return;
  }
  FClockEdit->setText(ToQ(FClock.ClockText()));
  Dialogs().ShowError(TWatchClock::InvalidClockMessage(text), "", "");
}

}  // namespace vel::ide
