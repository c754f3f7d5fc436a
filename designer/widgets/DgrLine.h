// TDgrLine: the straight line of the palette group "Basic" between its two points.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "designer/canvas/DiagramLine.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

class TDgrLine final : public TDiagramLine,
                       public IQnLinePointsProperty,
                       public IQnOpacityProperty,
                       public IQnStaticProperty,
                       public IQnPenProperty,
                       public IQnInspectorProperties,
                       public IQnVisibleProperty {
 public:
  TDgrLine();

  int32_t Tag = 0;
  // The pen of the selected line, kept equal to Pen.
  TDiagramPen SelPen;
  bool Visible = true;
  bool Static_ = false;
  int32_t Transparency = 0;
  // Published handler names of Up, Down, Click, Press.
  std::array<std::string, 4> OnEvent;
  TObjectProperties ObjectProperties;

  // Converts a "TDgrLineOld"; throws TAssignError for any other source.
  void Assign(const IQnLegacyWidget& source);

  // IQnLinePointsProperty: each setter redraws.
  double GetFirstLeft() override { return Point(0).x(); }
  double GetFirstTop() override { return Point(0).y(); }
  double GetSecondLeft() override { return Point(1).x(); }
  double GetSecondTop() override { return Point(1).y(); }
  void SetFirstLeft(double value) override { SetPoint(0, {value, Point(0).y()}); }
  void SetFirstTop(double value) override { SetPoint(0, {Point(0).x(), value}); }
  void SetSecondLeft(double value) override { SetPoint(1, {value, Point(1).y()}); }
  void SetSecondTop(double value) override { SetPoint(1, {Point(1).x(), value}); }
  // IQnOpacityProperty
  int32_t GetOpacity() override { return 100 - Transparency; }
  void SetOpacity(int32_t value) override;
  // IQnStaticProperty
  bool GetStatic() override { return Static_; }
  void SetStatic(bool value) override { Static_ = value; }
  // IQnPenProperty: width and colour go to both pens.
  int32_t GetPenWidth() override;
  TColor GetPenColor() override;
  void SetPenWidth(int32_t value) override;
  void SetPenColor(TColor value) override;
  void SetPenStyle(TPenStyle value) override;
  // IQnInspectorProperties
  TObjectProperties GetObjectProperties() override { return ObjectProperties; }
  void SetObjectProperties(const TObjectProperties& value) override { ObjectProperties = value; }
  // IQnVisibleProperty
  bool GetVisible() override { return Visible; }
  void SetVisible(bool value) override { Visible = value; }

  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
