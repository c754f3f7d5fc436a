/*
 * Draws a bar filled from the left in proportion to Position, with a caption showing the position
 * or a percentage. FillFraction feeds both the caption text and the painted fill, so the two
 * agree. LayOut writes the current text into the caption cell and derives the minimum size from
 * it, and Paint then draws the bar in layers from track to caption. Property setters in the class
 * store a value and mostly request a redraw, while AssignOwn takes values from a legacy bar.
 */
#include "designer/widgets/DgrProgressBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {
namespace {

using enum TObjectProperty;

}  // namespace

// The names stand in the order of the enumerators, so a new alignment needs its name at the
// matching place.
TEnumConv<TProgressBarAlignment> ProgressBarAlignmentConv() {
  return {{"_pbHorizontal", "_pbVertical"}};
}

TDgrProgressBar::TDgrProgressBar() {
  // The cell has to exist before CaptionCell is used, as that takes the front of TextCells without
  // checking for an empty list.
  TextCells.push_back(std::make_unique<TTextCell>());
  TTextCell& cell = CaptionCell();
  cell.Font.Size = 8;
  cell.Font.Style = {};
  cell.WordWrap = false;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0x00FF00;
  Color = 0xF0CAA6;
  SelColor = Color;
  PressColor = 0;
  MinWidth = 10;
  MinHeight = 10;
  SetBounds(Left(), Top(), 100, 50);
  // This gives "50" at first; with both Show flags on by default, LayOut replaces it with "50%".
  cell.Text = std::to_string(Position);
  // The set is emptied first, so the inspector rows are those listed here, less the ones excluded
  // below.
  ObjectProperties = {};
  for (TObjectProperty p : {_opName,
                            _opLeft,
                            _opTop,
                            _opWidth,
                            _opHeight,
                            _opCornerRadius,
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
                            _opOpacity,
                            _opTransparent,
                            _opGradientEnabled,
                            _opColor,
                            _opGradientDirection,
                            _opGradientStartColor,
                            _opGradientEndColor,
                            _opBackColor,
                            _opPosition,
                            _opOrientation,
                            _opMinPos,
                            _opMaxPos,
                            _opSmooth,
                            _opShowPercent,
                            _opShowPosition,
                            _opRounded,
                            _opTag})
    ObjectProperties.Include(p);
  // These settings override the defaults above, and the excluded rows must already have been
  // included, so this branch has to follow both.
  if (IsEveProject()) {
    cell.Font.Name = "Roboto";
    cell.Font.Size = 10;
    StartChar = 0;
    EndChar = 127;
    SystemFont = true;
    FillGradient.Visible = false;
    for (TObjectProperty p : {_opTransparent, _opGradientEnabled, _opGradientDirection, _opGradientStartColor,
                              _opGradientEndColor, _opRounded})
      ObjectProperties.Exclude(p);
  }
  // Copied after the project branch so that Font receives the font name finally chosen for the
  // cell.
  Font.Name = cell.Font.Name;
  Font.Size = 8;
  Font.Color = cell.Font.Color;
}

// Position 30 in the range 20 to 60 gives 10 / 40 = 0.25. A reversed range works too, because both
// differences change sign: 25 between 100 and 0 gives 0.75.
double TDgrProgressBar::FillFraction() const {
  // An empty range would otherwise divide by zero.
  if (MinPos == MaxPos) return 0;
  const double f = static_cast<double>(Position - MinPos) / (static_cast<double>(MaxPos) - MinPos);
  // Positions outside the range are clamped: in 0 to 100, -10 gives -0.1 and becomes 0, while 150
  // gives 1.5 and is cut to 1.
  if (!(f >= 0)) return 0;
  return std::min(f, 1.0);
}

// ShowPosition switches off the percentage as well. Position 1 in 0 to 8 is 12.5 per cent and
// shows as "12%". The percentage is clamped through FillFraction, but the plain position is not:
// 150 in 0 to 100 shows "100%" or "150".
std::string TDgrProgressBar::CaptionText() const {
  if (!ShowPosition) return "";
  if (!ShowPercentage) return std::to_string(Position);
  return std::to_string(static_cast<int64_t>(std::nearbyint(FillFraction() * 100))) + "%";
}

void TDgrProgressBar::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

void TDgrProgressBar::LayOut() {
  // The text has to be fresh before the caption is measured below.
  CaptionCell().Text = CaptionText();
  // Room for two corner radii plus 4 pixels: a radius of 10 needs 24. A caption 30.4 wide needs 30
  // + 4 = 34, so the width minimum becomes 34.
  const double corners = 2.0 * CornerRadius + 4;
  MinWidth = std::max(corners, std::nearbyint(GetCaptionWidth(*this)) + 4);
  MinHeight = std::max(corners, std::nearbyint(GetCaptionHeight(*this)) + 2);
  // The size is passed unchanged; applying the bounds again lets the new minimums take effect.
  if (Width() < MinWidth || Height() < MinHeight) SetBounds(Left(), Top(), Width(), Height());
}

void TDgrProgressBar::Paint(TCanvas& canvas) {
  const QRectF box = BoundsRect();
  const double l = box.left();
  const double t = box.top();
  const double w = box.width();
  const double b = box.bottom();
  const double r = CornerRadius;
  const double f = FillFraction();
  const TCanvasPen pen = WidgetPen();
  // Used twice, for the track and for the closing outline, so both have the same form. RoundRect
  // takes corner diameters, hence twice the radius.
  const auto shape = [&] {
    if (Rounded)
      canvas.RoundRect(box, 2 * r, 2 * r);
    else
      canvas.Rectangle(box);
  };
  canvas.Save();
  canvas.SetPen(pen);
  // Track.
  canvas.SetBrush(
      Transparent
          ? TCanvasBrush{.Kind = TBrushKind::bkClear}
          : TCanvasBrush{.Kind = TBrushKind::bkSolid, .Color = BackColor, .Transparency = Transparency});
  shape();
  // Fill.
  const bool gradient = FillGradient.Fills() && !Transparent;
  if (gradient) {
    canvas.SetBrush(FillGradient.Brush(Transparency));
  } else if (Transparent) {
    canvas.SetBrush({.Kind = TBrushKind::bkClear});
  } else {
    // A solid fill is edged in its own colour, so the pen colour does not frame the filled part.
    TCanvasPen colourPen = pen;
    colourPen.Color = Color;
    canvas.SetPen(colourPen);
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency});
  }
  // A rounded bar keeps its fill clear of the corners by one radius on each side: width 100,
  // radius 10 and fraction 0.5 fill from 10 to 50. A square solid fill stays inside the outline by
  // the pen width at top and bottom.
  if (Rounded)
    canvas.Rectangle(QRectF(QPointF(l + r, t), QPointF(l + r + (w - 2 * r) * f, b)));
  else if (gradient)
    canvas.Rectangle(QRectF(QPointF(l, t), QPointF(l + w * f, b)));
  else
    canvas.Rectangle(QRectF(QPointF(l, t + Pen.Width), QPointF(l + w * f, b - Pen.Width)));
  // Gaps of one pixel in the track colour every 7 pixels.
  if (!Smooth) {
    TCanvasPen gapPen = pen;
    gapPen.Width = 1;
    gapPen.Color = BackColor;
    canvas.SetPen(gapPen);
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = BackColor, .Transparency = Transparency});
    // Gap positions are counted from the left end of the fill, which lies one radius in when the
    // bar is rounded.
    const double start = Rounded ? r : 0;
    const double span = std::nearbyint(Rounded ? w - 2 * r : w);
    const double end = span * f;
    // A square bar 50 wide and half full has its fill end at 25, so gaps fall at 6, 13 and 20,
    // leaving segments of 6 pixels. In a rounded bar the first segment is 5 wide.
    for (double x = start + (Rounded ? 5 : 6); x - start < std::nearbyint(end); x += 7) {
      // The last gap is cut off at the end of the fill: with the end at 6.6, the gap at 6 is only
      // 0.6 wide and does not run into the track.
      if (x - start + 1 >= end)
        canvas.Rectangle(QRectF(QPointF(l + x, t), QPointF(l + start + end, b)));
      else
        canvas.Rectangle(QRectF(QPointF(l + x, t), QPointF(l + x + 1, b)));
    }
  }
  // Outline and caption.
  canvas.SetPen(pen);
  // The fill and gaps may have covered the outline, so it is drawn again; the clear brush keeps it
  // from painting over them.
  canvas.SetBrush({.Kind = TBrushKind::bkClear});
  shape();
  PaintCaption(*this, canvas);
  canvas.Restore();
}

// Fields are written directly and not through Store, so the conversion requests no redraw for each
// value. The legacy caption text lasts only until LayOut computes a new one.
void TDgrProgressBar::AssignOwn(const TLegacyWidgetValues& v) {
  CaptionCell().Text = v.CaptionText;
  AssignLegacyFont(v.CaptionFont, CaptionCell().Font);
  AssignLegacyFont(v.Font, Font);
  StartChar = v.StartChar;
  EndChar = v.EndChar;
  SystemFont = v.SystemFont;
  CornerRadius = v.CornerRadius;
  Rounded = v.Control.Rounded;
  MinPos = v.Control.MinPos;
  MaxPos = v.Control.MaxPos;
  Smooth = v.Control.Smooth;
  BackColor = v.Control.BackColor;
  ShowPercentage = v.Control.ShowPercentage;
  ShowPosition = v.Control.ShowPosition;
  Position = v.Control.Position;
}

// The first list names the published properties; the second describes those backed by the members
// given there, and each of its names also appears in the first. A new property of this class
// therefore needs an entry in both.
const TClassInfo& TDgrProgressBar::ClassInfo() const {
  using TP = TDgrProgressBar;
  static const TClassInfo info(
      "TDgrProgressBar", nullptr,
      PublishedProps(
          {"Tag",
           "Left",
           "Top",
           "Width",
           "Height",
           "Font",
           "Color",
           "Pen",
           "MinWidth",
           "MinHeight",
           "Transparent",
           "Layer",
           "LayerName",
           "Hint",
           "Gradient",
           "TextCells",
           "GradientBackup",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "PressColorEnabled",
           "Static_",
           "StartChar",
           "EndChar",
           "TextAlign",
           "Position",
           "Orientation",
           "MinPos",
           "MaxPos",
           "BackColor",
           "Rounded",
           "CornerRadius",
           "ShowPercentage",
           "ShowPosition",
           "Smooth",
           "SystemFont",
           "Visible",
           "Transparency"},
          {ObjectProp("Font", &TP::Font), FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
           FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
           CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
           FieldProp("StartChar", &TP::StartChar), FieldProp("EndChar", &TP::EndChar),
           FieldProp("TextAlign", &TP::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
           FieldProp("Position", &TP::Position, std::optional<int32_t>(), ScaleRange),
           FieldProp("Orientation", &TP::Orientation, std::optional<TProgressBarAlignment>(),
                     ProgressBarAlignmentConv()),
           FieldProp("MinPos", &TP::MinPos, std::optional<int32_t>(), ScaleRange),
           FieldProp("MaxPos", &TP::MaxPos, std::optional<int32_t>(), ScaleRange),
           FieldProp("BackColor", &TP::BackColor, std::optional<TColor>(), TColorConv{}),
           FieldProp("Rounded", &TP::Rounded),
           FieldProp("CornerRadius", &TP::CornerRadius, std::optional<int32_t>(), PixelRange),
           FieldProp("ShowPercentage", &TP::ShowPercentage), FieldProp("ShowPosition", &TP::ShowPosition),
           FieldProp("Smooth", &TP::Smooth), FieldProp("SystemFont", &TP::SystemFont)}));
  return info;
}

}  // namespace vel::designer
