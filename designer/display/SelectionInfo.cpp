/*
 * Turns the current selection of a diagram into text for showing: a list of "name=value" entries
 * for the properties the selected objects share, plus the single control the selection stands for.
 * SelectionInfo narrows the property sets of the selected objects, then asks CommonPropertyValue
 * for one text per remaining property. That in turn calls PropertyValueText on the selected
 * objects and compares the results as strings. PropertyValueText finds the interface that carries
 * a property by a dynamic cast, so an object without it yields "nil" rather than an error. Nothing
 * is written to the widgets; the one lasting effect is the name stored in LastSelControl of a
 * TQnDiagram.
 */
#include "designer/display/SelectionInfo.h"

#include <cmath>
#include <cstdio>

#include "designer/canvas/Diagram.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/core/ColorIdents.h"
#include "designer/core/DiagramUtils.h"
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/project/ProjectKinds.h"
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
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/SpinnerProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/TimeProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/widgets/WidgetTag.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

// Indexed by the numeric value of the alignment, so the order here is part of the meaning: value 4
// reads as "_taCenterX". Inserting a name in the middle shifts the text of the values after it.
// The size is spelled out, so a name removed without lowering it leaves an empty entry at the end,
// which would be shown as blank text.
constexpr std::array<std::string_view, 8> AlignNames{
    "_taLeft",    "_taCenter",  "_taRight",  "_taNoAlignmentObject",
    "_taCenterX", "_taCenterY", "_taRightX", "_taNone"};
constexpr std::array<std::string_view, 4> VerticalAlignNames{"_tavTop", "_tavMiddle", "_tavBottom",
                                                             "_tavNone"};
// The same positional rule holds: direction 0 is "grNone" and 9 is "grInOut". Both the gradient
// and the gradient direction rows draw on this table.
constexpr std::array<std::string_view, 15> GradientNames{
    "grNone",    "grTopBottom", "grBottomTop",  "grLeftRight",   "grRightLeft",
    "grLeftTop", "grRightTop",  "grLeftBottom", "grRightBottom", "grInOut",
    "grOutIn",   "grHorzInOut", "grHorzOutIn",  "grVertInOut",   "grVertOutIn"};
constexpr std::array<std::string_view, 4> SpinnerStyleNames{"_ssCircleDots", "_ssLineDots",
                                                            "_ssRotatingClock", "_ssOrbitingDots"};
constexpr std::array<std::string_view, 3> SpinnerScaleNames{"_scNone", "_scHalf_Screen", "_scFull_Screen"};

// Looks the value up by position and falls back to its number when the table is too short, so an
// unknown value stays visible instead of reading past the array. With the three spinner scales, 2
// gives "_scFull_Screen" and 3 gives "3".
template <class E, std::size_t N>
std::string EnumText(const std::array<std::string_view, N>& names, E value) {
  // The unsigned cast lets one comparison cover both ends: a negative value becomes a huge index,
  // fails the test below and is printed as that large number.
  const auto i = static_cast<std::size_t>(value);
  return i < N ? std::string(names[i]) : std::to_string(i);
}

// Rounds to the nearest whole number, halves away from zero: 10.4 gives "10", 2.5 gives "3" and
// -2.5 gives "-3". Two objects whose coordinates differ only by a fraction can therefore show the
// same text and count as equal in CommonPropertyValue.
std::string Int(double value) {
  return std::to_string(static_cast<int64_t>(std::llround(value)));
}
std::string Bool(bool value) {
  return value ? "True" : "False";
}

// A cast across the class hierarchy: the interface need not be a base of TDiagramControl, only of
// the object's actual class. The result is nullptr when the object doesn't implement it, and the
// pointer refers to the same object, so there is nothing to release.
template <class I>
I* As(TDiagramControl& o) {
  return dynamic_cast<I*>(&o);
}

// The text through the interface F names, or "nil" when the object lacks it.
template <class I, class F>
std::string Read(TDiagramControl& o, F read) {
  // The reader runs only after the cast has succeeded and gets a reference, which is why the
  // lambdas passed in below do no null checks of their own.
  I* i = As<I>(o);
  return i == nullptr ? std::string("nil") : read(*i);
}

// The form depends on the kind of project that is open as well as on the value: outside an Eve
// project 1.5 is rounded to "2", inside one it stays "1.5".
std::string Scale(double value) {
  if (!IsEveProject()) return Int(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  // Four decimals are printed first and the padding is then stripped: 1.5 becomes "1.5000" and
  // ends as "1.5". Stripping stops at the decimal point, so the zeros of a whole number survive:
  // 100 goes from "100.0000" to "100." and then to "100".
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Has to come after the zeros are gone, since only then can the point be the last character, as
  // in "2." for 2.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Handles the properties that PropertyValueText has no case for. They share one interface, so it
// is cast once up front. A property unknown here as well ends in the default branch, which makes
// "nil" the answer for anything neither switch lists.
std::string EventText(TDiagramControl& o, P p) {
  auto* e = As<IQnEventProperties>(o);
  if (e == nullptr) return "nil";
  switch (p) {
    case P::_opOnUp:
      return e->GetOnUp();
    case P::_opOnDown:
      return e->GetOnDown();
    case P::_opOnClick:
      return e->GetOnClick();
    case P::_opOnPress:
      return e->GetOnPress();
    case P::_opActive:
      return Bool(e->GetActive());
    case P::_opSoundUp:
      return e->GetSoundUp();
    case P::_opSoundDown:
      return e->GetSoundDown();
    case P::_opSoundClick:
      return e->GetSoundClick();
    case P::_opSoundPress:
      return e->GetSoundPress();
    // Volumes are numbers and need converting, while the sounds, pitches and tones are returned
    // without formatting.
    case P::_opVolumeUp:
      return std::to_string(e->GetVolumeUp());
    case P::_opVolumeDown:
      return std::to_string(e->GetVolumeDown());
    case P::_opVolumeClick:
      return std::to_string(e->GetVolumeClick());
    case P::_opVolumePress:
      return std::to_string(e->GetVolumePress());
    case P::_opPitchUp:
      return e->GetPitchUp();
    case P::_opPitchDown:
      return e->GetPitchDown();
    case P::_opPitchClick:
      return e->GetPitchClick();
    case P::_opPitchPress:
      return e->GetPitchPress();
    case P::_opToneUp:
      return e->GetToneUp();
    case P::_opToneDown:
      return e->GetToneDown();
    case P::_opToneClick:
      return e->GetToneClick();
    case P::_opTonePress:
      return e->GetTonePress();
    default:
      return "nil";
  }
}

// Bounds are tried first, so an object that carries both interfaces reports the position of its
// bounds; the radius interface answers only for objects without bounds.
std::string PositionText(TDiagramControl& o, bool left) {
  if (auto* b = As<IQnBoundsProperty>(o)) return Int(left ? b->GetLeft() : b->GetTop());
  if (auto* r = As<IQnRadiusProperty>(o)) return Int(left ? r->GetLeft() : r->GetTop());
  return "nil";
}

// A null pointer is accepted and gives false, because a dynamic cast of null is null.
bool IsGroup(TDiagramControl* o) {
  return dynamic_cast<TGroupBlock*>(o) != nullptr;
}

// The first selected objects outside groups, group blocks skipped.
std::vector<TDiagramControl*> SelectedObjects(const TatDiagram& d) {
  std::vector<TDiagramControl*> list;
  // The upper limit for the list: with 5 selected in all and 2 of them groups, the loop stops once
  // it has collected 3 objects, even if further entries remain.
  const int32_t n = d.SelectedCount(TSelectionKind::skAll) - d.SelectedCount(TSelectionKind::skGroups);
  for (int32_t i = 0; i < d.SelectedCount() && static_cast<int32_t>(list.size()) < n; ++i) {
    TDiagramControl* o = d.Selecteds(i);
    if (!IsGroup(o)) list.push_back(o);
  }
  return list;
}

}  // namespace

// Searches the named colors in table order, so if two names share a value the earlier one is
// shown. A color without a name is written as a dollar sign and eight hex digits, for instance
// "$00123456".
std::string ColorText(TColor color) {
  for (const TColorIdent& ident : ColorIdents)
    if (ident.Value == color) return std::string(ident.Name);
  // The longest text is "$" plus eight digits and the terminator, 10 characters, which fits.
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

std::string PropertyValueText(TDiagramControl& o, TObjectProperty p) {
  switch (p) {
    // The name comes straight from the control, with no interface to look for, so this case has no
    // "nil" branch of its own.
    case P::_opName:
      return o.GetName();
    case P::_opLeft:
      return PositionText(o, true);
    case P::_opTop:
      return PositionText(o, false);
    case P::_opRadius:
      return Read<IQnRadiusProperty>(o, [](auto& i) { return Int(i.GetRadius()); });
    case P::_opWidth:
      return Read<IQnBoundsProperty>(o, [](auto& i) { return Int(i.GetWidth()); });
    case P::_opHeight:
      return Read<IQnBoundsProperty>(o, [](auto& i) { return Int(i.GetHeight()); });
    case P::_opCornerRadius:
      return Read<IQnCornerRadiusProperty>(o, [](auto& i) { return std::to_string(i.GetCornerRadius()); });
    case P::_opRounded:
      return Read<IQnCornerRadiusProperty>(o, [](auto& i) { return Bool(i.GetRounded()); });
    case P::_opCaption:
      return Read<IQnTextProperty>(o, [](auto& i) { return i.GetCaption(); });
    case P::_opMaxLength:
      return Read<IQnTextProperty>(o, [](auto& i) { return std::to_string(i.GetMaxLength()); });
    // Three separate properties read the same stored alignment and share one name table, so they
    // give the same text for the same object.
    case P::_opTextAlign:
    case P::_opTextAlignEve:
    case P::_opTextAlignCheckRadio:
      return Read<IQnTextProperty>(o, [](auto& i) { return EnumText(AlignNames, i.GetTextAlign()); });
    case P::_opFontName:
      return Read<IQnTextProperty>(o, [](auto& i) { return i.GetFontName(); });
    case P::_opFontColor:
      return Read<IQnTextProperty>(o, [](auto& i) { return ColorText(i.GetFontColor()); });
    case P::_opFontSize:
      return Read<IQnTextProperty>(o, [](auto& i) { return std::to_string(i.GetFontSize()); });
    case P::_opFontStartChar:
      return Read<IQnTextProperty>(o, [](auto& i) { return std::to_string(i.GetStartChar()); });
    case P::_opFontEndChar:
      return Read<IQnTextProperty>(o, [](auto& i) { return std::to_string(i.GetEndChar()); });
    case P::_opFontStyle:
      return Read<IQnTextProperty>(o, [](auto& i) { return FontStyleToText(i.GetFontStyle()); });
    case P::_opFontType:
      // The flag is shown as one of two words instead of "True" or "False".
      return Read<IQnTextProperty>(
          o, [](auto& i) { return std::string(i.GetSystemFont() ? "SystemFont" : "WindowsFont"); });
    case P::_opTextAlignVertical:
      return Read<IQnVerticalTextProperty>(
          o, [](auto& i) { return EnumText(VerticalAlignNames, i.GetTextAlignVertical()); });
    case P::_opVerticalText:
      return Read<IQnVerticalTextProperty>(o, [](auto& i) { return Bool(i.GetVerticalText()); });
    case P::_opPenWidth:
      return Read<IQnPenProperty>(o, [](auto& i) { return std::to_string(i.GetPenWidth()); });
    case P::_opPenColor:
      return Read<IQnPenProperty>(o, [](auto& i) { return ColorText(i.GetPenColor()); });
    case P::_opVisible:
      return Read<IQnVisibleProperty>(o, [](auto& i) { return Bool(i.GetVisible()); });
    case P::_opOpacity:
      return Read<IQnOpacityProperty>(o, [](auto& i) { return std::to_string(i.GetOpacity()); });
    case P::_opTransparent:
      return Read<IQnBrushProperty>(o, [](auto& i) { return Bool(i.GetTransparent()); });
    case P::_opGradientEnabled:
      return Read<IQnBrushProperty>(o, [](auto& i) { return Bool(i.GetGradientEnabled()); });
    case P::_opGradient:
    case P::_opGradientDirection:
      return Read<IQnBrushProperty>(
          o, [](auto& i) { return EnumText(GradientNames, i.GetGradientDirection()); });
    case P::_opColor:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetColor()); });
    case P::_opColorTo:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetColorTo()); });
    case P::_opGradientStartColor:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetGradientStartColor()); });
    case P::_opGradientEndColor:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetGradientEndColor()); });
    case P::_opPressColorEnabled:
      return Read<IQnBrushProperty>(o, [](auto& i) { return Bool(i.GetPressColorEnabled()); });
    case P::_opPressColor:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetPressColor()); });
    case P::_opPressColorTo:
      return Read<IQnBrushProperty>(o, [](auto& i) { return ColorText(i.GetPressColorTo()); });
    case P::_opBackColor:
      return Read<IQnBackColorProperty>(o, [](auto& i) { return ColorText(i.GetBackColor()); });
    case P::_opThumbColor:
      return Read<IQnThumbColorProperty>(o, [](auto& i) { return ColorText(i.GetThumbColor()); });
    case P::_opBlendColor:
      return Read<IQnBlendColorProperty>(o, [](auto& i) { return ColorText(i.GetBlendColor()); });
    case P::_opDrawColor:
      return Read<IQnDrawColorProperty>(o, [](auto& i) { return ColorText(i.GetDrawColor()); });
    case P::_opFirstLeft:
      return Read<IQnLinePointsProperty>(o, [](auto& i) { return Int(i.GetFirstLeft()); });
    case P::_opFirstTop:
      return Read<IQnLinePointsProperty>(o, [](auto& i) { return Int(i.GetFirstTop()); });
    case P::_opSecondLeft:
      return Read<IQnLinePointsProperty>(o, [](auto& i) { return Int(i.GetSecondLeft()); });
    case P::_opSecondTop:
      return Read<IQnLinePointsProperty>(o, [](auto& i) { return Int(i.GetSecondTop()); });
    case P::_opPicturePath:
      return Read<IQnImageProperties>(o, [](auto& i) { return i.GetPicturePath(); });
    case P::_opPictureName:
      return Read<IQnImageProperties>(o, [](auto& i) { return i.GetPictureName(); });
    case P::_opPictureRatio:
      return Read<IQnImageProperties>(o, [](auto& i) { return std::to_string(i.GetPictureRatio()); });
    case P::_opRotationAngle:
      return Read<IQnImageTransformProperty>(o, [](auto& i) { return std::to_string(i.GetAngle()); });
    case P::_opScaleX:
      return Read<IQnImageTransformProperty>(o, [](auto& i) { return Scale(i.GetScaleX()); });
    case P::_opScaleY:
      return Read<IQnImageTransformProperty>(o, [](auto& i) { return Scale(i.GetScaleY()); });
    case P::_opRotationCenterLeft:
      return Read<IQnImageTransformProperty>(
          o, [](auto& i) { return std::to_string(i.GetRotationCenterLeft()); });
    case P::_opRotationCenterTop:
      return Read<IQnImageTransformProperty>(
          o, [](auto& i) { return std::to_string(i.GetRotationCenterTop()); });
    case P::_opStatic:
      return Read<IQnStaticProperty>(o, [](auto& i) { return Bool(i.GetStatic()); });
    case P::_opChecked:
      return Read<IQnCheckedProperty>(o, [](auto& i) { return Bool(i.GetChecked()); });
    case P::_opAutoSize:
      return Read<IQnAutoSizeProperty>(o, [](auto& i) { return Bool(i.GetAutoSize()); });
    case P::_opState:
      return Read<IQnStateProperty>(o, [](auto& i) { return Bool(i.GetState()); });
    case P::_opStateOffCaption:
      return Read<IQnStateProperty>(o, [](auto& i) { return i.GetStateOffCaption(); });
    case P::_opStateOnCaption:
      return Read<IQnStateProperty>(o, [](auto& i) { return i.GetStateOnCaption(); });
    // Both rows read the same value through the same interface, rounded to a whole number.
    case P::_opValue:
    case P::_opNumberValue:
      return Read<IQnValueProperty>(o, [](auto& i) { return Int(i.GetValue()); });
    case P::_opSigned:
      return Read<IQnNumberProperty>(o, [](auto& i) { return Bool(i.GetSigned()); });
    case P::_opLength:
      return Read<IQnNumberProperty>(o, [](auto& i) { return std::to_string(i.GetLength()); });
    case P::_opPosition:
      return Read<IQnProgressProperty>(o, [](auto& i) { return std::to_string(i.GetPosition()); });
    case P::_opMinPos:
      return Read<IQnProgressProperty>(o, [](auto& i) { return std::to_string(i.GetMinPos()); });
    case P::_opMaxPos:
      return Read<IQnProgressProperty>(o, [](auto& i) { return std::to_string(i.GetMaxPos()); });
    case P::_opSmooth:
      return Read<IQnProgressProperty>(o, [](auto& i) { return Bool(i.GetSmooth()); });
    case P::_opShowPercent:
      return Read<IQnProgressProperty>(o, [](auto& i) { return Bool(i.GetShowPercentage()); });
    case P::_opShowPosition:
      return Read<IQnProgressProperty>(o, [](auto& i) { return Bool(i.GetShowPosition()); });
    case P::_opSpinnerStyle:
      return Read<IQnSpinnerProperty>(o, [](auto& i) { return EnumText(SpinnerStyleNames, i.GetStyle()); });
    case P::_opSpinnerScale:
      return Read<IQnSpinnerProperty>(o, [](auto& i) { return EnumText(SpinnerScaleNames, i.GetScale()); });
    case P::_opHour:
      return Read<IQnTimeProperty>(o, [](auto& i) { return std::to_string(i.GetHour()); });
    case P::_opMinute:
      return Read<IQnTimeProperty>(o, [](auto& i) { return std::to_string(i.GetMinute()); });
    case P::_opSecond:
      return Read<IQnTimeProperty>(o, [](auto& i) { return std::to_string(i.GetSecond()); });
    case P::_opMajor:
      return Read<IQnTicksProperty>(o, [](auto& i) { return std::to_string(i.GetMajor()); });
    case P::_opMinor:
      return Read<IQnTicksProperty>(o, [](auto& i) { return std::to_string(i.GetMinor()); });
    case P::_opRange:
      return Read<IQnRangeProperty>(o, [](auto& i) { return std::to_string(i.GetRange()); });
    case P::_opSize:
      return Read<IQnSizeProperty>(o, [](auto& i) { return std::to_string(i.GetSize()); });
    case P::_opHourMinuteVisible:
      return Read<IQnHourMinuteVisibleProperty>(o, [](auto& i) { return Bool(i.GetHourMinuteVisible()); });
    case P::_opSecondVisible:
      return Read<IQnSecondVisibleProperty>(o, [](auto& i) { return Bool(i.GetSecondVisible()); });
    case P::_opTicksVisible:
      return Read<IQnTicksVisibleProperty>(o, [](auto& i) { return Bool(i.GetTicksVisible()); });
    case P::_opNoPTR:
      return Read<IQnNoPTRProperty>(o, [](auto& i) { return Bool(i.GetNoPTR()); });
    case P::_opFlat:
      return Read<IQnFlatProperty>(o, [](auto& i) { return Bool(i.GetFlat()); });
    case P::_opNoBG:
      return Read<IQnNoBGProperty>(o, [](auto& i) { return Bool(i.GetNoBG()); });
    case P::_opEnabled:
      return Read<IQnEnabledProperty>(o, [](auto& i) { return Bool(i.GetEnabled()); });
    case P::_opClear:
      return Read<IQnClearProperty>(o, [](auto& i) { return Bool(i.GetClear()); });
    case P::_opColorFormat:
      return Read<IQnColorFormatProperty>(o, [](auto& i) { return std::to_string(i.GetColorFormat()); });
    // The tag is reached through a helper that returns a pointer instead of through an interface;
    // a null pointer means the object has no tag, which keeps a missing tag distinct from a tag of
    // 0.
    case P::_opTag: {
      const int32_t* tag = WidgetTag(o);
      return tag == nullptr ? std::string("nil") : std::to_string(*tag);
    }
    // Event, sound, volume, pitch and tone properties arrive here and are resolved by EventText.
    default:
      return EventText(o, p);
  }
}

// Gives the shared text when all the selected objects agree, and "nil" when no object outside the
// group blocks is selected. The selection is gathered anew on each call, so SelectionInfo repeats
// that work for each property it lists.
std::string CommonPropertyValue(const TatDiagram& diagram, TObjectProperty p) {
  const std::vector<TDiagramControl*> list = SelectedObjects(diagram);
  if (list.empty()) return "nil";
  const std::string text = PropertyValueText(*list.front(), p);
  for (TDiagramControl* o : list) {
    // Compares the displayed text, not the stored values, so widths 10.2 and 10.4 agree as "10".
    // An object lacking the property contributes "nil" and so disagrees with one that has it.
    if (PropertyValueText(*o, p) != text) {
      // When the objects differ, opacity and the volumes read "100" and other properties are left
      // blank: opacities 40 and 80 give "100", widths 20 and 30 give an empty text. The range test
      // relies on the volume properties standing next to each other in the enum, from _opVolumeUp
      // to _opVolumePress.
      const bool hundred = p == P::_opOpacity || (p >= P::_opVolumeUp && p <= P::_opVolumePress);
      return hundred ? "100" : std::string();
    }
  }
  return text;
}

// Takes the diagram as non-const because the end of the function records the selected control's
// name in it.
TSetObject SelectionInfo(TatDiagram& diagram) {
  TSetObject info;
  const std::vector<TDiagramControl*> list = SelectedObjects(diagram);
  TObjectProperties common;
  for (TDiagramControl* o : list) {
    auto* set = dynamic_cast<IQnPropertySet*>(o);
    // An object that publishes no property set does not narrow the list, yet it still takes part
    // when CommonPropertyValue compares the values.
    if (set == nullptr) continue;
    const TObjectProperties props = set->GetObjectProperties();
    if (common == TObjectProperties()) {
      common = props;
      continue;
    }
    // Removes from the running set whatever this object does not offer, so a property such as the
    // caption drops out once an object without it is met.
    for (int32_t i = 0; i < ObjectPropertyCount; ++i)
      if (!props.Contains(static_cast<P>(i))) common.Exclude(static_cast<P>(i));
  }
  // This count can differ from the size of the list above, which leaves out group blocks. The
  // tests for "one" and "several" below go by this count.
  info.SelectedCount = diagram.SelectedCount(TSelectionKind::skOutsideGroups);
  // A name belongs to a single object, so it is not offered for several at once, even though they
  // all have one.
  if (info.SelectedCount > 1) common.Exclude(P::_opName);
  for (int32_t i = 0; i < ObjectPropertyCount; ++i) {
    // Walking the enum by number puts the entries in declaration order, whatever order the objects
    // were selected in.
    const auto p = static_cast<P>(i);
    if (common.Contains(p))
      info.Properties.push_back(std::string(ObjectPropertyValueName(p)) + "=" + CommonPropertyValue(diagram, p));
  }
  if (info.SelectedCount == 1) {
    // A group block is preferred over the first selected entry, so a selected group is represented
    // by the block itself and not by one of its members. With zero or several objects selected,
    // Control is not assigned here.
    TDiagramControl* group = nullptr;
    for (int32_t i = 0; i < diagram.SelectedCount() && group == nullptr; ++i)
      if (IsGroup(diagram.Selecteds(i))) group = diagram.Selecteds(i);
    info.Control = group != nullptr ? group : diagram.Selecteds(0);
  }
  // With nothing selected, the name remembered earlier is left as it was.
  if (diagram.SelectedCount() > 0) {
    // A member of a selected group stands for its group: reopened, the group is selected again.
    TDiagramControl* first = diagram.Selecteds(0);
    while (first->InSelectedGroup()) first = first->Group();
    // The climb has finished by now, so with nested selected groups the stored name is that of the
    // outermost one reached. Diagrams of another class have no such field and are passed over.
    if (auto* screen = dynamic_cast<TQnDiagram*>(&diagram)) screen->LastSelControl = first->GetName();
  }
  return info;
}

}  // namespace vel::designer
