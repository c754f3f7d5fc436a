// The supply voltage range a device's definition states ("VDD"): gputils' files carry none, so a
// small table of device-name patterns gives it for the families it covers; other devices get none.
#pragma once

#include <optional>
#include <string_view>

namespace vel {

struct TSupplyVoltage {
  const char* Low;  // volts, as written into the definition
  const char* High;
  const char* Nominal;
};

std::optional<TSupplyVoltage> SupplyVoltageOf(std::string_view device);

}  // namespace vel
