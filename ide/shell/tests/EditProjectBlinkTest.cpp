// "Edit Project..." on the Blink example: the oscillator chosen in the dialog is written into the
// project's words file and built into the HEX file by the main window's build, the clock typed
// there reaches the project; the power
// options follow the programmer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "ide/common/QtText.h"
#include "ide/common/tests/RecordingDialogs.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/Configs.h"
#include "ide/projects/Options.h"
#include "ide/projects/PowerOptions.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainTools.h"
#include "ide/shell/tests/BlinkCopy.h"
#include "ide/shell/tests/KeptFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

TEST(EditProjectBlink, TheOscillatorChosenInTheDialogIsBuiltIntoTheHex) {
  const TKeptFile settings(std::string(VEL_BIN_DIR) + "/settings.ini");
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(folder.Path());
  window->show();
  std::string device;
  std::string shownDevice;
  int outputPage = -1;
  TfrmOptions& options = window->Options().Window();
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    device = form.Model().DeviceName;
    shownDevice = FromQ(form.DeviceBox->currentText());
    auto* oscillator = form.SelectorBox->findChild<QComboBox*>("ComboBox_CONFIG_FOSC");
    if (oscillator != nullptr) {
      const int index = oscillator->findText("XT", Qt::MatchStartsWith);
      oscillator->setCurrentIndex(index);
      emit oscillator->activated(index);
    }
    // "General Output Settings ..." opens the options on their output page.
    QTimer::singleShot(0, &options, [&options, &outputPage] {
      outputPage = options.PageControl1->currentIndex();
      options.reject();
    });
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
      if (button->text() == "General Output Settings ...") button->click();
    }
    // The clock typed as "4,5" MHz: the comma becomes the decimal point.
    form.ClockEdit->clear();
    for (const auto& [key, text] : {std::pair{Qt::Key_4, "4"}, {Qt::Key_Comma, ","}, {Qt::Key_5, "5"}}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
      QApplication::sendEvent(form.ClockEdit, &press);
    }
    form.Button_OKClick();
    return dialog.result();
  };
  window->Actions().UpdateAll();
  window->Actions().Find("actEditProject")->trigger();
  EXPECT_EQ(device, "P16F877A");
  EXPECT_EQ(shownDevice, "P16F877A");
  EXPECT_EQ(outputPage, TfrmOptions::pgOutput);
  ASSERT_TRUE(FileExists(folder.Path() + "Blink.cfg"));
  EXPECT_EQ(window->Projects().Settings().advEdOscillator->text(), "4.5");
  EXPECT_EQ(window->Projects().Active().Get()->Clock, 4500000);

  window->Actions().UpdateAll();
  window->Actions().Find("actBuild")->trigger();
  const std::string hex = vel::testing::ReadFileText(folder.Path() + "Blink.hex");
  const std::size_t at = hex.find(":02400E00");  // the word at 2 x 0x2007, low byte first
  ASSERT_NE(at, std::string::npos) << hex;
  EXPECT_EQ(StrToIntDef("$" + hex.substr(at + 9, 2), -1) & 3, 1);  // FOSC = XT
  // The build saved the project with the dialog's clock.
  EXPECT_NE(vel::testing::ReadFileText(folder.Path() + "Blink.vrprj").find("Clock=4500000"),
            std::string::npos);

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

  // The stand-in library answers "Sondrik": the controls are enabled over the device's range
  // (4.0 V to 5.5 V), and OK with the box ticked at 4.5 V hands the voltage to the programmer.
  setenv("VEL_ICD_HARDWARE", "Sondrik", 1);
  int lowest = 0;
  window->EditProject().PowerOptions().ExecDialog = [&enabled, &lowest](QDialog& dialog) {
    auto& power = static_cast<TfrmPowerOptions&>(dialog);
    enabled = power.Slider->isEnabled();
    lowest = power.Slider->minimum();
    power.PowerTargetBox->setChecked(true);
    power.VoltageBox->setValue(4.5);
    dialog.accept();
    return dialog.result();
  };
  // This time from the Tools menu's own entry.
  QAction* sondrik = nullptr;
  for (QAction* top : window->menuBar()->actions())
    if (top->text() == "Tools")
      for (QAction* item : top->menu()->actions())
        if (item->text() == "Sondrik Power Options") sondrik = item;
  ASSERT_NE(sondrik, nullptr);
  window->Actions().UpdateAll();
  ASSERT_TRUE(sondrik->isEnabled());
  sondrik->trigger();
  unsetenv("VEL_ICD_HARDWARE");
  EXPECT_TRUE(enabled);
  EXPECT_EQ(lowest, 4000);
  EXPECT_TRUE(window->Tools().CanSupplyPower);
  EXPECT_TRUE(window->Tools().PowerTarget);
  EXPECT_EQ(window->Tools().Voltage, 4500);
  EXPECT_EQ(window->Projects().Active().Get()->TargetVoltage, "4.50");
}

// A device chosen in the dialog and then cancelled: the project keeps its device and its words,
// the file written by the next save is the one it had, and the build takes those words.
TEST(EditProjectBlink, ACancelledDeviceChangeKeepsTheDeviceAndItsWords) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(folder.Path());
  window->show();
  const std::string cfg = folder.Path() + "Blink.cfg";
  const std::string shipped = vel::testing::ReadFileText(cfg);
  std::string oscillator;
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    dialog.show();
    const int other = form.DeviceBox->findText("P16F887");
    EXPECT_GE(other, 0);
    form.DeviceBox->setCurrentIndex(other);
    EXPECT_EQ(form.Model().DeviceName, "P16F887");
    QTest::mouseClick(form.findChild<QPushButton*>("Button_Cancel"), Qt::LeftButton);
    return dialog.result();
  };
  const auto trigger = [&window](const char* id) {
    window->Actions().UpdateAll();
    window->Actions().Find(id)->trigger();
  };
  trigger("actEditProject");
  EXPECT_EQ(window->Projects().Active().Get()->DeviceName, "P16F877A");
  EXPECT_EQ(window->Projects().Settings().DeviceText(), "P16F877A");
  trigger("actSaveProject");
  EXPECT_EQ(vel::testing::ReadFileText(cfg), shipped);

  // Shown again, the dialog offers the words it had: the HS oscillator.
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    EXPECT_EQ(FromQ(form.DeviceBox->currentText()), "P16F877A");
    if (auto* box = form.SelectorBox->findChild<QComboBox*>("ComboBox_CONFIG_FOSC"))
      oscillator = FromQ(box->currentText());
    return static_cast<int>(QDialog::Rejected);
  };
  trigger("actEditProject");
  EXPECT_TRUE(oscillator.starts_with("HS")) << oscillator;
  trigger("actBuild");
  const std::string hex = vel::testing::ReadFileText(folder.Path() + "Blink.hex");
  EXPECT_NE(hex.find(":02400E004A2F37"), std::string::npos) << hex;
  trigger("actSaveProject");
  EXPECT_EQ(vel::testing::ReadFileText(cfg), shipped);
  for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
}

// Each device chosen in the dialog shows every configuration selector under a description, never
// under its bare key ("PWRTE") or an empty label.
TEST(EditProjectBlink, EveryConfigurationSelectorHasADescription) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  std::unique_ptr<TfrmMain> window = OpenBlinkCopy(folder.Path());
  window->show();
  std::map<std::string, std::string> bare;  // device -> its keys shown bare
  std::map<std::string, int> shown;         // device -> its labels shown
  window->EditProject().ExecDialog = [&](QDialog& dialog) {
    auto& form = static_cast<TfrmConfigs&>(dialog);
    for (const char* device : {"P16F887", "P16F1825", "P18F4520", "P18F26K42"}) {
      const int index = form.DeviceBox->findText(device);
      EXPECT_GE(index, 0) << device;
      form.DeviceBox->setCurrentIndex(index);
      for (const QLabel* label : form.SelectorBox->findChildren<QLabel*>()) {
        const std::string name = FromQ(label->objectName());
        if (!name.starts_with("Label_") || label->isHidden()) continue;
        ++shown[device];
        const std::string key = name.substr(name.find('_', 6) + 1);
        const std::string text = FromQ(label->text());
        if (text.empty() || text == key) bare[device] += key + " ";
      }
    }
    dialog.reject();
    return dialog.result();
  };
  window->Actions().UpdateAll();
  window->Actions().Find("actEditProject")->trigger();
  EXPECT_EQ(shown.size(), 4u);
  for (const auto& [device, count] : shown) EXPECT_GT(count, 5) << device;
  EXPECT_EQ(bare, (std::map<std::string, std::string>{}));
}

// A project compiled in legacy interrupt mode is never built with a words file that enables the
// vector table, whatever the file said.
TEST(EditProjectBlink, ALegacyModeBuildGetsNoVectorTable) {
  vel::testing::TScratchFolder folder;
  testing::TRecordingDialogs dialogs;
  TDialogsScope scope{dialogs};
  const std::string definition = std::string(VEL_BIN_DIR) + "/Defs/P18F26K42.vdev";
  folder.Write("Legacy.vrsc",
               "program Legacy;\nvar counter: byte;\nbegin\n  counter := 1;\n  while true do ;\nend.\n");
  folder.Write("Legacy.vrprj", vel::testing::ProjectFileText("P18F26K42", 8000000, {"Legacy.vrsc"}) +
                                   "\n[OPENED_FILES]\nCount=1\nFile0=Legacy.vrsc\n");
  TConfigBitsPIC words;
  ASSERT_TRUE(words.LoadDevice(definition));
  const TSpecialField field = words.VectorModeField;
  ASSERT_TRUE(field.Exists());
  const auto vectorField = [&field](TConfigBits& bits) -> TCfgField& {
    return bits.Words[static_cast<std::size_t>(field.Word)].Fields[static_cast<std::size_t>(field.Field)];
  };
  vectorField(words).SelectorIndex = field.EnabledIndex;
  ASSERT_TRUE(words.SaveConfigFile(folder.Path() + "Legacy.cfg", true));

  std::unique_ptr<TfrmMain> window =
      CreateMainWindow(std::string(VEL_BIN_DIR) + "/", {folder.Path() + "Legacy.vrprj"});
  window->show();
  window->Actions().UpdateAll();
  window->Actions().Find("actBuild")->trigger();
  ASSERT_TRUE(FileExists(folder.Path() + "Legacy.hex"));
  TConfigBitsPIC built;
  ASSERT_TRUE(built.LoadDevice(definition));
  built.LoadConfigFile(folder.Path() + "Legacy.cfg");
  EXPECT_EQ(vectorField(built).Selected, field.DisabledIndex);
  for (const auto& call : dialogs.Calls()) ADD_FAILURE() << call.Kind << ": " << call.Instruction;
}

}  // namespace
}  // namespace vel::ide
