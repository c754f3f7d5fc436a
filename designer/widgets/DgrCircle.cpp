/*
 * Draws and hit-tests a circle as the ellipse inscribed in the block's bounds. No radius is
 * stored: it is read as half the width, and setting it writes both sides, so the bounds are the
 * only record of the size. Paint and HitTest both start from BoundsRect(), which keeps the
 * clickable area equal to the drawn one. EllipseContains is a free function so that the round
 * button can use the same test.
 */
#include "designer/widgets/DgrCircle.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrCircle::TDgrCircle() {
  SetBounds(Left(), Top(), 50, 50);
  Restrictions.Include(TRestriction::crKeepRatio);
  // Each side is set from the radius read anew, so a new circle is one pixel taller than wide.
  SetWidth(2 * Radius() + 1);
  // From 50 the width has become 51, so the radius now reads 25.5 and the height becomes 52.
  // Reading the radius once for both sides would change the default size.
  SetHeight(2 * Radius() + 1);
  MinWidth = 1;
  MinHeight = 1;
  // Resized at the corners only.
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  ObjectProperties = TObjectProperties::FromWords(0xC000000F, 0x03C7DA07, 0x08000002, 0);
  if (IsEveProject()) {
    ObjectProperties = TObjectProperties::FromWords(0xC000000F, 0x03C41007, 0x08000002, 0x0003FFFC);
    FillGradient.Visible = false;
    SetEveSoundDefaults();
  }
}

// Both sides come from the argument, not from Radius() read again, so they are equal: 10 gives 20
// by 20.
void TDgrCircle::SetRadius(double value) {
  SetWidth(2 * value);
  SetHeight(2 * value);
}

void TDgrCircle::Paint(TCanvas& canvas) {
  SelColor = Color;
  // Save and Restore keep this widget's pen and brush from carrying over to whatever is drawn
  // next.
  canvas.Save();
  canvas.SetPen(WidgetPen());
  canvas.SetBrush(WidgetBrush());
  canvas.Ellipse(BoundsRect());
  canvas.Restore();
}

bool TDgrCircle::HitTest(QPointF p) const {
  return EllipseContains(BoundsRect(), p);
}

bool EllipseContains(const QRectF& r, QPointF p) {
  // An empty rectangle contains no point; the test also keeps the divisions below from dividing by
  // zero.
  if (r.width() <= 0 || r.height() <= 0) return false;
  const double dx = (p.x() - r.center().x()) / (r.width() / 2);
  const double dy = (p.y() - r.center().y()) / (r.height() / 2);
  // Distances are scaled to the half axes, so the border is at 1 and counts as inside. In a 50 by
  // 50 block at the origin, (40, 40) gives 0.36 + 0.36 = 0.72, a hit; (45, 45) gives 1.28, a miss.
  return dx * dx + dy * dy <= 1;
}

const TClassInfo& TDgrCircle::ClassInfo() const {
  // Radius is published through accessor functions because there is no field behind it.
  static const TClassInfo info("TDgrCircle", nullptr,
                               PublishedProps({"Tag",
                                               "Left",
                                               "Top",
                                               "Width",
                                               "Height",
                                               "Color",
                                               "Transparent",
                                               "Transparency",
                                               "Pen",
                                               "Gradient",
                                               "Layer",
                                               "LayerName",
                                               "Radius",
                                               TouchEventProps,
                                               "GradientBackup",
                                               "ColorTo",
                                               "PressColor",
                                               "PressColorTo",
                                               "PressColorEnabled",
                                               "Static_",
                                               SoundProps,
                                               "Active",
                                               "Visible",
                                               "Opacity"},
                                              {AccessorProp<TDgrCircle, double>(
                                                  "Radius", [](const TDgrCircle& c) { return c.Radius(); },
                                                  [](TDgrCircle& c, double v) {
                                                    // Read after the size: a radius that agrees with the
                                                    // width keeps the height read before it.
                                                    if (v != c.Radius()) c.SetRadius(v);
                                                  })}));
  return info;
}

}  // namespace vel::designer
