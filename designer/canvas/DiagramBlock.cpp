/*
 * Gives rectangular diagram objects their geometry, drawing, handles and published properties.
 * Position and size changes from the setters, MoveBy or a dragged side handle all end in
 * SetBounds, which applies the minimum size and reports only real differences. Paint draws the
 * shadow, then the shape, then the text, while the handles are drawn apart from it by
 * PaintHandles. HandlePoint supplies the handle positions for both painting and hit testing, so
 * marks and hits agree. HandleAt names the handle under a point, and DragHandle turns a handle and
 * a point into new bounds or a new angle.
 */
#include "designer/canvas/DiagramBlock.h"

#include <algorithm>
#include <cmath>

#include "designer/canvas/Diagram.h"
#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {
namespace {

using TBlock = TCustomDiagramBlock;

// Wraps a getter and setter pair, so a write through the property table takes the same path as a
// direct call, including the size limit and the Changed call.
TPropInfo RealAccessor(std::string name, double (TBlock::*get)() const, void (TBlock::*set)(double)) {
  return AccessorProp<TBlock, double>(
      std::move(name), [get](const TBlock& b) { return (b.*get)(); },
      [set](TBlock& b, double v) { (b.*set)(v); });
}

}  // namespace

void TCustomDiagramBlock::SetLeft(double value) {
  SetBounds(value, FTop, FWidth, FHeight);
}
void TCustomDiagramBlock::SetTop(double value) {
  SetBounds(FLeft, value, FWidth, FHeight);
}
void TCustomDiagramBlock::SetWidth(double value) {
  SetBounds(FLeft, FTop, value, FHeight);
}
void TCustomDiagramBlock::SetHeight(double value) {
  SetBounds(FLeft, FTop, FWidth, value);
}

// The limits are applied before the comparison, so with MinWidth 20 and a width of 20 already set,
// a request for 5 changes nothing and calls no Changed. Left and top are kept as given; a size
// that is too small grows to the right and downwards.
void TCustomDiagramBlock::SetBounds(double left, double top, double width, double height) {
  width = std::max(width, MinWidth);
  height = std::max(height, MinHeight);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Changed();
}

void TCustomDiagramBlock::MoveBy(double dx, double dy) {
  SetBounds(FLeft + dx, FTop + dy, FWidth, FHeight);
}

// Transparent wins over a gradient. Transparency goes into both the gradient and the solid brush,
// but not into the pen.
TCanvasBrush TCustomDiagramBlock::FillBrush() const {
  if (Transparent) return {.Kind = TBrushKind::bkClear};
  if (Gradient.Style != TGradientStyle::grNone)
    return {.Kind = TBrushKind::bkGradient,
            .Color = Gradient.StartColor,
            .ColorTo = Gradient.EndColor,
            .Direction = Gradient.Direction,
            .Transparency = Transparency};
  return {.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency};
}

void TCustomDiagramBlock::PaintShape(TCanvas& canvas, const QRectF& r) const {
  switch (Shape) {
    case TBlockShape::bsRectangle:
      canvas.Rectangle(r);
      break;
    case TBlockShape::bsRoundRect: {
      // The corner radius follows the shorter side: a 100 by 60 block gets 60 / 4 = 15 in both
      // directions.
      const double e = std::min(r.width(), r.height()) / 4;
      canvas.RoundRect(r, e, e);
      break;
    }
    case TBlockShape::bsEllipse:
      canvas.Ellipse(r);
      break;
    case TBlockShape::bsNoShape:
      break;
  }
}

// Each cell is laid out in the whole block rather than a share of it, so only alignment keeps
// several texts apart.
void TCustomDiagramBlock::PaintTextCells(TCanvas& canvas) const {
  for (const std::unique_ptr<TTextCell>& cell : TextCells) {
    if (cell->Text.empty()) continue;
    canvas.SetFont(cell->Font.CanvasFont());
    canvas.TextRect(BoundsRect(), cell->Text, cell->Alignment, cell->VertAlign, cell->WordWrap);
  }
}

void TCustomDiagramBlock::Paint(TCanvas& canvas) {
  const QRectF r = BoundsRect();
  canvas.Save();
  // Rotation comes before any drawing, so shadow, shape and text turn together about the centre;
  // Save and Restore keep it from reaching whatever is painted next.
  if (Angle != 0) canvas.Rotate(Angle, r.center());
  // The shadow goes first to lie under the shape, and without a pen so that it has no outline. A
  // transparent block gets none, because it would show through the clear fill.
  if (Shadow.Visible && !Transparent) {
    canvas.SetPen({.Style = TPenStyle::psClear});
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Shadow.Color, .Transparency = Transparency});
    PaintShape(canvas, r.translated(Shadow.HOffset, Shadow.VOffset));
  }
  canvas.SetPen(Pen.CanvasPen());
  canvas.SetBrush(FillBrush());
  PaintShape(canvas, r);
  PaintTextCells(canvas);
  canvas.Restore();
}

QPointF TCustomDiagramBlock::HandlePoint(TBlockHandle handle) const {
  const QRectF r = BoundsRect();
  const double cx = r.center().x();
  const double cy = r.center().y();
  switch (handle) {
    case TBlockHandle::bhTopLeft:
      return r.topLeft();
    case TBlockHandle::bhTop:
      return {cx, r.top()};
    case TBlockHandle::bhTopRight:
      return r.topRight();
    case TBlockHandle::bhRight:
      return {r.right(), cy};
    case TBlockHandle::bhBottomRight:
      return r.bottomRight();
    case TBlockHandle::bhBottom:
      return {cx, r.bottom()};
    case TBlockHandle::bhBottomLeft:
      return r.bottomLeft();
    case TBlockHandle::bhLeft:
      return {r.left(), cy};
    case TBlockHandle::bhRotation:
      // Three handle sizes above the top edge, 21 units, keep this handle clear of the one in the
      // middle of the top side.
      return {cx, r.top() - 3 * HandleSize};
  }
  return r.center();
}

// Tests handles in enum order, so where two overlap on a small block the earlier one wins. The
// reach is 7 / 2 + 1 = 4.5 units each way from the centre, one more than the drawn mark.
std::optional<TBlockHandle> TCustomDiagramBlock::HandleAt(QPointF p) const {
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i) {
    const auto handle = static_cast<TBlockHandle>(i);
    if (HiddenHandles.Contains(handle)) continue;
    const QPointF c = HandlePoint(handle);
    if (std::abs(p.x() - c.x()) <= HandleSize / 2 + 1 && std::abs(p.y() - c.y()) <= HandleSize / 2 + 1)
      return handle;
  }
  return std::nullopt;
}

void TCustomDiagramBlock::DragHandle(TBlockHandle handle, QPointF p) {
  double left = FLeft;
  double top = FTop;
  double right = FLeft + FWidth;
  double bottom = FTop + FHeight;
  using enum TBlockHandle;
  if (handle == bhRotation) {
    const QPointF c = BoundsRect().center();
    // The arguments are swapped and y is negated so that 0 points up and angles grow clockwise: a
    // point straight right of the centre gives 90, one straight left gives -90.
    Angle = std::atan2(p.x() - c.x(), c.y() - p.y()) * 180 / 3.14159265358979323846;
    Changed();
    return;
  }
  // The moved side stops at the minimum size while the opposite side stays put. With left 10,
  // right 110 and MinWidth 20, dragging the left side to 105 gives min(105, 90) = 90. Leaving the
  // limit to SetBounds would push the right side outwards instead. Corner handles match one
  // horizontal and one vertical test.
  if (handle == bhTopLeft || handle == bhLeft || handle == bhBottomLeft)
    left = std::min(p.x(), right - MinWidth);
  if (handle == bhTopRight || handle == bhRight || handle == bhBottomRight)
    right = std::max(p.x(), left + MinWidth);
  if (handle == bhTopLeft || handle == bhTop || handle == bhTopRight)
    top = std::min(p.y(), bottom - MinHeight);
  if (handle == bhBottomLeft || handle == bhBottom || handle == bhBottomRight)
    bottom = std::max(p.y(), top + MinHeight);
  SetBounds(left, top, right - left, bottom - top);
}

void PaintHandleMarks(TCanvas& canvas, const TatDiagram* diagram, TColor color,
                      const std::vector<QPointF>& squares, const std::vector<QPointF>& circles) {
  const bool visio = diagram == nullptr || diagram->HandlesStyle == THandlesStyle::hsVisio;
  canvas.SetPen({.Color = visio ? 0x000000 : 0x808080, .Width = 1});
  canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = color});
  const auto mark = [](QPointF c) {
    return QRectF(c.x() - HandleSize / 2, c.y() - HandleSize / 2, HandleSize, HandleSize);
  };
  for (QPointF c : squares) visio ? canvas.Rectangle(mark(c)) : canvas.Ellipse(mark(c));
  for (QPointF c : circles) canvas.Ellipse(mark(c));
}

// Skips the same hidden handles as HandleAt, so a handle that is not drawn cannot be grabbed
// either.
void TCustomDiagramBlock::PaintHandles(TCanvas& canvas) const {
  std::vector<QPointF> squares;
  std::vector<QPointF> circles;
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i) {
    const auto handle = static_cast<TBlockHandle>(i);
    if (HiddenHandles.Contains(handle)) continue;
    (handle == TBlockHandle::bhRotation ? circles : squares).push_back(HandlePoint(handle));
  }
  PaintHandleMarks(canvas, Diagram(), SelColor, squares, circles);
}

const TClassInfo& TCustomDiagramBlock::StaticInfo() {
  static const TColorConv colour;
  // Built once, on the first call, and linked to the base class table. Geometry goes through the
  // setters because its fields are private and must respect the minimum size.
  static const TClassInfo info(
      "TCustomDiagramBlock", &TDiagramControl::StaticInfo(),
      {RealAccessor("Left", &TBlock::Left, &TBlock::SetLeft),
       RealAccessor("Top", &TBlock::Top, &TBlock::SetTop),
       RealAccessor("Width", &TBlock::Width, &TBlock::SetWidth),
       RealAccessor("Height", &TBlock::Height, &TBlock::SetHeight),
       FieldProp("MinWidth", &TBlock::MinWidth, Def(0.0)),
       FieldProp("MinHeight", &TBlock::MinHeight, Def(0.0)),
       FieldProp("Shape", &TBlock::Shape, Def(TBlockShape::bsRectangle),
                 TEnumConv<TBlockShape>{BlockShapeNames}),
       FieldProp("Color", &TBlock::Color, Def<TColor>(0xFFFFFF), colour),
       FieldProp("SelColor", &TBlock::SelColor, Def<TColor>(DefaultSelColor), colour),
       FieldProp("Transparent", &TBlock::Transparent, Def(false)),
       FieldProp("Transparency", &TBlock::Transparency, Def<int32_t>(0), PercentRange),
       FieldProp("Angle", &TBlock::Angle, Def(0.0)), ObjectProp("Pen", &TBlock::Pen),
       ObjectProp("Gradient", &TBlock::Gradient), ObjectProp("Shadow", &TBlock::Shadow),
       CollectionProp("TextCells", &TBlock::TextCells),
       FieldProp("HiddenHandles", &TBlock::HiddenHandles, Def(TBlockHandles{}),
                 TSetConv<TBlockHandle>{BlockHandleNames})});
  return info;
}

// Adds no properties of its own; the separate table only gives the plain block its own class name.
const TClassInfo& TDiagramBlock::ClassInfo() const {
  static const TClassInfo info("TDiagramBlock", &TCustomDiagramBlock::StaticInfo(), {});
  return info;
}

}  // namespace vel::designer
