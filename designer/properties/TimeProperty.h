// The time an EVE clock shows.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

// Each part of the time has its own getter and setter, so changing the whole time takes four
// calls.
class IQnTimeProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{A8F9B452-2378-44C0-BB6F-8F204F70319E}";

  virtual int32_t GetHour() = 0;
  virtual int32_t GetMinute() = 0;
  virtual int32_t GetSecond() = 0;
  // Eight bits wide, so values run from 0 to 255.
  virtual uint8_t GetMiliSecond() = 0;
  virtual void SetHour(int32_t value) = 0;
  virtual void SetMinute(int32_t value) = 0;
  virtual void SetSecond(int32_t value) = 0;
  virtual void SetMiliSecond(uint8_t value) = 0;
};

}  // namespace vel::designer
