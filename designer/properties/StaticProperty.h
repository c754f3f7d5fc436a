// The Static_ flag: the object is drawn once and never changed at run time.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnStaticProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{6D5426AE-F438-438A-9258-B5923701BB7A}";

  virtual bool GetStatic() = 0;
  virtual void SetStatic(bool value) = 0;
};

}  // namespace vel::designer
