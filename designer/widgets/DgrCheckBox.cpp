/*
 * Lays out and draws a check box as a square, as high as the block, with a caption in the rest of
 * the width. LayOut measures the caption and fixes the width; BoxRect and GetTextRect then split
 * the bounds by TextAlign, and Paint draws into the two parts. Caption text and font live in the
 * first text cell, which the property getters and setters work on directly. Setters that call
 * Redraw leave the new size to LayOut.
 */
#include "designer/widgets/DgrCheckBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

TDgrCheckBox::TDgrCheckBox() {
  // CaptionCell() dereferences the first element of TextCells, so the cell has to exist before the
  // next line and before any caption getter or setter runs.
  TextCells.push_back(std::make_unique<TTextCell>());
  TTextCell& cell = CaptionCell();
  cell.Font.Size = 8;
  cell.Text = "Text";
  cell.WordWrap = false;
  cell.VertAlign = TVertAlign::vaCenter;
  // Holds only until LayOut, which sets the justification from TextAlign; the default _taLeft
  // turns it into taLeftJustify.
  cell.Alignment = THorzAlign::taRightJustify;
  SetBounds(Left(), Top(), 50, 16);
  MinHeight = 8;
  MinWidth = 50;
  // A width dragged at a side handle would not last, as LayOut sets the width from the caption.
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  Hint = "This is a CheckBox";
  Pen.Color = 0;
  const bool eve = IsEveProject();
  if (eve) {
    Font.Name = "Roboto";
    cell.Font.Name = "Roboto";
    StartChar = 0;
    SystemFont = true;
    cell.Font.Size = 10;
  }
  ObjectProperties = TObjectProperties::FromWords(0xFFA400E7, 0x03C7DA07, 0x08000404, 0);
  // An EVE project replaces the whole set assigned above rather than adding to it.
  if (eve) {
    ObjectProperties = TObjectProperties::FromWords(0xFFA400E7, 0x03C41007, 0x08000004, 0x0003FFFC);
    FillGradient.Visible = false;
    SetEveSoundDefaults();
  }
}

// For a block 80 wide and 16 high at x = 0, _taRight puts the box at x = 64 and every other
// alignment at x = 0. Paint asks for the box only with _taLeft or _taRight.
QRectF TDgrCheckBox::BoxRect() const {
  const QRectF r = BoundsRect();
  if (TextAlign == TTextAlignment::_taRight) return {r.right() - r.height(), r.top(), r.height(), r.height()};
  return {r.left(), r.top(), r.height(), r.height()};
}

// Writes the fields directly instead of going through the setters, so no Redraw is requested here.
// The two legacy fonts stay apart: CaptionFont goes to the text cell, Font to the widget.
void TDgrCheckBox::AssignOwn(const TLegacyWidgetValues& v) {
  CaptionCell().Text = v.CaptionText;
  AssignLegacyFont(v.CaptionFont, CaptionCell().Font);
  BackColor = v.Control.BackColor;
  Checked = v.Control.Checked;
  Rounded = v.Control.Rounded;
  TextAlign = v.TextAlign;
  SystemFont = v.SystemFont;
  AssignLegacyFont(v.Font, Font);
  StartChar = v.StartChar;
  EndChar = v.EndChar;
  MaxLength = static_cast<int32_t>(v.ShadowHOffset);
  CornerRadius = v.CornerRadius;
}

// Leaves out a strip as wide as the block is high. In a block 80 by 16, _taLeft gives the caption
// 16 to 80, and the other alignments give it 0 to 64.
QRectF TDgrCheckBox::GetTextRect() const {
  const QRectF r = BoundsRect();
  if (TextAlign == TTextAlignment::_taLeft) return r.adjusted(r.height(), 0, 0, 0);
  return r.adjusted(0, 0, -r.height(), 0);
}

void TDgrCheckBox::SetChecked(bool value) {
  Checked = value;
  Redraw();
}

void TDgrCheckBox::SetCornerRadius(int32_t value) {
  CornerRadius = value;
  Redraw();
}

void TDgrCheckBox::SetRounded(bool value) {
  Rounded = value;
  Redraw();
}

void TDgrCheckBox::SetCaption(const std::string& value) {
  CaptionCell().Text = value;
  Redraw();
}

void TDgrCheckBox::SetTextAlign(TTextAlignment value) {
  TextAlign = value;
  Redraw();
}

void TDgrCheckBox::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

void TDgrCheckBox::LayOut() {
  const double corners = 2.0 * CornerRadius + 4;
  // With radius 3, height 16 and a caption 40 by 13, the corners need 10, MinWidth is 40 + 16 + 4
  // = 60 and MinHeight is 13 + 2 = 15, so the block becomes 60 by 16.
  MinWidth = std::max(corners, std::round(GetCaptionWidth(*this) + Height()) + 4);
  MinHeight = std::max({corners, std::round(GetCaptionHeight(*this)) + 2, 8.0});
  const double height = MinHeight >= Height() ? MinHeight : Height();
  // The width is set to the minimum, so it shrinks as well as grows with the caption, while the
  // height only grows.
  SetBounds(Left(), Top(), MinWidth, height);
  // Alignments other than left and right leave the cell's justification as it was.
  if (TextAlign == TTextAlignment::_taLeft) CaptionCell().Alignment = THorzAlign::taLeftJustify;
  if (TextAlign == TTextAlignment::_taRight) CaptionCell().Alignment = THorzAlign::taRightJustify;
}

void TDgrCheckBox::Paint(TCanvas& canvas) {
  canvas.Save();
  if (TextAlign == TTextAlignment::_taLeft || TextAlign == TTextAlignment::_taRight) {
    const QRectF box = BoxRect();
    TCanvasBrush brush{.Kind = TBrushKind::bkSolid,
                       .Color = PressedLook() ? PressColor : Color,
                       .Transparency = Transparency};
    // A visible gradient replaces the whole brush, including the choice between PressColor and
    // Color made above; SelColor is updated only without one.
    if (FillGradient.Visible)
      brush = FillGradient.Brush(Transparency);
    else
      SelColor = Color;
    // Must follow the choice of brush, since both a solid and a gradient brush would otherwise
    // bring back their own kind.
    if (Transparent) brush.Kind = TBrushKind::bkClear;
    canvas.SetPen(WidgetPen());
    canvas.SetBrush(brush);
    if (Rounded)
      canvas.RoundRect(box, 2.0 * CornerRadius, 2.0 * CornerRadius);
    else
      canvas.Rectangle(box);
    if (Checked) {
      const double h = Height();
      const double x0 = box.left();
      // The mark shows even when the outline pen is clear.
      canvas.SetPen({.Color = Pen.Color, .Width = h / 8, .Transparency = Transparency});
      // With a clear brush the path is stroked only; the box brush would still be set otherwise.
      canvas.SetBrush({.Kind = TBrushKind::bkClear});
      TCanvasPath mark;
      // At a height of 16 the mark runs from (2, 8) down to (8, 13.3) and up to (14, 2), measured
      // from the box's top left corner, with a pen 2 wide.
      mark.MoveTo({x0 + h / 8, box.top() + h / 2});
      mark.LineTo({x0 + h / 2, box.bottom() - h / 6});
      mark.LineTo({x0 + 7 * h / 8, box.top() + h / 8});
      canvas.Path(mark);
    }
  }
  // Stands outside the alignment test, so the caption is painted even when no box is.
  PaintCaption(*this, canvas, GetTextRect());
  canvas.Restore();
}

const TClassInfo& TDgrCheckBox::ClassInfo() const {
  using TC = TDgrCheckBox;
  // The class does not derive from TDgrCaptionButton, so it lists its caption fields here itself
  // instead of taking them from CaptionProps().
  static const TClassInfo info(
      "TDgrCheckBox", nullptr,
      PublishedProps(
          {"Tag",
           "Left",
           "Top",
           "Width",
           "Height",
           "Gradient",
           "Font",
           "Color",
           "Pen",
           "MinWidth",
           "MinHeight",
           "Transparent",
           "Layer",
           "LayerName",
           "Transparency",
           "Hint",
           "TextCells",
           TouchEventProps,
           "GradientBackup",
           "BackColor",
           "ColorTo",
           "PressColor",
           "PressColorTo",
           "PressColorEnabled",
           "Static_",
           "StartChar",
           "EndChar",
           "TextAlign",
           "Checked",
           "CornerRadius",
           "Rounded",
           "SystemFont",
           SoundProps,
           "Visible",
           "Active",
           "MaxLength",
           "Opacity"},
          {ObjectProp("Font", &TC::Font), FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
           FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
           CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
           FieldProp("BackColor", &TC::BackColor, std::optional<TColor>(), TColorConv{}),
           FieldProp("StartChar", &TC::StartChar), FieldProp("EndChar", &TC::EndChar),
           FieldProp("TextAlign", &TC::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
           FieldProp("Checked", &TC::Checked),
           FieldProp("CornerRadius", &TC::CornerRadius, std::optional<int32_t>(), PixelRange),
           FieldProp("Rounded", &TC::Rounded), FieldProp("SystemFont", &TC::SystemFont),
           FieldProp("MaxLength", &TC::MaxLength)}));
  return info;
}

}  // namespace vel::designer
