/*
 * Draws and edits a straight line between two points, and fills one from its legacy counterpart.
 * Pen draws the line normally and SelPen draws it while selected, so the width and colour setters
 * write both. The setters store their value and then call Changed, while ClassInfo describes the
 * published properties and how to read and write them.
 */
#include "designer/widgets/DgrLine.h"

#include <cmath>

namespace vel::designer {

TDgrLine::TDgrLine() {
  Pen.Width = 1;
  Tag = 255;
  Pen.Color = 0x000000;
  SelPen.Color = 0x000000;
  ObjectProperties = TObjectProperties::FromWords(0xC0000001, 0x3C000001, 0x08000002, 0);
  SetPoint(0, {100, 100});
  SetPoint(1, {150, 150});
}

// The class name is checked before anything is written, so a refused source leaves the line as it
// was.
void TDgrLine::Assign(const IQnLegacyWidget& source) {
  if (source.LegacyClassName() != "TDgrLineOld")
    throw TAssignError("Cannot assign a " + source.LegacyClassName() + " to a TDgrLine");
  const TLegacyWidgetValues v = source.LegacyValues();
  SetName(v.Name);
  Tag = v.Tag;
  Transparency = v.Transparency;
  SetPoint(0, v.LinePoints[0]);
  SetPoint(1, v.LinePoints[1]);
  Pen.Color = v.PenColor;
  Pen.Width = v.PenWidth;
  Pen.Style = v.PenStyle;
  Static_ = v.Static_;
  // The legacy line keeps its visibility in its first text cell.
  Visible = v.FirstCellDControlAngle;
  Hint = v.Hint;
  SetLayer(v.Layer);
  SetLayerName(v.LayerName);
}

// Transparency holds the complement of opacity: an opacity of 30 is stored as 70, and GetOpacity
// turns it back.
void TDgrLine::SetOpacity(int32_t value) {
  Transparency = 100 - value;
  Changed();
}

// The pen width is fractional, so it is rounded with halves away from zero: 1.5 is reported as 2.
int32_t TDgrLine::GetPenWidth() {
  return static_cast<int32_t>(std::lround(Pen.Width));
}

// Reading also brings the colour of SelPen into line, which covers a colour written straight to
// Pen, as Assign does.
TColor TDgrLine::GetPenColor() {
  SelPen.Color = Pen.Color;
  return Pen.Color;
}

void TDgrLine::SetPenWidth(int32_t value) {
  SelPen.Width = value;
  Pen.Width = value;
  Changed();
}

void TDgrLine::SetPenColor(TColor value) {
  SelPen.Color = value;
  Pen.Color = value;
  Changed();
}

void TDgrLine::SetPenStyle(TPenStyle value) {
  Pen.Style = value;
  Changed();
}

void TDgrLine::Paint(TCanvas& canvas) {
  TCanvasPen pen = (Selected() ? SelPen : Pen).CanvasPen();
  // The transparency belongs to the line and replaces the value in whichever pen was chosen.
  pen.Transparency = Transparency;
  canvas.SetPen(pen);
  canvas.Line(Point(0), Point(1));
}

const TClassInfo& TDgrLine::ClassInfo() const {
  using TL = TDgrLine;
  // The index is captured by value because the accessors live on in the static info after this
  // call returns. Handler names are cut to 255 characters when written.
  const auto event = [](std::string name, std::size_t i) {
    return AccessorProp<TL, std::string>(
        std::move(name), [i](const TL& l) { return l.OnEvent[i]; },
        [i](TL& l, std::string v) { l.OnEvent[i] = v.substr(0, 255); });
  };
  static const TClassInfo info(
      "TDgrLine", nullptr,
      {CollectionProp("Handles", &TDiagramLine::Handles),
       FieldProp("Tag", &TL::Tag, std::optional<int32_t>(0)), ObjectProp("Pen", &TDiagramLine::Pen),
       ObjectProp("SelPen", &TL::SelPen), FieldProp("Visible", &TL::Visible),
       AccessorProp<TL, int32_t>(
           "Layer", [](const TL& l) { return l.Layer(); }, [](TL& l, int32_t v) { l.SetLayer(v); }),
       AccessorProp<TL, std::string>(
           "LayerName", [](const TL& l) { return l.LayerName(); },
           [](TL& l, std::string v) { l.SetLayerName(v); }),
       FieldProp("Transparency", &TL::Transparency, std::optional<int32_t>(), PercentRange),
       FieldProp("Hint", &TDiagramControl::Hint), event("OnUp", 0), event("OnDown", 1), event("OnClick", 2),
       event("OnPress", 3), FieldProp("Static_", &TL::Static_)});
  return info;
}

}  // namespace vel::designer
