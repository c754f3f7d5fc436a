// TToolsModel: the tool palette's model; it hands the palette's commands to its window.
#pragma once

#include <string_view>

#include "designer/commands/Command.h"
#include "designer/commands/Observable.h"

namespace vel::designer {

class TToolsModel final : public TObservable {
 public:
  // Notifies "requrie tool controls" and "clear tool butons" as they are, and the palette's
  // mouse notices only when they carry a palette item.
  void DoObjectCommand(std::string_view name, const TObjParam& object) const;
};

}  // namespace vel::designer
