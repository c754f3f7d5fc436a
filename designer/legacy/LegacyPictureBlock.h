// TLegacyPictureBlock: what the legacy image and screen saver share: the streamed picture with its
// name, path, sizes and blend colour, and the picture grid, which has no size of its own, so that
// clearing it or setting a cell never writes outside it.
#pragma once

#include <string>
#include <vector>

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyPicture.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ImageProperties.h"

namespace vel::designer {

class TLegacyPictureBlock : public TLegacyFlowchartBlock,
                            public IQnImageProperties,
                            public IQnBlendColorProperty {
 public:
  TLegacyPicture LegacyPicture;  // published as "Picture"
  std::string PictureName;
  std::string PicturePath;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  TColor BlendColor = 0;
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;

  // IQnImageProperties: the picture's own size; the ratio in Shadow.Transparency.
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
  // The file's picture; the name and path stay.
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

  // The common values with the picture's.
  TLegacyWidgetValues LegacyValues() const override;

 protected:
  // The placeholder picture, "no image", no path.
  TLegacyPictureBlock();
  // The published picture properties: Picture, PictureName, PicturePath, PictureWidth,
  // PictureHeight, BlendColor, OriginalWidth and OriginalHeight; then the class's own.
  static std::vector<TPropInfo> PictureProps(std::vector<TPropInfo> own = {});

 private:
  TPixelMap FGrid;
};

}  // namespace vel::designer
