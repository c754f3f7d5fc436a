/*
 * Runs the import of a designer file into a compiler project, from choosing the files to opening
 * the result. The dialog does not decide anything itself: its widgets call callbacks, which the
 * controller turns into commands. The controller's handlers store the file names in the model,
 * check them and notify the model's observers under the same command name, and the dialog's
 * Refresh turns that answer into colours, enabled buttons or a closed window. The model must
 * therefore have the dialog attached and the callbacks bound before the first command, which the
 * controller's constructor does.
 */
#include "designer/import/ImportController.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "designer/commands/CommandNames.h"
#include "designer/core/DesignerControllers.h"
#include "ide/common/Dialogs.h"
#include "ide/common/Utils.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Import sets this and the controller's destructor is the one place that clears it, so it stays
// true after Import returns, whether the import succeeded or not.
bool Importing = false;

constexpr const char* ImportTitle = "Import Vistel Project";

// The error_code overload reports an unreadable path as false instead of throwing, which matters
// because this runs on half-typed names. A folder gives false as well.
bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

QPushButton* BrowseButton(QWidget* parent) {
  auto* button = new QPushButton("...", parent);
  button->setFixedWidth(32);
  return button;
}

}  // namespace

bool ImportingVistelProject() {
  return Importing;
}

// Builds two panels in one layout, the input panel and the progress panel, and connects the
// signals last. The callbacks are unset at this point, so each handler tests its callback before
// calling it.
TfrmImportVistelProject::TfrmImportVistelProject(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Import Project");
  setObjectName("frmImportVistelProject");
  FImportVistelProjectPanel = new QWidget(this);
  FVistelFileEdit = new QLineEdit(FImportVistelProjectPanel);
  FVistelFileEdit->setObjectName("VistelFileEdit");
  QPushButton* vistelBrowse = BrowseButton(FImportVistelProjectPanel);
  FCompilerProjectRow = new QWidget(FImportVistelProjectPanel);
  FCompilerProjectFileEdit = new QLineEdit(FCompilerProjectRow);
  FCompilerProjectFileEdit->setObjectName("CompilerProjectFileEdit");
  FCompilerProjectBrowse = BrowseButton(FCompilerProjectRow);
  FImportProjectBtn = new QPushButton("Import Project", FImportVistelProjectPanel);
  FImportProjectBtn->setObjectName("ImportProjectBtn");
  FImportProjectBtn->setDefault(true);
  FCancelBtn = new QPushButton("Cancel", FImportVistelProjectPanel);
  FCancelBtn->setObjectName("CancelBtn");
  FProgressPanel = new QWidget(this);
  auto* progress = new QVBoxLayout(FProgressPanel);
  progress->addWidget(new QLabel("Please wait. This may take a while...", FProgressPanel));

  auto* vistelRow = new QHBoxLayout;
  vistelRow->addWidget(FVistelFileEdit);
  vistelRow->addWidget(vistelBrowse);
  auto* projectRow = new QHBoxLayout(FCompilerProjectRow);
  projectRow->setContentsMargins(0, 0, 0, 0);
  projectRow->addWidget(new QLabel("Compiler project:", FCompilerProjectRow));
  projectRow->addWidget(FCompilerProjectFileEdit);
  projectRow->addWidget(FCompilerProjectBrowse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FImportProjectBtn);
  buttons->addWidget(FCancelBtn);
  auto* panel = new QVBoxLayout(FImportVistelProjectPanel);
  panel->addWidget(new QLabel("Vistel file:", FImportVistelProjectPanel));
  panel->addLayout(vistelRow);
  panel->addWidget(FCompilerProjectRow);
  panel->addStretch();
  panel->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FImportVistelProjectPanel);
  layout->addWidget(FProgressPanel);
  FProgressPanel->hide();
  // The compiler project row appears only after a search for the project has failed; until then
  // the dialog keeps its lower height of 122.
  FCompilerProjectRow->hide();
  resize(520, 122);

  connect(vistelBrowse, &QPushButton::clicked, this, [this] {
    ide::TFileDialogSetup setup;
    setup.Filter = "Vistel File (*.vistel)|*.vistel";
    // A cancelled prompt leaves the edit as it was. A chosen name goes through setText, which
    // raises textChanged, so it is checked just like a typed one.
    if (const auto chosen = ide::Dialogs().PromptOpenFiles(setup); chosen && !chosen->FileNames.empty())
      FVistelFileEdit->setText(QString::fromStdString(chosen->FileNames.front()));
  });
  connect(FVistelFileEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (OnVistelFileChanged) OnVistelFileChanged(text.toStdString());
  });
  connect(FCompilerProjectFileEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (OnProjectFileChanged) OnProjectFileChanged(text.toStdString());
  });
  connect(FCompilerProjectBrowse, &QPushButton::clicked, this, [this] {
    if (OnProjectFileButtonClicked) OnProjectFileButtonClicked();
  });
  connect(FImportProjectBtn, &QPushButton::clicked, this, [this] { ImportProjectBtnClick(); });
  connect(FCancelBtn, &QPushButton::clicked, this, [this] {
    if (OnCancelClicked) OnCancelClicked();
  });
}

void TfrmImportVistelProject::showEvent(QShowEvent* event) {
  // Called before the base class so that the progress panel and the import button are set right by
  // the time the dialog handles its own showing.
  if (OnFormShow) OnFormShow();
  QDialog::showEvent(event);
}

void TfrmImportVistelProject::SetValid(QLineEdit* edit, bool valid) {
  // An empty style sheet takes the red away and returns the edit to its inherited look.
  edit->setStyleSheet(valid ? QString() : QString("color: red"));
}

// The cursor and the panel come first because the import runs inside OnImportClicked and returns
// only when it has ended. Qt stacks override cursors, so this one needs exactly one restore, which
// Refresh does when the import's end is reported.
void TfrmImportVistelProject::ImportProjectBtnClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FProgressPanel->show();
  if (OnImportClicked) OnImportClicked();
}

// Takes the controller's answers, told apart by command name. For the checks the integer parameter
// is the verdict, with 0 meaning not valid or not found.
void TfrmImportVistelProject::Refresh(const TCommand& command) {
  const std::string_view name = command.Name();
  if (name == cmdImportOldVistelProject) {
    if (command.GetStrParam().empty()) {
      // Blocks until the dialog is accepted or rejected. With a file name given, the other branch
      // imports at once and never shows the dialog.
      exec();
    } else {
      // Must come before the click: the textChanged it raises makes the controller store the file
      // name and look for the compiler project, and Import reads both from the model.
      FVistelFileEdit->setText(QString::fromStdString(command.GetStrParam()));
      ImportProjectBtnClick();
    }
  } else if (name == cmdInputVistelFileNameHasChanged) {
    SetValid(FVistelFileEdit, command.GetIntParam() != 0);
  } else if (name == cmdRequestForCompilerProjectFile) {
    const bool found = command.GetIntParam() != 0;
    // When no project is found the row appears, the height grows to 180 and the import button
    // stays off until a valid project is entered in that row.
    FCompilerProjectRow->setVisible(!found);
    FImportProjectBtn->setEnabled(found);
    resize(width(), found ? 122 : 180);
  } else if (name == cmdInputProjectNameHasChanged) {
    const bool valid = command.GetIntParam() != 0;
    SetValid(FCompilerProjectFileEdit, valid);
    FImportProjectBtn->setEnabled(valid);
  } else if (name == cmdInputProjectNameButtonClicked) {
    ide::TFileDialogSetup setup;
    setup.Filter = "Velloran Project (*.vrprj)|*.vrprj";
    if (const auto chosen = ide::Dialogs().PromptOpenFiles(setup); chosen && !chosen->FileNames.empty())
      FCompilerProjectFileEdit->setText(QString::fromStdString(chosen->FileNames.front()));
  } else if (name == cmdImportFormShow) {
    FProgressPanel->hide();
    // With no file chosen yet there is nothing to import; the button comes back through the
    // project search that a new file name starts.
    if (FVistelFileEdit->text().isEmpty()) FImportProjectBtn->setEnabled(false);
  } else if (name == cmdImportCancelButtonClicked) {
    reject();
  } else if (name == cmdImportProjectButtonClicked) {
    // The import has ended: 1 closes the dialog with OK, 0 leaves it open.
    FProgressPanel->hide();
    // Matches the override set in ImportProjectBtnClick and is done for a failed import too, so
    // that the user can correct the names and try again.
    QApplication::restoreOverrideCursor();
    if (command.GetIntParam() != 0) {
      // An import started with a file name never showed the dialog, so there is no window to close
      // and just the result is set for whoever reads it.
      if (isVisible())
        accept();
      else
        setResult(QDialog::Accepted);
    }
  }
}

TImportVistelProjectController::TImportVistelProjectController()
    : FModel(std::make_unique<TImportVistelProjectModel>()), FForm(new TfrmImportVistelProject) {
  FModel->Attach(FForm.data());
  BindForm();
}

// The form goes while the model still exists, since members are destroyed after this body. If the
// form has already been deleted, the QPointer is null and the delete does nothing.
TImportVistelProjectController::~TImportVistelProjectController() {
  Importing = false;
  delete FForm.data();
}

// The callbacks capture this controller, which is sound because the form is deleted in the
// controller's own destructor.
void TImportVistelProjectController::BindForm() {
  FForm->OnVistelFileChanged = [this](const std::string& text) {
    SendStringCommand(cmdInputVistelFileNameHasChanged, text);
  };
  FForm->OnProjectFileChanged = [this](const std::string& text) {
    SendStringCommand(cmdInputProjectNameHasChanged, text);
  };
  FForm->OnProjectFileButtonClicked = [this] {
    SendObjectCommand(cmdInputProjectNameButtonClicked, static_cast<QObject*>(FForm.data()));
  };
  FForm->OnImportClicked = [this] { SendStringCommand(cmdImportProjectButtonClicked, FModel->VistelFile); };
  FForm->OnCancelClicked = [this] {
    SendObjectCommand(cmdImportCancelButtonClicked, static_cast<QObject*>(FForm.data()));
  };
  FForm->OnFormShow = [this] { SendObjectCommand(cmdImportFormShow, static_cast<QObject*>(FForm.data())); };
}

void TImportVistelProjectController::HandleStringCommand(std::string_view name, const std::string& text) {
  // Answers under the name of the command being handled, so Refresh can use the same constants for
  // requests and replies.
  const auto notify = [this, name](int32_t value, std::string str = {}) {
    FModel->Notify(TCommand(std::string(name), value, {}, std::move(str)));
  };
  if (name == cmdImportOldVistelProject) {
    notify(0, text);
  } else if (name == cmdInputVistelFileNameHasChanged) {
    // "design.vistel=folder": the backup goes beside the folder.
    const std::size_t eq = text.find('=');
    FModel->VistelFile = text.substr(0, eq);
    FModel->DestinationFolder = eq == std::string::npos ? std::string() : text.substr(eq + 1);
    notify(IsFile(FModel->VistelFile) && SameText(ExtractFileExt(FModel->VistelFile), ".vistel") ? 1 : 0);
    // The search follows whatever the check gave, so ProjectFile and the state of the import
    // button keep up with each change of the file name.
    SendStringCommand(cmdRequestForCompilerProjectFile, FModel->VistelFile);
  } else if (name == cmdRequestForCompilerProjectFile) {
    // An empty result means not found. It also replaces a project entered by hand earlier, because
    // that one belonged to the previous file name.
    FModel->ProjectFile = FindCompilerProject(text, ide::GetProductTitle());
    notify(FModel->ProjectFile.empty() ? 0 : 1, FModel->ProjectFile);
  } else if (name == cmdInputProjectNameHasChanged) {
    FModel->ProjectFile = text;
    notify(IsFile(text) && ExtractFileExt(text) == ".vrprj" ? 1 : 0);
  } else if (name == cmdImportProjectButtonClicked) {
    Import();
  }
}

// These commands change nothing in the model; they are passed on by name for the form to act on,
// and the object that came with them is not used.
void TImportVistelProjectController::HandleObjectCommand(std::string_view name, const TObjParam&) {
  if (name == cmdInputProjectNameButtonClicked || name == cmdImportFormShow ||
      name == cmdImportCancelButtonClicked)
    FModel->Notify(TCommand(std::string(name)));
}

void TImportVistelProjectController::HandleIntegerCommand(std::string_view name, int32_t value) {
  if (name == cmdUpdateControlsStyleAndColors) FModel->Notify(TCommand(std::string(name), value));
}

// Works from the model's three names, not from the command's text. The flag is raised before any
// file is touched, and the steps after the import depend on their order: message, notification,
// then opening the project.
void TImportVistelProjectController::Import() {
  Importing = true;
  // Fourteen digits from year down to second, so names built with it sort by time.
  const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString();
  const TImportResult result =
      ImportProject({FModel->ProjectFile, FModel->VistelFile, FModel->DestinationFolder}, stamp, OnReport);
  FBackupFolder = result.BackupFolder;
  using TKind = TImportResult::TKind;
  if (result.Kind == TKind::AlreadyCurrent) ide::Dialogs().ShowInformation(ImportTitle, result.Message, "");
  if (result.Kind == TKind::Failed) ide::Dialogs().ShowError(ImportTitle, result.Message, "");
  // A project that is already current counts as success: the user is told so, and it is still
  // opened.
  const bool done = result.Kind == TKind::Imported || result.Kind == TKind::AlreadyCurrent;
  // Sent on failure too, since this is what restores the cursor and hides the progress panel. It
  // comes before OnOpenProject so that the dialog has been closed when the project opens.
  FModel->Notify(TCommand(std::string(cmdImportProjectButtonClicked), done ? 1 : 0));
  if (done && OnOpenProject) OnOpenProject(FModel->ProjectFile);
}

// Registers a function rather than an object: each call builds a new controller with its own model
// and form, owned by the caller through the unique_ptr.
void InstallImportController() {
  SetDesignerControllerFactory(TDesignerControllerKind::Import,
                               [] { return std::make_unique<TImportVistelProjectController>(); });
}

}  // namespace vel::designer
