// Corner radius in pixels and whether the corners are rounded.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnCornerRadiusProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{B9146A6C-1270-46FF-A96E-9CBE4036AA4F}";

  virtual int32_t GetCornerRadius() = 0;
  virtual void SetCornerRadius(int32_t value) = 0;
  virtual bool GetRounded() = 0;
  virtual void SetRounded(bool value) = 0;
};

}  // namespace vel::designer
