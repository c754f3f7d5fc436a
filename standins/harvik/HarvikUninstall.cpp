/*
 * Moves an installed package's folder into a temporary folder, rewrites the lists without its
 * entry and then deletes the temporary folder. The name is checked before a path is built from it.
 */
#include "standins/harvik/HarvikUninstall.h"

#include <vector>

#include "platform/PackagesFolder.h"
#include "standins/harvik/HarvikFolders.h"
#include "standins/harvik/HarvikLists.h"

namespace vel::harvik {

// The folder moves aside first, so a list that cannot be written gets it back whole.
std::string RemovePackage(const std::string& packagesFolder, const std::string& name) {
  if (!IsSafePackageName(name)) return "Bad package name \"" + name + "\"";
  std::vector<TInstalledEntry> installed = ReadInstalled(packagesFolder);
  const std::size_t before = installed.size();
  // Drops every entry of that name; an unchanged count then means that it was not installed.
  std::erase_if(installed, [&](const TInstalledEntry& e) { return e.Name == name; });
  if (installed.size() == before) return name + " is not installed";
  const std::string trash = MakeTempFolder(packagesFolder, ".removed-");
  std::string why;
  // A package whose folder is already missing still loses its entry.
  if (trash.empty() || (PathExists(packagesFolder + name) && !MovePath(packagesFolder + name, trash + "/" + name))) {
    why = "Cannot remove " + name;
  } else if (!WriteInstalled(packagesFolder, installed)) {
    MovePath(trash + "/" + name, packagesFolder + name);
    why = "Cannot write the package lists";
  }
  RemoveTree(trash);
  return why;
}

}  // namespace vel::harvik
