// TfrmProjectSettings: the docked panel where the user picks the active project's device, clock,
// build type and debugger; the main window fills it and handles its changes. TfrmProgress: the
// window shown while a project is being opened.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vel::ide {

class TfrmProjectSettings final : public QWidget {
 public:
  static constexpr std::string_view NoDevice = "------------";

  explicit TfrmProjectSettings(QWidget* parent = nullptr);

  // The device names, shown in upper case after the entry that stands for no device.
  void SetDevices(const std::vector<std::string>& names);
  // Selects the device (without regard to case); no device when it is not listed.
  void SetDevice(std::string_view name);
  std::string Device() const;  // empty for no device
  // The clock in MHz, shown with six decimals.
  void SetFrequency(double megahertz);
  double Frequency() const;
  // Enables or disables the device list, the frequency and both choices together; disabling
  // also selects no device and sets the frequency to 0.
  void EnableControls(bool enabled);
  // Folds or unfolds a section by its caption.
  void SetSectionMinimised(std::string_view caption, bool minimised);
  QWidget* Section(std::string_view caption) const;

  QComboBox* cbDeviceName = nullptr;        // children
  QLineEdit* advEdOscillator = nullptr;     // MHz, from 0.00001 to 1000 (limits excluded)
  QCheckBox* cbX2 = nullptr;                // hidden
  QButtonGroup* rgMemoryModel = nullptr;    // 0 Small, 1 Compact, 2 Large
  QButtonGroup* HTMLrgBuildType = nullptr;  // 0 Release, 1 ICD Debug
  QButtonGroup* HTMLrgDebugger = nullptr;   // 0 Software, 1 Pindrel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* AddSection(const char* caption, int icon, QWidget* body);
  std::vector<QWidget*> FSections;  // children, in order
};

class TfrmProgress final : public QWidget {
 public:
  // Centred on and above `owner`.
  explicit TfrmProgress(QWidget* owner);

  bool Cancelled() const { return FCancelled; }
  // Sets the cancel flag and closes the window.
  void Cancel();
  // A designer command: "show import progress bar" shows the window.
  void Notify(std::string_view command);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool FCancelled = false;
};

}  // namespace vel::ide
