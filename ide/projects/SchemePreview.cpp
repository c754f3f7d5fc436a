/*
 * Colours a text document line by line with the attributes of a Pascal tokenizer. Qt calls
 * highlightBlock for each line; the tokenizer's range state is carried from one line to the next
 * through the block states. A change to the tokenizer or its attributes colours the whole document
 * again.
 */
#include "ide/projects/SchemePreview.h"

#include <QTextCharFormat>
#include <algorithm>

#include "ide/common/QtText.h"

namespace vel::ide {

// Red goes into the lowest byte: red 255, green 151, blue 25 gives 0x1997FF. Alpha is dropped.
int32_t NumberFromColour(const QColor& colour) {
  if (!colour.isValid()) return clNone;
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

TSchemeHighlighter::TSchemeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  FTokenizer.OnChange = [this] { rehighlight(); };
  for (int i = 0; i < FTokenizer.AttrCount(); ++i)
    FTokenizer.Attribute(i).OnChange = [this] { rehighlight(); };
}

void TSchemeHighlighter::highlightBlock(const QString& text) {
  const std::string line = FromQ(text);
  FTokenizer.ResetRangeState();
  // The state is -1 when there is no previous line, so only positive values are restored.
  if (previousBlockState() > 0) FTokenizer.SetRangeState(static_cast<uint8_t>(previousBlockState()));
  FTokenizer.LoadText(line, currentBlock().blockNumber() + 1);
  while (!FTokenizer.AtEnd()) {
    if (const TSynHighlighterAttributes* attribute = FTokenizer.KindAttribute()) {
      QTextCharFormat format;
      if (const QColor fg = ColourFromNumber(attribute->Foreground()); fg.isValid()) format.setForeground(fg);
      if (const QColor bg = ColourFromNumber(attribute->Background()); bg.isValid()) format.setBackground(bg);
      format.setFontWeight(attribute->Style().Contains(TFontStyle::fsBold) ? QFont::Bold : QFont::Normal);
      format.setFontItalic(attribute->Style().Contains(TFontStyle::fsItalic));
      format.setFontUnderline(attribute->Style().Contains(TFontStyle::fsUnderline));
      format.setFontStrikeOut(attribute->Style().Contains(TFontStyle::fsStrikeOut));
      const int start = FTokenizer.CurrentTokenStart();
      const int end = static_cast<int>(std::min(FTokenizer.ScanPosition(), line.size()));
      if (end > start) setFormat(start, end - start, format);
    }
    FTokenizer.ScanToken();
  }
  // Qt goes on to the next line when this value changes.
  setCurrentBlockState(FTokenizer.RangeState());
}

}  // namespace vel::ide
