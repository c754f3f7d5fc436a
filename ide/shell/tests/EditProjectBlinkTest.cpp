// "Edit Project..." on the Blink example: the oscillator chosen in the dialog is written into the
// project's words file and built into the HEX file by the main window's build; the power
// options follow the programmer.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QSlider>
#include <filesystem>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/Configs.h"
#include "ide/projects/PowerOptions.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainTools.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "platform/Numbers.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(EditProjectBlink, TheOscillatorChosenInTheDialogIsBuiltIntoTheHex) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(folder.Path());
  window->show();
  std::string device;
  std::string shownDevice;
  window->EditProject().ExecDialog = [&device, &shownDevice](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    device = form.Model().DeviceName;
    shownDevice = FromQ(form.DeviceBox->currentText());
    auto* oscillator = form.SelectorBox->findChild<QComboBox*>("ComboBox_CONFIG_FOSC");
    if (oscillator != nullptr) {
      const int index = oscillator->findText("XT", Qt::MatchStartsWith);
      oscillator->setCurrentIndex(index);
      emit oscillator->activated(index);
    }
    form.Button_OKClick();
    return dialog.result();
  };
  window->Actions().UpdateAll();
  window->Actions().Find("actEditProject")->trigger();
  EXPECT_EQ(device, "P16F877A");
  EXPECT_EQ(shownDevice, "P16F877A");
  ASSERT_TRUE(FileExists(folder.Path() + "Blink.cfg"));

  window->Actions().UpdateAll();
  window->Actions().Find("actBuild")->trigger();
  const std::string hex = vel::testing::ReadFileText(folder.Path() + "Blink.hex");
  const std::size_t at = hex.find(":02400E00");  // the word at 2 x 0x2007, low byte first
  ASSERT_NE(at, std::string::npos) << hex;
  EXPECT_EQ(StrToIntDef("$" + hex.substr(at + 9, 2), -1) & 3, 1);  // FOSC = XT

  // No programmer that can power the target is connected: the power options stay disabled.
  bool enabled = true;
  window->EditProject().PowerOptions().ExecDialog = [&enabled](QDialog& dialog) {
    enabled = static_cast<TfrmPowerOptions&>(dialog).Slider->isEnabled();
    return static_cast<int>(QDialog::Accepted);
  };
  window->Actions().UpdateAll();
  window->Actions().Find("actARMPowerOptions")->trigger();
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(window->Tools().CanSupplyPower);
}

}  // namespace
}  // namespace vel::ide
