// Display flags, range and position of the progress bar; only the progress bar offers it. Each
// setter redraws.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnProgressProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{B0E7E970-607B-4556-9F8A-8CCEED9074DD}";

  virtual bool GetSmooth() = 0;
  virtual bool GetShowPercentage() = 0;
  virtual bool GetShowPosition() = 0;
  virtual int32_t GetMinPos() = 0;
  virtual int32_t GetMaxPos() = 0;
  virtual int32_t GetPosition() = 0;
  virtual void SetSmooth(bool value) = 0;
  virtual void SetShowPercentage(bool value) = 0;
  virtual void SetShowPosition(bool value) = 0;
  virtual void SetMinPos(int32_t value) = 0;
  virtual void SetMaxPos(int32_t value) = 0;
  virtual void SetPosition(int32_t value) = 0;
};

}  // namespace vel::designer
