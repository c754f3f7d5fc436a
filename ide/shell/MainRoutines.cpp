/*
 * Shows the routines of the active editor in a dock and declares the word at the caret as a local
 * variable. FMain.FillProceduresList delivers the routines to FList, and FList in turn tells the
 * declaration command which routine holds the caret, so without a filled list the command does
 * nothing. The command reads the word, looks for a symbol of the same name, guesses a type from
 * the assignment, asks in the dialog when the guess is open, then works out a place and inserts
 * the text there.
 */
#include "ide/shell/MainRoutines.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolTexts.h"
#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "ide/editor/DeclVarDlg.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/ProceduresList.h"
#include "ide/editor/SymbolSearch.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainMarks.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

bool IsDeclarableName(std::string_view word) {
  if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

bool IsDeclNameChar(char c) {
  return IsDeclarableName(std::string_view(&c, 1)) || (c >= '0' && c <= '9');
}

// The identifier at or ending at the column (from 1).
std::string DeclWordAt(std::string_view line, int32_t column) {
  // The column becomes an offset, held within the line when the caret stands beyond its end. In "
  // cnt := 5;" column 6 gives offset 5, just behind the word: start runs back to 2, end stays at
  // 5, and the result is "cnt". With no name character on either side the result is empty.
  std::size_t start =
      std::min<std::size_t>(column > 1 ? static_cast<std::size_t>(column - 1) : 0, line.size());
  std::size_t end = start;
  while (start > 0 && IsDeclNameChar(line[start - 1])) --start;
  while (end < line.size() && IsDeclNameChar(line[end])) ++end;
  return std::string(line.substr(start, end - start));
}

bool IsIntegerLiteral(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Whole numbers such as "12" pass here too, so GuessType also asks IsIntegerLiteral.
bool IsRealLiteral(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool IsGuessableKind(TSymbolTypeKind kind) {
  using K = TSymbolTypeKind;
  switch (kind) {
    case K::_tkByte:
    case K::_tkWord:
    case K::_tkDword:
    case K::_tkShort:
    case K::_tkInteger:
    case K::_tkLongint:
    case K::_tkReal:
    case K::_tkDouble:
    case K::_tkBit:
    case K::_tkChar:
      return true;
    default:
      return false;
  }
}

void EraseFirstOf(std::string& text, std::string_view what) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.erase(at, what.size());
}

// A var section written on one line: "var ...;" with its first ";" last.
bool IsOneLineVarSection(std::string_view line) {
  const std::string text = Trim(line);
  const std::size_t semicolon = text.find(';');
  return StartsText("var", text) && semicolon != std::string::npos && semicolon + 1 == text.size();
}

}  // namespace

TMainRoutines::TMainRoutines(TfrmMain& main, TMainFiles& files) : FMain(main), FFiles(files) {
  FList = new TfrmProceduresList;
  FDock = new QDockWidget("Routine List", &FMain);
  FDock->setObjectName("RoutineListDock");
  auto* page = new QWidget(FDock);
  page->setLayout(new QVBoxLayout);
  page->layout()->setContentsMargins(0, 0, 0, 0);
  FDock->setWidget(page);
  PlaceProceduresList(*page);
  FMain.addDockWidget(Qt::BottomDockWidgetArea, FDock);
  FMain.tabifyDockWidget(FMain.Marks().BookmarksDock(), FDock);
  FDock->hide();

  FList->OnPushNavigation = [this] {
    if (const TfrmEditor* editor = ActiveEditor()) {
      const TEditorControl& control = *editor->SrcEditor();
      FMain.PushNavigationPoint(TNavigationDesc(editor->FileName, control.CaretLine(), control.CaretColumn()),
                                true);
    }
  };
  FList->OnJump = [this](int32_t line, int32_t column) { FMain.GotoFileLine("", line, column); };
  FMain.FillProceduresList = [this](const std::vector<std::pair<std::string, TSymbol*>>& routines) {
    FillProceduresList(routines);
  };

  // The routines of a closing editor go with its analysis: the next active editor fills the list.
  FPreviousClosing = std::exchange(FFiles.OnEditorClosing, [this](TfrmEditor& editor) {
    if (FPreviousClosing) FPreviousClosing(editor);
    FList->Clear();
    FList->RefreshTree();
  });

  FDialog = new TfrmDeclVarDlg(&FMain);
  FDialog->GetTypeNames = [this] { return GetTypeNames(); };
  QAction* declare = FMain.Actions().Add("actAddVariableDeclaration", "Add local variable declaration",
                                         [this](QAction& a) { a.setEnabled(ActiveEditor() != nullptr); });
  declare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  declare->setShortcutContext(Qt::ApplicationShortcut);
  connect(declare, &QAction::triggered, this, [this] { actAddVariableDeclarationExecute(); });
}

// The handlers set in the constructor capture this object and must not outlive it. Putting the
// earlier closing handler back would also drop one chained on later, so objects that hook
// OnEditorClosing have to go in reverse order. The list, dock and dialog have Qt parents, which
// delete them.
TMainRoutines::~TMainRoutines() {
  FFiles.OnEditorClosing = FPreviousClosing;
  FMain.FillProceduresList = nullptr;
}

// Changing the parent hides a widget in Qt, so show is needed afterwards.
void TMainRoutines::PlaceProceduresList(QWidget& container) {
  FList->setParent(&container);
  if (container.layout() != nullptr) container.layout()->addWidget(FList);
  FList->show();
}

void TMainRoutines::FillProceduresList(const std::vector<std::pair<std::string, TSymbol*>>& routines) {
  FList->Clear();
  for (const auto& [name, symbol] : routines) FList->AddRoutine(name, symbol);
  FList->RefreshTree();
}

// A picture counts as no editor, so callers use SrcEditor() on a result once it is not null.
TfrmEditor* TMainRoutines::ActiveEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

std::vector<std::string> TMainRoutines::GetTypeNames() const {
  const TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return {};
  TExplorerNodes groups;
  return FMain.CodeInsight().SearchOf(*editor, groups).GetTypeNames();
}

// Guesses the type from the right side of an assignment. For "cnt := speed;" and "cnt", what is
// left is "speed": if that is a byte variable, the answer is its type with dialog false. For "x :=
// Scale(a);" the text is cut at the bracket, and if Scale is a function, its result type is
// offered with dialog true. With no assignment the answer is "integer"; with no known symbol it is
// "real" for a value such as 2.5 and "integer" otherwise, both left to the dialog.
std::string TMainRoutines::GuessType(const std::string& line, const std::string& word, bool& dialog) const {
  dialog = true;
  std::string rest = Trim(line);
  const std::size_t at = LowerCase(rest).find(LowerCase(word));
  if (at != std::string::npos) rest.erase(at, word.size());
  rest = Trim(rest);
  if (rest.find(":=") == std::string::npos) return "integer";
  const std::size_t bracket = rest.find('(');
  if (bracket != std::string::npos && bracket > 0) rest.erase(bracket);
  EraseFirstOf(rest, ":=");
  EraseFirstOf(rest, ";");
  const std::string value = Trim(rest);
  if (TSymbol* symbol = FMain.CodeInsight().FindSymbolAtCaret(value, nullptr, sfFirstMatch | sfAllGroups)) {
    const bool function = symbol->TypeKind == TSymbolTypeKind::_tkFunction;
    const TSymbol* typed = function ? symbol->TypeLink : symbol;
    dialog = function;
    return typed != nullptr && IsGuessableKind(typed->TypeKind) ? GetSimpleTypeName(typed) : "integer";
  }
  if (IsRealLiteral(value) && !IsIntegerLiteral(value)) return "real";
  return "integer";
}

std::optional<TMainRoutines::TPlacement> TMainRoutines::PlaceDeclaration(
    const TfrmEditor& editor, const std::string& name, const std::string& type,
    const std::string& dialogText) const {
  const TEditorControl& control = *editor.SrcEditor();
  const TSymbol* routine = FList->RoutineAtLine(control.CaretLine());
  if (routine == nullptr) return std::nullopt;
  const int32_t start = TfrmProceduresList::RoutineLine(*routine);
  TPlacement placement;
  placement.Text = dialogText.empty() ? "var  " + name + ": " + type + ";" : dialogText;
  if (!SameText(routine->Name, "main")) {
    placement.Line = start + 1;
    if (IsOneLineVarSection(control.LineText(start + 1))) {
      ++placement.Line;
      placement.Text = dialogText.empty() ? "     " + name + ": " + type + ";" : "   " + dialogText.substr(3);
    }
  } else {
    placement.Line = FList->RoutineAtLine(start - 2) != nullptr ? start : start - 1;
  }
  // A "begin" on the routine's first line overrides the line chosen so far: the text goes directly
  // before it. In "procedure Foo(); begin" it is at offset 17, so the column is 18, and the line
  // end added by InsertDeclaration moves "begin" down.
  const std::size_t begin = LowerCase(control.LineText(start)).find("begin");
  if (begin != std::string::npos) {
    placement.Line = start;
    placement.Column = static_cast<int32_t>(begin) + 1;
  }
  placement.Line = std::clamp(placement.Line, 1, control.LineCount() + 1);
  return placement;
}

// Inserts the text and puts the caret or selection back one line lower. This counts on the text
// being a single line that lands at or above them.
void TMainRoutines::InsertDeclaration(TfrmEditor& editor, const TPlacement& placement) {
  TEditorControl& control = *editor.SrcEditor();
  int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
  control.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
  const int32_t caretLine = control.CaretLine();
  const int32_t caretColumn = control.CaretColumn();
  const long mode = control.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE);
  const std::string text = placement.Text + std::string(control.EolText());
  if (placement.Line > control.LineCount()) {
    control.SetCaret(control.LineCount(),
                     static_cast<int32_t>(control.LineText(control.LineCount()).size()) + 1);
    control.insert(ToQ(std::string(control.EolText())));
  }
  control.SetCaret(placement.Line, placement.Column, false);
  control.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  const long position = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  control.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position),
                        text.c_str());
  control.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  if (lineFrom >= 0 && (lineFrom != lineTo || indexFrom != indexTo)) {
    // getSelection and setSelection both count lines from 0, so the + 1 is the shift by the
    // inserted line and not a change of base.
    control.setSelection(lineFrom + 1, indexFrom, lineTo + 1, indexTo);
  } else {
    control.SetCaret(caretLine + 1, caretColumn);
  }
  control.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, mode);
}

void TMainRoutines::actAddVariableDeclarationExecute() {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return;
  const TEditorControl& control = *editor->SrcEditor();
  const std::string line = control.LineText(control.CaretLine());
  const std::string word = Trim(DeclWordAt(line, control.CaretColumn()));
  if (!IsDeclarableName(word)) return;
  // Tested before any question is asked, although PlaceDeclaration looks the routine up again: the
  // user is not asked about a variable that has no place to go.
  TSymbol* routine = FList->RoutineAtLine(control.CaretLine());
  if (routine == nullptr) return;

  if (TSymbol* known = FMain.CodeInsight().FindSymbolAtCaret(word, nullptr, sfFirstMatch | sfAllGroups)) {
    // Hiding a global is allowed after a warning. A local or parameter stops the command only when
    // it is in this routine's own list of locals; one found elsewhere does not.
    if (known->ScopeClass == TScopeClass::_scpGlobal) {
      if (Dialogs().AskWarning("There is global object with name [" + known->Name + "]",
                               "There is global object with name [" + known->Name + "]\n" +
                                   "you will declare local variable with same name.",
                               "") != mrOk)
        return;
    } else if (known->ScopeClass == TScopeClass::_scpLocal ||
               known->ScopeClass == TScopeClass::_scpParameter) {
      const TSymbol* holder = FindFunctionType(routine);
      const TSymbolList* locals =
          holder != nullptr && holder->FuncPart ? holder->FuncPart->Locals.get() : nullptr;
      if (locals != nullptr && std::find(locals->begin(), locals->end(), known) != locals->end()) {
        Dialogs().ShowError("There is already local object with same name [" + known->Name + "]",
                            "There is already local object with same name [" + known->Name + "]", "");
        return;
      }
    }
  }

  FDialog->lblVarName->setText(ToQ(word));
  bool dialog = true;
  const std::string type = GuessType(line, word, dialog);
  std::string declaration;
  // Without the dialog the declaration stays empty and PlaceDeclaration writes it from name and
  // type. With the dialog its own text is used, and cancelling leaves the editor untouched.
  if (dialog) {
    FDialog->cbTypeName->setEditText(ToQ(type));
    if (FDialog->Execute() != mrOk) return;
    declaration = FDialog->BuildDeclaration(word);
  }
  if (const std::optional<TPlacement> placement = PlaceDeclaration(*editor, word, type, declaration))
    InsertDeclaration(*editor, *placement);
}

}  // namespace vel::ide
