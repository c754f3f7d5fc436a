#include "designer/display/PropertyChange.h"

#include <QTransform>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/DefaultFont.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/SettingsController.h"
#include "designer/display/InspectorRules.h"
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
#include "designer/properties/ObjectPropertyNames.h"
#include "designer/properties/OpacityProperty.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/RadiusProperty.h"
#include "designer/properties/ScaleProperties.h"
#include "designer/properties/StaticProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/properties/VerticalTextProperty.h"
#include "designer/properties/VisibleProperty.h"
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/DgrGradient.h"
#include "designer/widgets/WidgetTag.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

constexpr std::array<std::string_view, 11> EventGroups{
    "OnUp",      "OnDown",       "OnClick",     "OnPress",  "OnTagChange", "OnSwipeLeft",
    "OnSwipeUp", "OnSwipeRight", "OnSwipeDown", "OnZoomIn", "OnZoomOut"};

bool IsEventGroup(std::string_view caption) {
  return std::find(EventGroups.begin(), EventGroups.end(), caption) != EventGroups.end();
}

std::optional<P> Named(std::string_view name) {
  return ObjectPropertyFromName(name);
}

std::optional<P> InGroup(std::string_view caption,
                         std::initializer_list<std::pair<std::string_view, P>> rows) {
  for (const auto& [row, p] : rows)
    if (row == caption) return p;
  return std::nullopt;
}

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

std::optional<double> Number(const std::string& text) {
  const std::string t = Trim(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::string IntText(double value) {
  return std::to_string(static_cast<int64_t>(std::llround(value)));
}
bool BoolValue(const std::string& text) {
  return SameText(Trim(text), "True");
}

// The alignment a row shows by its name without the leading "_".
// The inspector shows an enumeration's value without its leading underscore and stores it with
// one: either form names the value.
std::string ShownName(const std::string& text) {
  std::string t = Trim(text);
  if (t.starts_with('_')) t.erase(0, 1);
  return t;
}

template <class E>
std::optional<E> NamedValue(const std::string& text,
                            std::initializer_list<std::pair<std::string_view, E>> names) {
  const std::string t = ShownName(text);
  for (const auto& [name, value] : names)
    if (name == t) return value;
  return std::nullopt;
}

std::string ClassNameOf(TDiagramControl& o) {
  return o.ClassInfo().ClassName();
}

// The screen's size in the direction of left (horizontal) or top, turned in portrait.
double ScreenLimit(TQnScreen& screen, bool horizontal) {
  const bool portrait = screen.QnDiagram()->Orientation() == 0;
  return horizontal != portrait ? screen.ScreenWidth() : screen.ScreenHeight();
}

// Writes the value to one object; false when the object lacks the property's interface. The
// item's value becomes what the object ends with.
class TPropertyWriter {
 public:
  TPropertyWriter(TQnScreen& screen, TScreenPager* pager, TInspectorItem& item, P p)
      : FScreen(screen), FPager(pager), FItem(item), FP(p) {}

  bool Write(TDiagramControl& o);

 private:
  bool WritePosition(TDiagramControl& o, bool horizontal);
  bool WriteSize(TDiagramControl& o, bool horizontal);
  bool WriteText(IQnTextProperty& t);
  bool WriteProgress(IQnProgressProperty& pr);
  bool WriteEvent(IQnEventProperties& e);
  bool WriteVerticalText(TDiagramControl& o, IQnVerticalTextProperty& vertical);
  bool WriteRotationCenter(TDiagramControl& o, IQnImageTransformProperty& transform);

  TQnScreen& FScreen;
  TScreenPager* FPager;
  TInspectorItem& FItem;
  P FP;
};

bool TPropertyWriter::WritePosition(TDiagramControl& o, bool horizontal) {
  std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const double value = LimitPosition(*v, ScreenLimit(FScreen, horizontal));
  const bool first = FP == P::_opFirstLeft || FP == P::_opFirstTop;
  if (auto* b = dynamic_cast<IQnBoundsProperty*>(&o); b != nullptr && !first) {
    horizontal ? b->SetLeft(value) : b->SetTop(value);
  } else if (auto* r = dynamic_cast<IQnRadiusProperty*>(&o); r != nullptr && !first) {
    horizontal ? r->SetLeft(value) : r->SetTop(value);
  } else if (auto* l = dynamic_cast<IQnLinePointsProperty*>(&o); l != nullptr && first) {
    horizontal ? l->SetFirstLeft(value) : l->SetFirstTop(value);
  } else {
    return false;
  }
  FItem.Value = IntText(value);
  return true;
}

bool TPropertyWriter::WriteSize(TDiagramControl& o, bool horizontal) {
  auto* b = dynamic_cast<IQnBoundsProperty*>(&o);
  std::optional<double> v = Number(FItem.Value);
  if (b == nullptr || !v) return false;
  double value = *v;
  if (auto* block = dynamic_cast<TCustomDiagramBlock*>(&o))
    value = std::max(value, horizontal ? block->MinWidth : block->MinHeight);
  horizontal ? b->SetWidth(value) : b->SetHeight(value);
  FItem.Value = IntText(horizontal ? b->GetWidth() : b->GetHeight());
  return true;
}

bool TPropertyWriter::WriteText(IQnTextProperty& t) {
  const std::optional<double> v = Number(FItem.Value);
  const TCharRange range{.Start = t.GetStartChar(),
                         .End = t.GetEndChar(),
                         .WindowsFont = !t.GetSystemFont(),
                         .EveSystemFont = IsEveProject() && t.GetFontName() == "Nouveau IBM"};
  switch (FP) {
    case P::_opCaption:
      t.SetCaption(FItem.Value);
      return true;
    case P::_opMaxLength:
      if (!v) return false;
      t.SetMaxLength(static_cast<int32_t>(*v));
      FItem.Value = std::to_string(t.GetMaxLength());
      return true;
    case P::_opFontName:
      t.SetFontName(FItem.Value);
      return true;
    case P::_opFontColor:
      t.SetFontColor(ColorFromTextOrWhite(FItem.Value));
      return true;
    case P::_opFontStyle:
      t.SetFontStyle(FontStyleFromText(FItem.Value));
      return true;
    case P::_opFontSize:
      if (!v) {
        FItem.Value = std::to_string(t.GetFontSize());
        return true;
      }
      if (static_cast<int32_t>(*v) != t.GetFontSize()) t.SetFontSize(std::max(1, static_cast<int32_t>(*v)));
      FItem.Value = std::to_string(t.GetFontSize());
      return true;
    case P::_opFontStartChar:
    case P::_opFontEndChar: {
      if (!v) return false;
      const bool start = FP == P::_opFontStartChar;
      const int32_t value = start ? StartCharRule(static_cast<int32_t>(*v), range)
                                  : EndCharRule(static_cast<int32_t>(*v), range);
      start ? t.SetStartChar(static_cast<uint8_t>(value)) : t.SetEndChar(static_cast<uint8_t>(value));
      FItem.Value = std::to_string(value);
      return true;
    }
    case P::_opTextAlignEve: {
      using enum TTextAlignment;
      const std::optional<TTextAlignment> align =
          NamedValue<TTextAlignment>(FItem.Value, {{"taNone", _taNone},
                                                   {"taCenter", _taCenter},
                                                   {"taCenterX", _taCenterX},
                                                   {"taCenterY", _taCenterY},
                                                   {"taRightX", _taRightX}});
      if (!align) return false;
      t.SetTextAlign(*align);
      return true;
    }
    case P::_opFontType:
      t.SetSystemFont(Trim(FItem.Value) == "SystemFont");
      if (auto* settings = ControlCenter().FindController<TSettingsController>())
        ApplyDefaultFont(dynamic_cast<IInterface*>(&t), settings->Model(), nullptr);
      return true;
    case P::_opTextAlign: {
      const std::string s = ShownName(FItem.Value);
      t.SetTextAlign(s == "taLeft"    ? TTextAlignment::_taLeft
                     : s == "taRight" ? TTextAlignment::_taRight
                                      : TTextAlignment::_taCenter);
      return true;
    }
    default:
      return false;
  }
}

bool TPropertyWriter::WriteProgress(IQnProgressProperty& pr) {
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const auto value = static_cast<int32_t>(*v);
  if (FP == P::_opMinPos) pr.SetMinPos(MinPosRule(value, pr.GetMaxPos()));
  if (FP == P::_opMaxPos) pr.SetMaxPos(MaxPosRule(value, pr.GetMinPos()));
  const int32_t position = FP == P::_opPosition ? value : pr.GetPosition();
  pr.SetPosition(PositionRule(position, pr.GetMinPos(), pr.GetMaxPos()));
  FItem.Value = std::to_string(FP == P::_opMinPos   ? pr.GetMinPos()
                               : FP == P::_opMaxPos ? pr.GetMaxPos()
                                                    : pr.GetPosition());
  return true;
}

bool TPropertyWriter::WriteVerticalText(TDiagramControl& o, IQnVerticalTextProperty& vertical) {
  const bool on = BoolValue(FItem.Value);
  if (on == vertical.GetVerticalText()) return false;
  auto* set = dynamic_cast<IQnPropertySet*>(&o);
  const TObjectProperties rows = set != nullptr ? set->GetObjectProperties() : TObjectProperties{};
  if (on) {
    if (auto* t = dynamic_cast<IQnTextProperty*>(&o); t != nullptr && rows.Contains(P::_opTextAlign))
      t->SetTextAlign(TTextAlignment::_taCenter);
  } else if (rows.Contains(P::_opTextAlignVertical)) {
    vertical.SetTextAlignVertical(TTextAlignmentVertical::_tavMiddle);
  }
  vertical.SetVerticalText(on);
  return true;
}

bool TPropertyWriter::WriteRotationCenter(TDiagramControl& o, IQnImageTransformProperty& transform) {
  auto* block = dynamic_cast<TCustomDiagramBlock*>(&o);
  const std::optional<double> v = Number(FItem.Value);
  if (block == nullptr || !v) return false;
  const bool left = FP == P::_opRotationCenterLeft;
  const auto value = static_cast<int32_t>(std::llround(*v));
  left ? transform.SetRotationCenterLeft(value) : transform.SetRotationCenterTop(value);
  // Outside the controller's coordinate range the centre goes back to the middle of the block.
  const QRectF bounds = block->BoundsRect();
  const QPointF c = bounds.center();
  const QRectF covered =
      QTransform().translate(c.x(), c.y()).rotate(block->Angle).translate(-c.x(), -c.y()).mapRect(bounds);
  const double edge = left ? covered.left() : covered.top();
  if (edge < -1024 || edge > 1023) {
    transform.SetRotationCenterLeft(static_cast<int32_t>(std::nearbyint(c.x())));
    transform.SetRotationCenterTop(static_cast<int32_t>(std::nearbyint(c.y())));
  }
  FItem.Value = std::to_string(left ? transform.GetRotationCenterLeft() : transform.GetRotationCenterTop());
  return true;
}

bool TPropertyWriter::WriteEvent(IQnEventProperties& e) {
  const std::string name = FItem.Value.substr(0, 255);
  switch (FP) {
    case P::_opOnUp:
      e.SetOnUp(name);
      break;
    case P::_opOnDown:
      e.SetOnDown(name);
      break;
    case P::_opOnClick:
      e.SetOnClick(name);
      break;
    case P::_opOnPress:
      e.SetOnPress(name);
      break;
    case P::_opActive:
      e.SetActive(BoolValue(FItem.Value));
      break;
    default:
      return false;
  }
  return true;
}

bool TPropertyWriter::Write(TDiagramControl& o) {
  auto* brush = dynamic_cast<IQnBrushProperty*>(&o);
  auto* pen = dynamic_cast<IQnPenProperty*>(&o);
  const std::optional<double> v = Number(FItem.Value);
  switch (FP) {
    case P::_opName: {
      std::string name = MakeObjectName(FItem.Value, IsEveProject());
      if (name != o.GetName()) {
        if (FPager != nullptr) name = FPager->UniqueName(name, false);
        std::vector<std::string>& names = FScreen.QnDiagram()->DControlNames;
        std::replace(names.begin(), names.end(), o.GetName(), name);
        o.SetName(name);
        ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&names));
        const auto at = std::find(names.begin(), names.end(), name);
        ControlCenter().SendIntegerCommand(cmdSetComponentsCBItemIndex,
                                           static_cast<int32_t>(at - names.begin()));
      }
      FItem.Value = o.GetName();
      return true;
    }
    case P::_opLeft:
    case P::_opFirstLeft:
      return WritePosition(o, true);
    case P::_opTop:
    case P::_opFirstTop:
      return WritePosition(o, false);
    case P::_opWidth:
      return WriteSize(o, true);
    case P::_opHeight:
      return WriteSize(o, false);
    case P::_opRadius: {
      auto* r = dynamic_cast<IQnRadiusProperty*>(&o);
      if (r == nullptr || !v || *v <= 0) return false;
      const double limit = std::round(std::min(FScreen.ScreenWidth(), FScreen.ScreenHeight()) / 2.0);
      r->SetRadius(std::min(*v, limit));
      if (pen != nullptr && pen->GetPenWidth() >= 2 * r->GetRadius())
        pen->SetPenWidth(static_cast<int32_t>(std::round(2 * r->GetRadius())) - 1);
      FItem.Value = IntText(r->GetRadius());
      return true;
    }
    case P::_opCornerRadius: {
      auto* c = dynamic_cast<IQnCornerRadiusProperty*>(&o);
      auto* b = dynamic_cast<IQnBoundsProperty*>(&o);
      if (c == nullptr || b == nullptr || !v) return false;
      if (CornerRadiusFits(static_cast<int32_t>(*v), b->GetWidth(), b->GetHeight()))
        c->SetCornerRadius(static_cast<int32_t>(*v));
      FItem.Value = std::to_string(c->GetCornerRadius());
      return true;
    }
    case P::_opSecondLeft:
    case P::_opSecondTop: {
      auto* l = dynamic_cast<IQnLinePointsProperty*>(&o);
      if (l == nullptr || !v) return false;
      FP == P::_opSecondLeft ? l->SetSecondLeft(*v) : l->SetSecondTop(*v);
      return true;
    }
    case P::_opPenWidth: {
      if (pen == nullptr || !v) return false;
      int32_t width = static_cast<int32_t>(*v);
      auto* b = dynamic_cast<IQnBoundsProperty*>(&o);
      if (b != nullptr && ClassNameOf(o) == "TDgrEveSketch") {
        // The sketch's outline takes at most half its smaller side.
        width = std::min(width,
                         static_cast<int32_t>(std::nearbyint(std::min(b->GetWidth(), b->GetHeight()) / 2)));
      } else if (b != nullptr && width >= b->GetWidth()) {
        width = static_cast<int32_t>(std::round(b->GetWidth())) - 1;
      }
      pen->SetPenWidth(width);
      FItem.Value = std::to_string(pen->GetPenWidth());
      return true;
    }
    case P::_opPenColor:
      if (pen == nullptr) return false;
      pen->SetPenColor(ColorFromTextOrWhite(FItem.Value));
      return true;
    case P::_opTransparent:
    case P::_opGradientEnabled:
    case P::_opPressColorEnabled:
      if (brush == nullptr) return false;
      if (FP == P::_opTransparent) brush->SetTransparent(BoolValue(FItem.Value));
      if (FP == P::_opGradientEnabled) brush->SetGradientEnabled(BoolValue(FItem.Value));
      if (FP == P::_opPressColorEnabled) brush->SetPressColorEnabled(BoolValue(FItem.Value));
      return true;
    case P::_opColor:
    case P::_opColorTo:
    case P::_opPressColor:
    case P::_opPressColorTo:
    case P::_opGradientStartColor:
    case P::_opGradientEndColor: {
      if (brush == nullptr) return false;
      const TColor color = ColorFromTextOrWhite(FItem.Value);
      if (FP == P::_opColor) brush->SetColor(color);
      if (FP == P::_opColorTo) brush->SetColorTo(color);
      if (FP == P::_opPressColor) brush->SetPressColor(color);
      if (FP == P::_opPressColorTo) brush->SetPressColorTo(color);
      if (FP == P::_opGradientStartColor) brush->SetGradientStartColor(color);
      if (FP == P::_opGradientEndColor) brush->SetGradientEndColor(color);
      return true;
    }
    case P::_opVisible:
      if (auto* vis = dynamic_cast<IQnVisibleProperty*>(&o))
        return vis->SetVisible(BoolValue(FItem.Value)), true;
      return false;
    case P::_opOpacity:
      if (auto* op = dynamic_cast<IQnOpacityProperty*>(&o); op != nullptr && v)
        return op->SetOpacity(static_cast<int32_t>(*v)), true;
      return false;
    case P::_opStatic:
      if (auto* s = dynamic_cast<IQnStaticProperty*>(&o)) return s->SetStatic(BoolValue(FItem.Value)), true;
      return false;
    case P::_opChecked:
      if (auto* c = dynamic_cast<IQnCheckedProperty*>(&o)) return c->SetChecked(BoolValue(FItem.Value)), true;
      return false;
    case P::_opTag:
      if (int32_t* tag = WidgetTag(o); tag != nullptr && v) return *tag = static_cast<int32_t>(*v), true;
      return false;
    case P::_opValue:
    case P::_opNumberValue: {
      auto* val = dynamic_cast<IQnValueProperty*>(&o);
      if (val == nullptr || !v) return false;
      double value = *v;
      const std::string cls = ClassNameOf(o);
      if (cls == "TDgrEveDial")
        value = std::min(value, EveDialMax);
      else if (cls == "TDgrEveNumber")
        value = std::min(value, EveUnsignedNumberMax);
      else if (auto* range = dynamic_cast<IQnRangeProperty*>(&o))
        value = std::min<double>(value, range->GetRange());
      if (std::llround(value) != std::llround(val->GetValue())) val->SetValue(value);
      FItem.Value = IntText(val->GetValue());
      return true;
    }
    case P::_opRange: {
      auto* range = dynamic_cast<IQnRangeProperty*>(&o);
      if (range == nullptr || !v) return false;
      range->SetRange(static_cast<uint16_t>(RangeRule(static_cast<int32_t>(*v))));
      if (auto* val = dynamic_cast<IQnValueProperty*>(&o);
          val != nullptr && val->GetValue() > range->GetRange())
        val->SetValue(range->GetRange());
      if (auto* size = dynamic_cast<IQnSizeProperty*>(&o);
          size != nullptr && size->GetSize() >= range->GetRange())
        size->SetSize(static_cast<uint16_t>(std::max(1, range->GetRange() - 1)));
      FItem.Value = std::to_string(range->GetRange());
      return true;
    }
    case P::_opSize: {
      auto* size = dynamic_cast<IQnSizeProperty*>(&o);
      auto* range = dynamic_cast<IQnRangeProperty*>(&o);
      if (size == nullptr || range == nullptr || !v) return false;
      size->SetSize(
          static_cast<uint16_t>(SizeRule(static_cast<int32_t>(*v), range->GetRange(), size->GetSize())));
      FItem.Value = std::to_string(size->GetSize());
      return true;
    }
    case P::_opPosition:
    case P::_opMinPos:
    case P::_opMaxPos:
      if (auto* pr = dynamic_cast<IQnProgressProperty*>(&o)) return WriteProgress(*pr);
      return false;
    case P::_opEnabled: {
      auto* en = dynamic_cast<IQnEnabledProperty*>(&o);
      if (en == nullptr) return false;
      en->SetEnabled(BoolValue(FItem.Value));
      if (en->GetEnabled()) {
        // One animation a screen: the spinner, sketch and screen saver exclude each other.
        TQnDiagram& d = *FScreen.QnDiagram();
        for (int32_t i = 0; i < d.ObjectCount(); ++i)
          if (auto* other = dynamic_cast<IQnEnabledProperty*>(d.Object(i)); other != nullptr && other != en)
            other->SetEnabled(false);
      }
      return true;
    }
    case P::_opAutoSize: {
      auto* autoSize = dynamic_cast<IQnAutoSizeProperty*>(&o);
      if (autoSize == nullptr) return false;
      autoSize->SetAutoSize(BoolValue(FItem.Value));
      ControlCenter().SendObjectCommand(cmdUpdateWidthItem, TObjParam(&o));
      return true;
    }
    case P::_opVerticalText:
      if (auto* vertical = dynamic_cast<IQnVerticalTextProperty*>(&o)) return WriteVerticalText(o, *vertical);
      return false;
    case P::_opTextAlignVertical: {
      using enum TTextAlignmentVertical;
      auto* vertical = dynamic_cast<IQnVerticalTextProperty*>(&o);
      const std::optional<TTextAlignmentVertical> align = NamedValue<TTextAlignmentVertical>(
          FItem.Value, {{"tavTop", _tavTop}, {"tavMiddle", _tavMiddle}, {"tavBottom", _tavBottom}});
      if (vertical == nullptr || !align) return false;
      vertical->SetTextAlignVertical(*align);
      return true;
    }
    case P::_opGradient:
    case P::_opGradientDirection: {
      const std::optional<TGradientKind> kind = GradientKindFromName(Trim(FItem.Value));
      if (brush == nullptr || !kind) return false;
      if (FP == P::_opGradient) brush->SetGradientEnabled(*kind != TGradientKind::grNone);
      brush->SetGradientDirection(*kind);
      return true;
    }
    case P::_opRotationCenterLeft:
    case P::_opRotationCenterTop:
      if (auto* transform = dynamic_cast<IQnImageTransformProperty*>(&o))
        return WriteRotationCenter(o, *transform);
      return false;
    case P::_opRotationAngle:
    case P::_opScaleX:
    case P::_opScaleY: {
      auto* transform = dynamic_cast<IQnImageTransformProperty*>(&o);
      if (transform == nullptr || !v) return false;
      if (FP == P::_opRotationAngle) transform->SetAngle(static_cast<int32_t>(std::llround(*v)));
      if (FP == P::_opScaleX) transform->SetScaleX(*v);
      if (FP == P::_opScaleY) transform->SetScaleY(*v);
      return true;
    }
    case P::_opBlendColor:
      if (auto* blend = dynamic_cast<IQnBlendColorProperty*>(&o))
        return blend->SetBlendColor(ColorFromTextOrWhite(FItem.Value)), true;
      return false;
    default:
      break;
  }
  if (auto* t = dynamic_cast<IQnTextProperty*>(&o)) {
    if (WriteText(*t)) return true;
  }
  if (auto* e = dynamic_cast<IQnEventProperties*>(&o)) return WriteEvent(*e);
  return false;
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
  if (g == "Press Color") return item.Caption == "Enabled" ? P::_opPressColorEnabled : P::_opPressColor;
  if (IsEventGroup(g)) {
    if (item.Caption == "Sound") return Named("_opSound" + g.substr(2));
    return Named("_op" + g);
  }
  if (g == "Sound" && IsEventGroup(item.OuterGroup))
    return Named("_op" + item.Caption + item.OuterGroup.substr(2));
  return Named("_op" + item.Caption);
}

std::string_view UndoPointName(TObjectProperty p) {
  for (const auto& [property, name] : UndoNames())
    if (property == p) return name;
  if (p >= P::_opSoundUp && p <= P::_opTonePress) return ObjectPropertyName(p);
  return {};
}

void ApplyPropertyChange(TQnScreen& screen, TScreenPager* pager, TInspectorItem& item) {
  const std::optional<P> p = PropertyOfItem(item);
  if (!p) return;
  TQnDiagram& d = *screen.QnDiagram();
  const bool handler = (*p >= P::_opOnUp && *p <= P::_opOnPress) || *p >= P::_opOnTagChange;
  if (handler && item.Value == "NewScreenEvent!") {
    item.Value = d.GetName() + std::string(ObjectPropertyName(*p));
    return;
  }
  if (handler && item.Value == "NewEvent!") {
    if (d.SelectedCount() == 0) return;
    item.Value = d.Selecteds(0)->GetName() + std::string(ObjectPropertyName(*p));
  }
  const std::string_view undo = UndoPointName(*p);
  if (undo.empty()) return;
  bool written = false;
  const std::string typed = item.Value;
  for (int32_t i = 0; i < d.SelectedCount(); ++i) {
    item.Value = typed;
    TPropertyWriter writer(screen, pager, item, *p);
    written = writer.Write(*d.Selecteds(i)) || written;
  }
  if (!written) return;
  d.viewport()->update();
  const std::string last = d.UndoActionName();
  const bool afterMove =
      (*p == P::_opLeft || *p == P::_opTop || *p == P::_opFirstLeft || *p == P::_opFirstTop) &&
      last == "move";
  const bool afterResize =
      (*p == P::_opRadius || *p == P::_opWidth || *p == P::_opHeight) && last == "resize";
  if (!afterMove && !afterResize) d.PushUndoStack(std::string(undo));
}

}  // namespace vel::designer
