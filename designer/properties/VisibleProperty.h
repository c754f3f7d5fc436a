// Whether the object is shown at run time.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnVisibleProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{6D40A642-91F1-4626-8D10-C921A56A7CA0}";

  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool value) = 0;
};

}  // namespace vel::designer
