// Round widgets sized by their radius; Left and Top are the top-left corner.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnRadiusProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{0266D773-DB56-447D-AF4B-8067CCE02767}";

  virtual double GetLeft() = 0;
  virtual double GetTop() = 0;
  virtual double GetRadius() = 0;
  virtual void SetRadius(double value) = 0;
  virtual void SetLeft(double value) = 0;
  virtual void SetTop(double value) = 0;
};

}  // namespace vel::designer
