/*
 * Lets the user choose the voltage at which the programmer feeds the target circuit.
 * RunPowerCommand leads through it: the hooks name the programmer, PrepareShow fills the controls
 * from the device definition and the project, the dialog is shown, and OK stores the choice in the
 * project and sends it to the programmer. The slider counts in millivolts and the box in volts,
 * each passing its changes to the other under FSyncing. FProgrammerSupply tells
 * ResetProgrammerPower whether there is a supply to switch off.
 */
#include "ide/projects/PowerOptions.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "compiler/frontend/project/Project.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/XmlFiles.h"

namespace vel::ide {

namespace {

constexpr int VoltageStep = 125;  // millivolts

// Rounds instead of cutting off, so that a product a hair below a whole millivolt does not lose
// one; 3.3 gives 3300.
int ToMillivolts(double volts) {
  return static_cast<int>(std::lround(volts * 1000));
}

// Leaves volts as it was when the text is not a number, so callers must go by the result.
bool ReadVolts(std::string_view text, double& volts) {
  long double value = 0;
  if (!TryStrToFloat(Trim(text), value)) return false;
  volts = static_cast<double>(value);
  return true;
}

}  // namespace

TfrmPowerOptions::TfrmPowerOptions(std::string exeFolder, QWidget* parent)
    : QDialog(parent), FExeFolder(std::move(exeFolder)) {
  setObjectName("frmPowerOptions");
  setWindowTitle("Target circuit power options");
  ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
  Slider = new QSlider(Qt::Horizontal);
  Slider->setRange(3000, 6000);
  Slider->setSingleStep(VoltageStep);
  Slider->setPageStep(VoltageStep);
  Slider->setTickInterval(VoltageStep);
  Slider->setValue(3300);
  VoltageBox = new QDoubleSpinBox;
  VoltageBox->setDecimals(2);
  VoltageBox->setSuffix(" V");
  VoltageBox->setRange(0, 10);
  VoltageBox->setSingleStep(VoltageStep / 1000.0);
  VoltageBox->setValue(3.3);
  PowerTargetBox = new QCheckBox("Power target circuit from Sondrik");
  ShowEveryTimeBox = new QCheckBox("Show this form every time on debugger start");
  MinLabel = new QLabel("3.0");
  MaxLabel = new QLabel("6.0");

  // FSyncing stops the echo between the two controls. A slider at 3125 sets the box to 3.125,
  // which the box rounds to its two decimals; sent back, the rounded value would move the slider
  // off 3125.
  connect(Slider, &QSlider::valueChanged, this, [this](int millivolts) {
    if (FSyncing) return;
    FSyncing = true;
    VoltageBox->setValue(millivolts / 1000.0);
    FSyncing = false;
    MarkModified();
  });
  connect(VoltageBox, &QDoubleSpinBox::valueChanged, this, [this](double volts) {
    if (FSyncing) return;
    FSyncing = true;
    Slider->setValue(ToMillivolts(volts));
    FSyncing = false;
    MarkModified();
  });
  connect(PowerTargetBox, &QCheckBox::toggled, this, [this] { MarkModified(); });
  connect(ShowEveryTimeBox, &QCheckBox::toggled, this, [this] { MarkModified(); });

  auto* ok = new QPushButton("OK");
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* range = new QGridLayout;
  range->addWidget(Slider, 0, 0, 1, 3);
  range->addWidget(MinLabel, 1, 0, Qt::AlignLeft);
  range->addWidget(VoltageBox, 1, 1, Qt::AlignCenter);
  range->addWidget(MaxLabel, 1, 2, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PowerTargetBox);
  layout->addLayout(range);
  layout->addWidget(ShowEveryTimeBox);
  layout->addLayout(buttons);
}

bool TfrmPowerOptions::PowerTarget() const {
  return PowerTargetBox->isChecked();
}

int TfrmPowerOptions::Millivolts() const {
  return Slider->value();
}

// Values that PrepareShow fills in before the dialog is on screen do not count as a change to the
// project.
void TfrmPowerOptions::MarkModified() {
  if (FProject != nullptr && isVisible()) FProject->SetModified(true);
}

void TfrmPowerOptions::SetProject(TProject* project) {
  PowerTargetBox->setChecked(false);
  FProject = project;
  ResetProgrammerPower();
}

void TfrmPowerOptions::ResetProgrammerPower() {
  if (!FProgrammerSupply || Millivolts() <= 0) return;
  // Cleared first, so a second call finds nothing to do. The zero voltages go out only if the
  // programmer connected now is the one that has a supply.
  FProgrammerSupply = false;
  PowerTargetBox->setChecked(false);
  if (Hooks.HardwareName && SameText(Hooks.HardwareName(), "Sondrik") && Hooks.SetVoltages)
    Hooks.SetVoltages(0, 0);
}

// A definition without "VDD" or "RANGE" keeps the slider's range.
void TfrmPowerOptions::ReadDefinition(const std::string& fileName) {
  // Noted before loading, so PrepareShow does not try an unreadable file again until another
  // definition has come in between.
  FLastDefinition = fileName;
  // Zero stands for no nominal voltage and keeps that of the former device from being used.
  FNominal = 0;
  pugi::xml_document document;
  if (!LoadXmlFile(fileName, document)) return;
  // In pugixml a child of a missing node is again an empty node, so a definition without these
  // elements runs through the lookups without a test at each step.
  const pugi::xml_node vdd = document.document_element().child("VDD");
  const pugi::xml_node range = vdd.child("RANGE");
  double low = 0;
  double high = 0;
  const pugi::xml_node first = range.first_child();
  const pugi::xml_node second = first.next_sibling();
  // The bounds are the first two children of "RANGE", taken by position and not by name. Texts of
  // 1.8 and 5.5 give a range of 1800 to 5500; if either is not a number or they are reversed,
  // range and labels stay.
  if (range && ReadVolts(first.text().get(), low) && ReadVolts(second.text().get(), high) && low <= high) {
    const QSignalBlocker blocking(Slider);
    Slider->setRange(ToMillivolts(low), ToMillivolts(high));
    Slider->setSingleStep(VoltageStep);
    MinLabel->setText(ToQ(first.text().get()));
    MaxLabel->setText(ToQ(second.text().get()));
  }
  double nominal = 0;
  if (ReadVolts(vdd.child("NOMINAL").text().get(), nominal)) FNominal = nominal;
}

// The definition is read before the voltage is set, because the slider clamps a value to its
// current range. The voltage is the project's TargetVoltage, or LoadedVoltage when that is empty;
// if the text is not a number the nominal voltage is taken, and without one the slider stays where
// it is.
void TfrmPowerOptions::PrepareShow() {
  if (FProject != nullptr) {
    const std::string definition = FExeFolder + "Defs/" + FProject->DeviceName + ".vdev";
    if (FileExists(definition) && !SameText(definition, FLastDefinition)) ReadDefinition(definition);
    double volts = 0;
    const std::string& voltage =
        FProject->TargetVoltage.empty() ? FProject->LoadedVoltage : FProject->TargetVoltage;
    if (ReadVolts(voltage, volts))
      Slider->setValue(ToMillivolts(volts));
    else if (FNominal > 0)
      Slider->setValue(ToMillivolts(FNominal));
  }
  FShownPower = PowerTarget();
  FShownMillivolts = Millivolts();
}

// OK, Cancel and closing the window all end here. Anything but OK puts back the state that
// PrepareShow noted.
void TfrmPowerOptions::done(int result) {
  if (result != Accepted) {
    PowerTargetBox->setChecked(FShownPower);
    Slider->setValue(FShownMillivolts);
  }
  QDialog::done(result);
}

void TfrmPowerOptions::RunPowerCommand() {
  const std::string name = Hooks.HardwareName ? Hooks.HardwareName() : std::string();
  // No name while the programmer is busy ends the command without a dialog. No name otherwise goes
  // on, and the dialog then appears with its voltage controls disabled.
  if (name.empty() && Hooks.ProgrammerBusy && Hooks.ProgrammerBusy()) return;
  FProgrammerSupply = SameText(name, "Sondrik");
  // Unticked before PrepareShow, so that cancelling brings back the unticked state.
  if (!FProgrammerSupply) PowerTargetBox->setChecked(false);
  for (QWidget* control : {static_cast<QWidget*>(Slider), static_cast<QWidget*>(VoltageBox),
                           static_cast<QWidget*>(PowerTargetBox)})
    control->setEnabled(FProgrammerSupply);
  PrepareShow();
  // Without a supply the dialog can be looked at, but OK stores no voltage and sends none.
  if (ExecDialog(*this) != Accepted || !FProgrammerSupply) return;
  if (FProject != nullptr) {
    FProject->TargetPower = PowerTarget();
    // Kept as text with two decimals, 3300 as "3.30", which PrepareShow reads back through
    // ReadVolts.
    FProject->TargetVoltage = FromQ(QString::number(Millivolts() / 1000.0, 'f', 2));
  }
  if (!PowerTarget()) {
    if (Hooks.SetVoltages) Hooks.SetVoltages(0, 0);
    return;
  }
  if (FProject != nullptr) FProject->SetModified(true);
  const double volts = VoltageBox->value();
  if (!Hooks.SetVoltages || !Hooks.SetVoltages(volts, volts)) {
    // With no voltage accepted there is no supply left for ResetProgrammerPower to switch off.
    FProgrammerSupply = false;
    PowerTargetBox->setChecked(false);
  }
}

}  // namespace vel::ide
