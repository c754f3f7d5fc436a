// The animation and preview size of the EVE spinner.
#pragma once

#include "designer/properties/Interface.h"
#include "designer/properties/PropertyTypes.h"

namespace vel::designer {

class IQnSpinnerProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{D000DABB-26B1-4A63-BFAA-30EAB93677B5}";

  virtual TSpinnerStyle GetStyle() = 0;
  virtual TSpinnerScale GetScale() = 0;
  virtual void SetStyle(TSpinnerStyle value) = 0;
  virtual void SetScale(TSpinnerScale value) = 0;
};

}  // namespace vel::designer
