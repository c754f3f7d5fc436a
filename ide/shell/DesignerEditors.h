// TDesignerEditors: the editors of a designer project's generated files as the designer sees them.
// It observes the designer's editor model: generated texts go into their editors or files, the
// designer file's text into the project, event handlers are found or inserted in the events
// file, and the generated editors are saved to and restored from the designer's history.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/main/EditorController.h"
#include "designer/project/ProjectVistel.h"
#include "platform/StringList.h"

namespace vel::ide {

class TfrmEditor;
class TMainFiles;

// One routine a text declares: its name and its line, counted from 1.
using TRoutineLine = std::pair<std::string, int>;
// Lines that, with every blank and tab removed, begin with "procedure": the name between
// "procedure" and the first "()" (empty without one).
std::vector<TRoutineLine> ScanRoutines(const TStringList& lines);
// Inserts the five lines of an empty handler routine before the unit's "end." (the last line
// without one); returns the line, counted from 1, inside the new routine's body.
int InsertHandlerRoutine(TStringList& lines, std::string_view name);
// The source a history file restores: its file name, less the last two characters when its
// extension is longer than two.
std::string HistoryTargetName(std::string_view path);
// The generated file of a kind in the project; empty for a kind it does not generate.
std::string GeneratedFileName(const designer::TProjectVistel& project, designer::TEditorType kind);

class TDesignerEditors final : public designer::IDesignerEditorContainer {
 public:
  // `project` gives the designer's active project (nullptr without one); `hideDesigner` brings
  // the editors to the front.
  TDesignerEditors(TMainFiles& files, std::function<designer::TProjectVistel*()> project,
                   std::function<void()> hideDesigner);
  ~TDesignerEditors() override;
  TDesignerEditors(const TDesignerEditors&) = delete;
  TDesignerEditors& operator=(const TDesignerEditors&) = delete;

  void Refresh(const designer::TCommand& command) override;
  void SetEventsFileChanged(TEventsFileChanged handler) override { FEventsFileChanged = std::move(handler); }

  // An editor's text changed: a designer project keeps the text of its generated files.
  void EditorChanged(const TfrmEditor& editor);
  // The text an editor of a generated file showed last; nullptr when none was kept.
  const TStringList* KeptText(designer::TEditorType kind) const;
  // After an analysis of an editor of the events file: its routine names go to the designer.
  void ReportRoutines(TfrmEditor& editor);
  // An open project lists the file among its opened files.
  std::function<bool(const TfrmEditor& editor)> IsEditorFileInProject;
  // The libraries the generated code needs were put into the project's list.
  std::function<void(const TProject& project)> LibrariesChanged;

  // The generated text of a kind: into its open editor, else a new editor for the events file,
  // else the file.
  void GeneratedText(designer::TEditorType kind, const TStringList& text);
  // The inspector's "Action" row names a handler: the editors go to it, inserted when missing.
  void GotoEventHandler(const std::string& handler);
  void SaveToHistory(const std::string& folder) const;
  void LoadFromHistory(const std::string& path);

 private:
  TfrmEditor* EventsEditor(bool open);
  void GotoLine(TfrmEditor& editor, int line);

  TMainFiles& FFiles;
  std::function<designer::TProjectVistel*()> FProject;
  std::function<void()> FHideDesigner;
  std::map<designer::TEditorType, TStringList> FKept;
  TEventsFileChanged FEventsFileChanged;
};

}  // namespace vel::ide
