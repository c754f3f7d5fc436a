/*
 * Measures captions, brings them into their stored form and draws them. Sizes and the question
 * whether a font is scalable go through one replaceable measurer, so layout and drawing agree. The
 * size functions look at the first text cell and turn unusable results into 0. PaintCellText
 * leaves scalable fonts to the canvas and works out position and size itself for the others.
 */
#include "designer/widgets/CaptionText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/DiagramBlock.h"
#include "designer/canvas/PainterCanvas.h"

namespace vel::designer {
namespace {

class TFontMetricsMeasurer final : public ICaptionMeasurer {
 public:
  QSizeF TextSize(const TCanvasFont& font, std::string_view text) override {
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // Qt breaks lines at the line feed alone, so the carriage return would otherwise be measured
    // as a character.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QFontMetricsF(ToQFont(font)).size(0, s);
  }
  bool IsTrueTypeFont(const TCanvasFont& font) override {
    // QFontInfo describes the font Qt really found, which may be a substitute for the one asked
    // for.
    const QFontInfo info(ToQFont(font));
    return QFontDatabase::isScalable(info.family(), info.styleName());
  }
};

TFontMetricsMeasurer& DefaultMeasurer() {
  static TFontMetricsMeasurer measurer;
  return measurer;
}

// Not owned: a measurer put here has to live until it is replaced. Null selects the default one.
ICaptionMeasurer* Current = nullptr;

double NotNegative(double v) {
  return std::isfinite(v) && v > 0 ? v : 0;
}

// The size of the text in the font of the widget's first text cell.
QSizeF CellTextSize(const TCustomDiagramBlock& widget, std::string_view text) {
  if (widget.TextCells.empty()) return {};
  return CaptionMeasurer().TextSize(widget.TextCells.front()->Font.CanvasFont(), text);
}

QSizeF CaptionSize(const TCustomDiagramBlock& widget) {
  if (widget.TextCells.empty()) return {};
  return CellTextSize(widget, widget.TextCells.front()->Text);
}

}  // namespace

ICaptionMeasurer& CaptionMeasurer() {
  return Current != nullptr ? *Current : DefaultMeasurer();
}

// The result is nullptr if the default was in use, so passing it back restores the former state.
ICaptionMeasurer* SetCaptionMeasurer(ICaptionMeasurer* measurer) {
  return std::exchange(Current, measurer);
}

double GetCaptionWidth(const TCustomDiagramBlock& widget) {
  return NotNegative(CaptionSize(widget).width());
}

double GetCaptionHeight(const TCustomDiagramBlock& widget) {
  return NotNegative(CaptionSize(widget).height());
}

double GetKeyCharWidth(const TCustomDiagramBlock& widget) {
  return NotNegative(CellTextSize(widget, "M").width());
}

double GetKeyCharHeight(const TCustomDiagramBlock& widget) {
  return NotNegative(CellTextSize(widget, "M").height());
}

bool IsTrueTypeFont(const TCustomDiagramBlock& widget) {
  return widget.TextCells.empty() ||
         CaptionMeasurer().IsTrueTypeFont(widget.TextCells.front()->Font.CanvasFont());
}

// Only complete CR LF pairs are dropped; a lone CR or LF stays as a character. Vertical "AB"
// becomes "A", CR LF, "B", with no break at the end.
std::string PrepareCaptionText(std::string_view text, bool vertical) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Steps over the CR; the loop's own increment then passes the LF.
      ++i;
      continue;
    }
    joined += text[i];
  }
  if (!vertical || joined.empty()) return joined;
  std::string lines;
  for (char c : joined) {
    if (!lines.empty()) lines += "\r\n";
    lines += c;
  }
  return lines;
}

void PaintCellText(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& r, std::string_view text,
                   const TCanvasFont& font, THorzAlign horz, TVertAlign vert, bool wordWrap) {
  canvas.SetFont(font);
  if (CaptionMeasurer().IsTrueTypeFont(font)) {
    canvas.TextRect(r, text, horz, vert, wordWrap);
    return;
  }
  // The point is aligned in diagram units first and scaled afterwards. With a left edge of 10, a
  // width of 100 and centred text 40 wide, x is 40; at zoom 150 that is 60, and a ruler 20 wide
  // moves it to 80.
  const QSizeF size = CaptionMeasurer().TextSize(font, text);
  const double x = horz == THorzAlign::taLeftJustify    ? r.left()
                   : horz == THorzAlign::taRightJustify ? r.right() - size.width()
                                                        : r.center().x() - size.width() / 2;
  const double y = vert == TVertAlign::vaTop      ? r.top()
                   : vert == TVertAlign::vaBottom ? r.bottom() - size.height()
                                                  : r.center().y() - size.height() / 2;
  // These values stay for a widget that is on no diagram: no zoom and no shift.
  double scale = 1;
  QPointF rulers;
  if (const TatDiagram* d = widget.Diagram()) {
    scale = d->Zoom() / 100.0;
    if (d->LeftRuler.Visible && d->TopRuler.Visible) rulers = QPointF(d->LeftRuler.Size, d->TopRuler.Size);
  }
  TCanvasFont plain = font;
  // Plain text does not grow with the zoom by itself, so a copy of the font is scaled: size 12 at
  // 150 percent gives 18.
  plain.Size = static_cast<int32_t>(std::nearbyint(font.Size * scale));
  canvas.SetFont(plain);
  canvas.TextOut(QPoint(static_cast<int>(std::nearbyint(x * scale + rulers.x())),
                        static_cast<int>(std::nearbyint(y * scale + rulers.y()))),
                 text);
}

}  // namespace vel::designer
