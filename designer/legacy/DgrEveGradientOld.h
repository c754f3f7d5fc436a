// TDgrEveGradientOld: the legacy EVE gradient, a block whose library gradient is the widget; in an
// EVE project its colours follow Color and ColorTo.
#pragma once

#include "designer/legacy/LegacyBases.h"
#include "designer/legacy/LegacyInterfaces.h"

namespace vel::designer {

class TDgrEveGradientOld final : public TLegacyCustomBlock,
                                 public TLegacyStatic,
                                 public TLegacyBrush,
                                 public TLegacyBounds,
                                 public TLegacyObjectProperties,
                                 public TLegacyVisible,
                                 public TLegacyEvents {
 public:
  TDgrEveGradientOld();
  const TClassInfo& ClassInfo() const override;

 protected:
  TLegacyBlock& Self() override { return *this; }
  bool GradientFollowsColor() override { return true; }
  // No library shape: the preview shows no gradient of its own.
  void BodyStep(TCanvas&) override {}
};

}  // namespace vel::designer
