// What the conversion of a widget reads of the legacy widget of the same kind, which exists only
// while a designer file older than format version 7 is imported. The legacy classes implement
// IQnLegacyWidget; their values arrive as they keep them, the visible flag, press colour, maximum
// caption length and active flag among them in the block's shadow and first text cell.
#pragma once

#include <QImage>
#include <QPointF>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "designer/canvas/DiagramParts.h"
#include "designer/properties/PropertyTypes.h"
#include "designer/widgets/LegacyEveValues.h"

namespace vel::designer {

// The fields of the check box, radio button and bars.
struct TLegacyControlValues {
  TColor BackColor = 0;
  bool Checked = false;
  bool Rounded = false;
  TColor ThumbColor = 0;
  uint16_t Size = 0;
  int32_t MinPos = 0;
  int32_t MaxPos = 100;
  int32_t Position = 0;
  bool Smooth = true;
  bool ShowPercentage = true;
  bool ShowPosition = true;
};

// The picture widgets' own fields.
struct TLegacyPictureValues {
  QImage Picture;
  std::string PictureName;
  std::string PicturePath;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;
  TColor BlendColor = 0xFFFFFF;
  double Angle = 0;
  // The rotation centre in percent of the width and height.
  QPointF RelativeRotationCenter{50, 50};
  // The old file's picture did not decode: Picture is the placeholder.
  bool PictureFailed = false;
};

struct TLegacyWidgetValues {
  std::string Name;
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  int32_t Tag = 0;
  TColor Color = 0;
  bool Transparent = false;
  int32_t Transparency = 0;
  TColor ColorTo = 0;
  // Pen.
  TColor PenColor = 0;
  double PenWidth = 1;
  TPenStyle PenStyle = TPenStyle::psSolid;
  // Gradient.
  bool GradientVisible = false;
  TGradientKind GradientDirection = TGradientKind::grNone;
  TColor GradientStartColor = 0;
  TColor GradientEndColor = 0;
  bool GradientBackup = false;
  TColor PressColor = 0;
  TColor PressColorTo = 0;
  bool PressColorEnabled = false;
  bool Static_ = false;
  // By touch event: Up, Down, Click, Press.
  std::array<std::string, 4> OnEvent;
  std::array<std::string, 4> Tone;
  std::array<std::string, 4> Pitch;
  std::array<int32_t, 4> Volume{};
  std::array<std::string, 4> Sound;
  // Shadow: VOffset 1 means visible; Color is the press colour; HOffset the maximum caption
  // length of text widgets.
  double ShadowVOffset = 0;
  double ShadowHOffset = 0;
  TColor ShadowColor = 0;
  // Flags of the first text cell: RotateFont is the active flag (True without a cell),
  // DControlAngle the visibility of a line.
  bool FirstCellRotateFont = true;
  bool FirstCellDControlAngle = false;
  std::string Hint;
  int32_t Layer = 0;
  std::string LayerName;
  int32_t CornerRadius = 0;
  // The two end points of a line.
  std::array<QPointF, 2> LinePoints{};
  // The shadow's transparency: the legacy image's picture ratio.
  int32_t ShadowTransparency = 0;
  // The text widgets: the first text cell's text and font, the block's font and the caption
  // settings.
  std::string CaptionText;
  TCanvasFont CaptionFont;
  TCanvasFont Font;
  TTextAlignment TextAlign = TTextAlignment::_taCenter;
  TTextAlignmentVertical TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  bool SystemFont = false;
  bool VerticalText = false;
  uint8_t StartChar = 32;
  uint8_t EndChar = 127;
  // The EVE widgets' own fields.
  TLegacyEveValues Eve;
  TLegacyPictureValues Image;
  TLegacyControlValues Control;
};

class IQnLegacyWidget {
 public:
  virtual ~IQnLegacyWidget() = default;
  // "TDgrBoxOld", "TDgrLineOld", ...
  virtual std::string LegacyClassName() const = 0;
  virtual TLegacyWidgetValues LegacyValues() const = 0;
};

// The source is not the legacy class of the widget.
class TAssignError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gives the font the legacy font's name, size, colour and style.
void AssignLegacyFont(const TCanvasFont& from, TDiagramFont& to);

// Sound actions of old files: "Start" becomes "Play"; anything but "Play" and "Stop" "None".
std::string ConvertLegacySoundAction(const std::string& action);

}  // namespace vel::designer
