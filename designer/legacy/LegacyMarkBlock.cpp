/*
 * Sets up, measures and colours a caption with a mark square beside it, for the widgets that draw
 * the mark. Text and mark divide the block by TextAlign and must agree on the division, or they
 * would overlap. Pen and brushes are built from the current values at each call, so nothing needs
 * refreshing after a setter.
 */
#include "designer/legacy/LegacyMarkBlock.h"

#include "designer/legacy/DgrButtonOld.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {

void TLegacyMarkBlock::SetMarkDefaults(THorzAlign cellAlignment) {
  SetLegacyCaptionDefaults(*this);
  FirstCell().Alignment = cellAlignment;
  LegacyRestrictions = {TLegacyRestriction::crNoRotation, TLegacyRestriction::crKeepRatio};
  SetActiveFlag(true);
  Static_ = false;
  // SetWidth is empty in this class, so the width is given through SetBounds.
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 16);
  // Maximum caption length 0 and, in the next line, shown on the device.
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  MinHeight = 8;
  for (TBlockHandle h : {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
  StartChar = 32;
  EndChar = 127;
  // Runs before the assignments below, which therefore hold in both kinds of project.
  if (IsEveProject()) SetLegacyEveTextDefaults(*this);
  TextAlign = TTextAlignment::_taLeft;
  Checked = true;
  Tag = 255;
  SystemFont = true;
  PressColorEnabled = true;
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  // Assigned to the field, not through SetColor, so SelColor is not set along with it.
  Color = 0xC0C0C0;
}

TLegacyWidgetValues TLegacyMarkBlock::LegacyValues() const {
  TLegacyWidgetValues v = TLegacyBlock::LegacyValues();
  v.Control.BackColor = BackColor;
  v.Control.Checked = Checked;
  return v;
}

QRectF TLegacyMarkBlock::CellRect() const {
  const QRectF r = BoundsRect();
  // A 50 by 16 block at x 10 gives the text 26 to 60 for _taLeft and 10 to 44 otherwise, even for
  // an alignment without a mark.
  if (TextAlign == TTextAlignment::_taLeft) return r.adjusted(r.height(), 0, 0, 0);
  return r.adjusted(0, 0, -r.height(), 0);
}

QRectF TLegacyMarkBlock::MarkSquare() const {
  const QRectF r = BoundsRect();
  const double side = r.height();
  // In the same block the mark takes 10 to 26 or 44 to 60. HasMark must be asked separately, since
  // other alignments also get the right-hand square.
  const double left = TextAlign == TTextAlignment::_taLeft ? r.left() : r.right() - side;
  return {left, r.top(), side, side};
}

TCanvasPen TLegacyMarkBlock::MarkPen() const {
  TCanvasPen pen = Pen.CanvasPen();
  pen.Transparency = Pen.Style == TPenStyle::psClear ? 100 : Transparency;
  return pen;
}

TCanvasBrush TLegacyMarkBlock::MarkFill() const {
  // Transparent wins over the gradient, and the gradient over Color.
  if (Transparent) return {.Kind = TBrushKind::bkClear};
  if (FillGradient.Visible) return FillGradient.Brush(Transparency);
  return {.Kind = TBrushKind::bkSolid, .Color = Color, .Transparency = Transparency};
}

TCanvasBrush TLegacyMarkBlock::BackBrush() const {
  if (Transparent) return {.Kind = TBrushKind::bkClear};
  return {.Kind = TBrushKind::bkSolid, .Color = BackColor, .Transparency = Transparency};
}

std::vector<TPropInfo> TLegacyMarkBlock::MarkProps(const std::vector<std::string_view>& afterChecked,
                                                   std::vector<TPropInfo> own) {
  using TM = TLegacyMarkBlock;
  own.push_back(FieldProp("BackColor", &TM::BackColor, std::optional<TColor>(), TColorConv{}));
  own.push_back(FieldProp("Checked", &TM::Checked));
  return LegacyProps(TLegacyBase::lbFlowchartBlock,
                     JoinNames({LegacyEventNames(),
                                {"GradientBackup", "BackColor", "ColorTo",
                                 "PressColor", "PressColorTo", "PressColorEnabled", "Static_", "StartChar", "EndChar",
                                 "TextAlign", "Checked"},
                                afterChecked,
                                {"SystemFont"},
                                LegacySoundNames()}),
                     std::move(own));
}

}  // namespace vel::designer
