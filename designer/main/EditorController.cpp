/*
 * Answers the designer's commands by running the code generator held in the editor model, and
 * passes the results on through the model's notifications. The generator is fed with screens and
 * handler names from the display controller and with resources from a replaceable source function;
 * the editor container comes from another such function. GenerateDesignerCode drives a whole
 * generation: it checks the design first and then sends the commands of DesignerGenerateSequence
 * one after the other.
 */
#include "designer/main/EditorController.h"

#include <algorithm>
#include <array>
#include <utility>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/GenerationReport.h"
#include "designer/codegen/GeneratorRegistry.h"
#include "designer/codegen/NameCheck.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/DesignerControllers.h"
#include "designer/core/GenerationStop.h"
#include "designer/display/DisplayController.h"
#include "designer/display/DisplayModel.h"
#include "designer/hardware/Board.h"
#include "designer/main/EditorModel.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

struct TGenerateCommand {
  std::string_view Name;
  TEditorType Kind;
};

// Pairs each command with the file it generates. The binary resource command is absent because it
// saves through the model and yields no lines.
constexpr std::array<TGenerateCommand, 7> GenerateCommands{{
    {cmdGenerateMainFile, TEditorType::_etMain},
    {cmdGenerateDriverFile, TEditorType::_etDriver},
    {cmdGenerateEventsFile, TEditorType::_etEvents},
    {cmdGenerateObjectsFile, TEditorType::_etObjects},
    {cmdGenerateResourceFile, TEditorType::_etResources},
    {cmdGenerateResourceHeaderFile, TEditorType::_etResourceHeader},
    {cmdGenerateTypesFile, TEditorType::_etTypes},
}};

// A static inside the function exists from its first use, so a source can be installed during
// static initialisation too.
TEditorContainerSource& ContainerSource() {
  static TEditorContainerSource source;
  return source;
}

TResourceDiagramSource& ResourceDiagramSource() {
  static TResourceDiagramSource source;
  return source;
}

TDisplayController* Display() {
  return dynamic_cast<TDisplayController*>(DesignerController(TDesignerControllerKind::Display));
}

}  // namespace

// Hands back the source that was installed before, so that a caller can put it back later.
TEditorContainerSource SetEditorContainerSource(TEditorContainerSource source) {
  return std::exchange(ContainerSource(), std::move(source));
}

IDesignerEditorContainer* GetEditorContainer() {
  return ContainerSource() ? ContainerSource()() : nullptr;
}

TResourceDiagramSource SetResourceDiagramSource(TResourceDiagramSource source) {
  return std::exchange(ResourceDiagramSource(), std::move(source));
}

TEditorController::TEditorController() : FModel(std::make_unique<TEditorModel>()) {}

TEditorController::~TEditorController() {
  // The callback captures this and must not outlive the controller. The container is touched only
  // if the source still returns the same one; otherwise the stored pointer may refer to an object
  // that is gone.
  if (FContainer != nullptr && GetEditorContainer() == FContainer) FContainer->SetEventsFileChanged({});
}

std::unique_ptr<TCodeGeneratorAbstract> TEditorController::CreateGenerator() const {
  return CreateCodeGenerator(ActiveGeneratorKind());
}

void TEditorController::PrepareGenerator() {
  FModel->SetGenerator(CreateGenerator());
  FeedGenerator(false);
}

// The old generator is freed before the new one is made, so nothing it has collected carries over.
void TEditorController::RenewGenerator() {
  FModel->FreeGenerator();
  PrepareGenerator();
}

// Screens and resources are set on each call, with an empty list or null where there is no source,
// so no stale pointers stay behind. Handler names are passed only on request and with a display
// present; otherwise the generator's own are left as they are.
void TEditorController::FeedGenerator(bool handlerNames) {
  TCodeGeneratorAbstract* generator = FModel->Generator();
  if (generator == nullptr) return;
  TDisplayController* display = Display();
  generator->SetScreens(display != nullptr ? display->Model().Screens : std::vector<TQnScreen*>{});
  generator->SetResourceCollection(ResourceDiagramSource() ? ResourceDiagramSource()() : nullptr);
  if (handlerNames && display != nullptr) generator->SetEventHandlerNames(display->Model().HandlerNames);
}

// Attaches once. As long as the source gives no container nothing is stored, so the next command
// that comes here tries again.
void TEditorController::AttachEditorContainer() {
  if (FContainer != nullptr) return;
  FContainer = GetEditorContainer();
  if (FContainer == nullptr) return;
  FModel->Attach(FContainer);
  FContainer->SetEventsFileChanged([this](std::vector<std::string>& routineNames) {
    // The receivers get a pointer to the container's own list, valid for the duration of the call,
    // and can change it in place.
    SendObjectCommand(cmdUpdateEventsFileChanged, TObjParam(&routineNames));
  });
}

void TEditorController::HandleIntegerCommand(std::string_view name, int32_t) {
  const bool binary = name == cmdGenerateBinaryResourceFile;
  const auto* command = std::find_if(GenerateCommands.begin(), GenerateCommands.end(),
                                     [name](const TGenerateCommand& c) { return c.Name == name; });
  if (binary || command != GenerateCommands.end()) {
    AttachEditorContainer();
    FeedGenerator(true);
    if (binary) {
      FModel->SaveBinaryResources();
      return;
    }
    std::optional<TStringList> lines = FModel->GenerateFile(command->Kind);
    // The parameter points to the local lines, so receivers have to use them during the
    // notification. A file that was not generated is announced too, with an empty parameter.
    FModel->Notify(TCommand(std::string(name), 0, lines ? TObjParam(&*lines) : TObjParam()));
  } else if (name == cmdLoadVistelFromFile) {
    AttachEditorContainer();
    FeedGenerator(true);
  }
}

void TEditorController::HandleObjectCommand(std::string_view name, const TObjParam& object) {
  if (name == cmdVistelFileGeneratedResponse) {
    // A new design has had no generate or load command yet; its text must still reach the project.
    AttachEditorContainer();
    RenewGenerator();
    FModel->Notify(TCommand(std::string(name), 0, object));
  } else if (name == cmdFillUsedObjectTypesOnScreens || name == cmdEditProjectOkButton) {
    RenewGenerator();
    if (TCodeGeneratorAbstract* generator = FModel->Generator()) {
      generator->FillUsedObjectTypes();
      FModel->UpdateRequiredLibraries();
    }
  } else if (name == cmdAddMissingHandlerFunctions) {
    // An existing generator is kept here, unlike in the branches above, which renew it.
    if (FModel->Generator() == nullptr) FModel->SetGenerator(CreateGenerator());
    FeedGenerator(false);
    const auto* names = object.As<std::vector<std::string>>();
    // A parameter that is not a list of names is treated as an empty list.
    TStringList lines = FModel->GenerateStubsForNames(names != nullptr ? *names : std::vector<std::string>{});
    FModel->Notify(TCommand(std::string(name), 0, TObjParam(&lines)));
  } else if (name == cmdInspectorChanged) {
    FModel->Notify(TCommand(std::string(name), 0, object));
  }
}

void TEditorController::HandleStringCommand(std::string_view name, const std::string& text) {
  if (name == cmdSaveAllVistelEditorsCodeToHistory || name == cmdLoad2EditorFromFile)
    FModel->Notify(TCommand(std::string(name), 0, {}, text));
}

// Gives the order of one generation. A project without EVE and without binary resources gets nine
// commands; each of the two options adds one directly after the resource file. The first entry has
// to stay first, since the caller gives it special treatment.
std::vector<std::string_view> DesignerGenerateSequence(bool eveProject, bool binaryResources) {
  std::vector<std::string_view> sequence{cmdOnGenerateCode, cmdFillUsedObjectTypesOnScreens,
                                         cmdFillUsedEvents, cmdGenerateResourceFile};
  if (eveProject) sequence.push_back(cmdGenerateTypesFile);
  if (binaryResources) sequence.push_back(cmdGenerateBinaryResourceFile);
  for (std::string_view name : {cmdGenerateDriverFile, cmdGenerateEventsFile, cmdGenerateMainFile,
                                cmdGenerateObjectsFile, cmdAfterGenerateCode})
    sequence.push_back(name);
  return sequence;
}

// Without a display or an active project nothing is checked and the report stays as it is.
void CheckActiveDesign(TGenerationReport& report) {
  if (const TDisplayController* display = Display(); display != nullptr && ActiveDesignerProject() != nullptr)
    CheckDesignNames(display->Model().Screens, report);
}

// Returns false when there is no project, the design has errors, the generator is missing or a
// controller stops the start. True means that all commands were sent; errors of the generator
// itself are in the report.
bool GenerateDesignerCode(const std::function<void()>& onStart, TGenerationReport* report, bool settingDialogs) {
  const TProjectVistel* project = ActiveDesignerProject();
  if (project == nullptr) return false;
  TGenerationReport design;
  CheckActiveDesign(design);
  // Appended before the test for errors, so the caller sees the findings also when the generation
  // is refused.
  if (report != nullptr) report->Append(design);
  if (design.HasErrors()) return false;
  if (const std::string missing = MissingGeneratorMessage(*project); !missing.empty()) {
    if (TEditorController* editor = EditorController()) editor->Model().MessageLine(missing);
    return false;
  }
  // Called after the checks have passed, but before the first command, which may still stop the
  // generation.
  if (onStart) onStart();
  constexpr int32_t pascal = static_cast<int32_t>(TLanguage::_lngPascal);
  const std::vector<std::string_view> sequence =
      DesignerGenerateSequence(project->Board().IsEveDisplay(), project->UsesBinaryResources());
  // "on generate code" comes first; a controller may stop the generation there.
  try {
    // Only this first command is covered by the try block. The reason for a stop goes to the
    // report if there is one, otherwise to the editor's message line.
    ControlCenter().SendIntegerCommand(sequence.front(), pascal);
  } catch (const EGenerationStopped& stop) {
    if (report != nullptr)
      report->AddError(stop.what());
    else if (TEditorController* editor = EditorController())
      editor->Model().MessageLine(stop.what());
    return false;
  }
  // Starts at 1 because the first command has already been sent.
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    // The generator renewed by the earlier commands writes the driver, which translates the settings.
    if (sequence[i] == cmdGenerateDriverFile)
      if (TEditorController* editor = EditorController())
        if (TCodeGeneratorAbstract* generator = editor->Model().Generator())
          generator->SetShowSettingDialogs(settingDialogs);
    ControlCenter().SendIntegerCommand(sequence[i], pascal);
  }
  // The generator is fetched again after the sequence, since commands may have replaced it on the
  // way; its report is added to the design's findings.
  if (TEditorController* editor = EditorController(); editor != nullptr && report != nullptr)
    if (const TCodeGeneratorAbstract* generator = editor->Model().Generator())
      report->Append(generator->Report());
  return true;
}

// Null when there is no editor controller or it is of another class, so callers test the result.
TEditorController* EditorController() {
  return dynamic_cast<TEditorController*>(DesignerController(TDesignerControllerKind::Editor));
}

}  // namespace vel::designer
