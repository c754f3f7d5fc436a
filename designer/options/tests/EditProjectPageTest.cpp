/*
 * Drives the Edit Project dialog and its designer page together, from showing to OK or Cancel. The
 * fixture opens an HX8347 project, attaches the controller to the dialog and prepares it for
 * showing; the tests then act through dialog and controller, and read results from the board, the
 * project and the recorded commands. One path accepts a switch to an FT812 pattern, the other
 * backs out of the wizard and then the dialog, leaving the board as it was.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "designer/commands/CommandNames.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/tests/OptionsFixture.h"
#include "ide/projects/Configs.h"

namespace vel::designer {
namespace {

using testing::FT812Pattern;
using testing::HX8347Pattern;

// The Edit Project dialog with its designer page over the project of the fixture.
class EditProjectPageTest : public testing::OptionsFixture {
 protected:
  void SetUp() override {
    OpenProject(HX8347Pattern);
    Dialog = std::make_unique<ide::TfrmConfigsPIC>(Folder.Path() + "/");
    // Reads Project at each call through the captured fixture, so the hook follows a later change
    // of the project.
    Dialog->Hooks.ActiveProject = [this] { return static_cast<TProject*>(Project.get()); };
    Controller->AttachEditProjectDialog(*Dialog,
                                        [this](bool regenerate) { Regenerate = regenerate ? 1 : 0; });
    Dialog->PrepareShow();
  }

  std::unique_ptr<ide::TfrmConfigs> Dialog;
  // Stays -1 until the callback runs, then holds 1 or 0, so "not called" differs from "called with
  // false".
  int Regenerate = -1;
};

TEST_F(EditProjectPageTest, OkAppliesTheChosenPatternThroughTheDialog) {
  EXPECT_TRUE(Dialog->Pages->isTabVisible(Dialog->Pages->indexOf(Dialog->DesignerPage)));
  EXPECT_EQ(Options->parentWidget(), Dialog->DesignerPage);
  TStringList schemes;
  schemes.Add("Default");
  Controller->SendObjectCommand(cmdSendSchemesToBoard, TObjParam(&schemes));
  Dialog->show();
  Dialog->Pages->setCurrentWidget(Dialog->DesignerPage);
  ChoosePattern(FT812Pattern);
  EXPECT_TRUE(Dialog->Changed());
  // The pattern's clock, not the one of the dialog's default scheme.
  EXPECT_EQ(Dialog->ClockEdit->text(), "40.000");
  // Looking at the other page and back is no new showing of the settings.
  Dialog->Pages->setCurrentIndex(0);
  Dialog->Pages->setCurrentWidget(Dialog->DesignerPage);
  // The answer is set before the click because the question comes up during it.
  Dialogs.Answer(ide::mrYes);
  Dialog->Button_OKClick();
  // Stops the test on an empty list, where front() would be undefined.
  ASSERT_FALSE(Dialogs.Calls().empty());
  EXPECT_EQ(Dialogs.Calls().front().Instruction, cmdFT800ProjectChange);
  EXPECT_EQ(Regenerate, 1);
  EXPECT_EQ(Board().DisplayController->Name, "FT812");
  // The project holds hertz: the "40.000" shown in the dialog is 40000000 here.
  EXPECT_EQ(Project->Clock, 40000000);
  EXPECT_TRUE(Recorder->Received(cmdUpdateControlsLookWhenSwitchingFromNONFt800ToFt800ProjectType));
}

TEST_F(EditProjectPageTest, TheWizardTakesTheDialogAndCancelLeavesItFirst) {
  Controller->SendCommand(cmdOnShowPatternWizardButtonClick);
  EXPECT_EQ(Dialog->windowTitle(), "New pattern wizard");
  EXPECT_TRUE(Dialog->ButtonPanel->isHidden());
  EXPECT_EQ(Controller->Wizard()->parentWidget(), Dialog->DesignerPage);
  Dialog->reject();  // leaves the wizard only
  EXPECT_FALSE(Controller->Model().WizardActive);
  EXPECT_EQ(Dialog->windowTitle(), "Edit project");
  EXPECT_FALSE(Dialog->ButtonPanel->isHidden());
  // Has to be checked before the second reject, which does send this command.
  EXPECT_FALSE(Recorder->Received(cmdEditProjectCancelButton));
  Dialog->reject();
  EXPECT_TRUE(Recorder->Received(cmdEditProjectCancelButton));
  EXPECT_EQ(Board().Name, HX8347Pattern);

  // Without the designer's controllers the dialog has no designer page.
  Center.UnregisterController(Controller);
  EXPECT_FALSE(Dialog->Hooks.HasDesign);
  Dialog->PrepareShow();
  EXPECT_FALSE(Dialog->Pages->isTabVisible(Dialog->Pages->indexOf(Dialog->DesignerPage)));
}

}  // namespace
}  // namespace vel::designer
