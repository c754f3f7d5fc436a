/*
 * Checks the EVE sketch widget: what a new one paints and holds, how its colour setters treat the
 * gradient, and what survives legacy conversion and a round trip through component text. The
 * sketch is painted as a plain filled rectangle, and its drawing colour and colour format are data
 * that the tests read back from fields. Each test fixes the project kind first, since one of the
 * colour setters depends on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TProjectKindScope;

// A legacy sketch of an old designer file.
class TLegacySketch final : public IQnLegacyWidget {
 public:
  // Takes the record by value and moves it into the field, so a test can go on changing its own
  // copy.
  explicit TLegacySketch(TLegacyWidgetValues values) : FValues(std::move(values)) {}
  std::string LegacyClassName() const override { return "TDgrEveSketchOld"; }
  TLegacyWidgetValues LegacyValues() const override { return FValues; }

 private:
  TLegacyWidgetValues FValues;
};

TEST(EveSketch, NewSketchIsASilverRectangle) {
  TProjectKindScope kind(true);
  TDgrEveSketch sketch;
  TRecordingCanvas canvas;
  sketch.Paint(canvas);
  // The fill is solid because the gradient of a new sketch is not visible; the outline is one unit
  // wide and opaque.
  EXPECT_EQ(canvas.Calls,
            (std::vector<std::string>{"Save()", "Pen($000000,1,psSolid,0)", "Brush(solid,$C0C0C0,0)",
                                      "Rectangle(0,0,50,25)", "Restore()"}));
  EXPECT_FALSE(sketch.FillGradient.Visible);
  EXPECT_EQ(sketch.DrawColor, 0x0000FFu);
  EXPECT_EQ(sketch.GetColorTo(), 0xFFFFFFu);
  EXPECT_TRUE(sketch.PressColorEnabled);
  EXPECT_EQ(sketch.Tag, 255);
  EXPECT_EQ(sketch.Volume[0], 100);
}

TEST(EveSketch, BackColourIsColourAndLeavesTheGradient) {
  for (const bool eve : {false, true}) {
    TProjectKindScope kind(eve);
    TDgrEveSketch sketch;
    // Remembered before the setter runs, so the test compares with the widget's own defaults and
    // not with fixed numbers.
    const TColor start = sketch.FillGradient.StartColor;
    const TColor end = sketch.FillGradient.EndColor;
    IQnBackColorProperty* back = Supports<IQnBackColorProperty>(static_cast<IQnClearProperty*>(&sketch));
    back->SetBackColor(0x123456);
    EXPECT_EQ(back->GetBackColor(), 0x123456u);
    // The back colour has no storage of its own to check: one call shows up in Color and in
    // SelColor alike.
    EXPECT_EQ(sketch.Color, 0x123456u);
    EXPECT_EQ(sketch.SelColor, 0x123456u);
    EXPECT_EQ(sketch.FillGradient.StartColor, start);
    EXPECT_EQ(sketch.FillGradient.EndColor, end);
    // ColorTo moves the gradient's end in an EVE project only.
    sketch.SetColorTo(0x654321);
    EXPECT_EQ(sketch.FillGradient.EndColor, eve ? 0x654321u : end);
  }
}

TEST(EveSketch, LegacySketchKeepsItsOwnFields) {
  TProjectKindScope kind(true);
  TLegacyWidgetValues v;
  v.Name = "Sketch3";
  v.Width = 120;
  v.Height = 80;
  v.Color = 0x00FF00;
  // These colours differ from the defaults on purpose, so that a converter which did read them
  // would be noticed below.
  v.ColorTo = 0x111111;
  v.PressColorTo = 0x222222;
  v.ShadowColor = 0x333333;
  v.Eve.Enabled = true;
  v.Eve.DrawColor = 0xABCDEF;
  v.Eve.ColorFormat = 3;
  v.Eve.Clear = true;
  TDgrEveSketch sketch;
  sketch.Assign(TLegacySketch(v));
  EXPECT_EQ(sketch.GetName(), "Sketch3");
  EXPECT_EQ(sketch.BoundsRect(), QRectF(0, 0, 120, 80));
  // Enabled, the drawing colour, the colour format and the clear flag come from the Eve part of
  // the legacy record, the fill colour from its general part.
  EXPECT_TRUE(sketch.Enabled);
  EXPECT_EQ(sketch.DrawColor, 0xABCDEFu);
  EXPECT_EQ(sketch.ColorFormat, 3);
  EXPECT_TRUE(sketch.Clear);
  EXPECT_EQ(sketch.Color, 0x00FF00u);
  // The legacy press colours and ColorTo are not read.
  EXPECT_EQ(sketch.GetColorTo(), 0xFFFFFFu);
  EXPECT_EQ(sketch.PressColor, 0xE2E2E2u);
  EXPECT_EQ(sketch.PressColorTo, 0xC0C0C0u);
}

TEST(EveSketch, FileKeepsItsFields) {
  TProjectKindScope kind(true);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrEveSketch sketch;
  sketch.SetName("Sketch1");
  sketch.DrawColor = 0x00FF00;
  sketch.ColorFormat = 2;
  sketch.Enabled = true;
  const std::string text = SaveComponentText(sketch);
  // Fixes the order in the text, where the drawing colour stands before the colour format.
  EXPECT_LT(text.find("DrawColor"), text.find("ColorFormat = 2"));
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  // The reference points into the object that loaded owns, and the cast throws if another class
  // was created.
  auto& copy = dynamic_cast<TDgrEveSketch&>(*loaded);
  EXPECT_EQ(copy.DrawColor, 0x00FF00u);
  EXPECT_EQ(copy.ColorFormat, 2);
  EXPECT_TRUE(copy.Enabled);
}

}  // namespace
}  // namespace vel::designer
