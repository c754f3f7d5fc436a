// TDgrBoxRound: the rectangle with rounded corners of the palette group "Basic".
#pragma once

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/widgets/DgrBlockWidget.h"

namespace vel::designer {

class TDgrBoxRound final : public TWithStaticProperty<TDgrBlockWidget>,
                           public IQnBoundsProperty,
                           public IQnCornerRadiusProperty {
 public:
  TDgrBoxRound();

  // Stores the radius, lays the box out again and redraws.
  int32_t CornerRadius() const { return FCornerRadius; }
  void SetCornerRadius(int32_t value) override;
  // The minimum size is 2 * CornerRadius + 4 each way; a smaller box grows to it.
  void LayOut() override;

  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  int32_t GetCornerRadius() override { return FCornerRadius; }
  // Always rounded.
  bool GetRounded() override { return true; }
  void SetRounded(bool) override {}

  void Paint(TCanvas& canvas) override;
  void Loaded() override { LayOut(); }
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrBoxRoundOld"; }
  void AssignOwn(const TLegacyWidgetValues& v) override { SetCornerRadius(v.CornerRadius); }

 private:
  int32_t FCornerRadius = 3;
};

}  // namespace vel::designer
