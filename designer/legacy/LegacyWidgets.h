// Puts the legacy widget classes this program has into the import's LegacyClasses().
#pragma once

namespace vel::designer {

void RegisterLegacyWidgets();

}  // namespace vel::designer
