// TWithPicture: what the picture widgets (image, EVE screen saver) share: the picture with its
// name, path and stored sizes, the pixel map, the picture's form in the designer file, and the
// blend overlay.
#pragma once

#include <QImage>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/canvas/Canvas.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/ImageProperties.h"
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

// The built-in 89 x 89 picture a new picture widget shows ("NO_IMAGE.BMP").
QImage PlaceholderPicture();
// The picture of the file, or false after reporting why it cannot be read.
bool ReadPictureFile(const std::string& fileName, QImage& picture);
// The picture as the component text keeps it: the class name as a short string, then the
// bitmap's size in four bytes, low byte first, and its file; and back.
std::string PictureData(const QImage& picture);
QImage PictureFromData(const std::string& data);
// Zeroes width x height cells (rounded) of a map that has been sized, none outside it.
void ClearPixelMapCells(TPixelMap& map, double width, double height);
void SetPixelMapCell(TPixelMap& map, int32_t x, int32_t y, uint8_t value);
// Unless the colour is white, a fill of the rectangle in it at half the transparency plus 50.
void PaintBlendOverlay(TCanvas& canvas, const QRectF& rect, TColor blendColor, int32_t transparency);

template <class Base>
class TWithPicture : public Base, public IQnImageProperties {
 public:
  QImage Picture = PlaceholderPicture();
  std::string PictureName = "no image";
  std::string PicturePath = "NO_IMAGE.BMP";
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;
  int32_t PictureRatio = 1;

  std::string GetPicturePath() override { return PicturePath; }
  std::string GetPictureName() override { return PictureName; }
  int32_t GetPictureRatio() override { return PictureRatio; }
  int32_t GetOriginalWidth() override { return OriginalWidth; }
  int32_t GetOriginalHeight() override { return OriginalHeight; }
  // The size of the picture held.
  int32_t GetPictureWidth() override { return Picture.width(); }
  int32_t GetPictureHeight() override { return Picture.height(); }
  TPixelMap& GetPixelMap() override { return FPixelMap; }
  const QImage& GetGraphic() override { return Picture; }
  const QImage& GetPicture() override { return Picture; }
  // Loads the file; one that cannot be read is reported and changes nothing.
  void SetPicturePath(const std::string& value) override {
    if (!ReadPictureFile(value, Picture)) return;
    PicturePath = value;
    this->Changed();
  }
  void SetPictureName(const std::string& value) override {
    PictureName = value.substr(0, 255);
    this->Changed();
  }
  void SetPictureRatio(int32_t value) override { PictureRatio = value; }
  void LoadPicture(const std::string& fileName) override { ReadPictureFile(fileName, Picture); }
  void SetOriginalWidth(int32_t value) override { OriginalWidth = value; }
  void SetOriginalHeight(int32_t value) override { OriginalHeight = value; }
  void SetPictureWidth(int32_t value) override { PictureWidth = value; }
  void SetPictureHeight(int32_t value) override { PictureHeight = value; }
  void StorePictureRatio(int32_t value) override { PictureRatio = value; }
  void ClearPixelMap() override { ClearPixelMapCells(FPixelMap, this->Width(), this->Height()); }
  void SetPixelMapValue(int32_t x, int32_t y, uint8_t value) override {
    SetPixelMapCell(FPixelMap, x, y, value);
  }
  void SetPicture(const QImage& value) override { Picture = value; }

 protected:
  // Takes the legacy picture with its name, path and original size; the ratio is the legacy
  // shadow's transparency, stored and not applied.
  void AssignPicture(const TLegacyWidgetValues& v) {
    PictureRatio = v.ShadowTransparency;
    PictureName = v.Image.PictureName;
    PicturePath = v.Image.PicturePath;
    OriginalWidth = v.Image.OriginalWidth;
    OriginalHeight = v.Image.OriginalHeight;
    Picture = v.Image.Picture;
  }
  // The published picture properties of the class W, by name.
  template <class W>
  static std::vector<TPropInfo> PictureProps() {
    return {AccessorProp<W, TBytes>(
                "Picture", [](const W& w) { return TBytes{PictureData(w.Picture)}; },
                [](W& w, TBytes v) { w.Picture = PictureFromData(v.Data); }),
            FieldProp("PictureName", &W::PictureName),
            FieldProp("PicturePath", &W::PicturePath),
            FieldProp("PictureWidth", &W::PictureWidth),
            FieldProp("PictureHeight", &W::PictureHeight),
            FieldProp("OriginalWidth", &W::OriginalWidth),
            FieldProp("OriginalHeight", &W::OriginalHeight),
            AccessorProp<W, int32_t>(
                "PictureRatio", [](const W& w) { return w.PictureRatio; },
                [](W& w, int32_t v) { w.SetPictureRatio(v); })};
  }

 private:
  TPixelMap FPixelMap;
};

}  // namespace vel::designer
