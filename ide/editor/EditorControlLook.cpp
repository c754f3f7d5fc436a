// The caret line, the gutter's colours and the options of the editor control.
#include <Qsci/qscilexer.h>

#include <QFont>

#include "ide/common/QtText.h"
#include "ide/editor/EditorControl.h"

namespace vel::ide {

namespace {

// SetOptions tries style numbers 0 to 255 and skips those without a description, which the lexer
// does not use.
constexpr int LastLexerStyle = 255;

}  // namespace

// FOptions is stored first because UpdateCaretStyle, the last step, reads both caret shapes from
// it.
void TEditorControl::SetOptions(const TEditorControlOptions& options) {
  FOptions = options;
  QFont font(ToQ(options.FontName), options.FontSize);
  setFont(font);
  if (QsciLexer* highlighter = lexer()) {
    // Each style keeps its own weight and slant.
    highlighter->setDefaultFont(font);
    for (int style = 0; style <= LastLexerStyle; ++style) {
      if (highlighter->description(style).isEmpty()) continue;
      QFont styleFont = highlighter->font(style);
      // A style already in the right family and size is left alone, so applying unchanged options
      // sets no style font again.
      if (styleFont.family() == font.family() && styleFont.pointSize() == options.FontSize) continue;
      styleFont.setFamily(font.family());
      styleFont.setPointSize(options.FontSize);
      highlighter->setFont(styleFont, style);
    }
  }
  setMarginsFont(font);
  setMarginWidth(mgMarkers, options.GutterVisible ? MarkerMarginWidth : 0);
  if (options.GutterVisible && options.ShowLineNumbers)
    setMarginWidth(mgLineNumbers, QString("00000"));
  else
    setMarginWidth(mgLineNumbers, 0);
  setTabWidth(options.TabWidth);
  setIndentationsUseTabs(!options.TabsToSpaces);
  setAutoIndent(options.AutoIndent);
  setBackspaceUnindents(options.SmartTabDelete);
  setEdgeMode(options.RightEdge > 0 ? EdgeLine : EdgeNone);
  if (options.RightEdge > 0) setEdgeColumn(options.RightEdge);
  setWrapMode(options.WordWrap ? WrapWord : WrapNone);
  // Just the user-accessible bit changes; the other virtual space options read back here stay as
  // they are.
  const auto space = static_cast<unsigned long>(SendScintilla(SCI_GETVIRTUALSPACEOPTIONS));
  SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                options.ScrollPastEol ? space | SCVS_USERACCESSIBLE : space & ~SCVS_USERACCESSIBLE);
  // Scintilla's flag has the opposite sense: 1 stops the scrolling at the last line, hence the
  // negation.
  SendScintilla(SCI_SETENDATLASTLINE, static_cast<unsigned long>(!options.ScrollPastEof));
  setWhitespaceVisibility(options.ShowSpecialChars ? WsVisible : WsInvisible);
  setEolVisibility(options.ShowSpecialChars);
  setOverwriteMode(!options.InsertMode);
  // Has to follow setOverwriteMode, since the shape depends on the mode then in force.
  UpdateCaretStyle();
}

// The shape of the mode the caret is in.
void TEditorControl::UpdateCaretStyle() {
  // keyPressEvent also comes here after Insert, once the base class has handled the key.
  const TCaretShape shape = overwriteMode() ? FOptions.OverwriteCaret : FOptions.InsertCaret;
  SendScintilla(SCI_SETCARETSTYLE, shape == TCaretShape::Block ? CARETSTYLE_BLOCK : CARETSTYLE_LINE);
}

void TEditorControl::SetActiveLine(bool visible, const QColor& colour) {
  FActiveLineVisible = visible;
  setCaretLineBackgroundColor(colour);
  UpdateCaretLine();
}

QColor TEditorControl::ActiveLineColour() const {
  // Scintilla packs a colour with red in the low byte: 0x00FFFF gives red 255, green 255, blue 0,
  // which is yellow.
  const auto bgr = static_cast<int>(SendScintilla(SCI_GETCARETLINEBACK));
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void TEditorControl::SetGutterColours(const TGutterColours& colours) {
  FGutter = colours;
  const QColor strip = colours.Gradient ? colours.To : colours.From;
  setMarginsBackgroundColor(colours.From);
  setMarginsForegroundColor(colours.Font);
  setFoldMarginColors(strip, strip);
  // The folder markers' numbers lie next to each other between these two. Their symbols from
  // SetUpFoldStrip stay; its white and grey give way to the gutter's colours.
  for (int number = static_cast<int>(SC_MARKNUM_FOLDEREND); number <= static_cast<int>(SC_MARKNUM_FOLDEROPEN);
       ++number) {
    setMarkerForegroundColor(strip, number);
    setMarkerBackgroundColor(colours.Font, number);
  }
}

}  // namespace vel::ide
