// The outline pen.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

// Lets a caller read and write the outline's width and colour, one value at a time.
class IQnPenProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{E9850E07-3B46-45B3-A403-99050C682FB0}";

  virtual int32_t GetPenWidth() = 0;
  virtual TColor GetPenColor() = 0;
  virtual void SetPenWidth(int32_t value) = 0;
  virtual void SetPenColor(TColor value) = 0;
  // There is no matching getter, so the style cannot be read back through this interface.
  virtual void SetPenStyle(TPenStyle value) = 0;
};

}  // namespace vel::designer
