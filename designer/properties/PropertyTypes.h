// Value types of the widget property interfaces.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/EnumSet.h"

namespace vel::designer {

// A class-library colour: 0x00BBGGRR for plain colours (low byte red); system colours have the
// high byte 0xFF, and clNone and clDefault are 0x1FFFFFFF and 0x20000000.
using TColor = int32_t;

enum class TTextAlignment : uint8_t {
  _taLeft,
  _taCenter,
  _taRight,
  _taNoAlignmentObject,
  _taCenterX,
  _taCenterY,
  _taRightX,
  _taNone,
};

enum class TTextAlignmentVertical : uint8_t { _tavTop, _tavMiddle, _tavBottom, _tavNone };

// Bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out.
enum class TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psClear };

// The fill gradient of widgets: grNone fills with the start colour alone.
enum class TGradientKind : uint8_t {
  grNone,
  grTopBottom,
  grBottomTop,
  grLeftRight,
  grRightLeft,
  grLeftTop,
  grRightTop,
  grLeftBottom,
  grRightBottom,
  grInOut,
  grOutIn,
  grHorzInOut,
  grHorzOutIn,
  grVertInOut,
  grVertOutIn,
};

// The animation of the EVE spinner and its preview size: a quarter, half or all of the display
// height.
enum class TSpinnerStyle : uint8_t { _ssCircleDots, _ssLineDots, _ssRotatingClock, _ssOrbitingDots };
enum class TSpinnerScale : uint8_t { _scNone, _scHalf_Screen, _scFull_Screen };

// One byte per pixel of a picture widget, indexed first by x, then by y.
using TPixelMap = std::vector<std::vector<uint8_t>>;

}  // namespace vel::designer
