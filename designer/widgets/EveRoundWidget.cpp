/*
 * Gives the round EVE widgets their common defaults, face, lines and property entries. The block
 * is kept square, and points are given by an angle and a distance from its centre. The paint
 * helpers set the pen and brush they need and leave them set, so a caller should not count on its
 * earlier pen or brush after calling one.
 */
#include "designer/widgets/EveRoundWidget.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace vel::designer {
// The kept ratio and the hidden side handles go together: both hold the block to the square it
// starts as.
TDgrEveRoundWidget::TDgrEveRoundWidget() {
  Color = EveFaceColor;
  SelColor = Color;
  PressColor = EvePressBlue;
  PressColorEnabled = false;
  FillGradient.Visible = false;
  Pen.Color = 0x000000;
  Restrictions.Include(TRestriction::crKeepRatio);
  SetBounds(Left(), Top(), 70, 70);
  MinWidth = 30;
  MinHeight = 30;
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  SetEveSoundDefaults();
}

// Radius is not stored here but turned into a size: 35 asks for a block of 70 × 70.
void TDgrEveRoundWidget::SetRadius(double value) {
  SetEveRadius(*this, value);
}

void TDgrEveRoundWidget::SetFlat(bool value) {
  Flat = value;
  Redraw();
}

QPointF TDgrEveRoundWidget::PointAt(double degrees, double distance) const {
  return EvePointAt(BoundsRect().center(), distance, degrees);
}

QPointF TDgrEveRoundWidget::RoundedPointAt(double degrees, double distance) const {
  return EveRoundedPointAt(BoundsRect().center(), distance, degrees);
}

TColor TDgrEveRoundWidget::FaceColor() const {
  return PressedLook() ? PressColor : Color;
}

// The pen is fully transparent, so shapes drawn next have a fill but no outline.
void TDgrEveRoundWidget::SetFill(TCanvas& canvas, TColor color) const {
  canvas.SetPen({.Color = Pen.Color, .Width = 0, .Transparency = 100});
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = Transparency});
}

void TDgrEveRoundWidget::SetLinePen(TCanvas& canvas, double width) const {
  canvas.SetPen({.Color = Pen.Color, .Width = width, .Transparency = Transparency});
}

void TDgrEveRoundWidget::PaintFace(TCanvas& canvas, bool darkUpLeft, bool noFace) const {
  // Returns before the painter is made, so the canvas pen is left untouched when there is no face.
  if (noFace) return;
  TEvePainter painter(canvas, Transparency, Pen);
  painter.FillFace({.Shape = TEveShape::esEllipse, .Box = BoundsRect(), .Corner = {}}, FaceColor(), Flat,
                   darkUpLeft ? EveRimBlackExtended : EveRimWhiteExtended);
}

// Looks up one shared entry by its exact name and returns a copy, so a widget can pick the entries
// it publishes. The table is built on the first call.
TPropInfo TDgrEveRoundWidget::RoundWidgetProp(std::string_view name) {
  using TR = TDgrEveRoundWidget;
  static const std::vector<TPropInfo> props{
      AccessorProp<TR, double>(
          "Radius", [](const TR& w) { return w.Radius(); }, [](TR& w, double v) { w.SetRadius(v); }),
      FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
      FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
      CollectionProp("TextCells", &TCustomDiagramBlock::TextCells), FieldProp("Flat", &TR::Flat)};
  const auto it =
      std::find_if(props.begin(), props.end(), [name](const TPropInfo& p) { return p.Name == name; });
  // A name not in the table is a programming error and throws instead of yielding an empty entry.
  if (it == props.end()) throw std::logic_error("Unknown round widget property " + std::string(name));
  return *it;
}

// Rounds the line's ends with a disc at each point. A width of 6 gives discs 6 across, so the
// drawn line reaches 3 units beyond both a and b.
void TDgrEveRoundWidget::PaintRoundLine(TCanvas& canvas, QPointF a, QPointF b, double width,
                                        TColor color) const {
  canvas.SetPen({.Color = color, .Width = width, .Transparency = Transparency});
  canvas.Line(a, b);
  // Replaces the line's pen before the discs are drawn; with it still set, they would get an
  // outline of that width and grow too large.
  SetFill(canvas, color);
  const double c = width / 2;
  for (QPointF p : {a, b}) canvas.Ellipse(QRectF(p.x() - c, p.y() - c, 2 * c, 2 * c));
}

}  // namespace vel::designer
