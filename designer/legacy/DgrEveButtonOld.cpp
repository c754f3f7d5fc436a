/*
 * Draws the EVE button from stacked rounded rectangles and its caption from the widget's own
 * Caption string, using the first cell's font. PaintStep has to run before TextStep, because it
 * stores the caption colour that TextStep draws with. Unless Flat is set, both steps add
 * half-pixel offsets in white and black to give relief. The constructor sets general button values
 * first and the EVE look last.
 */
#include "designer/legacy/DgrEveButtonOld.h"

#include "designer/legacy/DgrButtonOld.h"
#include "designer/widgets/CaptionText.h"

namespace vel::designer {
namespace {

constexpr double Corner = 4;

}  // namespace

TDgrEveButtonOld::TDgrEveButtonOld() {
  TTextCell& cell = FirstCell();
  cell.Font.Size = 8;
  cell.Font.Style = {};
  cell.Font.Color = 0xFFFFFF;
  Caption = "Button";
  cell.WordWrap = false;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  SetLegacyButtonDefaults(*this, 100, 15, 3);
  TextAlign = TTextAlignment::_taNoAlignmentObject;
  Tag = 255;
  Pen.Color = 0xFFFFFF;
  cell.Font.Name = "Roboto";
  StartChar = 0;
  EndChar = 127;
  SystemFont = true;
  // Replaces the size 8 set above, so the caption starts out at 10.
  cell.Font.Size = 10;
  ObjectPropertySet = TObjectProperties::FromWords(0x3FA000B7, 0x03CC3007, 0x0A000002, 0);
  SetLegacyEveButtonLook(*this);
}

TLegacyEveTextValues TDgrEveButtonOld::LegacyEveTextValues() const {
  return EveTextValues(Caption);
}

void TDgrEveButtonOld::PaintStep(TCanvas& canvas) {
  FCaptionColor = FirstCell().Font.Color;
  EveCanvasSetUp(canvas, false);
  const double l = Left();
  const double t = Top();
  const double r = l + Width();
  const double b = t + Height();
  if (!Flat) {
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = 0xFFFFFF, .Transparency = Transparency});
    canvas.RoundRect(QRectF(QPointF(l - 0.5, t - 0.5), QPointF(r - 0.5, b - 0.5)), Corner, Corner);
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = 0x000000, .Transparency = Transparency});
    canvas.RoundRect(QRectF(QPointF(l + 0.5, t + 0.5), QPointF(r + 0.5, b + 0.5)), Corner, Corner);
    canvas.SetBrush({.Kind = TBrushKind::bkGradient, .Color = ColorTo, .ColorTo = Color, .Transparency = Transparency});
    canvas.RoundRect(BoundsRect(), Corner, Corner);
    // The fill over the gradient goes halfway from Transparency towards 100, so the gradient shows
    // through: 0 becomes 50, 20 becomes 60 and 100 stays 100.
    canvas.SetBrush({.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency * 50 / 100 + 50});
  }
  // Shared by both looks: the raised button uses the half-way fill set just above, the flat one
  // whatever brush is in place after EveCanvasSetUp.
  canvas.RoundRect(BoundsRect(), Corner, Corner);
}

void TDgrEveButtonOld::TextStep(TCanvas& canvas) {
  TCanvasFont font = FirstCell().Font.CanvasFont();
  // Picks the text drawing route by font type for this step; the last line sets it back to true.
  SetDrawsWithGdiPlus(CaptionMeasurer().IsTrueTypeFont(font));
  const QRectF bounds = BoundsRect();
  if (!Flat) {
    font.Color = 0x000000;
    // Both forms move the centred text half a pixel up and left. Growing the rectangle by 1 does
    // so through its centre: -1 to 100 is centred on 49.5, where 0 to 100 is centred on 50.
    const QRectF shadow = DrawsWithGdiPlus() ? QRectF(QPointF(bounds.left() - 1, bounds.top() - 1), bounds.bottomRight())
                                             : bounds.translated(-0.5, -0.5);
    PaintCellText(*this, canvas, shadow, Caption, font, THorzAlign::taCenter, TVertAlign::vaCenter, false);
  }
  font.Color = FCaptionColor;
  PaintCellText(*this, canvas, bounds, Caption, font, THorzAlign::taCenter, TVertAlign::vaCenter, false);
  SetDrawsWithGdiPlus(true);
}

const TClassInfo& TDgrEveButtonOld::ClassInfo() const {
  using TB = TDgrEveButtonOld;
  TPropInfo font;
  font.Name = "Font";
  font.Type = TPropType::Object;
  // Font has no storage of its own here: the property hands out the first cell's font, so a change
  // made through it changes the cell.
  font.Object = [](TStreamable& o) -> TStreamable* { return &static_cast<TB&>(o).FirstCell().Font; };
  static const TClassInfo info(
      "TDgrEveButtonOld", nullptr,
      LegacyProps(TLegacyBase::lbCustomDiagramBlock,
                  JoinNames({LegacyEveBlockNames(),
                             {"Hint", "width", "Height", "Gradient", "TextCells"},
                             LegacyCommonNames(),
                             {"StartChar", "EndChar", "TextAlign", "SystemFont"},
                             LegacySoundNames(),
                             {"Caption", "Flat", "Font"}}),
                  {FieldProp("Caption", &TB::Caption), font}));
  return info;
}

}  // namespace vel::designer
