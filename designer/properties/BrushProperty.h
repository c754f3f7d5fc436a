// The fill: colours, pressed colours and the gradient.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// Gathers three sets of fill values: Color with ColorTo, PressColor with PressColorTo, and the
// gradient's start, end and direction. The press and gradient sets each have their own Enabled
// flag, and transparency is a flag apart. Each value has one getter and one setter, so a full
// change of fill takes several calls.
class IQnBrushProperty : public virtual IInterface {
 public:
  // PropertyInterfaces repeats this text in its entry, so the two must be changed together.
  static constexpr std::string_view Guid = "{9B795545-A038-484F-9D87-C8446BB0231F}";

  virtual bool GetTransparent() = 0;
  virtual TColor GetColor() = 0;
  virtual TColor GetColorTo() = 0;
  virtual bool GetPressColorEnabled() = 0;
  virtual TColor GetPressColor() = 0;
  virtual TColor GetPressColorTo() = 0;
  virtual bool GetGradientEnabled() = 0;
  virtual TGradientKind GetGradientDirection() = 0;
  virtual TColor GetGradientStartColor() = 0;
  virtual TColor GetGradientEndColor() = 0;
  virtual bool GetGradientBackup() = 0;
  virtual void SetTransparent(bool value) = 0;
  virtual void SetColor(TColor value) = 0;
  virtual void SetColorTo(TColor value) = 0;
  virtual void SetPressColorEnabled(bool value) = 0;
  virtual void SetPressColor(TColor value) = 0;
  virtual void SetPressColorTo(TColor value) = 0;
  virtual void SetGradientEnabled(bool value) = 0;
  virtual void SetGradientDirection(TGradientKind value) = 0;
  virtual void SetGradientStartColor(TColor value) = 0;
  virtual void SetGradientEndColor(TColor value) = 0;
  virtual void SetGradientBackup(bool value) = 0;
};

}  // namespace vel::designer
