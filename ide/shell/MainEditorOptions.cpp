// The options window's choices applied to the editors: to every open editor after the options
// changed, to each editor when it is created, and to the gutters when the style changes.
#include <Qsci/qscilexer.h>

#include <QCheckBox>
#include <algorithm>

#include "ide/common/ColourNumbers.h"
#include "ide/editor/EditorControl.h"
#include "ide/editor/EditorForm.h"
#include "ide/editor/HighlighterScheme.h"
#include "ide/projects/ColorSchemeFile.h"
#include "ide/projects/Options.h"
#include "ide/projects/ProjectManager.h"
#include "ide/shell/MainCodeInsight.h"
#include "ide/shell/MainDebug.h"
#include "ide/shell/MainFiles.h"
#include "ide/shell/MainForm.h"
#include "ide/shell/MainOptions.h"
#include "ide/shell/MainProjects.h"

namespace vel::ide {

namespace {

// Gives the fallback when the number does not convert to a valid colour, so a scheme value that
// names no colour never reaches a control as an invalid QColor.
QColor ColourOr(int32_t number, QColor fallback) {
  const QColor colour = ColourFromNumber(number);
  return colour.isValid() ? colour : fallback;
}

// A plain text editor has no lexer, which is the test here. The source editor is dereferenced, so
// the callers pass over picture editors before they come this way.
bool HasHighlighter(const TfrmEditor& editor) {
  return editor.SrcEditor()->lexer() != nullptr;
}

}  // namespace

// Stores the window's choices in FMain.EditorOptions first and then walks the open editors. The
// order matters: ApplyGutterAndFolding reads the stored options, not the window, and
// ConfigureNewEditor later takes the same stored values for editors created afterwards.
void TMainOptions::ApplyEditorOptions() {
  const TOptionsSettings settings = FWindow->Settings();
  TEditorOptions& options = FMain.EditorOptions;
  options.Control = FWindow->EditorOptions();
  options.CodeFolding = FWindow->JvXPCheckbox2->isChecked();
  options.ShowIndentGuides = FWindow->JvXPCheckbox3->isChecked();
  options.SourceFileChangePolicy = settings.SourceChangePolicy;
  for (const TMainFiles::TEntry& entry : FMain.Files().Editors()) {
    TfrmEditor& editor = *entry.Editor;
    // A picture page is left out because each step below works on source text, its colours or its
    // folds.
    if (editor.IsPicture) continue;
    editor.SrcEditor()->SetOptions(options.Control);
    editor.ExternalChangePolicy = options.SourceFileChangePolicy;
    editor.SetCommentStyle(settings.CommentStyle);
    ApplyGutterAndFolding(editor);
    ApplySchemeColours(editor, settings);
    editor.SetSyncEditCaseSensitive(FWindow->AdvOfficeCheckBox12->isChecked());
    editor.SetHighlightBeginEnd(settings.HighlightBeginEnd);
    editor.SetHighlightBrackets(settings.HighlightBrackets);
  }
  ReadTemplates();
  FMain.Projects().ProjectManager().ExternalChangeMode = settings.ProjectChangePolicy;
  if (FMain.Projects().ProjectManager().ActiveProject() != nullptr) {
    if (TfrmEditor* active = FMain.Files().GetActiveEditor();
        active != nullptr && settings.CheckSpelling && FMain.AttachSpellChecker)
      FMain.AttachSpellChecker(active);
  }
  // The setting is a choice index in which 0 turns the debug layout on.
  FMain.Debug().UseDebugLayout = settings.DebugLayout == 0;
  FMain.SetAutoSave(settings.AutoSave, settings.AutoSaveInterval);
  std::string& endOfToken = FMain.CodeInsight().EndOfTokenChr;
  // Each '*' is taken out before one may be added, so applying the options repeatedly never piles
  // them up. With "(*;" the string becomes "(;", and then "(;*" if wildcards are not allowed,
  // which makes '*' end a token.
  endOfToken.erase(std::remove(endOfToken.begin(), endOfToken.end(), '*'), endOfToken.end());
  if (!settings.WildcardAllowed) endOfToken += '*';
}

// Brings one new editor to the state the open ones have. Control, folding and file change options
// come from the stored FMain.EditorOptions; comment style and scheme are read from the options
// window at the time of the call.
void TMainOptions::ConfigureNewEditor(TfrmEditor& editor) {
  if (editor.IsPicture) return;
  const TOptionsSettings settings = FWindow->Settings();
  const TEditorOptions& options = FMain.EditorOptions;
  TEditorControl& control = *editor.SrcEditor();
  control.SetOptions(options.Control);
  // ApplySchemeColours returns at once for an editor without a highlighter, so the caret line of
  // plain text has to be set here.
  if (!HasHighlighter(editor) && FWindow->SchemeColours().ActiveLineVisible)
    control.SetActiveLine(true, ColourFromNumber(PlainActiveLineColor));
  editor.ExternalChangePolicy = options.SourceFileChangePolicy;
  editor.SetCommentStyle(settings.CommentStyle);
  ApplyGutterAndFolding(editor);
  ApplySchemeColours(editor, settings);
  editor.SetHighlightBeginEnd(true);
  editor.SetHighlightBrackets(true);
  ReadTemplates();
  editor.SetSyncEditCaseSensitive(FWindow->AdvOfficeCheckBox12->isChecked());
}

// A style change touches the gutter and fold strip alone; highlighter colours and the caret line
// stay as they are.
void TMainOptions::ApplyStyleToEditors() {
  for (const TMainFiles::TEntry& entry : FMain.Files().Editors())
    if (!entry.Editor->IsPicture) ApplyGutterAndFolding(*entry.Editor);
}

// With a highlighter the gutter shows the sample editor's gradient; the fold strip follows the
// gutter in every editor.
void TMainOptions::ApplyGutterAndFolding(TfrmEditor& editor) const {
  TEditorControl& control = *editor.SrcEditor();
  // Starts from the control's present colours, so an editor without a highlighter gets its own
  // gutter colours back unchanged.
  TEditorControl::TGutterColours gutter = control.GutterColours();
  if (HasHighlighter(editor)) {
    const TSchemeColours& colours = FWindow->SchemeColours();
    gutter.From = ColourOr(colours.GutterFromColor, Qt::white);
    gutter.To = ColourOr(colours.GutterToColor, Qt::white);
    gutter.Font = ColourOr(colours.GutterFontColor, Qt::black);
    gutter.Gradient = true;
  }
  control.SetGutterColours(gutter);
  const TEditorOptions& options = FMain.EditorOptions;
  // Indent guides depend on folding: with folding off and guides on, both arguments are false.
  editor.ApplyFoldOptions(options.CodeFolding, options.CodeFolding && options.ShowIndentGuides);
}

// The scheme's highlighter colours (never over an XML editor's own) and the caret line.
void TMainOptions::ApplySchemeColours(TfrmEditor& editor, const TOptionsSettings& settings) const {
  QsciLexer* lexer = editor.SrcEditor()->lexer();
  if (lexer == nullptr) return;
  const bool xml = editor.HighlighterKind() == THighlighterKind::Xml;
  const TColorSchemeFile scheme(FMain.ExeFolder(), settings.ColorScheme);
  // The name is checked before the file is looked for, so an invalid scheme name never leads to a
  // file test.
  const bool schemed = !xml && TColorSchemeFile::IsValidName(settings.ColorScheme) && scheme.Exists();
  // Must come before the caret colour is chosen, since that reads the lexer's paper after the
  // scheme has been loaded. White paper has lightness 255 and gets a black caret; paper of
  // lightness 40 gets a white one.
  if (schemed) LoadHighlighterScheme(*lexer, scheme.FileName());
  // The caret stands out from the paper as an inverted one would.
  editor.SrcEditor()->setCaretForegroundColor(lexer->defaultPaper().lightness() < 128 ? Qt::white
                                                                                      : Qt::black);
  const TSchemeColours& colours = FWindow->SchemeColours();
  // Without its scheme file the caret line keeps the editor's own colour: the scheme's default
  // black would hide the line's text on the highlighter's white paper.
  const QColor line = xml       ? ColourOr(XmlActiveLineColor, Qt::black)
                      : schemed ? ColourOr(colours.ActiveLineColor, Qt::black)
                                : editor.SrcEditor()->ActiveLineColour();
  editor.SrcEditor()->SetActiveLine(colours.ActiveLineVisible, line);
}

// Replaces the whole list with what the file holds now. As this runs for each new text editor too,
// a changed template file is picked up without a restart.
void TMainOptions::ReadTemplates() {
  AutoCompleteTemplates = TAutoCompleteFile(FMain.ExeFolder() + TAutoCompleteFile::Name).Read();
}

}  // namespace vel::ide
