// The fill gradient of a widget: shown or not, its direction and its two colours.
#pragma once

#include <optional>
#include <string_view>

#include "designer/canvas/Canvas.h"
#include "designer/componenttext/Streamable.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// The direction's name ("grNone" .. "grVertOutIn"), and the direction of a name.
std::string_view GradientKindName(TGradientKind kind);
std::optional<TGradientKind> GradientKindFromName(std::string_view name);

class TDgrGradient final : public TStreamable {
 public:
  bool Visible = false;
  TGradientKind Direction = TGradientKind::grTopBottom;
  TColor StartColor = 0xFFFFFF;
  TColor EndColor = 0xC0C0C0;

  const TClassInfo& ClassInfo() const override;
  // Shown with a direction; a gradient without one leaves the plain fill.
  bool Fills() const { return Visible && Direction != TGradientKind::grNone; }
  TCanvasBrush Brush(int32_t transparency) const;
};

}  // namespace vel::designer
