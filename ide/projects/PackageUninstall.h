// What uninstalling a package takes besides the process: the uninstaller and its argument
// vector, the test of the package name, and the installed-packages list the package leaves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/PackagesFolder.h"

namespace vel::ide {

// "bin/pack_im_ex" in the program folder; it runs in "bin/".
std::string UninstallerFolder(std::string_view programFolder);
std::string UninstallerProgram(std::string_view programFolder);
// -USP, the package, -COMP, the program folder: one argument each, never a command line.
std::vector<std::string> UninstallerArguments(std::string_view package, std::string_view programFolder);

// "parcelon_api/installedPackages.snapling" in the packages folder.
std::string InstalledPackagesFile(std::string_view programFolder);
// Removes the first child of the document's root whose text is the package (without regard to
// case) and writes the document back. True when the file is as it should be: nothing to remove
// or written; false when it could not be written (the old file is then untouched).
bool RemoveInstalledPackage(std::string_view programFolder, std::string_view package);

}  // namespace vel::ide
