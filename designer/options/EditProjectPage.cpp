/*
 * Couples the edit-project dialog to the designer's options controller in both directions. The
 * dialog's hooks, set in the constructor, turn its requests into controller commands; answers come
 * back through Refresh, which the page receives as an observer of the model. Refresh docks the
 * settings or the wizard into the dialog, copies a board's device and clock into the dialog's
 * fields and, on an accepted edit, writes those fields to the project. Commands it has no branch
 * for go on to the dialog by name and text.
 */
#include "designer/options/EditProjectPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "designer/commands/CommandNames.h"
#include "designer/core/GlobalUtil.h"
#include "designer/hardware/Board.h"
#include "designer/options/PatternWizard.h"
#include "designer/options/VistelOptionsController.h"
#include "designer/options/VistelOptionsForm.h"
#include "designer/options/VistelOptionsModel.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/QtText.h"
#include "ide/projects/Configs.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::designer {

using ide::FromQ;
using ide::ToQ;

TEditProjectDesignerPage::TEditProjectDesignerPage(ide::TfrmConfigs& dialog,
                                                   TVistelOptionsController& controller)
    : FDialog(&dialog), FController(controller) {
  FDialog->Hooks.HasDesign = [this] { return FController.Model().Project != nullptr; };
  FDialog->Hooks.DesignerCommand = [this](const std::string& name) {
    FController.SendCommand(name);
    // The command itself goes first: the controller answers it by announcing the settings and tabs
    // windows, and RequestDesignerOptions then asks for the data that fills them.
    if (name == cmdRequireVistelOptionsForm) RequestDesignerOptions();
  };
  FDialog->Hooks.DesignerWizardActive = [this] { return FController.Model().WizardActive; };
  FController.Model().Attach(this);
}

TEditProjectDesignerPage::~TEditProjectDesignerPage() {
  // The hooks capture this page, so they must not stay callable after it; a dialog that is already
  // freed has none left to clear.
  if (FDialog.isNull()) return;
  FDialog->Hooks.HasDesign = nullptr;
  FDialog->Hooks.DesignerCommand = nullptr;
  FDialog->Hooks.DesignerWizardActive = nullptr;
}

void TEditProjectDesignerPage::RequestDesignerOptions() {
  FController.SendCommand(cmdGetBoardDefs);
  FController.SendCommand(cmdGetListOfDisplayControllers);
  FController.SendCommand(cmdGetListOfTPControllers);
  FController.SendStringCommand(cmdSendDeviceListToVistelOptions, FromQ(FDialog->DeviceBox->currentText()));
  FController.SendStringCommand(cmdSendDeviceClockToVistelOptions, FromQ(FDialog->ClockEdit->text()));
}

void TEditProjectDesignerPage::ShowWizard(bool show) {
  TfrmPatternWizard* wizard = FController.Wizard();
  TfrmVistelOptions* options = FController.OptionsForm();
  // While the wizard runs, its own Back, Next and Cancel steer the edit, so the dialog's tab row
  // and buttons give way and return with the settings window.
  FDialog->Pages->tabBar()->setVisible(!show);
  FDialog->ButtonPanel->setVisible(!show);
  if (show) {
    FDialog->setWindowTitle("New pattern wizard");
    FDialog->resize(815, 515);
    options->hide();
    TGlobalUtil::DockForm(wizard, FDialog->DesignerPage);
  } else {
    FDialog->setWindowTitle("Edit project");
    wizard->hide();
    TGlobalUtil::DockForm(options, FDialog->DesignerPage);
  }
}

void TEditProjectDesignerPage::ShowBoardClock(const TBoard& board) {
  // The board holds its clock as text in Hz: "8000000" is shown as "8.000", and text that is no
  // number as "0.000".
  FDialog->SetClockText(FromQ(QString::number(StrToIntDef(board.DefaultClock, 0) / 1000000.0, 'f', 3)));
}

void TEditProjectDesignerPage::Refresh(const TCommand& command) {
  if (FDialog.isNull()) return;
  const std::string& name = command.Name();
  if (name == cmdShowVistelOptionsForm) {
    if (QWidget* options = command.GetObjParam().As<QWidget>())
      TGlobalUtil::DockForm(options, FDialog->DesignerPage);
  } else if (name == cmdUpdateUnConfigsForm) {
    if (const TBoard* board = command.GetObjParam().As<TBoard>()) {
      // MatchFixedString compares without regard to case; a device the box does not list leaves
      // the selection alone.
      const int index = FDialog->DeviceBox->findText(ToQ(board->DefaultDevice), Qt::MatchFixedString);
      if (index >= 0) FDialog->DeviceBox->setCurrentIndex(index);
      ShowBoardClock(*board);
    }
  } else if (name == cmdSendSchemeNameToUnConfigs) {
    // A scheme follows a newly chosen pattern: it brings the configuration, and its clock (the
    // default scheme's is 10 MHz) would replace the pattern's.
    FDialog->HandleCommand(name, command.GetStrParam());
    if (const TBoard* board = FController.Model().Board) ShowBoardClock(*board);
  } else if (name == cmdShowNewBoardWizard) {
    ShowWizard(true);
  } else if (name == cmdHideNewBoardWizard) {
    ShowWizard(false);
  } else if (name == cmdEditProjectOkSuccess) {
    if (TProjectVistel* project = FController.Model().Project) {
      // An empty device box or a clock that is no number leaves the project's value.
      const std::string device = FromQ(FDialog->DeviceBox->currentText());
      if (!device.empty()) project->SetDeviceName(device);
      bool number = false;
      const double mhz = FDialog->ClockEdit->text().toDouble(&number);
      // Rounding rather than truncating keeps a binary fraction from costing a hertz: "8.000"
      // gives 8000000. A clock equal to the project's is not set again.
      const auto clock = static_cast<int32_t>(std::lround(mhz * 1000000.0));
      if (number && clock > 0 && clock != project->Clock) project->SetClock(clock);
    }
    if (EditProjectOkSuccess) EditProjectOkSuccess(SameText(command.GetStrParam(), "True"));
  } else {
    FDialog->HandleCommand(name, command.GetStrParam());
  }
}

}  // namespace vel::designer
