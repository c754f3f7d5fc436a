// The legacy image, TDgrImageOld: a picture streamed in the component text with its name, path,
// reference size for scaling, blend colour and rotation centre.
#pragma once

#include "designer/legacy/LegacyInterfaces.h"
#include "designer/legacy/LegacyPictureBlock.h"
#include "designer/properties/ImageProperties.h"

namespace vel::designer {

class TDgrImageOld final : public TLegacyPictureBlock,
                           public TLegacyOpacity,
                           public TLegacyStatic,
                           public TLegacyBounds,
                           public IQnImageTransformProperty,
                           public TLegacyObjectProperties,
                           public TLegacyVisible,
                           public TLegacyEvents {
 public:
  uint8_t Ratio = 0;
  // The rotation centre in block coordinates, 0..100 across the block.
  QPointF RotationCentre{50, 50};
  // The library's rotation step in degrees; 0 rotates freely.
  double RotationStep = 0;

  TDgrImageOld();
  const TClassInfo& ClassInfo() const override;

  // IQnImageTransformProperty; a zero original size reads scale 1 and setting it changes nothing.
  int32_t GetAngle() override { return static_cast<int32_t>(std::lround(Angle)); }
  double GetScaleX() override { return OriginalWidth == 0 ? 1 : Width() / OriginalWidth; }
  double GetScaleY() override { return OriginalHeight == 0 ? 1 : Height() / OriginalHeight; }
  int32_t GetRotationCenterLeft() override;
  int32_t GetRotationCenterTop() override;
  void SetAngle(int32_t value) override { Angle = value; }
  void SetScaleX(double value) override;
  void SetScaleY(double value) override;
  // Moves the centre by the value less the rounded coordinate (halves to even).
  void SetRotationCenterLeft(int32_t value) override;
  void SetRotationCenterTop(int32_t value) override;
    TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // The picture, then in an EVE project the tint of BlendColor unless it is white.
  void PaintStep(TCanvas& canvas) override;
  void FillShape(TCanvas& canvas) override { canvas.Polygon(Placed({{0, 0}, {100, 0}, {100, 100}, {0, 100}})); }

 private:
  // The centre turned with the block, as the screen shows it; a move is unturned back.
  QPointF CentreOnScreen() const;
  void MoveRotationCentre(QPointF shift);
};

}  // namespace vel::designer
