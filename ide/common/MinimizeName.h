// File names shortened to fit a panel or label.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vel::ide {

// The path shortened until `fits` holds: leading folders become ".../" one at a time, then the
// folder goes, leaving the bare file name.
std::string MinimizeName(std::string_view path, const std::function<bool(std::string_view)>& fits);

}  // namespace vel::ide
