// One breakpoint as the breakpoints window keeps it; the simulators read the rows in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel {

struct TBreakPoint {
  int64_t Line = 0;
  std::string FileName;
  int64_t Address = 0;
  bool Enabled = true;
  int32_t Type = 0;  // 0 source line, 1 listing line (address), 2 advanced (in-circuit debugger)

  bool operator==(const TBreakPoint&) const = default;
};

using TBreakPointList = std::vector<TBreakPoint>;

}  // namespace vel
