/*
 * Checks how Assign turns a widget of an old design into a current one. A fixture plays the
 * imported widget: it hands over a class name and one bundle of values, which LegacyBoxValues
 * fills and the tests adjust before assigning. Assign wants the legacy class that belongs to the
 * target widget and throws TAssignError for another widget's class. Some values do not go to a
 * field of the same name: the shadow's offsets and colour decide visibility, maximum text length
 * and press colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrEveProgressBar.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/DgrScrollBar.h"
#include "designer/widgets/DgrSlider.h"
#include "designer/widgets/LegacyWidget.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// A legacy widget of an old designer file as the import hands it over.
class TFixtureLegacyWidget final : public IQnLegacyWidget {
 public:
  // Keeps its own copy of the values, so a test can go on changing its bundle for the next widget.
  TFixtureLegacyWidget(std::string className, TLegacyWidgetValues values)
      : FClassName(std::move(className)), FValues(std::move(values)) {}
  std::string LegacyClassName() const override { return FClassName; }
  TLegacyWidgetValues LegacyValues() const override { return FValues; }

 private:
  std::string FClassName;
  TLegacyWidgetValues FValues;
};

// Values that could be confused differ from one another, so that a wrong source shows: the press
// colour 0x00AA00 is not the shadow colour 0xABCDEF, and the gradient's end 0x020202 is not
// ColorTo.
TLegacyWidgetValues LegacyBoxValues() {
  TLegacyWidgetValues v;
  v.Name = "Box7";
  v.Left = 12;
  v.Top = 34;
  v.Width = 80;
  v.Height = 40;
  v.Tag = 9;
  v.Color = 0x112233;
  v.ColorTo = 0x445566;
  v.Transparency = 20;
  v.PenColor = 0x0000FF;
  v.PenWidth = 3;
  v.GradientVisible = true;
  v.GradientDirection = TGradientKind::grLeftRight;
  v.GradientStartColor = 0x010101;
  v.GradientEndColor = 0x020202;
  v.PressColor = 0x00AA00;
  v.PressColorEnabled = true;
  v.OnEvent = {"BoxUp", "BoxDown", "BoxClick", "BoxPress"};
  // Only the first two have a counterpart: Start becomes Play and Stop stays, while start and Beep
  // become None.
  v.Sound = {"Start", "Stop", "start", "Beep"};
  v.Volume = {1, 2, 3, 4};
  v.ShadowVOffset = 1;
  v.ShadowColor = 0xABCDEF;
  v.FirstCellRotateFont = false;
  v.Hint = "old box";
  v.CornerRadius = 9;
  return v;
}

TEST(WidgetLegacy, BoxTakesTheLegacyValues) {
  // An EVE project is needed here: only there does setting ColorTo also move the box's gradient
  // end, which the copied gradient then has to override.
  TProjectKindScope kind(true);
  TDgrBox box;
  // Kept from before the assignment, because the conversion must leave the box's set of object
  // properties as it was.
  const TObjectProperties created = box.ObjectProperties;
  box.Assign(TFixtureLegacyWidget("TDgrBoxOld", LegacyBoxValues()));
  EXPECT_EQ(box.GetName(), "Box7");
  EXPECT_EQ(box.BoundsRect(), QRectF(12, 34, 80, 40));
  EXPECT_EQ(box.Tag, 9);
  EXPECT_EQ(box.Color, 0x112233);
  EXPECT_EQ(box.GetColorTo(), 0x445566);
  // The copied gradient wins over the EVE coupling of ColorTo.
  EXPECT_EQ(box.FillGradient.EndColor, 0x020202);
  EXPECT_EQ(box.FillGradient.Direction, TGradientKind::grLeftRight);
  EXPECT_EQ(box.Pen.Width, 3);
  EXPECT_EQ(box.GetOnClick(), "BoxClick");
  EXPECT_EQ(box.Sound, (std::array<std::string, 4>{"Play", "Stop", "None", "None"}));
  EXPECT_EQ(box.Volume, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_FALSE(box.Active);
  EXPECT_TRUE(box.Visible);
  // The shadow colour is the legacy press colour.
  EXPECT_EQ(box.PressColor, 0xABCDEF);
  EXPECT_EQ(box.Hint, "old box");
  EXPECT_EQ(box.ObjectProperties, created);
}

TEST(WidgetLegacy, ShadowOffsetOtherThanOneHidesTheWidget) {
  TProjectKindScope kind(false);
  TLegacyWidgetValues v = LegacyBoxValues();
  // An offset of 1 leaves the widget visible, as in the box test above; 2 hides it.
  v.ShadowVOffset = 2;
  TDgrCircle circle;
  circle.Assign(TFixtureLegacyWidget("TDgrCircleOld", v));
  EXPECT_FALSE(circle.Visible);
  // Half the legacy width of 80; the height would give 20, and the legacy corner radius of 9 is
  // not used.
  EXPECT_EQ(circle.Radius(), 40);
}

TEST(WidgetLegacy, RoundedBoxTakesItsCornerRadius) {
  TProjectKindScope kind(false);
  TDgrBoxRound round;
  round.Assign(TFixtureLegacyWidget("TDgrBoxRoundOld", LegacyBoxValues()));
  EXPECT_EQ(round.CornerRadius(), 9);
  EXPECT_EQ(round.GetColorTo(), 0x445566);
  EXPECT_EQ(round.PressColor, 0xABCDEF);
}

TEST(WidgetLegacy, OtherSourcesAreNotConverted) {
  TProjectKindScope kind(false);
  TDgrBox box;
  EXPECT_THROW(box.Assign(TFixtureLegacyWidget("TDgrCircleOld", LegacyBoxValues())), TAssignError);
  // Tag still has the 255 of a new box and not the legacy 9, so the class is checked before the
  // tag is taken over.
  EXPECT_EQ(box.Tag, 255);
}

TEST(WidgetLegacy, SoundActionsAreRewrittenExactly) {
  // The match is exact and case-sensitive: Start turns into Play, Play and Stop pass unchanged,
  // and other spellings such as start or STOP end as None.
  const std::pair<const char*, const char*> cases[] = {{"Start", "Play"}, {"Play", "Play"}, {"Stop", "Stop"},
                                                       {"start", "None"}, {"", "None"},     {"STOP", "None"}};
  for (const auto& [from, to] : cases) EXPECT_EQ(ConvertLegacySoundAction(from), to) << from;
}

TEST(WidgetLegacy, TextWidgetsTakeTheMaximumLengthFromTheShadow) {
  TProjectKindScope kind(false);
  TLegacyWidgetValues v = LegacyBoxValues();
  v.ShadowHOffset = 12;
  v.CornerRadius = 7;
  v.CaptionText = "A\r\nB";
  v.VerticalText = true;
  v.TextAlign = TTextAlignment::_taLeft;
  v.SystemFont = true;
  v.EndChar = 90;
  TDgrLabel label;
  label.Assign(TFixtureLegacyWidget("TDgrLabelOld", v));
  EXPECT_EQ(label.MaxLength, 12);
  // The caption cell as the legacy label had it; TextAlign stored, the interface fixed.
  EXPECT_EQ(label.GetCaption(), "A\r\nB");
  EXPECT_TRUE(label.VerticalText());
  EXPECT_EQ(label.TextAlign, TTextAlignment::_taLeft);
  EXPECT_EQ(label.GetTextAlign(), TTextAlignment::_taNoAlignmentObject);
  EXPECT_TRUE(label.SystemFont);
  EXPECT_EQ(label.EndChar, 90);
  TDgrCheckBox checkBox;
  checkBox.Assign(TFixtureLegacyWidget("TDgrCheckBoxOld", v));
  EXPECT_EQ(checkBox.MaxLength, 12);
  EXPECT_EQ(checkBox.CornerRadius, 7);
  // The same values under the label's class name are refused, so the class name and not the
  // content decides.
  EXPECT_THROW(checkBox.Assign(TFixtureLegacyWidget("TDgrLabelOld", v)), TAssignError);
}

// One bundle feeds six widgets, each taking its own part: the check box and the radio button their
// state, the progress bar its range and position, the EVE widgets the values in Eve. The bundle is
// changed between assignments, so the order of the blocks matters.
TEST(WidgetLegacy, ControlsTakeTheirStatesAndPositions) {
  TProjectKindScope kind(true);
  TLegacyWidgetValues v = LegacyBoxValues();
  v.CaptionText = "Go";
  v.TextAlign = TTextAlignment::_taRight;
  v.StartChar = 40;
  v.Control = {.BackColor = 0x010203,
               .Checked = false,
               .Rounded = false,
               .ThumbColor = 0x0A0B0C,
               .Size = 7,
               .MinPos = 10,
               .MaxPos = 50,
               .Position = 20,
               .Smooth = false,
               .ShowPercentage = false,
               .ShowPosition = false};
  v.Eve.Value = 30;
  v.Eve.Range = 60;
  v.Eve.Flat = true;
  TDgrCheckBox checkBox;
  checkBox.Assign(TFixtureLegacyWidget("TDgrCheckBoxOld", v));
  EXPECT_EQ(checkBox.GetCaption(), "Go");
  EXPECT_EQ(checkBox.BackColor, 0x010203u);
  EXPECT_FALSE(checkBox.Checked);
  EXPECT_FALSE(checkBox.Rounded);
  EXPECT_EQ(checkBox.TextAlign, TTextAlignment::_taRight);
  EXPECT_EQ(checkBox.StartChar, 40);
  TDgrRadioButton radio;
  radio.Assign(TFixtureLegacyWidget("TDgrRadioButtonOld", v));
  EXPECT_EQ(radio.BackColor, 0x010203u);
  EXPECT_FALSE(radio.Checked);
  EXPECT_EQ(radio.TextAlign, TTextAlignment::_taRight);
  // Set, like the switch below, to the opposite of what a new bar has, so that a copied value
  // would show: the converted bar must still have GradientBackup false and its press colour switch
  // on.
  v.GradientBackup = true;
  v.PressColorEnabled = false;  // the new bar's is on
  TDgrProgressBar progress;
  // An untouched bar supplies the expected default, so the test does not have to repeat it.
  const TDgrProgressBar freshProgress;
  progress.Assign(TFixtureLegacyWidget("TDgrProgressBarOld", v));
  EXPECT_EQ(progress.MinPos, 10);
  EXPECT_EQ(progress.MaxPos, 50);
  EXPECT_EQ(progress.Position, 20);
  EXPECT_FALSE(progress.Smooth || progress.Rounded || progress.ShowPercentage || progress.ShowPosition);
  EXPECT_EQ(progress.BackColor, 0x010203u);
  // Converted bars are horizontal and keep their press colour switch and gradient backup.
  EXPECT_EQ(progress.Orientation, TProgressBarAlignment::_pbHorizontal);
  EXPECT_EQ(progress.PressColorEnabled, freshProgress.PressColorEnabled);
  EXPECT_FALSE(progress.GradientBackup);
  EXPECT_EQ(progress.Hint, "old box");
  TDgrEveSlider slider;
  slider.Assign(TFixtureLegacyWidget("TDgrEveSliderOld", v));
  EXPECT_EQ(slider.Value, 30);
  EXPECT_EQ(slider.Range, 60);
  EXPECT_TRUE(slider.Flat);
  EXPECT_EQ(slider.ThumbColor, 0x0A0B0Cu);
  EXPECT_EQ(slider.BackColor, 0x010203u);
  TDgrEveScrollBar scrollBar;
  scrollBar.Assign(TFixtureLegacyWidget("TDgrEveScrollBarOld", v));
  // Size comes from the Control values, Range from the Eve values that the slider uses too.
  EXPECT_EQ(scrollBar.Size, 7);
  EXPECT_EQ(scrollBar.Range, 60);
  TDgrEveProgressBar eveProgress;
  const TDgrEveProgressBar fresh;
  // Switched back on because false would equal the new bar's own value and a copy would go
  // unnoticed.
  v.PressColorEnabled = true;  // the new EVE bar's is off
  eveProgress.Assign(TFixtureLegacyWidget("TDgrEveProgressBarOld", v));
  EXPECT_EQ(eveProgress.Value, 30);
  EXPECT_TRUE(eveProgress.Flat);
  EXPECT_EQ(eveProgress.Color, 0x112233u);
  // The EVE bar keeps its own gradient, gradient backup, press colour switch and hint.
  EXPECT_EQ(eveProgress.FillGradient.Visible, fresh.FillGradient.Visible);
  EXPECT_EQ(eveProgress.FillGradient.Direction, fresh.FillGradient.Direction);
  EXPECT_EQ(eveProgress.FillGradient.StartColor, fresh.FillGradient.StartColor);
  EXPECT_EQ(eveProgress.FillGradient.EndColor, fresh.FillGradient.EndColor);
  EXPECT_FALSE(eveProgress.GradientBackup);
  EXPECT_FALSE(eveProgress.PressColorEnabled);
  // The legacy hint is dropped here, whereas the progress bar above takes it.
  EXPECT_EQ(eveProgress.Hint, fresh.Hint);
}

}  // namespace
}  // namespace vel::designer
