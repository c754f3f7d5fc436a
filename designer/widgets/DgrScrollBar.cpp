/*
 * Paints the EVE scroll bar and describes its properties. The value, range, track colour and flat
 * flag live in the shared bar base; this class adds Size, the length of the thumb in the same
 * units as Range. Paint works on a horizontal box and leaves the turning of tall blocks to
 * PaintEveBarTurned, so its geometry is written once for both directions.
 */
#include "designer/widgets/DgrScrollBar.h"

#include <algorithm>

namespace vel::designer {

// The bar base has already set the 100 × 8 bounds, the black pen and the sounds; only what is
// particular to this widget follows.
TDgrEveScrollBar::TDgrEveScrollBar() {
  Color = 0xFFFFFF;
  SelColor = Color;
  PressColor = EveLightColor;
  MinWidth = 5;
  MinHeight = 5;
  ObjectProperties = EveBarRows(TObjectProperty::_opSize);
}

void TDgrEveScrollBar::Paint(TCanvas& canvas) {
  // Saved before the painter is made, because its constructor already changes the canvas pen.
  canvas.Save();
  TEvePainter painter(canvas, Transparency, Pen);
  const TColor track = PressedLook() ? PressColor : BackColor;
  PaintEveBarTurned(canvas, BoundsRect(), [&](const QRectF& box) {
    PaintEveTrack(painter, box, track, Flat);
    const std::optional<double> v = ValueOffset(box.width());
    // A zero Range leaves the bare track. The return also guards the division by Range on the next
    // line.
    if (!v) return;
    // The cast matters: Size and Range are both integers, and 40 / 100 would be 0. With a box 100
    // wide, Range 100, Size 40 and Value 30, the thumb is 40 long and runs from 30 to 70.
    const double t = static_cast<double>(Size) / Range * box.width();
    // A corner no larger than the thumb is long: in a track 8 high a thumb of 40 gets corners of
    // 8, a thumb of 4 gets corners of 4.
    const double m = std::min(box.height(), t);
    const QRectF thumb(box.left() + *v, box.top(), t, box.height());
    painter.FillFace({.Shape = TEveShape::esRoundRect, .Box = thumb, .Corner = QSizeF(m, m)}, Color, Flat,
                     EveRimWhiteExtended);
  });
  canvas.Restore();
}

// Only Size is read here; the fields common to the bars come from AssignLegacyBar.
void TDgrEveScrollBar::AssignOwn(const TLegacyWidgetValues& v) {
  AssignLegacyBar(v);
  Size = v.Control.Size;
  Static_ = false;
  GradientBackup = false;
}

const TClassInfo& TDgrEveScrollBar::ClassInfo() const {
  using TS = TDgrEveScrollBar;
  static const TClassInfo info("TDgrEveScrollBar", nullptr,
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
                                               "Size",
                                               TouchEventProps,
                                               SoundProps,
                                               "ColorTo",
                                               "PressColor",
                                               "PressColorTo",
                                               "Visible",
                                               "Active"},
                                              [] {
                                                std::vector<TPropInfo> own = BarProps();
                                                // Size is written through SetSize, so setting it by
                                                // this entry also asks for a redraw. The name must
                                                // match the one in the list above.
                                                own.push_back(AccessorProp<TS, uint16_t>(
                                                    "Size", [](const TS& s) { return s.Size; },
                                                    [](TS& s, uint16_t v) { s.SetSize(v); }));
                                                return own;
                                              }()));
  return info;
}

}  // namespace vel::designer
