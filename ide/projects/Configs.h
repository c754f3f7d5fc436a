// TfrmConfigs: the modal "Edit Project" dialog over the configuration-bits model: the device and
// its clock, one selector per configuration field, schemes, the build type, the heap and the
// PIC18 interrupt mode. One instance lives for the whole program; the main window keeps it in
// step with the active project through SetDeviceAndConfig.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/projects/ConfigBits.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace vel {
class TProject;
}

namespace vel::ide {

// What the dialog asks of the main window; an unset one is skipped.
struct TConfigsHooks {
  std::function<TProject*()> ActiveProject;
  // The main window's device list, taken while the dialog's device box is empty.
  std::function<std::vector<std::string>()> MainDeviceList;
  // The active project takes the device; the library manager shows it.
  std::function<void(const std::string& device)> ProjectDeviceChanged;
  // The main window's device box takes the device (its own change handling runs).
  std::function<void(const std::string& device)> SelectMainDevice;
  // After OK: the main window takes the dialog's device, clock text (MHz) and build type.
  std::function<void(const std::string& device, const std::string& clock, int buildType)>
      ApplyEditProjectSettings;
  // The interrupt assistant's configuration-changed hook, when it is open.
  std::function<void()> ConfigurationChanged;
  // Refreshes the statistics window when it is visible.
  std::function<void()> RefreshStatistics;
  // "General Output Settings ...": the options window on its output settings page.
  std::function<void()> GeneralOutputSettings;
  // Scheme files: the chosen name, empty when the user cancelled.
  std::function<std::string(QWidget* parent, const std::string& folder)> OpenSchemeName;
  std::function<std::string(QWidget* parent, const std::string& folder)> SaveSchemeName;
  // The designer page, shown for a project with a design; the designer's commands by name; the
  // designer's pattern wizard is open.
  std::function<bool()> HasDesign;
  std::function<void(const std::string& name)> DesignerCommand;
  std::function<bool()> DesignerWizardActive;
};

class TfrmConfigs : public QDialog {
 public:
  // `exeFolder` ends with a delimiter; "Schemes" is created there when missing.
  TfrmConfigs(std::string exeFolder, std::unique_ptr<TConfigBits> model, QWidget* parent = nullptr);
  ~TfrmConfigs() override;

  TConfigBits& Model() { return *FModel; }
  TConfigsHooks Hooks;

  // The device box's entries, with the one at `selected` chosen (none for -1).
  void SetDeviceList(const std::vector<std::string>& devices, int selected);
  // Describes the device of the definition and the project's configuration file.
  void SetDeviceAndConfig(const std::string& configFile, const std::string& definition);
  // Takes the main window's clock text and build type ("Edit Project..." copies them).
  void SetClockText(const std::string& mhz);
  void SetBuildType(int index);

  // Prepares the dialog as it is shown; then exec() or show().
  void PrepareShow();

  void BuildSelectors();
  // After a selector (the sender), Default, a scheme, build type or interrupt mode changed.
  void UpdateMemo(QObject* sender);
  void RadioGroupBuildTypeClick();
  void InterruptModeChange();
  // The vector-table field follows the project's interrupt mode.
  void ApplyProjectInterruptMode();
  // The device box's choice; `fromOk` lets the project's words file name any device.
  void DeviceChange(bool fromOk = false);
  void SetDefaults();
  void ApplyScheme(const std::string& fileName);
  void Button_OKClick();
  // A designer command by its exact name, with its text parameter.
  void HandleCommand(const std::string& name, const std::string& text = {});

  bool Changed() const { return FChanged; }
  bool ReapplyDevice() const { return FReapplyDevice; }
  std::string SchemesFolder() const { return FExeFolder + "Schemes/"; }

  // Controls the tests and the main window reach.
  QComboBox* DeviceBox = nullptr;
  QLineEdit* ClockEdit = nullptr;
  QGroupBox* BuildTypeGroup = nullptr;
  QButtonGroup* BuildType = nullptr;  // 0 "Release", 1 "ICD Debug"
  QCheckBox* HeapBox = nullptr;
  QLineEdit* HeapSizeEdit = nullptr;
  QGroupBox* InterruptGroup = nullptr;
  QComboBox* InterruptMode = nullptr;  // "Legacy Mode", "IVT Enabled"
  QLineEdit* VectorBaseEdit = nullptr;
  QPlainTextEdit* RegistersMemo = nullptr;
  QWidget* SelectorBox = nullptr;  // holds the labels and selectors
  QTabWidget* Pages = nullptr;
  QWidget* DesignerPage = nullptr;  // "Vistel settings": the designer's options are placed here
  QWidget* ButtonPanel = nullptr;   // OK and Cancel

 protected:
  void done(int result) override;

 private:
  void CreateControls();
  void DeviceBoxChanged(int index);
  // Cancel: the device the dialog was shown with comes back, in the dialog and the project.
  void RestoreShownDevice();
  void PushSelectors();  // the model's selector indexes into the selectors
  void PullSelectors();  // the selectors into the model's indexes
  void ShowWordList();
  void UpdateInterruptGroup();
  // Selects the vector-table field's enabled or disabled setting.
  void SelectVectorMode(bool enabled);
  bool DeviceListsVectors() const;
  QComboBox* Selector(std::size_t word, std::size_t field) const;
  void LoadSchemeClick();
  void SaveSchemeClick();
  bool HasDesign() const { return Hooks.HasDesign && Hooks.HasDesign(); }

  std::string FExeFolder;
  std::string FDefsFolder;
  std::unique_ptr<TConfigBits> FModel;
  std::string FConfigFile;
  int32_t FConfigTime = -1;
  bool FChanged = false;
  bool FReapplyDevice = false;
  bool FDesignerAbort = false;  // the designer refused the OK
  int FPreviousDevice = -1;
  std::string FShownDevice;  // the model's device when the dialog was shown
  bool FLoadingSelectors = false;
  QScrollArea* FScroll = nullptr;
  std::vector<QLabel*> FLabels;
  std::vector<std::vector<QComboBox*>> FSelectors;  // by word, by field
};

// The PIC variant: its model answers the PIC default settings.
class TfrmConfigsPIC final : public TfrmConfigs {
 public:
  explicit TfrmConfigsPIC(std::string exeFolder, QWidget* parent = nullptr);
};

}  // namespace vel::ide
