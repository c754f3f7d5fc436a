// The rows the property inspector shows for the widget; the getter returns a copy.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"
#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

class IQnInspectorProperties : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{22FC2F18-F55E-45A3-9677-F363E7958226}";

  virtual TObjectProperties GetObjectProperties() = 0;
  virtual void SetObjectProperties(const TObjectProperties& value) = 0;
};

// The property inspector's name for the same interface.
using IQnPropertySet = IQnInspectorProperties;

}  // namespace vel::designer
