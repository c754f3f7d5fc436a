/*
 * Asks for a project file and a destination folder, checks both and leaves the copying to
 * TProjectExport. Showing the window fills the project box from the active project. ExportClick
 * checks the texts and calls ExportProject, which settles refusals and the overwrite question
 * before it saves the active project and starts to copy. The window closes with mrOk once the
 * export went through; otherwise it stays open so that the paths can be changed.
 */
#include "ide/projects/ExportProject.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/projects/ProjectExport.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

TfrmExportProject::TfrmExportProject(TExportProjectHooks hooks, QWidget* parent)
    : QDialog(parent), FHooks(std::move(hooks)) {
  setWindowTitle("Export Project");
  edProject = new QLineEdit(this);
  edDestination = new QLineEdit(this);
  auto* browseProject = new QPushButton("...", this);
  auto* browseFolder = new QPushButton("...", this);
  for (QPushButton* b : {browseProject, browseFolder}) b->setFixedWidth(32);
  btnExport = new QPushButton("Export Project", this);
  btnCancel = new QPushButton("Cancel", this);
  btnExport->setDefault(true);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Select project to export:", this), 0, 0, 1, 2);
  grid->addWidget(edProject, 1, 0);
  grid->addWidget(browseProject, 1, 1);
  grid->addWidget(new QLabel("Select destination folder:", this), 2, 0, 1, 2);
  grid->addWidget(edDestination, 3, 0);
  grid->addWidget(browseFolder, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnExport);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  resize(480, 160);

  connect(browseProject, &QPushButton::clicked, this, &TfrmExportProject::BrowseProject);
  connect(browseFolder, &QPushButton::clicked, this, [this] {
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Browse for folder", edDestination->text());
    // An empty result means the folder dialog was cancelled, and the path already in the box
    // stays.
    if (!folder.isEmpty()) edDestination->setText(folder);
  });
  connect(btnExport, &QPushButton::clicked, this, &TfrmExportProject::ExportClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmExportProject::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs whenever the window is shown, so a project path typed earlier is replaced by the active
  // one, or by nothing when the hook is unset. The destination is kept.
  edProject->setText(ToQ(FHooks.ActiveProjectFile ? FHooks.ActiveProjectFile() : std::string()));
  edProject->setCursorPosition(static_cast<int>(edProject->text().size()));
  FFilter = "Velloran Project (*.vrprj)|*.vrprj";
}

void TfrmExportProject::BrowseProject() {
  const std::string active = FHooks.ActiveProjectFile ? FHooks.ActiveProjectFile() : std::string();
  // Starting at the second character drops the dot, which the filter text supplies itself: a
  // project ending in ".vrprj" gives "Project Files(*.vrprj)|*.vrprj".
  const std::string extension = Copy(ExtractFileExt(active), 2, 255);
  FFilter = "Project Files(*." + extension + ")|*." + extension;
  TFileDialogSetup setup;
  setup.Filter = FFilter;
  setup.FileName = FromQ(edProject->text());
  // A cancelled dialog or an empty list leaves the box as it was; of several chosen files the
  // first is taken.
  if (const auto chosen = Dialogs().PromptOpenFiles(setup); chosen && !chosen->FileNames.empty())
    edProject->setText(ToQ(chosen->FileNames.front()));
}

void TfrmExportProject::ExportClick() {
  // The checks and the export work on trimmed copies, so a path made of blanks counts as empty.
  const std::string project = Trim(FromQ(edProject->text()));
  const std::string destination = Trim(FromQ(edDestination->text()));
  if (project.empty() || destination.empty()) {
    Dialogs().ShowError("Invalid path.", "Source/destination path can not be left blank.",
                        "Source/destination path can not be left blank.");
    return;
  }
  if (!FileExists(project)) {
    Dialogs().ShowError("Project does not exists or project name is not valid.",
                        "Please, select a valid project.", "");
    return;
  }
  // True means that nothing was exported, either refused or failed. ExportProject has dealt with
  // the user by then, so the window just stays open.
  if (ExportProject(ResolvePathCase(project), destination)) return;
  // Closing comes before the message, so the window is already hidden while the success message is
  // up.
  done(mrOk);
  Dialogs().ShowInformation(
      "Project successfully exported!",
      "You have successfully exported the project. All files from the project are now copied "
      "to \"" +
          FromQ(edDestination->text()) + "\"",
      "");
}

// A destination inside the project folder is refused, an existing project of the same name is
// overwritten only when the user agrees, and a failed copy is reported and writes nothing more.
bool TfrmExportProject::ExportProject(const std::string& projectFile, const std::string& destination) {
  // A destination inside the project folder would place the copy within the tree being copied.
  // This test and the next question come before any saving, so a refusal leaves the disk
  // untouched.
  if (TProjectExport::IsInsideProjectFolder(projectFile, destination)) {
    Dialogs().ShowError("Invalid destination.", "The destination folder lies inside the project folder.",
                        "Choose a folder outside \"" + ExtractFileDir(projectFile) + "\".");
    return true;
  }
  // The question depends on this one file: other files already in the destination folder do not
  // raise it.
  const std::string copied = TProjectExport::CopiedProjectFile(projectFile, destination);
  if (FileExists(copied) &&
      Dialogs().AskAddRemove(
          "Overwrite project?",
          "The folder \"" + destination + "\" already holds the project \"" + ExtractFileName(copied) + "\".",
          "If you choose \"Yes\", its files will be overwritten by the exported ones. Choose "
          "\"No\" to keep them.") != mrYes)
    return true;
  // Edits still in memory have to reach the disk before the files are copied, or the copy would
  // hold the older state. The hook is called whichever project is being exported.
  if (FHooks.SaveActiveProject) FHooks.SaveActiveProject();
  TProjectExport exporter;
  exporter.SaveProject = FHooks.SaveProject;
  if (exporter.Export(projectFile, destination) == TExportError::None) return false;
  Dialogs().ShowError("Project export failed.", "The project could not be copied to \"" + destination + "\".",
                      "Check that the destination folder can be written and try again.");
  return true;
}

}  // namespace vel::ide
