#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/RecordingCanvas.h"
#include "designer/canvas/tests/DiagramFixture.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/properties/PropertyInterfaces.h"
#include "designer/widgets/DgrEveButton.h"
#include "designer/widgets/DgrEveKeys.h"
#include "designer/widgets/DgrEveText.h"
#include "designer/widgets/DgrEveToggle.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::TFakeCaptionMeasurer;
using testing::TProjectKindScope;

// The fills, shapes and texts the widget paints, without pens and saves.
std::vector<std::string> EveDrawing(TDiagramControl& widget) {
  // The calls that remain keep their order, which the whole-list comparison and the positions
  // counted from the end rely on.
  TRecordingCanvas canvas;
  widget.Paint(canvas);
  std::vector<std::string> calls;
  for (const std::string& c : canvas.Calls)
    if (!c.starts_with("Pen(") && !c.starts_with("Save(") && !c.starts_with("Restore(")) calls.push_back(c);
  return calls;
}

int EveCallCount(const std::vector<std::string>& calls, const std::string& start) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(start); }));
}

bool EveHasCall(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A legacy EVE text widget as the import of an old designer file hands it over.
class TEveLegacyWidget final : public IQnLegacyWidget, public IQnLegacyEveText {
 public:
  // Takes its values by copy and moves them in, and the getters hand out copies, so one set of
  // values can serve several Assign calls. The class name is passed separately because a widget
  // may refuse a source on its name alone.
  TEveLegacyWidget(std::string className, TLegacyWidgetValues values, TLegacyEveTextValues text)
      : FClassName(std::move(className)), FValues(std::move(values)), FText(std::move(text)) {}
  std::string LegacyClassName() const override { return FClassName; }
  TLegacyWidgetValues LegacyValues() const override { return FValues; }
  TLegacyEveTextValues LegacyEveTextValues() const override { return FText; }

 private:
  std::string FClassName;
  TLegacyWidgetValues FValues;
  TLegacyEveTextValues FText;
};

TEST(WidgetEveButton, GrowsToItsCaptionAndNeverBelowTwelve) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveButton button;
  EXPECT_EQ(button.BoundsRect(), QRectF(0, 0, 100, 30));
  button.SetCaption("A caption of 20 char");
  button.LayOut();
  // The caption has 20 characters of 6 each, which gives 120, plus 7 units around the text. The
  // height of 30 already holds a line of 10 and stays.
  EXPECT_EQ(button.Width(), 120 + 7);
  EXPECT_EQ(button.Height(), 30);
  // The caption is emptied first, since its text would otherwise hold the width above the minimum
  // of 12 that is tested here.
  button.SetCaption("");
  button.LayOut();
  button.SetBounds(0, 0, 5, 5);
  button.LayOut();
  EXPECT_EQ(button.BoundsRect(), QRectF(0, 0, 12, 12));
  // Line breaks stay in the caption.
  button.SetCaption("A\r\nB");
  EXPECT_EQ(button.GetCaption(), "A\r\nB");
}

TEST(WidgetEveButton, RaisedFlatAndPressedLooks) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  std::unique_ptr<TatDiagram> diagram = testing::ShownDiagram();
  auto* button = static_cast<TDgrEveButton*>(diagram->AddObject(std::make_unique<TDgrEveButton>()));
  button->SetBounds(10, 20, 100, 30);
  // The full order matters, as later shapes cover earlier ones: the white rim half a unit up and
  // left, the black rim half a unit down and right, the gradient body, then the caption in black
  // and again in white. The black text box starts one unit further left and up but ends at the
  // same edges.
  const std::vector<std::string> raised{"Brush(solid,$FFFFFF,0)",
                                        "Brush(solid,$FFFFFF,0)",
                                        "RoundRect(9.5,19.5,109.5,49.5,4,4)",
                                        "Brush(solid,$000000,0)",
                                        "RoundRect(10.5,20.5,110.5,50.5,4,4)",
                                        "Brush(gradient,$D17802,$FEC67A,gdTopBottom,0)",
                                        "RoundRect(10,20,110,50,4,4)",
                                        "Font(Roboto,10,$000000,0)",
                                        "TextRect(9,19,110,50,'Button',taCenter,vaCenter,nowrap)",
                                        "Font(Roboto,10,$FFFFFF,0)",
                                        "TextRect(10,20,110,50,'Button',taCenter,vaCenter,nowrap)"};
  EXPECT_EQ(EveDrawing(*button), raised);
  diagram->Select(button);
  testing::SendMouse(*diagram, QEvent::MouseButtonPress, QPointF(60, 30));
  ASSERT_TRUE(diagram->Pressed());
  // Pressing swaps the two ends of the gradient.
  EXPECT_TRUE(EveHasCall(EveDrawing(*button), "Brush(gradient,$FEC67A,$D17802,gdTopBottom,0)"));
  // The button is still held down here, so the flat look must use the press colour, as one solid
  // body with a single caption. After the release it returns to the normal colour.
  button->SetFlat(true);
  const std::vector<std::string> flat = EveDrawing(*button);
  EXPECT_EQ(EveCallCount(flat, "RoundRect("), 1);
  EXPECT_EQ(EveCallCount(flat, "TextRect("), 1);
  EXPECT_TRUE(EveHasCall(flat, "Brush(solid,$FEC67A,0)"));
  testing::SendMouse(*diagram, QEvent::MouseButtonRelease, QPointF(60, 30));
  EXPECT_TRUE(EveHasCall(EveDrawing(*button), "Brush(solid,$D17802,0)"));
}

TEST(WidgetEveButton, PressColorEnabledIsAlwaysFalse) {
  TProjectKindScope kind(true);
  TClassRegistry classes;
  // Loading creates the widget from the class name in the text, so the classes must be registered
  // before LoadComponentText runs.
  RegisterWidgetClasses(classes);
  TDgrEveButton button;
  button.SetName("EveButton1");
  button.SetPressColorEnabled(true);
  // The setter accepts the call but the property stays false, and the saved text below must say
  // the same.
  EXPECT_FALSE(button.GetPressColorEnabled());
  const std::string text = SaveComponentText(button);
  EXPECT_NE(text.find("  PressColorEnabled = False"), std::string::npos);
  EXPECT_NE(text.find("  width = 100"), std::string::npos);
  // The order of the properties in the saved text is part of the contract, because loading applies
  // them in the order read.
  EXPECT_LT(text.find("  Caption = "), text.find("  FontType = "));
  std::unique_ptr<TStreamable> loaded = LoadComponentText(text, classes);
  // The cast to a reference throws if the text yields another class. The copy belongs to loaded
  // and must not outlive it.
  const auto& copy = dynamic_cast<TDgrEveButton&>(*loaded);
  EXPECT_EQ(copy.Caption(), "Button");
  EXPECT_EQ(copy.PressColor, 0xFEC67A);
  // Read after the gradient, ColorTo sets its end colour in an EVE project.
  EXPECT_EQ(copy.FillGradient.EndColor, 0xFEC67A);
}

TEST(WidgetEveButton, LegacyButtonKeepsItsSoundsAndNotItsHint) {
  TProjectKindScope kind(true);
  TLegacyWidgetValues v;
  v.Name = "EveButton3";
  v.Width = 80;
  v.Height = 20;
  v.Sound = {"Start", "Stop", "Play", "Beep"};
  v.Hint = "This is an old button";
  v.ShadowHOffset = 12;
  TLegacyEveTextValues text;
  text.Caption = "Go\r\nnow";
  text.Font = {.Name = "Arial", .Size = 14, .Color = 0x00FF00, .Style = {}};
  text.Flat = true;
  // The state, its caption and the back colour are checked on the toggle further down, not on the
  // button.
  text.State = true;
  text.StateOnCaption = "Yes";
  text.BackColor = 0x123456;
  TDgrEveButton button;
  button.Assign(TEveLegacyWidget("TDgrEveButtonOld", v, text));
  EXPECT_EQ(button.Sound, v.Sound);
  EXPECT_EQ(button.Hint, "This is button");
  // 12 is the number given above as ShadowHOffset; the caption itself has 7 characters, counting
  // the line break as two.
  EXPECT_EQ(button.MaxLength, 12);
  EXPECT_EQ(button.Caption(), "Go\r\nnow");
  EXPECT_EQ(button.Font.Name, "Arial");
  EXPECT_EQ(button.GetFontSize(), 14);
  EXPECT_TRUE(button.Flat);
  // The toggle converts its sound actions and takes the legacy hint.
  TDgrEveToggle toggle;
  toggle.Assign(TEveLegacyWidget("TDgrEveToggleOld", v, text));
  // The same four sounds give different results: the button keeps "Start" and "Beep" as they are,
  // while the toggle turns "Start" into "Play" and "Beep" into "None".
  EXPECT_EQ(toggle.Sound[0], "Play");
  EXPECT_EQ(toggle.Sound[3], "None");
  EXPECT_EQ(toggle.Hint, "This is an old button");
  EXPECT_TRUE(toggle.State);
  EXPECT_EQ(toggle.StateCaption(), "Yes");
  EXPECT_EQ(toggle.BackColor, 0x123456);
  // The values are the ones accepted a moment ago; the button's legacy class name alone makes the
  // toggle refuse them.
  EXPECT_THROW(toggle.Assign(TEveLegacyWidget("TDgrEveButtonOld", v, text)), TAssignError);
}

TEST(WidgetEveToggle, ShowsItsStateAndFitsItsCaption) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveToggle toggle;
  toggle.SetBounds(10, 20, 50, 15);
  toggle.LayOut();
  // "Off": 18 wide and 10 high, scaled to 12.5.
  EXPECT_EQ(toggle.BoundsRect(), QRectF(10, 20, 50, 12.5));
  // The minimum is the caption's 18 plus twice the height of 12.5, which leaves room for the knob:
  // 18 + 25 = 43.
  EXPECT_EQ(toggle.MinWidth, 43);
  std::vector<std::string> off = EveDrawing(toggle);
  // When off, the raised knob sits one unit inside the left end: 12.5 - 2 = 10.5 across, from 11
  // to 21.5.
  EXPECT_TRUE(EveHasCall(off, "Ellipse(11,21,21.5,31.5)"));
  EXPECT_EQ(off[off.size() - 4], "Brush(solid,$FFFFFF,0)");
  EXPECT_TRUE(EveHasCall(off, "TextRect(23,20.5,59.5,32,'Off',taCenter,vaCenter,nowrap)"));
  // Goes through the interface lookup and not through the toggle's own SetState, so it also shows
  // that an IInterface pointer leads to the state property.
  Supports<IQnStateProperty>(static_cast<IInterface*>(static_cast<IQnStateProperty*>(&toggle)))
      ->SetState(true);
  const std::vector<std::string> on = EveDrawing(toggle);
  // When on, the knob moves to the right end, stopping half a unit before the edge at 60, and the
  // caption takes the space to its left.
  EXPECT_TRUE(EveHasCall(on, "Ellipse(48,20.5,59.5,32)"));
  EXPECT_TRUE(EveHasCall(on, "TextRect(10.5,20,47.5,32.5,'On',taCenter,vaCenter,nowrap)"));
  // Narrower than the caption and twice its height: raised at the next layout; wider stays.
  toggle.SetBounds(10, 20, 30, 12.5);
  toggle.LayOut();
  EXPECT_EQ(toggle.Width(), 43);
  toggle.SetBounds(10, 20, 70, 12.5);
  toggle.LayOut();
  EXPECT_EQ(toggle.Width(), 70);
}

TEST(WidgetEveToggle, FlatKnobBoxes) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveToggle toggle;
  toggle.SetBounds(0, 0, 60, 15);
  toggle.LayOut();
  toggle.SetFlat(true);
  const double h = 12.5;
  std::vector<std::string> off = EveDrawing(toggle);
  EXPECT_EQ(EveCallCount(off, "RoundRect("), 1);
  EXPECT_EQ(EveCallCount(off, "Ellipse("), 1);
  // The flat knob keeps the place it has in the raised look, but a single ellipse remains because
  // the rims are gone. The variable h is just printed when the check fails.
  EXPECT_TRUE(EveHasCall(off, "Ellipse(1,1,11.5,11.5)")) << h;
  toggle.SetState(true);
  std::vector<std::string> on = EveDrawing(toggle);
  EXPECT_EQ(EveCallCount(on, "Ellipse("), 1);
  EXPECT_TRUE(EveHasCall(on, "Ellipse(48,0.5,59.5,12)"));
}

TEST(WidgetEveKeys, KeysShareTheWidthThreeUnitsApart) {
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveKeys keys;
  keys.SetBounds(0, 0, 100, 15);
  keys.LayOut();
  const std::vector<QRectF> rects = keys.KeyRects();
  ASSERT_EQ(rects.size(), 5u);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // Four gaps of 3 leave 100 - 12 = 88 for five keys, or 17.6 each. That has no exact binary
    // form, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(rects[i].width(), 17.6);
    if (i > 0) {
      EXPECT_DOUBLE_EQ(rects[i].left() - rects[i - 1].right(), 3);
    }
  }
  const std::vector<std::string> raised = EveDrawing(keys);
  // Raised keys take four rounded rectangles each, 5 * 4 = 20, against one each when flat.
  EXPECT_EQ(EveCallCount(raised, "RoundRect("), 20);
  EXPECT_TRUE(EveHasCall(raised, "Brush(gradient,$FEC67A,$D17802,gdTopBottom,0)"));
  EXPECT_TRUE(EveHasCall(raised, "Brush(solid,$D17802,50)"));
  // The first key covers 0 to 17.6 by 0 to 15, and this text box is that area moved half a unit up
  // and left.
  EXPECT_TRUE(EveHasCall(raised, "TextRect(-0.5,-0.5,17.1,14.5,'1',taCenter,vaCenter,nowrap)"));
  keys.SetFlat(true);
  const std::vector<std::string> flat = EveDrawing(keys);
  EXPECT_EQ(EveCallCount(flat, "RoundRect("), 5);
  EXPECT_EQ(EveCallCount(flat, "TextRect("), 5);
  keys.SetCaption("");
  keys.LayOut();
  const std::vector<std::string> none = EveDrawing(keys);
  // An empty caption means no keys at all, so neither shapes nor texts are drawn.
  EXPECT_EQ(EveCallCount(none, "RoundRect("), 0);
  EXPECT_EQ(EveCallCount(none, "TextRect("), 0);
  // Narrower than five "M"s: widened, also with AutoSize off.
  keys.SetCaption("12345");
  keys.SetBounds(0, 0, 20, 15);
  keys.LayOut();
  // Five characters of 6 need 30, so the width of 20 is raised.
  EXPECT_EQ(keys.Width(), 30);
  keys.SetAutoSize(true);
  keys.SetBounds(0, 0, 80, 40);
  keys.LayOut();
  // AutoSize also shrinks: 80 by 40 becomes exactly the text's 30 by 10. The bottom right resize
  // handle can then no longer be grabbed.
  EXPECT_EQ(keys.BoundsRect(), QRectF(0, 0, 30, 10));
  EXPECT_FALSE(keys.HandleAt(keys.HandlePoint(TBlockHandle::bhBottomRight)).has_value());
}

TEST(WidgetEveKeys, FixedAlignmentAndColourCoupling) {
  {
    // The inner block ends this scope before the EVE one begins. Its destructor clears the
    // controller name and does not bring back an earlier one, so two overlapping scopes would not
    // nest.
    TProjectKindScope kind(false);
    TDgrEveKeys keys;
    keys.SetTextAlign(TTextAlignment::_taLeft);
    // The keys ignore a new alignment; both the getter and the field keep the fixed one.
    EXPECT_EQ(keys.GetTextAlign(), TTextAlignment::_taNoAlignmentObject);
    EXPECT_EQ(keys.TextAlign, TTextAlignment::_taNoAlignmentObject);
    keys.SetPressColor(0x123456);
    // Setting the press colour also sets its second colour.
    EXPECT_EQ(keys.PressColorTo, 0x123456);
    keys.SetColor(0x111111);
    keys.SetColorTo(0x222222);
    // In a TFT-library project the two colour setters leave the gradient alone; in the EVE project
    // below they set its start and end.
    EXPECT_EQ(keys.FillGradient.StartColor, 0xFFFFFF);
    EXPECT_EQ(keys.FillGradient.EndColor, 0xC0C0C0);
  }
  TProjectKindScope kind(true);
  TDgrEveKeys keys;
  keys.SetColor(0x111111);
  keys.SetColorTo(0x222222);
  EXPECT_EQ(keys.FillGradient.StartColor, 0x111111);
  EXPECT_EQ(keys.FillGradient.EndColor, 0x222222);
}

TEST(WidgetEveNumber, TextOfTheNumber) {
  struct TCase {
    double Value;
    uint8_t Length;
    std::string Text;
  };
  // A half rounds to the even neighbour, so 1234.5 gives 1234 and 1235.5 gives 1236. A length pads
  // with zeros without counting the sign, or keeps just the last digits; 0 does neither. The sign
  // comes from the value before rounding, so -0.4 gives "-0".
  const TCase cases[] = {{1234.5, 0, "1234"}, {1235.5, 0, "1236"}, {-7, 3, "-007"},
                         {123456, 4, "3456"}, {-0.4, 0, "-0"},     {0, 0, "0"}};
  for (const TCase& c : cases) EXPECT_EQ(TDgrEveNumber::NumberText(c.Value, c.Length), c.Text) << c.Value;
  TFakeCaptionMeasurer measurer;
  TProjectKindScope kind(true);
  TDgrEveNumber number;
  number.SetSigned(false);
  number.SetValue(-42);
  number.LayOut();
  // Turning Signed off does not drop the minus sign. The three characters make the width 3 * 6 =
  // 18.
  EXPECT_EQ(number.GetCaption(), "-42");
  EXPECT_EQ(number.BoundsRect(), QRectF(0, 0, 18, 10));
  number.SetEndChar(127);
  number.SetStartChar(32);
  EXPECT_EQ(number.EndChar, 57);
  EXPECT_EQ(number.GetStartChar(), 0);
}

TEST(WidgetEveText, AnchorPointFollowsTheAlignment) {
  TProjectKindScope kind(true);
  TDgrEveText text;
  EXPECT_EQ(text.GetTextAlign(), TTextAlignment::_taNone);
  text.SetBounds(10, 20, 40, 16);
  text.SetTextAlign(TTextAlignment::_taCenter);
  // GetLeft and GetTop return the anchor, Left and Top the corner of the box. Centred, the box of
  // 40 by 16 lies around the anchor (10,20): 10 - 20 = -10 and 20 - 8 = 12.
  EXPECT_EQ(text.Left(), -10);
  EXPECT_EQ(text.Top(), 12);
  EXPECT_EQ(text.GetLeft(), 10);
  EXPECT_EQ(text.GetTop(), 20);
  text.SetTextAlign(TTextAlignment::_taRight);
  // With _taRight the left edge of the box is at the anchor. With _taRightX the right edge is: 100
  // - 40 = 60.
  EXPECT_EQ(text.Left(), 10);
  EXPECT_EQ(text.GetLeft(), 10);
  EXPECT_EQ(text.GetTop(), 20);
  text.SetTextAlign(TTextAlignment::_taRightX);
  text.SetLeft(100);
  EXPECT_EQ(text.Left(), 60);
}

TEST(WidgetEveText, WidgetsAnswerExactlyTheirInterfaces) {
  TProjectKindScope kind(true);
  TDgrEveButton button;
  TDgrEveKeys keys;
  TDgrEveText text;
  TDgrEveNumber number;
  TDgrEveToggle toggle;
  const auto asInterface = [](TDiagramControl& w) { return dynamic_cast<IInterface*>(&w); };
  const struct {
    std::string_view Name;
    IInterface* Widget;
    int Interfaces;
  } cases[] = {{"EveButton", asInterface(button), 9},
               {"EveKeys", asInterface(keys), 10},
               {"EveText", asInterface(text), 7},
               {"EveNumber", asInterface(number), 9},
               {"EveToggle", asInterface(toggle), 11}};
  for (const auto& c : cases) {
    int answered = 0;
    // Goes through every listed property interface, so a widget fails for one it lacks as well as
    // for one it should not answer. The count then guards the list itself: a wrong entry in it
    // would otherwise change both sides of the comparison unnoticed.
    for (const TPropertyInterfaceInfo& info : PropertyInterfaces()) {
      const bool expected = ImplementedBy(info, c.Name);
      EXPECT_EQ(SupportsGuid(c.Widget, info.Guid), expected) << c.Name << " " << info.Name;
      answered += expected ? 1 : 0;
    }
    EXPECT_EQ(answered, c.Interfaces) << c.Name;
  }
}

}  // namespace
}  // namespace vel::designer
