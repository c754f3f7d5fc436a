// TDgrEveScreenSaver: the EVE screen saver, a picture the controller moves over the screen,
// blended with BlendColor unless it is white. It is not resized or rotated and has no touch
// events.
#pragma once

#include <cstdint>

#include "designer/canvas/DiagramBlock.h"
#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/ObjectProperties.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/WidgetPicture.h"

namespace vel::designer {

class TDgrEveScreenSaver final : public TWithPicture<TWithOpacityProperty<TCustomDiagramBlock>>,
                                 public IQnEnabledProperty,
                                 public IQnBlendColorProperty,
                                 public IQnInspectorProperties,
                                 public IQnBoundsProperty {
 public:
  int32_t Tag = 255;
  bool Enabled = false;
  TColor BlendColor = 0xFFFFFF;
  // Not published.
  TObjectProperties ObjectProperties;

  TDgrEveScreenSaver();

  // Converts a "TDgrEveScreenSaverOld"; throws TAssignError for any other source.
  void Assign(const IQnLegacyWidget& source);

  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  TColor GetBlendColor() override { return BlendColor; }
  void SetBlendColor(TColor value) override { BlendColor = value; }
  TObjectProperties GetObjectProperties() override { return ObjectProperties; }
  void SetObjectProperties(const TObjectProperties& value) override { ObjectProperties = value; }
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }

  // The picture over the block and the blend overlay.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
