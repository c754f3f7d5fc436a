// The Edit Project dialog's device change, showing, Default, schemes, OK and closing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/ConfigBitsPIC.h"
#include "ide/projects/Configs.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {
constexpr char DeviceSeparator[] = "------------";
}

// The separator is skipped in the direction the user moved; at either end of the list the
// device beside it is taken.
void TfrmConfigs::DeviceBoxChanged(int index) {
  if (index >= 0 && DeviceBox->itemText(index) == DeviceSeparator) {
    // Mirrors the previous index around the separator: from 4 down onto 5 gives 6, from 6 up onto
    // 5 gives 4. With the separator last, at 5 of 6 entries, 6 is out of range and 4 is taken;
    // with it first, coming from 1 gives -1 and 1 is taken.
    int next = 2 * index - FPreviousDevice;
    if (next < 0 || next >= DeviceBox->count() || next == index) next = next < 0 ? index + 1 : index - 1;
    // Blocked so that stepping off the separator does not enter this handler again; DeviceChange
    // then runs once, for the final device.
    const QSignalBlocker blocking(DeviceBox);
    DeviceBox->setCurrentIndex(next);
  }
  FPreviousDevice = DeviceBox->currentIndex();
  DeviceChange(false);
}

void TfrmConfigs::DeviceChange(bool fromOk) {
  // Disabling the box keeps the user from choosing again during the load, but it also takes the
  // focus away, so the focus is given back below.
  DeviceBox->setEnabled(false);
  const std::string device = FromQ(DeviceBox->currentText());
  if (!device.empty() && device != FModel->DeviceName) {
    FModel->LoadDevice(FDefsFolder + device + ".vdev");
    BuildSelectors();
  }
  if (!FConfigFile.empty()) FModel->LoadConfigValues(FConfigFile, fromOk);
  FModel->ShowSelections();
  FModel->RefreshWordList();
  PushSelectors();
  ShowWordList();
  DeviceBox->setEnabled(true);
  if (DeviceBox->isVisible()) DeviceBox->setFocus();
  // The project takes the device before ApplyProjectInterruptMode, which reads the vector list and
  // mode from the project's MCU.
  if (!device.empty() && Hooks.ProjectDeviceChanged) Hooks.ProjectDeviceChanged(device);
  ApplyProjectInterruptMode();
}

void TfrmConfigs::PrepareShow() {
  // Set when the dialog was cancelled: the device and its configuration file are then applied
  // afresh at the next opening.
  if (FReapplyDevice) {
    FReapplyDevice = false;
    DeviceChange(false);
  }
  ApplyProjectInterruptMode();
  // Taken after the project's interrupt mode is applied, so that mode belongs to the state Cancel
  // brings back. FShownDevice records which device these values are for.
  FModel->BackupValues = FModel->CurrentValues;
  FShownDevice = FModel->DeviceName;
  FModel->RefreshWordList();
  ShowWordList();
  FScroll->verticalScrollBar()->setValue(0);
  BuildTypeGroup->setVisible(FModel->BuildTypeField.Exists());
  RadioGroupBuildTypeClick();
  const TProject* project = Hooks.ActiveProject ? Hooks.ActiveProject() : nullptr;
  {
    const QSignalBlocker blocking(HeapBox);
    HeapBox->setChecked(project != nullptr && project->UseHeap);
  }
  const TMcuInfoPIC* mcu = project != nullptr ? project->McuInfo() : nullptr;
  HeapSizeEdit->setText(QString::number(mcu != nullptr ? mcu->HeapSize : 0));
  HeapSizeEdit->setEnabled(HeapBox->isChecked());
  if (QWidget* ok = findChild<QPushButton*>("Button_OK")) ok->setFocus();
  Pages->setTabVisible(Pages->indexOf(DesignerPage), HasDesign());
  if (HasDesign()) Hooks.DesignerCommand("require VistelOptions form");
  // Comes last so that nothing done while preparing counts as an edit; Button_OKClick leaves the
  // project alone when this is still false.
  FChanged = false;
}

void TfrmConfigs::SetDefaults() {
  // An unset hook does not stop the defaults; a hook that answers with no project does.
  if (Hooks.ActiveProject && Hooks.ActiveProject() == nullptr) return;
  ClockEdit->setText("10.000");
  // The model gets the chosen build type before it works out its defaults.
  FModel->IcdDebug = BuildType->checkedId() == 1;
  FModel->SetDefaults();
  PushSelectors();
  ShowWordList();
  {
    const QSignalBlocker blocking(HeapBox);
    HeapBox->setChecked(false);
  }
  HeapSizeEdit->setText("2000");
  HeapSizeEdit->setEnabled(false);
  FChanged = true;
}

void TfrmConfigs::ApplyScheme(const std::string& fileName) {
  FModel->LoadSchemeFile(fileName);
  ClockEdit->setText(QString::number(FModel->ClockMHz, 'f', 3));
  FModel->ShowSelections();
  PushSelectors();
  // RadioGroupBuildTypeClick starts by pulling the selectors, so the scheme must be pushed into
  // them first. UpdateMemo(nullptr) then recomputes the words and marks the change without a
  // sender.
  RadioGroupBuildTypeClick();
  UpdateMemo(nullptr);
}

void TfrmConfigs::LoadSchemeClick() {
  const std::string name = Hooks.OpenSchemeName(this, SchemesFolder());
  if (!name.empty()) ApplyScheme(name);
}

void TfrmConfigs::SaveSchemeClick() {
  const std::string name = Hooks.SaveSchemeName(this, SchemesFolder());
  if (name.empty()) return;
  // Brings the model's indexes up to the selectors before writing. FChanged is not touched, as
  // saving a scheme does not edit the project.
  PullSelectors();
  FModel->ClockMHz = ClockEdit->text().toDouble();
  FModel->SaveSchemeFile(name);
}

// The heap size is checked first: a text that is not a number keeps the dialog open.
void TfrmConfigs::Button_OKClick() {
  int32_t heapSize = 0;
  if (!TryStrToInt(Trim(FromQ(HeapSizeEdit->text())), heapSize) || heapSize < 0) {
    Dialogs().ShowError("Bad heap size.", "The heap size must be a whole number of bytes.",
                        Joined("Heap size \"", FromQ(HeapSizeEdit->text())) + "\" is not a number.");
    return;
  }
  const bool changed = FChanged;
  // Closing comes before saving because done() reads the selectors and computes the word values
  // that SaveConfigFile is to write.
  done(Accepted);
  if (!changed) return;
  if (HasDesign()) {
    // The designer refuses by sending a command back to HandleCommand during this call, which sets
    // the flag; it is cleared first so that an earlier refusal does not count.
    FDesignerAbort = false;
    Hooks.DesignerCommand("ask for edit project ok");
    if (FDesignerAbort) return;
  }
  TProject* project = Hooks.ActiveProject ? Hooks.ActiveProject() : nullptr;
  if (project == nullptr) return;
  FModel->SaveConfigFile(ChangeFileExt(project->ProjectFileName, ".cfg"), false);
  // Makes the next SetDeviceAndConfig see a different time and read the saved file.
  FConfigTime = -1;
  if (Hooks.ApplyEditProjectSettings)
    Hooks.ApplyEditProjectSettings(FModel->DeviceName, FromQ(ClockEdit->text()), BuildType->checkedId());
  if (Hooks.ConfigurationChanged) Hooks.ConfigurationChanged();
  if (!InterruptGroup->isHidden()) {
    if (auto* mcu = dynamic_cast<TMcuInfoPIC18*>(project->McuInfo())) {
      const int mode = InterruptMode->currentIndex() == 1 ? 1 : 0;
      // The symbols are rebuilt only when the mode really changes.
      if (mode != mcu->GetVectorMode()) {
        mcu->SetVectorMode(mode);
        project->RebuildSymbols();
      }
      // "0000 0008" becomes "$00000008", which is 8; text that cannot be parsed also gives 8.
      mcu->SetVectorBase(
          StrToIntDef(Joined("$", StringReplaceAll(FromQ(VectorBaseEdit->text()), " ", "")), 8));
    }
  }
  project->SetUseHeap(HeapBox->isChecked());
  if (TMcuInfoPIC* mcu = project->McuInfo()) mcu->HeapSize = heapSize;
  project->SetModified(true);
  if (Hooks.RefreshStatistics) Hooks.RefreshStatistics();
}

// Unless OK closed it, the words shown at opening come back; a difference marks the project.
void TfrmConfigs::done(int result) {
  // While the wizard is open, Cancel ends only the wizard and the dialog stays open.
  if (result != Accepted && HasDesign() && Hooks.DesignerWizardActive && Hooks.DesignerWizardActive()) {
    Hooks.DesignerCommand("Cancel new board wizard");
    return;
  }
  PullSelectors();
  FModel->ReadSelections();
  FModel->ComputeWordValues(FModel->CurrentValues);
  if (result != Accepted) {
    // The shown device must be back before the backup is tested and decoded, since its values
    // belong to that device's words.
    RestoreShownDevice();
    if (FModel->BackupFitsDevice()) {
      FModel->CurrentValues = FModel->BackupValues;
      FModel->DecodeWordValues(FModel->CurrentValues);
    }
    FReapplyDevice = true;
  }
  if (FModel->ValuesChanged()) {
    if (TProject* project = Hooks.ActiveProject ? Hooks.ActiveProject() : nullptr) project->SetModified(true);
  }
  FModel->ShowSelections();
  FModel->RefreshWordList();
  PushSelectors();
  ShowWordList();
  QDialog::done(result);
  if (result != Accepted && HasDesign()) Hooks.DesignerCommand("edit project cancel button");
}

void TfrmConfigs::RestoreShownDevice() {
  if (FShownDevice.empty() || FShownDevice == FModel->DeviceName) return;
  {
    // Blocked because DeviceChange would also read the configuration file; here only the
    // definition is needed, as done() puts the backup values back afterwards.
    const QSignalBlocker blocking(DeviceBox);
    DeviceBox->setCurrentIndex(DeviceBox->findText(ToQ(FShownDevice), Qt::MatchFixedString));
    FPreviousDevice = DeviceBox->currentIndex();
  }
  FModel->LoadDevice(FDefsFolder + FShownDevice + ".vdev");
  BuildSelectors();
  if (Hooks.ProjectDeviceChanged) Hooks.ProjectDeviceChanged(FShownDevice);
  ApplyProjectInterruptMode();
}

void TfrmConfigs::HandleCommand(const std::string& name, const std::string& text) {
  if (name == "send scheme name to unConfigs") {
    if (SameText(text, "Default")) {
      SetDefaults();
      RadioGroupBuildTypeClick();
      ShowWordList();
    } else {
      ApplyScheme(SchemesFolder() + text + ".cfgsch");
    }
  } else if (name == "send device name to configs form") {
    // Signals stay on here, so a different device goes through DeviceBoxChanged and the whole
    // device change.
    DeviceBox->setCurrentIndex(DeviceBox->findText(ToQ(text), Qt::MatchFixedString));
  } else if (name == "Vistel options has changed") {
    FChanged = true;
  } else if (name == "Vistel cancel wizad") {
    FChanged = false;
  } else if (name == "changing from FT8xx board def to non FT8xx board def not alowed") {
    FDesignerAbort = true;
  } else if (name == "show configs form") {
    Pages->setCurrentWidget(DesignerPage);
    // A dialog already on screen only switches page; a second exec() would nest its event loop.
    // PrepareShow goes first because it takes the backup that Cancel needs.
    if (!isVisible()) {
      PrepareShow();
      exec();
    }
  }
}

TfrmConfigsPIC::TfrmConfigsPIC(std::string exeFolder, QWidget* parent)
    : TfrmConfigs(std::move(exeFolder), std::make_unique<TConfigBitsPIC>(), parent) {}

}  // namespace vel::ide
