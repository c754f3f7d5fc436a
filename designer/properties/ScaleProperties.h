// The numeric interfaces of the EVE widgets: value, range, size, ticks and colour format.
#pragma once

#include <cstdint>

#include "designer/properties/Interface.h"

namespace vel::designer {

class IQnValueProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{0FF28DD4-8BE4-457E-88D6-76340BD489CE}";

  virtual double GetValue() = 0;
  virtual void SetValue(double value) = 0;
};

class IQnRangeProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{26D07122-A653-4C12-8914-3EF3C91274E6}";

  virtual uint16_t GetRange() = 0;
  virtual void SetRange(uint16_t value) = 0;
};

// The size of the scroll bar's thumb.
class IQnSizeProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{03CCBF48-466A-4A11-ACD3-8FFE83F11C54}";

  virtual uint16_t GetSize() = 0;
  virtual void SetSize(uint16_t value) = 0;
};

// The gauge's minor and major tick counts.
class IQnTicksProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{05532B36-9C8F-429B-B6E1-0C6C99F32CDE}";

  virtual uint16_t GetMinor() = 0;
  virtual uint16_t GetMajor() = 0;
  virtual void SetMinor(uint16_t value) = 0;
  virtual void SetMajor(uint16_t value) = 0;
};

// The pixel format of the sketch area.
class IQnColorFormatProperty : public virtual IInterface {
 public:
  static constexpr std::string_view Guid = "{E71356F1-8B04-4E41-9E1D-7610D474ACDD}";

  virtual int32_t GetColorFormat() = 0;
  virtual void SetColorFormat(int32_t value) = 0;
};

}  // namespace vel::designer
