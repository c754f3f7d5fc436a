// The rows the property inspector shows for a widget: TObjectProperties is a set of 128 bits in
// 16 bytes, bit n of byte n div 8 for row n.
#pragma once

#include <array>
#include <cstdint>

namespace vel::designer {

// Numbers the inspector rows from 0 and keeps a set of them, one bit per row. An enumerator's
// position is its bit, so _opLeft is 1 (byte 0, mask 0x02), _opVisible is 32 (byte 4, bit 0) and
// the last, _opOnZoomOut, is 120. Include, Exclude and Contains work on single rows, while
// FromWords and Word carry whole sets as four 32-bit values. Inserting a row in the middle
// renumbers those after it and changes the meaning of words built with the old numbering; the set
// has no room for a row number above 127.
enum class TObjectProperty : uint8_t {
  _opName,
  _opLeft,
  _opTop,
  _opRadius,
  _opWidth,
  _opHeight,
  _opCornerRadius,
  _opCaption,
  _opAutoSize,
  _opState,
  _opStateOffCaption,
  _opStateOnCaption,
  _opValue,
  _opNumberValue,
  _opSigned,
  _opLength,
  _opTextAlign,
  _opTextAlignEve,
  _opTextAlignCheckRadio,
  _opTextAlignVertical,
  _opVerticalText,
  _opMaxLength,
  _opFont,
  _opFontType,
  _opFontName,
  _opFontSize,
  _opFontColor,
  _opFontStartChar,
  _opFontEndChar,
  _opFontStyle,
  _opPenWidth,
  _opPenColor,
  _opVisible,
  _opActive,
  _opOpacity,
  _opRotationAngle,
  _opScaleX,
  _opScaleY,
  _opRotationCenterLeft,
  _opRotationCenterTop,
  _opBlendColor,
  _opTransparent,
  _opGradient,
  _opGradientEnabled,
  _opColor,
  _opColorTo,
  _opGradientDirection,
  _opGradientStartColor,
  _opGradientEndColor,
  _opPressColorEnabled,
  _opPressColor,
  _opPressColorTo,
  _opBackColor,
  _opThumbColor,
  _opOnUp,
  _opOnDown,
  _opOnClick,
  _opOnPress,
  _opFirstLeft,
  _opFirstTop,
  _opSecondLeft,
  _opSecondTop,
  _opPicturePath,
  _opPictureName,
  _opPictureRatio,
  _opStatic,
  _opChecked,
  _opPosition,
  _opOrientation,
  _opMinPos,
  _opMaxPos,
  _opSmooth,
  _opShowPercent,
  _opShowPosition,
  _opRounded,
  _opBufferSize,
  _opSpinnerStyle,
  _opSpinnerScale,
  _opHour,
  _opMinute,
  _opSecond,
  _opMajor,
  _opMinor,
  _opRange,
  _opSize,
  _opHourMinuteVisible,
  _opSecondVisible,
  _opTicksVisible,
  _opNoPTR,
  _opFlat,
  _opNoBG,
  _opTag,
  _opEnabled,
  _opDrawColor,
  _opColorFormat,
  _opClear,
  _opRight,
  _opBottom,
  _opSoundUp,
  _opSoundDown,
  _opSoundClick,
  _opSoundPress,
  _opVolumeUp,
  _opVolumeDown,
  _opVolumeClick,
  _opVolumePress,
  _opPitchUp,
  _opPitchDown,
  _opPitchClick,
  _opPitchPress,
  _opToneUp,
  _opToneDown,
  _opToneClick,
  _opTonePress,
  _opOnTagChange,
  _opOnSwipeLeft,
  _opOnSwipeUp,
  _opOnSwipeRight,
  _opOnSwipeDown,
  _opOnZoomIn,
  _opOnZoomOut,
};

class TObjectProperties {
 public:
  TObjectProperties() = default;
  // Bits 0..31, 32..63, 64..95, 96..127.
  static TObjectProperties FromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
  // Inverse of FromWords: index 0 to 3 picks the group of 32 rows, with no range check.
  uint32_t Word(int index) const;

  bool Contains(TObjectProperty p) const;
  void Include(TObjectProperty p);
  void Exclude(TObjectProperty p);

  const std::array<uint8_t, 16>& Bytes() const { return FBytes; }
  bool operator==(const TObjectProperties&) const = default;

 private:
  // Bits 121 to 127 belong to no row, but they still count in operator==.
  std::array<uint8_t, 16> FBytes{};
};

}  // namespace vel::designer
