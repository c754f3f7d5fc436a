#include "tools/mcugen/SupplyVoltage.h"

#include <regex>
#include <string>

namespace vel {

namespace {

struct TVoltageRule {
  const char* Pattern;  // the whole device name, e.g. "P16F877A"
  TSupplyVoltage Voltage;
};

// The operating range of the data sheets' standard parts, by family; the first match counts.
// Low-voltage ("LF") parts run up to 3.6 V; "J" parts are 3.3 V parts.
const TVoltageRule VoltageRules[] = {
    {R"(P16LF1\d{3,4}.*)", {"1.8", "3.6", "3.3"}},       {R"(P18LF\d+K\d+.*)", {"1.8", "3.6", "3.3"}},
    {R"(P18F\d+J\d+.*)", {"2.0", "3.6", "3.3"}},         {R"(P18F\d+K20)", {"1.8", "3.6", "3.3"}},
    {R"(P18F\d+K(22|40|42|83))", {"2.3", "5.5", "5.0"}}, {R"(P18F[24][4-6]20)", {"4.2", "5.5", "5.0"}},
    {R"(P16F18\d{3})", {"2.3", "5.5", "5.0"}},           {R"(P16F1\d{3})", {"1.8", "5.5", "5.0"}},
    {R"(P16F87[3-7]A)", {"4.0", "5.5", "5.0"}},          {R"(P16F88[2-7])", {"2.0", "5.5", "5.0"}},
};

}  // namespace

std::optional<TSupplyVoltage> SupplyVoltageOf(std::string_view device) {
  const std::string name(device);
  for (const TVoltageRule& rule : VoltageRules) {
    if (std::regex_match(name, std::regex(rule.Pattern))) return rule.Voltage;
  }
  return std::nullopt;
}

}  // namespace vel
