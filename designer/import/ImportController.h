// The "Import Project" dialog with its controller and model: the designer file and its compiler
// project are chosen, checked and handed to ImportProject.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "designer/commands/Controller.h"
#include "designer/commands/Observable.h"
#include "designer/import/ProjectImport.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vel::designer {

// The files of the import under way; the dialog observes it.
class TImportVistelProjectModel final : public TObservable {
 public:
  std::string ProjectFile;
  std::string VistelFile;
  std::string DestinationFolder;  // the backup goes beside it; may be empty
};

class TfrmImportVistelProject final : public QDialog, public IObserver {
 public:
  explicit TfrmImportVistelProject(QWidget* parent = nullptr);

  // Set by the controller: each sends its command.
  std::function<void(const std::string&)> OnVistelFileChanged;
  std::function<void(const std::string&)> OnProjectFileChanged;
  std::function<void()> OnProjectFileButtonClicked;
  std::function<void()> OnImportClicked;
  std::function<void()> OnCancelClicked;
  std::function<void()> OnFormShow;

  void Refresh(const TCommand& command) override;
  // The Import Project button's action: hourglass, progress panel, then the import.
  void ImportProjectBtnClick();

  QLineEdit* VistelFileEdit() const { return FVistelFileEdit; }
  QLineEdit* CompilerProjectFileEdit() const { return FCompilerProjectFileEdit; }
  QPushButton* ImportProjectBtn() const { return FImportProjectBtn; }
  QWidget* ProgressPanel() const { return FProgressPanel; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static void SetValid(QLineEdit* edit, bool valid);

  QWidget* FImportVistelProjectPanel = nullptr;
  QLineEdit* FVistelFileEdit = nullptr;
  QLineEdit* FCompilerProjectFileEdit = nullptr;
  QPushButton* FCompilerProjectBrowse = nullptr;
  QWidget* FCompilerProjectRow = nullptr;
  QPushButton* FImportProjectBtn = nullptr;
  QPushButton* FCancelBtn = nullptr;
  QWidget* FProgressPanel = nullptr;
};

class TImportVistelProjectController final : public TController {
 public:
  TImportVistelProjectController();
  // Clears the importing flag.
  ~TImportVistelProjectController() override;

  TImportVistelProjectModel& Model() const { return *FModel; }
  TfrmImportVistelProject* Form() const { return FForm; }
  const std::string& BackupFolder() const { return FBackupFolder; }

  // The messages window's record of the backup.
  std::function<void(const std::string& record)> OnReport;
  // Opens the imported project (with the importing flag set).
  std::function<void(const std::string& projectFile)> OnOpenProject;

 protected:
  void HandleStringCommand(std::string_view name, const std::string& text) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleIntegerCommand(std::string_view name, int32_t value) override;

 private:
  void BindForm();
  void Import();

  std::unique_ptr<TImportVistelProjectModel> FModel;
  QPointer<TfrmImportVistelProject> FForm;
  std::string FBackupFolder;
};

// True while an import runs and until its controller is freed.
bool ImportingVistelProject();

// Installs the controller's factory in the designer's controller set.
void InstallImportController();

}  // namespace vel::designer
