#include "designer/canvas/DiagramParts.h"

#include <cmath>
#include <optional>

namespace vel::designer {
namespace {

const TColorConv Colour;
const std::vector<std::string_view> GridStyleNames{"gsDots", "gsLines"};
const std::vector<std::string_view> OrientationNames{"poPortrait", "poLandscape"};

}  // namespace

const TClassInfo& TDiagramPen::ClassInfo() const {
  static const TClassInfo info(
      "TDiagramPen", nullptr,
      {FieldProp("Color", &TDiagramPen::Color, Def<TColor>(0), Colour),
       FieldProp("Width", &TDiagramPen::Width, Def(1.0)),
       FieldProp("Style", &TDiagramPen::Style, Def(TPenStyle::psSolid), TEnumConv<TPenStyle>{PenStyleNames}),
       FieldProp("Transparency", &TDiagramPen::Transparency, Def<int32_t>(0))});
  return info;
}

const TClassInfo& TDiagramGradient::ClassInfo() const {
  static const TClassInfo info(
      "TDiagramGradient", nullptr,
      {FieldProp("Style", &TDiagramGradient::Style, Def(TGradientStyle::grNone),
                 TEnumConv<TGradientStyle>{GradientStyleNames}),
       FieldProp("Direction", &TDiagramGradient::Direction, Def(TGradientDirection::gdTopBottom),
                 TEnumConv<TGradientDirection>{GradientDirectionNames}),
       FieldProp("StartColor", &TDiagramGradient::StartColor, Def<TColor>(0xFFFFFF), Colour),
       FieldProp("EndColor", &TDiagramGradient::EndColor, Def<TColor>(0), Colour)});
  return info;
}

const TClassInfo& TDiagramShadow::ClassInfo() const {
  static const TClassInfo info("TDiagramShadow", nullptr,
                               {FieldProp("Visible", &TDiagramShadow::Visible, Def(false)),
                                FieldProp("Color", &TDiagramShadow::Color, Def<TColor>(0x808080), Colour),
                                FieldProp("HOffset", &TDiagramShadow::HOffset, Def(5.0)),
                                FieldProp("VOffset", &TDiagramShadow::VOffset, Def(5.0))});
  return info;
}

const TClassInfo& TDiagramFont::ClassInfo() const {
  static const TClassInfo info(
      "TDiagramFont", nullptr,
      {FieldProp("Name", &TDiagramFont::Name, Def<std::string>("Tahoma")),
       FieldProp("Size", &TDiagramFont::Size, Def<int32_t>(8)),
       FieldProp("Color", &TDiagramFont::Color, Def<TColor>(0), Colour),
       FieldProp("Style", &TDiagramFont::Style, Def(TFontStyles{}), TSetConv<TFontStyle>{FontStyleNames})});
  return info;
}

const TClassInfo& TTextCell::ClassInfo() const {
  static const TClassInfo info(
      "TTextCell", nullptr,
      {FieldProp("Text", &TTextCell::Text, Def<std::string>("")), ObjectProp("Font", &TTextCell::Font),
       FieldProp("Alignment", &TTextCell::Alignment, Def(THorzAlign::taCenter),
                 TEnumConv<THorzAlign>{HorzAlignNames}),
       FieldProp("VertAlign", &TTextCell::VertAlign, Def(TVertAlign::vaCenter),
                 TEnumConv<TVertAlign>{VertAlignNames}),
       FieldProp("WordWrap", &TTextCell::WordWrap, Def(true))});
  return info;
}

const TClassInfo& TDiagramLayer::ClassInfo() const {
  static const TClassInfo info("TDiagramLayer", nullptr,
                               {FieldProp("Name", &TDiagramLayer::Name, Def<std::string>("")),
                                FieldProp("Visible", &TDiagramLayer::Visible, Def(true)),
                                FieldProp("Editable", &TDiagramLayer::Editable, Def(true))});
  return info;
}

const TClassInfo& TSnapGrid::ClassInfo() const {
  static const TClassInfo info(
      "TSnapGrid", nullptr,
      {FieldProp("Active", &TSnapGrid::Active, Def(true)),
       FieldProp("Visible", &TSnapGrid::Visible, Def(true)), FieldProp("SizeX", &TSnapGrid::SizeX, Def(10.0)),
       FieldProp("SizeY", &TSnapGrid::SizeY, Def(10.0)),
       FieldProp("Style", &TSnapGrid::Style, Def(TGridStyle::gsDots), TEnumConv<TGridStyle>{GridStyleNames}),
       ObjectProp("Pen", &TSnapGrid::Pen)});
  return info;
}

double TSnapGrid::Snap(double value, double size) const {
  if (!Active || size <= 0) return value;
  return std::round(value / size) * size;
}

const TClassInfo& TDiagramRuler::ClassInfo() const {
  static const TClassInfo info("TDiagramRuler", nullptr,
                               {FieldProp("Visible", &TDiagramRuler::Visible, Def(true)),
                                FieldProp("Size", &TDiagramRuler::Size, Def<int32_t>(20)),
                                FieldProp("Color", &TDiagramRuler::Color, Def<TColor>(0xFFFFFF), Colour)});
  return info;
}

const TClassInfo& TPageSettings::ClassInfo() const {
  static const TClassInfo info(
      "TPageSettings", nullptr,
      {FieldProp("PaperName", &TPageSettings::PaperName, Def<std::string>("")),
       FieldProp("PaperWidth", &TPageSettings::PaperWidth, Def(480.0)),
       FieldProp("PaperHeight", &TPageSettings::PaperHeight, Def(272.0)),
       FieldProp("Orientation", &TPageSettings::Orientation, Def(TPageOrientation::poPortrait),
                 TEnumConv<TPageOrientation>{OrientationNames})});
  return info;
}

}  // namespace vel::designer
