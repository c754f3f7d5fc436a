// TfrmExportProject: the modal window "Export Project" that copies a project's folder to another
// folder and makes the copy self-contained.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace vel {
class TProject;
}

namespace vel::ide {

// What the project manager does for the window; an unset one is skipped.
struct TExportProjectHooks {
  std::function<std::string()> ActiveProjectFile;
  std::function<void()> SaveActiveProject;
  std::function<bool(TProject& project)> SaveProject;
};

class TfrmExportProject final : public QDialog {
 public:
  explicit TfrmExportProject(TExportProjectHooks hooks = {}, QWidget* parent = nullptr);

  // Validates the boxes and exports; closes with OK when the export succeeded.
  void ExportClick();
  // Saves the active project, copies and rewrites; true when the export failed.
  bool ExportProject(const std::string& projectFile, const std::string& destination);

  QLineEdit* edProject = nullptr;
  QLineEdit* edDestination = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BrowseProject();

  TExportProjectHooks FHooks;
  std::string FFilter = "Velloran Project (*.vrprj)|*.vrprj";
};

}  // namespace vel::ide
