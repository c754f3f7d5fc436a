// Value types of diagram objects and the canvas: shapes, pens, brushes, gradients, text
// alignment and object restrictions, with the names component text writes for them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "designer/componenttext/PropertyTable.h"
#include "designer/properties/PropertyTypes.h"
#include "platform/EnumSet.h"

namespace vel::designer {

enum class TBlockShape : uint8_t { bsRectangle, bsRoundRect, bsEllipse, bsNoShape };
inline const std::vector<std::string_view> BlockShapeNames{"bsRectangle", "bsRoundRect", "bsEllipse",
                                                           "bsNoShape"};

inline const std::vector<std::string_view> PenStyleNames{"psSolid", "psDash", "psDot", "psDashDot",
                                                         "psClear"};

enum class TGradientStyle : uint8_t { grNone, grLinear };
inline const std::vector<std::string_view> GradientStyleNames{"grNone", "grLinear"};

// Start colour at the first named side (or the centre for "Out"), end colour at the other.
enum class TGradientDirection : uint8_t {
  gdTopBottom,
  gdBottomTop,
  gdLeftRight,
  gdRightLeft,
  gdTopLeftBottomRight,
  gdBottomRightTopLeft,
  gdTopRightBottomLeft,
  gdBottomLeftTopRight,
  gdHorizCenterOut,
  gdHorizCenterIn,
  gdVertCenterOut,
  gdVertCenterIn,
  gdEllipticOut,
  gdEllipticIn,
  gdRectangleOut,
};
inline const std::vector<std::string_view> GradientDirectionNames{
    "gdTopBottom",          "gdBottomTop",          "gdLeftRight",          "gdRightLeft",
    "gdTopLeftBottomRight", "gdBottomRightTopLeft", "gdTopRightBottomLeft", "gdBottomLeftTopRight",
    "gdHorizCenterOut",     "gdHorizCenterIn",      "gdVertCenterOut",      "gdVertCenterIn",
    "gdEllipticOut",        "gdEllipticIn",         "gdRectangleOut"};

enum class THorzAlign : uint8_t { taLeftJustify, taRightJustify, taCenter };
inline const std::vector<std::string_view> HorzAlignNames{"taLeftJustify", "taRightJustify", "taCenter"};

enum class TVertAlign : uint8_t { vaTop, vaCenter, vaBottom };
inline const std::vector<std::string_view> VertAlignNames{"vaTop", "vaCenter", "vaBottom"};

enum class TRestriction : uint8_t { crNoMove, crNoResize, crNoSelect, crNoDelete, crNoEdit, crKeepRatio };
using TRestrictions = TEnumSet<TRestriction>;
inline const std::vector<std::string_view> RestrictionNames{"crNoMove",   "crNoResize", "crNoSelect",
                                                            "crNoDelete", "crNoEdit",   "crKeepRatio"};

// The nine handles of a block: eight resize the block from their side or corner, the ninth
// rotates it.
enum class TBlockHandle : uint8_t {
  bhTopLeft,
  bhTop,
  bhTopRight,
  bhRight,
  bhBottomRight,
  bhBottom,
  bhBottomLeft,
  bhLeft,
  bhRotation,
};
using TBlockHandles = TEnumSet<TBlockHandle>;
inline const std::vector<std::string_view> BlockHandleNames{"bhTopLeft",    "bhTop",         "bhTopRight",
                                                            "bhRight",      "bhBottomRight", "bhBottom",
                                                            "bhBottomLeft", "bhLeft",        "bhRotation"};

inline const std::vector<std::string_view> FontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// A colour written as its identifier ("clSilver") when it has one, else as a number.
struct TColorConv {
  static constexpr TValueType Type = TValueType::vtColor;
  TTextValue ToValue(TColor color) const;
  TColor FromValue(const TTextValue& value) const;
};

}  // namespace vel::designer
