/*
 * Turns a widget's gradient settings into a canvas brush, and its direction into a name and back.
 * A kind's number is its index in the name table and, less one, its index in the direction table,
 * so a new kind must take the matching place in both.
 */
#include "designer/widgets/DgrGradient.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "designer/canvas/DiagramTypes.h"
#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {
namespace {

// The order is the numbering of TGradientKind, with grNone at 0; moving an entry would change what
// stored names mean.
const std::vector<std::string_view> GradientKindNames{
    "grNone",    "grTopBottom", "grBottomTop",  "grLeftRight",   "grRightLeft",
    "grLeftTop", "grRightTop",  "grLeftBottom", "grRightBottom", "grInOut",
    "grOutIn",   "grHorzInOut", "grHorzOutIn",  "grVertInOut",   "grVertOutIn"};

// The canvas direction of each kind after grNone.
constexpr std::array<TGradientDirection, 14> CanvasDirections{
    TGradientDirection::gdTopBottom,          TGradientDirection::gdBottomTop,
    TGradientDirection::gdLeftRight,          TGradientDirection::gdRightLeft,
    TGradientDirection::gdTopLeftBottomRight, TGradientDirection::gdTopRightBottomLeft,
    TGradientDirection::gdBottomLeftTopRight, TGradientDirection::gdBottomRightTopLeft,
    TGradientDirection::gdEllipticOut,        TGradientDirection::gdEllipticIn,
    TGradientDirection::gdHorizCenterOut,     TGradientDirection::gdHorizCenterIn,
    TGradientDirection::gdVertCenterOut,      TGradientDirection::gdVertCenterIn};

}  // namespace

// A number outside the table, negative ones included since the cast makes them huge, gives an
// empty name.
std::string_view GradientKindName(TGradientKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < GradientKindNames.size() ? GradientKindNames[i] : std::string_view();
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<TGradientKind> GradientKindFromName(std::string_view name) {
  const auto it = std::find(GradientKindNames.begin(), GradientKindNames.end(), name);
  if (it == GradientKindNames.end()) return std::nullopt;
  return static_cast<TGradientKind>(it - GradientKindNames.begin());
}

// Direction is converted with the same name table as the two functions above, so they agree on the
// spelling.
const TClassInfo& TDgrGradient::ClassInfo() const {
  static const TClassInfo info(
      "TDgrGradient", nullptr,
      {FieldProp("Visible", &TDgrGradient::Visible),
       FieldProp("Direction", &TDgrGradient::Direction, std::optional<TGradientKind>(),
                 TEnumConv<TGradientKind>{GradientKindNames}),
       FieldProp("StartColor", &TDgrGradient::StartColor, std::optional<TColor>(), TColorConv{}),
       FieldProp("EndColor", &TDgrGradient::EndColor, std::optional<TColor>(), TColorConv{})});
  return info;
}

// Does not look at Visible; Fills answers that. grLeftTop is 5 and takes entry 4,
// gdTopLeftBottomRight. grNone is raised to 1 and so gives gdTopBottom instead of an index below
// zero, while a number past the last kind makes at() throw.
TCanvasBrush TDgrGradient::Brush(int32_t transparency) const {
  return {.Kind = TBrushKind::bkGradient,
          .Color = StartColor,
          .ColorTo = EndColor,
          .Direction =
              CanvasDirections.at(static_cast<std::size_t>(std::max(1, static_cast<int>(Direction))) - 1),
          .Transparency = transparency};
}

}  // namespace vel::designer
