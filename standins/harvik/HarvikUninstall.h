// Uninstalling an installed package, as the package library's uninstallPackage and the package
// uninstaller program (pack_im_ex) both do it.
#pragma once

#include <string>

namespace vel::harvik {

// Removes the package's folder from the packages folder (with its trailing "/") and its entry
// from the installed list and packages.ini. "" when done; otherwise why not, and nothing changed.
std::string RemovePackage(const std::string& packagesFolder, const std::string& name);

}  // namespace vel::harvik
