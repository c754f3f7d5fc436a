// The widget property interfaces of the legacy widgets: which each class answers, and the
// accessors over the library properties that keep the widget values.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "designer/legacy/LegacyInterfaces.h"
#include "designer/legacy/tests/LegacyTestSupport.h"
#include "designer/properties/PropertyInterfaces.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

using testing::As;
using testing::MakeLegacy;

TEST(LegacyInterfaces, EachClassAnswersExactlyItsInterfaces) {
  // Adjacent literals in a row join into one string, so each piece but the last ends in a space;
  // without it two names would merge into one. The order inside a row does not matter. The round
  // widgets, such as the circle, clock, dial and gauge, list IQnRadiusProperty instead of
  // IQnBoundsProperty, so their width and height are not offered separately.
  const std::pair<const char*, const char*> rows[] = {
      {"TDgrBoxOld",
       "IQnOpacityProperty IQnStaticProperty IQnBrushProperty IQnPenProperty IQnBoundsProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrBoxRoundOld",
       "IQnOpacityProperty IQnStaticProperty IQnCornerRadiusProperty IQnBrushProperty IQnPenProperty "
       "IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrButtonOld",
       "IQnOpacityProperty IQnStaticProperty IQnVerticalTextProperty IQnTextProperty IQnBrushProperty "
       "IQnPenProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrButtonRoundOld",
       "IQnOpacityProperty IQnStaticProperty IQnCornerRadiusProperty IQnVerticalTextProperty IQnTextProperty "
       "IQnBrushProperty IQnPenProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty "
       "IQnEventProperties"},
      {"TDgrEveButtonOld",
       "IQnFlatProperty IQnOpacityProperty IQnStaticProperty IQnTextProperty IQnBrushProperty "
       "IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrCircleOld",
       "IQnOpacityProperty IQnStaticProperty IQnRadiusProperty IQnBrushProperty IQnPenProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrCircleButtonOld",
       "IQnOpacityProperty IQnStaticProperty IQnRadiusProperty IQnTextProperty IQnBrushProperty "
       "IQnPenProperty IQnInspectorProperties IQnVisibleProperty IQnVerticalTextProperty IQnEventProperties"},
      {"TDgrLabelOld",
       "IQnOpacityProperty IQnStaticProperty IQnVerticalTextProperty IQnTextProperty IQnBoundsProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrRadioButtonOld",
       "IQnOpacityProperty IQnBackColorProperty IQnCheckedProperty IQnTextProperty IQnBrushProperty "
       "IQnPenProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrCheckBoxOld",
       "IQnOpacityProperty IQnBackColorProperty IQnCheckedProperty IQnCornerRadiusProperty IQnTextProperty "
       "IQnBrushProperty IQnPenProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty "
       "IQnEventProperties"},
      {"TDgrProgressBarOld",
       "IQnOpacityProperty IQnBackColorProperty IQnCornerRadiusProperty IQnTextProperty IQnBrushProperty "
       "IQnPenProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty"},
      {"TDgrEveProgressBarOld",
       "IQnBackColorProperty IQnRangeProperty IQnValueProperty IQnFlatProperty IQnOpacityProperty "
       "IQnBrushProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty"},
      {"TDgrImageOld",
       "IQnOpacityProperty IQnStaticProperty IQnBoundsProperty IQnImageTransformProperty IQnImageProperties "
       "IQnBlendColorProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveClockOld",
       "IQnOpacityProperty IQnSecondVisibleProperty IQnHourMinuteVisibleProperty IQnTimeProperty IQnNoBGProperty "
       "IQnTicksVisibleProperty IQnFlatProperty IQnPenProperty IQnBrushProperty IQnRadiusProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveDialOld",
       "IQnOpacityProperty IQnValueProperty IQnFlatProperty IQnPenProperty IQnBrushProperty IQnRadiusProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveGaugeOld",
       "IQnTicksProperty IQnValueProperty IQnRangeProperty IQnNoPTRProperty IQnNoBGProperty IQnTicksVisibleProperty "
       "IQnFlatProperty IQnOpacityProperty IQnPenProperty IQnBrushProperty IQnRadiusProperty IQnInspectorProperties "
       "IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveKeysOld",
       "IQnAutoSizeProperty IQnFlatProperty IQnOpacityProperty IQnStaticProperty IQnTextProperty IQnBrushProperty "
       "IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveSketchOld",
       "IQnOpacityProperty IQnClearProperty IQnColorFormatProperty IQnBackColorProperty IQnDrawColorProperty "
       "IQnBrushProperty IQnPenProperty IQnBoundsProperty IQnEnabledProperty IQnEventProperties "
       "IQnInspectorProperties IQnVisibleProperty"},
      {"TDgrEveScreenSaverOld",
       "IQnOpacityProperty IQnEnabledProperty IQnImageProperties IQnBlendColorProperty IQnInspectorProperties "
       "IQnBoundsProperty"},
      {"TDgrEveScrollBarOld",
       "IQnSizeProperty IQnBackColorProperty IQnRangeProperty IQnValueProperty IQnFlatProperty IQnOpacityProperty "
       "IQnBrushProperty IQnBoundsProperty IQnEventProperties IQnInspectorProperties IQnVisibleProperty"},
      {"TDgrEveSliderOld",
       "IQnBackColorProperty IQnRangeProperty IQnValueProperty IQnFlatProperty IQnOpacityProperty "
       "IQnBrushProperty IQnBoundsProperty IQnEventProperties IQnInspectorProperties IQnVisibleProperty"},
      {"TDgrEveSpinnerOld", "IQnEnabledProperty IQnBrushProperty IQnInspectorProperties IQnBoundsProperty"},
      {"TDgrEveToggleOld",
       "IQnBackColorProperty IQnFlatProperty IQnOpacityProperty IQnTextProperty IQnBrushProperty IQnPenProperty "
       "IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveGradientOld",
       "IQnStaticProperty IQnBrushProperty IQnBoundsProperty IQnInspectorProperties IQnVisibleProperty "
       "IQnEventProperties"},
      {"TDgrEveTextOld",
       "IQnOpacityProperty IQnStaticProperty IQnTextProperty IQnBoundsProperty IQnInspectorProperties "
       "IQnVisibleProperty IQnEventProperties"},
      {"TDgrEveNumberOld",
       "IQnValueProperty IQnOpacityProperty IQnStaticProperty IQnTextProperty IQnBoundsProperty "
       "IQnInspectorProperties IQnVisibleProperty IQnEventProperties"},
  };
  for (const auto& [className, names] : rows) {
    const auto block = MakeLegacy(className);
    ASSERT_NE(block, nullptr) << className;
    // The interface pointer is only borrowed. The block keeps ownership, so the pointer is good
    // for this pass of the loop and no longer.
    auto* widget = dynamic_cast<IInterface*>(block.get());
    ASSERT_NE(widget, nullptr) << className;
    std::istringstream expected(names);
    // The stream iterator splits the row at white space, and the empty braces stand for the end of
    // the input.
    std::vector<std::string> list{std::istream_iterator<std::string>(expected), {}};
    // The loop goes over the whole table of interfaces, not over the row, so an interface a class
    // answers without listing it fails just like a listed one that is missing.
    for (const TPropertyInterfaceInfo& info : PropertyInterfaces()) {
      const bool listed = std::find(list.begin(), list.end(), info.Name) != list.end();
      EXPECT_EQ(SupportsGuid(widget, info.Guid), listed) << className << " " << info.Name;
    }
  }
}

TEST(LegacyInterfaces, StorageSchemeAccessors) {
  testing::TProjectKindScope kind(false);
  // The box has no fields of its own for these values. Visibility sits in the shadow's vertical
  // offset, where 0 means hidden and 1 visible, so changing that offset for any other purpose also
  // shows or hides the widget.
  const auto box = MakeLegacy("TDgrBoxOld");
  auto& visible = As<IQnVisibleProperty>(*box);
  box->Shadow.VOffset = 0;
  EXPECT_FALSE(visible.GetVisible());
  box->Shadow.VOffset = 1;
  EXPECT_TRUE(visible.GetVisible());
  visible.SetVisible(false);
  EXPECT_EQ(box->Shadow.VOffset, 0);

  // Opacity is the complement of the library's Transparency: 100 - 30 = 70, and an opacity of 100
  // stores 0.
  auto& opacity = As<IQnOpacityProperty>(*box);
  box->Transparency = 30;
  EXPECT_EQ(opacity.GetOpacity(), 70);
  opacity.SetOpacity(100);
  EXPECT_EQ(box->Transparency, 0);

  // The active state sits in RotateFont of the first text cell. Without a cell the widget counts
  // as active, so switching it off has to create the cell that holds the false.
  auto& events = As<IQnEventProperties>(*box);
  box->TextCells.clear();
  EXPECT_TRUE(events.GetActive());
  events.SetActive(false);
  ASSERT_EQ(box->TextCells.size(), 1u);
  EXPECT_FALSE(box->TextCells[0]->RotateFont);
  EXPECT_FALSE(events.GetActive());
  // Event names are cut to 255 characters when set; the rest of the 300 is lost without an error.
  events.SetOnUp(std::string(300, 'x'));
  EXPECT_EQ(events.GetOnUp().size(), 255u);

  auto& brush = As<IQnBrushProperty>(*box);
  // The pressed colour shares the shadow's colour field, so writing either one changes the other.
  brush.SetPressColor(0x123456);
  EXPECT_EQ(box->Shadow.Color, 0x123456);
  EXPECT_EQ(brush.GetPressColor(), 0x123456);
  // The colour also goes into SelColor. The gradient start keeps 0xFFFFFF because this project is
  // not an EVE one; the next test covers the other case.
  brush.SetColor(0x00FF00);
  EXPECT_EQ(box->SelColor, 0x00FF00);
  EXPECT_EQ(box->FillGradient.StartColor, 0xFFFFFF) << "outside EVE the gradient stays";
}

TEST(LegacyInterfaces, EveColourMovesTheGradientOfTheBoxNotOfTheRoundedBox) {
  testing::TProjectKindScope kind(true);
  // The flag says whether the fill gradient takes over the two colours. Color and ColorTo are
  // stored for all five classes; for the rounded box and the circle the gradient stays at 0xFFFFFF
  // and 0xC0C0C0.
  for (const auto& [className, follows] : {std::pair{"TDgrBoxOld", true}, std::pair{"TDgrBoxRoundOld", false},
                                           std::pair{"TDgrButtonOld", true}, std::pair{"TDgrEveButtonOld", true},
                                           std::pair{"TDgrCircleOld", false}}) {
    const auto block = MakeLegacy(className);
    auto& brush = As<IQnBrushProperty>(*block);
    brush.SetColor(0x112233);
    brush.SetColorTo(0x445566);
    EXPECT_EQ(block->Color, 0x112233) << className;
    EXPECT_EQ(block->ColorTo, 0x445566) << className;
    EXPECT_EQ(block->FillGradient.StartColor, follows ? 0x112233 : 0xFFFFFF) << className;
    EXPECT_EQ(block->FillGradient.EndColor, follows ? 0x445566 : 0xC0C0C0) << className;
  }
}

TEST(LegacyInterfaces, RadiusAndCornerRadius) {
  for (const char* className : {"TDgrCircleOld", "TDgrCircleButtonOld"}) {
    const auto circle = MakeLegacy(className);
    auto& radius = As<IQnRadiusProperty>(*circle);
    // There is no separate radius: 15 is written as a size of 30 by 30, and the getter gets 15
    // back from it.
    radius.SetRadius(15);
    EXPECT_EQ(circle->Width(), 30) << className;
    EXPECT_EQ(circle->Height(), 30) << className;
    EXPECT_EQ(radius.GetRadius(), 15) << className;
  }
  for (const char* className : {"TDgrBoxRoundOld", "TDgrButtonRoundOld"}) {
    const auto round = MakeLegacy(className);
    auto& corners = As<IQnCornerRadiusProperty>(*round);
    // These classes are rounded by definition. The setter accepts false but the getter goes on
    // answering true; only the radius can be changed.
    corners.SetRounded(false);
    EXPECT_TRUE(corners.GetRounded()) << className;
    corners.SetCornerRadius(7);
    EXPECT_EQ(round->CornerRadius, 7) << className;
  }
}

TEST(LegacyInterfaces, CaptionInTheFirstCell) {
  for (const char* className : {"TDgrButtonOld", "TDgrButtonRoundOld", "TDgrCircleButtonOld"}) {
    SCOPED_TRACE(className);
    testing::TProjectKindScope kind(false);
    const auto button = MakeLegacy(className);
    auto& text = As<IQnTextProperty>(*button);
    auto& vertical = As<IQnVerticalTextProperty>(*button);
    // In horizontal text the line breaks are taken out before the caption reaches the cell, so
    // three lines of text can never appear there: A, break, B becomes AB.
    text.SetCaption("A\r\nB");
    EXPECT_EQ(button->FirstCell().Text, "AB");
    // Vertical text is stored as one letter per line. Switching converts the text already in the
    // cell, in both directions, so the cell has to be read again after a switch.
    vertical.SetVerticalText(true);
    EXPECT_EQ(button->FirstCell().Text, "A\r\nB") << "switching rewrites at once";
    // The caption is given without breaks while vertical is on. The setter puts one between the
    // letters, and the getter returns the stored form, not the text passed in.
    text.SetCaption("OK");
    EXPECT_EQ(text.GetCaption(), "O\r\nK");
    vertical.SetVerticalText(false);
    EXPECT_EQ(button->FirstCell().Text, "OK");

    // Italic is put into the cell directly, then bold is set through the interface. Both remain,
    // so the setter adds to the styles in the cell and does not replace them.
    button->FirstCell().Font.Style = {TFontStyle::fsItalic};
    text.SetFontStyle({TFontStyle::fsBold});
    EXPECT_EQ(text.GetFontStyle(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}));
    // The maximum length is kept in the shadow's horizontal offset, a field with no tie to text by
    // its name.
    text.SetMaxLength(12);
    EXPECT_EQ(button->Shadow.HOffset, 12);
    text.SetFontSize(14);
    EXPECT_EQ(button->FirstCell().Font.Size, 14);

    // The flag is stored in either kind of project, but the getter reports it only in EVE.
    button->SystemFont = true;
    EXPECT_FALSE(text.GetSystemFont()) << "outside EVE";
    // This scope is nested in the first one and is destroyed before it. The same button now
    // answers true, so the project kind is looked up at each call and not fixed when the button is
    // made.
    testing::TProjectKindScope eve(true);
    EXPECT_TRUE(text.GetSystemFont());
  }
}

TEST(LegacyInterfaces, EveButtonCaptionKeepsItsLineBreaks) {
  const auto button = MakeLegacy("TDgrEveButtonOld");
  auto& text = As<IQnTextProperty>(*button);
  // Unlike the other buttons, this class keeps its caption apart from the first cell, whose text
  // stays empty, and so the line break survives unchanged.
  text.SetCaption("A\r\nB");
  EXPECT_EQ(text.GetCaption(), "A\r\nB");
  EXPECT_EQ(button->FirstCell().Text, "");
  // Only the caption is kept elsewhere; the font still goes to the first cell.
  text.SetFontName("Arial");
  EXPECT_EQ(button->FirstCell().Font.Name, "Arial");
  As<IQnFlatProperty>(*button).SetFlat(true);
  EXPECT_TRUE(button->Flat);
}

TEST(LegacyInterfaces, ObjectPropertySetHoldsNinetySixMembers) {
  const auto box = MakeLegacy("TDgrBoxOld");
  auto& set = As<IQnInspectorProperties>(*box);
  // The set has room for 96 members, which is three words of 32. The fourth word, 4, is dropped
  // and reads back as 0, while the other three come back unchanged.
  set.SetObjectProperties(TObjectProperties::FromWords(1, 2, 3, 4));
  EXPECT_EQ(set.GetObjectProperties(), TObjectProperties::FromWords(1, 2, 3, 0));
}

TEST(LegacyInterfaces, LabelCaptionAlignmentAndHeight) {
  testing::TProjectKindScope kind(false);
  const auto label = MakeLegacy("TDgrLabelOld");
  auto& text = As<IQnTextProperty>(*label);
  auto& vertical = As<IQnVerticalTextProperty>(*label);
  // The label treats its caption as the buttons do: breaks go in horizontal text and stand between
  // the letters in vertical text.
  text.SetCaption("A\r\nB");
  EXPECT_EQ(label->FirstCell().Text, "AB");
  vertical.SetVerticalText(true);
  EXPECT_EQ(label->FirstCell().Text, "A\r\nB");
  // The text already has one letter per line, and no second break is added.
  text.SetCaption("C\r\nD");
  EXPECT_EQ(label->FirstCell().Text, "C\r\nD");

  // Alignment is fixed for a label. The setter leaves the field alone, and the getter gives the
  // same answer even after the field is changed directly below.
  text.SetTextAlign(TTextAlignment::_taLeft);
  EXPECT_EQ(label->TextAlign, TTextAlignment::_taNoAlignmentObject);
  label->TextAlign = TTextAlignment::_taCenter;
  EXPECT_EQ(text.GetTextAlign(), TTextAlignment::_taNoAlignmentObject);
  // The check only asks that the bottom alignment was not stored; it does not depend on which
  // value the label holds instead.
  vertical.SetTextAlignVertical(TTextAlignmentVertical::_tavBottom);
  EXPECT_NE(label->TextAlignVertical, TTextAlignmentVertical::_tavBottom);

  text.SetMaxLength(12);
  EXPECT_EQ(label->Shadow.HOffset, 12);
  EXPECT_FALSE(text.GetSystemFont()) << "only in EVE";

  auto& bounds = As<IQnBoundsProperty>(*label);
  // The height is read first because the label ignores the one it is given. Asking for 40 more
  // changes nothing, while the width in the next call is accepted.
  const double height = label->Height();
  bounds.SetHeight(height + 40);
  bounds.SetWidth(123);
  EXPECT_EQ(label->Height(), height);
  EXPECT_EQ(label->Width(), 123);
  EXPECT_EQ(bounds.GetHeight(), height);
}

}  // namespace
}  // namespace vel::designer
