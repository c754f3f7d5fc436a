// What the text widgets share beyond their caption text: alignment names, the caption cell's
// alignment and the caption drawing.
#pragma once

#include "designer/canvas/DiagramBlock.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

TEnumConv<TTextAlignment> TextAlignmentConv();
TEnumConv<TTextAlignmentVertical> TextAlignmentVerticalConv();

// The cell takes the alignments; _tavNone and the alignments other than left, centre and right
// leave it as it is.
void CopyCaptionAlignment(TTextAlignment horz, TTextAlignmentVertical vert, TTextCell& cell);

// The first text cell over the widget in its own font.
void PaintCaption(const TCustomDiagramBlock& widget, TCanvas& canvas);
// The same within the rectangle.
void PaintCaption(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& frame);

}  // namespace vel::designer
