// The format of the EVE number: signed or not, and its number of digits.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnNumberProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{84467705-7C9E-4F63-A8AB-0A0FE1A33AF7}";

  virtual bool GetSigned() = 0;
  virtual uint8_t GetLength() = 0;
  virtual void SetSigned(bool value) = 0;
  virtual void SetLength(uint8_t value) = 0;
};

// The property inspector's name for the same interface.
using IQnNumberFormatProperty = IQnNumberProperty;

}  // namespace vel::designer
