/*
 * Drives the breakpoint frame through its tree view and compares the rows shown with the list
 * behind them. Rows enter by toggling a file and line, by handing over texts of advanced
 * breakpoints, or by loading a file; ticks, header presses and keys then change them or reach
 * callbacks set by the test. Error messages go to recorded dialogs instead of the screen, so their
 * texts can be compared. The last test hands the frame's list to a simulator and checks that a row
 * halts a real program on its line until the row is unticked.
 */
#include "ide/debugger/windows/BreakPoints.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <memory>

#include "compiler/simulator/Pic16EnhSimulator.h"
#include "compiler/simulator/Pic16Simulator.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "tests/support/ProgramBuild.h"

namespace vel::ide {
namespace {

// Reads the rows from top to bottom as displayed, so a comparison with a literal list checks their
// order as well as their texts.
std::vector<std::string> ViewColumn(const TfrmBreakPoints& frame, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < frame.View()->topLevelItemCount(); ++i)
    texts.push_back(FromQ(frame.View()->topLevelItem(i)->text(column)));
  return texts;
}

TEST(BreakPointsWindow, RowsShowTheStore) {
  TfrmBreakPoints frame;
  EXPECT_EQ(frame.View()->headerItem()->text(0), "Enable/Line");
  EXPECT_EQ(frame.View()->headerItem()->text(1), "File Name");
  frame.ToggleBreakpoint("main.vrsc", 12, 12);
  // The two numbers differ on purpose: the row must show the second argument, 40, and not the
  // third, -0x12.
  frame.ToggleBreakpoint("main.lst", 40, -0x12);
  ASSERT_EQ(frame.View()->topLevelItemCount(), 2);
  EXPECT_EQ(ViewColumn(frame, 0), (std::vector<std::string>{"12", "40"}));
  EXPECT_EQ(ViewColumn(frame, 1), (std::vector<std::string>{"main.vrsc", "main.lst"}));
  EXPECT_EQ(frame.View()->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(frame.View()->topLevelItem(0)->background(0).color(), QColor(0xAF, 0xEE, 0x82));
  // Toggling the same file and line a second time takes the row out again, from the view and from
  // the list, and leaves the other row alone.
  frame.ToggleBreakpoint("main.vrsc", 12, 12);
  EXPECT_EQ(ViewColumn(frame, 1), std::vector<std::string>{"main.lst"});
  EXPECT_EQ(frame.List().size(), 1u);
}

// Unticking a source row disables it and tells the main window; an advanced row is ticked again
// and opens the advanced editor.
TEST(BreakPointsWindow, TickingFollowsTheRules) {
  TfrmBreakPoints frame;
  frame.ToggleBreakpoint("main.vrsc", 12, 12);
  const std::vector<std::string> advanced = {"Break on RAM write 0x20"};
  // The advanced text becomes row 1, behind the source breakpoint in row 0; the indexes below rely
  // on that order.
  frame.SetAdvancedBreakpoints(&advanced);
  std::vector<int> checked;
  int advancedRuns = 0;
  frame.SetOnCheck([&checked](int row, bool) { checked.push_back(row); });
  frame.OnAdvancedBreakpoints = [&advancedRuns] { ++advancedRuns; };

  frame.View()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(frame.List()[0].Enabled);
  EXPECT_EQ(checked, std::vector<int>{0});

  // The tick comes back at once and the list entry stays enabled, so an advanced row cannot be
  // switched off from this view.
  frame.View()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(frame.View()->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_TRUE(frame.List()[1].Enabled);
  // Pending events are run before the count is read, so that a call put off to the event queue is
  // counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(advancedRuns, 1);
  // Still the single entry from row 0: unticking the advanced row does not reach the OnCheck
  // callback.
  EXPECT_EQ(checked.size(), 1u);
}

TEST(BreakPointsWindow, HeaderPressesSortAndKeysReachTheMainWindow) {
  TfrmBreakPoints frame;
  frame.ToggleBreakpoint("b.vrsc", 1, 1);
  frame.ToggleBreakpoint("a.vrsc", 2, 2);
  frame.ToggleBreakpoint("c.vrsc", 3, 3);
  // Selects "c.vrsc", the last of the unsorted rows b, a, c. The selection has to follow its row
  // through both sorts: to index 0 when descending, back to index 2 when ascending.
  frame.View()->setCurrentItem(frame.View()->topLevelItem(2));
  // The signal is emitted directly, so no mouse position is needed. The first press on this column
  // sorts descending, the next one ascending.
  emit frame.View()->header()->sectionClicked(1);
  EXPECT_EQ(ViewColumn(frame, 1), (std::vector<std::string>{"c.vrsc", "b.vrsc", "a.vrsc"}));
  EXPECT_EQ(frame.SelectedRow(), 0);
  emit frame.View()->header()->sectionClicked(1);
  EXPECT_EQ(ViewColumn(frame, 1), (std::vector<std::string>{"a.vrsc", "b.vrsc", "c.vrsc"}));
  EXPECT_EQ(frame.SelectedRow(), 2);

  // `opened` starts at -1 because 0 is a valid row and could not be told from a callback that did
  // not run.
  int deletes = 0, opened = -1;
  frame.OnDeleteBreakPoint = [&deletes] { ++deletes; };
  frame.OnOpenRow = [&opened](int row) { opened = row; };
  frame.View()->setCurrentItem(frame.View()->topLevelItem(1));
  EXPECT_EQ(frame.SelectedRow(), 1);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // The key runs the callback and removes nothing by itself: three rows are still there for the
  // double click on row 2 below. Removing is left to DeleteRow.
  QCoreApplication::sendEvent(frame.View(), &del);
  EXPECT_EQ(deletes, 1);
  emit frame.View()->itemDoubleClicked(frame.View()->topLevelItem(2), 0);
  EXPECT_EQ(opened, 2);
  frame.DeleteRow(frame.SelectedRow());
  EXPECT_EQ(ViewColumn(frame, 1), (std::vector<std::string>{"a.vrsc", "c.vrsc"}));
}

// Saving into a folder that is gone shows the refusal; a damaged entry is reported once.
TEST(BreakPointsWindow, FileProblemsReachTheUser) {
  testing::TRecordingDialogs dialogs;
  // Declared after `dialogs`, so the scope ends before the recorder it refers to is destroyed.
  TDialogsScope scope(dialogs);
  vel::testing::TScratchFolder folder;
  TfrmBreakPoints frame;
  frame.ToggleBreakpoint("a.vrsc", 3, 3);
  // The scratch folder exists but its subfolder "gone" was not created, so the file cannot be
  // opened for writing.
  EXPECT_EQ(frame.SaveToFile(folder.Path() + "gone/p.brk"), TBreakpointSave::NotSaved);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Instruction, "Brakpoints not saved");
  EXPECT_EQ(dialogs.Calls()[0].Content,
            "Could not save brakpoints. Project directory renamed or does not exists.");

  // The first entry has "?" where a line number belongs; the second is complete and disabled. This
  // shows that a damaged entry is passed over while the ones behind it are still read.
  const std::string file = folder.Write(
      "p.brk",
      "<BREAKS><BP><UnitName>a.vrsc</UnitName><Line>?</Line><Enabled>True</Enabled><Type>0</Type></BP>"
      "<BP><UnitName>a.vrsc</UnitName><Line>9</Line><Enabled>False</Enabled><Type>0</Type></BP></BREAKS>");
  EXPECT_EQ(frame.LoadFromFile(file, folder.Path() + "p.lst"), 0);
  EXPECT_EQ(ViewColumn(frame, 0), std::vector<std::string>{"9"});
  EXPECT_EQ(frame.View()->topLevelItem(0)->checkState(0), Qt::Unchecked);
  // The count includes the refused save above, so the load added exactly one message.
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  EXPECT_EQ(dialogs.Calls()[1].Kind, "ShowError");
}

// Picks the simulator by the device's family: 2 gives PIC18, 1 the enhanced PIC16, any other value
// the plain PIC16. The static_casts check nothing at run time, so Family has to agree with the
// real type of `mcu`.
std::unique_ptr<TPicSimulator> CreateBreakSimulator(const TMcuInfoPIC& mcu) {
  if (mcu.Family == 2) return std::make_unique<TPic18Simulator>(static_cast<const TMcuInfoPIC18*>(&mcu));
  const auto* p16 = static_cast<const TMcuInfoPIC16*>(&mcu);
  if (mcu.Family == 1) return std::make_unique<TPIC16_Enh_Simulator>(p16);
  return std::make_unique<TPic16Simulator>(p16);
}

// The simulator reads the window's rows: a row set there stops Run on its line, and once
// disabled it no longer does.
TEST(BreakPointsWindow, ARowStopsTheSimulatorsRun) {
  for (const char* device : {"P16F887", "P16F1825", "P18F4520"}) {
    SCOPED_TRACE(device);
    vel::testing::TProgramBuild build("Interrupts", device);
    ASSERT_EQ(build.Error, "");
    std::unique_ptr<TPicSimulator> sim = CreateBreakSimulator(*build.Mcu);
    TfrmBreakPoints frame;
    // The simulator gets the address of the frame's list, so the row toggled and unticked later is
    // seen without setting the list again.
    sim->SetBreakpointList(&frame.List());
    sim->LoadDebugInfo(build.File(".dbg"));
    sim->Reset();
    // The line is looked up by its text, so the test does not depend on a fixed line number in the
    // program.
    const int line = build.SourceLine("isrsum := isrsum + 100000;");
    frame.ToggleBreakpoint("Interrupts.vrsc", line, line);
    auto run = [&sim] {
      sim->Running = true;
      // Run is called again until it returns 0. The bound of 2000 calls ends the loop when no
      // breakpoint stops the program, as can happen after the row is disabled.
      for (int calls = 0; calls < 2000 && sim->Run() != 0; ++calls) {
      }
      sim->Running = false;
    };
    run();
    EXPECT_EQ(sim->CurrentFile, "Interrupts.vrsc");
    EXPECT_EQ(sim->CurrentLine, line);
    const int64_t cycles = sim->CycleTotal;
    run();
    EXPECT_EQ(sim->CurrentLine, line);
    // The second run halts on the same line, so the line alone would not show that anything was
    // executed; the higher cycle total does.
    EXPECT_GT(sim->CycleTotal, cycles);
    frame.View()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    run();
    EXPECT_NE(sim->CurrentLine, line);
  }
}

}  // namespace
}  // namespace vel::ide
