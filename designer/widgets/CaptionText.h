// Caption text of the text widgets: how a caption is stored and how big it is drawn.
#pragma once

#include <QSizeF>
#include <string>
#include <string_view>

#include "designer/canvas/Canvas.h"

namespace vel::designer {

class TCustomDiagramBlock;

// Measures text as the canvas draws it; tests put a fake in its place.
class ICaptionMeasurer {
 public:
  virtual ~ICaptionMeasurer() = default;
  // Width of the widest line and height of all lines (split at CR LF) in pixels.
  virtual QSizeF TextSize(const TCanvasFont& font, std::string_view text) = 0;
  // True for a scalable (outline) font; the others are drawn as plain text.
  virtual bool IsTrueTypeFont(const TCanvasFont& font) = 0;
};

// The measurer in use: QFontMetricsF unless replaced.
ICaptionMeasurer& CaptionMeasurer();
// Puts the measurer in place (nullptr: the QFontMetricsF one) and returns the one it replaces.
ICaptionMeasurer* SetCaptionMeasurer(ICaptionMeasurer* measurer);

// Extent of the widget's caption (its first text cell) in that cell's font; 0 for a negative or
// undefined measurement and for a widget without text cells.
double GetCaptionWidth(const TCustomDiagramBlock& widget);
double GetCaptionHeight(const TCustomDiagramBlock& widget);
// Extent of the letter "M" in the font of the widget's first text cell.
double GetKeyCharWidth(const TCustomDiagramBlock& widget);
double GetKeyCharHeight(const TCustomDiagramBlock& widget);
// True when the font of the widget's first text cell is scalable.
bool IsTrueTypeFont(const TCustomDiagramBlock& widget);

// The text in the rectangle with the alignment, as a text cell draws it. A font that is not
// scalable draws plain text at the aligned point: placed and sized at the diagram's zoom, moved
// by the rulers' breadth when both rulers show, in whole pixels.
void PaintCellText(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& r, std::string_view text,
                   const TCanvasFont& font, THorzAlign horz, TVertAlign vert, bool wordWrap);

// The text without its CR LF pairs; when vertical and not empty, one character per line.
std::string PrepareCaptionText(std::string_view text, bool vertical);

}  // namespace vel::designer
