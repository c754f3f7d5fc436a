// TDgrImage: a picture of the palette group "Common". In a TFT-library project it keeps its
// picture's size times a whole PictureRatio and cannot be resized or rotated; in an EVE project
// it is scaled freely, rotated about a movable centre and tinted with a BlendColor.
#pragma once

#include <QImage>
#include <QPointF>
#include <cstdint>
#include <string>

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/WidgetPicture.h"

namespace vel::designer {

// P turned by the angle in degrees (clockwise on the screen) about Q.
QPointF Turned(QPointF p, QPointF q, double degrees);

class TDgrImage final : public TWithPicture<TWithStaticProperty<TDgrWidget>>,
                        public IQnBoundsProperty,
                        public IQnImageTransformProperty,
                        public IQnBlendColorProperty {
 public:
  TDgrImage();

  uint8_t Ratio = 0;  // stored only
  TColor BlendColor = 0;

  // Width and Height relative to the original size; writing sets the size.
  double ScaleX() const;
  double ScaleY() const;
  void SetScaleX(double value) override;
  void SetScaleY(double value) override;
  // Stores the ratio and scales the block to it.
  void SetPictureRatio(int32_t value) override;
  // The rotation centre on the screen: the relative centre turned with the block about its
  // centre, rounded half to even. Writing moves it on the screen.
  QPointF RotationCenter() const;
  void SetRotationCenterLeft(int32_t value) override;
  void SetRotationCenterTop(int32_t value) override;
  // The relative rotation centre in percent of the width and height.
  QPointF RelativeRotationCenter() const { return FCenter; }
  void SetRelativeRotationCenter(QPointF percent) { FCenter = percent; }

  // The centre of the unturned block.
  QPointF GetCenter() const;
  // Where the picture's top-left corner goes when the block is turned.
  double GetRotatedLeft() const { return RotatedPlacement().x(); }
  double GetRotatedTop() const { return RotatedPlacement().y(); }

  // IQnBoundsProperty
  double GetLeft() override { return Left(); }
  double GetTop() override { return Top(); }
  double GetWidth() override { return Width(); }
  double GetHeight() override { return Height(); }
  void SetLeft(double value) override { TCustomDiagramBlock::SetLeft(value); }
  void SetTop(double value) override { TCustomDiagramBlock::SetTop(value); }
  void SetWidth(double value) override { TCustomDiagramBlock::SetWidth(value); }
  void SetHeight(double value) override { TCustomDiagramBlock::SetHeight(value); }
  // IQnImageTransformProperty
  int32_t GetAngle() override;
  double GetScaleX() override { return ScaleX(); }
  double GetScaleY() override { return ScaleY(); }
  int32_t GetRotationCenterLeft() override;
  int32_t GetRotationCenterTop() override;
  void SetAngle(int32_t value) override { Angle = value; }
  // IQnBlendColorProperty
  TColor GetBlendColor() override { return BlendColor; }
  void SetBlendColor(TColor value) override;

  // The picture over the block, turned about the block's centre; in an EVE project a
  // translucent overlay in BlendColor unless it is white.
  void Paint(TCanvas& canvas) override;
  const TClassInfo& ClassInfo() const override;

 protected:
  std::string LegacyClassName() const override { return "TDgrImageOld"; }
  // The picture, its turn and blend colour; not the stored picture size.
  void AssignOwn(const TLegacyWidgetValues& v) override;

 private:
  QPointF FCenter{50, 50};

  QPointF RotatedPlacement() const;
  // Moves the rotation centre by the offset on the screen.
  void MoveRotationCenter(QPointF offset);
};

}  // namespace vel::designer
