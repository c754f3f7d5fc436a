// TInspectorModel: hands the commands that concern the inspector to its one observer, the view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"

namespace vel::designer {

class TInspectorModel final : public TObservable {
 public:
  // Each passes a command of the names it accepts on to the observers; other names are ignored.
  void NotifyIntegerCommand(std::string_view name, int32_t value) const;
  void NotifyStringCommand(std::string_view name, const std::string& text) const;
  void NotifyObjectCommand(std::string_view name, const TObjParam& object) const;
};

}  // namespace vel::designer
