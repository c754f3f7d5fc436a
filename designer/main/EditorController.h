// TEditorController: receives the generate commands, keeps the editor model's generator up to
// date with the display's screens, and passes the generated files to the editor container.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/commands/Controller.h"
#include "designer/commands/Observable.h"

namespace vel::designer {

class TCodeGeneratorAbstract;
class TEditorModel;
class TGenerationReport;
class TatDiagram;

// The environment's editor container as the designer sees it: an observer of the editor model
// that reports changes of the events file's editor with the names of its routines.
class IDesignerEditorContainer : public IObserver {
 public:
  using TEventsFileChanged = std::function<void(std::vector<std::string>& routineNames)>;
  // An empty handler clears it.
  virtual void SetEventsFileChanged(TEventsFileChanged handler) = 0;
};
// The environment installs where its editor container is; returns the source it replaces.
using TEditorContainerSource = std::function<IDesignerEditorContainer*()>;
TEditorContainerSource SetEditorContainerSource(TEditorContainerSource source);
IDesignerEditorContainer* GetEditorContainer();
// The resource collection's diagram that generators read; nullptr while there is none.
using TResourceDiagramSource = std::function<TatDiagram*()>;
TResourceDiagramSource SetResourceDiagramSource(TResourceDiagramSource source);

class TEditorController final : public TController {
 public:
  TEditorController();
  ~TEditorController() override;

  TEditorModel& Model() const { return *FModel; }

  // A new generator for the active project's kind; nullptr while that kind has none.
  std::unique_ptr<TCodeGeneratorAbstract> CreateGenerator() const;
  // A fresh generator with the display's screens and the resource collection's diagram.
  void PrepareGenerator();
  // Attaches the editor container (once) and takes its events-file reports.
  void AttachEditorContainer();

 protected:
  void HandleIntegerCommand(std::string_view name, int32_t value) override;
  void HandleObjectCommand(std::string_view name, const TObjParam& object) override;
  void HandleStringCommand(std::string_view name, const std::string& text) override;

 private:
  // Gives the generator the screens, the resource collection's diagram and, with the flag, the
  // display's handler names.
  void FeedGenerator(bool handlerNames);
  void RenewGenerator();

  std::unique_ptr<TEditorModel> FModel;
  IDesignerEditorContainer* FContainer = nullptr;  // not owned
};

// The commands of a regeneration, in order, for a project of that kind.
std::vector<std::string_view> DesignerGenerateSequence(bool eveProject, bool binaryResources);
// The errors of the active design that stop its generation: names the generated program cannot
// declare. Empty while no design is open.
void CheckActiveDesign(TGenerationReport& report);
// Sends the regeneration of the active designer project with the output language Pascal.
// A design with errors (the report gets them) sends nothing; nor does a project whose kind has no
// generator: the editor model's message line says why. Then the result is false. Otherwise the
// report gets what the generator found. `onStart` runs just before the first command. A refused
// board setting shows its error dialog when `settingDialogs` is set.
bool GenerateDesignerCode(const std::function<void()>& onStart = {}, TGenerationReport* report = nullptr,
                          bool settingDialogs = false);
// The registered editor controller; nullptr while there is none.
TEditorController* EditorController();

}  // namespace vel::designer
