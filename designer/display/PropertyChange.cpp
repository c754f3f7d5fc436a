/*
 * Turns one edited inspector row into writes on the selected objects. PropertyOfItem maps captions
 * to an identifier, UndoPointName tells whether the edit is recorded and under which name, and
 * ApplyPropertyChange passes the typed text to the property writers for each selected object that
 * carries the property. The item works in both directions: it brings the typed text and leaves
 * with the text to show. Repainting and the undo point come last, and only if at least one object
 * took the value.
 */
#include "designer/display/PropertyChange.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/display/PropertyWriters.h"
#include "designer/properties/InspectorProperties.h"
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

// PropertyOfItem cuts the first two letters off these captions to get the event's suffix, so a
// caption added here must begin with "On".
constexpr std::array<std::string_view, 11> EventGroups{
    "OnUp",      "OnDown",       "OnClick",     "OnPress",  "OnTagChange", "OnSwipeLeft",
    "OnSwipeUp", "OnSwipeRight", "OnSwipeDown", "OnZoomIn", "OnZoomOut"};

bool IsEventGroup(std::string_view caption) {
  return std::find(EventGroups.begin(), EventGroups.end(), caption) != EventGroups.end();
}

std::optional<P> Named(std::string_view name) {
  return ObjectPropertyFromName(name);
}

// Rows inside a group need their own table because captions such as "Width", "Color" and "Size"
// also occur outside it with another meaning. An unknown caption gives nullopt, and the edit is
// then ignored.
std::optional<P> InGroup(std::string_view caption,
                         std::initializer_list<std::pair<std::string_view, P>> rows) {
  for (const auto& [row, p] : rows)
    if (row == caption) return p;
  return std::nullopt;
}

// Being listed here is what lets ApplyPropertyChange go on: a property without a name here, and
// outside the sound to tone run, gets an empty undo name and is not written. Several properties
// may share a name, as _opValue and _opNumberValue do.
const std::vector<std::pair<P, std::string_view>>& UndoNames() {
  static const std::vector<std::pair<P, std::string_view>> names{
      {P::_opName, "name"},
      {P::_opLeft, "Left"},
      {P::_opTop, "Top"},
      {P::_opRadius, "radius"},
      {P::_opWidth, "Width"},
      {P::_opHeight, "Height"},
      {P::_opCornerRadius, "corner radius"},
      {P::_opCaption, "caption"},
      {P::_opAutoSize, "autosize"},
      {P::_opState, "size"},
      {P::_opStateOffCaption, "state off caption"},
      {P::_opStateOnCaption, "state on caption"},
      {P::_opValue, "value"},
      {P::_opNumberValue, "value"},
      {P::_opSigned, "signed"},
      {P::_opLength, "length"},
      {P::_opTextAlign, "text align"},
      {P::_opTextAlignEve, "text align"},
      {P::_opTextAlignCheckRadio, "text align"},
      {P::_opTextAlignVertical, "text align vertical"},
      {P::_opVerticalText, "text vert text"},
      {P::_opMaxLength, "MaxLEngth"},
      {P::_opFontType, "FontType"},
      {P::_opFontName, "FontName"},
      {P::_opFontSize, "FontSize"},
      {P::_opFontColor, "FontColor"},
      {P::_opFontStartChar, "StartChar"},
      {P::_opFontEndChar, "EndChar"},
      {P::_opFontStyle, "FontStyle"},
      {P::_opPenWidth, "PenWidth"},
      {P::_opPenColor, "PenColor"},
      {P::_opVisible, "Visible"},
      {P::_opActive, "Active"},
      {P::_opOpacity, "Opacity"},
      {P::_opRotationAngle, "RotAngle"},
      {P::_opScaleX, "ScaleX"},
      {P::_opScaleY, "ScaleY"},
      {P::_opRotationCenterLeft, "RotCentLeft"},
      {P::_opRotationCenterTop, "RotCentTop"},
      {P::_opBlendColor, "BlendColor"},
      {P::_opTransparent, "Transparent"},
      {P::_opGradient, "Gradient"},
      {P::_opGradientEnabled, "gradient enabled"},
      {P::_opColor, "Control Color"},
      {P::_opColorTo, "ColorTo"},
      {P::_opGradientDirection, "GradDirection"},
      {P::_opGradientStartColor, "GradStartColor"},
      {P::_opGradientEndColor, "GradEndColor"},
      {P::_opPressColorEnabled, "PressColorEnabled"},
      {P::_opPressColor, "PressColor"},
      {P::_opPressColorTo, "PressColorTo"},
      {P::_opBackColor, "BackColor"},
      {P::_opThumbColor, "ThumbColor"},
      {P::_opOnUp, "OnUp"},
      {P::_opOnDown, "OnDown"},
      {P::_opOnClick, "OnClick"},
      {P::_opOnPress, "OnPress"},
      {P::_opFirstLeft, "FirstLeft"},
      {P::_opFirstTop, "FirstTop"},
      {P::_opSecondLeft, "SecondLeft"},
      {P::_opSecondTop, "SecondTop"},
      {P::_opPicturePath, "PicturePath"},
      {P::_opPictureName, "PictureName"},
      {P::_opPictureRatio, "PictureRatio"},
      {P::_opStatic, "Static"},
      {P::_opChecked, "Checked"},
      {P::_opPosition, "position"},
      {P::_opMinPos, "MinPos"},
      {P::_opMaxPos, "MaxPos"},
      {P::_opSmooth, "Smooth"},
      {P::_opShowPercent, "ShowPercent"},
      {P::_opShowPosition, "ShowPos"},
      {P::_opRounded, "Rounded"},
      {P::_opSpinnerStyle, "SpinnerStyle"},
      {P::_opSpinnerScale, "SpinnerScale"},
      {P::_opHour, "Hour"},
      {P::_opMinute, "min"},
      {P::_opSecond, "sec"},
      {P::_opMajor, "maj"},
      {P::_opMinor, "minor"},
      {P::_opRange, "range"},
      {P::_opSize, "size"},
      {P::_opHourMinuteVisible, "HMVisible"},
      {P::_opSecondVisible, "SecVisible"},
      {P::_opTicksVisible, "TicksVisible"},
      {P::_opNoPTR, "NoPtr"},
      {P::_opFlat, "Flat"},
      {P::_opNoBG, "NoBG"},
      {P::_opTag, "Tag"},
      {P::_opEnabled, "Enabled"},
      {P::_opDrawColor, "DrawColor"},
      {P::_opColorFormat, "ColorFormat"},
      {P::_opClear, "Clear"}};
  return names;
}

}  // namespace

std::optional<TObjectProperty> PropertyOfItem(const TInspectorItem& item) {
  const std::string& g = item.Group;
  if (g == "Pen") return InGroup(item.Caption, {{"Width", P::_opPenWidth}, {"Color", P::_opPenColor}});
  if (g == "Font")
    return InGroup(item.Caption, {{"Name", P::_opFontName},
                                  {"Type", P::_opFontType},
                                  {"Size", P::_opFontSize},
                                  {"Color", P::_opFontColor},
                                  {"StartChar", P::_opFontStartChar},
                                  {"EndChar", P::_opFontEndChar},
                                  {"Style", P::_opFontStyle}});
  if (g == "Gradient")
    return InGroup(item.Caption, {{"Enabled", P::_opGradientEnabled},
                                  {"Direction", P::_opGradientDirection},
                                  {"StartColor", P::_opGradientStartColor},
                                  {"EndColor", P::_opGradientEndColor}});
  // Any caption other than "Enabled" in this group means the press colour itself.
  if (g == "Press Color") return item.Caption == "Enabled" ? P::_opPressColorEnabled : P::_opPressColor;
  if (IsEventGroup(g)) {
    // The group "OnUp" loses its "On", so its Sound row becomes "_opSoundUp". Any other row
    // directly in that group stands for the handler, "_opOnUp".
    if (item.Caption == "Sound") return Named("_opSound" + g.substr(2));
    return Named("_op" + g);
  }
  // One level deeper the event is the outer group: caption "Volume" in "Sound" in "OnUp" gives
  // "_opVolumeUp".
  if (g == "Sound" && IsEventGroup(item.OuterGroup))
    return Named("_op" + item.Caption + item.OuterGroup.substr(2));
  return Named("_op" + item.Caption);
}

std::string_view UndoPointName(TObjectProperty p) {
  for (const auto& [property, name] : UndoNames())
    if (property == p) return name;
  // The sixteen sound, volume, pitch and tone identifiers are consecutive and use their own
  // property name for the undo point.
  if (p >= P::_opSoundUp && p <= P::_opTonePress) return ObjectPropertyName(p);
  return {};
}

void ApplyPropertyChange(TQnScreen& screen, TScreenPager* pager, TInspectorItem& item) {
  const std::optional<P> p = PropertyOfItem(item);
  if (!p) return;
  TQnDiagram& d = *screen.QnDiagram();
  // The second half covers the screen events, which are the last identifiers of the enumeration;
  // an identifier added after them would count as a handler too.
  const bool handler = (*p >= P::_opOnUp && *p <= P::_opOnPress) || *p >= P::_opOnTagChange;
  // This marker only fills in a suggested name, made of the diagram's name and the property's
  // name. No object is written and no undo point is made.
  if (handler && item.Value == "NewScreenEvent!") {
    item.Value = d.GetName() + std::string(ObjectPropertyName(*p));
    return;
  }
  if (handler && item.Value == "NewEvent!") {
    if (d.SelectedCount() == 0) return;
    // The name comes from the first selected object, and the code then goes on to write it, so
    // with several objects selected they all get the same handler name.
    item.Value = d.Selecteds(0)->GetName() + std::string(ObjectPropertyName(*p));
  }
  const std::string_view undo = UndoPointName(*p);
  if (undo.empty()) return;
  // Checked before the loop, so a property with an undo name but no writer throws before any
  // object has changed.
  if (!HasPropertyWriter(*p))
    throw std::logic_error("No inspector writer for " + std::string(ObjectPropertyValueName(*p)));
  bool written = false;
  // Writers overwrite item.Value with what the object really took. The typed text is kept and put
  // back for each object, or one object's correction would reach the next: 5 raised to a minimum
  // width of 20 would arrive there as 20.
  const std::string typed = item.Value;
  TPropertyEdit edit{screen, pager, item};
  for (int32_t i = 0; i < d.SelectedCount(); ++i) {
    TDiagramControl& o = *d.Selecteds(i);
    if (!CarriesProperty(o, *p)) {
      // A row the object offers must reach it.
      auto* set = dynamic_cast<IQnPropertySet*>(&o);
      // An object that neither offers nor carries the property is skipped, which allows mixed
      // selections; one that offers a row it cannot store is a programming error and throws.
      if (set != nullptr && set->GetObjectProperties().Contains(*p))
        throw std::logic_error(o.ClassInfo().ClassName() + " offers " +
                               std::string(ObjectPropertyValueName(*p)) + " without its interface");
      continue;
    }
    item.Value = typed;
    // The call stands on the left of the || on purpose: the other way round, the first success
    // would keep later objects from being written.
    written = WriteProperty(o, *p, edit) || written;
  }
  if (!written) return;
  d.viewport()->update();
  const std::string last = d.UndoActionName();
  // Position edits that follow a "move" step, and size edits that follow a "resize" step, add no
  // undo point of their own. Two edits of Left in a row therefore add a second point unless the
  // latest step is named "move".
  const bool afterMove =
      (*p == P::_opLeft || *p == P::_opTop || *p == P::_opFirstLeft || *p == P::_opFirstTop) &&
      last == "move";
  const bool afterResize =
      (*p == P::_opRadius || *p == P::_opWidth || *p == P::_opHeight) && last == "resize";
  if (!afterMove && !afterResize) d.PushUndoStack(std::string(undo));
}

}  // namespace vel::designer
