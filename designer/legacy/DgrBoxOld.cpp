/*
 * Gives the two legacy boxes their starting values and describes their stored properties. Each
 * constructor sets the general look first and then, in an EVE project, overwrites part of it, so
 * the order of the assignments decides the result. The plain box takes its shared settings from
 * SetLegacyBoxDefaults, while the rounded one sets its own.
 */
#include "designer/legacy/DgrBoxOld.h"

#include "designer/project/ProjectKinds.h"

namespace vel::designer {

// Copies Color to SelColor, so the caller has to set Color first.
void SetLegacyBoxDefaults(TLegacyBlock& block) {
  block.SelColor = block.Color;
  block.Shape = TBlockShape::bsNoShape;
  block.Shadow.VOffset = 1;
  block.SetActiveFlag(true);
  block.LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  block.Static_ = false;
  // Naming the class calls that version of SetBounds directly, past any override; the position
  // stays and the size becomes 50 x 25.
  block.TCustomDiagramBlock::SetBounds(block.Left(), block.Top(), 50, 25);
  block.MinHeight = 1;
  block.MinWidth = 1;
}

TDgrBoxOld::TDgrBoxOld() {
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  Shadow.Color = 0xE2E2E2;
  PressColorEnabled = true;
  Tag = 255;
  SetLegacyBoxDefaults(*this);
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000037, 0x03C7DA07, 0x08000002, 0);
  // Comes last, because it replaces the gradient, the colours and the property set given above.
  if (IsEveProject()) {
    FillGradient.Visible = false;
    FillGradient.StartColor = 0xFFFFFF;
    FillGradient.EndColor = 0xC0C0C0;
    Color = 0xC0C0C0;
    ColorTo = 0xFFFFFF;
    Shadow.Color = 0xFFFFFF;
    PressColorTo = 0xC0C0C0;
    SelColor = Color;
    SetEveSounds();
    ObjectPropertySet = TObjectProperties::FromWords(0xC0000037, 0x03CC3407, 0x08000002, 0);
  }
}

const TClassInfo& TDgrBoxOld::ClassInfo() const {
  static const TClassInfo info("TDgrBoxOld", nullptr,
                               LegacyProps(TLegacyBase::lbFlowchartBlock,
                                           JoinNames({LegacyCommonNames(), LegacySoundNames()})));
  return info;
}

TDgrBoxRoundOld::TDgrBoxRoundOld() {
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  PressColorEnabled = true;
  Shadow.Color = 0xE2E2E2;
  Tag = 255;
  SelColor = Color;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  LegacyRestrictions = {TLegacyRestriction::crNoRotation};
  Static_ = false;
  CornerRadius = 3;
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 25);
  // The minimum leaves room for two corners: a radius of 3 gives 6 x 6. CornerRadius has to be set
  // before this.
  MinHeight = 2 * CornerRadius;
  MinWidth = 2 * CornerRadius;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0000077, 0x03C7DA07, 0x08000002, 0);
  // Unlike the plain box, this one keeps its colours and only loses the gradient.
  if (IsEveProject()) {
    SetEveSounds();
    FillGradient.Visible = false;
    ObjectPropertySet = TObjectProperties::FromWords(0xC0000077, 0x03C41007, 0x08000002, 0);
  }
}

const TClassInfo& TDgrBoxRoundOld::ClassInfo() const {
  // Built once, on the first call, and shared by all objects of the class.
  static const TClassInfo info(
      "TDgrBoxRoundOld", nullptr,
      LegacyProps(TLegacyBase::lbUMLStateBlock, JoinNames({LegacyCommonNames(), {"CornerRadius"}, LegacySoundNames()})));
  return info;
}

}  // namespace vel::designer
