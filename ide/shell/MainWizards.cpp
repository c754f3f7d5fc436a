/*
 * Connects two wizards to the main window. The New Project Wizard is reached through hooks in the
 * project commands: RunProjectWizard hands the finished project back, and ProjectCreated later
 * fills in its first files. The import runs from its own action, saves a converted copy to disk
 * and then opens that file like an existing project. Both wizard windows are created on first use
 * and kept, so they must be prepared again before each run.
 */
#include "ide/shell/MainWizards.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <filesystem>

#include "compiler/frontend/project/Project.h"
#include "designer/project/ProjectVistel.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/ImportProject.h"
#include "ide/projects/LibraryManager.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainDesigner.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"
#include "platform/FileNames.h"

namespace vel::ide {

TMainWizards::TMainWizards(TfrmMain& main) : FMain(main) {
  ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  hooks.NewProjectWizard = [this](bool& editProject) { return RunProjectWizard(editProject); };
  hooks.NewProjectCreated = [this](TProject& project) { ProjectCreated(project); };
  QAction* import = FMain.Actions().Add("actImportProject", "Import Project...",
                                        [&main](QAction& a) { a.setEnabled(!main.Building); });
  import->setShortcut(Qt::CTRL | Qt::Key_I);
  // This class is no QObject, so the action itself serves as the context of the connection.
  QObject::connect(import, &QAction::triggered, import, [this] { RunImportWizard(); });
}

// The hooks hold this object's address, so they are emptied before it goes; the project commands
// must still exist at this point.
TMainWizards::~TMainWizards() {
  TProjectWindowHooks& hooks = FMain.Projects().Hooks;
  hooks.NewProjectWizard = nullptr;
  hooks.NewProjectCreated = nullptr;
}

std::unique_ptr<TProject> TMainWizards::RunProjectWizard(bool& editProject) {
  TMainProjects& projects = FMain.Projects();
  if (!FProjectWizard) {
    // The start folder comes from the most recent project at the moment the wizard is first
    // created; later runs keep it. Without a recent project it is empty.
    const std::vector<std::string>& recent = projects.MRUProjects().Items();
    TProjectWizardHooks hooks;
    hooks.IsProjectOpen = [&projects](const std::string& file) {
      return projects.ProjectManager().IsProjectOpen(file);
    };
    hooks.CloseActiveProject = [&projects] { projects.CloseActiveProject(); };
    FMain.Designer().AddWizardHooks(hooks);
    FProjectWizard = std::make_unique<TfrmProjectWizard>(
        FMain.ExeFolder(), recent.empty() ? std::string() : ExtractFilePath(recent.front()), std::move(hooks),
        &FMain);
  }
  // Read again for each run, because the wizard outlives a single run while the list in the
  // settings may change.
  std::vector<std::string> devices;
  const QComboBox& box = *projects.Settings().cbDeviceName;
  for (int i = 0; i < box.count(); ++i) devices.push_back(FromQ(box.itemText(i)));
  FProjectWizard->Prepare(devices);
  // Timer2 rests while the modal dialog runs its own event loop.
  FMain.SetTimer2Enabled(false);
  const int result = ExecDialog(*FProjectWizard);
  FMain.SetTimer2Enabled(true);
  // Set after a cancelled run too, so the caller must look at the returned project first.
  editProject = FProjectWizard->OpenEditPrj_ChB->isChecked();
  if (result != QDialog::Accepted) return nullptr;
  return FProjectWizard->TakeProject();
}

void TMainWizards::ProjectCreated(TProject& project) {
  // Designer projects get their files from the designer, so the main unit below is made for the
  // other projects only.
  if (auto* designer = dynamic_cast<designer::TProjectVistel*>(&project)) {
    FMain.Designer().AddDesignerFilesToProject(*designer, true);
    FMain.Designer().NewDesignerProject(*designer);
    return;
  }
  TMainFiles& files = FMain.Files();
  // For a project file named "Blink" the unit is "Blink.vrsc", and the skeleton receives the name
  // "Blink". A unit already on disk is opened as it is, never overwritten by the skeleton.
  const std::string mainUnit = ChangeFileExt(project.ProjectFileName, ".vrsc");
  if (FileExists(mainUnit)) {
    files.OpenFile(mainUnit);
    return;
  }
  TfrmEditor* editor = files.CreateEditor(mainUnit, false, 0);  // named already: saved without a question
  if (editor == nullptr) return;
  editor->ReplaceText(MainUnitSkeleton(std::filesystem::path(mainUnit).stem().string()));
}

void TMainWizards::RunImportWizard() {
  if (!FImportWizard) FImportWizard = std::make_unique<TfrmImportProject>(FMain.ExeFolder(), &FMain);
  FImportWizard->Prepare();
  if (ExecDialog(*FImportWizard) != QDialog::Accepted) return;
  const std::unique_ptr<TProject> project = FImportWizard->TakeProject();
  if (!project || !OpenImportedProject(*project, FImportWizard->DestinationFile())) return;
  // From here on the imported project is the active one, so the library choice must not move ahead
  // of the opening.
  TfrmLibraryManager& libraries = FMain.Projects().LibraryManager();
  if (FImportWizard->rbIncludeAll->isChecked())
    libraries.CheckAllLibraries(false);
  else
    libraries.UncheckAllLibraries(false);
  if (FImportWizard->chbOpenMigration->isChecked())
    if (QAction* migration = FMain.Actions().Find("actMigrationDocument")) migration->trigger();
}

bool TMainWizards::OpenImportedProject(const TProject& project, const std::string& fileName) {
  TStringList failedCopies;
  // The copy is saved before the active project is closed, so a failed save leaves the user's open
  // project as it was.
  const std::unique_ptr<TProject> copy = project.SaveAsCopy(fileName, FMain.ExeFolder(), failedCopies);
  if (!copy || !copy->SaveToFile(fileName)) {
    Dialogs().ShowError("File save error.", "Could not save file: \"" + fileName + "\"", "");
    return false;
  }
  TMainProjects& projects = FMain.Projects();
  // A result other than 0 means the active project stayed open. The import then stops, but the
  // file saved above remains on disk.
  if (projects.ProjectManager().ActiveProject() != nullptr && projects.CloseActiveProject() != 0)
    return false;
  if (projects.OpenProject(fileName) != 0) return false;
  // The dump is taken from the copy in memory, once the project read from the file is open.
  projects.LoadEepromDump(*copy);
  return true;
}

}  // namespace vel::ide
