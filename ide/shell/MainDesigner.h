// The main window's side of the display designer: projects with a designer part opened, created,
// saved and regenerated through the designer's command chain, the designer's panel in front of
// the editors, and the generate commands of the "Project" menu.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QStackedWidget;
class QWidget;

namespace vel {
class TProject;
}

namespace vel::designer {
class TProjectVistel;
}

namespace vel::ide {

class TDesignerEditors;
class TfrmEditor;
class TfrmMain;
class TMainFiles;
class TMainProjects;
struct TProjectWizardHooks;

// The output language the designer's generators are asked for: `_lngPascal`.
inline constexpr int32_t DesignerLanguagePascal = 2;

class TMainDesigner final : public QObject {
 public:
  // Takes the project manager's designer hooks and the designer commands of the menus; puts the
  // designer's panel beside the editors in the main window's central stack.
  TMainDesigner(TfrmMain& main, TMainFiles& files, TMainProjects& projects, QStackedWidget& central);
  ~TMainDesigner() override;
  TMainDesigner(const TMainDesigner&) = delete;
  TMainDesigner& operator=(const TMainDesigner&) = delete;

  // The designer's active project: the active project when it has a designer part.
  designer::TProjectVistel* ActiveDesignerProject() const;
  static bool IsDesignerProject(const TProject& project);

  // The panel the designer's main window fills; in front of the editors while shown.
  QWidget* DesignerPanel() const { return FPanel; }
  bool DesignerShown() const;
  void ShowDesigner();
  void HideDesigner();

  // Regenerates the designer's sources of the active designer project; the messages window shows
  // what the generation reported. False when it did not generate (a build then stops there).
  // Only `announce` lets a generation outside a build show "Code generated".
  bool GenerateDesignerCode(bool build, bool clearMessages, bool announce = true);
  // The designer writes the designer file's text into the project.
  void RequestDesignerFileGeneration();
  // Every modified editor and the active project (with its designer file's text) saved;
  // false when a save failed.
  bool SaveActiveProjectAll();
  void GenerateForAllProjects(bool build);
  // The designer project became active: its designer file read and sent to the designer.
  void OpenDesignerProject(designer::TProjectVistel& project);
  void RegisterMainController();
  // The wizard made a designer project the active one.
  void NewDesignerProject(designer::TProjectVistel& project);
  // Opens the project of a designer file, or imports an old one.
  void OpenVistelFile(const std::string& fileName);
  // Starts converting an old designer file (no file: the import chooses one); without a folder
  // every open project is closed first.
  void ImportOldDesignerProject(const std::string& designerFile, bool ask, const std::string& folder);
  // Only for a project without sources: its generated files and its designer file joined to it,
  // the generated ones also opened when `open`.
  void AddDesignerFilesToProject(designer::TProjectVistel& project, bool open);
  // An open project lists the editor's file among its open files.
  bool IsEditorFileInProject(const TfrmEditor& editor) const;

  // The Edit Project dialog accepted the designer's settings: the palette follows the board, and
  // the code is generated again when the settings changed.
  void EditProjectAccepted(bool regenerate);

  // What the New Project Wizard needs of the designer.
  void AddWizardHooks(TProjectWizardHooks& hooks) const;
  // A designer project read from its project file; nullptr when it cannot be read.
  std::unique_ptr<TProject> LoadDesignerProject(const std::string& fileName) const;

  // Set for the whole of a generation; the build and project commands wait for it.
  bool GeneratingDesignerCode = false;
  // Set for the same span, cleared before the closing lines: the editor hooks see a generation.
  bool Generating = false;
  // Set while the designer converts an old project.
  bool DesignerImport = false;
  // Set while every project of the group is generated: the merge asks nothing.
  bool BatchGeneration = false;
  // The build of the active project (`DoBuild` with its flags off); set by the main window.
  std::function<int()> Build;

  TDesignerEditors& Editors() const { return *FEditors; }

 private:
  void ShowSourceSide();
  void CreateActions();
  // The compare-list controller with the environment it asks: messages, Build All, the View
  // action, the designer in front.
  void InstallCompareList();
  void SendDevicesAndSchemes();
  void ProjectActivated(TProject* project);
  void ProjectClosing(TProject& project);

  TfrmMain& FMain;
  TMainFiles& FFiles;
  TMainProjects& FProjects;
  QStackedWidget& FCentral;
  QWidget* FPanel = nullptr;  // child of the central stack
  std::unique_ptr<TDesignerEditors> FEditors;
};

}  // namespace vel::ide
