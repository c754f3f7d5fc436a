/*
 * Sets up the legacy check box and paints it. PaintStep draws the box with the mark pen and fill,
 * then strokes the tick over it when Checked. The constructor writes the common defaults first and
 * the EVE ones over them, and LegacyValues adds Rounded to the base's values.
 */
#include "designer/legacy/DgrCheckBoxOld.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrCheckBoxOld::TDgrCheckBoxOld() {
  SelColor = Color;
  Shape = TBlockShape::bsRectangle;
  SetMarkDefaults(THorzAlign::taRightJustify);
  MinWidth = 50;
  CornerRadius = 3;
  Rounded = true;
  Shadow.Color = 0xE2E2E2;
  Pen.Color = 0x000000;
  ObjectPropertySet = TObjectProperties::FromWords(0xFFB90077, 0x03C7DA0F, 0x00000002, 0);
  // Must stay after the common defaults, since it replaces the property set just written.
  if (IsEveProject()) {
    ObjectPropertySet = TObjectProperties::FromWords(0xFFA10077, 0x03C7DA0F, 0x08000002, 0);
    FillGradient.Visible = false;
    SetEveSounds();
  }
}

TLegacyWidgetValues TDgrCheckBoxOld::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyMarkBlock::LegacyValues();
  v.Control.Rounded = Rounded;
  return v;
}

void TDgrCheckBoxOld::PaintStep(TCanvas& canvas) {
  TCanvasPen pen = MarkPen();
  canvas.SetPen(pen);
  if (!HasMark()) return;
  FirstCell().Alignment =
      TextAlign == TTextAlignment::_taLeft ? THorzAlign::taLeftJustify : THorzAlign::taRightJustify;
  const QRectF box = MarkSquare();
  canvas.SetBrush(MarkFill());
  if (Rounded)
    canvas.RoundRect(box, 2.0 * CornerRadius, 2.0 * CornerRadius);
  else
    canvas.Rectangle(box);
  if (!Checked) return;
  // The tick scales with the box: in a 16 by 16 box at 0,0 the pen is 2 wide and runs from (2, 8)
  // through (8, 13.3) to (14, 2).
  const double h = box.height();
  pen.Transparency = Transparency;
  pen.Width = h / 8;
  canvas.SetPen(pen);
  TCanvasPath tick;
  tick.MoveTo({box.left() + h / 8, box.top() + h / 2});
  tick.LineTo({box.left() + h / 2, box.bottom() - h / 6});
  tick.LineTo({box.right() - h / 8, box.top() + h / 8});
  // Without the clear brush the tick's path would still have the box's fill brush set.
  canvas.SetBrush({.Kind = TBrushKind::bkClear});
  canvas.Path(tick);
}

const TClassInfo& TDgrCheckBoxOld::ClassInfo() const {
  using TC = TDgrCheckBoxOld;
  static const TClassInfo info("TDgrCheckBoxOld", nullptr,
                               MarkProps({"CornerRadius", "Rounded"}, {FieldProp("Rounded", &TC::Rounded)}));
  return info;
}

}  // namespace vel::designer
