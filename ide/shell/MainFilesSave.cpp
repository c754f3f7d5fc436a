// Saving and closing editors: the save question, Save As with the unit header, close, close all
// and close all other. No answer loses unsaved text: a save that fails or is cancelled keeps the
// editor open.
#include "compiler/frontend/project/Project.h"
#include "ide/common/Dialogs.h"
#include "ide/common/IDEUtils.h"
#include "ide/editor/EditorContainer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/shell/ActiveProject.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// AskSaveEditor's answer when the close may proceed without a question left open: the text is
// unmodified, the user chose to drop it, or an earlier "Yes to All" has just saved it.
constexpr int SaveAnswerGoOn = 1;

}  // namespace

// True when the file was written. SaveToFile answers the other way round, its true means failure,
// hence the negation. The error is shown here, so callers only pass the failure on.
bool TMainFiles::WriteEditor(TfrmEditor& editor, const std::string& path) {
  if (!editor.SaveToFile(path)) return true;
  Dialogs().ShowError("Cannot save file",
                      "File \"" + path + "\" could not be written: " + LastWriteError() + ".",
                      "The file on disk was left as it was; the text stays in the editor.");
  return false;
}

// 0 when saved, 1 when the write failed or Save As was cancelled. A name without a folder, or with
// a folder that does not exist, cannot be written in place and goes through Save As.
int TMainFiles::SaveEditor(TfrmEditor& editor) {
  const std::string folder = ExtractFilePath(editor.FileName);
  const int result = !folder.empty() && DirectoryExists(folder)
                         ? (WriteEditor(editor, editor.FileName) ? 0 : 1)
                         : SaveEditorAs(editor);
  if (NewUnitCounter > 0) --NewUnitCounter;
  return result;
}

// The identifier of the name typed, with ".vrsc" or ".pld" by the filter of the typed extension
// (or, without one, of the dialog); any other typed extension stays.
std::string TMainFiles::SaveAsFileName(const std::string& chosen, int filterIndex) const {
  const std::string typedExt = ExtractFileExt(chosen);
  const int filter = typedExt.empty() ? filterIndex : FilterIndexOfExtension(SaveAsFilter, typedExt);
  // If MakeIdentifier leaves "Main" as it is, "/p/Main" with dialog filter 1 becomes
  // "/p/Main.vrsc". With a filter other than 1 or 2 typedExt is empty, so the name gets no
  // extension.
  const std::string ext = filter == 1 ? ".vrsc" : filter == 2 ? ".pld" : typedExt;
  return ExtractFilePath(chosen) + TIDEUtils::MakeIdentifier(ExtractFileName(ChangeFileExt(chosen, ""))) +
         ext;
}

// 0 when saved, 1 when cancelled, refused or not written. The file is written before the editor,
// the tab, the project or the unit header take the new name, so a failure leaves them under the
// old one.
int TMainFiles::SaveEditorAs(TfrmEditor& editor) {
  TFileDialogSetup setup;
  setup.FileName = ExtractFileName(editor.FileName);
  setup.Filter = SaveAsFilter;
  setup.InitialFolder = CurrentFolder;
  setup.FilterIndex = FilterIndexOfExtension(SaveAsFilter, ExtractFileExt(editor.FileName));
  if (editor.RegisteredName.empty()) editor.RegisteredName = editor.FileName;
  const std::optional<TFileDialogResult> chosen = Dialogs().PromptSaveFile(setup);
  if (!chosen || chosen->FileNames.empty()) return 1;
  const std::string path = SaveAsFileName(chosen->FileNames.front(), chosen->FilterIndex);
  // Two editors on one path would overwrite each other's text. Choosing the editor's own current
  // name is allowed.
  if (const TfrmEditor* other = FindEditor(path); other != nullptr && other != &editor) {
    Dialogs().ShowError("Cannot save file", "File \"" + path + "\" is open in another editor.",
                        "Close that editor first or choose another name.");
    return 1;
  }
  // A copy, because RegisteredName is overwritten below while the unit header still needs the old
  // name.
  const std::string previous = editor.RegisteredName;
  if (!WriteEditor(editor, path)) return 1;
  editor.SetFileName(path);
  FMRUFiles.Add(path);
  FContainer.SetCaption(editor, editor.ShortName);
  RenameRegisteredEditor(editor, path);
  // Read before UpdateProjectAfterSaveAs, which may clear IsNewFile; RenameUnitHeader needs the
  // earlier value.
  const bool wasNew = editor.IsNewFile;
  if (wasNew) {
    UpdateProjectAfterSaveAs(editor);
  } else if (IEditorProject* project = Project(); project != nullptr && project->HasFile(previous)) {
    // The project is asked under the previous name, since the editor's FileName already holds the
    // new path.
    project->RenameFile(previous, path);
    project->Refresh();
  }
  editor.IsNewFile = false;
  editor.RegisteredName = path;
  RenameUnitHeader(editor, ExtractFileName(ChangeFileExt(path, "")), wasNew,
                   ExtractFileName(ChangeFileExt(previous, "")));
  // The next Save As dialog starts in this folder.
  CurrentFolder = ExtractFilePath(path);
  return 0;
}

// Swaps a new file's provisional name in the project for the saved one. It relies on FileName
// being the new path and RegisteredName still the old one, so SaveEditorAs must call it before
// updating RegisteredName.
void TMainFiles::UpdateProjectAfterSaveAs(TfrmEditor& editor) {
  IEditorProject* project = Project();
  const std::string& previous = editor.RegisteredName;
  if (project == nullptr || !project->HasUnsavedFile(previous)) return;
  if (!SameFileName(previous, editor.FileName)) {
    project->AddFile(editor.FileName, false);
    project->RemoveFile(previous);
    project->RemoveOpenedFile(previous);
    project->AddOpenedFile(editor.FileName, editor.GeneratedFileKind);
    project->SetModified();
  }
  editor.IsNewFile = false;
  project->Refresh();
}

// Puts the file's new name into the first line that holds the unit header, then saves again. A new
// unit is found by the text "unit |"; otherwise "unit " and the old name are sought in lower case,
// so "Unit Foo;" saved as Bar becomes "unit Bar;". Without such a line the text stays as it is.
void TMainFiles::RenameUnitHeader(TfrmEditor& editor, const std::string& newName, bool newUnit,
                                  const std::string& oldName) {
  if (!newUnit && SameText(newName, oldName)) return;
  const std::string pattern = newUnit ? "unit |" : LowerCase("unit " + oldName);
  TEditorControl& control = *editor.SrcEditor();
  for (int32_t line = 1; line <= control.LineCount(); ++line) {
    if (LowerCase(control.LineText(line)).find(pattern) == std::string::npos) continue;
    control.ReplaceLineText(line, "unit " + newName + ";");
    WriteEditor(editor, editor.FileName);
    // Cleared before Timer1Timer runs, so that the handler sees the changed text as not yet
    // analysed.
    editor.Analysed = false;
    editor.Timer1Timer();
    return;
  }
}

// "Yes" and "Yes to All": written to its file, or Save As for a file never saved. 0 when saved,
// 2 when not (the close is cancelled, so the text stays).
int TMainFiles::SaveForClose(TfrmEditor& editor) {
  int result = 1;
  if (editor.IsNewFile || !FileExists(editor.FileName)) {
    result = SaveEditorAs(editor);
  } else {
    result = WriteEditor(editor, editor.FileName) ? 0 : 1;
  }
  return result == 0 ? 0 : crCancelled;
}

// With ask false no question is shown: after "Yes to All" the editor is saved now, after "No to
// All" its changes are dropped. With ask true, "Yes to All" saves nothing here; QueryCloseEditor
// does that on seeing mrYesToAll.
int TMainFiles::AskSaveEditor(TfrmEditor& editor, bool ask) {
  if (!editor.IsModified()) return SaveAnswerGoOn;
  if (!ask) {
    if (FYesToAll && SaveForClose(editor) != 0) return crCancelled;
    return SaveAnswerGoOn;
  }
  // The page is brought to the front so that the user sees the text the question is about.
  FContainer.ActivatePage(editor);
  const int answer = Dialogs().AskSaveToAll(
      "Save File", "Save File", "Do you want to save changes to file \"" + editor.ShortName + "\"?");
  switch (answer) {
    case mrYes:
      return SaveForClose(editor);
    case mrYesToAll:
      FYesToAll = true;
      return mrYesToAll;
    case mrNoToAll:
      FNoToAll = true;
      return SaveAnswerGoOn;
    case mrNo:
      return SaveAnswerGoOn;
    // Closing the dialog without a choice counts as cancel.
    default:
      return crCancelled;
  }
}

int TMainFiles::QueryCloseEditor(TfrmEditor* editor, bool freePage) {
  // Closing is set while an editor is being released, so a second request arriving meanwhile does
  // nothing.
  if (editor == nullptr || editor->Closing || IndexOfEditor(*editor) < 0) return crNothing;
  const int answer = AskSaveEditor(*editor, !FYesToAll && !FNoToAll);
  if (answer == crCancelled) return crCancelled;
  if (answer == mrYesToAll) {
    const bool saved = SaveAllFiles();
    if (IEditorProject* project = Project()) project->Refresh();
    // A failed save of another editor does not hold this one back if its own text was saved. The
    // others are tried again on their turn, because FYesToAll stays set.
    if (!saved && editor->IsModified()) return crCancelled;
  }
  // A file that is not on disk, such as a new one closed with "No", must not stay in the project.
  if (IEditorProject* project = Project(); project != nullptr && !FileExists(editor->FileName))
    project->RemoveFile(editor->FileName);
  ReleaseEditor(*editor, freePage);
  return crClosed;
}

// Lets go of an editor without asking; the save question must be settled before. With freePage
// false the page is left to the caller.
void TMainFiles::ReleaseEditor(TfrmEditor& editor, bool freePage) {
  if (OnEditorClosing) OnEditorClosing(editor);
  editor.Closing = true;
  if (IEditorProject* project = Project()) project->RemoveOpenedFile(editor.FileName);
  if (!editor.IsPicture) editor.ClearBreakpoints();
  UnregisterEditor(editor);
  if (freePage) FContainer.FreePage(editor);
}

void TMainFiles::CloseActiveEditor() {
  QueryCloseEditor(GetActiveEditor(), true);
  ClearSaveAnswers();
}

// Closes by registered name, or by FileName when none is registered, without a save question. It
// returns right after the release, since that changes the list being walked.
void TMainFiles::CloseEditor(const std::string& fileName) {
  for (const TEntry& entry : FEditors) {
    TfrmEditor& editor = *entry.Editor;
    if (SameFileName(editor.RegisteredName.empty() ? editor.FileName : editor.RegisteredName, fileName)) {
      ReleaseEditor(editor, true);
      return;
    }
  }
}

bool TMainFiles::CloseAll() {
  FMain.Closing = true;
  // Any answer but crClosed ends the loop, crNothing too; otherwise an editor that cannot be
  // closed would stay at the front and be tried forever.
  while (!FEditors.empty() && QueryCloseEditor(FEditors.front().Editor, true) == crClosed) {
  }
  FMain.Closing = false;
  ClearSaveAnswers();
  return FEditors.empty();
}

void TMainFiles::CloseAllButOne() {
  TfrmEditor* kept = GetActiveEditor();
  if (kept == nullptr && !FEditors.empty()) kept = FEditors.front().Editor;
  FMain.Closing = true;
  std::size_t i = 0;
  // The index moves only past the kept editor, as a closed one leaves the list and the next takes
  // its place. With A, B, C and B kept: A goes at 0, B is passed, C goes at 1.
  while (i < FEditors.size()) {
    if (FEditors[i].Editor == kept)
      ++i;
    else if (QueryCloseEditor(FEditors[i].Editor, true) != crClosed)
      break;
  }
  FMain.Closing = false;
  ClearSaveAnswers();
}

// Stops at the first editor not saved; those before it stay saved.
bool TMainFiles::SaveAllFiles() {
  for (std::size_t i = 0; i < FEditors.size(); ++i) {
    TfrmEditor& editor = *FEditors[i].Editor;
    if (!editor.IsModified()) continue;
    if ((editor.IsNewFile ? SaveEditorAs(editor) : SaveEditor(editor)) != 0) return false;
  }
  return true;
}

// What is compiled is what the editors show: a save that fails or is cancelled stops the build
// (its failure has been reported), whichever list the file is in.
int TMainFiles::SaveModifiedProjectFiles(const TProject& project) {
  if (project.Sources.Count() == 0) return 0;
  const auto save = [this](TfrmEditor& editor) {
    return editor.IsNewFile ? SaveEditorAs(editor) : SaveEditor(editor);
  };
  for (const TStringList* list : {&project.Sources, &project.Headers, &project.DefineFiles})
    for (int i = 0; i < list->Count(); ++i)
      if (TfrmEditor* editor = FindEditor((*list)[i]);
          editor != nullptr && editor->IsModified() && save(*editor) != 0)
        return 1;
  // The lists above find editors by name; this pass catches modified open units that belong to the
  // project's sources without being found there.
  for (std::size_t i = 0; i < FEditors.size(); ++i) {
    TfrmEditor& editor = *FEditors[i].Editor;
    if (editor.IsModified() && IsProjectSourceUnit(project, editor.FileName) && save(editor) != 0) return 1;
  }
  return 0;
}

// The "to All" answers hold for one close command. Left set, they would silently decide the next
// one.
void TMainFiles::ClearSaveAnswers() {
  FYesToAll = false;
  FNoToAll = false;
}

}  // namespace vel::ide
