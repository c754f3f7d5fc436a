/*
 * Checks the two buttons with round shapes, TDgrCircleButton and TDgrButtonRound: how the caption
 * and corners force a minimum size, what is painted, and which legacy values Assign takes over.
 * Setters only record what is wanted, and LayOut then enlarges a button that is too small, so it
 * comes before size and drawing are compared. The expected sizes rest on the fake measurer, which
 * counts 6 pixels a character and 10 a line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/widgets/DgrButtonRound.h"
#include "designer/widgets/DgrCircleButton.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TFakeCaptionMeasurer;
using testing::TProjectKindScope;

// Takes its class name from the caller, so one set of values serves for both buttons and for the
// case where Assign must refuse the source.
class TRoundLegacyButton final : public IQnLegacyWidget {
 public:
  explicit TRoundLegacyButton(std::string className) : FClassName(std::move(className)) {}
  std::string LegacyClassName() const override { return FClassName; }
  TLegacyWidgetValues LegacyValues() const override {
    TLegacyWidgetValues v;
    v.Width = 60;
    v.Height = 60;
    // The press and shadow colours differ so that a test can tell which of them ends up in the
    // button.
    v.PressColor = 0xFF0000;
    v.ShadowColor = 0x0000FF;
    v.ShadowHOffset = 12;
    v.Sound = {"Start", "", "Stop", "Beep"};
    v.CornerRadius = 7;
    v.CaptionText = "AB\r\nC";
    // The name is set on one font and the size on the other; the circle button is expected to
    // combine Arial with 14.
    v.CaptionFont.Name = "Arial";
    v.Font.Size = 14;
    v.VerticalText = true;
    v.TextAlign = TTextAlignment::_taRight;
    v.StartChar = 40;
    return v;
  }

 private:
  std::string FClassName;
};

// Paints without laying out, so a caller that changed the caption or size has to call LayOut
// first.
std::vector<std::string> RoundButtonCalls(TDiagramControl& widget) {
  TRecordingCanvas canvas;
  widget.Paint(canvas);
  return canvas.Calls;
}

// Matches only the start of a call, which lets a test leave out trailing arguments it does not
// care about.
bool RoundButtonHas(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
}

TEST(WidgetCircleButton, RadiusOpacityCaptionAndGrowth) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrCircleButton button;
  EXPECT_EQ(button.Width(), 50);
  EXPECT_TRUE(button.HiddenHandles.Contains(TBlockHandle::bhTop));
  EXPECT_FALSE(button.HiddenHandles.Contains(TBlockHandle::bhTopLeft));
  button.SetRadius(30);
  EXPECT_EQ(button.Width(), 60);
  EXPECT_EQ(button.Height(), 60);
  button.SetBounds(0, 0, 80, 40);
  // The radius is half of the width, 80 / 2, and not half of the height of 40.
  EXPECT_EQ(button.GetRadius(), 40);
  button.SetOpacity(70);
  EXPECT_EQ(button.Transparency, 30);
  button.SetVerticalText(true);
  button.SetCaption("AB\r\nC");
  // Vertical text is stored with a line break after each character, and the break that was already
  // there is not doubled.
  EXPECT_EQ(button.GetCaption(), "A\r\nB\r\nC");
  // Vertical: the caption's height (30) sets the minimum; not reached.
  button.LayOut();
  EXPECT_EQ(button.Width(), 80);
  button.SetVerticalText(false);
  button.SetCaption("ABCDEFGHIJKLMNOP");
  button.LayOut();
  // Sixteen characters take 16 * 6 = 96 pixels, and 4 more make 100. The height grows along with
  // the width so that the button stays a circle.
  EXPECT_EQ(button.Width(), 100);
  EXPECT_EQ(button.Height(), 100);
  EXPECT_TRUE(RoundButtonHas(RoundButtonCalls(button), "Ellipse(0,0,100,100)"));
  // A caption at a corner keeps 15 % of the width off the border.
  button.SetTextAlign(TTextAlignment::_taLeft);
  button.SetTextAlignVertical(TTextAlignmentVertical::_tavTop);
  button.LayOut();
  EXPECT_TRUE(
      RoundButtonHas(RoundButtonCalls(button), "TextRect(15,15,85,85,'ABCDEFGHIJKLMNOP',taLeftJustify,"));
}

TEST(WidgetCircleButton, LegacyButtonTakesItsShadowAndSounds) {
  TProjectKindScope kind(true);
  TDgrCircleButton button;
  EXPECT_EQ(button.GetFontName(), "Roboto");
  EXPECT_TRUE(button.ObjectProperties.Contains(TObjectProperty::_opTonePress));
  EXPECT_FALSE(button.ObjectProperties.Contains(TObjectProperty::_opVerticalText));
  button.Assign(TRoundLegacyButton("TDgrCircleButtonOld"));
  // The press colour comes from the legacy shadow colour, and the maximum length of 12 from the
  // shadow's horizontal offset.
  EXPECT_EQ(button.PressColor, 0x0000FFu);
  EXPECT_EQ(button.MaxLength, 12);
  // Legacy sound names are translated: "Start" becomes "Play", an empty name becomes "None" and
  // "Stop" stays.
  EXPECT_EQ(button.Sound[0], "Play");
  EXPECT_EQ(button.Sound[1], "None");
  EXPECT_EQ(button.Sound[2], "Stop");
  // The caption is applied again: one character a line.
  EXPECT_EQ(button.GetCaption(), "A\r\nB\r\nC");
  EXPECT_TRUE(button.GetVerticalText());
  EXPECT_EQ(button.GetFontName(), "Arial");
  EXPECT_EQ(button.GetFontSize(), 14);
  EXPECT_EQ(button.TextAlign, TTextAlignment::_taRight);
  EXPECT_EQ(button.StartChar, 40);
  EXPECT_THROW(button.Assign(TRoundLegacyButton("TDgrButtonRoundOld")), TAssignError);
}

TEST(WidgetButtonRound, MinimumSizeFromCornersAndCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrButtonRound button;
  EXPECT_EQ(button.Width(), 50);
  EXPECT_EQ(button.Height(), 25);
  button.SetCornerRadius(10);
  // With no caption only the corners count: 2 * 10 + 4 = 24 both ways.
  button.SetCaption("");
  button.SetBounds(0, 0, 20, 20);
  button.LayOut();
  EXPECT_EQ(button.MinWidth, 24);
  EXPECT_EQ(button.MinHeight, 24);
  EXPECT_EQ(button.Width(), 24);
  EXPECT_EQ(button.Height(), 24);
  button.SetCornerRadius(3);
  button.SetCaption("ABCDEFGHIJ");
  button.SetBounds(0, 0, 50, 30);
  button.LayOut();
  // Ten characters need 10 * 6 + 4 = 64. The height of 30 is already enough and stays.
  EXPECT_EQ(button.Width(), 64);
  EXPECT_EQ(button.Height(), 30);
  // The last two arguments are the corner diameters, twice the radius of 3.
  EXPECT_TRUE(RoundButtonHas(RoundButtonCalls(button), "RoundRect(0,0,64,30,6,6)"));
  // Rounding cannot be switched off for this button; the setter has no effect.
  button.SetRounded(false);
  EXPECT_TRUE(button.GetRounded());
  // The cell takes the alignment at once.
  button.SetTextAlign(TTextAlignment::_taRight);
  EXPECT_EQ(button.TextCells.front()->Alignment, THorzAlign::taRightJustify);
  button.Assign(TRoundLegacyButton("TDgrButtonRoundOld"));
  EXPECT_EQ(button.CornerRadius, 7);
  // The legacy text stays as it was.
  EXPECT_EQ(button.GetCaption(), "AB\r\nC");
  EXPECT_TRUE(button.GetVerticalText());
}

}  // namespace
}  // namespace vel::designer
