// The highlighters of the editor: the Pascal one driven by the compiler's own tokenizer, and
// QScintilla's lexers for the other kinds of file.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <memory>

#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/editor/FileKinds.h"
#include "ide/editor/SynPicAsmSyn.h"

namespace vel::ide {

// Styles each line with the tokens of TSynPasSyn; a token's style is its kind. The scan state at
// the end of each line is kept as the line's state, so styling can resume at any line.
class TPascalLexer final : public QsciLexerCustom {
  Q_OBJECT

 public:
  explicit TPascalLexer(QObject* parent = nullptr);

  const char* language() const override { return "Pascal"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  TSynPasSyn& Tokenizer() { return FTokenizer; }

 private:
  TSynPasSyn FTokenizer;
};

// Styles each line of a PIC assembly or listing file with the tokens of TSynPicAsmSyn; a token's
// style is its kind, named by its attribute.
class TPicAsmLexer final : public QsciLexerCustom {
  Q_OBJECT

 public:
  explicit TPicAsmLexer(QObject* parent = nullptr);

  const char* language() const override { return "PIC Assembly"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  TSynPicAsmSyn& Tokenizer() { return FTokenizer; }

 private:
  TSynPicAsmSyn FTokenizer;
};

// Basic sources, through Scintilla's own lexer.
class TBasicLexer final : public QsciLexer {
  Q_OBJECT

 public:
  explicit TBasicLexer(QObject* parent = nullptr) : QsciLexer(parent) {}

  const char* language() const override { return "Basic"; }
  const char* lexer() const override { return "vb"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  const char* keywords(int set) const override;
};

// A new lexer of the kind (the caller owns it); nullptr for plain text.
QsciLexer* CreateHighlighter(THighlighterKind kind, QObject* parent);

}  // namespace vel::ide
