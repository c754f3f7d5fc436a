// Opacity of the widget: 100 - Transparency.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

// Reads and writes opacity as a whole number that runs against Transparency: a Transparency of 30
// is an Opacity of 70.
class IQnOpacityProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{C1DC6A72-57F9-4D6C-B3D0-E5855085BA62}";

  virtual int32_t GetOpacity() = 0;
  virtual void SetOpacity(int32_t value) = 0;
};

}  // namespace vel::designer
