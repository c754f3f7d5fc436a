// The legacy image, TDgrImageOld: a picture streamed in the component text with its name, path,
// reference size for scaling, blend colour and rotation centre. The picture grid has no size of
// its own: clearing it or setting a cell never writes outside it.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/legacy/LegacyPicture.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ImageProperties.h"

namespace vel::designer {

class TDgrImageOld final : public TLegacyFlowchartBlock,
                           public TLegacyOpacity,
                           public TLegacyStatic,
                           public TLegacyBounds,
                           public IQnImageTransformProperty,
                           public IQnImageProperties,
                           public IQnBlendColorProperty,
                           public TLegacyObjectProperties,
                           public TLegacyVisible,
                           public TLegacyEvents {
 public:
  TLegacyPicture LegacyPicture;  // published as "Picture"
  std::string PictureName;
  std::string PicturePath;
  uint8_t Ratio = 0;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  TColor BlendColor = 0;
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;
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
  // IQnImageProperties
  std::string GetPicturePath() override { return PicturePath; }
  std::string GetPictureName() override { return PictureName; }
  int32_t GetPictureRatio() override { return static_cast<int32_t>(Shadow.Transparency); }
  int32_t GetOriginalWidth() override { return OriginalWidth; }
  int32_t GetOriginalHeight() override { return OriginalHeight; }
  int32_t GetPictureWidth() override { return LegacyPicture.Image.width(); }
  int32_t GetPictureHeight() override { return LegacyPicture.Image.height(); }
  TPixelMap& GetPixelMap() override { return FGrid; }
  const QImage& GetGraphic() override { return LegacyPicture.Image; }
  const QImage& GetPicture() override { return LegacyPicture.Image; }
  void SetPicturePath(const std::string& value) override { PicturePath = value; }
  void SetPictureName(const std::string& value) override { PictureName = value.substr(0, 255); }
  void SetPictureRatio(int32_t value) override { Shadow.Transparency = value; }
  void LoadPicture(const std::string& fileName) override;
  void SetOriginalWidth(int32_t value) override { OriginalWidth = value; }
  void SetOriginalHeight(int32_t value) override { OriginalHeight = value; }
  void SetPictureWidth(int32_t value) override { PictureWidth = value; }
  void SetPictureHeight(int32_t value) override { PictureHeight = value; }
  void StorePictureRatio(int32_t value) override { Shadow.Transparency = value; }
  void ClearPixelMap() override;
  void SetPixelMapValue(int32_t x, int32_t y, uint8_t value) override;
  void SetPicture(const QImage& value) override { LegacyPicture.Image = value; }
  // IQnBlendColorProperty
  TColor GetBlendColor() override { return BlendColor; }
  void SetBlendColor(TColor value) override { BlendColor = value; }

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
  TPixelMap FGrid;
};

}  // namespace vel::designer
