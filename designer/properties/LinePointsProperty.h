// The two end points of a line.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

// Describes a line by its two ends instead of a rectangle: the table lists it for Line, a class it
// excepts from IQnBoundsProperty. The interface itself sets no order between the points.
class IQnLinePointsProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{7E44AF86-26FB-431A-A1ED-B988188D142D}";

  virtual double GetFirstLeft() = 0;
  virtual double GetFirstTop() = 0;
  virtual double GetSecondLeft() = 0;
  virtual double GetSecondTop() = 0;
  virtual void SetFirstLeft(double value) = 0;
  virtual void SetFirstTop(double value) = 0;
  virtual void SetSecondLeft(double value) = 0;
  virtual void SetSecondTop(double value) = 0;
};

}  // namespace vel::designer
