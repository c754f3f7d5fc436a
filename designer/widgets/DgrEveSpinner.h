// TDgrEveSpinner: the EVE busy spinner, dots in one of four styles sized from the board's
// display height: a quarter, half or all of it by Scale.
#pragma once

#include "designer/canvas/DiagramBlock.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/widgets/DgrGradient.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

class TDgrEveSpinner final : public TCustomDiagramBlock,
                             public IQnSpinnerProperty,
                             public IQnEnabledProperty,
                             public IQnBrushProperty,
                             public IQnInspectorProperties,
                             public IQnBoundsProperty {
 public:
  bool Enabled = false;
  // The block's own visibility: a hidden spinner paints nothing.
  bool Visible = true;
  int32_t Tag = 0;
  double DispWidth = 0;
  // The board's display height, refreshed at each layout while a project with a board is open.
  double DispHeight = 0;
  // Not published.
  bool GradientBackup = false;
  TDgrGradient FillGradient;
  TObjectProperties ObjectProperties;

  TDgrEveSpinner();

  // Converts a "TDgrEveSpinnerOld"; throws TAssignError for any other source.
  void Assign(const IQnLegacyWidget& source);

  // The side the scale asks for: a quarter, half or all of DispHeight.
  double ScaledSize() const;

  // IQnSpinnerProperty: the setters redraw.
  TSpinnerStyle GetStyle() override { return FStyle; }
  TSpinnerScale GetScale() override { return FScale; }
  void SetStyle(TSpinnerStyle value) override;
  void SetScale(TSpinnerScale value) override;
  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // IQnBrushProperty: there is no second colour and no press colour.
  bool GetTransparent() override { return Transparent; }
  TColor GetColor() override { return Color; }
  TColor GetColorTo() override { return 0x1FFFFFFF; }
  bool GetPressColorEnabled() override { return false; }
  TColor GetPressColor() override { return 0x1FFFFFFF; }
  TColor GetPressColorTo() override { return 0x1FFFFFFF; }
  bool GetGradientEnabled() override { return FillGradient.Visible; }
  TGradientKind GetGradientDirection() override { return FillGradient.Direction; }
  TColor GetGradientStartColor() override { return FillGradient.StartColor; }
  TColor GetGradientEndColor() override { return FillGradient.EndColor; }
  bool GetGradientBackup() override { return GradientBackup; }
  void SetTransparent(bool value) override { Transparent = value; }
  void SetColor(TColor value) override;
  void SetColorTo(TColor) override {}
  void SetPressColorEnabled(bool) override {}
  void SetPressColor(TColor) override {}
  void SetPressColorTo(TColor) override {}
  void SetGradientEnabled(bool value) override { FillGradient.Visible = value; }
  void SetGradientDirection(TGradientKind value) override { FillGradient.Direction = value; }
  void SetGradientStartColor(TColor value) override { FillGradient.StartColor = value; }
  void SetGradientEndColor(TColor value) override { FillGradient.EndColor = value; }
  void SetGradientBackup(bool value) override { GradientBackup = value; }
  // IQnInspectorProperties
  TObjectProperties GetObjectProperties() override { return ObjectProperties; }
  void SetObjectProperties(const TObjectProperties& value) override { ObjectProperties = value; }
  // IQnBoundsProperty: the next layout sets the size again.
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  // Takes the display height of the open project's board and sizes the block for the style.
  void LayOut() override;
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 private:
  TSpinnerStyle FStyle = TSpinnerStyle::_ssCircleDots;
  TSpinnerScale FScale = TSpinnerScale::_scNone;
};

}  // namespace vel::designer
