/*
 * Holds the property interface table against the headers and against live widgets. The first test
 * rebuilds the interface list from the C++ declarations, with GUID, operation names and vtable
 * slots, and compares it with PropertyInterfaces() row by row. The second builds widgets under
 * both project kinds and queries each by GUID for every row, expecting the answer that
 * ImplementedBy gives. The last tries single GUIDs, among them those of two interfaces that the
 * table lists under another name. A change to an interface's operations therefore touches the
 * header, the table and the list here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "designer/properties/BoundsProperty.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ColorProperties.h"
#include "designer/properties/CornerRadiusProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/FlagProperties.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/LinePointsProperty.h"
#include "designer/properties/NumberProperty.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/PropertyInterfaces.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/TimeProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/widgets/DgrAudio.h"
#include "designer/widgets/DgrBox.h"
#include "designer/widgets/DgrBoxRound.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/DgrButtonRound.h"
#include "designer/widgets/DgrCheckBox.h"
#include "designer/widgets/DgrCircle.h"
#include "designer/widgets/DgrCircleButton.h"
#include "designer/widgets/DgrEveClock.h"
#include "designer/widgets/DgrEveDial.h"
#include "designer/widgets/DgrEveGauge.h"
#include "designer/widgets/DgrEveGradient.h"
#include "designer/widgets/DgrEveProgressBar.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrEveSketch.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrImage.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/DgrLine.h"
#include "designer/widgets/DgrPolygon.h"
#include "designer/widgets/DgrProgressBar.h"
#include "designer/widgets/DgrRadioButton.h"
#include "designer/widgets/DgrScrollBar.h"
#include "designer/widgets/DgrSlider.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer {
namespace {

// The vtable slot of a virtual operation, read from its member pointer as the Itanium C++ ABI
// lays it out: 1 + the byte offset in the vtable.
template <class I, class R, class... A>
std::ptrdiff_t InterfaceSlot(R (I::*op)(A...)) {
  // A pointer to a member function is two words under this ABI: the function word and the
  // adjustment of the object pointer. The struct mirrors that layout to reach the first word,
  // which the language gives no direct way to read.
  struct {
    std::uintptr_t Ptr;
    std::ptrdiff_t Adj;
  } rep{};
  // Stops the build where member pointers have another size, since the copy below would then read
  // past op or leave part of it behind.
  static_assert(sizeof rep == sizeof op);
  std::memcpy(&rep, &op, sizeof rep);
  // With 8-byte pointers the first virtual function is stored as 1 and the third as 17, which give
  // (1 - 1) / 8 = 0 and (17 - 1) / 8 = 2. This holds for virtual operations alone: a non-virtual
  // one stores its code address in Ptr, and the quotient would be no slot.
  return static_cast<std::ptrdiff_t>((rep.Ptr - 1) / sizeof(void*));
}

// One interface as the compiler sees it, the counterpart of a TPropertyInterfaceInfo row. Entry i
// of Slots belongs to the i-th name in Operations.
struct TDeclaredInterface {
  std::string_view Guid;
  // Operation names in declaration order, separated by spaces, and their vtable slots.
  std::string Operations;
  std::vector<std::ptrdiff_t> Slots;
};

using TDeclaredOps = std::vector<std::pair<std::string, std::ptrdiff_t>>;

TDeclaredInterface DeclaredInterface(std::string_view guid, const TDeclaredOps& ops) {
  TDeclaredInterface d{.Guid = guid, .Operations = {}, .Slots = {}};
  for (const auto& [name, slot] : ops) {
    // The space goes in front of each name but the first, so GetOpacity and SetOpacity become
    // "GetOpacity SetOpacity" with nothing at either end. That matters because the test compares
    // the whole string with the table's.
    d.Operations += (d.Operations.empty() ? "" : " ") + name;
    d.Slots.push_back(slot);
  }
  return d;
}

#define VEL_OP(name) std::make_pair(std::string(#name), InterfaceSlot(&I::name))
#define VEL_DECLARED(Interface, ...)                                         \
  {                                                                          \
    using I = Interface;                                                     \
    all[#Interface] = DeclaredInterface(I::Guid, TDeclaredOps{__VA_ARGS__}); \
  }

// Every interface as the headers declare it.
std::map<std::string_view, TDeclaredInterface> DeclaredInterfaces() {
  std::map<std::string_view, TDeclaredInterface> all;
  // The operations of every entry stand in declaration order, which need not be getters first:
  // IQnCornerRadiusProperty has its second getter after the first setter. Swapping two neighbours
  // breaks the string comparison and also the step of one between their slots; leaving one out in
  // the middle opens a gap of two. A new operation has to be added here as well as in the table.
  VEL_DECLARED(IQnOpacityProperty, VEL_OP(GetOpacity), VEL_OP(SetOpacity))
  VEL_DECLARED(IQnStaticProperty, VEL_OP(GetStatic), VEL_OP(SetStatic))
  VEL_DECLARED(IQnBrushProperty, VEL_OP(GetTransparent), VEL_OP(GetColor), VEL_OP(GetColorTo),
               VEL_OP(GetPressColorEnabled), VEL_OP(GetPressColor), VEL_OP(GetPressColorTo),
               VEL_OP(GetGradientEnabled), VEL_OP(GetGradientDirection), VEL_OP(GetGradientStartColor),
               VEL_OP(GetGradientEndColor), VEL_OP(GetGradientBackup), VEL_OP(SetTransparent),
               VEL_OP(SetColor), VEL_OP(SetColorTo), VEL_OP(SetPressColorEnabled), VEL_OP(SetPressColor),
               VEL_OP(SetPressColorTo), VEL_OP(SetGradientEnabled), VEL_OP(SetGradientDirection),
               VEL_OP(SetGradientStartColor), VEL_OP(SetGradientEndColor), VEL_OP(SetGradientBackup))
  VEL_DECLARED(IQnPenProperty, VEL_OP(GetPenWidth), VEL_OP(GetPenColor), VEL_OP(SetPenWidth),
               VEL_OP(SetPenColor), VEL_OP(SetPenStyle))
  VEL_DECLARED(IQnBoundsProperty, VEL_OP(GetLeft), VEL_OP(GetTop), VEL_OP(GetWidth), VEL_OP(GetHeight),
               VEL_OP(SetLeft), VEL_OP(SetTop), VEL_OP(SetWidth), VEL_OP(SetHeight))
  VEL_DECLARED(IQnInspectorProperties, VEL_OP(GetObjectProperties), VEL_OP(SetObjectProperties))
  VEL_DECLARED(IQnVisibleProperty, VEL_OP(GetVisible), VEL_OP(SetVisible))
  VEL_DECLARED(IQnEventProperties, VEL_OP(GetActive), VEL_OP(GetOnUp), VEL_OP(GetOnDown), VEL_OP(GetOnClick),
               VEL_OP(GetOnPress), VEL_OP(GetToneUp), VEL_OP(GetToneDown), VEL_OP(GetToneClick),
               VEL_OP(GetTonePress), VEL_OP(GetPitchUp), VEL_OP(GetPitchDown), VEL_OP(GetPitchClick),
               VEL_OP(GetPitchPress), VEL_OP(GetVolumeUp), VEL_OP(GetVolumeDown), VEL_OP(GetVolumeClick),
               VEL_OP(GetVolumePress), VEL_OP(GetSoundUp), VEL_OP(GetSoundDown), VEL_OP(GetSoundClick),
               VEL_OP(GetSoundPress), VEL_OP(SetToneUp), VEL_OP(SetToneDown), VEL_OP(SetToneClick),
               VEL_OP(SetTonePress), VEL_OP(SetPitchUp), VEL_OP(SetPitchDown), VEL_OP(SetPitchClick),
               VEL_OP(SetPitchPress), VEL_OP(SetVolumeUp), VEL_OP(SetVolumeDown), VEL_OP(SetVolumeClick),
               VEL_OP(SetVolumePress), VEL_OP(SetSoundUp), VEL_OP(SetSoundDown), VEL_OP(SetSoundClick),
               VEL_OP(SetSoundPress), VEL_OP(SetActive), VEL_OP(SetOnUp), VEL_OP(SetOnDown),
               VEL_OP(SetOnClick), VEL_OP(SetOnPress))
  VEL_DECLARED(IQnCornerRadiusProperty, VEL_OP(GetCornerRadius), VEL_OP(SetCornerRadius), VEL_OP(GetRounded),
               VEL_OP(SetRounded))
  VEL_DECLARED(IQnRadiusProperty, VEL_OP(GetLeft), VEL_OP(GetTop), VEL_OP(GetRadius), VEL_OP(SetRadius),
               VEL_OP(SetLeft), VEL_OP(SetTop))
  VEL_DECLARED(IQnVerticalTextProperty, VEL_OP(GetVerticalText), VEL_OP(GetTextAlignVertical),
               VEL_OP(SetVerticalText), VEL_OP(SetTextAlignVertical))
  VEL_DECLARED(IQnTextProperty, VEL_OP(GetCaption), VEL_OP(GetMaxLength), VEL_OP(GetTextAlign),
               VEL_OP(GetFontName), VEL_OP(GetFontColor), VEL_OP(GetFontSize), VEL_OP(GetStartChar),
               VEL_OP(GetEndChar), VEL_OP(GetFontStyle), VEL_OP(GetSystemFont), VEL_OP(SetCaption),
               VEL_OP(SetMaxLength), VEL_OP(SetTextAlign), VEL_OP(SetFontName), VEL_OP(SetFontColor),
               VEL_OP(SetFontSize), VEL_OP(SetStartChar), VEL_OP(SetEndChar), VEL_OP(SetFontStyle),
               VEL_OP(SetSystemFont))
  VEL_DECLARED(IQnFlatProperty, VEL_OP(GetFlat), VEL_OP(SetFlat))
  VEL_DECLARED(IQnSecondVisibleProperty, VEL_OP(GetSecondVisible), VEL_OP(SetSecondVisible))
  VEL_DECLARED(IQnHourMinuteVisibleProperty, VEL_OP(GetHourMinuteVisible), VEL_OP(SetHourMinuteVisible))
  VEL_DECLARED(IQnTimeProperty, VEL_OP(GetHour), VEL_OP(GetMinute), VEL_OP(GetSecond), VEL_OP(GetMiliSecond),
               VEL_OP(SetHour), VEL_OP(SetMinute), VEL_OP(SetSecond), VEL_OP(SetMiliSecond))
  VEL_DECLARED(IQnNoBGProperty, VEL_OP(GetNoBG), VEL_OP(SetNoBG))
  VEL_DECLARED(IQnTicksVisibleProperty, VEL_OP(GetTicksVisible), VEL_OP(SetTicksVisible))
  VEL_DECLARED(IQnValueProperty, VEL_OP(GetValue), VEL_OP(SetValue))
  VEL_DECLARED(IQnTicksProperty, VEL_OP(GetMinor), VEL_OP(GetMajor), VEL_OP(SetMinor), VEL_OP(SetMajor))
  VEL_DECLARED(IQnRangeProperty, VEL_OP(GetRange), VEL_OP(SetRange))
  VEL_DECLARED(IQnNoPTRProperty, VEL_OP(GetNoPTR), VEL_OP(SetNoPTR))
  VEL_DECLARED(IQnImageTransformProperty, VEL_OP(GetAngle), VEL_OP(GetScaleX), VEL_OP(GetScaleY),
               VEL_OP(GetRotationCenterLeft), VEL_OP(GetRotationCenterTop), VEL_OP(SetAngle),
               VEL_OP(SetScaleX), VEL_OP(SetScaleY), VEL_OP(SetRotationCenterLeft),
               VEL_OP(SetRotationCenterTop))
  VEL_DECLARED(IQnImageProperties, VEL_OP(GetPicturePath), VEL_OP(GetPictureName), VEL_OP(GetPictureRatio),
               VEL_OP(GetOriginalWidth), VEL_OP(GetOriginalHeight), VEL_OP(GetPictureWidth),
               VEL_OP(GetPictureHeight), VEL_OP(GetPixelMap), VEL_OP(GetGraphic), VEL_OP(GetPicture),
               VEL_OP(SetPicturePath), VEL_OP(SetPictureName), VEL_OP(SetPictureRatio), VEL_OP(LoadPicture),
               VEL_OP(SetOriginalWidth), VEL_OP(SetOriginalHeight), VEL_OP(SetPictureWidth),
               VEL_OP(SetPictureHeight), VEL_OP(StorePictureRatio), VEL_OP(ClearPixelMap),
               VEL_OP(SetPixelMapValue), VEL_OP(SetPicture))
  VEL_DECLARED(IQnBlendColorProperty, VEL_OP(GetBlendColor), VEL_OP(SetBlendColor))
  VEL_DECLARED(IQnAutoSizeProperty, VEL_OP(GetAutoSize), VEL_OP(SetAutoSize))
  VEL_DECLARED(IQnLinePointsProperty, VEL_OP(GetFirstLeft), VEL_OP(GetFirstTop), VEL_OP(GetSecondLeft),
               VEL_OP(GetSecondTop), VEL_OP(SetFirstLeft), VEL_OP(SetFirstTop), VEL_OP(SetSecondLeft),
               VEL_OP(SetSecondTop))
  VEL_DECLARED(IQnProgressProperty, VEL_OP(GetSmooth), VEL_OP(GetShowPercentage), VEL_OP(GetShowPosition),
               VEL_OP(GetMinPos), VEL_OP(GetMaxPos), VEL_OP(GetPosition), VEL_OP(SetSmooth),
               VEL_OP(SetShowPercentage), VEL_OP(SetShowPosition), VEL_OP(SetMinPos), VEL_OP(SetMaxPos),
               VEL_OP(SetPosition))
  VEL_DECLARED(IQnBackColorProperty, VEL_OP(GetBackColor), VEL_OP(SetBackColor))
  VEL_DECLARED(IQnCheckedProperty, VEL_OP(GetChecked), VEL_OP(SetChecked))
  VEL_DECLARED(IQnClearProperty, VEL_OP(GetClear), VEL_OP(SetClear))
  VEL_DECLARED(IQnColorFormatProperty, VEL_OP(GetColorFormat), VEL_OP(SetColorFormat))
  VEL_DECLARED(IQnDrawColorProperty, VEL_OP(GetDrawColor), VEL_OP(SetDrawColor))
  VEL_DECLARED(IQnEnabledProperty, VEL_OP(GetEnabled), VEL_OP(SetEnabled))
  VEL_DECLARED(IQnSizeProperty, VEL_OP(GetSize), VEL_OP(SetSize))
  VEL_DECLARED(IQnThumbColorProperty, VEL_OP(GetThumbColor), VEL_OP(SetThumbColor))
  VEL_DECLARED(IQnSpinnerProperty, VEL_OP(GetStyle), VEL_OP(GetScale), VEL_OP(SetStyle), VEL_OP(SetScale))
  VEL_DECLARED(IQnStateProperty, VEL_OP(GetState), VEL_OP(GetStateOffCaption), VEL_OP(GetStateOnCaption),
               VEL_OP(SetState), VEL_OP(SetStateOffCaption), VEL_OP(SetStateOnCaption))
  VEL_DECLARED(IQnNumberProperty, VEL_OP(GetSigned), VEL_OP(GetLength), VEL_OP(SetSigned), VEL_OP(SetLength))
  return all;
}

#undef VEL_DECLARED
#undef VEL_OP

// Equal sizes together with a hit for each row mean that neither side has an interface the other
// lacks, as long as the table repeats no name. The loop over the slots starts at 1, so the first
// slot itself is not checked, only that each later one follows its predecessor. Functions
// inherited from a base may therefore come before the operations.
TEST(PropertyInterfaceTable, HeadersDeclareEachInterfaceAsListed) {
  const std::map<std::string_view, TDeclaredInterface> declared = DeclaredInterfaces();
  ASSERT_EQ(declared.size(), PropertyInterfaces().size());
  for (const TPropertyInterfaceInfo& info : PropertyInterfaces()) {
    SCOPED_TRACE(std::string(info.Name));
    const auto it = declared.find(info.Name);
    // Has to stop the test, since the iterator is dereferenced right after.
    ASSERT_NE(it, declared.end());
    EXPECT_EQ(it->second.Guid, info.Guid);
    EXPECT_EQ(it->second.Operations, info.Operations);
    // The operations fill consecutive slots in the listed order.
    for (std::size_t i = 1; i < it->second.Slots.size(); ++i)
      EXPECT_EQ(it->second.Slots[i], it->second.Slots[i - 1] + 1) << i;
  }
}

// Asks every widget for every row of the table, so a widget that answers too much fails like one
// that answers too little.
TEST(PropertyInterfaceTable, BuiltWidgetsAnswerExactlyTheirInterfaces) {
  // The same expectations serve both passes: the set of interfaces does not depend on the project
  // kind, even where default values do.
  for (const bool eve : {false, true}) {
    // Declared before the widgets, so they are constructed under this kind and destroyed before
    // the scope ends, as locals go in reverse order.
    testing::TProjectKindScope kind(eve);
    TDgrBox box;
    TDgrBoxRound round;
    TDgrCircle circle;
    TDgrLine line;
    TDgrPolygon polygon;
    TDgrAudio audio;
    TDgrButton button;
    TDgrLabel label;
    TDgrCheckBox checkBox;
    TDgrRadioButton radio;
    TDgrEveSlider slider;
    TDgrEveScrollBar scrollBar;
    TDgrEveProgressBar eveProgress;
    TDgrProgressBar progress;
    TDgrImage image;
    TDgrCircleButton circleButton;
    TDgrButtonRound roundButton;
    TDgrEveGauge gauge;
    TDgrEveDial dial;
    TDgrEveClock clock;
    TDgrEveSketch sketch;
    TDgrEveSpinner spinner;
    TDgrEveGradient gradient;
    TDgrEveScreenSaver saver;
    // One row of expectations. Name is the key handed to ImplementedBy, the class name without its
    // TDgr prefix, and Widget is borrowed from the locals above.
    struct TWidgetCase {
      std::string_view Name;
      IInterface* Widget;
      int Interfaces;
    };
    // Where the plain address converts to IInterface*, the compiler finds one such base. From
    // EveGauge on, the cast to one named interface settles which IInterface base is passed; with
    // several of them the direct conversion would be ambiguous. Audio goes through TDiagramControl
    // with a dynamic_cast, which gives null when the object has no IInterface base, and
    // SupportsGuid answers false for null, which fits the expected count of 0.
    const std::vector<TWidgetCase> cases{
        {.Name = "Box", .Widget = &box, .Interfaces = 8},
        {.Name = "BoxRound", .Widget = &round, .Interfaces = 9},
        {.Name = "Circle", .Widget = &circle, .Interfaces = 8},
        {.Name = "Line", .Widget = &line, .Interfaces = 6},
        {.Name = "Polygon", .Widget = &polygon, .Interfaces = 8},
        {.Name = "Button", .Widget = &button, .Interfaces = 10},
        {.Name = "Label", .Widget = &label, .Interfaces = 8},
        {.Name = "CheckBox", .Widget = &checkBox, .Interfaces = 11},
        {.Name = "RadioButton", .Widget = &radio, .Interfaces = 10},
        {.Name = "EveSlider", .Widget = &slider, .Interfaces = 11},
        {.Name = "EveScrollBar", .Widget = &scrollBar, .Interfaces = 11},
        {.Name = "EveProgressBar", .Widget = &eveProgress, .Interfaces = 9},
        {.Name = "ProgressBar", .Widget = &progress, .Interfaces = 10},
        {.Name = "Image", .Widget = &image, .Interfaces = 9},
        {.Name = "CircleButton", .Widget = &circleButton, .Interfaces = 10},
        {.Name = "ButtonRound", .Widget = &roundButton, .Interfaces = 11},
        {.Name = "Audio",
         .Widget = dynamic_cast<IInterface*>(static_cast<TDiagramControl*>(&audio)),
         .Interfaces = 0},
        {.Name = "EveGauge", .Widget = static_cast<IQnFlatProperty*>(&gauge), .Interfaces = 14},
        {.Name = "EveDial", .Widget = static_cast<IQnFlatProperty*>(&dial), .Interfaces = 9},
        {.Name = "EveClock", .Widget = static_cast<IQnFlatProperty*>(&clock), .Interfaces = 13},
        {.Name = "EveSketch", .Widget = static_cast<IQnClearProperty*>(&sketch), .Interfaces = 12},
        {.Name = "EveSpinner", .Widget = static_cast<IQnSpinnerProperty*>(&spinner), .Interfaces = 5},
        {.Name = "EveGradient", .Widget = static_cast<IQnBoundsProperty*>(&gradient), .Interfaces = 6},
        {.Name = "EveScreenSaver", .Widget = static_cast<IQnBoundsProperty*>(&saver), .Interfaces = 6},
    };
    for (const TWidgetCase& c : cases) {
      int answered = 0;
      for (const TPropertyInterfaceInfo& info : PropertyInterfaces()) {
        const bool expected = ImplementedBy(info, c.Name);
        EXPECT_EQ(SupportsGuid(c.Widget, info.Guid), expected) << c.Name << " " << info.Name;
        // Counts the table's claims and not the widget's replies; the check above has already
        // compared the two.
        answered += expected ? 1 : 0;
      }
      // For Box, eight rows have to name it. A row dropped from both the table and the widget
      // passes the check in the loop and is caught here.
      EXPECT_EQ(answered, c.Interfaces) << c.Name;
    }
  }
}

TEST(PropertyInterfaceTable, GuidLookUpIgnoresCaseAndRejectsUnknownOnes) {
  testing::TProjectKindScope kind(false);
  TDgrLine line;
  EXPECT_TRUE(SupportsGuid(&line, "{7e44af86-26fb-431a-a1ed-b988188d142d}"));
  EXPECT_FALSE(SupportsGuid(&line, "{00000000-0000-0000-0000-000000000000}"));
  EXPECT_FALSE(SupportsGuid(&line, ""));
  // The GUID belongs to an interface in the table, so the false answer comes from the null widget
  // and not from an unknown GUID.
  EXPECT_FALSE(SupportsGuid(nullptr, IQnLinePointsProperty::Guid));
  ASSERT_NE(FindPropertyInterface(IQnNumberFormatProperty::Guid), nullptr);
  // Neither IQnNumberFormatProperty nor IQnPropertySet is an entry of DeclaredInterfaces. Their
  // GUIDs lead to the rows of IQnNumberProperty and IQnInspectorProperties, so code that knows an
  // interface by either name ends up at the same row.
  EXPECT_EQ(FindPropertyInterface(IQnNumberFormatProperty::Guid)->Name, "IQnNumberProperty");
  EXPECT_EQ(FindPropertyInterface(IQnPropertySet::Guid)->Name, "IQnInspectorProperties");
}

}  // namespace
}  // namespace vel::designer
