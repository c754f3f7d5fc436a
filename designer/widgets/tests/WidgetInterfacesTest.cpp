/*
 * Checks which property interfaces a box, a rounded box and a circle answer for, what the setters
 * behind them change, and how the rounded box and the circle arrive at their size. The tests get
 * an interface with Supports, call it, and compare the widget's own fields or the interface's
 * getters. A TProjectKindScope is opened before the widgets are made, true for an EVE project and
 * false for a TFT one, because the box's colour setters act differently in the two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// The names of the interfaces the widget answers for, in a fixed order.
std::vector<std::string> AnsweredInterfaces(IInterface* w) {
  std::vector<std::string> names;
  // The unnamed pointer only lets the compiler deduce I, so a null cast is enough and it is never
  // dereferenced.
  const auto ask = [&]<class I>(const char* name, I*) {
    if (Supports<I>(w) != nullptr) names.emplace_back(name);
  };
  // The order of these calls is the order of the result, and the tests compare whole lists, so
  // moving a call means reordering the expected lists as well.
  ask("Opacity", static_cast<IQnOpacityProperty*>(nullptr));
  ask("Static", static_cast<IQnStaticProperty*>(nullptr));
  ask("Brush", static_cast<IQnBrushProperty*>(nullptr));
  ask("Pen", static_cast<IQnPenProperty*>(nullptr));
  ask("Bounds", static_cast<IQnBoundsProperty*>(nullptr));
  ask("Inspector", static_cast<IQnInspectorProperties*>(nullptr));
  ask("Visible", static_cast<IQnVisibleProperty*>(nullptr));
  ask("Event", static_cast<IQnEventProperties*>(nullptr));
  ask("CornerRadius", static_cast<IQnCornerRadiusProperty*>(nullptr));
  ask("Radius", static_cast<IQnRadiusProperty*>(nullptr));
  ask("LinePoints", static_cast<IQnLinePointsProperty*>(nullptr));
  ask("Progress", static_cast<IQnProgressProperty*>(nullptr));
  ask("Text", static_cast<IQnTextProperty*>(nullptr));
  return names;
}

using TNames = std::vector<std::string>;

// Comparing whole lists proves absence as well as presence: LinePoints, Progress and Text are
// asked for and must be missing from all three widgets.
TEST(WidgetInterfaces, EachClassAnswersItsInterfacesOnly) {
  TProjectKindScope kind(false);
  TDgrBox box;
  TDgrBoxRound round;
  TDgrCircle circle;
  EXPECT_EQ(AnsweredInterfaces(&box),
            (TNames{"Opacity", "Static", "Brush", "Pen", "Bounds", "Inspector", "Visible", "Event"}));
  EXPECT_EQ(AnsweredInterfaces(&round), (TNames{"Opacity", "Static", "Brush", "Pen", "Bounds", "Inspector",
                                                "Visible", "Event", "CornerRadius"}));
  EXPECT_EQ(AnsweredInterfaces(&circle),
            (TNames{"Opacity", "Static", "Brush", "Pen", "Inspector", "Visible", "Event", "Radius"}));
  EXPECT_EQ(IQnBrushProperty::Guid, "{9B795545-A038-484F-9D87-C8446BB0231F}");
}

// Opacity is kept as Transparency = 100 - opacity: 25 is stored as 75, and 130 as -30.
TEST(WidgetInterfaces, OpacityIsTheComplementOfTransparency) {
  TProjectKindScope kind(false);
  TDgrBox box;
  IQnOpacityProperty* opacity = Supports<IQnOpacityProperty>(&box);
  opacity->SetOpacity(25);
  EXPECT_EQ(opacity->GetOpacity(), 25);
  EXPECT_EQ(box.Transparency, 75);
  // No range check of its own.
  opacity->SetOpacity(130);
  EXPECT_EQ(box.Transparency, -30);
}

TEST(WidgetInterfaces, BoxColourMovesTheGradientOnlyInEveProjects) {
  for (const bool eve : {false, true}) {
    TProjectKindScope kind(eve);
    TDgrBox box;
    TDgrBoxRound round;
    // Taken before SetColor, since in a TFT project the start colour has to stay what a new widget
    // had; for the rounded box that holds in both kinds.
    const TColor roundStart = round.FillGradient.StartColor;
    const TColor start = box.FillGradient.StartColor;
    Supports<IQnBrushProperty>(&box)->SetColor(0x0000FF);
    Supports<IQnBrushProperty>(&round)->SetColor(0x0000FF);
    EXPECT_EQ(box.Color, 0x0000FF);
    EXPECT_EQ(box.SelColor, 0x0000FF);
    EXPECT_EQ(box.FillGradient.StartColor, eve ? 0x0000FF : start) << eve;
    EXPECT_EQ(round.FillGradient.StartColor, roundStart);
    EXPECT_EQ(round.SelColor, 0x0000FF);
    // ColorTo: an EVE box's gradient end follows; a TFT box keeps clSilver.
    EXPECT_EQ(box.FillGradient.EndColor, eve ? 0xFFFFFF : 0xC0C0C0);
    Supports<IQnBrushProperty>(&box)->SetColorTo(0x00FF00);
    EXPECT_EQ(box.FillGradient.EndColor, eve ? 0x00FF00 : 0xC0C0C0);
    EXPECT_EQ(round.GetColorTo(), 0);
  }
}

TEST(WidgetInterfaces, ObjectPropertiesAreReturnedAsACopy) {
  TProjectKindScope kind(false);
  TDgrBox box;
  IQnInspectorProperties* inspector = Supports<IQnInspectorProperties>(&box);
  TObjectProperties set = inspector->GetObjectProperties();
  set.Exclude(TObjectProperty::_opTag);
  // Excluding from the returned set leaves the widget alone until SetObjectProperties writes it
  // back. This check also shows that a new box has _opTag, without which the last one would prove
  // nothing.
  EXPECT_TRUE(box.ObjectProperties.Contains(TObjectProperty::_opTag));
  inspector->SetObjectProperties(set);
  EXPECT_FALSE(box.ObjectProperties.Contains(TObjectProperty::_opTag));
}

// Neither the tone name nor the volume is validated: an unknown tone and -5 come back unchanged.
TEST(WidgetInterfaces, EventSettersStoreWhatTheyAreGiven) {
  TProjectKindScope kind(false);
  TDgrCircle circle;
  IQnEventProperties* events = Supports<IQnEventProperties>(&circle);
  events->SetSoundUp("Start");
  events->SetToneDown("NOT_A_TONE");
  events->SetVolumeClick(-5);
  events->SetOnPress("Circle1Press");
  events->SetActive(false);
  EXPECT_EQ(events->GetSoundUp(), "Start");
  EXPECT_EQ(events->GetToneDown(), "NOT_A_TONE");
  EXPECT_EQ(events->GetVolumeClick(), -5);
  EXPECT_EQ(events->GetOnPress(), "Circle1Press");
  EXPECT_FALSE(circle.Active);
  // The OnUp handler name is cut to 255 characters: 300 go in, 255 come out.
  events->SetOnUp(std::string(300, 'x'));
  EXPECT_EQ(events->GetOnUp().size(), 255u);
}

TEST(WidgetInterfaces, RoundedBoxIsAlwaysRounded) {
  TProjectKindScope kind(false);
  TDgrBoxRound round;
  IQnCornerRadiusProperty* corners = Supports<IQnCornerRadiusProperty>(&round);
  // Accepted without an error but without effect, whereas the radius below is stored as given.
  corners->SetRounded(false);
  EXPECT_TRUE(corners->GetRounded());
  corners->SetCornerRadius(5);
  EXPECT_EQ(corners->GetCornerRadius(), 5);
}

TEST(WidgetGeometry, RoundedBoxGrowsToItsCornersBeforeItIsDrawn) {
  TProjectKindScope kind(false);
  TDgrBoxRound round;
  round.SetBounds(0, 0, 30, 25);
  // A corner radius of 20 needs at least 44 each way, four more than twice the radius, so the 30
  // by 25 box is enlarged on both sides as soon as the radius is set.
  round.SetCornerRadius(20);
  EXPECT_EQ(round.Width(), 44);
  EXPECT_EQ(round.Height(), 44);
  EXPECT_EQ(round.MinWidth, 44);
  EXPECT_EQ(round.MinHeight, 44);
  // A box already at the minimum keeps it.
  round.LayOut();
  EXPECT_EQ(round.Width(), 44);
}

TEST(WidgetGeometry, CircleIsSizedByItsRadius) {
  TProjectKindScope kind(false);
  TDgrCircle circle;
  EXPECT_EQ(circle.Width(), 51);
  EXPECT_EQ(circle.Height(), 52);
  // The radius is half the width: 51 / 2 = 25.5. The height plays no part, as the 30 by 20 bounds
  // below show with a radius of 15 and not 10.
  EXPECT_EQ(circle.Radius(), 25.5);
  EXPECT_TRUE(circle.HiddenHandles.Contains(TBlockHandle::bhTop));
  EXPECT_TRUE(circle.HiddenHandles.Contains(TBlockHandle::bhLeft));
  EXPECT_FALSE(circle.HiddenHandles.Contains(TBlockHandle::bhBottomRight));
  IQnRadiusProperty* radius = Supports<IQnRadiusProperty>(&circle);
  // Setting the radius makes both sides twice its value and leaves the top left corner at 0, 0.
  radius->SetRadius(10);
  EXPECT_EQ(circle.BoundsRect(), QRectF(0, 0, 20, 20));
  circle.SetBounds(5, 6, 30, 20);
  EXPECT_EQ(radius->GetRadius(), 15);
  radius->SetLeft(40);
  radius->SetTop(50);
  EXPECT_EQ(circle.BoundsRect().topLeft(), QPointF(40, 50));
}

}  // namespace
}  // namespace vel::designer
