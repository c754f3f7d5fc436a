#include "ide/debugger/windows/JumpToInterrupt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/simulator/Pic18Simulator.h"
#include "ide/common/QtText.h"
#include "ide/common/tests/QtTestApp.h"
#include "ide/debugger/InterruptVectors.h"
#include "tests/support/ProgramBuild.h"

namespace vel::ide {
namespace {

std::vector<std::string> JumpRows(const TfrmJumpToInterrupt& dialog) {
  std::vector<std::string> rows;
  for (int i = 0; i < dialog.List()->count(); ++i) rows.push_back(FromQ(dialog.List()->item(i)->text()));
  return rows;
}

// Runs `act` on the modal dialog once it is shown.
void OnModalDialog(std::function<void(TfrmJumpToInterrupt&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = dynamic_cast<TfrmJumpToInterrupt*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST(JumpToInterruptWindow, OkNeedsASelectedRow) {
  TfrmJumpToInterrupt dialog;
  dialog.SetVectors({{"Interrupt_High", 8}}, {{"Interrupt_High", 8}, {"Interrupt_Low", 0x18}}, true);
  dialog.show();
  EXPECT_EQ(JumpRows(dialog),
            (std::vector<std::string>{"0x0008 : Interrupt_High", "0x0018 : Interrupt_Low"}));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.List()->item(1)->setSelected(true);
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(dialog.SelectedNumber(), 0x18);
  // The box rebuilds the rows from the other list; the selection goes with them.
  dialog.OnlyUsed()->setChecked(true);
  EXPECT_EQ(JumpRows(dialog), std::vector<std::string>{"0x0008 : Interrupt_High"});
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(dialog.SelectedNumber(), std::nullopt);
}

// A double press on a row closes with OK; without a selection it closes with Cancel.
TEST(JumpToInterruptWindow, DoublePressConfirmsTheSelectedRow) {
  TfrmJumpToInterrupt dialog;
  dialog.SetVectors({}, {{"Interrupt_High", 8}, {"Interrupt_Low", 0x18}}, false);
  EXPECT_TRUE(dialog.OnlyUsed()->isHidden());
  OnModalDialog([](TfrmJumpToInterrupt& d) {
    QListWidgetItem* item = d.List()->item(0);
    item->setSelected(true);
    emit d.List()->itemDoubleClicked(item);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedNumber(), 8);
  OnModalDialog([](TfrmJumpToInterrupt& d) { emit d.List()->itemDoubleClicked(d.List()->item(1)); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// A PIC16 has one vector and asks nothing; a PIC18 shows its two and jumps into the one chosen,
// landing on the first line of the interrupt routine of a program built by tallix.
TEST(JumpToInterruptWindow, TheChosenVectorIsJumpedInto) {
  vel::testing::TProgramBuild p16("Interrupts", "P16F887");
  EXPECT_EQ(ChooseInterruptVector(*p16.Mcu, nullptr), 4);

  vel::testing::TProgramBuild p18("Interrupts", "P18F4520");
  ASSERT_EQ(p18.Error, "");
  OnModalDialog([](TfrmJumpToInterrupt& d) {
    ASSERT_EQ(d.List()->count(), 2);
    EXPECT_TRUE(d.OnlyUsed()->isHidden());
    d.List()->item(0)->setSelected(true);
    d.OkButton()->click();
  });
  const std::optional<int64_t> vector = ChooseInterruptVector(*p18.Mcu, nullptr);
  ASSERT_EQ(vector, 8);
  TPic18Simulator sim(static_cast<const TMcuInfoPIC18*>(p18.Mcu.get()));
  sim.LoadDebugInfo(p18.File(".dbg"));
  sim.Reset();
  JumpToInterrupt(sim, *vector);
  EXPECT_EQ(sim.CurrentFile, "Interrupts.vrsc");
  EXPECT_EQ(sim.CurrentLine, p18.SourceLine("if INTCON.2 = 1 then"));
  ASSERT_NE(sim.FindRoutineAt(sim.PC), nullptr);
  EXPECT_EQ(sim.FindRoutineAt(sim.PC)->Name, "interrupt");

  OnModalDialog([](TfrmJumpToInterrupt& d) { d.reject(); });
  EXPECT_EQ(ChooseInterruptVector(*p18.Mcu, nullptr), std::nullopt);
}

}  // namespace
}  // namespace vel::ide
