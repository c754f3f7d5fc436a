// What the EVE widget family shares in its preview: the family's colours, the paint prologue,
// flat and raised faces, the geometry of the round widgets and the radius setter.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <initializer_list>

#include "designer/canvas/Canvas.h"
#include "designer/canvas/DiagramParts.h"
#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

class TCustomDiagramBlock;

// The face colour (red 2, green 120, blue 209), the dark one (1, 41, 71), the light one
// (122, 198, 254) and the pure blue press colour of the round widgets.
inline constexpr TColor EveFaceColor = 0x00D17802;
inline constexpr TColor EveDarkColor = 0x00472901;
inline constexpr TColor EveLightColor = 0x00FEC67A;
inline constexpr TColor EvePressBlue = 0x00FF0000;

enum class TEveShape : uint8_t { esRectangle, esEllipse, esRoundRect };

// A face outline: the box and, for a rounded rectangle, the size of the corner ellipse.
struct TEveFace {
  TEveShape Shape = TEveShape::esRectangle;
  QRectF Box;
  QSizeF Corner;
};

// The raised look's rims: the colour of the one up and to the left (the other is its opposite,
// black or white) and whether the rims are the face moved half a unit or extended by it.
struct TEveRim {
  TColor UpLeft = 0x000000;
  bool Moved = false;
};

// Black up and left, white down and right, the outline extended: the slider's track.
inline constexpr TEveRim EveRimBlackExtended{.UpLeft = 0x000000, .Moved = false};
// White up and left, black down and right, the outline extended: the slider's thumb.
inline constexpr TEveRim EveRimWhiteExtended{.UpLeft = 0xFFFFFF, .Moved = false};
inline constexpr TEveRim EveRimBlackMoved{.UpLeft = 0x000000, .Moved = true};
inline constexpr TEveRim EveRimWhiteMoved{.UpLeft = 0xFFFFFF, .Moved = true};

// Paints a self-drawn EVE widget. Construction is the paint prologue: brushes take the block's
// transparency, lines the block's pen (a clear pen is fully transparent), and faces are filled
// without an outline.
class TEvePainter {
 public:
  TEvePainter(TCanvas& canvas, int32_t transparency, const TDiagramPen& pen);
  // Faces only: a clear pen, and a solid brush of the transparency set at once.
  TEvePainter(TCanvas& canvas, int32_t transparency);

  TCanvas& Canvas() { return FCanvas; }
  // One fill of the outline in the colour, at the prologue's transparency or the one given.
  void Fill(const TEveFace& face, TColor color);
  void Fill(const TEveFace& face, TColor color, int32_t transparency);
  // The raised look's rims alone: the one up and left, then the one down and right.
  void FillRims(const TEveFace& face, TEveRim rim);
  // Flat: the face alone. Raised: the rims, then the face.
  void FillFace(const TEveFace& face, TColor color, bool flat, TEveRim rim);
  // A line (tick, needle, hand) of the width in the colour, with the prologue's transparency.
  void Line(QPointF from, QPointF to, double width, TColor color);
  // The block pen's width and colour with the prologue's transparency.
  const TCanvasPen& LinePen() const { return FLinePen; }

 private:
  TCanvas& FCanvas;
  int32_t FTransparency;
  TCanvasPen FLinePen;
};

// A rounded rectangle with the corner ellipse corner × corner, or with corner 0 an ellipse.
TEveFace EveRoundFace(const QRectF& box, double corner);
// The rims of the raised look for a face, up-left one first.
TEveFace EveRimUpLeft(const TEveFace& face, bool moved);
TEveFace EveRimDownRight(const TEveFace& face, bool moved);

// The rectangle from its sides.
inline QRectF EveBox(double left, double top, double right, double bottom) {
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}
// Rounds to the nearest whole number, halves to the even one.
int32_t EveRound(double value);
// The point at the distance from the centre at the angle in degrees clockwise from straight up.
QPointF EvePointAt(QPointF centre, double radius, double degrees);
// The same with the offsets from the centre rounded to whole units (halves to even).
QPointF EveRoundedPointAt(QPointF centre, double radius, double degrees);
// The radius of n/128 of half the width.
double EveRadius(double width, int32_t n128);
// The inspector rows given by name.
TObjectProperties ObjectPropertiesOf(std::initializer_list<TObjectProperty> rows);
// The rows given by name and the sixteen sound rows.
TObjectProperties EveObjectProperties(std::initializer_list<TObjectProperty> rows);
// Adds the sixteen sound rows (_opSoundUp to _opTonePress) of the widgets with events.
void IncludeEveSoundRows(TObjectProperties& properties);
// The round widgets' Radius: sets Width to twice the value, then Height to Width (the block
// stays square where MinWidth holds Width up).
void SetEveRadius(TCustomDiagramBlock& block, double value);

}  // namespace vel::designer
