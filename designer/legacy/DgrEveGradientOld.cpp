/*
 * Gives the EVE gradient block its defaults and its published property list; it has no painting
 * code of its own.
 */
#include "designer/legacy/DgrEveGradientOld.h"

#include "designer/legacy/DgrBoxOld.h"

namespace vel::designer {

TDgrEveGradientOld::TDgrEveGradientOld() {
  // The box defaults come first so that the gradient's own values below are written over them.
  SetLegacyBoxDefaults(*this);
  ObjectPropertySet = TObjectProperties::FromWords(0x8000001B, 0x07861C02, 0x10000004, 0);
  PressColorEnabled = true;
  Tag = 255;
  FillGradient.Visible = true;
  FillGradient.StartColor = 0xD17802;
  FillGradient.EndColor = 0x472901;
  FillGradient.Direction = TGradientKind::grRightBottom;
  // Color and ColorTo repeat the gradient's start and end colours, so the two pairs agree from the
  // outset. PressColorTo takes the start colour.
  Color = 0xD17802;
  ColorTo = 0x472901;
  Shadow.Color = 0x472901;
  PressColorTo = 0xD17802;
  // Copied after Color is set, or SelColor would keep the earlier colour.
  SelColor = Color;
  SetEveSounds();
}

const TClassInfo& TDgrEveGradientOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrEveGradientOld", nullptr,
      LegacyProps(
          TLegacyBase::lbCustomDiagramBlock,
          JoinNames({{"Width",        "Height",         "Brush",     "SelBrush",    "Color",    "SelColor",
                      "Restrictions", "MinWidth",       "MinHeight", "Shadow",      "ShowHint", "TextCells",
                      "Hint",         "ParentShowHint", "Gradient",  "Transparent", "Cursor",   "StringData",
                      "Visible",      "Layer",          "LayerName", "Transparency"},
                     LegacyCommonNames(),
                     LegacySoundNames()})));
  return info;
}

}  // namespace vel::designer
