/*
 * Connects the designer with the source editors. Refresh receives the designer's commands and
 * picks the work by name: generated text goes into an editor or to disk, an Action entered in the
 * inspector leads to its handler routine, and the history commands copy editor texts out and back.
 * The project comes from a callback at each use and may be absent, in which case the work is
 * dropped. In the other direction EditorChanged keeps copies of some kinds of text, and
 * ReportRoutines passes on the routine names of an editor. Routines are found by scanning lines,
 * not by parsing.
 */
#include "ide/shell/DesignerEditors.h"

#include <array>
#include <cctype>

#include "designer/commands/Command.h"
#include "designer/commands/CommandNames.h"
#include "designer/core/GlobalUtil.h"
#include "designer/inspector/PropertyGrid.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/MainFiles.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

using designer::TCommand;
using designer::TEditorType;
using designer::TProjectVistel;

namespace {

// The generate commands and the kind of the text each carries.
constexpr std::array<std::pair<std::string_view, TEditorType>, 7> GeneratedCommands{{
    {designer::cmdGenerateMainFile, TEditorType::_etMain},
    {designer::cmdGenerateDriverFile, TEditorType::_etDriver},
    {designer::cmdGenerateEventsFile, TEditorType::_etEvents},
    {designer::cmdGenerateObjectsFile, TEditorType::_etObjects},
    {designer::cmdGenerateResourceFile, TEditorType::_etResources},
    {designer::cmdGenerateTypesFile, TEditorType::_etTypes},
    {designer::cmdAddMissingHandlerFunctions, TEditorType::_etEvents},
}};

// The kinds whose editor texts a designer project keeps, and the history's order.
constexpr std::array<TEditorType, 5> KeptKinds{TEditorType::_etMain, TEditorType::_etDriver,
                                               TEditorType::_etEvents, TEditorType::_etObjects,
                                               TEditorType::_etResources};
constexpr std::array<TEditorType, 5> HistoryKinds{TEditorType::_etMain, TEditorType::_etDriver,
                                                  TEditorType::_etResources, TEditorType::_etEvents,
                                                  TEditorType::_etObjects};

// An accepted value can end up in the procedure heading that InsertHandlerRoutine writes, so 1st,
// a-b and an empty text are refused.
bool IsIdentifier(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) != 0) return false;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  return true;
}

TStringList EditorLines(const TfrmEditor& editor) {
  TStringList lines;
  lines.SetText(editor.SrcEditor()->TextBytes());
  return lines;
}

}  // namespace

// Compares with blanks and tabs taken out, so indentation and spacing do not matter, but the
// keyword has to be in lower case. "procedure Foo ();" packs to "procedureFoo();", where the
// parentheses begin at index 12, and the 3 characters from index 9 give Foo. A heading without an
// empty pair of parentheses is still listed, with an empty name. Line numbers count from 1.
std::vector<TRoutineLine> ScanRoutines(const TStringList& lines) {
  std::vector<TRoutineLine> routines;
  constexpr std::string_view Keyword = "procedure";
  for (int i = 0; i < lines.Count(); ++i) {
    std::string packed;
    for (char c : lines[i])
      if (c != ' ' && c != '\t') packed += c;
    if (!packed.starts_with(Keyword)) continue;
    const std::size_t open = packed.find("()");
    routines.emplace_back(
        open == std::string::npos ? std::string() : packed.substr(Keyword.size(), open - Keyword.size()),
        i + 1);
  }
  return routines;
}

int InsertHandlerRoutine(TStringList& lines, std::string_view name) {
  int at = designer::TGlobalUtil::FindUnitEnd(lines);
  // Without a unit end the routine goes to the top of the text.
  if (at < 0) at = 0;
  const std::string routine[] = {"procedure " + std::string(name) + "();", "  begin", "", "  end;", ""};
  for (int i = 0; i < 5; ++i) lines.Insert(at + i, routine[i]);
  return at + 3;
}

std::string HistoryTargetName(std::string_view path) {
  std::string name = ExtractFileName(path);
  const std::string extension = ExtractFileExt(name);
  // Cuts two characters off a longer extension: copy.vrsc07 becomes copy.vrsc, while copy.c stays
  // whole. Only the length is tested, so the caller has to pass a name that carries the two extra
  // characters.
  if (extension.size() > 3) name.resize(name.size() - 2);  // the extension holds its "."
  return name;
}

std::string GeneratedFileName(const TProjectVistel& project, TEditorType kind) {
  switch (kind) {
    case TEditorType::_etMain:
      return project.MainFile;
    case TEditorType::_etDriver:
      return project.DriverFile;
    case TEditorType::_etEvents:
      return project.EventsFile;
    case TEditorType::_etObjects:
      return project.ObjectsFile;
    case TEditorType::_etResources:
      return project.ResourcesFile;
    case TEditorType::_etTypes:
      return project.TypesFile;
    default:
      return {};
  }
}

TDesignerEditors::TDesignerEditors(TMainFiles& files, std::function<TProjectVistel*()> project,
                                   std::function<void()> hideDesigner)
    : FFiles(files), FProject(std::move(project)), FHideDesigner(std::move(hideDesigner)) {}

TDesignerEditors::~TDesignerEditors() = default;

void TDesignerEditors::Refresh(const TCommand& command) {
  for (const auto& [name, kind] : GeneratedCommands) {
    if (!command.IsCommand(name)) continue;
    if (const TStringList* text = command.GetObjParam().As<TStringList>()) GeneratedText(kind, *text);
    // A generate command ends here even if it carried no string list.
    return;
  }
  if (command.IsCommand(designer::cmdVistelFileGeneratedResponse)) {
    TProjectVistel* project = FProject();
    const TStringList* text = command.GetObjParam().As<TStringList>();
    if (project != nullptr && text != nullptr) project->DesignerText.Assign(*text);
  } else if (command.IsCommand(designer::cmdInspectorChanged)) {
    const auto* row = command.GetObjParam().As<designer::TInspectorRow>();
    if (row != nullptr && SameText(row->Caption(), "Action") && IsIdentifier(row->Value()))
      GotoEventHandler(row->Value());
  } else if (command.IsCommand(designer::cmdSaveAllVistelEditorsCodeToHistory)) {
    SaveToHistory(command.GetStrParam());
  } else if (command.IsCommand(designer::cmdLoad2EditorFromFile)) {
    LoadFromHistory(command.GetStrParam());
  } else if (command.IsCommand(designer::cmdUpdateLibraryManager)) {
    const TProject* project = command.GetObjParam().As<TProject>();
    if (project != nullptr && LibrariesChanged) LibrariesChanged(*project);
  }
}

void TDesignerEditors::EditorChanged(const TfrmEditor& editor) {
  if (FProject() == nullptr) return;
  const auto kind = static_cast<TEditorType>(editor.GeneratedFileKind);
  for (TEditorType kept : KeptKinds)
    if (kept == kind) FKept[kind] = EditorLines(editor);
}

const TStringList* TDesignerEditors::KeptText(TEditorType kind) const {
  const auto found = FKept.find(kind);
  return found == FKept.end() ? nullptr : &found->second;
}

void TDesignerEditors::ReportRoutines(TfrmEditor& editor) {
  // Both callbacks are optional. Without them, or for a file outside the project, the text is not
  // even scanned.
  if (!FEventsFileChanged || !IsEditorFileInProject || !IsEditorFileInProject(editor)) return;
  std::vector<std::string> routines;
  for (const auto& [name, line] : ScanRoutines(EditorLines(editor))) routines.push_back(name);
  FEventsFileChanged(routines);
}

void TDesignerEditors::GeneratedText(TEditorType kind, const TStringList& text) {
  const TProjectVistel* project = FProject();
  if (project == nullptr) return;
  const std::string fileName = GeneratedFileName(*project, kind);
  if (fileName.empty()) return;
  // An open editor takes the new text, and this branch writes no file.
  if (TfrmEditor* editor = FFiles.FindEditor(fileName)) {
    editor->ReplaceText(text.Text());
    return;
  }
  // The events text gets an editor of its own where possible; if none can be created, it goes to
  // the file like the other kinds.
  if (kind == TEditorType::_etEvents) {
    if (TfrmEditor* editor = FFiles.CreateEditor(fileName, false, static_cast<uint8_t>(kind))) {
      editor->ReplaceText(text.Text());
      return;
    }
  }
  text.SaveToFile(fileName);
}

TfrmEditor* TDesignerEditors::EventsEditor(bool open) {
  const TProjectVistel* project = FProject();
  if (project == nullptr) return nullptr;
  TfrmEditor* editor = FFiles.FindEditor(project->EventsFile);
  // OpenFile gives only a status, 0 for success, so the editor has to be looked up again.
  if (editor == nullptr && open && FFiles.OpenFile(project->EventsFile) == 0)
    editor = FFiles.FindEditor(project->EventsFile);
  return editor;
}

void TDesignerEditors::GotoEventHandler(const std::string& handler) {
  TfrmEditor* editor = EventsEditor(true);
  if (editor == nullptr) return;
  TStringList lines = EditorLines(*editor);
  for (const auto& [name, line] : ScanRoutines(lines)) {
    if (!SameText(name, handler)) continue;
    if (FHideDesigner) FHideDesigner();
    GotoLine(*editor, line);
    return;
  }
  // This changes a copy of the text, so the editor has to take it over before GotoLine can reach
  // the new routine.
  const int line = InsertHandlerRoutine(lines, handler);
  editor->ReplaceText(lines.Text());
  editor->LastInsertedHandler = handler;
  if (FHideDesigner) FHideDesigner();
  GotoLine(*editor, line);
  editor->SrcEditor()->setFocus();
}

void TDesignerEditors::GotoLine(TfrmEditor& editor, int line) {
  FFiles.ActivateEditor(editor.FileName);
  TEditorControl& text = *editor.SrcEditor();
  text.SetCaret(line, 1);
  text.SetTopRow(std::max(1, line - text.LinesInWindow() / 2));
}

void TDesignerEditors::SaveToHistory(const std::string& folder) const {
  const TProjectVistel* project = FProject();
  if (project == nullptr) return;
  for (TEditorType kind : HistoryKinds) {
    const std::string fileName = GeneratedFileName(*project, kind);
    // Kinds without an open editor are skipped. The folder is joined to the name as it is, so it
    // has to end in a separator.
    if (const TfrmEditor* editor = FFiles.FindEditor(fileName))
      EditorLines(*editor).SaveToFile(folder + ExtractFileName(fileName));  // failures are of no concern
  }
}

void TDesignerEditors::LoadFromHistory(const std::string& path) {
  TProjectVistel* project = FProject();
  if (project == nullptr) return;
  std::string target = HistoryTargetName(path);
  // FindFile turns the bare name into the path the project finds; a file it does not find is not
  // restored.
  if (!project->FindFile(target, false)) return;
  TStringList lines;
  // The copy is read before anything is replaced, so a failed read leaves the editor and the file
  // as they were.
  if (!lines.LoadFromFile(path)) return;
  if (TfrmEditor* editor = FFiles.FindEditor(target))
    editor->ReplaceText(lines.Text());
  else
    lines.SaveToFile(target);  // failures are of no concern
}

}  // namespace vel::ide
