/*
 * Keeps two indicators in an editor control on the bracket or block keyword at the caret and on
 * its partner. SCN_UPDATEUI and the two switches lead to Update, which asks FindPair for the pair,
 * compares its place with the stored rows and columns, and on a change redraws, stores and reports
 * it. Brackets are matched by the control itself, keywords by the fold regions. The manager
 * attaches one plug-in to a control and copies whatever a plug-in reports into its own fields, so
 * these hold the latest report from whichever control sent it.
 */
#include "ide/editor/PairHighlighter.h"

#include <Qsci/qscilexer.h>

#include <algorithm>

#include "ide/editor/EditorControl.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Draw clears both indicators over the whole text, so nothing else in the control may use these
// two numbers.
constexpr int PairBoxIndicator = 9;
constexpr int PairTextIndicator = 10;
constexpr int CommentStyle = 1;  // the comment attribute's style in every highlighter of the editor

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The '\0' result doubles as FindPair's test that a character is no bracket.
char PartnerOf(char bracket) {
  switch (bracket) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '[':
      return ']';
    case ']':
      return '[';
    case '{':
      return '}';
    case '}':
      return '{';
    default:
      return '\0';
  }
}

// Expects lower case; KeywordPair lowers the word before asking.
bool IsOpeningKeyword(std::string_view word) {
  return word == "begin" || word == "asm" || word == "repeat" || word == "case";
}

bool IsClosingKeyword(std::string_view word) {
  return word == "end" || word == "until";
}

long PositionOf(const TEditorControl& editor, int32_t line, int32_t column) {
  return editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)) +
         column - 1;
}

}  // namespace

TPairHighlighterPlugin::TPairHighlighterPlugin(TEditorControl& editor, bool highlightKeywords,
                                               bool highlightBrackets)
    : QObject(&editor),
      FEditor(editor),
      FHighlightKeywords(highlightKeywords),
      FHighlightBrackets(highlightBrackets) {
  // The opaque box lies under the text, so that the characters, recoloured by the second
  // indicator, stay readable on it.
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, PairBoxIndicator,
                        QsciScintillaBase::INDIC_FULLBOX);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, PairBoxIndicator, 255);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, PairBoxIndicator, 1);
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, PairTextIndicator,
                        QsciScintillaBase::INDIC_TEXTFORE);
  // With `this` as context the connection ends with the plug-in.
  connect(&FEditor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { Update(); });
}

void TPairHighlighterPlugin::SetHighlightKeywords(bool on) {
  FHighlightKeywords = on;
  Update();
}

void TPairHighlighterPlugin::SetHighlightBrackets(bool on) {
  FHighlightBrackets = on;
  Update();
}

// Only the character right of the caret and the word under it count: a caret after the line's
// last character has no pair.
std::optional<TFoundPair> TPairHighlighterPlugin::FindPair() const {
  const int32_t line = FEditor.CaretLine();
  const int32_t column = FEditor.CaretColumn();
  const std::string lineText = FEditor.LineText(line);
  if (column < 1 || column > static_cast<int32_t>(lineText.size())) return std::nullopt;
  const char c = lineText[static_cast<std::size_t>(column - 1)];
  // A bracket at the caret settles the answer: without a match there is no pair, and the keywords
  // are not tried.
  if (FHighlightBrackets && PartnerOf(c) != '\0') return BracketPair(line, column, c);
  if (FHighlightKeywords) return KeywordPair(line, column, lineText);
  return std::nullopt;
}

// The control's match keeps to brackets of the same style, so one in a comment or a string
// never pairs with one in the code.
std::optional<TFoundPair> TPairHighlighterPlugin::BracketPair(int32_t line, int32_t column,
                                                              char bracket) const {
  const long match = BraceMatch(PositionOf(FEditor, line, column));
  if (match < 0) return std::nullopt;
  const long matchLine0 =
      FEditor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(match));
  const long matchColumn =
      match -
      FEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(matchLine0)) +
      1;
  // The match's line came from 0 and its column was already raised by 1 above; only the line still
  // needs its 1 here. First is the caret's bracket even when it is the closing one, so Second may
  // come earlier in the text.
  const std::string caretText(1, bracket), partnerText(1, PartnerOf(bracket));
  return TFoundPair{
      .First = {line, column, caretText},
      .Second = {static_cast<int32_t>(matchLine0) + 1, static_cast<int32_t>(matchColumn), partnerText},
      .CaretText = caretText,
      .PartnerText = partnerText};
}

// The text is styled as far as the match (to the end without one), no further: styling all of a
// long text again at every move of the caret costs far more than the match.
long TPairHighlighterPlugin::BraceMatch(long position) const {
  // A match found over unstyled text may be wrong, since it depends on styles. Each round
  // therefore styles up to what the match relied on and matches again, until the styled part
  // covers it.
  for (;;) {
    const long match =
        FEditor.SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, static_cast<unsigned long>(position), 0L);
    // The styled end is exclusive, hence the 1: a bracket at 10 matched at 25 needs styling up to
    // 26.
    const long needed =
        match < 0 ? FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) : std::max(position, match) + 1;
    const long styled = FEditor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    if (styled >= needed) return match;
    FEditor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(styled), needed);
    // When styling makes no progress the match is taken as it is; otherwise the loop would never
    // end.
    if (FEditor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) <= styled) return match;
  }
}

// Keywords pair through the fold regions of the last analysis that start or end on the line.
std::optional<TFoundPair> TPairHighlighterPlugin::KeywordPair(int32_t line, int32_t column,
                                                              const std::string& lineText) const {
  const long position = PositionOf(FEditor, line, column);
  const long start = FEditor.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                           static_cast<unsigned long>(position), 1L);
  const long end =
      FEditor.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 1L);
  // The column counts from 1, so the line starts column - 1 positions before the caret. The word's
  // bounds are positions in the whole text and need this start to become columns of lineText.
  const long lineStart = position - (column - 1);
  const std::string word = LowerCase(Copy(lineText, start - lineStart + 1, end - start));
  if (!IsOpeningKeyword(word) && !IsClosingKeyword(word)) return std::nullopt;

  // The caret may stand just after the word, since the word search also looks to its left. In "
  // end;" with the caret on the semicolon, column 6, the walk starts at 5 and stops at 3, where
  // the word begins.
  int32_t first = IsLetter(lineText[static_cast<std::size_t>(column - 1)]) ? column : column - 1;
  while (first > 1 && IsLetter(lineText[static_cast<std::size_t>(first - 2)])) --first;

  const TFoldModel& folds = FEditor.Folds();
  const std::string caretText(1, lineText[static_cast<std::size_t>(column - 1)]);
  // For keywords the report carries only the character at the caret and a single '\0', not the two
  // words; Draw takes its lengths from the elements' own texts.
  const std::string partnerText(1, '\0');
  if (IsOpeningKeyword(word)) {
    const TFoldRegion* region = folds.FoldRegionStartingAt(line);
    if (region == nullptr) return std::nullopt;
    const auto at = static_cast<int32_t>(Pos(word, LowerCase(lineText)));
    if (at == 0) return std::nullopt;
    // Of the opening keywords only "repeat" closes with "until". The text is copied from the
    // unlowered line and so keeps its spelling.
    return TFoundPair{.First = {line, at, Copy(lineText, at, static_cast<std::ptrdiff_t>(word.size()))},
                      .Second = {region->EndLine, region->EndColumn, word == "repeat" ? "until" : "end"},
                      .CaretText = caretText,
                      .PartnerText = partnerText};
  }
  const TFoldRegion* region = folds.FoldRegionEndingAt(line);
  if (region == nullptr || region->Definition == nullptr) return std::nullopt;
  const std::string& open = region->Definition->OpenKeywords();
  const auto at = static_cast<int32_t>(Pos(open, LowerCase(FEditor.LineText(region->StartLine))));
  if (at == 0) return std::nullopt;
  // First is the opening keyword here too, although the caret is on the closing one; bracket pairs
  // put the caret's element first instead.
  return TFoundPair{.First = {region->StartLine, at, open},
                    .Second = {line, first, word},
                    .CaretText = caretText,
                    .PartnerText = partnerText};
}

void TPairHighlighterPlugin::Update() {
  // Draw takes its colours from the lexer and would dereference null without one.
  if (FEditor.lexer() == nullptr) return;
  // On the first line of a collapsed region the stored pair and its drawing stay as they are.
  const TFoldRegion* startHere = FEditor.Folds().FoldRegionStartingAt(FEditor.CaretLine());
  if (startHere != nullptr && startHere->Collapsed) return;
  const std::optional<TFoundPair> pair = FindPair();
  if (!pair) {
    // A FirstRow of 0 means that nothing is stored or drawn, so the report of "no pair" goes out
    // once and not at every caret move.
    if (FirstRow == 0) return;
    Draw(std::nullopt);
    FirstRow = FirstColumn = SecondRow = SecondColumn = 0;
    if (OnPairFound) OnPairFound(0, 0, "", "", 0, 0);
    return;
  }
  // Places are compared in screen rows: folding lines above the pair moves it and brings a new
  // report, though its text lines are the same.
  const int32_t firstRow = FEditor.LineToRow(pair->First.Line);
  const int32_t secondRow = FEditor.LineToRow(pair->Second.Line);
  // Drawing can itself raise SCN_UPDATEUI; stopping at an unchanged pair keeps that from going
  // round forever.
  if (firstRow == FirstRow && secondRow == SecondRow && pair->First.Column == FirstColumn &&
      pair->Second.Column == SecondColumn)
    return;
  Draw(pair);
  FirstRow = firstRow;
  FirstColumn = pair->First.Column;
  SecondRow = secondRow;
  SecondColumn = pair->Second.Column;
  // Mind the order: the partner's text precedes the caret's, and the second column precedes the
  // second row. A swap would still compile.
  if (OnPairFound)
    OnPairFound(FirstRow, FirstColumn, pair->PartnerText, pair->CaretText, SecondColumn, SecondRow);
}

// The two elements in the comment colours inverted.
void TPairHighlighterPlugin::Draw(const std::optional<TFoundPair>& pair) {
  const long length = FEditor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  // Clearing and filling act on the current indicator, so it must be selected before each call.
  for (int indicator : {PairBoxIndicator, PairTextIndicator}) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
  }
  if (!pair) return;
  const QsciLexer* lexer = FEditor.lexer();
  // The box takes the comment text colour and the characters the comment background. Both are read
  // at each drawing, so changed lexer colours show with the next pair drawn.
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(PairBoxIndicator),
                        lexer->color(CommentStyle));
  FEditor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(PairTextIndicator),
                        lexer->paper(CommentStyle));
  for (const TPairElement* element : {&pair->First, &pair->Second}) {
    const long start = PositionOf(FEditor, element->Line, element->Column);
    for (int indicator : {PairBoxIndicator, PairTextIndicator}) {
      FEditor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
      FEditor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                            static_cast<long>(element->Text.size()));
    }
  }
}

// The plug-ins belong to their controls and may outlive the manager; their callbacks hold `this`
// and must be dropped. A QPointer is null once its plug-in is gone.
TPairHighlighter::~TPairHighlighter() {
  for (const QPointer<TPairHighlighterPlugin>& plugin : FPlugins)
    if (plugin) plugin->OnPairFound = nullptr;
}

// Both lists grow together, so one index serves both. Entries of destroyed controls stay as null
// pointers, which keeps the indices of the others valid.
int TPairHighlighter::AddEditor(TEditorControl* editor) {
  if (editor == nullptr) return -1;
  const auto found = std::find(FEditors.begin(), FEditors.end(), editor);
  if (found != FEditors.end()) return static_cast<int>(found - FEditors.begin());
  auto* plugin = new TPairHighlighterPlugin(*editor, HighlightKeywords, HighlightBrackets);
  plugin->OnPairFound = [this](int32_t firstRow, int32_t firstColumn, const std::string& partnerText,
                               const std::string& caretText, int32_t secondColumn, int32_t secondRow) {
    FirstRow = firstRow;
    FirstColumn = firstColumn;
    PartnerText = partnerText;
    CaretText = caretText;
    SecondColumn = secondColumn;
    SecondRow = secondRow;
  };
  FEditors.emplace_back(editor);
  FPlugins.emplace_back(plugin);
  return static_cast<int>(FEditors.size()) - 1;
}

void TPairHighlighter::SetEditor(TEditorControl* editor) {
  AddEditor(editor);
  FActive = editor;
}

// The value is kept for controls attached later and passed to the living plug-ins, which update at
// once.
void TPairHighlighter::SetHighlightKeywords(bool on) {
  HighlightKeywords = on;
  for (const QPointer<TPairHighlighterPlugin>& plugin : FPlugins)
    if (plugin) plugin->SetHighlightKeywords(on);
}

void TPairHighlighter::SetHighlightBrackets(bool on) {
  HighlightBrackets = on;
  for (const QPointer<TPairHighlighterPlugin>& plugin : FPlugins)
    if (plugin) plugin->SetHighlightBrackets(on);
}

}  // namespace vel::ide
