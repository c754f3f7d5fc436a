/*
 * Connects the visual designer to the IDE: it holds the designer's panel in the central stack,
 * switches between it and the source editors, and generates code from the design. The constructor
 * hangs callbacks into the project manager, the build, the file openers and the editors, and most
 * later work starts from one of these or from an action. Designer controllers are created and
 * freed as projects change, and talk to this class through commands sent along ControlCenter. The
 * DesignModified flag ties the parts together: it tells hiding, saving and building whether the
 * code has to be generated again.
 */
#include "ide/shell/MainDesigner.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/GeneratorRegistry.h"
#include "designer/codegen/ProjectUtilities.h"
#include "designer/comparelist/CompareListController.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/SettingsController.h"
#include "designer/core/SettingsModel.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/import/ProjectImport.h"
#include "designer/main/DesignerHost.h"
#include "designer/main/EditorController.h"
#include "designer/main/EditorModel.h"
#include "designer/main/MainController.h"
#include "designer/main/VistelMain.h"
#include "designer/options/VistelOptionsController.h"
#include "designer/palette/DgrObjects.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "ide/build/BuildController.h"
#include "ide/build/BuildStatus.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/projects/LibraryManager.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/projects/ProjectWizard.h"
#include "ide/shell/DesignerEditors.h"
#include "ide/shell/MainEditProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainBuildAll.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMenus.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainPrinting.h"
#include "ide/shell/MainProjects.h"
#include "ide/shell/MainSettings.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel::ide {

using designer::ControlCenter;
using designer::TEditorType;
using designer::TProjectVistel;

namespace {

// A line of the messages window about a designer project.
std::string DesignerRecord(int number, const TProject& project, const std::string& text) {
  // Tab-separated fields behind two blanks: number 122 with the text "done" gives "  122", "0",
  // the project file and "done".
  return "  " + std::to_string(number) + "\t0\t" + project.ProjectFileName + "\t" + text;
}

// The messages window's numbers of a generation report's errors and warnings, in the compiler's
// bands of error and warning messages.
constexpr int GenerationErrorNumber = 300;
constexpr int GenerationWarningNumber = 1500;

// The report's entries and, with an error, the line saying the generation failed.
std::vector<std::string> ReportRecords(const designer::TGenerationReport& report, const TProject& project) {
  // One error and one warning give three lines, numbered 300, 1500 and 122; a report with warnings
  // only gets no closing line.
  std::vector<std::string> records;
  for (const designer::TReportEntry& entry : report.Entries())
    records.push_back(DesignerRecord(
        entry.Kind == designer::TReportKind::rkError ? GenerationErrorNumber : GenerationWarningNumber,
        project, entry.Text));
  if (report.HasErrors()) records.push_back(DesignerRecord(122, project, "Vistel Code Generation failed"));
  return records;
}

// The designer's file kinds that a new designer project lists, in the order they are added.
struct TDesignerFile {
  TEditorType Kind;
  std::string TProjectVistel::*Name;
};
// Each kind is paired with a pointer to the member holding its file name, so one loop can add all
// the files. The order of the rows is the order in the project.
constexpr TDesignerFile DesignerFileOrder[] = {
    {TEditorType::_etMain, &TProjectVistel::MainFile},
    {TEditorType::_etEvents, &TProjectVistel::EventsFile},
    {TEditorType::_etDriver, &TProjectVistel::DriverFile},
    {TEditorType::_etResources, &TProjectVistel::ResourcesFile},
    {TEditorType::_etTypes, &TProjectVistel::TypesFile},
    {TEditorType::_etObjects, &TProjectVistel::ObjectsFile},
};

bool IsEveBoard(const TProjectVistel& project) {
  return project.Board().IsEveDisplay();
}

// The palette offers the widgets of the board's display controller.
void RegisterBoardWidgets(const TProjectVistel& project) {
  // A board without a display controller registers under an empty name. The board must be loaded
  // before this call, as the palette follows it.
  const designer::TBoard& board = project.Board();
  designer::RegisterDgrObjects(board.DisplayController != nullptr ? board.DisplayController->Name
                                                                  : std::string());
}

// The designer setting "ShowCodeGeneratedMsg", from the settings controller while it exists.
bool ShowCodeGeneratedMessage(const std::string& exeFolder) {
  using designer::TDesignerControllerKind;
  // The cast of a missing controller gives null, and then the setting is read from the file. The
  // controller comes first because it may hold a value newer than the one saved.
  if (auto* settings = dynamic_cast<designer::TSettingsController*>(
          designer::DesignerController(TDesignerControllerKind::Settings)))
    return settings->Model().GetShowCodeGeneratedMsg();
  return designer::TSettingsModel(exeFolder + "settings.ini").GetShowCodeGeneratedMsg();
}

}  // namespace

// Only the wiring is done here. The factories, generators and screen classes are installed before
// the project manager's callbacks, since activating a designer project creates controllers at
// once.
TMainDesigner::TMainDesigner(TfrmMain& main, TMainFiles& files, TMainProjects& projects,
                             QStackedWidget& central)
    : FMain(main), FFiles(files), FProjects(projects), FCentral(central) {
  FPanel = new QWidget;
  FPanel->setObjectName("pnlDesigner");
  FCentral.addWidget(FPanel);
  FEditors = std::make_unique<TDesignerEditors>(
      files, [this] { return ActiveDesignerProject(); }, [this] { HideDesigner(); });
  FEditors->IsEditorFileInProject = [this](const TfrmEditor& editor) {
    return IsEditorFileInProject(editor);
  };
  FEditors->LibrariesChanged = [this](const TProject& project) {
    FProjects.LibraryManager().UpdateLibraryManager(project);
  };

  // The boards and controller catalogues beside the program, also for a project opened at start.
  designer::SetBoardDefinitionFolder(main.ExeFolder() + "Board Defs/");
  // Patterns the user makes while the program's folder cannot be written.
  designer::SetUserBoardDefinitionFolder(
      FromQ(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) + "/Board Defs/");
  // A designer file read before any screen was made names the screen classes.
  designer::RegisterScreenClasses();
  designer::InstallDesignerControllerFactories();
  designer::InstallTftCodeGenerator();
  designer::InstallFt800CodeGenerator();
  designer::InstallVistelOptionsController(main.ExeFolder(), &main.EditProject().Form(),
                                           [this](bool regenerate) { EditProjectAccepted(regenerate); });
  designer::SetEditorContainerSource([this] { return FEditors.get(); });
  main.FileOpeners().Register(".vistel", [this](const std::string& fileName) { OpenVistelFile(fileName); });
  InstallCompareList();
  // A designer project builds only from a design its generator accepts, with the units it makes.
  // The build compiles the design as it is now, with the libraries its generated code needs.
  main.Build().PrepareDesign = [this](TProject& project) {
    // Returning false stops the build. Only the active project has its design loaded, so any other
    // project passes unchanged.
    TProjectVistel* active = ActiveDesignerProject();
    if (&project != active) return true;
    if (active->DesignModified) {
      // The first argument marks the generation as part of a build, which also suppresses the
      // dialog. Clearing DesignModified afterwards keeps HideDesigner below from generating the
      // same code a second time.
      if (!GenerateDesignerCode(true, false)) return false;
      active->SetDesignModified(false);
    }
    HideDesigner();
    TfrmLibraryManager& libraries = FProjects.LibraryManager();
    // The library list is brought up to date after generation, because the new code decides which
    // libraries are needed, and is then applied to the project.
    libraries.UpdateLibraryManager(project);
    libraries.ApplyToProject(&project);
    return true;
  };
  main.Build().BuildRefusal = [this](const TProject& project) {
    // An empty list lets the build go on. The active project's design is checked in full; another
    // designer project has no loaded design, so only the presence of a generator is tested.
    const auto* vistel = dynamic_cast<const TProjectVistel*>(&project);
    if (vistel == nullptr) return std::vector<std::string>();
    if (vistel == ActiveDesignerProject()) {
      designer::TGenerationReport report;
      designer::CheckActiveDesign(report);
      if (report.HasErrors()) return ReportRecords(report, project);
    }
    const std::string missing = designer::MissingGeneratorMessage(*vistel);
    if (missing.empty()) return std::vector<std::string>();
    return std::vector<std::string>{DesignerRecord(122, project, missing)};
  };
  TfrmProjectManager& manager = projects.ProjectManager();
  designer::SetActiveProjectSource([&manager] { return manager.ActiveProject(); });
  manager.Designer.HasDesignerPart = [](const TProject& project) { return IsDesignerProject(project); };
  // From here on a change of project reaches the designer: Activated loads or frees it, and
  // Closing clears it while the project object still exists.
  manager.Designer.Activated = [this](TProject* project) { ProjectActivated(project); };
  manager.Designer.Closing = [this](TProject& project) { ProjectClosing(project); };
  // A modified design is saved with its project before another project takes the designer over.
  manager.Designer.Leaving = [this](TProject& project) {
    if (&project == ActiveDesignerProject() && project.Modified) FProjects.RefreshLibraryManager(project);
  };
  // Every save of the active designer project writes the screens as they are now.
  manager.Designer.Saving = [this](TProject& project) {
    if (&project == ActiveDesignerProject()) RequestDesignerFileGeneration();
  };
  projects.Hooks.LoadDesignerProject = [this](const std::string& fileName) {
    return LoadDesignerProject(fileName);
  };
  projects.Hooks.SaveChangedDesignCode = [this](TProject& project) {
    TProjectVistel* active = ActiveDesignerProject();
    // Nothing to generate counts as success. When generation fails, DesignModified stays set and
    // the files are saved anyway, so the result tells only whether saving worked.
    if (&project != active || !active->DesignModified) return true;
    if (GenerateDesignerCode(false, true, false)) active->SetDesignModified(false);
    return SaveActiveProjectAll();
  };
  projects.Hooks.DesignerProjectOpened = [this](TProject& project) {
    if (auto* vistel = dynamic_cast<TProjectVistel*>(&project)) AddDesignerFilesToProject(*vistel, false);
  };

  // Editors of generated files keep their kind; their texts and routines go to the designer.
  auto previous = std::move(files.OnEditorOpened);
  files.OnEditorOpened = [this, previous = std::move(previous)](TfrmEditor& editor) {
    if (previous) previous(editor);
    const TProjectVistel* project = ActiveDesignerProject();
    if (project == nullptr) return;
    // Zero stands for an editor without a kind; a kind already set, for instance by the code that
    // created the editor, is kept.
    if (editor.GeneratedFileKind == 0) {
      const int32_t kind = TProjectVistel::GetEditorType(*project, editor.FileName);
      if (kind > 0) editor.GeneratedFileKind = static_cast<uint8_t>(kind);
    }
    // Chained in the same way as the handler above. The flag and the handlers belong to one
    // editor, so this runs once for each editor opened while a designer project is active.
    auto changed = std::move(editor.OnTextChanged);
    editor.OnTextChanged = [this, changed = std::move(changed)](TfrmEditor& e) {
      if (changed) changed(e);
      FEditors->EditorChanged(e);
    };
    // Only the events file holds the routines that the designer offers as handlers. The reference
    // to the editor is sound because the callback is a member of that same editor.
    if (editor.GeneratedFileKind == static_cast<uint8_t>(TEditorType::_etEvents))
      editor.OnAnalysedModified = [this, &editor](TEditorControl&) { FEditors->ReportRoutines(editor); };
  };
  CreateActions();
}

TMainDesigner::~TMainDesigner() {
  // The controllers are freed while the sources still answer. Then the sources are removed, as
  // their functions refer to this object and to the project manager and would outlive it.
  designer::FreeDesignerControllers();
  designer::SetEditorContainerSource(nullptr);
  designer::SetActiveProjectSource(nullptr);
}

bool TMainDesigner::IsDesignerProject(const TProject& project) {
  return dynamic_cast<const TProjectVistel*>(&project) != nullptr;
}

TProjectVistel* TMainDesigner::ActiveDesignerProject() const {
  // Null both for no project and for a project of another kind, so callers need only one test.
  return dynamic_cast<TProjectVistel*>(FProjects.ProjectManager().ActiveProject());
}

bool TMainDesigner::DesignerShown() const {
  return FCentral.currentWidget() == FPanel;
}

// The panel is brought to the front before the actions are updated, because their handlers ask
// DesignerShown. The docked forms exist only while the designer's main form does.
void TMainDesigner::ShowDesigner() {
  if (ActiveDesignerProject() == nullptr) return;
  FCentral.setCurrentWidget(FPanel);
  if (designer::TfrmVistelMain* form = designer::VistelMainForm()) form->ShowDockedForms();
  FMain.Menus().SetIdeActionsVisible(false);
  FMain.Menus().BindEditMenuToDesigner();
  FMain.Actions().UpdateAll();
}

void TMainDesigner::HideDesigner() {
  // Makes repeated calls harmless: PrepareDesign and the F12 action can both call this, and with
  // the editors already in front no code is generated.
  if (!DesignerShown()) return;
  if (designer::TfrmVistelMain* form = designer::VistelMainForm()) form->HideDockedForms();
  ShowSourceSide();
  // Leaving the designer brings the source files up to the design, so the user sees matching code
  // in the editors.
  if (TProjectVistel* project = ActiveDesignerProject(); project != nullptr && project->DesignModified) {
    GenerateDesignerCode(false, true);
    project->SetDesignModified(false);
  }
}

// The editors in front with the source side's menus, also when the designer's forms are gone.
void TMainDesigner::ShowSourceSide() {
  // Read before the page changes, since DesignerShown looks at the current page. When the editors
  // were already in front, the menus are left alone.
  const bool designerShown = DesignerShown();
  // The source editors are page 0 of the stack; the designer's panel was added behind them.
  FCentral.setCurrentIndex(0);
  if (!designerShown) return;
  FMain.Menus().SetIdeActionsVisible(true);
  FMain.Actions().UpdateAll();
  FMain.Menus().BindEditMenuToEditor();
}

void TMainDesigner::InstallCompareList() {
  designer::TCompareListHost host;
  // Both a run over all projects from here and the IDE's own build of all projects count as a
  // batch.
  host.BuildAll = [this] { return BatchGeneration || FMain.BuildAll().BuildingAll(); };
  host.ImportedProject = [this] { return DesignerImport; };
  host.MessageLine = [this](const std::string& line) {
    // A line without an active designer project has no file to name and is dropped.
    if (const TProjectVistel* project = ActiveDesignerProject())
      FMain.Build().AddCompilerMessage(DesignerRecord(122, *project, line));
  };
  host.SetCompareListChecked = [this](bool checked) {
    if (QAction* action = FMain.Actions().Find("actViewCompareList")) action->setChecked(checked);
  };
  host.ShowDesigner = [this] { ShowDesigner(); };
  designer::InstallCompareListController(std::move(host));
}

void TMainDesigner::CreateActions() {
  TActionRegistry& actions = FMain.Actions();
  // Shared by the update handlers below. It is false during a build and during generation, so
  // neither can be started from inside the other by an action.
  const auto idle = [this] { return !FMain.Building && !GeneratingDesignerCode; };
  QAction* generate = actions.Add("actGenerateCode", "Generate Vistel Code", [this, idle](QAction& a) {
    // A project kind for which no generator is installed leaves the action disabled.
    a.setEnabled(ActiveDesignerProject() != nullptr && idle() &&
                 designer::HasCodeGenerator(designer::ActiveGeneratorKind()));
  });
  generate->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
  connect(generate, &QAction::triggered, this, [this] { GenerateDesignerCode(false, true); });
  // The group commands need only some active project, not a designer project, because the loop
  // passes over the standard ones when it generates.
  const auto groupRule = [this, idle](QAction& a) {
    a.setEnabled(FProjects.ProjectManager().ActiveProject() != nullptr && idle());
  };
  QAction* all = actions.Add("actGenerateCode4All", "Generate Vistel Code For All Projects", groupRule);
  all->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_G));
  connect(all, &QAction::triggered, this, [this] { GenerateForAllProjects(false); });
  QAction* allBuild = actions.Add("actGenerateAndBuildAll", "Generate Vistel and Build for all", groupRule);
  allBuild->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_B));
  connect(allBuild, &QAction::triggered, this, [this] { GenerateForAllProjects(true); });
  QAction* show = actions.Add("actShowDesign", "Vistel (F12)", [this](QAction& a) {
    a.setEnabled(ActiveDesignerProject() != nullptr);
    a.setChecked(DesignerShown());
  });
  show->setCheckable(true);
  show->setShortcut(QKeySequence(Qt::Key_F12));
  QAction* compare = actions.Add("actViewCompareList", "View Compare List",
                                 [this](QAction& a) {
                                   a.setEnabled(ActiveDesignerProject() != nullptr);
                                   a.setStatusTip(a.isEnabled() ? QString()
                                                                : "Shows the files of the last Vistel code "
                                                                  "generation to merge by hand; needs a Vistel project");
                                 });
  compare->setCheckable(true);
  // Only sends the command; the check mark is set by the SetCompareListChecked callback once the
  // list has really changed its visibility.
  connect(compare, &QAction::triggered, this,
          [] { ControlCenter().SendCommand(designer::cmdMakeVisibleCompareList); });
  connect(show, &QAction::triggered, this, [this] { DesignerShown() ? HideDesigner() : ShowDesigner(); });

  // "Save All" also saves the active project, a designer project with its design; the editors'
  // save runs first, and a standard project waits for every editor to be saved.
  QAction* saveAll = actions.Find("actSaveAll");
  const auto editorModified = [this] {
    const auto& editors = FFiles.Editors();
    return std::any_of(editors.begin(), editors.end(),
                       [](const TMainFiles::TEntry& e) { return e.Editor->IsModified(); });
  };
  // Qt calls slots in the order they were connected, so this one follows the handler connected
  // earlier.
  connect(saveAll, &QAction::triggered, this, [this, editorModified] {
    if (ActiveDesignerProject() != nullptr) {
      SaveActiveProjectAll();
      return;
    }
    TProject* project = FProjects.ProjectManager().ActiveProject();
    // The test runs after the editors' save, so an editor still modified here means that its save
    // failed or was cancelled; the project file is then not written either.
    if (project != nullptr && project->Modified && !editorModified()) FProjects.RefreshLibraryManager(*project);
  });
  actions.SetUpdateHandler("actSaveAll", [this, editorModified](QAction& a) {
    const TProject* project = FProjects.ProjectManager().ActiveProject();
    // An unmodified project with one modified editor, or the reverse, is enough to enable the
    // action, but not during a build or generation.
    a.setEnabled(!FMain.Building && !GeneratingDesignerCode &&
                 ((project != nullptr && project->Modified) || editorModified()));
  });
}

// Generation.

bool TMainDesigner::GenerateDesignerCode(bool build, bool clearMessages, bool announce) {
  TProjectVistel* project = ActiveDesignerProject();
  if (project == nullptr) return false;
  // Set before anything can fail. From here every way out has to go through finish, or the actions
  // that test this flag would stay disabled.
  GeneratingDesignerCode = true;
  Generating = true;
  TBuildController& messages = FMain.Build();
  bool succeeded = false;
  // The common end for success, failure and exceptions. An import saves its files and project here
  // and then clears its flag, so the next generation is an ordinary one.
  const auto finish = [&] {
    Generating = false;
    if (DesignerImport) {
      FFiles.SaveAllFiles();
      FProjects.ProjectManager().SaveProject(*project);
      DesignerImport = false;
    }
    // With build set, exactly one of two messages follows: the start of the build, or the finish
    // with errors that takes its place.
    if (build && succeeded)
      messages.AddCompilerMessage(DesignerRecord(123, *project, "Initiate project build"));
    if (build && !succeeded) messages.AddFinishedWithErrors(project->ProjectFileName);
    GeneratingDesignerCode = false;
  };
  try {
    // Inside the try block, so a failure to open the file also resets the flags.
    FFiles.OpenFile(project->EventsFile);
    if (clearMessages) FMain.BuildStatus().ClearMessages();
    messages.FirstErrorIndex = -1;
    // A design with errors or without a generator for the project's kind sends nothing.
    designer::TGenerationReport report;
    // The display units are PIC18 libraries.
    if (DeviceFamily(project->DeviceName) != TPicFamily::PIC18)
      report.AddError("A display program needs a PIC18 device; " + project->DeviceName + " is not one");
    // An error found beforehand, such as a device that is not a PIC18, short-circuits the call,
    // and no file is touched. The start message is passed as a callback, so it appears only when
    // the generator gets as far as starting. The last argument is false during a batch.
    const bool generated = !report.HasErrors() && designer::GenerateDesignerCode(
                                                      [&] {
                                                        messages.AddCompilerMessage(DesignerRecord(
                                                            122, *project, "Vistel Code Generation started"));
                                                      },
                                                      &report, !BatchGeneration);
    for (const std::string& record : ReportRecords(report, *project)) messages.AddCompilerMessage(record);
    // Success needs both a completed run and a report without errors. A completed run that
    // reported errors still marks the project as modified, since files may have been written.
    succeeded = generated && !report.HasErrors();
    if (generated) project->SetModified(true);
    if (!succeeded) {
      finish();
      return false;
    }
    messages.AddCompilerMessage(DesignerRecord(123, *project, "Vistel Code Generation succesfully finished"));
    // The dialog appears only for a generation the user asked for directly: not during a build,
    // not when the caller passed announce as false, and not when the setting is off.
    if (!build && announce && ShowCodeGeneratedMessage(FMain.ExeFolder()))
      Dialogs().ShowInformation("Code generated", "Your code has been succesfully generated.",
                                "You can check your generated code in editors.");
  } catch (...) {
    // The state is restored and the exception passed on, so the caller still learns of the
    // failure.
    finish();
    throw;
  }
  finish();
  return true;
}

void TMainDesigner::RequestDesignerFileGeneration() {
  const TProjectVistel* project = ActiveDesignerProject();
  // The first entry of DesignerFiles is the design file; a project without one has nothing to
  // write.
  if (project == nullptr || project->DesignerFiles.Count() == 0) return;
  ControlCenter().SendStringCommand(designer::cmdGenerateVistelFileRequest, project->DesignerFiles[0]);
}

// The editors are saved first, and a failed or cancelled save returns before the project file is
// written. Without a project only the editors are saved.
bool TMainDesigner::SaveActiveProjectAll() {
  TProject* project = FProjects.ProjectManager().ActiveProject();
  if (project == nullptr) return FFiles.SaveAllFiles();
  if (!FFiles.SaveAllFiles()) return false;
  return FProjects.ProjectManager().SaveProject(*project);
}

// Visits the projects one after another by making each active, because generation works on the
// active project only. The last one visited stays active.
void TMainDesigner::GenerateForAllProjects(bool build) {
  TfrmProjectManager& manager = FProjects.ProjectManager();
  BatchGeneration = true;
  FMain.BuildStatus().ClearMessages();
  const std::size_t count = manager.Projects().size();
  // The count is fixed at the start, so projects added on the way are not visited, while the
  // second bound protects the index if the list becomes shorter: with 5 at the start and 3 left,
  // the loop ends after index 2.
  for (std::size_t i = 0; i < count && i < manager.Projects().size(); ++i) {
    // Saves the project about to be left before its controllers are freed, as they hold the design
    // in memory.
    if (TProjectVistel* active = ActiveDesignerProject(); active != nullptr && active->Modified)
      SaveActiveProjectAll();
    TProject* project = manager.Projects()[i].get();
    if (project != manager.ActiveProject()) designer::FreeDesignerControllers();
    manager.SetActiveProject(project);
    // A standard project counts as generated, so it takes part in the build. Messages are not
    // cleared here; they were cleared once before the loop and collect over all projects.
    const bool generated = !IsDesignerProject(*project) || GenerateDesignerCode(build, false);
    const bool saved = SaveActiveProjectAll();
    // A project whose generation or saving failed is not built, but the loop goes on to the next.
    if (build && generated && saved && Build) Build();
  }
  BatchGeneration = false;
}

// Projects.

std::unique_ptr<TProject> TMainDesigner::LoadDesignerProject(const std::string& fileName) const {
  auto project = std::make_unique<TProjectVistel>();
  // Set before the file is read, so that the processor data can be found in the program's folder
  // during the load. A file that cannot be read gives null.
  project->Processor().ProgramFolder = FMain.ExeFolder();
  if (project->LoadFromFile(fileName) == nullptr) return nullptr;
  return project;
}

void TMainDesigner::ProjectActivated(TProject* project) {
  auto* vistel = project == nullptr ? nullptr : dynamic_cast<TProjectVistel*>(project);
  // A null or standard project frees the designer and brings back the editors, so no design of an
  // earlier project stays on screen.
  if (vistel == nullptr) {
    designer::FreeDesignerControllers();
    ShowSourceSide();
    return;
  }
  // Controllers are created only when there are none; OpenDesignerProject may still replace them.
  if (designer::ControlCenter().Count() == 0) designer::CreateDesignerControllers();
  OpenDesignerProject(*vistel);
}

void TMainDesigner::ProjectClosing(TProject& project) {
  // Only the active project has its design in the controllers, so closing another one must not
  // clear them.
  if (&project != FProjects.ProjectManager().ActiveProject()) return;
  if (ControlCenter().Count() > 0) {
    // The views are emptied by commands while their controllers still exist; after the freeing
    // below, nobody would receive them.
    for (std::string_view name :
         {designer::cmdClearAllScreens, designer::cmdClearObjectInspector, designer::cmdClearScreenInspector,
          designer::cmdClearToolButtons, designer::cmdClearAllLayers})
      ControlCenter().SendCommand(name);
    designer::FreeDesignerControllers();
  }
  ShowSourceSide();
  static_cast<TProjectVistel&>(project).DesignerText.Clear();
}

void TMainDesigner::SendDevicesAndSchemes() {
  // Both lists are passed by address and live only until this function returns, so receivers have
  // to take over what they need while the command runs.
  TStringList devices;
  const QComboBox& box = *FProjects.Settings().cbDeviceName;
  for (int i = 0; i < box.count(); ++i) devices.Add(FromQ(box.itemText(i)));
  ControlCenter().SendObjectCommand(designer::cmdSendDevicesToBoard, &devices);
  std::unique_ptr<TStringList> schemes = designer::GetConfigSchemeNames(FMain.ExeFolder());
  ControlCenter().SendObjectCommand(designer::cmdSendSchemesToBoard, schemes.get());
}

void TMainDesigner::OpenDesignerProject(TProjectVistel& project) {
  // Reads the project's design into a fresh set of controllers. It leaves quietly when the design
  // or the project file does not exist, as with a project that has not been saved yet.
  if (project.DesignerFiles.Count() == 0) return;
  const std::string designerFile = project.DesignerFiles[0];
  if (!FileExists(designerFile) || !FileExists(project.ProjectFileName)) return;
  // During an import the existing controllers are kept, since the import itself is a command
  // running through them; freeing them here would remove them beneath the running command.
  if (!DesignerImport) {
    designer::FreeDesignerControllers();
    designer::CreateDesignerControllers();
  }
  project.LoadVistelFile(ResolvePathCase(designerFile));
  designer::TBoard& board = project.Board();
  const TfrmProjectSettings& settings = FProjects.Settings();
  board.DefaultDevice = FromQ(settings.cbDeviceName->currentText());
  long double megahertz = 0;
  // The field holds megahertz: "8" becomes 8000000, and "0.032768" becomes 32768. Text that is no
  // number leaves the board's default clock as it was.
  if (TryStrToFloat(FromQ(settings.advEdOscillator->text()), megahertz))
    board.DefaultClock = IntToStr(static_cast<int64_t>(std::trunc(megahertz * 1000000)));
  // Registered after LoadVistelFile, which supplies the board. The main controller and the device
  // lists come next, so that the commands below find their receivers ready.
  RegisterBoardWidgets(project);
  RegisterMainController();
  SendDevicesAndSchemes();
  designer::TController& chain = ControlCenter();
  chain.SendStringCommand(designer::cmdLoadVistelFromFile, ResolvePathCase(designerFile));
  chain.SendCommand(designer::cmdRequireToolControls);
  chain.SendObjectCommand(designer::cmdSendVistelProjectObject, &project);
  if (project.ExternalResources)
    chain.SendStringCommand(designer::cmdLoadResourceCollectionFromFile, ResolvePathCase(designerFile));
  chain.SendCommand(designer::cmdFillEventsHandlerList);
  board.KeepLoadedConnections = false;
  // Done last, so that a mark left by the loading commands does not cause code to be generated for
  // a design nobody has changed.
  project.SetDesignModified(false);
}

void TMainDesigner::EditProjectAccepted(bool regenerate) {
  TProjectVistel* project = ActiveDesignerProject();
  if (project == nullptr) return;
  // The dialog may have changed the board, so the palette is registered again and the tool buttons
  // are requested anew before any code is generated.
  RegisterBoardWidgets(*project);
  ControlCenter().SendCommand(designer::cmdRequireToolControls);
  if (regenerate) GenerateDesignerCode(false, true);
}

void TMainDesigner::RegisterMainController() {
  // Called for each new set of controllers, because the callbacks given here belong to the
  // controllers just created and go with them.
  designer::TMainHosts hosts;
  hosts.DesignerPanel = FPanel;
  hosts.LayoutsFolder = FMain.ExeFolder() + "Layouts/";
  hosts.OptionsDesignerTab = FMain.Options().Window().DesignerPage();
  hosts.ShowSettings = [this] { FMain.Options().ShowOptions(TfrmOptions::pgDesigner); };
  hosts.PrintPreview = [this](const QImage& screen, const std::string& title) {
    FMain.Printing().PicturePreview(screen, title);
  };
  hosts.Print = [this](const QImage& screen, const std::string& title) {
    FMain.Printing().PrintPicture(screen, title);
  };
  designer::CreateMainController(hosts);
  if (designer::TEditorController* editors = designer::EditorController()) {
    // Builds the list anew at each request and copies the current text of every open editor, saved
    // or not, so the designer works with what the user sees and not with the file on disk.
    editors->Model().SetEditorFiles([this] {
      std::vector<designer::TEditorFile> list;
      for (const TMainFiles::TEntry& entry : FFiles.Editors()) {
        const TfrmEditor& editor = *entry.Editor;
        designer::TEditorFile& file = list.emplace_back();
        file.FileName = editor.FileName;
        file.Kind = static_cast<TEditorType>(editor.GeneratedFileKind);
        file.Lines.SetText(editor.SrcEditor()->TextBytes());
        file.InProject = IsEditorFileInProject(editor);
      }
      return list;
    });
    editors->Model().OnMessageLine = [this](const std::string& line) {
      if (const TProjectVistel* project = ActiveDesignerProject())
        FMain.Build().AddCompilerMessage(DesignerRecord(122, *project, line));
    };
  }
  ControlCenter().SendCommand(designer::cmdMainFormCreated);
  FMain.Settings().SendStyleToDesigner();
}

void TMainDesigner::NewDesignerProject(TProjectVistel& project) {
  if (QAction* saveAll = FMain.Actions().Find("actSaveAll")) saveAll->setEnabled(true);
  // The controllers of the project before are replaced, so none of its screens can reach the new
  // design.
  designer::FreeDesignerControllers();
  designer::CreateDesignerControllers();
  project.CompilerTitle = GetProductTitle();
  RegisterMainController();
  SendDevicesAndSchemes();
  designer::TController& chain = ControlCenter();
  // The project object is sent before the first screen is added, so the screen is made for this
  // project and its board.
  chain.SendObjectCommand(designer::cmdSendVistelProjectObject, &project);
  RegisterBoardWidgets(project);
  chain.SendCommand(designer::cmdRequireToolControls);
  chain.SendCommand(designer::cmdAddScreen);
  project.Board().KeepLoadedConnections = false;
  GenerateDesignerCode(false, true);
  // The code has just been generated from the new design; without this, the first switch to the
  // editors would generate it again.
  project.SetDesignModified(false);
  chain.SendStringCommand(designer::cmdSendSchemeNameToUnConfigs, project.Board().DefaultScheme);
  FFiles.OpenFile(project.EventsFile);
  ShowDesigner();
}

// A current design opens the project beside it that names it; an old one is imported.
void TMainDesigner::OpenVistelFile(const std::string& fileName) {
  // The condition needs a readable version: a file whose version cannot be read skips the import
  // and is searched for a project instead. Versions up to and including 6 are imported.
  if (int32_t version = 0; designer::ReadDesignerFileVersion(fileName, version) && version <= 6) {
    ImportOldDesignerProject(fileName, true, "");
    return;
  }
  const std::string projectFile = designer::GetProjectFileOfFolder(fileName);
  // The project found in the folder is opened only when it names this very design; a folder may
  // hold a project that belongs to another one.
  if (!projectFile.empty() &&
      SameFileName(designer::GetVistelFileOfProject(projectFile), ExpandFileName(fileName))) {
    FMain.FileOpeners().Open(projectFile);
    return;
  }
  Dialogs().ShowError("Cannot find project file.",
                      "Project file using " + ExtractFileName(fileName) + " cannot be found.",
                      "IDE Cannot find project file. Try to locate project file, then open it.");
}

void TMainDesigner::ImportOldDesignerProject(const std::string& designerFile, bool ask,
                                             const std::string& folder) {
  if (ask && Dialogs().AskAddRemove("Import Vistel project",
                                    "Please note that old project will be changed permanently without "
                                    "posibility to undo action. Are you sure you want to continue?",
                                    "") != mrYes)
    return;
  // Designer file and target folder travel in one string: "a.vistel" with folder "out" gives
  // "a.vistel=out", and with both empty just "=", which is the case tested below.
  const std::string parameter = designerFile + "=" + folder;
  // Without a folder the open project group is closed first, and a nonzero result, such as a
  // refusal by the user, cancels the import. With a folder the group stays open and only the
  // controllers are freed.
  if (folder.empty()) {
    if (FProjects.CloseProjectGroup() != 0) return;
  } else {
    designer::FreeDesignerControllers();
  }
  designer::CreateDesignerControllers();
  if (parameter == "=")
    ControlCenter().SendCommand(designer::cmdImportOldVistelProject);
  else
    ControlCenter().SendStringCommand(designer::cmdImportOldVistelProject, parameter);
}

void TMainDesigner::AddDesignerFilesToProject(TProjectVistel& project, bool open) {
  // A project that already lists sources is left alone, so opening it again does not add its files
  // twice.
  if (project.Sources.Count() > 0) return;
  TfrmProjectManager& manager = FProjects.ProjectManager();
  for (const TDesignerFile& file : DesignerFileOrder) {
    // The types file is listed only for boards with an EVE display.
    if (file.Kind == TEditorType::_etTypes && !IsEveBoard(project)) continue;
    const std::string& name = project.*file.Name;
    // The third argument marks a file not yet on disk as new.
    manager.AddFile(project, name, !FileExists(name), static_cast<uint8_t>(file.Kind));
    if (open && FFiles.FindEditor(name) == nullptr) {
      // An existing file is opened from disk; for a missing one an empty editor of the right kind
      // is created, to be filled by the generation.
      if (FileExists(name))
        FFiles.OpenFile(name);
      else
        FFiles.CreateEditor(name, false, static_cast<uint8_t>(file.Kind));
    }
  }
  // A new project's design is written by its first save: until then the node shows it as new.
  manager.AddFile(project, project.DesignerFileName, !FileExists(project.DesignerFileName),
                  static_cast<uint8_t>(TEditorType::_etVistel));
}

bool TMainDesigner::IsEditorFileInProject(const TfrmEditor& editor) const {
  const TProject* project = FProjects.ProjectManager().ActiveProject();
  // Membership is judged by the project's list of opened files, not by its sources, so a file
  // opened for the project counts as well.
  return project != nullptr && project->OpenedFiles.IndexOf(editor.FileName) >= 0;
}

void TMainDesigner::AddWizardHooks(TProjectWizardHooks& hooks) const {
  // The list is read each time the wizard asks, so patterns made since the start appear in it.
  hooks.BoardPatterns = [this] {
    std::vector<std::string> patterns;
    const std::unique_ptr<TStringList> names = designer::GetBoardDefinitionFiles(FMain.ExeFolder());
    for (int i = 0; i < names->Count(); ++i) patterns.push_back((*names)[i]);
    return patterns;
  };
  hooks.CreateDesignerProject = [](const std::string& projectFile,
                                   const std::string& pattern) -> std::unique_ptr<TProject> {
    auto project = std::make_unique<TProjectVistel>();
    // The file name is set before the board is loaded, and a pattern that cannot be read gives
    // null instead of a project without a board.
    project->SetFileName(projectFile);
    if (!project->Board().LoadFromFile(ResolvePathCase(designer::BoardDefinitionFile(pattern))))
      return nullptr;
    project->SetDeviceName(project->Board().DefaultDevice);
    std::string clock = project->Board().DefaultClock;
    // Dots are removed, not read as a decimal point: "8.000000" becomes "8000000", so 8 MHz in
    // hertz. Text that is still no 32-bit number leaves the project's clock unchanged.
    std::erase(clock, '.');
    int32_t hertz = 0;
    if (TryStrToInt(clock, hertz)) project->SetClock(hertz);
    return project;
  };
}

}  // namespace vel::ide
