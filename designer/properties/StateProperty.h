// The EVE toggle's state and the captions of its two states.
#pragma once

#include <string>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnStateProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{648CFF19-5ED4-4FCB-9AE1-2E552DF90236}";

  virtual bool GetState() = 0;
  virtual std::string GetStateOffCaption() = 0;
  virtual std::string GetStateOnCaption() = 0;
  virtual void SetState(bool value) = 0;
  virtual void SetStateOffCaption(const std::string& value) = 0;
  virtual void SetStateOnCaption(const std::string& value) = 0;
};

}  // namespace vel::designer
