// The texts the splash and about screens share.
#pragma once

#include <string>
#include <string_view>

#include "platform/Text.h"

namespace vel::ide {

inline constexpr std::string_view ScreenNotice = "Copyright (c) Quarnex. All rights reserved.";

// "VERSION " + the shared version text + " BETA".
inline std::string VersionLine(std::string_view versionText) {
  return Joined("VERSION ", std::string(versionText) + " BETA");
}

}  // namespace vel::ide
