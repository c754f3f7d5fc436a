/*
 * Exercises the project settings window from opening a project to OK or Cancel, checking the
 * pages, the project's board and the commands sent. Choosing a pattern loads it into the project's
 * board at once, so OK only confirms it, and a refusal, a failed load or Cancel has to bring the
 * earlier board back. What is brought back is the state captured when the window was shown. A test
 * that alters the board directly therefore hides the window, sends the project again and shows it
 * once more.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "designer/commands/CommandNames.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/hardware/TPController.h"
#include "designer/hardware/TPControllerFT5X.h"
#include "designer/options/tests/OptionsFixture.h"
#include "ide/common/tests/QtTestApp.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {
namespace {

using ide::FromQ;
using ide::ToQ;
using testing::FT5XPattern;
using testing::FT812Pattern;
using testing::HX8347Pattern;

using VistelOptionsTest = testing::OptionsFixture;

TEST_F(VistelOptionsTest, TheProjectsPatternIsShownOnThePages) {
  OpenProject(HX8347Pattern);
  EXPECT_EQ(Options->windowTitle(), "Project Settings");
  EXPECT_EQ(Options->BoardCB->currentText(), HX8347Pattern);
  EXPECT_TRUE(Tabs->isVisibleTo(Options));
  EXPECT_FALSE(Tabs->Pager->isTabVisible(opPatternWizzard));
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTftGeneric));
  EXPECT_FALSE(Tabs->Pager->isTabVisible(opTftEve));
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTouchDefault));
  EXPECT_EQ(Tabs->ControllerCB->currentText(), "HX8347_D");
  EXPECT_FALSE(Tabs->ControllerCB->isEnabled());
  EXPECT_EQ(Tabs->WidthEdit->value(), 320);
  EXPECT_EQ(Tabs->XMaxEdit->text(), "910");
  EXPECT_TRUE(Dialogs.Calls().empty());
  // The generic connection edits, one per connection.
  const auto edits = Tabs->TftConnections->findChildren<QLineEdit*>();
  // Counted against the board, so the check holds for whatever number of connections the pattern
  // defines.
  EXPECT_EQ(static_cast<int>(edits.size()), Board().DisplayController->Connections.Count());
}

TEST_F(VistelOptionsTest, MovingToAnEvePatternAsksAndYesAppliesIt) {
  OpenProject(HX8347Pattern);
  ChoosePattern(FT812Pattern);
  // The board has already changed here, before OK is pressed.
  EXPECT_TRUE(Board().IsEveDisplay());
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTftEve));
  Dialogs.Answer(ide::mrNo);
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(Dialogs.Calls().back().Instruction, cmdFT800ProjectChange);
  EXPECT_EQ(Dialogs.Calls().back().Kind, "AskAddRemove");
  EXPECT_EQ(Board().DisplayController->Name, "HX8347_D");
  // Answering No undoes the choice in the board, the pattern box and the pages alike.
  EXPECT_EQ(Options->BoardCB->currentText(), HX8347Pattern);
  EXPECT_EQ(Tabs->ControllerCB->currentText(), "HX8347_D");

  // The refusal put the box back on the HX8347 pattern, so the EVE pattern has to be chosen again.
  ChoosePattern(FT812Pattern);
  Dialogs.Answer(ide::mrYes);
  EXPECT_TRUE(PressOk());
  EXPECT_TRUE(Recorder->Received(cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType));
  EXPECT_EQ(Board().DisplayController->Name, "FT812");
  EXPECT_EQ(Board().Name, FT812Pattern);
  EXPECT_EQ(Board().TouchController->Name, "FT80x");
}

TEST_F(VistelOptionsTest, AnEveProjectKeepsItsPattern) {
  OpenProject(FT812Pattern);
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTftEve));
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTouchEve));
  EXPECT_FALSE(Tabs->JpegAsBmpBox->isEnabled());
  // This direction is not offered as a question: OK shows a message and restores the EVE pattern,
  // so no answer is queued.
  ChoosePattern(HX8347Pattern);
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowInformation");
  EXPECT_EQ(Dialogs.Calls().back().Instruction, cmdFT800ProjectChange);
  EXPECT_EQ(Options->BoardCB->currentText(), FT812Pattern);
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTftEve));
  EXPECT_EQ(Board().DisplayController->Name, "FT812");
  EXPECT_TRUE(Recorder->Received(cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed));
}

TEST_F(VistelOptionsTest, OkWithoutAPatternChangeAppliesThePages) {
  OpenProject(HX8347Pattern);
  Tabs->XMinEdit->setText("150");
  Tabs->McuInitMemo->setPlainText("procedure Init_MCU();\nbegin\nend;");
  EXPECT_TRUE(OptionsModified());
  EXPECT_TRUE(PressOk());
  EXPECT_TRUE(Dialogs.Calls().empty());
  EXPECT_EQ(Board().TouchController->XMin, 150);
  // The three lines of the memo text replace the whole routine of the pattern.
  EXPECT_EQ(Board().McuInit.Count(), 3);
  EXPECT_FALSE(Recorder->Received(cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType));

  // The dialog closes and shows the settings again; a field that holds no integer stops the edit
  // before anything changes.
  Options->hide();
  Options->show();
  Tabs->XMinEdit->setText("12a");
  Tabs->McuInitMemo->setPlainText("changed");
  // The first OK left its success command in the record, and PressOk would find it and return true
  // even though this edit is refused.
  Recorder->Names.clear();
  EXPECT_FALSE(PressOk());
  EXPECT_EQ(Dialogs.Calls().back().Kind, "ShowError");
  // The memo was changed as well, but the integer check comes before any page is written, so the
  // routine still has its three lines.
  EXPECT_EQ(Board().McuInit.Count(), 3);
  EXPECT_EQ(Board().TouchController->XMin, 150);
}

TEST_F(VistelOptionsTest, AMalformedPatternCancelsTheEdit) {
  OpenProject(HX8347Pattern);
  // Neither element is closed, so the file cannot be parsed. Fetching the board list again lets
  // the box offer the new name.
  ASSERT_TRUE(WriteFileBytes(BoardFile("Broken"), "<Broken><SIZE>320x240"));
  Controller->SendCommand(cmdGetBoardDefs);
  Tabs->XMinEdit->setText("111");
  ChoosePattern("Broken");
  EXPECT_TRUE(Recorder->Received(cmdChangingFromFT8xxBoardDefToNonFT8xxBoardDefNotAllowed));
  EXPECT_EQ(Options->BoardCB->currentText(), HX8347Pattern);
  // The rollback happens on choosing, without OK, and it also drops the 111 typed before: the
  // field shows the pattern's 120 again.
  EXPECT_EQ(Tabs->XMinEdit->text(), "120");
  EXPECT_EQ(Board().Name, HX8347Pattern);
  EXPECT_EQ(Board().TouchController->XMin, 120);
}

TEST_F(VistelOptionsTest, CancelRestoresEveryInput) {
  OpenProject(HX8347Pattern);
  Tabs->WidthEdit->setEnabled(true);
  EXPECT_EQ(Tabs->WidthEdit->value(), 320);
  Tabs->WidthEdit->setValue(480);
  Tabs->McuInitMemo->setPlainText("x");
  auto* connection = Tabs->TftConnections->findChildren<QLineEdit*>().value(0);
  ASSERT_NE(connection, nullptr);
  // The text is copied because the edit it came from does not outlast Cancel.
  const QString wiring = connection->text();
  connection->setText("LATA.7");
  Controller->SendCommand(cmdEditProjectCancelButton);
  EXPECT_EQ(Tabs->WidthEdit->value(), 320);
  EXPECT_TRUE(FromQ(Tabs->McuInitMemo->toPlainText()).starts_with("procedure Init_MCU();"));
  // The pages show the project's board again: its connection edits are made anew.
  connection = Tabs->TftConnections->findChildren<QLineEdit*>().value(0);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->text(), wiring);
}

// The project's board differs from its pattern file; an edit that does not go through gives the
// project its own board, device and clock back, not the pattern file's.
TEST_F(VistelOptionsTest, AnEditThatDoesNotGoThroughKeepsTheProjectsOwnBoard) {
  OpenProject(HX8347Pattern);
  // The window is hidden while the board, device and clock are altered, so that showing it again
  // captures these values as the ones to restore.
  Options->hide();
  Board().TouchController->XMin = 77;
  Board().McuInit.SetText("procedure Mine();");
  Project->SetDeviceName("P16F887");
  Project->SetClock(8000000);
  // The setters above may mark the project as changed; starting from false lets the loop prove
  // that an abandoned edit leaves the flag alone.
  Project->SetModified(false);
  Controller->SendObjectCommand(cmdSendVistelProjectObject, TObjParam(Project.get()));
  Options->show();
  ASSERT_EQ(Tabs->XMinEdit->text(), "77");
  // Two ways for an edit to fail: Cancel, and OK with the question answered No. They run in turn
  // on one project, so the second also proves that the first restored it fully.
  const std::function<void()> endings[] = {
      [&] { Controller->SendCommand(cmdEditProjectCancelButton); },
      [&] {
        Dialogs.Answer(ide::mrNo);  // to the FT800 question
        EXPECT_FALSE(PressOk());
      },
  };
  for (const auto& end : endings) {
    ChoosePattern(FT812Pattern);
    ASSERT_TRUE(Board().IsEveDisplay());
    // The chosen pattern brought its own clock, 40000000 instead of 8000000, so there is something
    // to restore.
    ASSERT_EQ(Project->Clock, 40000000);
    end();
    EXPECT_EQ(Options->BoardCB->currentText(), HX8347Pattern);
    EXPECT_EQ(Board().Name, HX8347Pattern);
    EXPECT_EQ(Board().DisplayController->Name, "HX8347_D");
    EXPECT_EQ(Board().TouchController->XMin, 77);
    // The text was set without a line break; Text() ends each line with one.
    EXPECT_EQ(Board().McuInit.Text(), "procedure Mine();\r\n");
    EXPECT_EQ(Tabs->XMinEdit->text(), "77");
    EXPECT_EQ(Project->DeviceName, "P16F887");
    EXPECT_EQ(Project->Clock, 8000000);
    EXPECT_FALSE(Project->Modified);
  }
}

TEST_F(VistelOptionsTest, FT5XRotationAndEmptyConnections) {
  OpenProject(FT5XPattern);
  auto* touch = dynamic_cast<TQnTPController_FT5X*>(Board().TouchController);
  ASSERT_NE(touch, nullptr);
  touch->Rotation = 1;
  Controller->SendObjectCommand(cmdSendVistelProjectObject, TObjParam(Project.get()));
  EXPECT_TRUE(Tabs->Pager->isTabVisible(opTouchFT5X));
  // The stored rotation 1 is shown as 90 degrees.
  EXPECT_EQ(Tabs->RotationCB->currentText(), "90");
  // The board is changed without telling the page, which still shows 90. Applying the pages writes
  // 1 over the 3, while the emptied connection list stays empty although the page was built with
  // connections.
  touch->Rotation = 3;
  Board().DisplayController->Connections.Clear();
  Tabs->ApplyPages(Board(), false, FT5XPattern);
  EXPECT_EQ(touch->Rotation, 1);
  EXPECT_EQ(Board().DisplayController->Connections.Count(), 0);
}

TEST_F(VistelOptionsTest, LocateResourceFileLightsWhenTheFileExists) {
  // The resource name is cut at the first dot: a.b.vrprj looks for a.RES, not a.b.RES.
  OpenProject(HX8347Pattern, "a.b.vrprj");
  Tabs->UpdateLocateButton();
  EXPECT_FALSE(Tabs->LocateButton->isEnabled());
  ASSERT_TRUE(WriteFileBytes(Folder / "a.RES", "RSC"));
  Tabs->UpdateLocateButton();
  EXPECT_TRUE(Tabs->LocateButton->isEnabled());
  EXPECT_EQ(Tabs->LocateButton->text(), "Locate Resource File");
}

}  // namespace
}  // namespace vel::designer
