/*
 * Checks the EVE gradient widget through the canvas calls it makes, the gradient fields its
 * setters change, and its round trip through component text. A recording canvas turns a paint into
 * strings, so a hidden widget shows as an empty list. What a setter does depends on the project
 * kind, so each test first opens a scope that fixes it. The last test also converts a legacy
 * widget, passed in through a small stand-alone implementation of the legacy interface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// Hands the converter whatever values a test filled in, under the legacy class name that goes with
// the gradient.
class TLegacyEveGradient final : public IQnLegacyWidget {
 public:
  explicit TLegacyEveGradient(TLegacyWidgetValues values) : FValues(std::move(values)) {}
  std::string LegacyClassName() const override { return "TDgrEveGradientOld"; }
  TLegacyWidgetValues LegacyValues() const override { return FValues; }

 private:
  TLegacyWidgetValues FValues;
};

// Lays the widget out before painting, so the recorded rectangle reflects the current bounds; each
// call uses a new canvas and therefore returns one paint only.
std::vector<std::string> GradientCalls(TDgrEveGradient& gradient) {
  gradient.LayOut();
  TRecordingCanvas canvas;
  gradient.Paint(canvas);
  return canvas.Calls;
}

TEST(EveGradient, ShownExactlyWhenItHasADirection) {
  TProjectKindScope kind(true);
  TDgrEveGradient gradient;
  EXPECT_EQ(gradient.BoundsRect(), QRectF(0, 0, 50, 25));
  EXPECT_EQ(GradientCalls(gradient),
            (std::vector<std::string>{"Save()", "Pen($000000,1,psClear,100)",
                                      "Brush(gradient,$D17802,$472901,gdBottomRightTopLeft,0)",
                                      "Rectangle(0,0,50,25)", "Restore()"}));
  // Without a direction nothing is recorded, not even Save and Restore, and the enabled flag reads
  // false because it follows the direction.
  gradient.SetGradientDirection(TGradientKind::grNone);
  EXPECT_TRUE(GradientCalls(gradient).empty());
  EXPECT_FALSE(gradient.GetGradientEnabled());
  // Any direction shows it again, whatever the enabled flag was given.
  gradient.SetGradientEnabled(false);
  gradient.SetGradientDirection(TGradientKind::grLeftRight);
  EXPECT_EQ(GradientCalls(gradient).size(), 5u);
  EXPECT_TRUE(gradient.GetGradientEnabled());
  // Transparent hides the widget although it still has a direction.
  gradient.SetTransparent(true);
  EXPECT_TRUE(GradientCalls(gradient).empty());
}

TEST(EveGradient, ColoursMoveTheGradientInAnEveProjectOnly) {
  for (const bool eve : {false, true}) {
    TProjectKindScope kind(eve);
    TDgrEveGradient gradient;
    gradient.SetColor(0x0000FF);
    EXPECT_EQ(gradient.SelColor, 0x0000FFu);
    // SelColor takes the new colour in both project kinds, while the start of the gradient moves
    // from 0xD17802 to 0x0000FF only when eve is true.
    EXPECT_EQ(gradient.FillGradient.StartColor, eve ? 0x0000FFu : 0xD17802u);
    gradient.SetColorTo(0x00FF00);
    EXPECT_EQ(gradient.GetColorTo(), 0x00FF00u);
    EXPECT_EQ(gradient.FillGradient.StartColor, eve ? 0x0000FFu : 0xD17802u);
    EXPECT_EQ(gradient.FillGradient.EndColor, eve ? 0x00FF00u : 0x472901u);
  }
}

TEST(EveGradient, FileAndLegacyConversion) {
  TProjectKindScope kind(true);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrEveGradient gradient;
  gradient.SetName("Gradient1");
  gradient.SetActive(false);
  const std::string text = SaveComponentText(gradient);
  // The property is spelled this way in the file, so correcting the spelling would change the
  // format.
  EXPECT_NE(text.find("Acticve = False"), std::string::npos) << text;
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  EXPECT_FALSE(dynamic_cast<TDgrEveGradient&>(*loaded).Active);

  TLegacyWidgetValues v;
  v.Name = "Gradient2";
  v.Width = 80;
  v.Height = 40;
  v.GradientDirection = TGradientKind::grTopBottom;
  v.GradientBackup = true;
  // The shadow colour of the legacy widget arrives as PressColor, and the sound name Start becomes
  // Play.
  v.ShadowColor = 0x0000FF;
  v.ShadowVOffset = 1;
  v.FirstCellRotateFont = true;
  v.Sound[0] = "Start";
  TDgrEveGradient converted;
  converted.Assign(TLegacyEveGradient(v));
  EXPECT_EQ(converted.BoundsRect(), QRectF(0, 0, 80, 40));
  EXPECT_EQ(converted.FillGradient.Direction, TGradientKind::grTopBottom);
  EXPECT_EQ(converted.PressColor, 0x0000FFu);
  EXPECT_TRUE(converted.Visible);
  EXPECT_TRUE(converted.Active);
  EXPECT_EQ(converted.Sound[0], "Play");
  // The legacy gradient backup is not read.
  EXPECT_FALSE(converted.GradientBackup);
}

}  // namespace
}  // namespace vel::designer
