/*
 * Checks the two picture widgets, TDgrImage and TDgrEveScreenSaver: their placeholder, sizes,
 * rotation, blend colour, pixel map and file loading, and how they take over values from a legacy
 * widget. Small legacy classes feed Assign with made-up values, and a recording canvas turns each
 * painting into a list of strings to compare. The project kind is set first in each test, since an
 * image that is locked in size under TFT can be resized and rotated under EVE.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/tests/WidgetFixture.h"
#include "ide/common/tests/RecordingDialogs.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// A legacy source for Assign. Its widths differ on purpose, 40 for the widget, 4 for the picture
// and 7 for the stored picture width, so that a value copied from the wrong place shows up.
class TPictureLegacyImage final : public IQnLegacyWidget {
 public:
  std::string LegacyClassName() const override { return "TDgrImageOld"; }
  TLegacyWidgetValues LegacyValues() const override {
    TLegacyWidgetValues v;
    v.Width = 40;
    v.Height = 30;
    // This is the only 2 among the values, and it is what the tests later find as PictureRatio.
    v.ShadowTransparency = 2;
    v.Image.PictureName = "logo";
    v.Image.PicturePath = "logo.bmp";
    // The pixels are left unset; the tests use no more than the size of this picture.
    v.Image.Picture = QImage(4, 3, QImage::Format_RGB888);
    v.Image.OriginalWidth = 4;
    v.Image.PictureWidth = 7;
    v.Image.BlendColor = 0x0000FF;
    v.Image.Angle = 90;
    v.Eve.Enabled = true;
    return v;
  }
};

TEST(WidgetImage, NewTftImageShowsThePlaceholderAtRatioOne) {
  TProjectKindScope kind(false);
  TDgrImage image;
  EXPECT_EQ(image.Width(), 89);
  EXPECT_EQ(image.Height(), 89);
  EXPECT_EQ(image.GetPictureRatio(), 1);
  EXPECT_EQ(image.GetScaleX(), 1);
  EXPECT_EQ(image.GetScaleY(), 1);
  EXPECT_EQ(image.GetPictureName(), "no image");
  EXPECT_EQ(image.GetPicturePath(), "NO_IMAGE.BMP");
  EXPECT_EQ(image.GetPictureWidth(), 89);
  EXPECT_EQ(image.GetPictureHeight(), 89);
  EXPECT_TRUE(image.Restrictions.Contains(TRestriction::crNoResize));
  // The loop includes bhRotation, so a TFT image can be neither resized nor turned with the mouse
  // handles.
  for (int h = 0; h <= static_cast<int>(TBlockHandle::bhRotation); ++h)
    EXPECT_TRUE(image.HiddenHandles.Contains(static_cast<TBlockHandle>(h)));
  EXPECT_TRUE(image.ObjectProperties.Contains(TObjectProperty::_opPictureRatio));
  EXPECT_FALSE(image.ObjectProperties.Contains(TObjectProperty::_opBlendColor));

  // The ratio multiplies the original size, so that size is set first: 40 * 3 = 120 and 30 * 3 =
  // 90.
  image.SetOriginalWidth(40);
  image.SetOriginalHeight(30);
  image.SetPictureRatio(3);
  EXPECT_EQ(image.Width(), 120);
  EXPECT_EQ(image.Height(), 90);
  EXPECT_EQ(image.GetScaleX(), 3);
  // A legacy image's ratio is stored, not applied.
  TDgrImage converted;
  converted.Assign(TPictureLegacyImage());
  EXPECT_EQ(converted.PictureRatio, 2);
  EXPECT_EQ(converted.Width(), 40);
  EXPECT_EQ(converted.GetPictureName(), "logo");
  EXPECT_EQ(converted.GetPicturePath(), "logo.bmp");
  // The getter reports the width of the picture itself, 4, and not the legacy value 7.
  EXPECT_EQ(converted.GetPictureWidth(), 4);
  EXPECT_EQ(converted.OriginalWidth, 4);
  EXPECT_EQ(converted.BlendColor, 0x0000FFu);
  EXPECT_EQ(converted.GetAngle(), 90);
  // The stored picture size keeps the constructor's.
  EXPECT_EQ(converted.PictureWidth, 0);
}

TEST(WidgetImage, RotationCentreAndPlacement) {
  TProjectKindScope kind(true);
  TDgrImage image;
  EXPECT_FALSE(image.Restrictions.Contains(TRestriction::crNoResize));
  EXPECT_FALSE(image.HiddenHandles.Contains(TBlockHandle::bhRotation));
  // 44.5 goes to the even neighbour.
  EXPECT_EQ(image.GetRotationCenterLeft(), 44);
  image.SetBounds(0, 0, 100, 50);
  // The relative centre is a percentage of the block, so {0, 0} is its top left corner and {50,
  // 50} its middle.
  image.SetRelativeRotationCenter({0, 0});
  EXPECT_EQ(image.GetRotatedLeft(), 0);
  EXPECT_EQ(image.GetRotatedTop(), 0);
  image.SetAngle(90);
  // The corner turns about the middle of the block, (50, 25). Its offset (-50, -25) becomes (25,
  // -50) after 90 degrees, which puts it at (75, -25).
  EXPECT_EQ(image.GetRotationCenterLeft(), 75);
  EXPECT_EQ(image.GetRotationCenterTop(), -25);
  EXPECT_NEAR(image.GetRotatedLeft(), 75, 1e-9);
  EXPECT_NEAR(image.GetRotatedTop(), -25, 1e-9);
  // Moving the centre on the screen and back.
  image.SetRotationCenterLeft(85);
  EXPECT_EQ(image.GetRotationCenterLeft(), 85);
  EXPECT_EQ(image.GetRotationCenterTop(), -25);
  // The new centre (85, -25) is offset (35, -50) from the middle. Turned back by 90 degrees this
  // is (-50, -35), a point 10 above the top edge, and -10 of a height of 50 is -20 percent.
  EXPECT_NEAR(image.RelativeRotationCenter().y(), -20, 1e-9);
  // A damaged value is refused and the centre stays.
  EXPECT_THROW(image.SetRotationCenterLeft(INT32_MIN), TPropertyError);
  EXPECT_THROW(image.SetRotationCenterTop(INT32_MIN), TPropertyError);
  EXPECT_EQ(image.GetRotationCenterLeft(), 85);
  // At the block's centre the picture stays in place at any angle.
  image.SetRelativeRotationCenter({50, 50});
  EXPECT_NEAR(image.GetRotatedLeft(), 0, 1e-9);
  EXPECT_NEAR(image.GetRotatedTop(), 0, 1e-9);
}

TEST(WidgetImage, BlendColourOverlaysHalfTransparent) {
  TProjectKindScope kind(true);
  TDgrImage image;
  image.SetBounds(10, 10, 89, 89);
  // A fresh canvas for each call keeps the record to one painting.
  const auto calls = [&] {
    TRecordingCanvas canvas;
    image.Paint(canvas);
    return canvas.Calls;
  };
  // With the blend colour of a new image there is no overlay, only the picture between Save and
  // Restore.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Save()", "Picture(10,10,99,99,89x89)", "Restore()"}));
  image.SetBlendColor(0x0000FF);
  std::vector<std::string> red = calls();
  EXPECT_NE(std::find(red.begin(), red.end(), "Brush(solid,$0000FF,50)"), red.end());
  EXPECT_NE(std::find(red.begin(), red.end(), "Rectangle(10,10,99,99)"), red.end());
  // The overlay starts at transparency 50 and takes on half of the widget's own: 50 + 100 / 2 =
  // 100.
  image.Transparency = 100;
  red = calls();
  EXPECT_NE(std::find(red.begin(), red.end(), "Brush(solid,$0000FF,100)"), red.end());
}

TEST(WidgetImage, PixelMapAndPictureFiles) {
  TProjectKindScope kind(false);
  TDgrImage image;
  // Clearing or writing a cell while the map has no rows must leave it usable, so both are tried
  // before it is filled.
  image.ClearPixelMap();
  EXPECT_TRUE(image.GetPixelMap().empty());
  image.SetPixelMapValue(0, 0, 7);
  image.GetPixelMap().assign(100, std::vector<uint8_t>(100, 5));
  image.SetPixelMapValue(3, 4, 9);
  EXPECT_EQ(image.GetPixelMap()[3][4], 9);
  // Row 100 lies just past the last one, 99, and the write must be ignored.
  image.SetPixelMapValue(100, 0, 9);
  // Only the 89 by 89 cells of the image are reset. Cell [88][88] is the last of them, and row 89
  // keeps its 5.
  image.ClearPixelMap();
  EXPECT_EQ(image.GetPixelMap()[88][88], 0);
  EXPECT_EQ(image.GetPixelMap()[89][0], 5);

  QTemporaryDir dir;
  const std::string good = dir.filePath("small.bmp").toStdString();
  // No file is created under this name, so loading it has to fail.
  const std::string bad = dir.filePath("broken.jpg").toStdString();
  QImage small(12, 8, QImage::Format_RGB888);
  small.fill(Qt::red);
  ASSERT_TRUE(small.save(QString::fromStdString(good)));
  image.SetPicturePath(good);
  EXPECT_EQ(image.GetPicturePath(), good);
  EXPECT_EQ(image.GetPictureWidth(), 12);
  ide::testing::TRecordingDialogs dialogs;
  // Sends dialogs to the recorder while the scope lives. The recorder is declared first so that it
  // outlives the scope.
  ide::TDialogsScope scope(dialogs);
  image.SetPicturePath(bad);
  // A failed load must leave both the path and the picture of the last good file in place, and
  // report the failing path exactly once.
  EXPECT_EQ(image.GetPicturePath(), good);
  EXPECT_EQ(image.GetPictureWidth(), 12);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].Kind, "ShowError");
  EXPECT_EQ(dialogs.Calls()[0].Content, bad);
}

TEST(WidgetImage, PictureRoundTripsThroughItsProperty) {
  TProjectKindScope kind(false);
  TDgrImage image;
  const TPropInfo* picture = image.ClassInfo().Find("Picture");
  ASSERT_NE(picture, nullptr);
  TDgrImage copy;
  // Emptied first, so the size and pixels checked below can only have come through the property's
  // Set.
  copy.Picture = QImage();
  picture->Set(copy, picture->Get(image));
  EXPECT_EQ(copy.Picture.size(), QSize(89, 89));
  EXPECT_EQ(copy.Picture.pixel(40, 70), image.Picture.pixel(40, 70));
}

class TLegacyScreenSaver final : public IQnLegacyWidget {
 public:
  std::string LegacyClassName() const override { return "TDgrEveScreenSaverOld"; }
  TLegacyWidgetValues LegacyValues() const override {
    // Reuses the image's values, so the two legacy sources differ only in class name and Name.
    TLegacyWidgetValues v = TPictureLegacyImage().LegacyValues();
    v.Name = "ScreenSaver2";
    return v;
  }
};

TEST(WidgetScreenSaver, ShowsThePlaceholderAndBlendsUnlessWhite) {
  TProjectKindScope kind(true);
  TDgrEveScreenSaver saver;
  EXPECT_EQ(saver.BoundsRect(), QRectF(0, 0, 89, 89));
  EXPECT_EQ(saver.GetPictureWidth(), 89);
  EXPECT_EQ(saver.GetPictureHeight(), 89);
  EXPECT_EQ(saver.GetPicturePath(), "NO_IMAGE.BMP");
  EXPECT_EQ(saver.GetPictureName(), "no image");
  EXPECT_EQ(saver.Tag, 255);
  EXPECT_TRUE(saver.Restrictions.Contains(TRestriction::crNoResize));
  EXPECT_TRUE(saver.HiddenHandles.Contains(TBlockHandle::bhBottomRight));
  const auto calls = [&saver] {
    TRecordingCanvas canvas;
    saver.Paint(canvas);
    return canvas.Calls;
  };
  std::vector<std::string> white = calls();
  ASSERT_EQ(white.size(), 3u);
  // Searching backwards from position 0 can match only at the start, which makes this a test for a
  // prefix.
  EXPECT_EQ(white[1].rfind("Picture(0,0,89,89", 0), 0u) << white[1];
  saver.SetBlendColor(0x0000FF);
  std::vector<std::string> red = calls();
  ASSERT_EQ(red.size(), 6u);
  EXPECT_EQ(red[3], "Brush(solid,$0000FF,50)");
  EXPECT_EQ(red[4], "Rectangle(0,0,89,89)");
  saver.SetOpacity(40);
  // Opacity and Transparency add up to 100. The overlay then has 50 + 60 / 2 = 80.
  EXPECT_EQ(saver.Transparency, 60);
  EXPECT_EQ(calls()[3], "Brush(solid,$0000FF,80)");

  TDgrEveScreenSaver converted;
  converted.Assign(TLegacyScreenSaver());
  EXPECT_EQ(converted.GetName(), "ScreenSaver2");
  EXPECT_EQ(converted.PictureRatio, 2);
  EXPECT_EQ(converted.GetPicturePath(), "logo.bmp");
  EXPECT_EQ(converted.GetPictureWidth(), 4);
  // Unlike TDgrImage, the screen saver does take over the legacy picture width.
  EXPECT_EQ(converted.PictureWidth, 7);
  EXPECT_EQ(converted.BlendColor, 0x0000FFu);
  EXPECT_TRUE(converted.Enabled);
  // The same picture values under another legacy class name are refused, so it is the name that
  // decides what Assign accepts.
  EXPECT_THROW(converted.Assign(TPictureLegacyImage()), TAssignError);
}

}  // namespace
}  // namespace vel::designer
