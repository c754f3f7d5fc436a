// The options window's preview of a colour scheme: a syntax highlighter over the Pascal
// tokenizer whose attributes carry the scheme's colours, and the conversions between the
// schemes' colour numbers and QColor.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <cstdint>

#include "compiler/frontend/source/SynPasSyn.h"

namespace vel::ide {

// Red in the low byte, then green and blue; numbers outside 24 bits (clNone, system colours)
// give an invalid colour, which stands for the default.
QColor ColourFromNumber(int32_t number);
int32_t NumberFromColour(const QColor& colour);

class TSchemeHighlighter final : public QSyntaxHighlighter {
 public:
  explicit TSchemeHighlighter(QTextDocument* document);

  TSynPasSyn& Tokenizer() { return FTokenizer; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  TSynPasSyn FTokenizer;
};

}  // namespace vel::ide
