/*
 * Keeps the picture state shared by the legacy image and the screen saver, which starts as a
 * placeholder and is replaced in place when a file is loaded. LegacyValues copies that state into
 * the import's value set, and PictureProps lists the same fields for streaming.
 */
#include "designer/legacy/LegacyPictureBlock.h"

#include "designer/widgets/WidgetPicture.h"

namespace vel::designer {

TLegacyPictureBlock::TLegacyPictureBlock() {
  LegacyPicture.Image = PlaceholderPicture();
  PictureName = "no image";
}

void TLegacyPictureBlock::LoadPicture(const std::string& fileName) {
  ReadPictureFile(fileName, LegacyPicture.Image);
}

void TLegacyPictureBlock::ClearPixelMap() {
  ClearPixelMapCells(FGrid, Width(), Height());
}

void TLegacyPictureBlock::SetPixelMapValue(int32_t x, int32_t y, uint8_t value) {
  SetPixelMapCell(FGrid, x, y, value);
}

// The base class fills the common values first and the Image part is added on top. PictureWidth
// and PictureHeight are the stored fields, not the size of the decoded image, which
// GetPictureWidth and GetPictureHeight report.
TLegacyWidgetValues TLegacyPictureBlock::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Image.Picture = LegacyPicture.Image;
  v.Image.PictureFailed = LegacyPicture.Failed;
  v.Image.PictureName = PictureName;
  v.Image.PicturePath = PicturePath;
  v.Image.PictureWidth = PictureWidth;
  v.Image.PictureHeight = PictureHeight;
  v.Image.OriginalWidth = OriginalWidth;
  v.Image.OriginalHeight = OriginalHeight;
  v.Image.BlendColor = BlendColor;
  return v;
}

std::vector<TPropInfo> TLegacyPictureBlock::PictureProps(std::vector<TPropInfo> own) {
  using TP = TLegacyPictureBlock;
  std::vector<TPropInfo> props{
      ObjectProp("Picture", &TP::LegacyPicture),
      FieldProp("PictureName", &TP::PictureName),
      FieldProp("PicturePath", &TP::PicturePath),
      FieldProp("PictureWidth", &TP::PictureWidth),
      FieldProp("PictureHeight", &TP::PictureHeight),
      FieldProp("BlendColor", &TP::BlendColor, std::optional<TColor>(), TColorConv{}),
      FieldProp("OriginalWidth", &TP::OriginalWidth),
      FieldProp("OriginalHeight", &TP::OriginalHeight)};
  // The shared properties stay ahead of the derived class's own.
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

}  // namespace vel::designer
