/*
 * Connects the search dialogs to the active editor and to the results window. The editor commands
 * ask ActiveTextEditor first and do nothing when it gives null. Find, Find Next and Find Previous
 * share one dialog object, whose text and options carry over from one command to the next, while
 * Replace has a dialog of its own. Find In Files and its refresh both end in RunFindInFiles, which
 * reads everything it needs from the dialog. The table in CreateActions ties each command to its
 * action.
 */
#include "ide/shell/MainSearch.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/common/WaitCursor.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/search/EditorSearch.h"
#include "ide/search/FindInFiles.h"
#include "ide/search/FindResults.h"
#include "ide/search/GotoLine.h"
#include "ide/search/ReplaceDlg.h"
#include "ide/search/SearchDlg.h"
#include "ide/search/SearchText.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

namespace {

// The replace dialog is passed here too, as a TfrmSearch. The text is a separate argument because
// Find Next and Find Previous may search for a history entry instead of the dialog's own text.
TSearchRequest RequestOf(const TfrmSearch& dialog, std::string text) {
  return {std::move(text), dialog.FSearchOptions, dialog.RegularExpression()};
}

}  // namespace

// The order matters: the results window must exist before FFindInFiles takes a reference to it and
// before CreateActions puts buttons on its tool bar.
TMainSearch::TMainSearch(TfrmMain& main, TMainFiles& files) : FMain(main), FFiles(files) {
  const std::string& folder = FMain.ExeFolder();
  FSearch = std::make_unique<TfrmSearch>(folder + "searchoptions.ini", &FMain);
  FReplace = std::make_unique<TfrmReplace>(folder + "replaceoptions.ini", &FMain);
  FReplacePrompt = std::make_unique<TfrmReplaceDlg>(&FMain);
  FGotoLine = std::make_unique<TfrmGotoLine>(&FMain);
  FFindResultsDock = new QDockWidget("Find In Files Results", &FMain);
  FFindResultsDock->setObjectName("FindResultsDock");
  FFindResults = new TfrmFindResults(FFindResultsDock);
  FFindResults->setObjectName("frmFindResults");
  FFindResultsDock->setWidget(FFindResults);
  FMain.addDockWidget(Qt::BottomDockWidgetArea, FFindResultsDock);
  FFindResultsDock->hide();
  FFindResults->OnGotoLine = [this](const std::string& file, int32_t line, int32_t column, int32_t length) {
    FFiles.SelectInFile(file, line, column, length, false);
  };
  FFindInFiles = std::make_unique<TfrmFindInFiles>(folder + "findinfiles.ini", *FFindResults, &FMain);
  FMain.Projects().Hooks.ProjectFolderOpened = [this](const std::string& projectFolder) {
    FFindInFiles->AddPath(projectFolder);
  };
  CreateActions();
}

// Both callbacks capture this object. The results window belongs to its dock, and that to the main
// window, so it can outlive this object and must not keep a callback into it.
TMainSearch::~TMainSearch() {
  FMain.Projects().Hooks.ProjectFolderOpened = nullptr;
  FFindResults->OnGotoLine = nullptr;
}

QAction* TMainSearch::AddAction(const char* id, const char* caption, const QKeySequence& shortcut) {
  QAction* action = FMain.Actions().Add(id, caption);
  action->setShortcut(shortcut);
  return action;
}

void TMainSearch::CreateActions() {
  const auto textEditor = [this](QAction& a) { a.setEnabled(ActiveTextEditor() != nullptr); };
  struct TCommand {
    const char* Id;
    const char* Caption;
    QKeySequence Shortcut;
    void (TMainSearch::*Execute)();
    // True leaves the action without an update handler, since a search in files can run with no
    // text editor active.
    bool Always;
  };
  const TCommand commands[] = {
      {"actFind", "Find...", QKeySequence(Qt::CTRL | Qt::Key_F), &TMainSearch::DoFind, false},
      {"actFindNext", "Find &Next", QKeySequence(Qt::Key_F3), &TMainSearch::DoFindNext, false},
      {"actFindPrevious", "Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3), &TMainSearch::DoFindPrevious,
       false},
      {"actReplace", "Replace...", QKeySequence(Qt::CTRL | Qt::Key_R), &TMainSearch::DoReplace, false},
      {"actIncrementalSearch", "Incremental Search", QKeySequence(Qt::CTRL | Qt::Key_E),
       &TMainSearch::ToggleIncrementalSearch, false},
      {"actFindInFiles", "Find In Files...", QKeySequence(Qt::ALT | Qt::Key_F3),
       &TMainSearch::actFindInFilesExecute, true},
      {"actFindInFilesAgain", "Refresh Search ", {}, &TMainSearch::actFindInFilesAgainExecute, true},
      {"actGoto", "&Goto Line...", QKeySequence(Qt::CTRL | Qt::Key_G), &TMainSearch::actGotoExecute, false},
  };
  for (const TCommand& c : commands) {
    QAction* action = AddAction(c.Id, c.Caption, c.Shortcut);
    if (!c.Always) FMain.Actions().SetUpdateHandler(c.Id, textEditor);
    // The method pointer is copied into the lambda: the command table is local and is gone by the
    // time an action is triggered.
    connect(action, &QAction::triggered, this, [this, execute = c.Execute] { (this->*execute)(); });
  }
  // Both actions are looked up by id, so this has to follow the loop that adds them.
  FFindResults->AddToolBarAction(FMain.Actions().Find("actFindInFiles"));
  FFindResults->AddToolBarAction(FMain.Actions().Find("actFindInFilesAgain"));
}

// A picture's editor counts as none, so callers can use SrcEditor() on the result once it is not
// null.
TfrmEditor* TMainSearch::ActiveTextEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

std::string TMainSearch::SearchPrefill(TfrmEditor& editor) {
  const TEditorControl& control = *editor.SrcEditor();
  if (control.hasSelectedText()) return control.SelectedBytes();
  return FromQ(control.wordAtLineIndex(control.CaretLine() - 1, control.CaretColumn() - 1));
}

void TMainSearch::ReportNotFound(const std::string& text) const {
  const std::string message = "'" + text + "' was not found";
  Dialogs().ShowError("Text not found.", message, message);
}

void TMainSearch::LoadSettings(const TIniFile& settings) {
  FFindResults->ReadSettings(settings);
}

void TMainSearch::SaveSettings(TIniFile& settings) const {
  FFindResults->WriteSettings(settings);
}

void TMainSearch::DoFind() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  FSearch->SetSearchText(SearchPrefill(*editor));
  if (FSearch->exec() != QDialog::Accepted) return;
  TEditorControl& control = *editor->SrcEditor();
  // The request is built after the dialog closes, so it holds the text and options the user
  // settled on, not the prefilled ones.
  const TSearchRequest request = RequestOf(*FSearch, FSearch->SearchText());
  if (SearchEditor(control, request)) return;
  CollapseSelection(control, (request.Options & ssoBackwards) != 0);
  ReportNotFound(request.Text);
}

// An incremental search ends here, its text becoming the one searched.
void TMainSearch::DoFindNext() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  if (editor->IncrementalSearch) {
    // The text is read after the mode is switched off, so SetIncrementalSearch(false) must leave
    // IncrementalText intact.
    editor->SetIncrementalSearch(false);
    FSearch->SetSearchText(editor->IncrementalText);
  }
  // The bit is cleared in the dialog's own options, so it stays off for later searches as well.
  FSearch->FSearchOptions &= static_cast<uint8_t>(~ssoEntireScope);
  std::string text = FSearch->SearchText();
  // An empty dialog falls back to the front of the history: with "abc" at the front, "abc" is
  // searched. If the history is empty too, the request goes out with an empty text.
  if (text.empty() && !FSearch->SearchHistory().empty()) text = FSearch->SearchHistory().front();
  const TSearchRequest request = RequestOf(*FSearch, text);
  // A miss collapses the selection without a message, unlike in DoFind.
  if (!SearchEditor(*editor->SrcEditor(), request))
    CollapseSelection(*editor->SrcEditor(), (request.Options & ssoBackwards) != 0);
}

// During an incremental search its match is found again from the selection's start.
void TMainSearch::DoFindPrevious() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  if (editor->IncrementalSearch) {
    FSearch->SetSearchText(editor->IncrementalText);
    TEditorControl& control = *editor->SrcEditor();
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    control.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // getSelection gives -1 for each value when nothing is selected, and the caret then stays
    // where it is.
    if (lineFrom >= 0) control.setCursorPosition(lineFrom, indexFrom);
    editor->FindIncremental(editor->IncrementalText);
    // Leaves before the options are touched; the incremental mode stays on, whereas DoFindNext
    // ends it.
    return;
  }
  // Both changes are stored in the dialog's options and so outlast this search.
  FSearch->FSearchOptions = static_cast<uint8_t>((FSearch->FSearchOptions & ~ssoEntireScope) | ssoBackwards);
  std::string text = FSearch->SearchText();
  if (text.empty() && !FSearch->SearchHistory().empty()) text = FSearch->SearchHistory().front();
  if (!SearchEditor(*editor->SrcEditor(), RequestOf(*FSearch, text)))
    CollapseSelection(*editor->SrcEditor(), true);
}

void TMainSearch::ToggleIncrementalSearch() {
  if (TfrmEditor* editor = ActiveTextEditor()) editor->SetIncrementalSearch(!editor->IncrementalSearch);
}

void TMainSearch::DoReplace() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  TEditorControl& control = *editor->SrcEditor();
  FReplace->SetSearchText(SearchPrefill(*editor));
  const long caret = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret));
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL, 0L));
  FReplace->move(control.viewport()->mapToGlobal(QPoint(x, y + lineHeight)));
  if (FReplace->exec() != QDialog::Accepted) return;
  const TSearchRequest request = RequestOf(*FReplace, FReplace->SearchText());
  const std::string replacement = FReplace->ReplaceText();
  const bool backwards = (request.Options & ssoBackwards) != 0;
  TReplacePromptState& state = editor->ReplacePrompt;
  state.ReplaceBackwards = backwards;
  // The prompt state lives in the editor and survives from one replace to the next. Without this
  // reset, an earlier Replace All would still be seen by the test after the search.
  state.LastReplaceAction = TReplaceAction::raSkip;
  const TReplaceCounts counts = ReplaceInEditor(
      control, request, replacement, [&](const std::string& found, int32_t line, int32_t column) {
        FReplacePrompt->SetMode(1);
        FReplacePrompt->SetInstruction(ReplaceQuestion(found));
        return PromptReplace(control, *FReplacePrompt, state, replacement, line, column);
      });
  // After Replace All the caret goes to the position held in the prompt state. The summary reads,
  // for example, "Found 5, replaced 3 instances."; when the prompt has no stored place, -1 is
  // passed for both coordinates, the vertical one first.
  if (counts.Found > 0) {
    if (state.LastReplaceAction == TReplaceAction::raReplaceAll)
      control.SetCaret(state.ReplaceAllLine, state.ReplaceAllColumn);
    FReplacePrompt->ShowSummaryAt("Search finished.",
                                  "Found " + std::to_string(counts.Found) + ", replaced " +
                                      std::to_string(counts.Replaced) + " instances.",
                                  false, state.Place ? state.Place->y() : -1,
                                  state.Place ? state.Place->x() : -1);
  } else {
    ReportNotFound(request.Text);
  }
  CollapseSelection(control, backwards);
}

// Asks the user nothing, so a refresh repeats the search with whatever the dialog still holds.
// With the current file chosen and no text editor active, nothing is searched. Over the open
// files, the first true from SearchFile ends the loop and the remaining ones are not searched.
void TMainSearch::RunFindInFiles() {
  TfrmFindInFiles& dialog = *FFindInFiles;
  FFindResults->FSearchText = dialog.TextToFind();

  switch (dialog.WhereToSearch()) {
    case TfrmFindInFiles::wsCurrentFile:
      if (const TfrmEditor* editor = ActiveTextEditor()) dialog.SearchFile(editor->FileName);
      break;
    case TfrmFindInFiles::wsOpenFiles:
      for (const TMainFiles::TEntry& entry : FFiles.Editors())
        if (dialog.SearchFile(entry.Editor->FileName)) break;
      break;
    default:
      dialog.SearchFolder();
      break;
  }
  // Reset after the run, so that a stop asked for during this search does not carry over into the
  // next.
  FFindResults->FStopRequested = false;
  if (FFindResults->Count() > 0) FFindResults->SelectRow(0);
}

void TMainSearch::actFindInFilesExecute() {
  TfrmEditor* editor = ActiveTextEditor();
  // Cleared before the dialog opens, so cancelling it leaves the results empty.
  FFindResults->ClearResults();
  FFindInFiles->Prepare(editor != nullptr ? SearchPrefill(*editor) : std::string());
  // mrRetry opens the dialog again without another Prepare, so the prefill is applied just once.
  int result = mrRetry;
  while (result == mrRetry) result = FFindInFiles->exec();
  if (result != QDialog::Accepted) return;
  FFindResultsDock->show();
  FFindResultsDock->raise();
  // Created after the dialog has closed, so the wait cursor covers the search alone, until the
  // method returns.
  const TWaitCursor wait;
  RunFindInFiles();
}

void TMainSearch::actFindInFilesAgainExecute() {
  const TWaitCursor wait;
  FFindResults->ClearResults();
  RunFindInFiles();
}

void TMainSearch::actGotoExecute() {
  TfrmEditor* editor = ActiveTextEditor();
  if (editor == nullptr) return;
  const TEditorControl& control = *editor->SrcEditor();
  const std::optional<int32_t> line = FGotoLine->Execute(control.LineCount(), control.CaretLine());
  if (!line) return;
  FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, control.CaretLine(), control.CaretColumn()),
                            true);
  FMain.GotoFileLine(editor->FileName, *line, 1);
}

}  // namespace vel::ide
