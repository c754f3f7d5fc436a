/*
 * Wraps a name and one parameter in a TCommand and notifies the observers; object commands carry 0
 * as their integer.
 */
#include "designer/main/MainModel.h"

#include <string>

namespace vel::designer {

void TMainModel::NotifyInteger(std::string_view name, int32_t value) const {
  Notify(TCommand(std::string(name), value));
}

void TMainModel::NotifyObject(std::string_view name, TObjParam object) const {
  Notify(TCommand(std::string(name), 0, object));
}

}  // namespace vel::designer
