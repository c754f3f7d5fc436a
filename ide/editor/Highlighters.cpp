/*
 * Supplies the editor's lexers and the factory that picks one by file kind. The Pascal and PIC
 * assembly lexers run their own tokenizers over whole lines and use the token kind as the style
 * number, so descriptions, default colours and fonts all switch on that kind. Pascal also stores a
 * range state per line, from which a later call resumes; assembly lines are independent. The Basic
 * lexer merely describes the styles and keywords of a lexer built into Scintilla.
 */
#include "ide/editor/Highlighters.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <algorithm>
#include <string>

#include "ide/common/QtText.h"

namespace vel::ide {

namespace {

// Bounds the style numbers that get a Pascal colour or the "Default" name; it has to grow with the
// token kinds.
constexpr int StyleCount = 19;  // the token kinds of TSynPasSyn

using TK = TTokenKind;

// Related kinds share a colour, such as the four number forms; kinds not listed, identifiers and
// symbols among them, come out black.
QColor KindColour(TK kind) {
  switch (kind) {
    case TK::tkComment:
      return QColor(0x00, 0x80, 0x00);
    case TK::tkKey:
      return QColor(0x00, 0x00, 0x80);
    case TK::tkString:
    case TK::tkChar:
      return QColor(0xA3, 0x15, 0x15);
    case TK::tkNumber:
    case TK::tkFloat:
    case TK::tkHex:
    case TK::tkBinary:
      return QColor(0x00, 0x00, 0xFF);
    case TK::tkDirective:
      return QColor(0x80, 0x80, 0x00);
    case TK::tkAsm:
    case TK::tkLabel:
      return QColor(0x80, 0x00, 0x80);
    case TK::tkHttp:
    case TK::tkImg:
    case TK::tkAC:
      return QColor(0x00, 0x66, 0xCC);
    default:
      return QColor(0x00, 0x00, 0x00);
  }
}

}  // namespace

TPascalLexer::TPascalLexer(QObject* parent) : QsciLexerCustom(parent) {}

// The names come from the tokenizer's attributes and double as section names for
// LoadHighlighterScheme, so renaming an attribute changes which scheme section applies. An empty
// result marks a style number as unused.
QString TPascalLexer::description(int style) const {
  const TSynPasSyn& tokenizer = FTokenizer;
  switch (static_cast<TK>(style)) {
    case TK::tkAsm:
      return ToQ(tokenizer.AsmAttri.Name());
    case TK::tkComment:
      return ToQ(tokenizer.CommentAttri.Name());
    case TK::tkIdentifier:
      return ToQ(tokenizer.IdentifierAttri.Name());
    case TK::tkKey:
      return ToQ(tokenizer.KeyAttri.Name());
    case TK::tkNumber:
      return ToQ(tokenizer.NumberAttri.Name());
    case TK::tkSpace:
      return ToQ(tokenizer.SpaceAttri.Name());
    case TK::tkString:
      return ToQ(tokenizer.StringAttri.Name());
    case TK::tkSymbol:
      return ToQ(tokenizer.SymbolAttri.Name());
    case TK::tkFloat:
      return ToQ(tokenizer.FloatAttri.Name());
    case TK::tkHex:
      return ToQ(tokenizer.HexAttri.Name());
    case TK::tkBinary:
      return ToQ(tokenizer.BinaryAttri.Name());
    case TK::tkDirective:
      return ToQ(tokenizer.DirectiveAttri.Name());
    case TK::tkChar:
      return ToQ(tokenizer.CharAttri.Name());
    case TK::tkLabel:
      return ToQ(tokenizer.LabelAttri.Name());
    case TK::tkHttp:
      return ToQ(tokenizer.HttpAttri.Name());
    case TK::tkImg:
      return ToQ(tokenizer.ImgAttri.Name());
    case TK::tkAC:
      return ToQ(tokenizer.ACAttri.Name());
    case TK::tkNull:
    case TK::tkUnknown:
      return style < StyleCount ? QString("Default") : QString();
  }
  return {};
}

QColor TPascalLexer::defaultColor(int style) const {
  return style < StyleCount ? KindColour(static_cast<TK>(style)) : QsciLexer::defaultColor(style);
}

QFont TPascalLexer::defaultFont(int style) const {
  QFont font("Courier New", 10);
  const auto kind = static_cast<TK>(style);
  font.setBold(kind == TK::tkKey);
  font.setItalic(kind == TK::tkComment || kind == TK::tkDirective || kind == TK::tkHttp ||
                 kind == TK::tkImg || kind == TK::tkAC);
  font.setUnderline(kind == TK::tkHttp || kind == TK::tkImg || kind == TK::tkAC);
  return font;
}

// Line by line from the line that holds `start`, with the range state the line before left.
void TPascalLexer::styleText(int start, int end) {
  QsciScintilla* control = editor();
  // A lexer not attached to an editor has no text to style.
  if (control == nullptr) return;
  const long first =
      control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long last =
      control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
  // The first line of the text has no predecessor and starts from the reset state; any other takes
  // the state stored for the line above, so a construct spanning lines goes on correctly.
  FTokenizer.ResetRangeState();
  if (first > 0)
    FTokenizer.SetRangeState(static_cast<uint8_t>(
        control->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(first - 1))));
  const long lineStart =
      control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
  // `start` may lie inside a line, but the tokenizer needs whole lines, so styling backs up to the
  // line's beginning.
  startStyling(static_cast<int>(lineStart));
  for (long line = first; line <= last; ++line) {
    const QByteArray bytes =
        control->bytes(static_cast<int>(control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                               static_cast<unsigned long>(line))),
                       static_cast<int>(control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                               static_cast<unsigned long>(line + 1))));
    // bytes() closes the range with a 0 of its own.
    const std::string_view text(bytes.constData(),
                                static_cast<std::size_t>(std::max<qsizetype>(bytes.size() - 1, 0)));
    // Scintilla counts lines from 0, the tokenizer from 1. The range state is not reset here: each
    // line goes on from what the one before left in the tokenizer.
    FTokenizer.LoadText(text, static_cast<int32_t>(line + 1));
    std::size_t styled = 0;
    while (!FTokenizer.AtEnd() && styled < text.size()) {
      // The scan position is where the current token ends, so the loop relies on LoadText having
      // scanned the first token already. It is capped at the text's length so that no style runs
      // into the next line.
      const std::size_t next = std::min(FTokenizer.ScanPosition(), text.size());
      // setStyling advances Scintilla's styling position by the length given, so the runs must
      // cover each byte once. With 2 bytes styled and a token ending at 4, a run of 2 is added; a
      // token that ends no further adds none.
      if (next > styled)
        setStyling(static_cast<int>(next - styled), static_cast<int>(FTokenizer.CurrentTokenKind()));
      styled = std::max(styled, next);
      FTokenizer.ScanToken();
    }
    // Bytes the tokenizer left over still need a style, or the runs of the following lines would
    // shift.
    if (styled < text.size())
      setStyling(static_cast<int>(text.size() - styled), static_cast<int>(TK::tkSpace));
    // Stored after the whole line is scanned; a later call starting on the next line reads it
    // back.
    control->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                           static_cast<long>(FTokenizer.RangeState()));
  }
}

namespace {

using AK = TAsmTokenKind;

// The styles are the token kinds of TSynPicAsmSyn.
bool IsAsmStyle(int style) {
  // tkSpecialComment has to remain the highest kind, since a kind above it would get no
  // description, colour or italics.
  return style >= 0 && style <= static_cast<int>(AK::tkSpecialComment);
}
}  // namespace

TPicAsmLexer::TPicAsmLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TPicAsmLexer::description(int style) const {
  if (!IsAsmStyle(style)) return {};
  const TSynPicAsmSyn& t = FTokenizer;
  switch (static_cast<AK>(style)) {
    case AK::tkComment:
      return ToQ(t.CommentAttri.Name());
    case AK::tkIdentifier:
      return ToQ(t.IdentifierAttri.Name());
    case AK::tkKey:
      return ToQ(t.KeyAttri.Name());
    case AK::tkNull:
      return "Default";
    case AK::tkNumber:
      return ToQ(t.NumberAttri.Name());
    case AK::tkSpace:
      return ToQ(t.SpaceAttri.Name());
    case AK::tkString:
      return ToQ(t.StringAttri.Name());
    case AK::tkSymbol:
      return ToQ(t.SymbolAttri.Name());
    case AK::tkLabel:
      return ToQ(t.LabelAttri.Name());
    case AK::tkSpecialComment:
      return ToQ(t.SpecialCommentAttri.Name());
  }
  return {};
}

QColor TPicAsmLexer::defaultColor(int style) const {
  // Checked before the cast, so numbers outside the token kinds fall back to the base lexer's
  // colour.
  if (!IsAsmStyle(style)) return QsciLexer::defaultColor(style);
  switch (static_cast<AK>(style)) {
    case AK::tkComment:
      return QColor(0x00, 0x80, 0x00);
    case AK::tkSpecialComment:
      return QColor(0x00, 0x80, 0x80);
    case AK::tkKey:
      return QColor(0x00, 0x00, 0x80);
    case AK::tkNumber:
      return QColor(0x00, 0x00, 0xFF);
    case AK::tkString:
      return QColor(0xA3, 0x15, 0x15);
    case AK::tkLabel:
      return QColor(0x80, 0x00, 0x80);
    default:
      return QColor(0x00, 0x00, 0x00);
  }
}

QFont TPicAsmLexer::defaultFont(int style) const {
  QFont font("Courier New", 10);
  // Numbers outside the token kinds get the plain font.
  if (!IsAsmStyle(style)) return font;
  const auto kind = static_cast<AK>(style);
  font.setBold(kind == AK::tkKey);
  font.setItalic(kind == AK::tkComment || kind == AK::tkSpecialComment);
  return font;
}

// Every line by itself: the tokenizer keeps nothing from one line to the next.
void TPicAsmLexer::styleText(int start, int end) {
  QsciScintilla* control = editor();
  if (control == nullptr) return;
  const long first =
      control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long last =
      control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
  const auto lineStart = [control](long line) {
    return static_cast<int>(
        control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  };
  // Begins at the start of the first line even when `start` lies further in, as the tokenizer
  // takes whole lines.
  startStyling(lineStart(first));
  for (long line = first; line <= last; ++line) {
    const QByteArray bytes = control->bytes(lineStart(line), lineStart(line + 1));
    // bytes() closes the range with a 0 of its own.
    const std::string_view text(bytes.constData(),
                                static_cast<std::size_t>(std::max<qsizetype>(bytes.size() - 1, 0)));
    FTokenizer.LoadText(text, static_cast<int32_t>(line + 1));
    std::size_t styled = 0;
    // The same run arithmetic as in the Pascal lexer: each token extends the styled part up to its
    // end, and nothing is styled twice.
    for (; !FTokenizer.AtEnd() && styled < text.size(); FTokenizer.ScanToken()) {
      const std::size_t next = std::min(FTokenizer.ScanPosition(), text.size());
      if (next > styled)
        setStyling(static_cast<int>(next - styled), static_cast<int>(FTokenizer.CurrentTokenKind()));
      styled = std::max(styled, next);
    }
    // Covers what the tokenizer did not reach, so the next line's runs begin at its first byte.
    if (styled < text.size())
      setStyling(static_cast<int>(text.size() - styled), static_cast<int>(AK::tkSpace));
  }
}

// The position in the array is the style number of Scintilla's "vb" lexer, so the order must not
// change, and the 9 below is the array's length.
QString TBasicLexer::description(int style) const {
  static const char* const names[] = {"Default",      "Comment",  "Number",     "Keyword", "String",
                                      "Preprocessor", "Operator", "Identifier", "Date"};
  return style >= 0 && style < 9 ? QString(names[style]) : QString();
}

QColor TBasicLexer::defaultColor(int style) const {
  switch (style) {
    case 1:
      return QColor(0x00, 0x80, 0x00);
    case 2:
      return QColor(0x00, 0x00, 0xFF);
    case 3:
      return QColor(0x00, 0x00, 0x80);
    case 4:
      return QColor(0xA3, 0x15, 0x15);
    case 5:
      return QColor(0x80, 0x80, 0x00);
    default:
      // The remaining styles, such as operators and identifiers, keep the base lexer's colour.
      return QsciLexer::defaultColor(style);
  }
}

const char* TBasicLexer::keywords(int set) const {
  // QScintilla asks for keyword sets by number from 1; nullptr means the set has no words. The
  // words are in lower case because the "vb" lexer lowers a word before looking it up.
  if (set != 1) return nullptr;
  return "and as boolean byte case const dim do else end exit false for function goto if integer "
         "loop mod module next not or program return select step sub then to true until while word xor";
}

// Given a parent, Qt deletes the lexer together with it; without one the caller has to delete it.
QsciLexer* CreateHighlighter(THighlighterKind kind, QObject* parent) {
  switch (kind) {
    case THighlighterKind::Pascal:
      return new TPascalLexer(parent);
    case THighlighterKind::Basic:
      return new TBasicLexer(parent);
    case THighlighterKind::Cpp:
      return new QsciLexerCPP(parent);
    case THighlighterKind::Html:
      return new QsciLexerHTML(parent);
    case THighlighterKind::Xml:
      return new QsciLexerXML(parent);
    case THighlighterKind::PicAsm:
      return new TPicAsmLexer(parent);
    case THighlighterKind::None:
      return nullptr;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn about a kind left out.
  return nullptr;
}

}  // namespace vel::ide
