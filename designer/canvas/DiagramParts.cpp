/*
 * Describes the parts of a diagram, from pens and fonts to rulers and page settings, for reading
 * and writing as component text. Each ClassInfo() builds one static table on its first call and
 * returns the same one afterwards; an entry ties a property name to a member, a default and, where
 * needed, a converter. The converters at the top handle character sets and font limits and are
 * shared by the tables. Two small calculations sit beside the tables: font size to pixel height
 * and back, and snapping to the grid.
 */
#include "designer/canvas/DiagramParts.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/FontLimits.h"

namespace vel::designer {
namespace {

const TColorConv Colour;
// A point is 1/72 inch, so 72 points make 96 pixels.
constexpr int32_t PixelsPerInch = 96;

// a * b / c rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  // Multiplied as double, so the product cannot overflow 32 bits. 8 * 96 / 72 is 10.67 and gives
  // 11.
  return static_cast<int32_t>(std::lround(static_cast<double>(a) * b / c));
}

// A character set written by its identifier when it has one ("DEFAULT_CHARSET"), else as a number.
struct TCharsetConv {
  static constexpr TValueType Type = TValueType::vtInteger;
  static constexpr std::pair<std::string_view, int32_t> Charsets[] = {
      {"ANSI_CHARSET", 0},         {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
      {"MAC_CHARSET", 77},         {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
      {"JOHAB_CHARSET", 130},      {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
      {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
      {"HEBREW_CHARSET", 177},     {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},
      {"RUSSIAN_CHARSET", 204},    {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
      {"OEM_CHARSET", 255}};
  TTextValue ToValue(int32_t v) const {
    // A value missing from the table, 100 for example, is written as a plain number, so no
    // character set is lost.
    for (const auto& [name, value] : Charsets)
      if (value == v) return TTextValue::Ident(std::string(name));
    return TTextValue::Integer(v);
  }
  int32_t FromValue(const TTextValue& v) const {
    // An identifier that is not in the table goes on to the integer conversion, as numbers do.
    if (v.Kind == TValueKind::Ident)
      for (const auto& [name, value] : Charsets)
        if (name == v.Text) return value;
    return TValueConv<int32_t>().FromValue(v);
  }
};

constexpr TClampConv FontPointRange{.Min = MinFontPoints, .Max = MaxFontPoints};
// The same in pixels at 96 dots per inch, either sign.
constexpr TClampConv FontHeightRange{.Min = -MaxFontPoints * PixelsPerInch / 72,
                                     .Max = MaxFontPoints * PixelsPerInch / 72};

// Old files give a font's size as its Height; it is read, never written.
TPropInfo HeightProp() {
  // The value is passed to SetHeight and so ends up in Size: a Height of -11 gives a Size of 8.
  // The range is applied here, as SetHeight has no limits of its own.
  TPropInfo p = AccessorProp<TDiagramFont, int32_t>(
      "Height", [](const TDiagramFont& f) { return f.Height(); },
      [](TDiagramFont& f, int32_t v) { f.SetHeight(v); }, std::nullopt, FontHeightRange);
  // Size already carries the same value, so writing Height as well would store it twice.
  p.Stored = false;
  return p;
}
const std::vector<std::string_view> GridStyleNames{"gsDots", "gsLines"};
const std::vector<std::string_view> OrientationNames{"poPortrait", "poLandscape"};

}  // namespace

const TClassInfo& TDiagramPen::ClassInfo() const {
  // The nullptr means that there is no parent table; TDiagramLine, by contrast, names that of
  // TDiagramControl. Transparency has a range converter, while Width has none.
  static const TClassInfo info(
      "TDiagramPen", nullptr,
      {FieldProp("Color", &TDiagramPen::Color, Def<TColor>(0), Colour),
       FieldProp("Width", &TDiagramPen::Width, Def(1.0)),
       FieldProp("Style", &TDiagramPen::Style, Def(TPenStyle::psSolid), TEnumConv<TPenStyle>{PenStyleNames}),
       FieldProp("Transparency", &TDiagramPen::Transparency, Def<int32_t>(0), PercentRange)});
  return info;
}

const TClassInfo& TDiagramGradient::ClassInfo() const {
  // By default there is no gradient; the direction and both colours keep their own defaults, white
  // at the start and black at the end.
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
  static const TClassInfo info(
      "TDiagramShadow", nullptr,
      {FieldProp("Visible", &TDiagramShadow::Visible, Def(false)),
       FieldProp("Color", &TDiagramShadow::Color, Def<TColor>(0x808080), Colour),
       FieldProp("HOffset", &TDiagramShadow::HOffset, Def(5.0)),
       FieldProp("VOffset", &TDiagramShadow::VOffset, Def(5.0)),
       FieldProp("Transparency", &TDiagramShadow::Transparency, Def<int32_t>(0), PercentRange)});
  return info;
}

const TClassInfo& TDiagramFont::ClassInfo() const {
  // Size and Height are two entries for one member, and only Size is written.
  static const TClassInfo info(
      "TDiagramFont", nullptr,
      {FieldProp("Name", &TDiagramFont::Name, Def<std::string>("Tahoma")),
       FieldProp("Size", &TDiagramFont::Size, Def<int32_t>(8), FontPointRange),
       FieldProp("Color", &TDiagramFont::Color, Def<TColor>(0), Colour),
       FieldProp("Style", &TDiagramFont::Style, Def(TFontStyles{}), TSetConv<TFontStyle>{FontStyleNames}),
       FieldProp("Charset", &TDiagramFont::Charset, Def<int32_t>(1), TCharsetConv{}), HeightProp()});
  return info;
}

// Negative by the Windows convention, where a negative font height means the character height
// without internal leading. A Size of 8 gives -11.
int32_t TDiagramFont::Height() const {
  return -MulDiv(Size, PixelsPerInch, 72);
}

void TDiagramFont::SetHeight(int32_t height) {
  // The sign is dropped: -11 and 11 both give 8. Pixels are finer than points here, so a Size
  // turned into a Height and back is unchanged.
  Size = height < 0 ? -MulDiv(height, 72, PixelsPerInch) : MulDiv(height, 72, PixelsPerInch);
}

const TClassInfo& TTextCell::ClassInfo() const {
  // Font is an object property: its entries come from TDiagramFont's own table, nested under this
  // one.
  static const TClassInfo info(
      "TTextCell", nullptr,
      {FieldProp("Text", &TTextCell::Text, Def<std::string>("")), ObjectProp("Font", &TTextCell::Font),
       FieldProp("Alignment", &TTextCell::Alignment, Def(THorzAlign::taCenter),
                 TEnumConv<THorzAlign>{HorzAlignNames}),
       FieldProp("VertAlign", &TTextCell::VertAlign, Def(TVertAlign::vaCenter),
                 TEnumConv<TVertAlign>{VertAlignNames}),
       FieldProp("WordWrap", &TTextCell::WordWrap, Def(true)),
       FieldProp("RotateFont", &TTextCell::RotateFont, Def(false)),
       FieldProp("DControlAngle", &TTextCell::DControlAngle, Def(false))});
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
  // Active and Visible are independent. Snap() looks only at Active and drawBackground only at
  // Visible, so a hidden grid can still snap and a visible one need not.
  static const TClassInfo info(
      "TSnapGrid", nullptr,
      {FieldProp("Active", &TSnapGrid::Active, Def(true)),
       FieldProp("Visible", &TSnapGrid::Visible, Def(true)), FieldProp("SizeX", &TSnapGrid::SizeX, Def(10.0)),
       FieldProp("SizeY", &TSnapGrid::SizeY, Def(10.0)),
       FieldProp("Style", &TSnapGrid::Style, Def(TGridStyle::gsDots), TEnumConv<TGridStyle>{GridStyleNames}),
       ObjectProp("Pen", &TSnapGrid::Pen)});
  return info;
}

// Rounds to the nearest multiple of size, halves away from zero: with 10, 14 gives 10, 15 gives 20
// and -15 gives -20. A size of zero or less returns the value as it is, which also avoids dividing
// by zero.
double TSnapGrid::Snap(double value, double size) const {
  if (!Active || size <= 0) return value;
  return std::round(value / size) * size;
}

const TClassInfo& TDiagramRuler::ClassInfo() const {
  // Size is the thickness of the strip in pixels, and PaintRulers derives the tick lengths from
  // it.
  static const TClassInfo info("TDiagramRuler", nullptr,
                               {FieldProp("Visible", &TDiagramRuler::Visible, Def(true)),
                                FieldProp("Size", &TDiagramRuler::Size, Def<int32_t>(20), PixelRange),
                                FieldProp("Color", &TDiagramRuler::Color, Def<TColor>(0xFFFFFF), Colour)});
  return info;
}

const TClassInfo& TPageSettings::ClassInfo() const {
  // Orientation is a value of its own and is not derived from the sizes: the defaults combine
  // poPortrait with a page of 480 by 272, wider than it is high.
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
