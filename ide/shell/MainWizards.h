// The main window's wizards: the New Project Wizard that creates the active project and its main
// unit, and the Project Import Wizard over projects of the old format.
#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace vel {
class TProject;
}

namespace vel::ide {

class TfrmMain;
class TfrmProjectWizard;

class TMainWizards {
 public:
  // Installs the New Project Wizard into the project commands.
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

 private:
  TfrmMain& FMain;
  std::unique_ptr<TfrmProjectWizard> FProjectWizard;
};

}  // namespace vel::ide
