// TfrmPowerOptions: "Target circuit power options", the voltage at which the programmer powers
// the target circuit, within the range the device's definition allows.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace vel {
class TProject;
}

namespace vel::ide {

// The programmer, through the in-circuit-debugger front end; an unset one is skipped.
struct TPowerOptionsHooks {
  std::function<std::string()> HardwareName;  // the connected programmer's name
  std::function<bool()> ProgrammerBusy;       // the programmer application holds the programmer
  std::function<bool(double first, double second)> SetVoltages;
};

class TfrmPowerOptions final : public QDialog {
 public:
  // `exeFolder` ends with a delimiter; the definitions are in its "Defs/".
  explicit TfrmPowerOptions(std::string exeFolder, QWidget* parent = nullptr);

  TPowerOptionsHooks Hooks;
  // Shows the dialog modally; its result. Tests answer the dialog here instead.
  std::function<int(QDialog& dialog)> ExecDialog;

  void SetProject(TProject* project);
  // Switches the programmer's supply off when it powered the target.
  void ResetProgrammerPower();
  // Reads the device's range (once per definition file) and remembers what is shown.
  void PrepareShow();
  // The programmer power command: the controls follow the programmer, the dialog is shown and
  // OK sets the programmer's supply.
  void RunPowerCommand();

  bool ProgrammerSupply() const { return FProgrammerSupply; }
  bool PowerTarget() const;
  int Millivolts() const;

  QSlider* Slider = nullptr;             // millivolts
  QDoubleSpinBox* VoltageBox = nullptr;  // volts
  QCheckBox* PowerTargetBox = nullptr;
  QCheckBox* ShowEveryTimeBox = nullptr;
  QLabel* MinLabel = nullptr;
  QLabel* MaxLabel = nullptr;

 protected:
  void done(int result) override;

 private:
  void ReadDefinition(const std::string& fileName);
  void MarkModified();

  std::string FExeFolder;
  TProject* FProject = nullptr;
  std::string FLastDefinition;
  double FNominal = 0;
  bool FProgrammerSupply = false;
  bool FShownPower = false;
  int FShownMillivolts = 0;
  bool FSyncing = false;
};

}  // namespace vel::ide
