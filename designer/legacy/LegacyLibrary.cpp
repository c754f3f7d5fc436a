/*
 * Supplies the restriction names and the class descriptions through which library values are kept.
 */
#include "designer/legacy/LegacyLibrary.h"

namespace vel::designer {

TSetConv<TLegacyRestriction> LegacyRestrictionConv() {
  // In the order of TLegacyRestriction, crNoMove first.
  return {{"crNoMove", "crNoResize", "crNoRotation", "crNoSelect", "crNoDelete", "crNoEdit", "crNoLink",
           "crNoConnect", "crKeepRatio"}};
}

const TClassInfo& KeptBrushInfo() {
  // Static because a TKeptObject holds just a reference to its info.
  static const TClassInfo info("TBrush", nullptr,
                               {KeptProp("Color", &TKeptObject::Values), KeptProp("Style", &TKeptObject::Values)});
  return info;
}

const TClassInfo& KeptGraphicInfo() {
  static const TClassInfo info("TGraphic", nullptr, {KeptProp("Data", &TKeptObject::Values)});
  return info;
}

}  // namespace vel::designer
