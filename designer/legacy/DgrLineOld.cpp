/*
 * Implements the legacy line, whose two stretch handles hold its end points. Loading copies the
 * handles into the points of the base line, and the values handed out are read from the handles
 * again. The normal pen and the selected pen are kept in step by the pen setters, and visibility
 * is stored in a flag of the first text cell.
 */
#include "designer/legacy/DgrLineOld.h"

#include <cmath>

namespace vel::designer {
namespace {

// Both arrows are constructed from this one static description. Their four properties are all held
// in the Values of the kept object, with no fields of their own.
const TClassInfo& KeptArrowInfo() {
  static const TClassInfo info("TLinkArrow", nullptr,
                               {KeptProp("Shape", &TKeptObject::Values), KeptProp("Width", &TKeptObject::Values),
                                KeptProp("Height", &TKeptObject::Values), KeptProp("Color", &TKeptObject::Values)});
  return info;
}

}  // namespace

const TClassInfo& TLegacyLineHandle::ClassInfo() const {
  static const TClassInfo info("TStretchHandle", nullptr,
                               {FieldProp("OrX", &TLegacyLineHandle::OrX), FieldProp("OrY", &TLegacyLineHandle::OrY)});
  return info;
}

TDgrLineOld::TDgrLineOld() : SourceArrow(KeptArrowInfo()), TargetArrow(KeptArrowInfo()) {
  Pen.Width = 1;
  LegacyRestrictions = {TLegacyRestriction::crNoLink};
  Tag = 255;
  Pen.Color = 0x000000;
  SelPen.Color = 0x000000;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000001, 0x3C000001, 0x08000002, 0);
  Static_ = false;
  for (double at : {100.0, 150.0}) {
    auto& handle = *StretchHandles.emplace_back(std::make_unique<TLegacyLineHandle>());
    handle.OrX = at;
    handle.OrY = at;
  }
  // Must come after the handles exist: it copies (100, 100) and (150, 150) into the line's points,
  // which would otherwise both become (0, 0).
  Loaded();
}

QPointF TDgrLineOld::HandlePoint(std::size_t index) const {
  // A missing handle reads as (0, 0), so Loaded and LegacyValues need no check when fewer than two
  // were streamed.
  if (index >= StretchHandles.size()) return {};
  return {StretchHandles[index]->OrX, StretchHandles[index]->OrY};
}

void TDgrLineOld::Loaded() {
  TDiagramLine::Loaded();
  // Follows the base step so that the handles decide the end points. Changing a handle later does
  // not move the line's point until this runs again.
  SetPoint(0, HandlePoint(0));
  SetPoint(1, HandlePoint(1));
}

int32_t TDgrLineOld::GetPenWidth() {
  return static_cast<int32_t>(std::lround(Pen.Width));
}

TColor TDgrLineOld::GetPenColor() {
  // Reading has a side effect: Pen is also published as an object and can change without
  // SetPenColor, so the selected pen is brought into line here.
  SelPen.Color = Pen.Color;
  return Pen.Color;
}

void TDgrLineOld::SetPenWidth(int32_t value) {
  SelPen.Width = value;
  Pen.Width = value;
}

void TDgrLineOld::SetPenColor(TColor value) {
  Pen.Color = value;
  SelPen.Color = value;
}

void TDgrLineOld::SetObjectProperties(const TObjectProperties& value) {
  // The fourth word is dropped and stored as 0, as in the constructor, whatever the caller passes.
  ObjectPropertySet = TObjectProperties::FromWords(value.Word(0), value.Word(1), value.Word(2), 0);
}

void TDgrLineOld::SetVisible(bool value) {
  // The flag needs a cell to live in, so one is made when there is none. LegacyValues reports
  // false for a line without cells. The published Visible property is kept separately and does not
  // touch this flag.
  if (TextCells.empty()) TextCells.push_back(std::make_unique<TTextCell>());
  TextCells.front()->DControlAngle = value;
}

TLegacyWidgetValues TDgrLineOld::LegacyValues() const {
  TLegacyWidgetValues v;
  v.Name = GetName();
  v.Tag = Tag;
  v.Transparency = Transparency;
  v.PenColor = Pen.Color;
  v.PenWidth = Pen.Width;
  v.PenStyle = Pen.Style;
  v.Static_ = Static_;
  v.OnEvent = OnEvent;
  v.FirstCellDControlAngle = !TextCells.empty() && TextCells.front()->DControlAngle;
  v.Hint = Hint;
  v.Layer = Layer();
  v.LayerName = LayerName();
  v.LinePoints = {HandlePoint(0), HandlePoint(1)};
  return v;
}

const TClassInfo& TDgrLineOld::ClassInfo() const {
  using TL = TDgrLineOld;
  const auto event = [](std::string name, std::size_t i) {
    return AccessorProp<TL, std::string>(
        std::move(name), [i](const TL& l) { return l.OnEvent[i]; },
        [i](TL& l, std::string v) { l.OnEvent[i] = v.substr(0, 255); });
  };
  static const TClassInfo info(
      "TDgrLineOld", nullptr,
      {FieldProp("Tag", &TL::Tag), ObjectProp("Pen", &TDiagramLine::Pen), ObjectProp("SelPen", &TL::SelPen),
       ObjectProp("SourceArrow", &TL::SourceArrow), ObjectProp("TargetArrow", &TL::TargetArrow),
       KeptProp("Cursor", &TL::Kept), CollectionProp("TextCells", &TL::TextCells), ObjectProp("Font", &TL::Font),
       KeptProp("StringData", &TL::Kept), KeptProp("Visible", &TL::Kept),
       AccessorProp<TL, int32_t>(
           "Layer", [](const TL& l) { return l.Layer(); }, [](TL& l, int32_t v) { l.SetLayer(v); }),
       AccessorProp<TL, std::string>(
           "LayerName", [](const TL& l) { return l.LayerName(); }, [](TL& l, std::string v) { l.SetLayerName(v); }),
       FieldProp("Transparency", &TL::Transparency), KeptProp("LineStyle", &TL::Kept),
       KeptProp("Orientation1", &TL::Kept), KeptProp("Orientation2", &TL::Kept),
       FieldProp("Hint", &TDiagramControl::Hint), CollectionProp("Handles", &TL::StretchHandles),
       event("OnUp", 0), event("OnDown", 1), event("OnClick", 2), event("OnPress", 3),
       FieldProp("Static_", &TL::Static_)});
  return info;
}

}  // namespace vel::designer
