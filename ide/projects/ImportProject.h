// TfrmImportProject: the modal "Project Import Wizard" that reads a project of the old INI format
// into a new project and converts its configuration flags into the destination's ".cfg" file.
#pragma once

#include <QDialog>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace vel {
class TProject;
}

namespace vel::ide {

// The old project file read into a new project (its file name still the old one); nullptr when
// the file does not exist or names no device. `flags` gets the configuration flags as written.
std::unique_ptr<TProject> ReadOldProject(const std::string& fileName, const std::string& programFolder,
                                         std::vector<std::string>& flags);

struct EFlagConversion : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The device's default words written to `configFile` from its definition, then the flags ANDed
// into the words they name. Raises EFlagConversion for an unreadable flag or file.
void ConvertDeviceFlags(const std::string& deviceName, const std::string& definition,
                        const std::string& configFile, const std::vector<std::string>& flags);

class TfrmImportProject final : public QDialog {
 public:
  // `programFolder` with its trailing "/".
  explicit TfrmImportProject(std::string programFolder, QWidget* parent = nullptr);
  ~TfrmImportProject() override;

  // Page 0, "Back" enabled, the forward button "Next".
  void Prepare();
  int PageIndex() const;
  void NextClick();
  void BackClick();
  // The checks of page 1, stopping at the first failure; true when the project was read and
  // its flags converted.
  bool CheckPaths();
  std::unique_ptr<TProject> TakeProject();
  bool Imported() const { return FProject != nullptr; }
  std::string DestinationFile() const;

  QStackedWidget* Pages = nullptr;  // children
  QLineEdit* edSource = nullptr;
  QLineEdit* edDestination = nullptr;
  QRadioButton* rbIncludeAll = nullptr;
  QRadioButton* rbIncludeNone = nullptr;
  QCheckBox* chbOpenMigration = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void reject() override;

 private:
  QWidget* CreatePathsPage();
  QWidget* CreateLibraryPage();
  void ShowPage(int index);

  std::string FProgramFolder;
  std::unique_ptr<TProject> FProject;
  std::vector<std::string> FFlags;
};

}  // namespace vel::ide
