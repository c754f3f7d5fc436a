// TDgrEveRoundWidget: what the round EVE widgets (gauge, dial, clock) share: their defaults,
// flat flag and radius, the paint prologue's brushes and pens, the face with its half-unit rim,
// and points at an angle clockwise from straight up.
#pragma once

#include <QPointF>
#include <initializer_list>
#include <string_view>

#include "designer/properties/FlagProperties.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/EveLook.h"

namespace vel::designer {

class TDgrEveRoundWidget : public TDgrBlockWidget, public IQnFlatProperty, public IQnRadiusProperty {
 public:
  bool Flat = false;

  double Radius() const { return Width() / 2; }
  // Width twice the value, Height the same (SetEveRadius).
  void SetRadius(double value) override;

  // IQnFlatProperty: the setter redraws.
  bool GetFlat() override { return Flat; }
  void SetFlat(bool value) override;
  // IQnRadiusProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetRadius() override { return Radius(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }

  // The point at the angle in degrees clockwise from straight up and the distance from the
  // centre; the rounded one has its offsets rounded to whole units, halves to the even one.
  QPointF PointAt(double degrees, double distance) const;
  QPointF RoundedPointAt(double degrees, double distance) const;

 protected:
  // 70 x 70, face $00D17802, press colour blue, black pen, resized at the corners keeping
  // the ratio, the EVE sounds.
  TDgrEveRoundWidget();
  std::string LegacyClassName() const override = 0;

  // The face colour: PressColor in the pressed look, else Color.
  TColor FaceColor() const;
  // A solid fill in the colour at the block's transparency, drawn without outline.
  void SetFill(TCanvas& canvas, TColor color) const;
  // A line pen of Pen's colour and the width at the block's transparency.
  void SetLinePen(TCanvas& canvas, double width) const;
  // Flat: the face alone; else a half-unit rim, dark at the upper left when darkUpLeft, light
  // there otherwise, under the face. With noFace nothing is filled.
  void PaintFace(TCanvas& canvas, bool darkUpLeft, bool noFace) const;
  // The published properties the round widgets share beyond the common ones: "Radius",
  // "MinWidth", "MinHeight", "TextCells" and "Flat" (which only stores).
  static TPropInfo RoundWidgetProp(std::string_view name);
  // A line of the width from a to b whose ends are rounded by filled circles.
  void PaintRoundLine(TCanvas& canvas, QPointF a, QPointF b, double width, TColor color) const;
};

}  // namespace vel::designer
