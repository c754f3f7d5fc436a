// The installed packages as the library manager reads them: "Packages/packages.ini", the compiled
// libraries of a package's Uses folder, the class a device definition gives a package, the
// package folders a build searches, and the help files of a package.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"
#include "platform/StringList.h"

namespace vel::ide {

// "<package>/" in the packages folder (PackagesFolder).
std::string PackageFolder(std::string_view programFolder, std::string_view package);

// The packages "Packages/packages.ini" lists: keys Package1 .. PackageN of section "Packages",
// N from section "PackageCount", key "value". A missing file lists none.
std::vector<std::string> ReadPackageNames(std::string_view programFolder);

// Appends "Packages/<package>/Uses/" for every value of section "Packages" of
// "Packages/packages.ini", whatever its key.
void GetPackageUsesFolders(std::string_view programFolder, std::vector<std::string>& list);

// The names without extension of the "*.vlb" files in the folder, in the order the file system
// gives them; none for a missing folder.
std::vector<std::string> CompiledLibrariesIn(std::string_view folder);

// True when a compiled library of the package's Uses folder is one of the device's selectable
// library files or, failing that, one of their aliases. A Uses folder without compiled libraries
// lets the package's own folder answer instead.
bool PackageHasLibraries(std::string_view programFolder, std::string_view package, const TStringList& files,
                         const std::vector<TLibraryAlias>& aliases);

// The class the device definition gives the package: LIBRARY_CLASS of the first "LIBRARIES"
// child whose PACKAGE_NAME is the package (without regard to case); 3 for a class that is not
// an integer; 0 when there is no such child, it has no class, or the definition is missing.
int GetLibraryClass(std::string_view definitionFile, std::string_view package);

// The "*.qch" files of the folder, sorted by name; none for a missing folder.
std::vector<std::string> HelpFilesIn(std::string_view folder);

}  // namespace vel::ide
