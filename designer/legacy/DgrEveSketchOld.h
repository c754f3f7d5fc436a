// The legacy EVE sketch, TDgrEveSketchOld, a rectangle whose drawing values are only kept, and the
// legacy screen saver, TDgrEveScreenSaverOld, a streamed picture under a veil of its blend colour.
// Their defaults are the same in every project.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"
#include "designer/legacy/LegacyPicture.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/ScaleProperties.h"

namespace vel::designer {

class TDgrEveSketchOld final : public TLegacyFlowchartBlock,
                               public TLegacyOpacity,
                               public IQnClearProperty,
                               public IQnColorFormatProperty,
                               public IQnBackColorProperty,
                               public IQnDrawColorProperty,
                               public TLegacyBrush,
                               public TLegacyPen,
                               public TLegacyBounds,
                               public IQnEnabledProperty,
                               public TLegacyEvents,
                               public TLegacyObjectProperties,
                               public TLegacyVisible {
 public:
  TColor DrawColor = 0;
  int32_t ColorFormat = 0;
  bool Enabled = false;
  bool Clear = false;

  TDgrEveSketchOld();
  const TClassInfo& ClassInfo() const override;

  bool GetClear() override { return Clear; }
  void SetClear(bool value) override { Clear = value; }
  int32_t GetColorFormat() override { return ColorFormat; }
  void SetColorFormat(int32_t value) override { ColorFormat = value; }
  TColor GetBackColor() override { return Color; }
  void SetBackColor(TColor value) override { SetColor(value); }
  TColor GetDrawColor() override { return DrawColor; }
  void SetDrawColor(TColor value) override { DrawColor = value; }
  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // In an EVE project the gradient's end colour follows; Color set leaves the gradient alone.
  void SetColorTo(TColor value) override;

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
};

class TDgrEveScreenSaverOld final : public TLegacyFlowchartBlock,
                                    public TLegacyOpacity,
                                    public IQnEnabledProperty,
                                    public IQnImageProperties,
                                    public IQnBlendColorProperty,
                                    public TLegacyObjectProperties,
                                    public TLegacyBounds {
 public:
  TLegacyPicture LegacyPicture;  // published as "Picture"
  std::string PictureName;
  bool Enabled = false;
  TColor BlendColor = 0;
  std::string PicturePath;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;

  TDgrEveScreenSaverOld();
  const TClassInfo& ClassInfo() const override;

  bool GetEnabled() override { return Enabled; }
  void SetEnabled(bool value) override { Enabled = value; }
  // IQnImageProperties: the picture's own size; the ratio in Shadow.Transparency; the grid never
  // written outside.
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
  void SetPictureName(const std::string& value) override { PictureName = value; }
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
  TColor GetBlendColor() override { return BlendColor; }
  void SetBlendColor(TColor value) override { BlendColor = value; }

  TLegacyWidgetValues LegacyValues() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  // The block with its picture, then the veil unless the blend colour is white.
  void PaintStep(TCanvas& canvas) override;

 private:
  TPixelMap FGrid;
};

}  // namespace vel::designer
