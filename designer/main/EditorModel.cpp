/*
 * Runs the active code generator for one file kind at a time, writes the binary resources to disk,
 * and keeps the project's library list in step with the generated code. A generator must first be
 * handed over with SetGenerator; until then the calls produce no new code, and
 * GenerateStubsForNames returns just the text in the events editor. The open editors and the
 * message line come from the environment as callbacks, and either may be unset.
 */
#include "designer/main/EditorModel.h"

#include "designer/codegen/CodeGenerator.h"
#include "designer/commands/CommandNames.h"
#include "designer/project/ProjectKinds.h"
#include "ide/common/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

TEditorModel::TEditorModel() = default;
TEditorModel::~TEditorModel() = default;

void TEditorModel::MessageLine(const std::string& line) const {
  if (OnMessageLine) OnMessageLine(line);
}

TStringList TEditorModel::GetEditorText(TEditorType kind) const {
  // The source returns its vector by value, so the lines are moved out of this call's own copy.
  if (FEditorFiles)
    for (TEditorFile& file : FEditorFiles())
      if (file.InProject && file.Kind == kind) return std::move(file.Lines);
  return {};
}

std::optional<TStringList> TEditorModel::GenerateFile(TEditorType kind) {
  if (FGenerator == nullptr) {
    ide::Dialogs().ShowError("CodeGenerator is NIL", "", "");
    return std::nullopt;
  }
  TCodeGeneratorAbstract& g = *FGenerator;
  switch (kind) {
    case TEditorType::_etMain:
      return g.GenerateMain();
    case TEditorType::_etDriver:
      return g.GenerateDriver();
    case TEditorType::_etEvents:
      // Alone among these files, this one is built from the text now in the editor; with no such
      // editor open the generator gets an empty list.
      return g.GenerateEventsCode(GetEditorText(TEditorType::_etEvents));
    case TEditorType::_etObjects:
      return g.GenerateObjects();
    case TEditorType::_etResources:
      return g.GenerateResources();
    case TEditorType::_etResourceHeader:
      return g.GenerateResourcesHeader();
    case TEditorType::_etTypes:
      return g.GenerateTypes();
    default:
      return std::nullopt;
  }
}

TStringList TEditorModel::GenerateStubsForNames(const std::vector<std::string>& names) {
  TStringList events = GetEditorText(TEditorType::_etEvents);
  if (FGenerator == nullptr) return events;
  return FGenerator->GenerateHandlerStubs(events, names);
}

bool TEditorModel::SaveBinaryResources() {
  const TProjectVistel* project = ActiveDesignerProject();
  if (FGenerator == nullptr || project == nullptr) return false;
  const std::optional<std::string> bytes = FGenerator->GenerateBinaryResources();
  if (!bytes) return false;
  const std::string fileName = TProjectVistel::ResourceFileName(project->ProjectFileName);
  // The generator gets the name without its folder, and before the write, so it keeps the name
  // even when the write fails.
  FGenerator->SetResourceFileName(ExtractFileName(fileName));
  if (WriteFileBytes(fileName, *bytes)) return true;
  ide::Dialogs().ShowError("Cannot write the binary resource file", fileName + " could not be written.", "");
  return false;
}

void TEditorModel::SetGenerator(std::unique_ptr<TCodeGeneratorAbstract> generator) {
  const TProjectVistel* project = ActiveDesignerProject();
  // A refused generator is destroyed on return, as the parameter owns it.
  if (generator == nullptr || project == nullptr) return;
  FGenerator = std::move(generator);
  FGenerator->SetProjectFile(project->ProjectFileName);
}

void TEditorModel::FreeGenerator() {
  FGenerator.reset();
}

void TEditorModel::UpdateRequiredLibraries() {
  TProjectVistel* project = ActiveDesignerProject();
  if (FGenerator == nullptr || project == nullptr) return;
  // FRequiredLibraries must still hold the previous list in this loop. With A and B before and B
  // and C now, the project loses A, gets B back and gains C.
  for (int i = 0; i < FRequiredLibraries.Count(); ++i) project->RemoveUsedLibrary(FRequiredLibraries[i]);
  FRequiredLibraries = FGenerator->GetRequiredLibraries();
  for (int i = 0; i < FRequiredLibraries.Count(); ++i) project->AddUsedLibrary(FRequiredLibraries[i]);
  Notify(TCommand(std::string(cmdUpdateLibraryManager), 0, TObjParam(static_cast<TProject*>(project))));
}

}  // namespace vel::designer
