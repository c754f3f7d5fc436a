// The class library's colour identifiers and their values: the sixteen basic colours, four
// extra ones, the system colours (0xFF000000 plus the system colour index) and clNone, clDefault.
#pragma once

#include <array>
#include <string_view>

#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// One row of the table. Name is a view, so it must refer to text that lives as long as the row, as
// the string literals below do. Basic colours hold red in the lowest byte: 0x000080 is a
// half-strength red, 0x800000 a half-strength blue.
struct TColorIdent {
  std::string_view Name;
  TColor Value;
};

// Builds the value in unsigned arithmetic and converts it at the end, since 0xFF000000 does not
// fit a signed 32-bit integer. Index 15 gives 0xFF00000F, which reads as -16777201 when signed;
// code can therefore tell a system colour by its sign.
inline constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index));
}

// The rows are not sorted by name or value, so a lookup has to scan them, and a row's position is
// not its system colour index: index 10 stands right after the twenty fixed colours. No value
// occurs twice, which keeps a search from value to name unambiguous. The size must follow the
// rows: too small does not compile, while too large adds rows with an empty name and value 0.
// clNone and clDefault are positive but lie above 0xFFFFFF, so a range check separates them from
// real colours.
inline constexpr std::array<TColorIdent, 52> ColorIdents{{
    {.Name = "clBlack", .Value = 0x000000},
    {.Name = "clMaroon", .Value = 0x000080},
    {.Name = "clGreen", .Value = 0x008000},
    {.Name = "clOlive", .Value = 0x008080},
    {.Name = "clNavy", .Value = 0x800000},
    {.Name = "clPurple", .Value = 0x800080},
    {.Name = "clTeal", .Value = 0x808000},
    {.Name = "clGray", .Value = 0x808080},
    {.Name = "clSilver", .Value = 0xC0C0C0},
    {.Name = "clRed", .Value = 0x0000FF},
    {.Name = "clLime", .Value = 0x00FF00},
    {.Name = "clYellow", .Value = 0x00FFFF},
    {.Name = "clBlue", .Value = 0xFF0000},
    {.Name = "clFuchsia", .Value = 0xFF00FF},
    {.Name = "clAqua", .Value = 0xFFFF00},
    {.Name = "clWhite", .Value = 0xFFFFFF},
    {.Name = "clMoneyGreen", .Value = 0xC0DCC0},
    {.Name = "clSkyBlue", .Value = 0xF0CAA6},
    {.Name = "clCream", .Value = 0xF0FBFF},
    {.Name = "clMedGray", .Value = 0xA4A0A0},
    {.Name = "clActiveBorder", .Value = SystemColor(10)},
    {.Name = "clActiveCaption", .Value = SystemColor(2)},
    {.Name = "clAppWorkSpace", .Value = SystemColor(12)},
    {.Name = "clBackground", .Value = SystemColor(1)},
    {.Name = "clBtnFace", .Value = SystemColor(15)},
    {.Name = "clBtnHighlight", .Value = SystemColor(20)},
    {.Name = "clBtnShadow", .Value = SystemColor(16)},
    {.Name = "clBtnText", .Value = SystemColor(18)},
    {.Name = "clCaptionText", .Value = SystemColor(9)},
    {.Name = "clDefault", .Value = 0x20000000},
    {.Name = "clGradientActiveCaption", .Value = SystemColor(27)},
    {.Name = "clGradientInactiveCaption", .Value = SystemColor(28)},
    {.Name = "clGrayText", .Value = SystemColor(17)},
    {.Name = "clHighlight", .Value = SystemColor(13)},
    {.Name = "clHighlightText", .Value = SystemColor(14)},
    {.Name = "clHotLight", .Value = SystemColor(26)},
    {.Name = "clInactiveBorder", .Value = SystemColor(11)},
    {.Name = "clInactiveCaption", .Value = SystemColor(3)},
    {.Name = "clInactiveCaptionText", .Value = SystemColor(19)},
    {.Name = "clInfoBk", .Value = SystemColor(24)},
    {.Name = "clInfoText", .Value = SystemColor(23)},
    {.Name = "clMenu", .Value = SystemColor(4)},
    {.Name = "clMenuBar", .Value = SystemColor(30)},
    {.Name = "clMenuHighlight", .Value = SystemColor(29)},
    {.Name = "clMenuText", .Value = SystemColor(7)},
    {.Name = "clNone", .Value = 0x1FFFFFFF},
    {.Name = "clScrollBar", .Value = SystemColor(0)},
    {.Name = "cl3DDkShadow", .Value = SystemColor(21)},
    {.Name = "cl3DLight", .Value = SystemColor(22)},
    {.Name = "clWindow", .Value = SystemColor(5)},
    {.Name = "clWindowFrame", .Value = SystemColor(6)},
    {.Name = "clWindowText", .Value = SystemColor(8)},
}};

}  // namespace vel::designer
