/*
 * Gives the active text editor two helpers: a list of code templates on Ctrl+J and the correction
 * of a word once it is finished. For templates, eventFilter opens the list with the word before
 * the caret, steers it by keys and has CompleteAutoComplete put the chosen body in place of that
 * word. For corrections, CharAdded looks the finished word up in FCorrections, replaces it and
 * reports the change through AutoCorrectNotify. LoadAutoCorrectList rebuilds that list as a whole,
 * from the code explorer's names and the options table. Positions in the text are Scintilla byte
 * positions throughout.
 */
#include "ide/shell/MainAutoComplete.h"

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidgetItem>

#include "ide/common/QtText.h"
#include "ide/common/Utils.h"
#include "ide/editor/CodeAssistantList.h"
#include "ide/editor/CodeExplorer.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectSettings.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr const char* TemplateNameColour = "4227140";
constexpr int NotificationTime = 3000;  // ms

// Decides what a word is for templates and corrections alike. Letters are ASCII ones; a byte of
// any other character ends the word.
bool IsCorrectableChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty one is found at every position and the loop would not
// end.
std::string ReplaceEvery(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Byte position of the word that ends at `end`.
long TypedWordStart(TEditorControl& control, long end) {
  // Stays at `end` when no word byte stands before it. In "x = foo" with `end` 7 the result is 4.
  long start = end;
  while (start > 0 && IsCorrectableChar(static_cast<int>(
                          control.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, start - 1))))
    --start;
  return start;
}

// Reads the bytes from `from` up to but not including `to`; equal positions give an empty string.
std::string ControlBytes(TEditorControl& control, long from, long to) {
  std::string text;
  for (long i = from; i < to; ++i)
    text += static_cast<char>(control.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, i));
  return text;
}

// Works on Scintilla's target range and not on the selection, with the length passed along. Equal
// positions make it a plain insertion. Callers place the caret themselves afterwards.
void ReplaceControlBytes(TEditorControl& control, long from, long to, const std::string& text) {
  control.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
  control.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, to);
  control.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                        text.c_str());
}

}  // namespace

TMainAutoComplete::TMainAutoComplete(TfrmMain& main, TMainFiles& files, TMainProjects& projects)
    : FMain(main), FFiles(files), FProjects(projects) {
  FList = new TCodeAssistantList(&FMain);
  FList->setObjectName("AutoCompleteList");
  FList->setAccessibleName("Auto Complete");
  FList->setWindowTitle("Auto Complete");
  FList->hide();
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { CompleteAutoComplete(); });
  FNotification = new QLabel(&FMain, Qt::ToolTip | Qt::FramelessWindowHint);
  FNotification->setObjectName("AutoCorrectNotification");
  FNotification->setTextFormat(Qt::RichText);
  FNotification->setStyleSheet("QLabel { background: #ffffe1; border: 1px solid #808080; padding: 4px; }");
  FNotificationTimer = new QTimer(this);
  FNotificationTimer->setSingleShot(true);
  FNotificationTimer->setInterval(NotificationTime);
  connect(FNotificationTimer, &QTimer::timeout, FNotification, &QWidget::hide);

  // The earlier handler is kept, called first for each opened editor, and put back by the
  // destructor.
  FPreviousOpened = FFiles.OnEditorOpened;
  FFiles.OnEditorOpened = [this](TfrmEditor& editor) {
    if (FPreviousOpened) FPreviousOpened(editor);
    Attach(editor);
  };
  // The hook above reports editors opened from now on; those already open are attached here.
  for (const auto& entry : FFiles.Editors()) Attach(*entry.Editor);
  FMain.UpdateCaseCorrection = [this](TCodeExplorerTree& tree) { UpdateCaseCorrection(tree); };
  LoadTemplates();
  // No names from the code explorer yet: until UpdateCaseCorrection runs, the options table is the
  // only source of corrections.
  LoadAutoCorrectList({});
}

TMainAutoComplete::~TMainAutoComplete() {
  // The event filters and signal connections need no undoing here, since Qt drops them with this
  // QObject; the plain function hooks have to be reset by hand.
  FFiles.OnEditorOpened = FPreviousOpened;
  FMain.UpdateCaseCorrection = nullptr;
}

void TMainAutoComplete::LoadTemplates() {
  FTemplates = TAutoCompleteFile(FMain.ExeFolder() + TAutoCompleteFile::Name).Read();
}

// Picture editors count as no editor, so callers need just the one null test before they use
// SrcEditor().
TfrmEditor* TMainAutoComplete::ActiveEditor() const {
  TfrmEditor* editor = FFiles.GetActiveEditor();
  return editor != nullptr && !editor->IsPicture ? editor : nullptr;
}

// To be called once per editor: a second call would connect the signal again and run CharAdded
// twice for a character.
void TMainAutoComplete::Attach(TfrmEditor& editor) {
  if (editor.IsPicture) return;
  TEditorControl* control = editor.SrcEditor();
  control->installEventFilter(this);
  connect(control, &QsciScintillaBase::SCN_CHARADDED, this, [this, &editor](int c) { CharAdded(editor, c); });
}

void TMainAutoComplete::ShowAutoCompleteList(const std::string& token) {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr) return;
  // The options window writes the file on OK: what it holds now is what the user last applied.
  LoadTemplates();
  std::vector<std::string> insert;
  std::vector<std::string> display;
  for (const TCodeTemplate& t : FTemplates) {
    // An empty token lets all templates through. Otherwise the keyword must begin with it, upper
    // and lower case counting as different.
    if (!token.empty() && !t.Keyword.starts_with(token)) continue;
    // Both vectors grow together, so that a row's display text and its inserted text share one
    // index.
    insert.push_back(t.Text);
    display.push_back(std::string("\\color{") + TemplateNameColour + "} \\style{+B}" + t.Keyword +
                      "\\style{-B} \\color{-" + TemplateNameColour + "} \\column{}" + t.Description);
  }
  FList->hide();
  FList->SetItems(std::move(insert), std::move(display));
  // The list was hidden above and stays so when no keyword fits.
  if (FList->count() == 0) return;
  FList->setCurrentRow(0);
  TEditorControl& control = *editor->SrcEditor();
  const long position = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L, 0L));
  // At most 12 rows are shown at once: 30 templates with rows 18 high and a frame of 1 give a
  // height of 12 * 18 + 2 = 218.
  const int rows = std::clamp(FList->count(), 1, 12);
  const QSize size(420, rows * std::max(FList->sizeHintForRow(0), 1) + 2 * FList->frameWidth());
  // The list is a child of the main window, so its place is in that window's coordinates, not the
  // screen's. mapTo needs the viewport to lie inside FMain.
  QPoint at = control.viewport()->mapTo(&FMain, QPoint(x, y + lineHeight));
  if (at.y() + size.height() > FMain.height()) at.setY(at.y() - lineHeight - size.height());
  // The inner max keeps the upper bound from going below 0 in a window narrower than the list,
  // which std::clamp does not allow.
  at.setX(std::clamp(at.x(), 0, std::max(0, FMain.width() - size.width())));
  FList->setGeometry(QRect(at, size));
  FList->show();
  FList->raise();
}

std::string TMainAutoComplete::ReplacePlaceholders(std::string text) const {
  const QLocale locale = QLocale::system();
  // Device and clock come from what the settings panel shows at this moment.
  const TfrmProjectSettings& panel = FProjects.Settings();
  text = ReplaceEvery(std::move(text), "%DATE%",
                      FromQ(locale.toString(QDate::currentDate(), QLocale::ShortFormat)));
  text = ReplaceEvery(std::move(text), "%TIME%",
                      FromQ(locale.toString(QTime::currentTime(), QLocale::LongFormat)));
  // The closing "%" is part of the searched text, so this does not touch "%DEVICE_CLOCK%".
  text = ReplaceEvery(std::move(text), "%DEVICE%", FromQ(panel.cbDeviceName->currentText()));
  text = ReplaceEvery(std::move(text), "%DEVICE_CLOCK%", FromQ(panel.advEdOscillator->text()));
  return ReplaceEvery(std::move(text), "%COMPILER%", "Velloran v" + FMain.ProgramVersion());
}

void TMainAutoComplete::CompleteAutoComplete() {
  std::string text = FList->CurrentInsert();
  FList->hide();
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || text.empty()) return;
  TEditorControl& control = *editor->SrcEditor();
  // Line breaks take the editor's form first; the test for a trailing break below compares with
  // that form.
  text = ReplaceEvery(ReplacePlaceholders(std::move(text)), "\r\n", std::string(control.EolText()));
  // The body ends with its line break; a "|" marks where the caret goes.
  const std::string eol(control.EolText());
  if (text.ends_with(eol)) text.erase(text.size() - eol.size());
  // The first "|" is the marker and is removed; further ones stay in the text. Its index remains
  // right as the caret's offset, because what stands before it does not change.
  const std::size_t caret = text.find('|');
  if (caret != std::string::npos) text.erase(caret, 1);
  const long end = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  // The word before the caret is overwritten, so the typed keyword does not remain in front of the
  // template.
  const long start = TypedWordStart(control, end);
  // Grouped, so that a single undo takes the template out and brings the typed word back.
  control.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  ReplaceControlBytes(control, start, end, text);
  control.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  // With "fo" typed at 10 to 12 and the body "for (|)", "for ()" is put at 10 and the caret goes
  // to 10 + 5 = 15, between the parentheses. Without a marker it would go to the end, 16.
  control.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                        start + static_cast<long>(caret != std::string::npos ? caret : text.size()));
}

void TMainAutoComplete::LoadAutoCorrectList(const std::vector<TAutoCorrectPair>& extra) {
  const TfrmOptions& options = FMain.Options().Window();
  FCorrectEnabled = options.CheckBox5->isChecked();
  // The pairs passed in come before the table's rows. CharAdded takes the first match, so they win
  // when both hold the same word.
  FCorrections = extra;
  const QTableWidget& table = *options.sgAutoCorrect;
  for (int row = 0; row < table.rowCount(); ++row) {
    const QTableWidgetItem* typed = table.item(row, 0);
    const QTableWidgetItem* correction = table.item(row, 1);
    // A cell without an item counts as empty text. A row with an empty first column matches
    // nothing, as CharAdded does not look up empty words.
    FCorrections.push_back({StripTags(typed != nullptr ? FromQ(typed->text()) : ""),
                            StripTags(correction != nullptr ? FromQ(correction->text()) : "")});
  }
}

// Turns the symbols in the code explorer into pairs from lower case to the declared spelling:
// "MyCounter" gives "mycounter" and "MyCounter". The lookup is exact, so "MYCOUNTER" is left as
// typed.
void TMainAutoComplete::UpdateCaseCorrection(TCodeExplorerTree& tree) {
  if (FMain.Closing) return;
  std::vector<TAutoCorrectPair> pairs;
  if (FMain.Options().Window().JvXPCheckbox1->isChecked()) {
    FMain.CodeInsightBusy = true;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      const QTreeWidgetItem* group = tree.topLevelItem(i);
      // Just the direct children of the top groups are read, and of those the ones that carry a
      // symbol.
      for (int k = 0; k < group->childCount(); ++k)
        if (TCodeExplorerTree::NodeSymbol(group->child(k)) != nullptr) {
          const std::string name = FromQ(group->child(k)->text(0));
          pairs.push_back({LowerCase(name), name});
        }
    }
    FMain.CodeInsightBusy = false;
  }
  // Also runs with the option off: the empty list then drops the names of an earlier call.
  LoadAutoCorrectList(pairs);
}

void TMainAutoComplete::CharAdded(TfrmEditor& editor, int character) {
  // A word character means the word is still being typed, so the lookup waits for the first
  // character that cannot belong to it.
  if (&editor != ActiveEditor() || !FCorrectEnabled || IsCorrectableChar(character) || character < 0) return;
  TEditorControl& control = *editor.SrcEditor();
  // The word ends before the character just typed; a line break ends the line above, whatever
  // indentation followed it.
  long end = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) - 1;
  if (character == '\n' || character == '\r') {
    const long line = control.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end + 1);
    if (line == 0) return;
    end = control.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1);
  }
  if (end <= 0) return;
  const long start = TypedWordStart(control, end);
  if (start == end) return;
  const std::string typed = ControlBytes(control, start, end);
  // Compares case exactly and stops at the first match, even when its correction equals the typed
  // word and nothing is changed.
  const auto pair = std::find_if(FCorrections.begin(), FCorrections.end(),
                                 [&typed](const TAutoCorrectPair& p) { return p.Original == typed; });
  if (pair == FCorrections.end() || pair->Correction == typed) return;
  // A copy, so that nothing below depends on the iterator, which a rebuild of FCorrections would
  // invalidate.
  const std::string correction = pair->Correction;
  const long caret = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  ReplaceControlBytes(control, start, end, correction);
  // The caret keeps its distance to the end of the word: "dont" to "do not" moves it by 2. For a
  // shorter correction the unsigned difference wraps, and the cast turns it back into a negative
  // step.
  control.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                        caret + static_cast<long>(correction.size() - typed.size()));
  // `start` lies before the changed text, so it still marks the word. Line and column are passed
  // on counted from 1.
  const long line = control.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
  const long column = control.SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, start);
  AutoCorrectNotify(typed, correction, static_cast<int32_t>(column) + 1, static_cast<int32_t>(line) + 1);
}

void TMainAutoComplete::AutoCorrectNotify(const std::string& typed, const std::string& correction,
                                          int32_t column, int32_t line) {
  TfrmEditor* editor = ActiveEditor();
  // The option governs the message alone; CharAdded has already made the correction.
  if (!FMain.Options().Window().AdvOfficeCheckBox1->isChecked() || editor == nullptr || typed == correction)
    return;
  LastNotification = "Autocorrect from <b><FONT color=\"clred\">" + typed +
                     "</FONT></b> to <b><FONT color=\"clblue\">" + correction + "</FONT></b>";
  TEditorControl& control = *editor->SrcEditor();
  // Undoes the count from 1. Columns count a tab by its width, and SCI_FINDCOLUMN turns them back
  // into a byte position: behind one tab of width 4, column 4 is byte 1.
  const long position = control.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1);
  const int x =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position));
  const int y =
      static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position));
  const int lineHeight = static_cast<int>(control.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L, 0L));
  // The box knows colour names, not the "cl" ones.
  FNotification->setText(ToQ(ReplaceEvery(ReplaceEvery(LastNotification, "clred", "red"), "clblue", "blue")));
  FNotification->adjustSize();
  // The label is a window of its own, so unlike the template list it is placed in screen
  // coordinates.
  FNotification->move(control.viewport()->mapToGlobal(QPoint(x, y + lineHeight)));
  FNotification->show();
  // Starting a running timer begins its interval anew, so a second message gets its full time.
  FNotificationTimer->start();
}

bool TMainAutoComplete::eventFilter(QObject* watched, QEvent* event) {
  TfrmEditor* editor = ActiveEditor();
  if (editor == nullptr || watched != editor->SrcEditor()) return false;
  if (event->type() == QEvent::FocusOut) FList->hide();
  // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps the key from triggering a
  // shortcut, so it arrives as a KeyPress; the work is done there, and returning `press` then
  // keeps the key from the editor.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Other modifier bits are masked out, so Enter on the number pad, which carries the keypad bit,
  // still counts as unmodified.
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool press = event->type() == QEvent::KeyPress;
  if (FList->isVisible() && modifiers == Qt::NoModifier) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        event->accept();
        if (press) CompleteAutoComplete();
        return press;
      case Qt::Key_Escape:
        event->accept();
        if (press) FList->hide();
        return press;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        event->accept();
        // The editor gets the keys while the list is open, so those that move the row are passed
        // on to it.
        if (press) QCoreApplication::sendEvent(FList, key);
        return press;
      default:
        // Another key closes the list and still reaches the editor, so typing on does not narrow
        // the choice.
        if (press) FList->hide();
        return false;
    }
  }
  if (key->key() != Qt::Key_J || modifiers != Qt::ControlModifier) return false;
  event->accept();
  if (press) {
    TEditorControl& control = *editor->SrcEditor();
    const long end = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // With no word before the caret the token is empty and the whole list of templates is offered.
    ShowAutoCompleteList(ControlBytes(control, TypedWordStart(control, end), end));
  }
  return press;
}

}  // namespace vel::ide
