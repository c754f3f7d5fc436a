// Position and size in screen pixels.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

// Offers a widget's rectangle as four doubles, read and written one at a time; the circle, dial
// and line classes lack it, so Supports gives nullptr for them.
class IQnBoundsProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{D2140E7C-3C1F-4A3E-A0D1-A19F45B8D098}";

  virtual double GetLeft() = 0;
  virtual double GetTop() = 0;
  virtual double GetWidth() = 0;
  virtual double GetHeight() = 0;
  virtual void SetLeft(double value) = 0;
  virtual void SetTop(double value) = 0;
  virtual void SetWidth(double value) = 0;
  virtual void SetHeight(double value) = 0;
};

}  // namespace vel::designer
