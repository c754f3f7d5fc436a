/*
 * Holds one writer for each inspector property and the table that finds it. The table is indexed
 * by the property identifier and pairs a test for the interface an object needs with a TWriter
 * method; CarriesProperty runs the test and WriteProperty the method. A method parses the text in
 * the edit's item, limits the value against the object's other settings, calls the setter and
 * often puts the accepted value back as the text to show. It returns false when nothing was
 * written. Callers must ask CarriesProperty first, since the methods cast without checking again.
 */
#include "designer/display/PropertyWriters.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "designer/canvas/Diagram.h"
#include "designer/commands/CommandNames.h"
#include "designer/commands/Controller.h"
#include "designer/core/DefaultFont.h"
#include "designer/core/DiagramUtils.h"
#include "designer/core/SettingsController.h"
#include "designer/display/InspectorRules.h"
#include "designer/display/PropertyChange.h"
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
#include "designer/properties/ObjectPropertyNames.h"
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
#include "designer/screens/QnScreen.h"
#include "designer/screens/ScreenPager.h"
#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/DgrGradient.h"
#include "designer/widgets/WidgetTag.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

using P = TObjectProperty;

// The whole trimmed text must be a number: "12.5" is accepted, while "12px", "+5" and empty text
// give nullopt. std::from_chars ignores the locale, so the decimal sign is a point on any host.
std::optional<double> Number(const std::string& text) {
  const std::string t = Trim(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::string IntText(double value) {
  // Halves round away from zero: 12.5 shows as "13" and -2.5 as "-3".
  return std::to_string(static_cast<int64_t>(std::llround(value)));
}

// There is no error case: text that does not match "True", empty text included, counts as false.
bool BoolValue(const std::string& text) {
  return SameText(Trim(text), "True");
}

// The inspector shows an enumeration's value without its leading underscore and stores it with
// one: either form names the value.
std::string ShownName(const std::string& text) {
  std::string t = Trim(text);
  if (t.starts_with('_')) t.erase(0, 1);
  return t;
}

// The comparison is exact, letter case included. Text that matches no name gives nullopt, on which
// the callers return false and leave the object as it was.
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
  // For a screen of 320 by 240, landscape gives 320 for left and 240 for top; portrait swaps them
  // to 240 and 320.
  return horizontal != portrait ? screen.ScreenWidth() : screen.ScreenHeight();
}

// The four events in the order of the property identifiers: up, down, click, press.
int EventIndex(P p, P first) {
  // Works only while the identifiers of a family stay consecutive. Event() uses it for 0..3 and
  // Sound() for 0..15.
  return static_cast<int>(p) - static_cast<int>(first);
}

// Writes one property of one object that carries its interface.
class TWriter {
 public:
  // Keeps references only, so a writer must not outlive the object or the edit; WriteProperty
  // builds a new one for each call.
  TWriter(TDiagramControl& o, P p, TPropertyEdit& edit) : O(o), FP(p), FEdit(edit), FItem(edit.Item) {}

  bool Name();
  bool Position();
  bool Size();
  bool Radius();
  bool CornerRadius();
  bool SecondPoint();
  bool Text();
  bool VerticalText();
  bool TextAlignVertical();
  bool PenWidth();
  bool PenColor();
  bool Brush();
  bool BrushColor();
  bool Gradient();
  bool Value();
  bool Range();
  bool ScrollSize();
  bool Progress();
  bool ProgressFlag();
  bool Rounded();
  bool Enabled();
  bool AutoSize();
  bool State();
  bool NumberFormat();
  bool Time();
  bool Ticks();
  bool Spinner();
  bool ColorFormat();
  bool Tag();
  bool Opacity();
  bool Transform();
  bool RotationCenter();
  bool PictureName();
  bool PictureRatio();
  bool Event();
  bool Sound();
  // The interface and its setter are template arguments, so a plain yes/no property needs just a
  // table entry and no method of its own. Color below does the same for colours.
  template <class I, void (I::*Set)(bool)>
  bool Flag() {
    (dynamic_cast<I&>(O).*Set)(BoolValue(FItem.Value));
    return true;
  }
  template <class I, void (I::*Set)(TColor)>
  bool Color() {
    (dynamic_cast<I&>(O).*Set)(ColorFromTextOrWhite(FItem.Value));
    return true;
  }

 private:
  template <class I>
  I& As() {
    // A reference cast throws std::bad_cast if the object lacks the interface. The table's Has
    // test is what keeps this from happening.
    return dynamic_cast<I&>(O);
  }
  bool Horizontal() const {
    // Everything not listed counts as vertical, so a new horizontal property that uses Position,
    // Size or SecondPoint must be added here.
    return FP == P::_opLeft || FP == P::_opFirstLeft || FP == P::_opWidth || FP == P::_opSecondLeft;
  }

  TDiagramControl& O;
  P FP;
  TPropertyEdit& FEdit;
  // Brings the typed text in and takes the text to show out; it is the same item that FEdit refers
  // to.
  TInspectorItem& FItem;
};

// The typed text first becomes a legal object name and then, if there is a pager, one that is
// unique over the screens. Typing the present name skips the renaming and its commands.
bool TWriter::Name() {
  std::string name = MakeObjectName(FItem.Value, IsEveProject());
  if (name != O.GetName()) {
    if (FEdit.Pager != nullptr) name = FEdit.Pager->UniqueName(name, false);
    std::vector<std::string>& names = FEdit.Screen.QnDiagram()->DControlNames;
    // Has to run before SetName, because the old name is still needed to find the entry in the
    // diagram's list.
    std::replace(names.begin(), names.end(), O.GetName(), name);
    O.SetName(name);
    // The renamed list is sent before the index that points into it.
    ControlCenter().SendObjectCommand(cmdGetInspectorComponentsComboList, TObjParam(&names));
    const auto at = std::find(names.begin(), names.end(), name);
    ControlCenter().SendIntegerCommand(cmdSetComponentsCBItemIndex, static_cast<int32_t>(at - names.begin()));
  }
  // Shows the name the object ended up with, which may differ from the typed one.
  FItem.Value = O.GetName();
  return true;
}

bool TWriter::Position() {
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const bool horizontal = Horizontal();
  const double value = LimitPosition(*v, ScreenLimit(FEdit.Screen, horizontal));
  // The property decides for line points. For Left and Top the bounds interface is tried before
  // the radius one, so an object with both is placed by its bounds.
  if (FP == P::_opFirstLeft || FP == P::_opFirstTop) {
    auto& l = As<IQnLinePointsProperty>();
    horizontal ? l.SetFirstLeft(value) : l.SetFirstTop(value);
  } else if (auto* b = dynamic_cast<IQnBoundsProperty*>(&O)) {
    horizontal ? b->SetLeft(value) : b->SetTop(value);
  } else {
    auto& r = As<IQnRadiusProperty>();
    horizontal ? r.SetLeft(value) : r.SetTop(value);
  }
  // The setter received the unrounded number; only the shown text is rounded.
  FItem.Value = IntText(value);
  return true;
}

bool TWriter::Size() {
  auto& b = As<IQnBoundsProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const bool horizontal = Horizontal();
  double value = *v;
  // Blocks do not shrink below their own minimum: with a MinWidth of 20, a typed 5 becomes 20.
  // Other objects with bounds get the number as typed.
  if (auto* block = dynamic_cast<TCustomDiagramBlock*>(&O))
    value = std::max(value, horizontal ? block->MinWidth : block->MinHeight);
  horizontal ? b.SetWidth(value) : b.SetHeight(value);
  // Read back from the object, so the row shows what the setter kept.
  FItem.Value = IntText(horizontal ? b.GetWidth() : b.GetHeight());
  return true;
}

bool TWriter::Radius() {
  auto& r = As<IQnRadiusProperty>();
  const std::optional<double> v = Number(FItem.Value);
  // Zero and negative radii are refused, and the object and the shown text stay as they are.
  if (!v || *v <= 0) return false;
  // The largest radius is half the screen's smaller side, so orientation does not matter: 320 by
  // 240 gives 120.
  const double limit = std::round(std::min(FEdit.Screen.ScreenWidth(), FEdit.Screen.ScreenHeight()) / 2.0);
  r.SetRadius(std::min(*v, limit));
  // The outline must stay thinner than the diameter. A radius of 5 with a pen of 12 brings the pen
  // down to 9, that is 2 * 5 - 1.
  if (auto* pen = dynamic_cast<IQnPenProperty*>(&O);
      pen != nullptr && pen->GetPenWidth() >= 2 * r.GetRadius())
    pen->SetPenWidth(static_cast<int32_t>(std::round(2 * r.GetRadius())) - 1);
  FItem.Value = IntText(r.GetRadius());
  return true;
}

bool TWriter::CornerRadius() {
  auto& c = As<IQnCornerRadiusProperty>();
  auto* b = dynamic_cast<IQnBoundsProperty*>(&O);
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // In a box of 40 by 20 a radius of 8 needs 18 and fits within 19, but 9 needs 20 and does not. A
  // radius that does not fit leaves the old one, which is then shown again; the method still
  // reports success. Objects without bounds are not checked.
  if (b == nullptr || CornerRadiusFits(static_cast<int32_t>(*v), b->GetWidth(), b->GetHeight()))
    c.SetCornerRadius(static_cast<int32_t>(*v));
  FItem.Value = std::to_string(c.GetCornerRadius());
  return true;
}

// The second end of a line takes the number as typed, without LimitPosition, and the shown text is
// left alone.
bool TWriter::SecondPoint() {
  auto& l = As<IQnLinePointsProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  Horizontal() ? l.SetSecondLeft(*v) : l.SetSecondTop(*v);
  return true;
}

bool TWriter::Text() {
  auto& t = As<IQnTextProperty>();
  // Parsed once for all cases; it is empty for captions, names and colours, so only the numeric
  // cases may use it, and each of them tests it first.
  const std::optional<double> v = Number(FItem.Value);
  // A snapshot taken before any change, since the character rules judge the new value against the
  // range in force now.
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
      // The setter runs only if the whole number differs, and sizes below 1 become 1. Text that is
      // no number changes nothing, but the current size is shown again and the edit counts as
      // written.
      if (v && static_cast<int32_t>(*v) != t.GetFontSize())
        t.SetFontSize(std::max(1, static_cast<int32_t>(*v)));
      FItem.Value = std::to_string(t.GetFontSize());
      return true;
    case P::_opFontStartChar:
    case P::_opFontEndChar: {
      if (!v) return false;
      const bool start = FP == P::_opFontStartChar;
      // For a host font with the range 32..255, a typed start of 0 becomes 2, and 300 falls back
      // to 32.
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
      // Any text other than "SystemFont" selects a font of the host.
      t.SetSystemFont(Trim(FItem.Value) == "SystemFont");
      // Without a settings controller only the flag changes and no default font is applied.
      if (auto* settings = ControlCenter().FindController<TSettingsController>())
        ApplyDefaultFont(dynamic_cast<IInterface*>(&t), settings->Model(), nullptr);
      return true;
    default: {  // the horizontal alignment of buttons, labels, check boxes and radio buttons
      // Text that names neither left nor right, "taCenter" included, means centred.
      const std::string s = ShownName(FItem.Value);
      t.SetTextAlign(s == "taLeft"    ? TTextAlignment::_taLeft
                     : s == "taRight" ? TTextAlignment::_taRight
                                      : TTextAlignment::_taCenter);
      return true;
    }
  }
}

bool TWriter::VerticalText() {
  auto& vertical = As<IQnVerticalTextProperty>();
  const bool on = BoolValue(FItem.Value);
  // An unchanged flag returns false, so it causes neither a repaint nor an undo point on its own.
  if (on == vertical.GetVerticalText()) return false;
  auto* set = dynamic_cast<IQnPropertySet*>(&O);
  // An object without a property set gets an empty one, and then neither alignment below is
  // touched.
  const TObjectProperties rows = set != nullptr ? set->GetObjectProperties() : TObjectProperties{};
  // Switching resets one alignment: turning vertical text on centres it horizontally, turning it
  // off puts the vertical alignment back to the middle. Each happens only if the object offers
  // that row, so a hidden setting is not changed unnoticed.
  if (on) {
    if (auto* t = dynamic_cast<IQnTextProperty*>(&O); t != nullptr && rows.Contains(P::_opTextAlign))
      t->SetTextAlign(TTextAlignment::_taCenter);
  } else if (rows.Contains(P::_opTextAlignVertical)) {
    vertical.SetTextAlignVertical(TTextAlignmentVertical::_tavMiddle);
  }
  vertical.SetVerticalText(on);
  return true;
}

bool TWriter::TextAlignVertical() {
  using enum TTextAlignmentVertical;
  const std::optional<TTextAlignmentVertical> align = NamedValue<TTextAlignmentVertical>(
      FItem.Value, {{"tavTop", _tavTop}, {"tavMiddle", _tavMiddle}, {"tavBottom", _tavBottom}});
  if (!align) return false;
  As<IQnVerticalTextProperty>().SetTextAlignVertical(*align);
  return true;
}

bool TWriter::PenWidth() {
  auto& pen = As<IQnPenProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  int32_t width = static_cast<int32_t>(*v);
  auto* b = dynamic_cast<IQnBoundsProperty*>(&O);
  // The sketch has its own limit: at 60 by 40 the pen is at most 20.
  if (b != nullptr && ClassNameOf(O) == "TDgrEveSketch") {
    // The sketch's outline takes at most half its smaller side.
    width =
        std::min(width, static_cast<int32_t>(std::nearbyint(std::min(b->GetWidth(), b->GetHeight()) / 2)));
  } else if (b != nullptr && width >= b->GetWidth()) {
    // Other objects with bounds keep the pen below their width: at 40 wide, a pen of 40 or more
    // becomes 39. Objects without bounds, such as those with only a radius, are not limited here.
    width = static_cast<int32_t>(std::round(b->GetWidth())) - 1;
  }
  pen.SetPenWidth(width);
  FItem.Value = std::to_string(pen.GetPenWidth());
  return true;
}

bool TWriter::PenColor() {
  As<IQnPenProperty>().SetPenColor(ColorFromTextOrWhite(FItem.Value));
  return true;
}

// One method serves three flags; FP matches one of the tests, and the other setters are not
// called. BrushColor works the same way for six colours.
bool TWriter::Brush() {
  auto& brush = As<IQnBrushProperty>();
  const bool on = BoolValue(FItem.Value);
  if (FP == P::_opTransparent) brush.SetTransparent(on);
  if (FP == P::_opGradientEnabled) brush.SetGradientEnabled(on);
  if (FP == P::_opPressColorEnabled) brush.SetPressColorEnabled(on);
  return true;
}

bool TWriter::BrushColor() {
  auto& brush = As<IQnBrushProperty>();
  const TColor color = ColorFromTextOrWhite(FItem.Value);
  if (FP == P::_opColor) brush.SetColor(color);
  if (FP == P::_opColorTo) brush.SetColorTo(color);
  if (FP == P::_opPressColor) brush.SetPressColor(color);
  if (FP == P::_opPressColorTo) brush.SetPressColorTo(color);
  if (FP == P::_opGradientStartColor) brush.SetGradientStartColor(color);
  if (FP == P::_opGradientEndColor) brush.SetGradientEndColor(color);
  return true;
}

bool TWriter::Gradient() {
  auto& brush = As<IQnBrushProperty>();
  const std::optional<TGradientKind> kind = GradientKindFromName(Trim(FItem.Value));
  if (!kind) return false;
  // The Gradient row is one setting for two brush fields: grNone switches the gradient off and any
  // other kind switches it on. The Direction row changes the direction alone and leaves the
  // enabled flag as it is.
  if (FP == P::_opGradient) brush.SetGradientEnabled(*kind != TGradientKind::grNone);
  brush.SetGradientDirection(*kind);
  return true;
}

bool TWriter::Value() {
  auto& val = As<IQnValueProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  double value = *v;
  // The first match decides the upper limit: the dial's constant, then the signed or unsigned
  // number limit, then the object's own range. With a range of 100, a typed 150 becomes 100. No
  // lower limit is applied here.
  if (ClassNameOf(O) == "TDgrEveDial")
    value = std::min(value, EveDialMax);
  else if (auto* number = dynamic_cast<IQnNumberProperty*>(&O))
    value = std::min(value, number->GetSigned() ? EveSignedNumberMax : EveUnsignedNumberMax);
  else if (auto* range = dynamic_cast<IQnRangeProperty*>(&O))
    value = std::min<double>(value, range->GetRange());
  // Compared as whole numbers, so typing 12.3 while the value rounds to 12 does not call the
  // setter.
  if (std::llround(value) != std::llround(val.GetValue())) val.SetValue(value);
  FItem.Value = IntText(val.GetValue());
  return true;
}

bool TWriter::Range() {
  auto& range = As<IQnRangeProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // RangeRule returns 1..65535, so the cast to 16 bits loses nothing.
  range.SetRange(static_cast<uint16_t>(RangeRule(static_cast<int32_t>(*v))));
  // Value and size are judged against the new range, so this must follow SetRange. Lowering the
  // range to 50 with a value of 80 and a size of 60 gives a value of 50 and a size of 49.
  if (auto* val = dynamic_cast<IQnValueProperty*>(&O); val != nullptr && val->GetValue() > range.GetRange())
    val->SetValue(range.GetRange());
  // The size stays below the range, but a range of 1 leaves no such number; std::max then keeps
  // the size at 1 instead of 0.
  if (auto* size = dynamic_cast<IQnSizeProperty*>(&O); size != nullptr && size->GetSize() >= range.GetRange())
    size->SetSize(static_cast<uint16_t>(std::max(1, range.GetRange() - 1)));
  FItem.Value = std::to_string(range.GetRange());
  return true;
}

bool TWriter::ScrollSize() {
  auto& size = As<IQnSizeProperty>();
  auto* range = dynamic_cast<IQnRangeProperty*>(&O);
  const std::optional<double> v = Number(FItem.Value);
  // A size has no meaning without a range to compare it with, so such an object is left unchanged.
  if (range == nullptr || !v) return false;
  // With a range of 100 the sizes 1 to 99 are taken; others keep the current size, which is then
  // shown again.
  size.SetSize(static_cast<uint16_t>(SizeRule(static_cast<int32_t>(*v), range->GetRange(), size.GetSize())));
  FItem.Value = std::to_string(size.GetSize());
  return true;
}

bool TWriter::Progress() {
  auto& pr = As<IQnProgressProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const auto value = static_cast<int32_t>(*v);
  // The new bound is checked against the other bound first, so that minimum stays below maximum
  // when the position is tested. A minimum of 100 with a maximum of 100 becomes 0.
  if (FP == P::_opMinPos) pr.SetMinPos(MinPosRule(value, pr.GetMaxPos()));
  if (FP == P::_opMaxPos) pr.SetMaxPos(MaxPosRule(value, pr.GetMinPos()));
  const int32_t position = FP == P::_opPosition ? value : pr.GetPosition();
  // Runs after an edit of any of the three, because a moved bound can leave the old position
  // outside. With 0..100 and a position of 80, a new maximum of 50 sends the position to 0, the
  // minimum, and not to 50.
  pr.SetPosition(PositionRule(position, pr.GetMinPos(), pr.GetMaxPos()));
  FItem.Value = std::to_string(FP == P::_opMinPos   ? pr.GetMinPos()
                               : FP == P::_opMaxPos ? pr.GetMaxPos()
                                                    : pr.GetPosition());
  return true;
}

bool TWriter::ProgressFlag() {
  auto& pr = As<IQnProgressProperty>();
  const bool on = BoolValue(FItem.Value);
  if (FP == P::_opSmooth) pr.SetSmooth(on);
  if (FP == P::_opShowPercent) pr.SetShowPercentage(on);
  if (FP == P::_opShowPosition) pr.SetShowPosition(on);
  return true;
}

bool TWriter::Rounded() {
  As<IQnCornerRadiusProperty>().SetRounded(BoolValue(FItem.Value));
  return true;
}

bool TWriter::Enabled() {
  auto& en = As<IQnEnabledProperty>();
  en.SetEnabled(BoolValue(FItem.Value));
  // Tests the state the object reports after the setter, not the typed text.
  if (en.GetEnabled()) {
    // One animation a screen: the spinner, sketch and screen saver exclude each other.
    TQnDiagram& d = *FEdit.Screen.QnDiagram();
    // Goes through the whole diagram and not just the selection. If several such objects are
    // selected and enabled together, each switches the earlier ones off and the last one written
    // stays on. Disabling an object leaves the others alone.
    for (int32_t i = 0; i < d.ObjectCount(); ++i)
      if (auto* other = dynamic_cast<IQnEnabledProperty*>(d.Object(i)); other != nullptr && other != &en)
        other->SetEnabled(false);
  }
  return true;
}

bool TWriter::AutoSize() {
  As<IQnAutoSizeProperty>().SetAutoSize(BoolValue(FItem.Value));
  // Sent after the flag is set, so whoever handles the command finds the object with its new
  // setting.
  ControlCenter().SendObjectCommand(cmdUpdateWidthItem, TObjParam(&O));
  return true;
}

bool TWriter::State() {
  auto& s = As<IQnStateProperty>();
  // The state may be typed as "on" or "True"; other text means off.
  if (FP == P::_opState) s.SetState(SameText(Trim(FItem.Value), "on") || BoolValue(FItem.Value));
  if (FP == P::_opStateOffCaption) s.SetStateOffCaption(FItem.Value);
  if (FP == P::_opStateOnCaption) s.SetStateOnCaption(FItem.Value);
  return true;
}

bool TWriter::NumberFormat() {
  auto& number = As<IQnNumberProperty>();
  if (FP == P::_opSigned) {
    number.SetSigned(BoolValue(FItem.Value));
    // Signedness decides which upper limit Value() applies to this number, so the value row is
    // notified as well.
    ControlCenter().SendStringCommand(cmdUpdateEveNumberValueItem, FItem.Value);
    return true;
  }
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // Clamped while still a double, because the field has 8 bits: 300 becomes 255 and -1 becomes 0,
  // where a bare cast could not hold them.
  number.SetLength(static_cast<uint8_t>(std::clamp(*v, 0.0, 255.0)));
  FItem.Value = std::to_string(number.GetLength());
  return true;
}

// Fractions are cut off, so 12.9 sets 12. The shown text stays as typed, since the number is not
// read back.
bool TWriter::Time() {
  auto& time = As<IQnTimeProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  const auto value = static_cast<int32_t>(*v);
  if (FP == P::_opHour) time.SetHour(value);
  if (FP == P::_opMinute) time.SetMinute(value);
  if (FP == P::_opSecond) time.SetSecond(value);
  return true;
}

bool TWriter::Ticks() {
  auto& ticks = As<IQnTicksProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // The same clamp-then-cast order as for the number length, here for 16 bits: 70000 becomes
  // 65535.
  const auto value = static_cast<uint16_t>(std::clamp(*v, 0.0, 65535.0));
  FP == P::_opMajor ? ticks.SetMajor(value) : ticks.SetMinor(value);
  FItem.Value = std::to_string(value);
  return true;
}

bool TWriter::Spinner() {
  auto& spinner = As<IQnSpinnerProperty>();
  // Handles the style row and returns; what follows the block is for the scale row. In both, an
  // unknown name leaves the spinner unchanged.
  if (FP == P::_opSpinnerStyle) {
    using enum TSpinnerStyle;
    const std::optional<TSpinnerStyle> style =
        NamedValue<TSpinnerStyle>(FItem.Value, {{"ssCircleDots", _ssCircleDots},
                                                {"ssLineDots", _ssLineDots},
                                                {"ssRotatingClock", _ssRotatingClock},
                                                {"ssOrbitingDots", _ssOrbitingDots}});
    if (!style) return false;
    spinner.SetStyle(*style);
    return true;
  }
  using enum TSpinnerScale;
  const std::optional<TSpinnerScale> scale = NamedValue<TSpinnerScale>(
      FItem.Value,
      {{"scNone", _scNone}, {"scHalf_Screen", _scHalf_Screen}, {"scFull_Screen", _scFull_Screen}});
  if (!scale) return false;
  spinner.SetScale(*scale);
  return true;
}

bool TWriter::ColorFormat() {
  // The row shows "L1 2 Colors" and "L8 255 Colors" and stores 0 and 1.
  const std::string t = Trim(FItem.Value);
  const std::optional<int32_t> format = t == "L1 2 Colors" || t == "0"     ? std::optional<int32_t>(0)
                                        : t == "L8 255 Colors" || t == "1" ? std::optional<int32_t>(1)
                                                                           : std::nullopt;
  // Only the two row texts and their stored digits are accepted; anything else leaves the format
  // as it was.
  if (!format) return false;
  As<IQnColorFormatProperty>().SetColorFormat(*format);
  return true;
}

// The pointer from WidgetTag is used without a test, which relies on TagCarried having found a tag
// for this object.
bool TWriter::Tag() {
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  *WidgetTag(O) = static_cast<int32_t>(*v);
  return true;
}

bool TWriter::Opacity() {
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // The fraction is dropped, not rounded: 127.9 gives 127.
  As<IQnOpacityProperty>().SetOpacity(static_cast<int32_t>(*v));
  return true;
}

bool TWriter::Transform() {
  auto& transform = As<IQnImageTransformProperty>();
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  // The angle is rounded to a whole number, while the scale factors keep their fraction.
  if (FP == P::_opRotationAngle) transform.SetAngle(static_cast<int32_t>(std::llround(*v)));
  if (FP == P::_opScaleX) transform.SetScaleX(*v);
  if (FP == P::_opScaleY) transform.SetScaleY(*v);
  return true;
}

bool TWriter::RotationCenter() {
  auto& transform = As<IQnImageTransformProperty>();
  auto* block = dynamic_cast<TCustomDiagramBlock*>(&O);
  const std::optional<double> v = Number(FItem.Value);
  if (block == nullptr || !v) return false;
  const bool left = FP == P::_opRotationCenterLeft;
  const auto value = static_cast<int32_t>(std::llround(*v));
  left ? transform.SetRotationCenterLeft(value) : transform.SetRotationCenterTop(value);
  // Outside the controller's coordinate range the centre goes back to the middle of the block.
  const QRectF bounds = block->BoundsRect();
  const QPointF c = bounds.center();
  // The last translate acts first: the block moves to the origin, turns by its Angle and moves
  // back, and mapRect gives the upright box around the result. A block of 100 by 40 at 0, 0 turned
  // by 90 degrees has its centre at 50, 20 and covers a box starting at 30, -30.
  const QRectF covered =
      QTransform().translate(c.x(), c.y()).rotate(block->Angle).translate(-c.x(), -c.y()).mapRect(bounds);
  const double edge = left ? covered.left() : covered.top();
  // The test uses the left or top edge of that box, depending on the row edited, but resets both
  // centre coordinates together.
  if (edge < -1024 || edge > 1023) {
    transform.SetRotationCenterLeft(static_cast<int32_t>(std::nearbyint(c.x())));
    transform.SetRotationCenterTop(static_cast<int32_t>(std::nearbyint(c.y())));
  }
  // Read back because the reset may have replaced the typed number.
  FItem.Value = std::to_string(left ? transform.GetRotationCenterLeft() : transform.GetRotationCenterTop());
  return true;
}

bool TWriter::PictureName() {
  // At most 255 bytes are kept; a shorter name passes whole.
  As<IQnImageProperties>().SetPictureName(FItem.Value.substr(0, 255));
  return true;
}

bool TWriter::PictureRatio() {
  const std::optional<double> v = Number(FItem.Value);
  if (!v) return false;
  As<IQnImageProperties>().SetPictureRatio(static_cast<int32_t>(*v));
  return true;
}

bool TWriter::Event() {
  auto& e = As<IQnEventProperties>();
  if (FP == P::_opActive) {
    e.SetActive(BoolValue(FItem.Value));
    return true;
  }
  using TSet = void (IQnEventProperties::*)(const std::string&);
  // The order must match the identifiers from _opOnUp on, as EventIndex picks the setter by
  // position. The at() call throws for an index outside the array.
  static constexpr std::array<TSet, 4> handlers{&IQnEventProperties::SetOnUp, &IQnEventProperties::SetOnDown,
                                                &IQnEventProperties::SetOnClick,
                                                &IQnEventProperties::SetOnPress};
  (e.*handlers.at(EventIndex(FP, P::_opOnUp)))(FItem.Value.substr(0, 255));
  return true;
}

bool TWriter::Sound() {
  auto& e = As<IQnEventProperties>();
  using TSet = void (IQnEventProperties::*)(const std::string&);
  static constexpr std::array<TSet, 4> sounds{
      &IQnEventProperties::SetSoundUp, &IQnEventProperties::SetSoundDown, &IQnEventProperties::SetSoundClick,
      &IQnEventProperties::SetSoundPress};
  static constexpr std::array<TSet, 4> pitches{
      &IQnEventProperties::SetPitchUp, &IQnEventProperties::SetPitchDown, &IQnEventProperties::SetPitchClick,
      &IQnEventProperties::SetPitchPress};
  static constexpr std::array<TSet, 4> tones{&IQnEventProperties::SetToneUp, &IQnEventProperties::SetToneDown,
                                             &IQnEventProperties::SetToneClick,
                                             &IQnEventProperties::SetTonePress};
  static constexpr std::array<void (IQnEventProperties::*)(int32_t), 4> volumes{
      &IQnEventProperties::SetVolumeUp, &IQnEventProperties::SetVolumeDown,
      &IQnEventProperties::SetVolumeClick, &IQnEventProperties::SetVolumePress};
  // The sixteen identifiers form four blocks of four: sounds 0..3, volumes 4..7, pitches 8..11 and
  // tones 12..15, each in the order up, down, click, press. _opVolumeClick has index 6, and 6 - 4
  // = 2 selects SetVolumeClick.
  const int i = EventIndex(FP, P::_opSoundUp);
  if (i < 4) {
    (e.*sounds.at(i))(FItem.Value);
  } else if (i < 8) {
    // Volumes are the only block stored as numbers; the other three take the text as it is.
    const std::optional<double> v = Number(FItem.Value);
    if (!v) return false;
    (e.*volumes.at(i - 4))(static_cast<int32_t>(*v));
  } else {
    (e.*(i < 12 ? pitches.at(i - 8) : tones.at(i - 12)))(FItem.Value);
  }
  return true;
}

using TCarries = bool (*)(TDiagramControl&);
using TWrite = bool (TWriter::*)();

// One interface out of the list is enough. Left and Top name two, bounds and radius, which matches
// the choice Position() makes.
template <class... I>
bool Carries(TDiagramControl& o) {
  return ((dynamic_cast<I*>(&o) != nullptr) || ...);
}
bool Always(TDiagramControl&) {
  return true;
}
bool TagCarried(TDiagramControl& o) {
  return WidgetTag(o) != nullptr;
}

// Has and Write are either both set or both null in the table below, so a property without a
// writer is also carried by no object.
struct TWriterEntry {
  P Property;
  TCarries Has;  // nullptr: the inspector never writes the property into widgets
  TWrite Write;
};

using W = TWriter;
using IBrush = IQnBrushProperty;
using IText = IQnTextProperty;
using IEvents = IQnEventProperties;

// Indexed directly by identifier, so a new property needs its entry at the matching place and a
// larger ObjectPropertyCount. The interfaces given to Carries must cover those the method casts to
// with As, or a write would throw.
constexpr std::array<TWriterEntry, ObjectPropertyCount> Writers{{
    {P::_opName, Always, &W::Name},
    {P::_opLeft, Carries<IQnBoundsProperty, IQnRadiusProperty>, &W::Position},
    {P::_opTop, Carries<IQnBoundsProperty, IQnRadiusProperty>, &W::Position},
    {P::_opRadius, Carries<IQnRadiusProperty>, &W::Radius},
    {P::_opWidth, Carries<IQnBoundsProperty>, &W::Size},
    {P::_opHeight, Carries<IQnBoundsProperty>, &W::Size},
    {P::_opCornerRadius, Carries<IQnCornerRadiusProperty>, &W::CornerRadius},
    {P::_opCaption, Carries<IText>, &W::Text},
    {P::_opAutoSize, Carries<IQnAutoSizeProperty>, &W::AutoSize},
    {P::_opState, Carries<IQnStateProperty>, &W::State},
    {P::_opStateOffCaption, Carries<IQnStateProperty>, &W::State},
    {P::_opStateOnCaption, Carries<IQnStateProperty>, &W::State},
    {P::_opValue, Carries<IQnValueProperty>, &W::Value},
    {P::_opNumberValue, Carries<IQnValueProperty>, &W::Value},
    {P::_opSigned, Carries<IQnNumberProperty>, &W::NumberFormat},
    {P::_opLength, Carries<IQnNumberProperty>, &W::NumberFormat},
    {P::_opTextAlign, Carries<IText>, &W::Text},
    {P::_opTextAlignEve, Carries<IText>, &W::Text},
    {P::_opTextAlignCheckRadio, Carries<IText>, &W::Text},
    {P::_opTextAlignVertical, Carries<IQnVerticalTextProperty>, &W::TextAlignVertical},
    {P::_opVerticalText, Carries<IQnVerticalTextProperty>, &W::VerticalText},
    {P::_opMaxLength, Carries<IText>, &W::Text},
    {P::_opFont, nullptr, nullptr},
    {P::_opFontType, Carries<IText>, &W::Text},
    {P::_opFontName, Carries<IText>, &W::Text},
    {P::_opFontSize, Carries<IText>, &W::Text},
    {P::_opFontColor, Carries<IText>, &W::Text},
    {P::_opFontStartChar, Carries<IText>, &W::Text},
    {P::_opFontEndChar, Carries<IText>, &W::Text},
    {P::_opFontStyle, Carries<IText>, &W::Text},
    {P::_opPenWidth, Carries<IQnPenProperty>, &W::PenWidth},
    {P::_opPenColor, Carries<IQnPenProperty>, &W::PenColor},
    {P::_opVisible, Carries<IQnVisibleProperty>,
     &W::Flag<IQnVisibleProperty, &IQnVisibleProperty::SetVisible>},
    {P::_opActive, Carries<IEvents>, &W::Event},
    {P::_opOpacity, Carries<IQnOpacityProperty>, &W::Opacity},
    {P::_opRotationAngle, Carries<IQnImageTransformProperty>, &W::Transform},
    {P::_opScaleX, Carries<IQnImageTransformProperty>, &W::Transform},
    {P::_opScaleY, Carries<IQnImageTransformProperty>, &W::Transform},
    {P::_opRotationCenterLeft, Carries<IQnImageTransformProperty>, &W::RotationCenter},
    {P::_opRotationCenterTop, Carries<IQnImageTransformProperty>, &W::RotationCenter},
    {P::_opBlendColor, Carries<IQnBlendColorProperty>,
     &W::Color<IQnBlendColorProperty, &IQnBlendColorProperty::SetBlendColor>},
    {P::_opTransparent, Carries<IBrush>, &W::Brush},
    {P::_opGradient, Carries<IBrush>, &W::Gradient},
    {P::_opGradientEnabled, Carries<IBrush>, &W::Brush},
    {P::_opColor, Carries<IBrush>, &W::BrushColor},
    {P::_opColorTo, Carries<IBrush>, &W::BrushColor},
    {P::_opGradientDirection, Carries<IBrush>, &W::Gradient},
    {P::_opGradientStartColor, Carries<IBrush>, &W::BrushColor},
    {P::_opGradientEndColor, Carries<IBrush>, &W::BrushColor},
    {P::_opPressColorEnabled, Carries<IBrush>, &W::Brush},
    {P::_opPressColor, Carries<IBrush>, &W::BrushColor},
    {P::_opPressColorTo, Carries<IBrush>, &W::BrushColor},
    {P::_opBackColor, Carries<IQnBackColorProperty>,
     &W::Color<IQnBackColorProperty, &IQnBackColorProperty::SetBackColor>},
    {P::_opThumbColor, Carries<IQnThumbColorProperty>,
     &W::Color<IQnThumbColorProperty, &IQnThumbColorProperty::SetThumbColor>},
    {P::_opOnUp, Carries<IEvents>, &W::Event},
    {P::_opOnDown, Carries<IEvents>, &W::Event},
    {P::_opOnClick, Carries<IEvents>, &W::Event},
    {P::_opOnPress, Carries<IEvents>, &W::Event},
    {P::_opFirstLeft, Carries<IQnLinePointsProperty>, &W::Position},
    {P::_opFirstTop, Carries<IQnLinePointsProperty>, &W::Position},
    {P::_opSecondLeft, Carries<IQnLinePointsProperty>, &W::SecondPoint},
    {P::_opSecondTop, Carries<IQnLinePointsProperty>, &W::SecondPoint},
    {P::_opPicturePath, nullptr, nullptr},
    {P::_opPictureName, Carries<IQnImageProperties>, &W::PictureName},
    {P::_opPictureRatio, Carries<IQnImageProperties>, &W::PictureRatio},
    {P::_opStatic, Carries<IQnStaticProperty>, &W::Flag<IQnStaticProperty, &IQnStaticProperty::SetStatic>},
    {P::_opChecked, Carries<IQnCheckedProperty>,
     &W::Flag<IQnCheckedProperty, &IQnCheckedProperty::SetChecked>},
    {P::_opPosition, Carries<IQnProgressProperty>, &W::Progress},
    {P::_opOrientation, nullptr, nullptr},
    {P::_opMinPos, Carries<IQnProgressProperty>, &W::Progress},
    {P::_opMaxPos, Carries<IQnProgressProperty>, &W::Progress},
    {P::_opSmooth, Carries<IQnProgressProperty>, &W::ProgressFlag},
    {P::_opShowPercent, Carries<IQnProgressProperty>, &W::ProgressFlag},
    {P::_opShowPosition, Carries<IQnProgressProperty>, &W::ProgressFlag},
    {P::_opRounded, Carries<IQnCornerRadiusProperty>, &W::Rounded},
    {P::_opBufferSize, nullptr, nullptr},
    {P::_opSpinnerStyle, Carries<IQnSpinnerProperty>, &W::Spinner},
    {P::_opSpinnerScale, Carries<IQnSpinnerProperty>, &W::Spinner},
    {P::_opHour, Carries<IQnTimeProperty>, &W::Time},
    {P::_opMinute, Carries<IQnTimeProperty>, &W::Time},
    {P::_opSecond, Carries<IQnTimeProperty>, &W::Time},
    {P::_opMajor, Carries<IQnTicksProperty>, &W::Ticks},
    {P::_opMinor, Carries<IQnTicksProperty>, &W::Ticks},
    {P::_opRange, Carries<IQnRangeProperty>, &W::Range},
    {P::_opSize, Carries<IQnSizeProperty>, &W::ScrollSize},
    {P::_opHourMinuteVisible, Carries<IQnHourMinuteVisibleProperty>,
     &W::Flag<IQnHourMinuteVisibleProperty, &IQnHourMinuteVisibleProperty::SetHourMinuteVisible>},
    {P::_opSecondVisible, Carries<IQnSecondVisibleProperty>,
     &W::Flag<IQnSecondVisibleProperty, &IQnSecondVisibleProperty::SetSecondVisible>},
    {P::_opTicksVisible, Carries<IQnTicksVisibleProperty>,
     &W::Flag<IQnTicksVisibleProperty, &IQnTicksVisibleProperty::SetTicksVisible>},
    {P::_opNoPTR, Carries<IQnNoPTRProperty>, &W::Flag<IQnNoPTRProperty, &IQnNoPTRProperty::SetNoPTR>},
    {P::_opFlat, Carries<IQnFlatProperty>, &W::Flag<IQnFlatProperty, &IQnFlatProperty::SetFlat>},
    {P::_opNoBG, Carries<IQnNoBGProperty>, &W::Flag<IQnNoBGProperty, &IQnNoBGProperty::SetNoBG>},
    {P::_opTag, TagCarried, &W::Tag},
    {P::_opEnabled, Carries<IQnEnabledProperty>, &W::Enabled},
    {P::_opDrawColor, Carries<IQnDrawColorProperty>,
     &W::Color<IQnDrawColorProperty, &IQnDrawColorProperty::SetDrawColor>},
    {P::_opColorFormat, Carries<IQnColorFormatProperty>, &W::ColorFormat},
    {P::_opClear, Carries<IQnClearProperty>, &W::Flag<IQnClearProperty, &IQnClearProperty::SetClear>},
    {P::_opRight, nullptr, nullptr},
    {P::_opBottom, nullptr, nullptr},
    {P::_opSoundUp, Carries<IEvents>, &W::Sound},
    {P::_opSoundDown, Carries<IEvents>, &W::Sound},
    {P::_opSoundClick, Carries<IEvents>, &W::Sound},
    {P::_opSoundPress, Carries<IEvents>, &W::Sound},
    {P::_opVolumeUp, Carries<IEvents>, &W::Sound},
    {P::_opVolumeDown, Carries<IEvents>, &W::Sound},
    {P::_opVolumeClick, Carries<IEvents>, &W::Sound},
    {P::_opVolumePress, Carries<IEvents>, &W::Sound},
    {P::_opPitchUp, Carries<IEvents>, &W::Sound},
    {P::_opPitchDown, Carries<IEvents>, &W::Sound},
    {P::_opPitchClick, Carries<IEvents>, &W::Sound},
    {P::_opPitchPress, Carries<IEvents>, &W::Sound},
    {P::_opToneUp, Carries<IEvents>, &W::Sound},
    {P::_opToneDown, Carries<IEvents>, &W::Sound},
    {P::_opToneClick, Carries<IEvents>, &W::Sound},
    {P::_opTonePress, Carries<IEvents>, &W::Sound},
    {P::_opOnTagChange, nullptr, nullptr},
    {P::_opOnSwipeLeft, nullptr, nullptr},
    {P::_opOnSwipeUp, nullptr, nullptr},
    {P::_opOnSwipeRight, nullptr, nullptr},
    {P::_opOnSwipeDown, nullptr, nullptr},
    {P::_opOnZoomIn, nullptr, nullptr},
    {P::_opOnZoomOut, nullptr, nullptr},
}};

// Evaluated at compile time. It also catches a missing entry at the end: the slot left over would
// hold identifier 0 at a higher index.
constexpr bool EntriesInOrder() {
  for (std::size_t i = 0; i < Writers.size(); ++i)
    if (static_cast<std::size_t>(Writers[i].Property) != i) return false;
  return true;
}
static_assert(EntriesInOrder(), "one writer entry a property, in the order of the identifiers");

const TWriterEntry& EntryOf(P p) {
  // An identifier beyond the table throws std::out_of_range.
  return Writers.at(static_cast<std::size_t>(p));
}

}  // namespace

bool HasPropertyWriter(TObjectProperty p) {
  return EntryOf(p).Write != nullptr;
}

bool CarriesProperty(TDiagramControl& o, TObjectProperty p) {
  const TWriterEntry& entry = EntryOf(p);
  // The null test comes first because properties without a writer have no test function to call.
  return entry.Has != nullptr && entry.Has(o);
}

// Call only when CarriesProperty is true for the same object and property: a null Write must not
// be called, and the writer's casts rely on that test. The result tells whether the object took
// the value, and edit.Item may hold a corrected text afterwards.
bool WriteProperty(TDiagramControl& o, TObjectProperty p, TPropertyEdit& edit) {
  TWriter writer(o, p, edit);
  return (writer.*EntryOf(p).Write)();
}

}  // namespace vel::designer
