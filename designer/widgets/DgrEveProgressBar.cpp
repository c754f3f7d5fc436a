/*
 * Draws a value as a rounded bar lying on a track. LayOut ties the minimum width to the height,
 * and Paint asks ValueOffset how far the bar reaches and picks a dot or a rounded bar from that
 * distance. KeepOwnValues writes current settings into the legacy values, so that assigning from
 * those leaves the settings as they were.
 */
#include "designer/widgets/DgrEveProgressBar.h"

#include <cmath>

namespace vel::designer {

TDgrEveProgressBar::TDgrEveProgressBar() {
  Color = EveDarkColor;
  // Copies the colour set just above, so these two lines must stay in this order.
  SelColor = Color;
  PressColor = 0;
  PressColorEnabled = false;
  MinWidth = 15;
  MinHeight = 2;
  // Emptied first, so that the set holds just the thirteen properties included below, whatever a
  // base constructor put there.
  ObjectProperties = {};
  for (TObjectProperty p : {TObjectProperty::_opName, TObjectProperty::_opLeft, TObjectProperty::_opTop,
                            TObjectProperty::_opWidth, TObjectProperty::_opHeight, TObjectProperty::_opValue,
                            TObjectProperty::_opVisible, TObjectProperty::_opOpacity,
                            TObjectProperty::_opColor, TObjectProperty::_opBackColor,
                            TObjectProperty::_opRange, TObjectProperty::_opFlat, TObjectProperty::_opTag})
    ObjectProperties.Include(p);
}

// Overwrites fields of v with the widget's own values; a field added here is no longer taken from
// the legacy widget.
void TDgrEveProgressBar::KeepOwnValues(TLegacyWidgetValues& v) const {
  v.GradientVisible = FillGradient.Visible;
  v.GradientDirection = FillGradient.Direction;
  v.GradientStartColor = FillGradient.StartColor;
  v.GradientEndColor = FillGradient.EndColor;
  v.GradientBackup = GradientBackup;
  v.PressColorEnabled = PressColorEnabled;
  v.Hint = Hint;
}

void TDgrEveProgressBar::LayOut() {
  // Rounded to a whole number: a height of 20.4 gives a minimum width of 20.
  MinWidth = std::nearbyint(Height());
  // The bounds go in unchanged; applying the new minimum is left to SetBounds.
  if (Width() < MinWidth) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrEveProgressBar::Paint(TCanvas& canvas) {
  canvas.Save();
  TEvePainter painter(canvas, Transparency, Pen);
  const QRectF box = BoundsRect();
  PaintEveTrack(painter, box, BackColor, Flat);
  // Without an offset the track is painted alone.
  if (const std::optional<double> a = ValueOffset(box.width())) {
    const double h = box.height();
    if (*a <= h) {
      // The right edge moves in by the width less the height: in a 100 by 20 box it shifts by -81,
      // which leaves a circle 18 across, one unit inside the track. An offset of 0 still gives
      // this full dot.
      painter.Fill(
          {.Shape = TEveShape::esEllipse, .Box = box.adjusted(1, 1, h - box.width() - 1, -1), .Corner = {}},
          Color);
    } else {
      // The round end reaches half the height past the value while that stays inside the box. With
      // a 100 by 20 box, an offset of 50 ends the bar at 59.5 and an offset of 100 ends it at
      // 99.5.
      const double right = *a + h / 2 >= box.width() ? box.left() + *a - 0.5 : box.left() + *a + h / 2 - 0.5;
      painter.Fill(
          {.Shape = TEveShape::esRoundRect,
           .Box = QRectF(QPointF(box.left() + 1, box.top() + 0.5), QPointF(right, box.bottom() - 0.5)),
           .Corner = QSizeF(h, h)},
          Color);
    }
  }
  canvas.Restore();
}

const TClassInfo& TDgrEveProgressBar::ClassInfo() const {
  // Built at the first call and shared by all instances. This list is separate from
  // ObjectProperties: Hint and Layer are here but not in that set.
  static const TClassInfo info("TDgrEveProgressBar", nullptr,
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
                                               "ColorTo",
                                               "PressColor",
                                               "PressColorTo",
                                               "BackColor"},
                                              BarProps()));
  return info;
}

}  // namespace vel::designer
