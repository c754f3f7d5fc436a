/*
 * Builds the two round widgets on a shared base that supplies the silver colours, the elliptical
 * outline and the resizing rules. Each constructor runs after the base's, so it can copy Color
 * into SelColor, and then sets its own size and flags. The EVE branch follows the common values
 * because it overwrites some of them. The button also owns a text cell, which it aligns once the
 * base has painted.
 */
#include "designer/legacy/DgrCircleOld.h"

#include <cmath>

#include "designer/legacy/DgrButtonOld.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TLegacyRoundBlock::TLegacyRoundBlock() {
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xFFFFFF;
  FillGradient.EndColor = 0xC0C0C0;
  Color = 0xC0C0C0;
  Shadow.Color = 0xE2E2E2;
}

std::vector<QPointF> TLegacyRoundBlock::ShapeOperation() {
  const QRectF r = BoundsRect();
  return RoundedRectPolygon(r, r.height(), r.height());
}

void TLegacyRoundBlock::SetRoundDefaults() {
  LegacyRestrictions = {TLegacyRestriction::crNoRotation, TLegacyRestriction::crKeepRatio};
  Static_ = false;
  // Hiding the four side handles goes with crKeepRatio: dragging a single side would change one
  // dimension without the other.
  for (TBlockHandle h : {TBlockHandle::bhTop, TBlockHandle::bhRight, TBlockHandle::bhBottom, TBlockHandle::bhLeft})
    HiddenHandles.Include(h);
}

TDgrCircleOld::TDgrCircleOld() {
  PressColorEnabled = true;
  Tag = 255;
  SelColor = Color;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  SetRoundDefaults();
  // The qualified call runs TCustomDiagramBlock's own SetBounds, bypassing any override further
  // down.
  TCustomDiagramBlock::SetBounds(Left(), Top(), 37, 37);
  MinWidth = 1;
  MinHeight = 1;
  ObjectPropertySet = TObjectProperties::FromWords(0xC000000F, 0x03C7DA07, 0x08000002, 0);
  if (IsEveProject()) {
    ObjectPropertySet = TObjectProperties::FromWords(0xC000000F, 0x03C41007, 0x08000002, 0);
    FillGradient.Visible = false;
    SetEveSounds();
  }
}

const TClassInfo& TDgrCircleOld::ClassInfo() const {
  static const TClassInfo info("TDgrCircleOld", nullptr,
                               LegacyProps(TLegacyBase::lbFlowchartBlock,
                                           JoinNames({LegacyCommonNames(), LegacySoundNames()})));
  return info;
}

TDgrCircleButtonOld::TDgrCircleButtonOld() {
  // The cell has to exist first, because the caption defaults are written into it.
  TextCells.push_back(std::make_unique<TTextCell>());
  SetLegacyCaptionDefaults(*this);
  SystemFont = true;
  Tag = 255;
  PressColorEnabled = true;
  SelColor = Color;
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  SetRoundDefaults();
  TCustomDiagramBlock::SetBounds(Left(), Top(), 50, 50);
  StartChar = 32;
  EndChar = 127;
  const bool eve = IsEveProject();
  // Runs after StartChar and EndChar are set, so in an EVE project its range 0..127 replaces
  // 32..127. The centring below follows both and holds in either case.
  if (eve) SetLegacyEveTextDefaults(*this);
  TextAlign = TTextAlignment::_taCenter;
  TextAlignVertical = TTextAlignmentVertical::_tavMiddle;
  ObjectPropertySet = TObjectProperties::FromWords(0xC0B9008F, 0x03C7DA07, 0x00000002, 0);
  if (eve) {
    ObjectPropertySet = TObjectProperties::FromWords(0xC0A1008F, 0x03C41007, 0x08000002, 0);
    FillGradient.Visible = false;
    SetEveSounds();
  }
}

void TDgrCircleButtonOld::PaintStep(TCanvas& canvas) {
  TLegacyRoundBlock::PaintStep(canvas);
  AlignmentStep();
}

const TClassInfo& TDgrCircleButtonOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrCircleButtonOld", nullptr,
      LegacyProps(TLegacyBase::lbFlowchartBlock,
                  LegacyButtonNames()));
  return info;
}

}  // namespace vel::designer
