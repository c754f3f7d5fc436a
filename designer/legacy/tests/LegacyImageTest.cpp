// The legacy image: construction in and outside EVE, scale and rotation centre, the tint, the
// grid that has no size, and the streamed picture of each graphic class.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstring>

#include "designer/componenttext/ComponentStreamer.h"
#include "designer/legacy/DgrImageOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::Drawn;
using testing::MakeLegacy;

// A cast to a reference throws std::bad_cast for another class, so callers need no null check. The
// block stays owned by the caller's pointer.
TDgrImageOld& Image(std::unique_ptr<TLegacyBlock>& block) {
  return dynamic_cast<TDgrImageOld&>(*block);
}

TEST(LegacyImage, NewImageOutsideAndInsideEve) {
  for (const bool eve : {false, true}) {
    SCOPED_TRACE(eve ? "in EVE" : "outside EVE");
    testing::TProjectKindScope kind(eve);
    auto block = MakeLegacy("TDgrImageOld");
    ASSERT_NE(block, nullptr);
    TDgrImageOld& image = Image(block);
    EXPECT_EQ(image.Width(), 89);
    EXPECT_EQ(image.Height(), 89);
    EXPECT_EQ(image.OriginalWidth, 89);
    EXPECT_EQ(image.OriginalHeight, 89);
    EXPECT_EQ(image.PictureName, "no image");
    EXPECT_EQ(image.PicturePath, "");
    EXPECT_EQ(image.GetPictureWidth(), 89);
    EXPECT_EQ(image.GetPictureRatio(), 1);
    EXPECT_EQ(image.Shadow.Color, 0xE2E2E2);
    // White is the blend colour that draws no tint, so a new image in EVE shows its picture
    // unchanged.
    EXPECT_EQ(image.BlendColor, eve ? 0xFFFFFF : 0);
    // The next three checks go together: outside EVE the image may not be resized, and its
    // rotation and corner handles are hidden to match.
    EXPECT_EQ(image.LegacyRestrictions.Contains(TLegacyRestriction::crNoResize), !eve);
    EXPECT_EQ(image.HiddenHandles.Contains(TBlockHandle::bhRotation), !eve);
    EXPECT_EQ(image.HiddenHandles.Contains(TBlockHandle::bhTopLeft), !eve);
    EXPECT_EQ(image.RotationStep, eve ? 1 : 0);
    EXPECT_EQ(image.RotationCentre, QPointF(50, 50));
    EXPECT_EQ(image.Volume[0], eve ? 100 : 0);
    EXPECT_EQ(image.Pitch[2], eve ? "A5" : "");
  }
}

TEST(LegacyImage, ScaleAndRotationCentre) {
  testing::TProjectKindScope kind(true);
  auto block = MakeLegacy("TDgrImageOld");
  auto& transform = As<IQnImageTransformProperty>(*block);
  // The qualified name calls the base class's SetBounds directly and bypasses any override further
  // down. The width 178 over the original 89 then gives a scale of 2.
  block->TCustomDiagramBlock::SetBounds(0, 0, 178, 89);
  EXPECT_EQ(transform.GetScaleX(), 2.0);
  // The scale applies to the original width, not the current one: 89 * 0.5 = 44.5, where 178 would
  // have given 89.
  transform.SetScaleX(0.5);
  EXPECT_EQ(block->Width(), 44.5);
  // With an original height of 0 there is nothing to scale from. The getter answers 1 and the
  // setter leaves the height at 89.
  Image(block).OriginalHeight = 0;
  EXPECT_EQ(transform.GetScaleY(), 1.0);
  transform.SetScaleY(3);
  EXPECT_EQ(block->Height(), 89);

  block->TCustomDiagramBlock::SetBounds(0, 0, 200, 100);
  // The centre is kept in percent of the size but read in whole units: 50.2 percent of 200 is
  // 100.4, which reads as 100.
  Image(block).RotationCentre = {50.2, 50};
  EXPECT_EQ(transform.GetRotationCenterLeft(), 100);
  // The setter adds the difference from the rounded reading: 120 - 100 = 20 units is 10 percent of
  // 200, so 50.2 becomes 60.2. The fraction below one unit survives instead of being rounded away.
  transform.SetRotationCenterLeft(120);
  EXPECT_DOUBLE_EQ(Image(block).RotationCentre.x() * 2, 120.4) << "moved by 20 from the rounded 100";
  transform.SetRotationCenterTop(30);
  EXPECT_EQ(transform.GetRotationCenterTop(), 30);
}

TEST(LegacyImage, TintOnlyInEveAndNotForWhite) {
  struct TRow {
    bool Eve;
    TColor Blend;
    int32_t Transparency;
    const char* Tint;
  };
  // The last number of the brush follows Transparency: 0 gives 50 and 40 gives 70, that is 50 plus
  // half the value. The last two rows each fail one condition, a colour other than white and an
  // EVE project.
  const TRow rows[] = {
      {true, 0x0000FF, 40, "Brush(solid,$0000FF,70)"},
      {true, 0x0000FF, 0, "Brush(solid,$0000FF,50)"},
      {true, 0xFFFFFF, 0, nullptr},
      {false, 0x0000FF, 0, nullptr},
  };
  for (const TRow& row : rows) {
    testing::TProjectKindScope kind(row.Eve);
    auto block = MakeLegacy("TDgrImageOld");
    Image(block).BlendColor = row.Blend;
    block->Transparency = row.Transparency;
    const std::vector<std::string> brushes = Drawn(*block, "Brush(solid");
    // The picture itself is drawn once in each row, so the tint comes in addition to it and does
    // not replace it.
    EXPECT_EQ(Drawn(*block, "Picture(").size(), 1u);
    if (row.Tint == nullptr)
      EXPECT_TRUE(brushes.empty()) << row.Eve << row.Blend;
    else
      EXPECT_EQ(brushes, std::vector<std::string>{row.Tint});
  }
}

TEST(LegacyImage, GridWithoutSizeIsNeverWrittenOutside) {
  testing::TProjectKindScope kind(false);
  auto block = MakeLegacy("TDgrImageOld");
  auto& properties = As<IQnImageProperties>(*block);
  // A new image's grid has no rows. Clearing it and setting a cell must both leave it empty; a
  // write does not make the grid grow.
  properties.ClearPixelMap();
  properties.SetPixelMapValue(3, 4, 9);
  EXPECT_TRUE(properties.GetPixelMap().empty());
  // The grid gets a size here by direct assignment. Clearing then sets the cells to 0 but keeps
  // the two rows of two.
  properties.GetPixelMap().assign(2, std::vector<uint8_t>(2, 7));
  properties.ClearPixelMap();
  // Column 5 and row -1 lie outside the two by two grid and are dropped; only the write to 1,1
  // arrives.
  properties.SetPixelMapValue(1, 5, 9);
  properties.SetPixelMapValue(-1, 0, 9);
  properties.SetPixelMapValue(1, 1, 3);
  EXPECT_EQ(properties.GetPixelMap(), (TPixelMap{{0, 0}, {0, 3}}));
}

// Builds the bytes of Picture.Data: one byte with the length of the class name, the name, for some
// classes a four-byte size, then the image file itself.
std::string Stream(const char* className, const char* format, bool sized, const QImage& image) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  std::string data(1, static_cast<char>(std::strlen(className)));
  data += className;
  // The size goes low byte first: a file of 600 bytes, 0x258, is written as 58 02 00 00.
  if (sized)
    for (int i = 0; i < 4; ++i) data += static_cast<char>((file.size() >> (8 * i)) & 0xFF);
  return data + file.toStdString();
}

TEST(LegacyImage, StreamedPicturesOfEachClassWithAndWithoutEve) {
  QImage picture(12, 7, QImage::Format_RGB888);
  picture.fill(Qt::red);
  const std::string bmp = Stream("TBitmap", "BMP", true, picture);
  // The index adds up the parts before the byte: 1 for the name length, 7 for TBitmap, 4 for the
  // size, 18 to the width field of the BMP header and 3 to its highest byte. Putting 0x40 there
  // turns the width 12 into 0x4000000C while the file keeps its real length.
  std::string absurd = bmp;
  // The header's width: a picture of 2^30 x 7 pixels.
  absurd[1 + 7 + 4 + 18 + 3] = 0x40;
  // The flag says whether the data decodes. The failing rows are a bitmap cut short by ten bytes,
  // a class name that is not accepted although its PNG is sound, the huge width, and a name length
  // of 32 followed by only seven letters.
  const std::pair<std::string, bool> rows[] = {
      {bmp, true},
      {Stream("TJPEGImage", "JPEG", true, picture), true},
      {Stream("TPngImage", "PNG", false, picture), true},
      {bmp.substr(0, bmp.size() - 10), false},
      {Stream("TMetafile", "PNG", false, picture), false},
      {absurd, false},
      {std::string("\x20TBitmap"), false},
  };
  for (const bool eve : {false, true}) {
    testing::TProjectKindScope kind(eve);
    RegisterLegacyWidgets();
    TClassRegistry classes;
    RegisterOldDgrObjects(classes);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const auto& [data, decodes] = rows[i];
      std::string hex;
      // The byte must be unsigned: with a signed char, a value from 0x80 up would shift to a
      // negative index into digits.
      for (unsigned char c : data) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
      }
      // Picture.Data stands before PictureName and OriginalWidth on purpose: those can only arrive
      // if the reader carries on after a picture that failed.
      std::unique_ptr<TStreamable> object = LoadComponentText(
          "object Image1: TDgrImageOld\r\n  Width = 30.000000000000000000\r\n  Picture.Data = {" + hex +
              "}\r\n  PictureName = 'red'\r\n  OriginalWidth = 15\r\nend\r\n",
          classes);
      auto* image = dynamic_cast<TDgrImageOld*>(object.get());
      ASSERT_NE(image, nullptr) << i;
      const TLegacyWidgetValues v = image->LegacyValues();
      // When decoding fails the image keeps an 89 wide picture, the width a new image has, and
      // Failed records what happened.
      EXPECT_EQ(v.Image.Picture.width(), decodes ? 12 : 89) << i << (eve ? " in EVE" : "");
      EXPECT_EQ(image->LegacyPicture.Failed, !decodes) << i;
      if (decodes) {
        EXPECT_GT(v.Image.Picture.pixelColor(3, 3).red(), 240) << i << ": red, JPEG within its loss";
      }
      EXPECT_EQ(v.Image.PictureName, "red") << "the rest converts";
      // Width 30 over OriginalWidth 15 gives 2, whether or not the picture could be decoded.
      EXPECT_EQ(image->GetScaleX(), 2.0);
    }
  }
}

}  // namespace
}  // namespace vel::designer
