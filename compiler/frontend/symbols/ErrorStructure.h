// One numbered message on its way from a producer (compiler, optimiser, linker, driver) to a printer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vel {

enum class TMessageKind : uint8_t {
  Error = 0,
  Hint = 1,
  Warning = 2,
  Information = 6,  // linker information records
};

class TErrorStructure {
 public:
  // The compiler stores its numbers already offset (errors n + 300, hints and warnings n + 1000);
  // the driver, the optimiser and the linker store raw numbers.
  int32_t Number = 0;
  int32_t Line = 0;    // 0 when none
  int32_t Column = 0;  // 0 when none
  std::string FileName;
  std::string Text;  // the finished message text
  TMessageKind Kind = TMessageKind::Error;
};

// A handler owns the record it receives.
using TMessageHandler = std::function<void(std::unique_ptr<TErrorStructure>)>;

}  // namespace vel
