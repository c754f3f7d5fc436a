// Small pictures of the designer's align, size, spacing, stick and zoom actions, drawn in code.
#pragma once

#include <QIcon>
#include <string_view>

namespace vel::designer {

// The action's picture; a null icon for an action without one.
QIcon ActionIcon(std::string_view actionName);

}  // namespace vel::designer
