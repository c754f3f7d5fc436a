// The legacy line, TDgrLineOld: the library's straight line with the widget values of designer
// files older than format version 7. It is visible when its first text cell's DControlAngle is
// set, and its pen is mirrored into SelPen.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/DiagramLine.h"
#include "designer/legacy/LegacyLibrary.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

// A stretch handle of the library's line: its point is (OrX, OrY).
class TLegacyLineHandle final : public TStreamable {
 public:
  double OrX = 0;
  double OrY = 0;
  const TClassInfo& ClassInfo() const override;
};

class TDgrLineOld final : public TDiagramLine,
                          public IQnOpacityProperty,
                          public IQnStaticProperty,
                          public IQnPenProperty,
                          public IQnInspectorProperties,
                          public IQnVisibleProperty,
                          public IQnLegacyWidget {
 public:
  TDgrLineOld();

  // Library properties.
  int32_t Tag = 0;
  int32_t Transparency = 0;
  TDiagramPen SelPen;
  TDiagramFont Font;
  TKeptObject SourceArrow;
  TKeptObject TargetArrow;
  std::vector<std::unique_ptr<TTextCell>> TextCells;
  // Published as "Handles": the end points first.
  std::vector<std::unique_ptr<TLegacyLineHandle>> StretchHandles;
  // Cursor, StringData, the library's Visible, LineStyle, Orientation1 and Orientation2.
  TKeptValues Kept;
  std::array<std::string, 4> OnEvent;
  bool Static_ = false;
  TLegacyRestrictions LegacyRestrictions;
  TObjectProperties ObjectPropertySet;

  // IQnOpacityProperty
  int32_t GetOpacity() override { return 100 - Transparency; }
  void SetOpacity(int32_t value) override { Transparency = 100 - value; }
  // IQnStaticProperty
  bool GetStatic() override { return Static_; }
  void SetStatic(bool value) override { Static_ = value; }
  // IQnPenProperty: colour get copies Pen's colour into SelPen; width and colour set go to both
  // pens, the style to Pen only.
  int32_t GetPenWidth() override;
  TColor GetPenColor() override;
  void SetPenWidth(int32_t value) override;
  void SetPenColor(TColor value) override;
  void SetPenStyle(TPenStyle value) override { Pen.Style = value; }
  // IQnInspectorProperties: the first 96 members.
  TObjectProperties GetObjectProperties() override { return ObjectPropertySet; }
  void SetObjectProperties(const TObjectProperties& value) override;
  // IQnVisibleProperty: DControlAngle of the first text cell; hidden without a cell, and setting
  // adds one.
  bool GetVisible() override { return !TextCells.empty() && TextCells.front()->DControlAngle; }
  void SetVisible(bool value) override;
  // IQnLegacyWidget
  std::string LegacyClassName() const override { return "TDgrLineOld"; }
  TLegacyWidgetValues LegacyValues() const override;

  void Loaded() override;
  const TClassInfo& ClassInfo() const override;

 private:
  QPointF HandlePoint(std::size_t index) const;
};

}  // namespace vel::designer
