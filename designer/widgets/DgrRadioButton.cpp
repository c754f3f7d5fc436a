/*
 * Draws a radio button in the designer: a circle as high as the block, a dot inside it while
 * checked, and a caption in the remaining width. The one text cell made in the constructor holds
 * the caption, and the layout, painting and font code all reach it through CaptionCell().
 * TextAlign decides which end the circle takes; CircleRect and GetTextRect both read it and have
 * to agree. LayOut fits the block to the caption, while Paint draws from the bounds it finds. The
 * setters here store a value and ask for a redraw without running LayOut themselves.
 */
#include "designer/widgets/DgrRadioButton.h"

#include <cmath>
#include <memory>

#include "designer/project/ProjectKinds.h"
#include "designer/widgets/CaptionText.h"
#include "designer/widgets/TextWidgetProps.h"

namespace vel::designer {

// The cell has to be added before the first use of CaptionCell(), as the lines after it write to
// that cell.
TDgrRadioButton::TDgrRadioButton() {
  TextCells.push_back(std::make_unique<TTextCell>());
  TTextCell& cell = CaptionCell();
  cell.Font.Size = 8;
  cell.Text = "Text";
  cell.WordWrap = false;
  cell.VertAlign = TVertAlign::vaCenter;
  cell.Alignment = THorzAlign::taLeftJustify;
  Shape = TBlockShape::bsEllipse;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 16);
  MinWidth = 10;
  MinHeight = 8;
  // Hides the four side handles, so they are not offered for resizing; LayOut sets the width from
  // the caption in any case.
  for (TBlockHandle h :
       {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  Hint = "This is a Radio Button";
  GradientBackup = true;
  // The project kind is read once, here, and the defaults that depend on it are not revisited by
  // this class. AssignOwn may later overwrite the fonts, StartChar and SystemFont set in this
  // branch.
  const bool eve = IsEveProject();
  if (eve) {
    Font.Name = "Roboto";
    cell.Font.Name = "Roboto";
    StartChar = 0;
    SystemFont = true;
    cell.Font.Size = 10;
    SetEveSoundDefaults();
  }
  ObjectProperties = TObjectProperties::FromWords(0xFFA400A7, 0x03D7DA07, 0x08000004, 0);
  // This second assignment replaces the whole set of rows given just above instead of adding to
  // it.
  if (eve) {
    ObjectProperties = TObjectProperties::FromWords(0xFFA400A7, 0x03D41007, 0x08000004, 0x0003FFFC);
    FillGradient.Visible = false;
  }
}

// A square with the block's height as its side. A block at left 0, 50 wide and 16 high, gives 34
// to 50 for _taRight and 0 to 16 otherwise.
QRectF TDgrRadioButton::CircleRect() const {
  const QRectF r = BoundsRect();
  if (TextAlign == TTextAlignment::_taRight) return {r.right() - r.height(), r.top(), r.height(), r.height()};
  return {r.left(), r.top(), r.height(), r.height()};
}

void TDgrRadioButton::AssignOwn(const TLegacyWidgetValues& v) {
  CaptionCell().Text = v.CaptionText;
  AssignLegacyFont(v.CaptionFont, CaptionCell().Font);
  BackColor = v.Control.BackColor;
  Checked = v.Control.Checked;
  TextAlign = v.TextAlign;
  SystemFont = v.SystemFont;
  AssignLegacyFont(v.Font, Font);
  StartChar = v.StartChar;
  EndChar = v.EndChar;
  MaxLength = static_cast<int32_t>(v.ShadowHOffset);
}

// The complement of CircleRect for the two alignments that draw a circle: with the same 50 × 16
// block the caption gets 16 to 50 for _taLeft and 0 to 34 for _taRight. A change to the circle's
// side or place needs the same change here, or the two overlap.
QRectF TDgrRadioButton::GetTextRect() const {
  const QRectF r = BoundsRect();
  if (TextAlign == TTextAlignment::_taLeft) return r.adjusted(r.height(), 0, 0, 0);
  return r.adjusted(0, 0, -r.height(), 0);
}

void TDgrRadioButton::SetBackColor(TColor value) {
  BackColor = value;
  Redraw();
}

void TDgrRadioButton::SetChecked(bool value) {
  Checked = value;
  Redraw();
}

void TDgrRadioButton::SetTextAlign(TTextAlignment value) {
  TextAlign = value;
  Redraw();
}

// The style is held twice, in the caption cell and in the widget's own Font, so both are written
// to keep them equal.
void TDgrRadioButton::SetFontStyle(TFontStyles value) {
  CaptionCell().Font.Style = value;
  Font.Style = value;
  Redraw();
}

void TDgrRadioButton::SetWidth(double value) {
  TCustomDiagramBlock::SetWidth(value);
  Redraw();
}

void TDgrRadioButton::SetHeight(double value) {
  TCustomDiagramBlock::SetHeight(value);
  Redraw();
}

void TDgrRadioButton::LayOut() {
  // Room for the caption, the circle (as wide as the block is high) and 4 units to spare: a
  // caption 22.4 wide in a block 16 high gives round(42.4) = 42.
  MinWidth = std::round(GetCaptionWidth(*this) + Height() + 4);
  MinHeight = std::round(GetCaptionHeight(*this));
  // The height only grows here: a caption 19 high raises a block of 16 to 19, while a block of 30
  // stays at 30.
  const double height = MinHeight > Height() ? MinHeight : Height();
  // The width becomes exactly MinWidth, so a width set earlier lasts only until the next layout.
  // The call goes straight to the base class, past the redrawing setters above.
  TCustomDiagramBlock::SetBounds(Left(), Top(), MinWidth, height);
  // The caption is pushed to the end away from the circle.
  if (TextAlign == TTextAlignment::_taLeft) CaptionCell().Alignment = THorzAlign::taRightJustify;
  if (TextAlign == TTextAlignment::_taRight) CaptionCell().Alignment = THorzAlign::taLeftJustify;
}

void TDgrRadioButton::Paint(TCanvas& canvas) {
  canvas.Save();
  // The circle and dot are drawn for these two alignments only; the caption below is painted
  // whatever the value.
  if (TextAlign == TTextAlignment::_taLeft || TextAlign == TTextAlignment::_taRight) {
    const QRectF circle = CircleRect();
    canvas.SetPen(WidgetPen());
    canvas.SetBrush({.Kind = Transparent ? TBrushKind::bkClear : TBrushKind::bkSolid,
                     .Color = PressedLook() ? PressColor : BackColor,
                     .Transparency = Transparency});
    canvas.Ellipse(circle);
    if (Checked) {
      TCanvasBrush dot{.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency};
      if (FillGradient.Visible) dot = FillGradient.Brush(Transparency);
      // Must follow the gradient line, which replaces the whole brush: done earlier, the clear
      // kind would be lost.
      if (Transparent) dot.Kind = TBrushKind::bkClear;
      TCanvasPen pen = WidgetPen();
      pen.Transparency = Transparency;
      canvas.SetPen(pen);
      canvas.SetBrush(dot);
      // The dot is inset by a fifth of the height on each side: a height of 16 gives 3.2, so the
      // dot is 9.6 across.
      const double d = Height() / 5;
      canvas.Ellipse(circle.adjusted(d, d, -d, -d));
    }
  }
  PaintCaption(*this, canvas, GetTextRect());
  canvas.Restore();
}

// The table is a function-local static: it is built on the first call and each later call returns
// the same object. The first list gives the published names, the second the definitions that bind
// some of them to fields, so a new field of this class needs an entry in both.
const TClassInfo& TDgrRadioButton::ClassInfo() const {
  using TR = TDgrRadioButton;
  static const TClassInfo info(
      "TDgrRadioButton", nullptr,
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
           "SystemFont",
           SoundProps,
           "Visible",
           "Active",
           "MaxLength",
           "Opacity"},
          {ObjectProp("Font", &TR::Font), FieldProp("MinWidth", &TCustomDiagramBlock::MinWidth),
           FieldProp("MinHeight", &TCustomDiagramBlock::MinHeight),
           CollectionProp("TextCells", &TCustomDiagramBlock::TextCells),
           FieldProp("BackColor", &TR::BackColor, std::optional<TColor>(), TColorConv{}),
           FieldProp("StartChar", &TR::StartChar), FieldProp("EndChar", &TR::EndChar),
           FieldProp("TextAlign", &TR::TextAlign, std::optional<TTextAlignment>(), TextAlignmentConv()),
           FieldProp("Checked", &TR::Checked), FieldProp("SystemFont", &TR::SystemFont),
           FieldProp("MaxLength", &TR::MaxLength)}));
  return info;
}

}  // namespace vel::designer
