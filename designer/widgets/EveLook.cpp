/*
 * Holds the drawing and geometry helpers shared by the EVE widgets. A TEvePainter keeps a canvas,
 * a transparency and a line pen; between calls the canvas pen is an invisible one, so that faces
 * get no outline. A raised face is three fills on top of each other: two rims offset by half a
 * unit, then the face that covers all but their edges. The free functions work out rim boxes,
 * points on a circle and sets of inspector rows.
 */
#include "designer/widgets/EveLook.h"

#include <cmath>
#include <numbers>

#include "designer/canvas/DiagramBlock.h"

namespace vel::designer {
namespace {

// Black turns to white, and every other colour to black.
TColor Opposite(TColor c) {
  return c == 0x000000 ? 0xFFFFFF : 0x000000;
}

// Corner is read for the rounded rectangle only; the other shapes may leave it empty.
void Draw(TCanvas& canvas, const TEveFace& face) {
  switch (face.Shape) {
    case TEveShape::esRectangle:
      canvas.Rectangle(face.Box);
      break;
    case TEveShape::esEllipse:
      canvas.Ellipse(face.Box);
      break;
    case TEveShape::esRoundRect:
      canvas.RoundRect(face.Box, face.Corner.width(), face.Corner.height());
      break;
  }
}

}  // namespace

// The block's pen is kept in FLinePen for Line, while the canvas gets a fully transparent one.
// Nothing here puts the canvas state back, so callers save and restore it around the painter where
// that matters.
TEvePainter::TEvePainter(TCanvas& canvas, int32_t transparency, const TDiagramPen& pen)
    : FCanvas(canvas),
      FTransparency(transparency),
      FLinePen{.Color = pen.Color,
               .Width = pen.Width,
               .Style = pen.Style,
               .Transparency = pen.Style == TPenStyle::psClear ? 100 : transparency} {
  // Faces are filled without an outline.
  FCanvas.SetPen({.Color = pen.Color, .Width = 0, .Style = pen.Style, .Transparency = 100});
}

TEvePainter::TEvePainter(TCanvas& canvas, int32_t transparency)
    : FCanvas(canvas),
      FTransparency(transparency),
      FLinePen{.Color = 0, .Width = 0, .Style = TPenStyle::psClear, .Transparency = 100} {
  FCanvas.SetPen(FLinePen);
  FCanvas.SetBrush({.Kind = TBrushKind::bkSolid, .Transparency = transparency});
}

void TEvePainter::Fill(const TEveFace& face, TColor color) {
  Fill(face, color, FTransparency);
}

void TEvePainter::Fill(const TEveFace& face, TColor color, int32_t transparency) {
  FCanvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color, .Transparency = transparency});
  Draw(FCanvas, face);
}

// The second rim is drawn over the first, so it wins where they overlap.
void TEvePainter::FillRims(const TEveFace& face, TEveRim rim) {
  Fill(EveRimUpLeft(face, rim.Moved), rim.UpLeft);
  Fill(EveRimDownRight(face, rim.Moved), Opposite(rim.UpLeft));
}

void TEvePainter::FillFace(const TEveFace& face, TColor color, bool flat, TEveRim rim) {
  // The rims must come before the face: drawn after it, they would cover it.
  if (!flat) FillRims(face, rim);
  Fill(face, color);
}

TEveFace EveRoundFace(const QRectF& box, double corner) {
  if (corner > 0) return {.Shape = TEveShape::esRoundRect, .Box = box, .Corner = QSizeF(corner, corner)};
  return {.Shape = TEveShape::esEllipse, .Box = box, .Corner = {}};
}

void TEvePainter::Line(QPointF from, QPointF to, double width, TColor color) {
  TCanvasPen pen = FLinePen;
  pen.Width = width;
  pen.Color = color;
  FCanvas.SetPen(pen);
  FCanvas.Line(from, to);
  // Puts the invisible pen back; otherwise the next Fill would outline its face with this line's
  // pen.
  FCanvas.SetPen({.Color = FLinePen.Color, .Width = 0, .Style = FLinePen.Style, .Transparency = 100});
}

// For a box from 10 to 20 on both axes, moved gives 9.5 to 19.5, and extended gives 9.5 to 20.
TEveFace EveRimUpLeft(const TEveFace& face, bool moved) {
  TEveFace rim = face;
  rim.Box = moved ? face.Box.translated(-0.5, -0.5) : face.Box.adjusted(-0.5, -0.5, 0, 0);
  return rim;
}

TEveFace EveRimDownRight(const TEveFace& face, bool moved) {
  TEveFace rim = face;
  rim.Box = moved ? face.Box.translated(0.5, 0.5) : face.Box.adjusted(0, 0, 0.5, 0.5);
  return rim;
}

int32_t EveRound(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

// The vertical axis points down, hence the minus before the cosine. From centre (35, 35) with
// radius 30, 0 degrees gives (35, 5) and 90 degrees gives (65, 35).
QPointF EvePointAt(QPointF centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

QPointF EveRoundedPointAt(QPointF centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {centre.x() + EveRound(radius * std::sin(a)), centre.y() - EveRound(radius * std::cos(a))};
}

// The division of width comes first and is in double, so nothing is cut off: width 70 and n128 64
// give 35 × 64 / 128 = 17.5.
double EveRadius(double width, int32_t n128) {
  return width / 2 * n128 / 128;
}

TObjectProperties ObjectPropertiesOf(std::initializer_list<TObjectProperty> rows) {
  TObjectProperties set;
  for (TObjectProperty row : rows) set.Include(row);
  return set;
}

TObjectProperties EveObjectProperties(std::initializer_list<TObjectProperty> rows) {
  TObjectProperties set = ObjectPropertiesOf(rows);
  IncludeEveSoundRows(set);
  return set;
}

// Walks the enumerators by number, so the sound rows have to stay consecutive: any value placed
// between the two ends is included too.
void IncludeEveSoundRows(TObjectProperties& properties) {
  for (auto p = static_cast<int>(TObjectProperty::_opSoundUp);
       p <= static_cast<int>(TObjectProperty::_opTonePress); ++p)
    properties.Include(static_cast<TObjectProperty>(p));
}

// The height is taken from the width as read back, not from the value, so it follows whatever
// width the block accepted.
void SetEveRadius(TCustomDiagramBlock& block, double value) {
  block.SetWidth(2 * value);
  block.SetHeight(block.Width());
}

}  // namespace vel::designer
