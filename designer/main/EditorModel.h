// TEditorModel: the active code generator and the generated files. The designer does not write
// generated sources itself: each file goes as a list of lines to the model's observers, the
// environment's editor container (and the library manager, which follows the libraries the
// generated code needs).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/commands/Observable.h"
#include "designer/project/ProjectVistel.h"
#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorAbstract;

// One open editor of the environment, as the designer reads it.
struct TEditorFile {
  std::string FileName;
  TEditorType Kind = TEditorType::_etAny;  // the kind it was opened with
  TStringList Lines;
  bool InProject = false;  // the file belongs to the open project
};
// The environment's open editors, in its list order.
using TEditorFilesSource = std::function<std::vector<TEditorFile>()>;

class TEditorModel final : public TObservable {
 public:
  TEditorModel();
  ~TEditorModel() override;

  void SetEditorFiles(TEditorFilesSource source) { FEditorFiles = std::move(source); }
  // A line for the messages window: why a generation does not run. The environment sets it.
  std::function<void(const std::string& line)> OnMessageLine;
  void MessageLine(const std::string& line) const;

  // The text of the first editor, in list order, of a file of the open project that holds the
  // generated file of that kind; empty when there is none.
  TStringList GetEditorText(TEditorType kind) const;
  // The generated file of that kind; none for other kinds, and none (with "CodeGenerator is NIL")
  // without a generator.
  std::optional<TStringList> GenerateFile(TEditorType kind);
  // The events text with stubs for the handler names (the events text alone without a generator).
  TStringList GenerateStubsForNames(const std::vector<std::string>& names);
  // Writes the binary resource file beside the project file; false without a generator, without
  // resources or when the file cannot be written (the old file then stays).
  bool SaveBinaryResources();

  TCodeGeneratorAbstract* Generator() const { return FGenerator.get(); }
  // Takes the generator when the open project is a designer project; otherwise (or for nullptr)
  // the model keeps the generator it has.
  void SetGenerator(std::unique_ptr<TCodeGeneratorAbstract> generator);
  void FreeGenerator();
  // Replaces the project's used libraries of the last generation by the generator's.
  void UpdateRequiredLibraries();
  const TStringList& RequiredLibraries() const { return FRequiredLibraries; }

 private:
  TEditorFilesSource FEditorFiles;
  std::unique_ptr<TCodeGeneratorAbstract> FGenerator;
  TStringList FRequiredLibraries;
};

}  // namespace vel::designer
