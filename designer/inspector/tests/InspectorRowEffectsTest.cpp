/*
 * Checks how property rows change when something other than the user typing in them calls for it:
 * an edit in a neighbouring row, the kind of widget selected, or a command about resizing or
 * rotation. Each test makes a selection through the fixture, acts through ApplyValue or the
 * control centre, and then reads the rows back. Select empties the command log, so a later look at
 * the log shows just what the action itself sent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "designer/commands/CommandNames.h"
#include "designer/inspector/tests/InspectorFixture.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrEveKeys.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::InspectorTest;
using testing::SelectionOf;
using testing::TProjectKindScope;
using TEffectNames = std::vector<std::string>;

// Builds a single selection from hand-written "name=value" lines, so a test can choose its rows
// without a real widget. A test that depends on the widget's type sets Control itself.
TSetObject PropertyLines(TEffectNames properties) {
  TSetObject selection;
  selection.Properties = std::move(properties);
  selection.SelectedCount = 1;
  return selection;
}

TEST_F(InspectorTest, EditedRowsChangeTheRowsBesideThem) {
  TProjectKindScope kind(false);
  Select(PropertyLines({"_opTextAlign=_taRight", "_opTextAlignVertical=_tavTop", "_opVerticalText=false",
                        "_opPressColorEnabled=true", "_opPressColor=clRed"}));
  TInspectorRow* vertical = Row(Props(), "VerticalText", "Text Align");
  TInspectorRow* across = Row(Props(), "TextAlign", "Text Align");
  TInspectorRow* down = Row(Props(), "TextAlignVertical", "Text Align");
  // Turning vertical text on resets and hides the horizontal alignment, while the vertical one
  // keeps its earlier "_tavTop".
  Props().ApplyValue(*vertical, "true");
  EXPECT_EQ(Sent(), (testing::TSent{cmdInspectorChanged, cmdAfterItemEdit}));
  EXPECT_FALSE(across->Visible());
  EXPECT_EQ(across->DisplayText(), "taCenter");
  EXPECT_TRUE(down->Visible());
  EXPECT_EQ(down->DisplayText(), "tavTop");
  // Turning it off mirrors this: the vertical row is reset to the middle and hidden. The
  // horizontal row is just shown again; its first value, "_taRight", is not brought back by the
  // side effect.
  Props().ApplyValue(*vertical, "false");
  EXPECT_TRUE(across->Visible());
  EXPECT_FALSE(down->Visible());
  EXPECT_EQ(down->DisplayText(), "tavMiddle");

  TInspectorRow* enabled = Row(Props(), "Enabled", "Press Color");
  TInspectorRow* color = Row(Props(), "Color", "Press Color");
  ASSERT_TRUE(enabled != nullptr && color != nullptr);
  EXPECT_TRUE(color->Enabled());
  Props().ApplyValue(*enabled, "false");
  EXPECT_FALSE(color->Enabled());
  Props().ApplyValue(*enabled, "true");
  EXPECT_TRUE(color->Enabled());
}

TEST_F(InspectorTest, EveGradientOffersSixDirections) {
  TProjectKindScope kind(true);
  TDgrEveGradient gradient;
  TSetObject selection = PropertyLines({"_opGradientDirection=grTopBottom"});
  selection.Control = &gradient;
  Select(selection);
  EXPECT_EQ(Row(Props(), "GradientDirection")->Items,
            (TEffectNames{"grTopBottom", "grBottomTop", "grLeftRight", "grRightLeft", "grLeftTop",
                          "grRightBottom"}));
  // The same property lines with a button selected offer seven directions, so the shorter list
  // comes from the widget and not from the property.
  TDgrButton button;
  selection.Control = &button;
  Select(selection);
  EXPECT_EQ(Row(Props(), "GradientDirection")->Items.size(), 7U);
}

TEST_F(InspectorTest, KeysReturnToTheirOwnSizeOnUpdateWidthItem) {
  TProjectKindScope kind(true);
  TDgrEveKeys keys;
  keys.SetName("Keys1");
  keys.SetAutoSize(true);
  Select(SelectionOf({&keys}));
  // The size of the key text, whatever the bounds were.
  TDiagramControl* control = &keys;
  // The first command settles the natural size. The bounds are then forced to 200 by 100, and the
  // second command has to undo that.
  ControlCenter().SendObjectCommand(cmdUpdateWidthItem, control);
  const double width = keys.Width(), height = keys.Height();
  keys.SetBounds(keys.Left(), keys.Top(), 200, 100);
  ControlCenter().SendObjectCommand(cmdUpdateWidthItem, control);
  EXPECT_EQ(keys.Width(), width);
  EXPECT_EQ(keys.Height(), height);
  // Makes sure the natural width differs from the forced 200; otherwise the width comparison would
  // pass even if nothing had been resized.
  EXPECT_LT(width, 200);
  // The rows show whole numbers, rounded to the nearest: a width of 63.6 would read "64".
  EXPECT_EQ(Row(Props(), "Width")->Value(), std::to_string(std::lround(width)));
  EXPECT_EQ(Row(Props(), "Height")->Value(), std::to_string(std::lround(height)));
}

TEST_F(InspectorTest, PictureRowsFollowResizeAndRotation) {
  TProjectKindScope kind(true);
  TDgrImage image;
  image.SetName("Image1");
  TSetObject selection = SelectionOf({&image});
  Select(selection);
  ASSERT_NE(Row(Props(), "ScaleX"), nullptr);
  ASSERT_NE(Row(Props(), "RotationAngle"), nullptr);
  image.SetScaleX(2.5);
  image.SetScaleY(0.33333);
  // The selection's text lines were made before the scales changed, so the new values have to come
  // from the image itself. They show at most four decimals here: 0.33333 reads "0.3333" and 2.5
  // stays "2.5".
  ControlCenter().SendObjectCommand(cmdObjectResizedOnScreen, &selection);
  EXPECT_EQ(Row(Props(), "ScaleX")->Value(), "2.5");
  EXPECT_EQ(Row(Props(), "ScaleY")->Value(), "0.3333");
  image.SetAngle(45);
  image.SetRotationCenterLeft(-12);
  image.SetRotationCenterTop(30);
  ControlCenter().SendObjectCommand(cmdDiagramControlRotated, &selection);
  EXPECT_EQ(Row(Props(), "RotationAngle")->Value(), "45");
  EXPECT_EQ(Row(Props(), "RotationCenterLeft")->Value(), "-12");
  EXPECT_EQ(Row(Props(), "RotationCenterTop")->Value(), "30");
}

}  // namespace
}  // namespace vel::designer
