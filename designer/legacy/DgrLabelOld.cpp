/*
 * Gives the legacy label its defaults and its published property list. The constructor lays down
 * the common caption defaults, adds the EVE ones when the project is of that kind, and then sets
 * what holds for both.
 */
#include "designer/legacy/DgrLabelOld.h"

#include "designer/legacy/DgrButtonOld.h"
#include "designer/project/ProjectKinds.h"

namespace vel::designer {

TDgrLabelOld::TDgrLabelOld() {
  SetLegacyCaptionDefaults(*this);
  LegacyRestrictions = {TLegacyRestriction::crNoResize, TLegacyRestriction::crNoRotation};
  Shadow.HOffset = 0;
  Shadow.VOffset = 1;
  SetActiveFlag(true);
  StartChar = 32;
  EndChar = 127;
  VerticalText = false;
  const bool eve = IsEveProject();
  if (eve) {
    // Runs after the common caption defaults, so whatever it sets replaces them. The assignments
    // after this branch, such as Static_, TextAlign and SystemFont, have the last word in both
    // kinds of project.
    SetLegacyEveTextDefaults(*this);
    SetEveSounds();
  }
  Static_ = false;
  TextAlign = TTextAlignment::_taNoAlignmentObject;
  for (int i = 0; i <= static_cast<int>(TBlockHandle::bhRotation); ++i)
    HiddenHandles.Include(static_cast<TBlockHandle>(i));
  Shadow.Color = 0xE2E2E2;
  Tag = 255;
  SystemFont = true;
  ObjectPropertySet = eve ? TObjectProperties::FromWords(0x7F8000B7, 0x03C00007, 0x08000002, 0)
                          : TObjectProperties::FromWords(0x7F8000B7, 0x03C00007, 0x08000003, 0);
}

const TClassInfo& TDgrLabelOld::ClassInfo() const {
  static const TClassInfo info(
      "TDgrLabelOld", nullptr,
      LegacyProps(TLegacyBase::lbTextBlock,
                  JoinNames({LegacyEventNames(),
                             {"ColorTo", "PressColor", "PressColorTo",
                              "Static_", "StartChar", "EndChar", "TextAlign", "VerticalText", "SystemFont"},
                             LegacySoundNames()})));
  return info;
}

}  // namespace vel::designer
