/*
 * Supplies the alignment names, copies alignment values into a text cell and paints a widget's
 * first cell. Both PaintCaption overloads end in PaintCellText, the shorter one by passing the
 * widget's bounds as the frame.
 */
#include "designer/widgets/TextWidgetProps.h"

#include "designer/widgets/CaptionText.h"

namespace vel::designer {

TEnumConv<TTextAlignment> TextAlignmentConv() {
  return {{"_taLeft", "_taCenter", "_taRight", "_taNoAlignmentObject", "_taCenterX", "_taCenterY",
           "_taRightX", "_taNone"}};
}

TEnumConv<TTextAlignmentVertical> TextAlignmentVerticalConv() {
  return {{"_tavTop", "_tavMiddle", "_tavBottom", "_tavNone"}};
}

// The two directions are handled independently: _taRight with _tavNone sets Alignment to
// taRightJustify and leaves VertAlign alone.
void CopyCaptionAlignment(TTextAlignment horz, TTextAlignmentVertical vert, TTextCell& cell) {
  switch (horz) {
    case TTextAlignment::_taLeft:
      cell.Alignment = THorzAlign::taLeftJustify;
      break;
    case TTextAlignment::_taCenter:
      cell.Alignment = THorzAlign::taCenter;
      break;
    case TTextAlignment::_taRight:
      cell.Alignment = THorzAlign::taRightJustify;
      break;
    default:
      break;
  }
  switch (vert) {
    case TTextAlignmentVertical::_tavTop:
      cell.VertAlign = TVertAlign::vaTop;
      break;
    case TTextAlignmentVertical::_tavMiddle:
      cell.VertAlign = TVertAlign::vaCenter;
      break;
    case TTextAlignmentVertical::_tavBottom:
      cell.VertAlign = TVertAlign::vaBottom;
      break;
    case TTextAlignmentVertical::_tavNone:
      break;
  }
}

void PaintCaption(const TCustomDiagramBlock& widget, TCanvas& canvas) {
  PaintCaption(widget, canvas, widget.BoundsRect());
}

void PaintCaption(const TCustomDiagramBlock& widget, TCanvas& canvas, const QRectF& frame) {
  // A widget without cells is allowed here and paints nothing; the check must precede front(),
  // which needs a non-empty list. Empty text also ends the call before any drawing.
  if (widget.TextCells.empty()) return;
  const TTextCell& cell = *widget.TextCells.front();
  if (cell.Text.empty()) return;
  PaintCellText(widget, canvas, frame, cell.Text, cell.Font.CanvasFont(), cell.Alignment, cell.VertAlign,
                cell.WordWrap);
}

}  // namespace vel::designer
