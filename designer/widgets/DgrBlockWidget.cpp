/*
 * Supplies what the widgets have in common: starting values, the table of published properties,
 * conversion from legacy widgets, and the choice of brush and pen for painting. A widget's
 * ClassInfo hands PublishedProps an ordered list of names, and each name is resolved first among
 * the class's own entries and then in the common table. Assign copies a legacy widget's values
 * through one local record, with a virtual hook before the copying and another after it.
 * Constructors run from the core outwards, so a concrete widget overrides the defaults set here.
 */
#include "designer/widgets/DgrBlockWidget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "designer/canvas/Diagram.h"
#include "designer/widgets/BlockProps.h"

namespace vel::designer {
namespace {

using TW = TDgrWidgetCore;

TPropInfo ColorProp(std::string name, TColor TW::*field) {
  return FieldProp(std::move(name), field, std::optional<TColor>(), TColorConv{});
}

// One of the per-event strings or volumes.
template <class T>
TPropInfo EventProp(std::string name, std::array<T, 4> TW::*field, TTouchEvent event) {
  // The enumerator's value is the array index: teClick reads element 2, the same element the event
  // mixin reaches with a literal 2. Reordering TTouchEvent would make the two disagree.
  const auto i = static_cast<std::size_t>(event);
  return AccessorProp<TW, T>(
      std::move(name), [field, i](const TW& w) { return (w.*field)[i]; },
      [field, i](TW& w, T v) { (w.*field)[i] = std::move(v); });
}

// The four properties of a per-event group, named prefix + Up, Down, Click, Press.
template <class T>
void AddEventGroup(std::vector<TPropInfo>& props, const std::string& prefix, std::array<T, 4> TW::*field) {
  props.push_back(EventProp(prefix + "Up", field, TTouchEvent::teUp));
  props.push_back(EventProp(prefix + "Down", field, TTouchEvent::teDown));
  props.push_back(EventProp(prefix + "Click", field, TTouchEvent::teClick));
  props.push_back(EventProp(prefix + "Press", field, TTouchEvent::tePress));
}

// Built on the first call and shared afterwards. The order here does not reach a class, because
// PublishedProps looks entries up by name. Opacity has no storage of its own: writing 70 sets
// Transparency to 30, and reading gives 100 - 30 again.
const std::vector<TPropInfo>& CommonProps() {
  static const std::vector<TPropInfo> props = [] {
    std::vector<TPropInfo> p{
        FieldProp("Tag", &TW::Tag, std::optional<int32_t>(0)),
        BlockProp("Left"),
        BlockProp("Top"),
        BlockProp("Width"),
        BlockProp("Height"),
        BlockProp("Color"),
        BlockProp("SelColor"),
        BlockProp("Transparent"),
        BlockProp("Shadow"),
        BlockProp("Transparency"),
        BlockProp("Pen"),
        ObjectProp("Gradient", &TW::FillGradient),
        BlockProp("Layer"),
        BlockProp("LayerName"),
        AccessorProp<TW, TColor>(
            "ColorTo", [](const TW& w) { return const_cast<TW&>(w).GetColorTo(); },
            [](TW& w, TColor v) { w.SetColorTo(v); }, std::nullopt, TColorConv{}),
        FieldProp("GradientBackup", &TW::GradientBackup),
        ColorProp("PressColor", &TW::PressColor),
        ColorProp("PressColorTo", &TW::PressColorTo),
        FieldProp("PressColorEnabled", &TW::PressColorEnabled),
        FieldProp("Static_", &TW::Static_),
        FieldProp("Active", &TW::Active),
        FieldProp("Visible", &TW::Visible),
        AccessorProp<TW, int32_t>(
            "Opacity", [](const TW& w) { return 100 - w.Transparency; },
            [](TW& w, int32_t v) { w.Transparency = 100 - v; }),
        BlockProp("Hint"),
    };
    AddEventGroup(p, "On", &TW::OnEvent);
    AddEventGroup(p, "Tone", &TW::Tone);
    AddEventGroup(p, "Pitch", &TW::Pitch);
    AddEventGroup(p, "Volume", &TW::Volume);
    AddEventGroup(p, "Sound", &TW::Sound);
    return p;
  }();
  return props;
}

}  // namespace

TDgrWidgetCore::TDgrWidgetCore() {
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  Tag = 255;
  SelColor = Color;
  Shape = TBlockShape::bsNoShape;
  // Widgets are never rotated.
  HiddenHandles.Include(TBlockHandle::bhRotation);
}

// The box, the round box and the button call this only in an EVE project; otherwise their volumes
// start at 0 and these strings empty.
void TDgrWidgetCore::SetEveSoundDefaults() {
  Volume.fill(100);
  Tone.fill("XYLOPHONE");
  Pitch.fill("A5");
  Sound.fill("None");
}

void TDgrWidgetCore::Assign(const IQnLegacyWidget& source) {
  // Checked before anything is written, so a rejected source leaves the widget unchanged.
  if (source.LegacyClassName() != LegacyClassName())
    throw TAssignError("Cannot assign a " + source.LegacyClassName() + " to a " + ClassInfo().ClassName());
  TLegacyWidgetValues v = source.LegacyValues();
  // Has to precede the copying: the hook edits the local record, and the assignments below then
  // write the widget's own values back to it.
  KeepOwnValues(v);
  SetName(v.Name);
  // The qualified names bypass virtual dispatch, so overrides in a widget class do not run for
  // these four.
  TCustomDiagramBlock::SetLeft(v.Left);
  TCustomDiagramBlock::SetTop(v.Top);
  TCustomDiagramBlock::SetWidth(v.Width);
  TCustomDiagramBlock::SetHeight(v.Height);
  Tag = v.Tag;
  Color = v.Color;
  Transparent = v.Transparent;
  Transparency = v.Transparency;
  // Virtual: in an EVE project the box and the button also store this colour as the gradient's
  // end. The gradient fields are copied further down, so the legacy EndColor has the last word.
  SetColorTo(v.ColorTo);
  Pen.Color = v.PenColor;
  Pen.Width = v.PenWidth;
  Pen.Style = v.PenStyle;
  FillGradient.Visible = v.GradientVisible;
  FillGradient.Direction = v.GradientDirection;
  FillGradient.StartColor = v.GradientStartColor;
  FillGradient.EndColor = v.GradientEndColor;
  GradientBackup = v.GradientBackup;
  PressColorTo = v.PressColorTo;
  PressColorEnabled = v.PressColorEnabled;
  Static_ = v.Static_;
  OnEvent = v.OnEvent;
  Tone = v.Tone;
  Pitch = v.Pitch;
  Volume = v.Volume;
  for (std::size_t i = 0; i < Sound.size(); ++i) Sound[i] = ConvertLegacySoundAction(v.Sound[i]);
  // Active and Visible arrive in record fields named for other things. An offset of exactly 1
  // means visible; any other value hides the widget.
  Active = v.FirstCellRotateFont;
  Visible = v.ShadowVOffset == 1;
  // The legacy classes report their press colour from the shadow: it wins over PressColor.
  PressColor = v.ShadowColor;
  Hint = v.Hint;
  SetLayer(v.Layer);
  SetLayerName(v.LayerName);
  // Runs after the size is copied, because the round box lays itself out here and compares its new
  // minimum with that size.
  AssignOwn(v);
  Redraw();
}

bool TDgrWidgetCore::PressedLook() const {
  return Selected() && Diagram() != nullptr && Diagram()->Pressed();
}

// The tests are in order of precedence, so the pressed look changes only a solid fill here. The
// button builds its own brush to show a press on a gradient too.
TCanvasBrush TDgrWidgetCore::WidgetBrush() const {
  if (Transparent) return {.Kind = TBrushKind::bkClear};
  if (FillGradient.Fills()) return FillGradient.Brush(Transparency);
  return {
      .Kind = TBrushKind::bkSolid, .Color = PressedLook() ? PressColor : Color, .Transparency = Transparency};
}

TCanvasPen TDgrWidgetCore::WidgetPen() const {
  TCanvasPen pen = Pen.CanvasPen();
  pen.Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency;
  return pen;
}

void TDgrWidgetCore::SetObjectProperties(const TObjectProperties& value) {
  ObjectProperties = value;
  Redraw();
}

std::span<const std::string_view> TDgrWidgetCore::TouchEventNames() {
  // Static storage, because the returned span points into the array after the call ends.
  static constexpr std::array<std::string_view, 4> Names{"OnUp", "OnDown", "OnClick", "OnPress"};
  return Names;
}

std::span<const std::string_view> TDgrWidgetCore::SoundNames() {
  static constexpr std::array<std::string_view, 16> Names{
      "ToneUp",     "ToneDown",   "TonePress",  "ToneClick",  "PitchUp",     "PitchDown",
      "PitchClick", "PitchPress", "VolumeUp",   "VolumeDown", "VolumeClick", "VolumePress",
      "SoundUp",    "SoundDown",  "SoundClick", "SoundPress"};
  return Names;
}

// Works in two passes: the group markers are expanded in place, then every name is looked up. The
// box lists 23 entries, two of them markers, which gives 21 + 4 + 16 = 41 properties.
std::vector<TPropInfo> TDgrWidgetCore::PublishedProps(std::initializer_list<std::string_view> names,
                                                      std::vector<TPropInfo> own) {
  std::vector<std::string_view> spliced;
  for (std::string_view name : names) {
    if (name == TouchEventProps)
      spliced.insert(spliced.end(), TouchEventNames().begin(), TouchEventNames().end());
    else if (name == SoundProps)
      spliced.insert(spliced.end(), SoundNames().begin(), SoundNames().end());
    else
      spliced.push_back(name);
  }
  std::vector<TPropInfo> props;
  for (std::string_view name : spliced) {
    const auto byName = [name](const TPropInfo& p) { return p.Name == name; };
    // The class's own entries are searched first, so one of them replaces a common entry of the
    // same name.
    if (auto it = std::find_if(own.begin(), own.end(), byName); it != own.end()) {
      props.push_back(*it);
      continue;
    }
    const std::vector<TPropInfo>& common = CommonProps();
    const auto it = std::find_if(common.begin(), common.end(), byName);
    // A misspelt name surfaces when the class's ClassInfo first builds its table, not at compile
    // time.
    if (it == common.end()) throw std::logic_error("Unknown widget property " + std::string(name));
    props.push_back(*it);
  }
  return props;
}

}  // namespace vel::designer
