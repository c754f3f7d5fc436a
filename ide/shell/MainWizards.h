// The main window's wizards: the New Project Wizard that creates the active project and its main
// unit, and the Project Import Wizard over projects of the old format.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QDialog;

namespace vel {
class TProject;
}

namespace vel::ide {

class TfrmImportProject;
class TfrmMain;
class TfrmProjectWizard;

class TMainWizards {
 public:
  // Installs the New Project Wizard into the project commands; adds "Import Project...".
  explicit TMainWizards(TfrmMain& main);
  ~TMainWizards();
  TMainWizards(const TMainWizards&) = delete;
  TMainWizards& operator=(const TMainWizards&) = delete;

  // Shows a modal wizard; its modal result. Tests drive the wizard here instead.
  std::function<int(QDialog& dialog)> ExecDialog;

  // The wizard's project, or nullptr when it was cancelled.
  std::unique_ptr<TProject> RunProjectWizard(bool& editProject);
  // The new project is the active one: its main unit opened, with the skeleton when it is new.
  void ProjectCreated(TProject& project);
  TfrmProjectWizard* ProjectWizard() const { return FProjectWizard.get(); }

  // "Import Project...": the wizard, then the imported project saved at its destination,
  // opened, its libraries chosen and the migration document opened when asked.
  void RunImportWizard();
  // A copy of the project saved as the file, opened as the active project; false when it
  // could not be saved or the active project stayed open.
  bool OpenImportedProject(const TProject& project, const std::string& fileName);
  TfrmImportProject* ImportWizard() const { return FImportWizard.get(); }

 private:
  TfrmMain& FMain;
  std::unique_ptr<TfrmProjectWizard> FProjectWizard;
  std::unique_ptr<TfrmImportProject> FImportWizard;
};

}  // namespace vel::ide
