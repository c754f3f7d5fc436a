/*
 * Sets a simulator's cycle total, refreshes the clock window and compares the counts and times it
 * shows. The times follow from cycles and clock: one cycle takes four clock periods, so the same
 * count gives other times when the clock changes. A full refresh brings the stopwatch and delta up
 * to date as well, while RefreshCurrentCount leaves the stopwatch as it was. The clock edit is
 * tested with a text that does not read and with a valid one.
 */
#include "ide/debugger/windows/WatchClock.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "compiler/simulator/Pic16Simulator.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "tests/support/ProgramBuild.h"

namespace vel::ide {
namespace {

std::string ClockEditText(const TfrmWatchClock& frame, TfrmWatchClock::TCountEdit which) {
  return FromQ(frame.CountEdit(which)->text());
}

// The counts follow the debugger's cycle total: "Reset To &Zero" zeroes the stopwatch only and
// the delta shows what the last step cost.
TEST(WatchClockWindow, CountsFollowTheDebugger) {
  vel::testing::TProgramBuild build("Interrupts", "P16F887");
  ASSERT_EQ(build.Error, "");
  TPic16Simulator sim(static_cast<const TMcuInfoPIC16*>(build.Mcu.get()));
  sim.LoadDebugInfo(build.File(".dbg"));
  sim.Reset();
  TfrmWatchClock frame;
  frame.SetDebugger(&sim);
  frame.SetProcessor();
  frame.SetClock(8);
  EXPECT_EQ(FromQ(frame.ClockEdit()->text()), "8");
  EXPECT_EQ(frame.CountEdit(TfrmWatchClock::ceCurrentCycles)->toolTip(),
            "Total count of cycles since the Debugger was started");
  EXPECT_TRUE(frame.CountEdit(TfrmWatchClock::ceDeltaTime)->isReadOnly());

  // At 8 MHz a cycle takes 4 / 8 = 0.5 us, so 4000 cycles are 2000 us, shown as "2.00 ms".
  sim.CycleTotal = 4000;
  frame.FullRefresh(true);
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentCycles), "4,000");
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentTime), "2.00 ms");
  frame.ResetButton()->click();
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceStopwatchCycles), "0");
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentCycles), "4,000");

  const int64_t before = sim.CycleTotal;
  sim.Running = true;
  // StepOver is repeated until it returns 0, which marks the step as complete; the cost is then
  // taken from the simulator's own total.
  while (sim.StepOver() != 0) {
  }
  sim.Running = false;
  const int64_t step = sim.CycleTotal - before;
  ASSERT_GT(step, 0);
  frame.FullRefresh(true);
  // std::to_string writes no thousands separator while the window does ("4,000"), so this
  // comparison needs a step of fewer than 1000 cycles.
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceDeltaCycles), std::to_string(step));
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceStopwatchCycles), std::to_string(step));
  // Only the current count between halts.
  sim.CycleTotal = 40000000;
  // 40,000,000 cycles at 0.5 us are 20 s. The stopwatch still shows the step, since this refresh
  // does not touch it.
  frame.RefreshCurrentCount();
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentTime), "20.00 s");
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceStopwatchCycles), std::to_string(step));
}

// A clock that does not read is refused with a message and the clock stays; a new clock changes
// the times and not the counts.
TEST(WatchClockWindow, TheClockEditKeepsAValidClock) {
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope(dialogs);
  TPic16Simulator sim(nullptr);
  sim.CycleTotal = 2;
  TfrmWatchClock frame;
  frame.SetDebugger(&sim);
  frame.FullRefresh(false);
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentTime), "1.00 us");

  frame.ClockEdit()->setText("abc");
  // setText does not emit editingFinished, so the test emits it to have the text read.
  emit frame.ClockEdit()->editingFinished();
  EXPECT_EQ(frame.Clock(), 8.0);
  EXPECT_EQ(FromQ(frame.ClockEdit()->text()), "8");
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "abc is not a valid floating point value.");

  frame.ClockEdit()->setText("4");
  emit frame.ClockEdit()->editingFinished();
  EXPECT_EQ(frame.Clock(), 4.0);
  // Two cycles at 4 MHz take 2 * 4 / 4 = 2 us, twice the time at 8 MHz, while the count stays 2.
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentTime), "2.00 us");
  EXPECT_EQ(ClockEditText(frame, TfrmWatchClock::ceCurrentCycles), "2");
  EXPECT_EQ(dialogs.Calls().size(), 1u);
}

}  // namespace
}  // namespace vel::ide
