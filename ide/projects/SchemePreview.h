// The options window's preview of a colour scheme: a syntax highlighter over the Pascal
// tokenizer whose attributes carry the scheme's colours, and the conversions between the
// schemes' colour numbers and QColor.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <cstdint>

#include "compiler/frontend/source/SynPasSyn.h"
#include "ide/common/ColourNumbers.h"

namespace vel::ide {

// An invalid colour gives clNone.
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
