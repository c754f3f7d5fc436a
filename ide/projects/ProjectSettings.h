// TfrmProjectSettings: the docked panel where the user picks the active project's device, clock,
// build type and debugger; the main window fills it and handles its changes. TfrmProgress: the
// window shown while a project is being opened.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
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

  // The known device names, shown in upper case below the separator "------------".
  void SetDevices(const std::vector<std::string>& names);
  // The recently used devices, most recent first, shown in upper case above the separator.
  void SetRecentDevices(const std::vector<std::string>& names);
  int SeparatorIndex() const;
  // True when the name is an entry of the box (without regard to case) and the box does not show
  // the separator.
  bool IsValidDeviceEntry(std::string_view name) const;
  // Selects the first entry of the device (without regard to case); the separator when the
  // device is not listed.
  void SetDevice(std::string_view name);
  // The box's text when it names a device entry, else empty.
  std::string Device() const;
  std::string DeviceText() const;
  std::vector<std::string> DeviceEntries() const;
  // Focus left the device box, or Enter was pressed in it.
  std::function<void()> OnDeviceExit;
  // The clock in MHz, shown with six decimals.
  void SetFrequency(double megahertz);
  double Frequency() const;
  // Enables or disables the device list, the frequency and both choices together; disabling
  // also selects no device and sets the frequency to 0.
  void EnableControls(bool enabled);
  // Folds or unfolds a section by its caption.
  void SetSectionMinimised(std::string_view caption, bool minimised);
  QWidget* Section(std::string_view caption) const;

  QComboBox* cbDeviceName = nullptr;        // children; input upper-cased
  QLineEdit* advEdOscillator = nullptr;     // MHz, from 0.00001 to 1000 (limits excluded)
  QCheckBox* cbX2 = nullptr;                // hidden
  QButtonGroup* rgMemoryModel = nullptr;    // 0 Small, 1 Compact, 2 Large
  QButtonGroup* HTMLrgBuildType = nullptr;  // 0 Release, 1 ICD Debug
  QButtonGroup* HTMLrgDebugger = nullptr;   // 0 Software, 1 Pindrel

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* AddSection(const char* caption, int icon, QWidget* body);
  std::vector<QWidget*> FSections;  // children, in order
};

// A key typed into a clock box in MHz: "." is the decimal separator, so "," becomes "." unless
// the text holds "." already, when it is swallowed (nothing). Other keys stay as they are.
std::optional<QChar> ClockKeyPress(const QString& text, QChar typed);

// Applies ClockKeyPress to the keys typed into the line edit it watches.
class TClockKeyFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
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
