// The legacy radio button and check box: construction, the interface particulars and the mark
// drawn beside the caption.
#include <gtest/gtest.h>

#include <algorithm>

#include "designer/legacy/DgrCheckBoxOld.h"
#include "designer/legacy/DgrRadioButtonOld.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::Drawn;
using testing::MakeLegacy;

// Builds both classes by name under each project kind, so the loop body runs four times and the
// two SCOPED_TRACE lines name the failing combination. The part after the loops compares values in
// which the two classes differ.
TEST(LegacyMark, NewWidgetsOutsideAndInsideEve) {
  for (const bool eve : {false, true}) {
    SCOPED_TRACE(eve ? "in EVE" : "outside EVE");
    // The scope has to be in place before MakeLegacy, because the defaults are picked from the
    // project kind at construction: Tahoma 8 outside EVE, Roboto 10 in it.
    testing::TProjectKindScope kind(eve);
    for (const char* name : {"TDgrRadioButtonOld", "TDgrCheckBoxOld"}) {
      SCOPED_TRACE(name);
      const auto block = MakeLegacy(name);
      ASSERT_NE(block, nullptr);
      auto& mark = dynamic_cast<TLegacyMarkBlock&>(*block);
      EXPECT_EQ(block->Width(), 50);
      EXPECT_EQ(block->Height(), 16);
      EXPECT_TRUE(mark.Checked);
      EXPECT_EQ(block->TextAlign, TTextAlignment::_taLeft);
      EXPECT_EQ(block->FirstCell().Text, "Text");
      EXPECT_EQ(block->FirstCell().Font.Size, eve ? 10 : 8);
      EXPECT_EQ(block->FirstCell().Font.Name, eve ? "Roboto" : "Tahoma");
      EXPECT_EQ(block->StartChar, eve ? 0 : 32);
      EXPECT_EQ(block->Color, 0xC0C0C0);
      EXPECT_EQ(block->FillGradient.Visible, !eve);
      EXPECT_EQ(block->Shadow.Color, 0xE2E2E2);
      EXPECT_TRUE(block->LegacyRestrictions.Contains(TLegacyRestriction::crKeepRatio));
      // The right handle is hidden while the bottom right one stays, in line with a width that the
      // bounds interface leaves alone and a height that it changes.
      EXPECT_TRUE(block->HiddenHandles.Contains(TBlockHandle::bhRight));
      EXPECT_FALSE(block->HiddenHandles.Contains(TBlockHandle::bhBottomRight));
      EXPECT_EQ(block->Volume[0], eve ? 100 : 0);
      EXPECT_EQ(block->Tone[3], eve ? "XYLOPHONE" : "");
    }
  }
  testing::TProjectKindScope kind(false);
  const auto radio = MakeLegacy("TDgrRadioButtonOld");
  EXPECT_EQ(dynamic_cast<TLegacyMarkBlock&>(*radio).BackColor, 0x808080);
  EXPECT_EQ(radio->MinWidth, 10);
  EXPECT_TRUE(radio->GradientBackup);
  const auto box = MakeLegacy("TDgrCheckBoxOld");
  auto& check = dynamic_cast<TDgrCheckBoxOld&>(*box);
  EXPECT_EQ(check.BackColor, 0);
  EXPECT_EQ(check.MinWidth, 50);
  EXPECT_EQ(check.CornerRadius, 3);
  EXPECT_TRUE(check.Rounded);
  EXPECT_EQ(check.Pen.Color, 0x000000);
}

TEST(LegacyMark, InterfacesCheckedAloneWidthIgnoredCaptionUnchanged) {
  testing::TProjectKindScope kind(false);
  const auto first = MakeLegacy("TDgrRadioButtonOld");
  const auto second = MakeLegacy("TDgrRadioButtonOld");
  // Nothing links the two buttons: unchecking the first must leave the second at its construction
  // value, true.
  As<IQnCheckedProperty>(*first).SetChecked(false);
  EXPECT_FALSE(As<IQnCheckedProperty>(*first).GetChecked());
  EXPECT_TRUE(As<IQnCheckedProperty>(*second).GetChecked()) << "no group logic";
  for (const char* name : {"TDgrRadioButtonOld", "TDgrCheckBoxOld"}) {
    const auto block = MakeLegacy(name);
    auto& bounds = As<IQnBoundsProperty>(*block);
    // SetWidth(90) has no effect and the width stays at 50, whereas SetHeight(30) is taken.
    bounds.SetWidth(90);
    bounds.SetHeight(30);
    EXPECT_EQ(block->Width(), 50) << name;
    EXPECT_EQ(block->Height(), 30) << name;
    As<IQnTextProperty>(*block).SetCaption("A\r\nB");
    EXPECT_EQ(block->FirstCell().Text, "A\r\nB") << name;
    As<IQnBackColorProperty>(*block).SetBackColor(0x00FF00);
    EXPECT_EQ(block->LegacyValues().Control.BackColor, 0x00FF00) << name;
    // The colour given through the brush interface ends up in SelColor. The gradient keeps its
    // start colour, so SetColor is no way to change what the gradient shows.
    As<IQnBrushProperty>(*block).SetColor(0x0000FF);
    EXPECT_EQ(block->FillGradient.StartColor, 0xFFFFFF) << name << ": the gradient stays";
    EXPECT_EQ(block->SelColor, 0x0000FF) << name;
  }
  const auto box = MakeLegacy("TDgrCheckBoxOld");
  auto& corner = As<IQnCornerRadiusProperty>(*box);
  corner.SetRounded(false);
  corner.SetCornerRadius(7);
  EXPECT_FALSE(box->LegacyValues().Control.Rounded);
  EXPECT_EQ(box->LegacyValues().CornerRadius, 7);
  // As throws std::logic_error when its cast yields null, so this shows that the radio button does
  // not implement the corner radius interface.
  EXPECT_THROW(As<IQnCornerRadiusProperty>(*MakeLegacy("TDgrRadioButtonOld")), std::logic_error);
}

TEST(LegacyMark, RadioButtonCircleDotAndTextArea) {
  testing::TProjectKindScope kind(false);
  const auto radio = MakeLegacy("TDgrRadioButtonOld");
  // The qualified call runs TCustomDiagramBlock's own SetBounds and bypasses an override. Left 10,
  // top 30, width 60 and height 20 put the right edge at 70 and the bottom at 50.
  radio->TCustomDiagramBlock::SetBounds(10, 30, 60, 20);
  // The circle's side is the block's height: 10 + 20 = 30. The dot sits 4 inside it on each side,
  // 14 to 26, and the caption gets the rest, 30 to 70.
  EXPECT_EQ(Drawn(*radio, "Ellipse("), (std::vector<std::string>{"Ellipse(10,30,30,50)", "Ellipse(14,34,26,46)"}));
  EXPECT_EQ(Drawn(*radio, "TextRect("),
            (std::vector<std::string>{"TextRect(30,30,70,50,'Text',taRightJustify,vaCenter,nowrap)"}));
  dynamic_cast<TLegacyMarkBlock&>(*radio).Checked = false;
  EXPECT_EQ(Drawn(*radio, "Ellipse("), (std::vector<std::string>{"Ellipse(10,30,30,50)"}));
  // On the right the circle starts at 70 - 20 = 50 and the text area becomes 10 to 50. The
  // justification turns over too, so that the caption stands away from the circle.
  radio->TextAlign = TTextAlignment::_taRight;
  dynamic_cast<TLegacyMarkBlock&>(*radio).Checked = true;
  EXPECT_EQ(Drawn(*radio, "Ellipse("), (std::vector<std::string>{"Ellipse(50,30,70,50)", "Ellipse(54,34,66,46)"}));
  EXPECT_EQ(Drawn(*radio, "TextRect("),
            (std::vector<std::string>{"TextRect(10,30,50,50,'Text',taLeftJustify,vaCenter,nowrap)"}));
  // Centred alignment draws no circle even though Checked is true, yet the text area remains that
  // of right alignment, 10 to 50.
  radio->TextAlign = TTextAlignment::_taCenter;
  EXPECT_TRUE(Drawn(*radio, "Ellipse(").empty());
  EXPECT_EQ(Drawn(*radio, "TextRect("),
            (std::vector<std::string>{"TextRect(10,30,50,50,'Text',taLeftJustify,vaCenter,nowrap)"}));
}

TEST(LegacyMark, CheckBoxBoxTickAndFill) {
  testing::TProjectKindScope kind(false);
  const auto box = MakeLegacy("TDgrCheckBoxOld");
  box->TextAlign = TTextAlignment::_taRight;
  // The height of 24 is also the box's width, so the box runs from 70 - 24 = 46 to 70. RoundRect
  // receives the default corner radius of 3 doubled, as 6,6.
  box->TCustomDiagramBlock::SetBounds(10, 30, 60, 24);
  EXPECT_EQ(Drawn(*box, "RoundRect("), (std::vector<std::string>{"RoundRect(46,30,70,54,6,6)"}));
  // Measured from the box's corner at 46,30 the tick goes from 3,12 through 12,20 to 21,3.
  EXPECT_EQ(Drawn(*box, "Path("), (std::vector<std::string>{"Path(M 49,42;L 58,50;L 67,33;)"}));
  EXPECT_EQ(Drawn(*box, "Pen(").back(), "Pen($000000,3,psSolid,0)");
  // At _taRight the radio button justifies its caption left; the check box uses taRightJustify
  // here.
  EXPECT_EQ(Drawn(*box, "TextRect("),
            (std::vector<std::string>{"TextRect(10,30,46,54,'Text',taRightJustify,vaCenter,nowrap)"}));
  // grNone does not switch the gradient off: the brush keeps both colours and runs from top to
  // bottom.
  const std::pair<TGradientKind, const char*> fills[] = {
      {TGradientKind::grLeftRight, "Brush(gradient,$FFFFFF,$C0C0C0,gdLeftRight,0)"},
      {TGradientKind::grNone, "Brush(gradient,$FFFFFF,$C0C0C0,gdTopBottom,0)"},
  };
  for (const auto& [direction, brush] : fills) {
    box->FillGradient.Direction = direction;
    EXPECT_EQ(Drawn(*box, "Brush(").front(), brush);
  }
  // With Rounded off the box is a plain Rectangle, now at the left edge, 10 to 10 + 24 = 34.
  // Without the check there is no Path call.
  dynamic_cast<TDgrCheckBoxOld&>(*box).Checked = false;
  box->TextAlign = TTextAlignment::_taLeft;
  dynamic_cast<TDgrCheckBoxOld&>(*box).Rounded = false;
  EXPECT_EQ(Drawn(*box, "Rectangle("), (std::vector<std::string>{"Rectangle(10,30,34,54)"}));
  EXPECT_TRUE(Drawn(*box, "Path(").empty());
  box->TextAlign = TTextAlignment::_taCenter;
  EXPECT_TRUE(Drawn(*box, "Rectangle(").empty());
}

}  // namespace
}  // namespace vel::designer
