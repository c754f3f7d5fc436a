// The picture widgets: their picture, its pixel map and its rotation and scale.
#pragma once

#include <cstdint>
#include <string>

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

class QImage;

namespace vel::designer {

// Angle in whole degrees, rounded; the rotation centre in pixels.
class IQnImageTransformProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{340342C1-BA7E-4C24-BF63-4281D56287AB}";

  virtual int32_t GetAngle() = 0;
  virtual double GetScaleX() = 0;
  virtual double GetScaleY() = 0;
  virtual int32_t GetRotationCenterLeft() = 0;
  virtual int32_t GetRotationCenterTop() = 0;
  virtual void SetAngle(int32_t value) = 0;
  virtual void SetScaleX(double value) = 0;
  virtual void SetScaleY(double value) = 0;
  virtual void SetRotationCenterLeft(int32_t value) = 0;
  virtual void SetRotationCenterTop(int32_t value) = 0;
};

// PictureWidth and PictureHeight are those of the loaded picture itself; the pixel map has one
// byte per pixel of the widget's rounded size. SetPicturePath loads the file and redraws;
// StorePictureRatio stores the ratio without the side effects of SetPictureRatio.
class IQnImageProperties : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{3837680C-163A-4E28-A113-F2156C0D25FE}";

  virtual std::string GetPicturePath() = 0;
  virtual std::string GetPictureName() = 0;
  virtual int32_t GetPictureRatio() = 0;
  virtual int32_t GetOriginalWidth() = 0;
  virtual int32_t GetOriginalHeight() = 0;
  virtual int32_t GetPictureWidth() = 0;
  virtual int32_t GetPictureHeight() = 0;
  virtual TPixelMap& GetPixelMap() = 0;
  virtual const QImage& GetGraphic() = 0;
  virtual const QImage& GetPicture() = 0;
  virtual void SetPicturePath(const std::string& value) = 0;
  virtual void SetPictureName(const std::string& value) = 0;
  virtual void SetPictureRatio(int32_t value) = 0;
  virtual void LoadPicture(const std::string& fileName) = 0;
  virtual void SetOriginalWidth(int32_t value) = 0;
  virtual void SetOriginalHeight(int32_t value) = 0;
  virtual void SetPictureWidth(int32_t value) = 0;
  virtual void SetPictureHeight(int32_t value) = 0;
  virtual void StorePictureRatio(int32_t value) = 0;
  virtual void ClearPixelMap() = 0;
  virtual void SetPixelMapValue(int32_t x, int32_t y, uint8_t value) = 0;
  virtual void SetPicture(const QImage& value) = 0;
};

}  // namespace vel::designer
