#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/canvas/tests/DiagramFixture.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrEveButton.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TFakeCaptionMeasurer;
using testing::TProjectKindScope;

// Paints onto a fresh canvas, so the result holds the calls of this one paint, in their order.
std::vector<std::string> CaptionDrawCalls(TDiagramControl& widget) {
  TRecordingCanvas canvas;
  widget.Paint(canvas);
  return canvas.Calls;
}

bool HasCaptionCall(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Compares the beginning alone. Under EXPECT_FALSE it rules out a whole kind of call, such as
// "Path(" for the check mark.
bool HasCallStarting(const std::vector<std::string>& calls, const std::string& start) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(start); });
}

TEST(WidgetCaption, PrepareCaptionTextJoinsAndSplitsLines) {
  struct TCase {
    std::string Text;
    bool Vertical;
    std::string Prepared;
  };
  // Joining comes before splitting: "AB\r\nC" becomes "ABC", and the vertical form then breaks
  // between the characters, with no break at the end. The pair \r\n is what gets joined; a lone \r
  // or \n stays in the text.
  const TCase cases[] = {
      {"AB\r\nC", false, "ABC"}, {"AB\r\nC", true, "A\r\nB\r\nC"}, {"", true, ""},
      {"\r\n", true, ""},        {"A\rB\n", false, "A\rB\n"},      {"OK", true, "O\r\nK"},
  };
  for (const TCase& c : cases) EXPECT_EQ(PrepareCaptionText(c.Text, c.Vertical), c.Prepared) << c.Text;
}

TEST(WidgetCaption, MeasurementIsNeverNegative) {
  class TNegative final : public ICaptionMeasurer {
   public:
    // Both values are useless as sizes: a negative width, and a NaN height, for which a test like
    // h < 0 is false. Each has to come out as 0.
    QSizeF TextSize(const TCanvasFont&, std::string_view) override { return {-5, std::nan("")}; }
    bool IsTrueTypeFont(const TCanvasFont&) override { return true; }
  } negative;
  // The object lives on this stack frame, so the previous measurer has to be put back before the
  // test returns. The checks between are EXPECTs, which carry on after a failure.
  ICaptionMeasurer* previous = SetCaptionMeasurer(&negative);
  TProjectKindScope kind(false);
  TDgrButton button;
  EXPECT_EQ(GetCaptionWidth(button), 0);
  EXPECT_EQ(GetCaptionHeight(button), 0);
  button.LayOut();
  // With a caption of 0 x 0 the margins are left: 4 for the width and 2 for the height.
  EXPECT_EQ(button.MinWidth, 4);
  EXPECT_EQ(button.MinHeight, 2);
  SetCaptionMeasurer(previous);
}

// Runs without a fake, so sizes depend on the fonts at hand and only relations are compared. Set
// vertically, the four letters take one line each, which makes the caption narrower and more than
// three times as high.
TEST(WidgetCaption, QtMeasurerSizesTextByItsLines) {
  TProjectKindScope kind(false);
  TDgrButton button;
  button.SetCaption("MMMM");
  const double width = GetCaptionWidth(button);
  const double height = GetCaptionHeight(button);
  EXPECT_GT(width, GetKeyCharWidth(button) * 3);
  button.SetVerticalText(true);
  EXPECT_LT(GetCaptionWidth(button), width);
  EXPECT_GT(GetCaptionHeight(button), height * 3);
}

// Reads the fields straight after construction. The inner block ends the first scope before the
// second kind is set, so the two do not overlap.
TEST(WidgetButton, DefaultsPerProjectKind) {
  {
    TProjectKindScope kind(false);
    TDgrButton button;
    EXPECT_EQ(button.Caption(), "Text");
    EXPECT_EQ(button.Font.Size, 8);
    EXPECT_EQ(button.StartChar, 32);
    EXPECT_FALSE(button.SystemFont);
    EXPECT_EQ(button.FontType, "");
    EXPECT_TRUE(button.FillGradient.Visible);
    EXPECT_EQ(button.PressColor, 0xE2E2E2);
    EXPECT_EQ(button.GetColorTo(), 0xFFFFFF);
    EXPECT_EQ(button.BoundsRect().size(), QSizeF(50, 25));
    EXPECT_EQ(button.Hint, "This is a button");
  }
  TProjectKindScope kind(true);
  TDgrButton button;
  EXPECT_EQ(button.Font.Name, "Roboto");
  EXPECT_EQ(button.Font.Size, 10);
  EXPECT_EQ(button.StartChar, 0);
  EXPECT_TRUE(button.SystemFont);
  EXPECT_EQ(button.FontType, "SystemFont");
  EXPECT_FALSE(button.FillGradient.Visible);
  EXPECT_EQ(button.FillGradient.EndColor, 0xFFFFFF);
  EXPECT_EQ(button.PressColor, 0xFFFFFF);
  EXPECT_EQ(button.PressColorTo, 0xC0C0C0);
  EXPECT_EQ(button.GetSoundUp(), "None");
}

TEST(WidgetButton, VerticalTextSplitsAndJoinsTheCaption) {
  TProjectKindScope kind(false);
  TDgrButton button;
  button.SetCaption("OK");
  button.SetVerticalText(true);
  EXPECT_EQ(button.Caption(), "O\r\nK");
  EXPECT_EQ(button.GetCaption(), "O\r\nK");
  button.SetVerticalText(false);
  EXPECT_EQ(button.Caption(), "OK");
  button.SetSystemFont(false);
  EXPECT_EQ(button.FontType, "WindowsFont");
}

TEST(WidgetButton, GrowsToItsCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrButton button;
  button.SetBounds(10, 10, 50, 25);
  // The minimum is the caption plus 4 by 2, and LayOut raises the bounds to it where they are
  // smaller: 28 x 12 fits in 50 x 25, while 64 does not and widens the button to the right. Left
  // and top stay put.
  button.LayOut();
  EXPECT_EQ(button.BoundsRect(), QRectF(10, 10, 50, 25));
  EXPECT_EQ(button.MinWidth, 28);  // "Text": 24 + 4
  EXPECT_EQ(button.MinHeight, 12);
  button.SetCaption("ABCDEFGHIJ");  // 60 wide
  button.LayOut();
  EXPECT_EQ(button.BoundsRect(), QRectF(10, 10, 64, 25));
  button.SetVerticalText(true);  // ten lines: 100 high
  button.LayOut();
  EXPECT_EQ(button.BoundsRect().height(), 102);
  // Painting leaves the geometry alone.
  button.SetCaption("ABCDEFGHIJKLMNOPQRST");
  // Twenty lines would need 202, so an unchanged 102 shows that painting does not lay out.
  CaptionDrawCalls(button);
  EXPECT_EQ(button.BoundsRect().height(), 102);
}

TEST(WidgetButton, CaptionCellTakesTheAlignments) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrButton button;
  button.SetTextAlign(TTextAlignment::_taLeft);
  button.SetTextAlignVertical(TTextAlignmentVertical::_tavBottom);
  button.LayOut();
  EXPECT_TRUE(
      HasCaptionCall(CaptionDrawCalls(button), "TextRect(0,0,50,25,'Text',taLeftJustify,vaBottom,nowrap)"));
  button.SetTextAlign(TTextAlignment::_taNone);
  button.SetTextAlignVertical(TTextAlignmentVertical::_tavNone);
  button.LayOut();
  EXPECT_TRUE(
      HasCaptionCall(CaptionDrawCalls(button), "TextRect(0,0,50,25,'Text',taLeftJustify,vaBottom,nowrap)"));
}

TEST(WidgetButton, PressedLookFillsPerGradientAndProjectKind) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  std::unique_ptr<TatDiagram> diagram = testing::ShownDiagram();
  // The diagram takes the button over, so the raw pointer is good only while the diagram lives.
  auto* button = static_cast<TDgrButton*>(diagram->AddObject(std::make_unique<TDgrButton>()));
  button->SetBounds(40, 40, 50, 25);
  EXPECT_TRUE(HasCaptionCall(CaptionDrawCalls(*button), "Brush(gradient,$FFFFFF,$C0C0C0,gdTopBottom,0)"));
  diagram->Select(button);
  // The point lies inside the button, which spans 40 to 90 by 40 to 65. The paints below depend on
  // this press, hence the ASSERT that follows.
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(60, 50));
  ASSERT_TRUE(diagram->Pressed());
  EXPECT_TRUE(HasCaptionCall(CaptionDrawCalls(*button), "Brush(gradient,$C0C0C0,$FFFFFF,gdTopBottom,0)"));
  // A hidden gradient: the press colour, whatever PressColorEnabled says.
  button->SetGradientEnabled(false);
  button->SetPressColorEnabled(false);
  EXPECT_TRUE(HasCaptionCall(CaptionDrawCalls(*button), "Brush(solid,$E2E2E2,0)"));
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(60, 50));
  EXPECT_TRUE(HasCaptionCall(CaptionDrawCalls(*button), "Brush(solid,$C0C0C0,0)"));
}

TEST(WidgetButton, TransparentButtonDrawsOnlyItsCaption) {
  TProjectKindScope kind(false);
  TDgrButton button;
  button.SetTransparent(true);
  const std::vector<std::string> calls = CaptionDrawCalls(button);
  EXPECT_TRUE(HasCaptionCall(calls, "Brush(clear,$FFFFFF,0)"));
  EXPECT_TRUE(HasCallStarting(calls, "TextRect(0,0,50,25,'Text',"));
}

TEST(WidgetButton, FileReadsVerticalTextBeforeCaption) {
  TProjectKindScope kind(false);
  TClassRegistry classes;
  RegisterWidgetClasses(classes);
  TDgrButton button;
  button.SetName("Button1");
  button.SetVerticalText(true);
  button.SetCaption("Go");
  button.SetFontSize(12);
  const std::string text = SaveComponentText(button);
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  auto& copy = dynamic_cast<TDgrButton&>(*loaded);
  // The caption was saved already split and comes back with one break, not with a second one
  // added.
  EXPECT_EQ(copy.Caption(), "G\r\no");
  EXPECT_TRUE(copy.VerticalText());
  EXPECT_EQ(copy.GetFontSize(), 12);
  EXPECT_EQ(copy.GetObjectProperties(), button.GetObjectProperties());
}

TEST(WidgetLabel, DefaultsPerProjectKind) {
  {
    TProjectKindScope kind(false);
    TDgrLabel label;
    EXPECT_EQ(label.GetCaption(), "Text");
    EXPECT_EQ(label.GetFontSize(), 8);
    EXPECT_EQ(label.StartChar, 32);
    EXPECT_FALSE(label.SystemFont);
    EXPECT_TRUE(label.ObjectProperties.Contains(TObjectProperty::_opVerticalText));
    EXPECT_FALSE(label.ObjectProperties.Contains(TObjectProperty::_opSoundUp));
    // The point is where the bottom right handle would be, yet none is found there. That fits a
    // label, whose size comes from its caption in LayOut and not from dragging.
    EXPECT_FALSE(label.HandleAt(label.HandlePoint(TBlockHandle::bhBottomRight)).has_value());
  }
  TProjectKindScope kind(true);
  TDgrLabel label;
  EXPECT_EQ(label.GetFontName(), "Roboto");
  EXPECT_EQ(label.Font.Name, "Roboto");
  EXPECT_EQ(label.GetFontSize(), 10);
  EXPECT_EQ(label.StartChar, 0);
  EXPECT_TRUE(label.SystemFont);
  EXPECT_FALSE(label.ObjectProperties.Contains(TObjectProperty::_opVerticalText));
  EXPECT_TRUE(label.ObjectProperties.Contains(TObjectProperty::_opSoundUp));
  EXPECT_TRUE(label.ObjectProperties.Contains(TObjectProperty::_opTonePress));
}

TEST(WidgetLabel, VerticalTextSplitsAndJoinsTheCaption) {
  TProjectKindScope kind(false);
  TDgrLabel label;
  label.SetCaption("AB\r\nC");
  EXPECT_EQ(label.GetCaption(), "ABC");
  label.SetVerticalText(true);
  EXPECT_EQ(label.GetCaption(), "A\r\nB\r\nC");
  label.SetVerticalText(false);
  EXPECT_EQ(label.GetCaption(), "ABC");
  label.SetCaption("");
  label.SetVerticalText(true);
  EXPECT_EQ(label.GetCaption(), "");
}

TEST(WidgetLabel, TakesItsCaptionsSize) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrLabel label;
  // Neither these bounds nor the height of 80 survives LayOut, which keeps left and top and takes
  // the size from the caption without a margin: "Hello" is 5 * 6 = 30 by 10, and 6 by 5 * 10 = 50
  // when vertical.
  label.SetBounds(5, 6, 100, 60);
  label.SetCaption("Hello");
  label.SetHeight(80);
  label.LayOut();
  EXPECT_EQ(label.BoundsRect(), QRectF(5, 6, 30, 10));
  label.SetVerticalText(true);
  label.LayOut();
  EXPECT_EQ(label.BoundsRect(), QRectF(5, 6, 6, 50));
  // The label reports _taNoAlignmentObject although left was just set: a cell as large as its text
  // leaves no room to align in.
  label.SetTextAlign(TTextAlignment::_taLeft);
  EXPECT_EQ(label.GetTextAlign(), TTextAlignment::_taNoAlignmentObject);
  label.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  EXPECT_TRUE(label.Font.Style.Contains(TFontStyle::fsBold));
  const std::vector<std::string> calls = CaptionDrawCalls(label);
  EXPECT_TRUE(HasCallStarting(calls, "Font(Tahoma,8,$000000,1)"));
  EXPECT_TRUE(HasCallStarting(calls, "TextRect(5,6,11,56,'H"));
  EXPECT_FALSE(HasCallStarting(calls, "Brush("));
}

TEST(WidgetCheckBox, SizesItselfToBoxAndCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  struct TCase {
    std::string Caption;
    int32_t CornerRadius;
    double Height;
    QSizeF Size;
  };
  // The width is caption + box + 4, and the box is as wide as the widget is high, so the height
  // has to be settled first. With radius 10 the minimum of 2 * 10 + 4 = 24 lifts the height from
  // 16, and the width grows with it.
  const TCase cases[] = {
      {"Text", 3, 16, {44, 16}},  // 24 + 16 + 4 wide
      {"A", 10, 16, {34, 24}},    // the corners need 24 high; 6 + 24 + 4 wide
      {"", 3, 16, {20, 16}},      // an empty caption leaves room for the box
      {"", 3, 5, {14, 10}},       // at least 2 * 3 + 4 high; the box then is 10 wide
  };
  for (const TCase& c : cases) {
    TDgrCheckBox box;
    box.SetCaption(c.Caption);
    box.SetCornerRadius(c.CornerRadius);
    box.SetBounds(0, 0, 50, c.Height);
    box.LayOut();
    // Checked after two passes, since the width depends on a height that the first pass may itself
    // have raised.
    box.LayOut();
    EXPECT_EQ(box.BoundsRect().size(), c.Size) << c.Caption << " " << c.CornerRadius;
    EXPECT_GE(box.MinWidth, 2 * c.CornerRadius + 4);
  }
  TDgrCheckBox box;
  box.SetWidth(200);
  box.LayOut();
  EXPECT_EQ(box.Width(), 44);
}

TEST(WidgetCheckBox, DrawsBoxAndMarkBesideTheCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrCheckBox box;
  box.FillGradient.Visible = false;
  box.SetBounds(10, 10, 50, 16);
  box.LayOut();
  std::vector<std::string> calls = CaptionDrawCalls(box);
  EXPECT_TRUE(HasCaptionCall(calls, "RoundRect(10,10,26,26,6,6)"));
  // The mark keeps 2 clear of the 16 x 16 box at the left, right and top: it starts at half
  // height, dips to its lowest point in the middle at x 18, and ends at 24,12.
  EXPECT_TRUE(HasCaptionCall(calls, "Path(M 12,18;L 18,23.3333;L 24,12;)"));
  EXPECT_TRUE(HasCaptionCall(calls, "TextRect(26,10,54,26,'Text',taLeftJustify,vaCenter,nowrap)"));
  // Unchecked: no mark; a clear pen still shows the mark.
  box.SetChecked(false);
  EXPECT_FALSE(HasCallStarting(CaptionDrawCalls(box), "Path("));
  box.SetChecked(true);
  box.SetPenStyle(TPenStyle::psClear);
  calls = CaptionDrawCalls(box);
  EXPECT_TRUE(HasCallStarting(calls, "Pen($000000,1,psClear,100)"));
  // The mark gets a pen of its own, solid and 2 wide, so the clear outline does not hide it.
  EXPECT_TRUE(HasCallStarting(calls, "Pen($000000,2,psSolid,0)"));
  EXPECT_TRUE(HasCallStarting(calls, "Path("));
  // Box at the right; square corners.
  box.SetTextAlign(TTextAlignment::_taRight);
  box.SetRounded(false);
  box.LayOut();
  calls = CaptionDrawCalls(box);
  EXPECT_TRUE(HasCaptionCall(calls, "Rectangle(38,10,54,26)"));
  EXPECT_TRUE(HasCaptionCall(calls, "TextRect(10,10,38,26,'Text',taRightJustify,vaCenter,nowrap)"));
  // Centred: neither box nor mark.
  box.SetTextAlign(TTextAlignment::_taCenter);
  box.LayOut();
  calls = CaptionDrawCalls(box);
  EXPECT_FALSE(HasCallStarting(calls, "Rectangle("));
  EXPECT_FALSE(HasCallStarting(calls, "Path("));
  // The cell still ends at 38, so the room of the undrawn box stays reserved.
  EXPECT_TRUE(HasCallStarting(calls, "TextRect(10,10,38,26,'Text',"));
}

TEST(WidgetRadioButton, CircleDotAndCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  TDgrRadioButton radio;
  radio.SetBounds(10, 10, 50, 20);
  radio.LayOut();
  EXPECT_EQ(radio.BoundsRect(), QRectF(10, 10, 48, 20));  // 24 + 20 + 4
  std::vector<std::string> calls = CaptionDrawCalls(radio);
  EXPECT_TRUE(HasCaptionCall(calls, "Brush(solid,$808080,0)"));
  EXPECT_TRUE(HasCaptionCall(calls, "Ellipse(10,10,30,30)"));
  // The dot: inset 20 / 5 = 4, filled with the gradient alone.
  EXPECT_TRUE(HasCaptionCall(calls, "Ellipse(14,14,26,26)"));
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.starts_with("Brush(gradient"); }),
            1);
  // The justification is the opposite of the check box's: with the circle on the left the caption
  // is right-justified, and it is left-justified once the circle is on the right.
  EXPECT_TRUE(HasCaptionCall(calls, "TextRect(30,10,58,30,'Text',taRightJustify,vaCenter,nowrap)"));
  radio.SetChecked(false);
  EXPECT_FALSE(HasCaptionCall(CaptionDrawCalls(radio), "Ellipse(14,14,26,26)"));
  radio.SetTextAlign(TTextAlignment::_taRight);
  radio.LayOut();
  calls = CaptionDrawCalls(radio);
  EXPECT_TRUE(HasCaptionCall(calls, "Ellipse(38,10,58,30)"));
  EXPECT_TRUE(HasCaptionCall(calls, "TextRect(10,10,38,30,'Text',taLeftJustify,vaCenter,nowrap)"));
  radio.SetTextAlign(TTextAlignment::_taCenter);
  EXPECT_FALSE(HasCallStarting(CaptionDrawCalls(radio), "Ellipse("));
  // No margin on the height: a caption of three lines is 30 high.
  radio.SetCaption("A\r\nB\r\nC");
  radio.LayOut();
  EXPECT_EQ(radio.Height(), 30);
}

// The font and plain-text calls of the paint.
std::vector<std::string> PlainTextCalls(TDiagramControl& widget) {
  std::vector<std::string> calls = CaptionDrawCalls(widget);
  std::erase_if(calls,
                [](const std::string& c) { return !c.starts_with("Font(") && !c.starts_with("TextOut("); });
  return calls;
}

TEST(WidgetCaption, NonScalableFontsAreWrittenAtTheZoomedPoint) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(false);
  auto diagram = testing::ShownDiagram();
  auto* button = dynamic_cast<TDgrButton*>(diagram->AddObject(std::make_unique<TDgrButton>()));
  button->SetBounds(10, 20, 60, 30);
  button->SetCaption("OK");
  button->SetFontName("Terminal");
  button->SetFontSize(8);
  // With the rulers hidden the point comes from the button alone: 10 + (60 - 12) / 2 = 34 and 20 +
  // (30 - 10) / 2 = 30.
  diagram->LeftRuler.Visible = false;
  diagram->TopRuler.Visible = false;
  // "OK" is 12 x 10, centred: (34, 30); the font is set again at its zoomed size.
  EXPECT_EQ(PlainTextCalls(*button),
            (std::vector<std::string>{"Font(Terminal,8,$000000,0)", "Font(Terminal,8,$000000,0)",
                                      "TextOut(34,30,'OK')"}));
  // Point and font size scale alike: 34 * 1.5 = 51, 30 * 1.5 = 45 and 8 * 1.5 = 12. The first Font
  // call keeps the unzoomed 8.
  diagram->SetZoom(150);
  EXPECT_EQ(PlainTextCalls(*button),
            (std::vector<std::string>{"Font(Terminal,8,$000000,0)", "Font(Terminal,12,$000000,0)",
                                      "TextOut(51,45,'OK')"}));
  // Both rulers move the text by their breadth; one alone does not.
  diagram->LeftRuler.Visible = true;
  EXPECT_EQ(PlainTextCalls(*button).back(), "TextOut(51,45,'OK')");
  diagram->TopRuler.Visible = true;
  diagram->TopRuler.Size = 16;
  EXPECT_EQ(PlainTextCalls(*button).back(),
            "TextOut(" + std::to_string(51 + diagram->LeftRuler.Size) + ",61,'OK')");
  // A scalable font stays in its rectangle.
  button->SetFontName("Tahoma");
  EXPECT_FALSE(HasCallStarting(CaptionDrawCalls(*button), "TextOut("));
}

TEST(WidgetCaption, EveCaptionsOfNonScalableFontsAreWrittenTwiceWhenRaised) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveButton button;
  button.SetBounds(0, 0, 60, 30);
  button.SetCaption("Go");
  button.SetFontName("Terminal");
  std::vector<std::string> calls = PlainTextCalls(button);
  // With the fonts left out, the two copies are compared by place alone. The caption is 12 x 10 in
  // 60 x 30, which centres it at 24,10; the black copy at 23.5,9.5 rounds to the same point, so
  // two equal calls are expected.
  std::erase_if(calls, [](const std::string& c) { return c.starts_with("Font("); });
  // The black copy half a unit up and left, then the caption; both rounded.
  EXPECT_EQ(calls, (std::vector<std::string>{"TextOut(24,10,'Go')", "TextOut(24,10,'Go')"}));
}

}  // namespace
}  // namespace vel::designer
