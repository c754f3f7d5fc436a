// The legacy EVE keys, sketch, screen saver, scroll bar, slider, spinner, toggle, gradient, text and
// number: construction, interface particulars and their geometry.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "designer/legacy/DgrEveBarOld.h"
#include "designer/legacy/DgrEveKeysOld.h"
#include "designer/legacy/DgrEveSketchOld.h"
#include "designer/legacy/DgrEveSpinnerOld.h"
#include "designer/legacy/DgrEveTextOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/properties/ImageProperties.h"
#include "designer/widgets/tests/WidgetFixture.h"
#include "platform/tests/TempFolder.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::Drawn;
using testing::Made;
using testing::MakeLegacy;

TEST(LegacyEveControls, KeysLayOutOneKeyACharacter) {
  auto block = MakeLegacy("TDgrEveKeysOld");
  auto& keys = Made<TDgrEveKeysOld>(block);
  // The qualified call runs the base class's SetBounds, whatever the widget's own class overrides.
  block->TCustomDiagramBlock::SetBounds(10, 5, 100, 15);
  const std::vector<QRectF> rects = keys.KeyRects();
  ASSERT_EQ(rects.size(), 5u);
  const double lefts[] = {10, 30.6, 51.2, 71.8, 92.4};
  // Compared with a tolerance, since 17.6 and 20.6 have no exact binary form.
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_NEAR(rects[i].left(), lefts[i], 1e-9);
    EXPECT_NEAR(rects[i].width(), 17.6, 1e-9);
    EXPECT_EQ(rects[i].top(), 5);
    EXPECT_EQ(rects[i].bottom(), 20);
  }
  EXPECT_NEAR(rects.back().right(), 110, 1e-9);
  keys.Caption = "a b";
  EXPECT_EQ(keys.KeyLabels(), (std::vector<std::string>{"a", " ", "b"})) << "a blank is a key";
  keys.Caption.clear();
  EXPECT_TRUE(Drawn(*block, "RoundRect").empty());
  keys.Caption = "12345";
  // Four gaps of 3 take 12, more than the width of 11, so there are no keys rather than keys of
  // negative width.
  block->TCustomDiagramBlock::SetWidth(11);
  EXPECT_TRUE(keys.KeyRects().empty()) << "narrower than the gaps";
  EXPECT_TRUE(Drawn(*block, "RoundRect").empty());
}

TEST(LegacyEveControls, KeysVeilInterfaceAndDefaults) {
  // The veil is 50 plus half the transparency: 30 gives 65.
  const std::pair<int32_t, int32_t> veils[] = {{30, 65}, {0, 50}, {100, 100}};
  auto block = MakeLegacy("TDgrEveKeysOld");
  auto& keys = Made<TDgrEveKeysOld>(block);
  for (const auto& [transparency, veil] : veils) {
    block->Transparency = transparency;
    EXPECT_EQ(keys.VeilTransparency(), veil);
    // The veil is the last brush set in a paint.
    EXPECT_EQ(Drawn(*block, "Brush").back(), "Brush(solid,$D17802," + std::to_string(veil) + ")");
  }
  EXPECT_EQ(Drawn(*block, "RoundRect").size(), 5u * 4u) << "two edges, the gradient and the veil a key";
  keys.Flat = true;
  EXPECT_EQ(Drawn(*block, "RoundRect").size(), 5u);
  auto& brush = As<IQnBrushProperty>(*block);
  // One press colour sets both ends of the press gradient.
  brush.SetPressColor(0x0000FF);
  EXPECT_EQ(block->Shadow.Color, 0x0000FF);
  EXPECT_EQ(block->PressColorTo, 0x0000FF);
  auto& text = As<IQnTextProperty>(*block);
  // The keys ignore an alignment and go on reporting that they have none.
  text.SetTextAlign(TTextAlignment::_taCenter);
  EXPECT_EQ(block->TextAlign, TTextAlignment::_taNoAlignmentObject);
  text.SetCaption("1\r\n2");
  EXPECT_EQ(keys.Caption, "1\r\n2");
  EXPECT_EQ(block->Hint, "These are Keys");
  EXPECT_EQ(block->FillGradient.Direction, TGradientKind::grBottomTop);
  {
    // The answer depends on the project kind at the time of the call, not when the widget was
    // made. The inner block ends this scope before the EVE one opens.
    testing::TProjectKindScope kind(false);
    EXPECT_FALSE(text.GetSystemFont());
  }
  testing::TProjectKindScope kind(true);
  EXPECT_TRUE(text.GetSystemFont());
  brush.SetColor(0x00FF00);
  EXPECT_EQ(block->FillGradient.StartColor, 0x00FF00) << "the keys' gradient follows in EVE";
}

TEST(LegacyEveControls, SketchKeepsItsValuesAndBackColorIsColor) {
  testing::TProjectKindScope kind(true);
  auto block = MakeLegacy("TDgrEveSketchOld");
  // Taken before the setters below run, so it holds the starting values. Inside EVE most other
  // widgets start with a tone and volume 100.
  const TLegacyWidgetValues v = block->LegacyValues();
  EXPECT_EQ(v.Width, 50);
  EXPECT_EQ(v.Eve.DrawColor, 0x0000FF);
  EXPECT_EQ(v.Tone[0], "") << "no sounds set";
  EXPECT_EQ(v.Volume[0], 0);
  auto& brush = As<IQnBrushProperty>(*block);
  // Even in EVE the sketch's gradient start stays white when Color changes, unlike the keys'. The
  // gradient end does follow ColorTo.
  brush.SetColor(0x112233);
  brush.SetColorTo(0x445566);
  EXPECT_EQ(block->FillGradient.StartColor, 0xFFFFFF);
  EXPECT_EQ(block->FillGradient.EndColor, 0x445566);
  EXPECT_EQ(As<IQnBackColorProperty>(*block).GetBackColor(), 0x112233);
}

TEST(LegacyEveControls, ScreenSaverPlaceholderGridAndVeil) {
  auto block = MakeLegacy("TDgrEveScreenSaverOld");
  auto& image = As<IQnImageProperties>(*block);
  EXPECT_EQ(block->Width(), 89);
  // Reads the width of the placeholder image, not the stored PictureWidth.
  EXPECT_EQ(image.GetPictureWidth(), 89);
  EXPECT_EQ(image.GetPictureName(), "no image");
  EXPECT_EQ(image.GetPicturePath(), "");
  // The ratio is kept in Shadow.Transparency.
  EXPECT_EQ(image.GetPictureRatio(), 1);
  EXPECT_EQ(block->Tag, 0);
  // The grid has no size, so neither clearing nor setting a cell makes it grow.
  image.ClearPixelMap();
  EXPECT_TRUE(image.GetPixelMap().empty());
  image.SetPixelMapValue(3, 4, 1);
  EXPECT_TRUE(image.GetPixelMap().empty()) << "nothing written outside";
  test::TTempFolder folder;
  // Its width of 4 differs from the placeholder's 89, which shows that the picture was replaced.
  // The name and path must stay as they were.
  QImage red(4, 3, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(folder / "red.png")));
  image.LoadPicture(folder / "red.png");
  EXPECT_EQ(image.GetPictureWidth(), 4);
  EXPECT_EQ(image.GetPictureName(), "no image");
  EXPECT_EQ(image.GetPicturePath(), "");
  EXPECT_TRUE(Drawn(*block, "Rectangle").empty()) << "no veil for white";
  // A blend colour other than white adds a veil over the picture, at transparency 50.
  As<IQnBlendColorProperty>(*block).SetBlendColor(0x0000FF);
  EXPECT_EQ(Drawn(*block, "Brush").back(), "Brush(solid,$0000FF,50)");
}

TEST(LegacyEveControls, ScrollBarThumbAndSliderKnob) {
  auto bar = MakeLegacy("TDgrEveScrollBarOld");
  auto& scroll = Made<TDgrEveScrollBarOld>(bar);
  EXPECT_EQ(bar->Color, 0xFFFFFF);
  EXPECT_EQ(scroll.BackColor, 0xD17802);
  // The left edge comes from Value alone, so at 100 the thumb runs from 100 to 140, past the
  // track. The radius is the track's height of 8 but no more than the thumb's size, hence 5 for a
  // size of 5.
  const struct {
    uint16_t Size;
    double Value;
    double Left, Right, Radius;
  } thumbs[] = {{40, 0, 0, 40, 8}, {5, 0, 0, 5, 5}, {40, 100, 100, 140, 8}};
  for (const auto& c : thumbs) {
    scroll.Size = c.Size;
    scroll.Value = c.Value;
    const auto thumb = scroll.Thumb(QRectF(0, 0, 100, 8));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->Left, c.Left);
    EXPECT_EQ(thumb->Right, c.Right);
    EXPECT_EQ(thumb->Radius, c.Radius);
  }
  auto slider = MakeLegacy("TDgrEveSliderOld");
  auto& knob = Made<TDgrEveSliderOld>(slider);
  knob.Value = 50;
  // Half way along the track the centre is (50, 4). The radius equals the track's height of 8, so
  // the knob stands out by 4 above and below.
  EXPECT_EQ(*knob.Knob(QRectF(0, 0, 100, 8)), QRectF(QPointF(42, -4), QPointF(58, 12)));

  // Taller than wide: turned about (L + W/2, T + W/2); 50 x 50 stays horizontal.
  for (TLegacyBlock* block : {bar.get(), slider.get()}) {
    // Half the width of 8 puts the turning point at (4, 4).
    block->TCustomDiagramBlock::SetBounds(0, 0, 8, 100);
    EXPECT_EQ(Drawn(*block, "Rotate"), std::vector<std::string>{"Rotate(90,4,4)"});
    block->TCustomDiagramBlock::SetBounds(0, 0, 50, 50);
    EXPECT_TRUE(Drawn(*block, "Rotate").empty());
  }
  // Range 0: the track alone.
  scroll.Range = 0;
  // With no range a value has no place on the track, so the thumb and the knob are left out.
  knob.Range = 0;
  EXPECT_FALSE(scroll.Thumb(QRectF(0, 0, 100, 8)));
  EXPECT_EQ(Drawn(*bar, "RoundRect").size(), 3u);
  EXPECT_EQ(Drawn(*slider, "RoundRect").size(), 3u);
  EXPECT_TRUE(Drawn(*slider, "Ellipse").empty());
  scroll.Flat = true;
  EXPECT_EQ(Drawn(*bar, "RoundRect").size(), 2u) << "Color under BackColor";
}

// The size is a quarter, a half or the whole of DispHeight: 272 gives 68, 136 and 272.
TEST(LegacyEveControls, SpinnerSizesAndDots) {
  auto block = MakeLegacy("TDgrEveSpinnerOld");
  auto& spinner = Made<TDgrEveSpinnerOld>(block);
  spinner.DispHeight = 272;
  const std::pair<TSpinnerScale, double> sizes[] = {{TSpinnerScale::_scNone, 68},
                                                    {TSpinnerScale::_scHalf_Screen, 136},
                                                    {TSpinnerScale::_scFull_Screen, 272}};
  for (const auto& [scale, size] : sizes) {
    spinner.Scale = scale;
    EXPECT_EQ(spinner.SpinnerSize(), size);
  }
  spinner.Scale = TSpinnerScale::_scNone;
  spinner.DispHeight = 320;  // s = 80
  // The bounds are tiny on purpose: the dots take their size from DispHeight. With s = 80 the
  // centre is (40, 40), and the dots go clockwise from the top in eighths of a turn.
  block->TCustomDiagramBlock::SetBounds(0, 0, 1, 1);
  const std::vector<std::string> dots = Drawn(*block, "Ellipse");
  ASSERT_EQ(dots.size(), 8u);
  EXPECT_EQ(dots[0], "Ellipse(30,0,50,20)") << "30 above the centre, radius 10";
  EXPECT_EQ(dots[2], "Ellipse(60,30,80,50)");
  EXPECT_EQ(dots[6], "Ellipse(0,30,20,50)");
  const std::vector<std::string> brushes = Drawn(*block, "Brush");
  ASSERT_EQ(brushes.size(), 9u) << "the set-up's, then one a dot";
  // Skips the set-up brush at index 0, so dot i has brush i + 1 and dot 6 is found at index 7.
  EXPECT_EQ(std::count(brushes.begin() + 1, brushes.end(), "Brush(solid,$D17802,70)"), 7);
  EXPECT_EQ(brushes[7], "Brush(solid,$D17802,0)") << "dot 6 opaque";

  // Five dots 20 across with gaps of 2 start 22 apart and need 5 * 20 + 4 * 2 = 108. The paint
  // itself gives the block that size.
  spinner.Style = TSpinnerStyle::_ssLineDots;
  EXPECT_EQ(Drawn(*block, "Ellipse"),
            (std::vector<std::string>{"Ellipse(0,0,20,20)", "Ellipse(22,0,42,20)", "Ellipse(44,0,64,20)",
                                      "Ellipse(66,0,86,20)", "Ellipse(88,0,108,20)"}));
  EXPECT_EQ(block->Width(), 108);
  EXPECT_EQ(block->Height(), 20);
  spinner.Style = TSpinnerStyle::_ssOrbitingDots;
  // Painted for its effect on the block's size; the calls are not needed.
  Drawn(*block, "Ellipse");
  EXPECT_EQ(block->Width(), 51.375);
  EXPECT_EQ(block->Height(), 23.375);
  EXPECT_EQ(As<IQnBrushProperty>(*block).GetColorTo(), 0x1FFFFFFF);
}

TEST(LegacyEveControls, ToggleKnobAndCaptionByState) {
  auto block = MakeLegacy("TDgrEveToggleOld");
  auto& toggle = Made<TDgrEveToggleOld>(block);
  block->TCustomDiagramBlock::SetBounds(0, 0, 50, 15);
  EXPECT_EQ(block->TextAlign, TTextAlignment::_taNoAlignmentObject);
  // The toggle can be made wider but not taller.
  EXPECT_FALSE(block->HiddenHandles.Contains(TBlockHandle::bhRight));
  EXPECT_TRUE(block->HiddenHandles.Contains(TBlockHandle::bhTop));
  EXPECT_EQ(toggle.StateCaption(), "Off");
  // Off, the knob is inset by 1 and is 13 across; on, it is inset by 0.5 and is 14 across, ending
  // at 49.5.
  EXPECT_EQ(toggle.KnobRect(), QRectF(QPointF(1, 1), QPointF(14, 14)));
  EXPECT_EQ(toggle.CaptionRect().left(), 15.5) << "right of the knob";
  toggle.State = true;
  EXPECT_EQ(toggle.StateCaption(), "On");
  EXPECT_EQ(toggle.KnobRect(), QRectF(QPointF(35.5, 0.5), QPointF(49.5, 14.5)));
  EXPECT_EQ(toggle.CaptionRect().right(), 35) << "left of the knob";
  // An empty caption for the current state writes no text by either text call.
  toggle.StateOnCaption.clear();
  EXPECT_TRUE(Drawn(*block, "TextRect").empty());
  EXPECT_TRUE(Drawn(*block, "TextOut").empty());
}

TEST(LegacyEveControls, GradientColoursFollowInEve) {
  for (const bool eve : {false, true}) {
    testing::TProjectKindScope kind(eve);
    auto block = MakeLegacy("TDgrEveGradientOld");
    const TLegacyWidgetValues v = block->LegacyValues();
    EXPECT_EQ(v.Width, 50);
    EXPECT_EQ(v.Height, 25);
    EXPECT_EQ(v.GradientStartColor, 0xD17802);
    EXPECT_EQ(v.GradientEndColor, 0x472901);
    EXPECT_EQ(v.GradientDirection, TGradientKind::grRightBottom);
    // Color and ColorTo start equal to the two ends of the gradient; a later SetColor carries over
    // to the gradient in EVE projects alone.
    EXPECT_EQ(v.Color, v.GradientStartColor);
    EXPECT_EQ(v.ColorTo, v.GradientEndColor);
    As<IQnBrushProperty>(*block).SetColor(0x0000FF);
    EXPECT_EQ(block->FillGradient.StartColor, eve ? 0x0000FF : 0xD17802);
    EXPECT_TRUE(Drawn(*block, "Polygon").empty()) << "no shape to fill";
  }
}

TEST(LegacyEveControls, TextAnchorFollowsTextAlign) {
  auto block = MakeLegacy("TDgrEveTextOld");
  EXPECT_EQ(block->TextAlign, TTextAlignment::_taNone);
  EXPECT_TRUE(Drawn(*block, "Polygon").empty()) << "no body";
  EXPECT_FALSE(Drawn(*block, "Text").empty()) << "the caption";
  block->TCustomDiagramBlock::SetBounds(10, 20, 50, 25);
  block->TextAlign = TTextAlignment::_taCenter;
  auto& bounds = As<IQnBoundsProperty>(*block);
  // The interface reports the anchor, not the corner. Centred, that is 10 + 50 / 2 = 35 and 20 +
  // 25 / 2 = 32.5.
  EXPECT_EQ(bounds.GetLeft(), 35);
  EXPECT_EQ(bounds.GetTop(), 32.5);
  // Putting the anchor where it already is must not move the block.
  bounds.SetLeft(35);
  EXPECT_EQ(block->Left(), 10);
  // Changing the alignment through the interface keeps the anchor and moves the block, so its top
  // left corner comes to (35, 32.5).
  As<IQnTextProperty>(*block).SetTextAlign(TTextAlignment::_taLeft);
  EXPECT_EQ(block->Left(), 35);
  EXPECT_EQ(block->Top(), 32.5);
  // Writing the field directly moves nothing; the anchor is now the right edge, 35 + 50 = 85.
  block->TextAlign = TTextAlignment::_taRightX;
  EXPECT_EQ(bounds.GetLeft(), 85);
  EXPECT_EQ(bounds.GetTop(), 32.5);
}

TEST(LegacyEveControls, NumberCaption) {
  // Length 0 leaves the digits as they are; otherwise they are padded with zeros or cut to the
  // last ones, and the sign is not counted. Halves round to the even number, so 2.5 gives 2 and
  // 3.5 gives 4, and -0.3 keeps its sign. A value past the 64-bit range gives a question mark;
  // 9.2e18 still fits.
  const struct {
    double Value;
    uint8_t Length;
    const char* Caption;
  } cases[] = {
      {42, 0, "42"},   {42, 5, "00042"}, {42, 1, "2"},    {123456, 3, "456"},
      {-7, 3, "-007"}, {-0.3, 0, "-0"},  {2.5, 0, "2"},   {3.5, 0, "4"},
      {-2.5, 0, "-2"}, {1e19, 0, "?"},   {-1e19, 0, "?"}, {9.2e18, 0, "9200000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(TDgrEveNumberOld::Caption(c.Value, c.Length), c.Caption) << c.Value;
  auto block = MakeLegacy("TDgrEveNumberOld");
  // Character 57 is the digit 9.
  EXPECT_EQ(block->EndChar, 57);
  EXPECT_EQ(block->FirstCell().Text, "0");
  As<IQnValueProperty>(*block).SetValue(-7);
  Made<TDgrEveNumberOld>(block).Length = 3;
  EXPECT_EQ(block->FirstCell().Text, "0") << "the caption follows at the next paint";
  // The empty prefix is of no matter here: the paint is what writes the caption into the cell.
  Drawn(*block, "");
  EXPECT_EQ(block->FirstCell().Text, "-007");
}

}  // namespace
}  // namespace vel::designer
