// The designer's controller factories: the folders of the designer's windows are joined here,
// above all of them, so that creating the controllers makes each window's controller.
#pragma once

namespace vel::designer {

// Installs the factories of the display, inspector, tools and layers controllers; once is enough.
void InstallDesignerControllerFactories();

}  // namespace vel::designer
