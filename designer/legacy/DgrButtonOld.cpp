/*
 * Gives the legacy buttons, plain and rounded, their caption, look and size, and adds the
 * caption's alignment to their painting. The free functions hold settings that work on any legacy
 * block, and they build on values set earlier, so the constructors call them in a fixed order:
 * caption first, then the EVE text settings, and the button defaults once Color is known. In an
 * EVE project a last block replaces the property set and parts of the look.
 */
#include "designer/legacy/DgrButtonOld.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

// Sets up the first text cell and then copies its font to the block, so both start with the same
// name, size, colour and style. The block needs a text cell before this is called.
void SetLegacyCaptionDefaults(TLegacyBlock& block) {
  TTextCell& cell = block.FirstCell();
  cell.Font.Size = 8;
  cell.Text = "Text";
  cell.Font.Style = {};
  cell.WordWrap = false;
  cell.Alignment = THorzAlign::taCenter;
  cell.VertAlign = TVertAlign::vaCenter;
  block.Font.Name = cell.Font.Name;
  block.Font.Size = cell.Font.Size;
  block.Font.Color = cell.Font.Color;
  block.Font.Style = cell.Font.Style;
}

// SelColor is taken from Color, so Color has to be set before the call. The width and height are
// the starting size; the smallest width is always 10, and the smallest height is the caller's.
void SetLegacyButtonDefaults(TLegacyBlock& block, double width, double height, double minHeight) {
  block.PressColorEnabled = true;
  block.SelColor = block.Color;
  block.Shape = TBlockShape::bsRectangle;
  block.LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  block.SetActiveFlag(true);
  block.Static_ = false;
  block.TCustomDiagramBlock::SetBounds(block.Left(), block.Top(), width, height);
  block.Shadow.HOffset = 0;
  block.Shadow.VOffset = 1;
  block.MinWidth = 10;
  block.MinHeight = minHeight;
}

void SetLegacyEveButtonLook(TLegacyBlock& block) {
  block.FillGradient.Visible = true;
  block.FillGradient.Direction = TGradientKind::grBottomTop;
  block.FillGradient.StartColor = 0xFFFFFF;
  block.FillGradient.EndColor = 0xC0C0C0;
  block.Color = 0xD17802;
  block.ColorTo = 0xFEC67A;
  block.Shadow.Color = 0xFEC67A;
  block.PressColorTo = 0xD17802;
  // Follows the Color set above, so it becomes 0xD17802 and not the block's earlier colour.
  block.SelColor = block.Color;
  block.SetEveSounds();
}

// Overrides the caption defaults and the character range, so it has to run after both: a range of
// 32 to 127 becomes 0 to 127 and the cell's font size 8 becomes 10.
void SetLegacyEveTextDefaults(TLegacyBlock& block) {
  block.Font.Name = "Roboto";
  block.FirstCell().Font.Name = block.Font.Name;
  block.StartChar = 0;
  block.EndChar = 127;
  block.SystemFont = true;
  block.FirstCell().Font.Size = 10;
}

TDgrButtonOld::TDgrButtonOld() {
  SetLegacyCaptionDefaults(*this);
  Tag = 255;
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  Shadow.Color = 0xE2E2E2;
  StartChar = 32;
  EndChar = 127;
  VerticalText = false;
  const bool eve = IsEveProject();
  if (eve) SetLegacyEveTextDefaults(*this);
  SetLegacyButtonDefaults(*this, 50, 25, 10);
  TextAlign = TTextAlignment::_taCenter;
  TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  ObjectPropertySet = TObjectProperties::FromWords(0xFFB900B7, 0x03C7DA07, 0x00000002, 0);
  // Has to follow SetLegacyButtonDefaults and the first property set, since it replaces values
  // from both.
  if (eve) {
    ObjectPropertySet = TObjectProperties::FromWords(0xFFA100B7, 0x03CC3407, 0x08000002, 0);
    FillGradient.Visible = false;
    FillGradient.StartColor = 0xFFFFFF;
    FillGradient.EndColor = 0xC0C0C0;
    Color = 0xC0C0C0;
    ColorTo = 0xFFFFFF;
    Shadow.Color = 0xFFFFFF;
    PressColorTo = 0xC0C0C0;
    SelColor = Color;
    SetEveSounds();
  }
}

// The base class paints the block first; the alignment step comes after it.
void TDgrButtonOld::PaintStep(TCanvas& canvas) {
  TLegacyFlowchartBlock::PaintStep(canvas);
  AlignmentStep();
}

const TClassInfo& TDgrButtonOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrButtonOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  LegacyButtonNames()));
  return info;
}

TDgrButtonRoundOld::TDgrButtonRoundOld() {
  // Added first, because SetLegacyCaptionDefaults writes to the first cell.
  TextCells.push_back(std::make_unique<TTextCell>());
  SetLegacyCaptionDefaults(*this);
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  Shadow.Color = 0xE2E2E2;
  Transparency = 0;
  SystemFont = true;
  Tag = 255;
  PressColorEnabled = true;
  SelColor = Color;
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  // A fixed 10 x 10, not derived from CornerRadius as in the rounded box.
  MinWidth = 10;
  MinHeight = 10;
  Static_ = false;
  CornerRadius = 3;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 25);
  StartChar = 32;
  EndChar = 127;
  VerticalText = false;
  const bool eve = IsEveProject();
  if (eve) SetLegacyEveTextDefaults(*this);
  TextAlign = TTextAlignment::_taCenter;
  TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  ObjectPropertySet = TObjectProperties::FromWords(0xFFB900F7, 0x03C7DA07, 0x00000002, 0);
  // Keeps the colours set above and changes the sounds, the property set and the gradient's
  // visibility.
  if (eve) {
    SetEveSounds();
    ObjectPropertySet = TObjectProperties::FromWords(0xFFA100F7, 0x03C41007, 0x08000002, 0);
    FillGradient.Visible = false;
  }
}

void TDgrButtonRoundOld::PaintStep(TCanvas& canvas) {
  TLegacyUMLStateBlock::PaintStep(canvas);
  AlignmentStep();
}

const TClassInfo& TDgrButtonRoundOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrButtonRoundOld", nullptr,
      LegacyProps(TLegacyBase::lbUMLStateBlock,
                  LegacyButtonNames({"CornerRadius"})));
  return info;
}

}  // namespace vel::designer
