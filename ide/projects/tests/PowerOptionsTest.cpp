// "Target circuit power options" offscreen: the range read from the definition once, the slider
// and the number box in step, Cancel, and what reaches the programmer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <vector>

#include "compiler/frontend/project/Project.h"
#include "ide/projects/PowerOptions.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

// Drives the target power dialog without showing it: Run puts a callback in ExecDialog that plays
// the user's part while the form is filled in, then returns the dialog result. The fixture writes
// device definitions into a scratch folder, sets the device name on the project and gathers the
// pairs handed to SetVoltages. The tests compare the slider, in millivolts, the number box, in
// volts, and the voltage text kept in the project. An empty fragment passed to this helper gives a
// definition without a VDD part.
std::string VddDefinition(const std::string& vdd) {
  return "<?xml version=\"1.0\"?>\n<MCU_DEFINITION>" + vdd + "</MCU_DEFINITION>\n";
}

class PowerOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder.Write(
        "Defs/P16F1825.vdev",
        VddDefinition("<VDD><RANGE><MIN>1.8</MIN><MAX>5.5</MAX></RANGE><NOMINAL>5.0</NOMINAL></VDD>"));
    Folder.Write("Defs/P16F84A.vdev", VddDefinition(""));
    Project.SetDeviceName("P16F1825");
    // Programmer is read at each call, so a test switches the hardware by assigning the member
    // before Run.
    Form.Hooks.HardwareName = [this] { return Programmer; };
    Form.Hooks.SetVoltages = [this](double a, double b) {
      Voltages.push_back({a, b});
      return true;
    };
    Form.SetProject(&Project);
  }
  // The power command with the user's answer.
  void Run(const std::function<void()>& answer, int result) {
    Form.ExecDialog = [&](QDialog&) {
      // Sampled before the answer runs, so it shows the state the form gave its controls and not
      // one the test caused.
      Enabled = Form.Slider->isEnabled() && Form.PowerTargetBox->isEnabled();
      answer();
      return result;
    };
    Form.RunPowerCommand();
  }

  vel::testing::TScratchFolder Folder;
  TProject Project;
  // Declared after Folder, whose path its initializer reads, and after Project, so that the form
  // is destroyed before the project it points to.
  TfrmPowerOptions Form{Folder.Path()};
  std::string Programmer = "SONDRIK";
  std::vector<std::pair<double, double>> Voltages;
  bool Enabled = false;
};

TEST_F(PowerOptions, TheNumberBoxSetsTheSliderAndTheProgrammerGetsItsVoltage) {
  Run(
      [this] {
        EXPECT_EQ(Form.Slider->minimum(), 1800);
        EXPECT_EQ(Form.Slider->maximum(), 5500);
        EXPECT_EQ(Form.Slider->value(), 5000);  // the nominal voltage
        Form.PowerTargetBox->setChecked(true);
        Form.VoltageBox->setValue(3.3);
      },
      QDialog::Accepted);
  EXPECT_TRUE(Enabled);
  EXPECT_EQ(Form.Slider->value(), 3300);
  EXPECT_TRUE(Form.PowerTarget());
  EXPECT_EQ(Voltages, (std::vector<std::pair<double, double>>{{3.3, 3.3}}));
  EXPECT_EQ(Project.TargetVoltage, "3.30");
  EXPECT_TRUE(Project.Modified);

  Run([this] { Form.PowerTargetBox->setChecked(false); }, QDialog::Accepted);
  EXPECT_FALSE(Form.PowerTarget());
  // An accepted dialog without target power still calls the hook, with 0 for both voltages.
  EXPECT_EQ(Voltages.back(), (std::pair<double, double>{0, 0}));
}

TEST_F(PowerOptions, AnotherProgrammerDisablesTheControlsAndGetsNothing) {
  Programmer = "Pindrel";
  Run([this] { Form.PowerTargetBox->setChecked(true); }, QDialog::Accepted);
  EXPECT_FALSE(Enabled);
  EXPECT_FALSE(Form.ProgrammerSupply());
  EXPECT_TRUE(Voltages.empty());
}

TEST_F(PowerOptions, TheDefinitionIsReadOnceAndOneWithoutVddKeepsTheRange) {
  Run([] {}, QDialog::Rejected);
  // A second reading would give a maximum of 3600; 5500 below proves the first reading was kept.
  Folder.Write("Defs/P16F1825.vdev",
               VddDefinition("<VDD><RANGE><MIN>2.0</MIN><MAX>3.6</MAX></RANGE><NOMINAL>3.3</NOMINAL></VDD>"));
  Run([this] { EXPECT_EQ(Form.Slider->maximum(), 5500); }, QDialog::Rejected);

  Project.SetDeviceName("P16F84A");
  Run(
      [this] {
        EXPECT_EQ(Form.Slider->minimum(), 1800);
        EXPECT_EQ(Form.Slider->value(), 5000);
      },
      QDialog::Rejected);
}

TEST_F(PowerOptions, CancelRestoresWhatWasShown) {
  Run(
      [this] {
        Form.PowerTargetBox->setChecked(true);
        Form.Slider->setValue(2500);
        // The replaced ExecDialog only returns a code, so the test calls reject itself to run the
        // form's cancel handling.
        Form.reject();
      },
      QDialog::Rejected);
  EXPECT_FALSE(Form.PowerTarget());
  EXPECT_EQ(Form.Slider->value(), 5000);
  EXPECT_TRUE(Voltages.empty());
}

}  // namespace
}  // namespace vel::ide
