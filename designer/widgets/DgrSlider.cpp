/*
 * Paints the EVE slider and describes its properties. Value and Range from the shared bar base
 * give one offset along the track, which fixes both the end of the coloured fill and the centre of
 * the thumb. As with the scroll bar, the drawing is horizontal and PaintEveBarTurned turns it for
 * tall blocks.
 */
#include "designer/widgets/DgrSlider.h"

namespace vel::designer {

// Color is the fill up to the value, not the track, which takes BackColor.
TDgrEveSlider::TDgrEveSlider() {
  Color = EveDarkColor;
  SelColor = Color;
  PressColor = EveLightColor;
  MinWidth = 5;
  MinHeight = 5;
  ObjectProperties = EveBarRows(TObjectProperty::_opThumbColor);
}

void TDgrEveSlider::Paint(TCanvas& canvas) {
  canvas.Save();
  TEvePainter painter(canvas, Transparency, Pen);
  const TColor track = PressedLook() ? PressColor : BackColor;
  PaintEveBarTurned(canvas, BoundsRect(), [&](const QRectF& box) {
    // The order is the stacking: track, then fill, then the thumb over the end of the fill.
    PaintEveTrack(painter, box, track, Flat);
    const std::optional<double> v = ValueOffset(box.width());
    if (!v) return;
    const double h = box.height();
    // Plain Fill draws no rims, so this part stays flat even when the track and thumb are raised.
    painter.Fill({.Shape = TEveShape::esRoundRect,
                  .Box = QRectF(box.topLeft(), QPointF(box.left() + *v, box.bottom())),
                  .Corner = QSizeF(h, h)},
                 Color);
    // A circle of twice the track's height centred on the value. For a box at (0, 0), 100 × 8,
    // with offset 25, it spans 17 to 33 across and -4 to 12 down, so it reaches beyond the block's
    // bounds.
    const QRectF thumb(QPointF(box.left() + *v - h, box.top() - h / 2),
                       QPointF(box.left() + *v + h, box.top() + 1.5 * h));
    painter.FillFace({.Shape = TEveShape::esEllipse, .Box = thumb, .Corner = {}}, ThumbColor, Flat,
                     EveRimWhiteExtended);
  });
  canvas.Restore();
}

// Adds the thumb colour to what AssignLegacyBar takes over.
void TDgrEveSlider::AssignOwn(const TLegacyWidgetValues& v) {
  AssignLegacyBar(v);
  ThumbColor = v.Control.ThumbColor;
  Static_ = false;
  GradientBackup = false;
}

const TClassInfo& TDgrEveSlider::ClassInfo() const {
  using TS = TDgrEveSlider;
  static const TClassInfo info(
      "TDgrEveSlider", nullptr,
      PublishedProps({"Tag",
                      "Left",
                      "Top",
                      "Width",
                      "Height",
                      "Color",
                      "SelColor",
                      "Pen",
                      "MinWidth",
                      "MinHeight",
                      "Transparent",
                      "Shadow",
                      "Visible",
                      "Active",
                      "Layer",
                      "LayerName",
                      "Transparency",
                      "Hint",
                      "GradientBackup",
                      "Static_",
                      "Flat",
                      "Value",
                      "Range",
                      "PressColorEnabled",
                      "BackColor",
                      TouchEventProps,
                      SoundProps,
                      "ThumbColor",
                      "ColorTo",
                      "PressColor",
                      "PressColorTo"},
                     [] {
                       // Starts from the entries shared by the bars and adds the slider's own one;
                       // the lambda runs once, while the static is built.
                       std::vector<TPropInfo> own = BarProps();
                       own.push_back(
                           FieldProp("ThumbColor", &TS::ThumbColor, std::optional<TColor>(), TColorConv{}));
                       return own;
                     }()));
  return info;
}

}  // namespace vel::designer
