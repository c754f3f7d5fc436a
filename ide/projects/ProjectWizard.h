// TfrmProjectWizard: the modal "New Project Wizard" that names a new project, its folder, device
// and clock, lists existing files to add, and creates the project (nothing is written to disk).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace vel {
class TProject;
}

namespace vel::ide {

// The main unit's program identifier: blanks become "_", a leading digit gets "_" in front.
std::string MainUnitIdentifier(std::string_view name);
// The seven lines of a new main unit, each ended by "\r\n" but the last.
std::string MainUnitSkeleton(std::string_view name);
// The names between pairs of double-quote characters; the whole text when it holds none.
std::vector<std::string> SplitQuotedFileNames(std::string_view text);

// What the main window gives the wizard; an unset one is skipped.
struct TProjectWizardHooks {
  std::function<bool(const std::string& projectFile)> IsProjectOpen;
  std::function<void()> CloseActiveProject;
  // The names of the designer's hardware patterns (board definitions); while unset, the "Vistel
  // project" type cannot be chosen.
  std::function<std::vector<std::string>()> BoardPatterns;
  // A designer project named `projectFile` on the board of the pattern `pattern`, with the board's
  // device and clock; nullptr when the board cannot be read.
  std::function<std::unique_ptr<TProject>(const std::string& projectFile, const std::string& pattern)>
      CreateDesignerProject;
};

class TfrmProjectWizard final : public QDialog {
 public:
  // `exeFolder` with its trailing "/"; `recentFolder` the folder of the last opened project.
  TfrmProjectWizard(std::string exeFolder, const std::string& recentFolder, TProjectWizardHooks hooks = {},
                    QWidget* parent = nullptr);
  ~TfrmProjectWizard() override;
  // The folder a new project is proposed in when no project was opened before.
  static std::string UserProjectsFolder();

  // Each showing: the device entries (the first selected), the clock, the name, page 0.
  void Prepare(const std::vector<std::string>& devices);
  int PageIndex() const;
  // "&Next": validates page 1; on page 2 creates the project and closes with OK.
  void NextClick();
  void BackClick();
  void AddClick();
  // The validation of page 1; false (the message shown) when it fails.
  bool ValidatePage();
  // The project file check; false when refused.
  bool CheckProjectFile();
  // The created project, handed over once.
  std::unique_ptr<TProject> TakeProject();
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& MainUnitFileName() const { return FMainUnitFileName; }
  // The "Vistel project" type is chosen.
  bool IsDesignerType() const;
  std::string StepsText() const;

  QStackedWidget* Pages = nullptr;  // children
  QListWidget* projectType_LB = nullptr;
  QLineEdit* projectNameEdit = nullptr;
  QLineEdit* projectFolderEdit = nullptr;
  QComboBox* deviceName_CB = nullptr;
  QLineEdit* deviceClock_Edt = nullptr;
  QComboBox* hardwarePattern_CB = nullptr;
  QCheckBox* OpenEditPrj_ChB = nullptr;
  QLineEdit* FileName_edt = nullptr;
  QListWidget* files_ListView = nullptr;
  QLabel* Navigation_LB = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  QWidget* CreateTypePage();
  QWidget* CreateSettingsPage();
  QWidget* CreateFilesPage();
  void ShowPage(int index);
  // Shows the device and clock for a standard project, the pattern for a designer project.
  void ApplyProjectType();
  void BrowseFolder();
  void BrowseFiles();
  void CreateProject();

  std::string FExeFolder;
  TProjectWizardHooks FHooks;
  std::string FProjectFileName;
  std::string FMainUnitFileName;
  QLabel* FSettingsHelp = nullptr;
  QLayout* FClockRow = nullptr;
  QFormLayout* FSettingsForm = nullptr;
  std::unique_ptr<TProject> FProject;
};

}  // namespace vel::ide
