/*
 * Works out where the package uninstaller lies and what arguments it gets, and takes an
 * uninstalled package out of the XML list of installed ones. UninstallerFolder appends to the
 * program folder as it stands, so that name must already end with a "/".
 */
#include "ide/projects/PackageUninstall.h"

#include <pugixml.hpp>

#include "ide/common/XmlFiles.h"
#include "platform/FileNames.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"

namespace vel::ide {

std::string UninstallerFolder(std::string_view programFolder) {
  return std::string(programFolder) + "bin/";
}

std::string UninstallerProgram(std::string_view programFolder) {
  return ResolvePathCase(UninstallerFolder(programFolder) + "pack_im_ex");
}

std::vector<std::string> UninstallerArguments(std::string_view package, std::string_view programFolder) {
  return {"-USP", std::string(package), "-COMP", std::string(programFolder)};
}

std::string InstalledPackagesFile(std::string_view programFolder) {
  return ResolvePathCase(PackagesFolder(programFolder) + "parcelon_api/installedPackages.snapling");
}

bool RemoveInstalledPackage(std::string_view programFolder, std::string_view package) {
  const std::string fileName = InstalledPackagesFile(programFolder);
  pugi::xml_document document;
  if (!FileExists(fileName) || !LoadXmlFile(fileName, document)) return true;
  pugi::xml_node root = document.document_element();
  for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
    if (!SameText(entry.text().get(), package)) continue;
    // The search has to end here: the removed entry's handle is no longer valid, so the loop could
    // not step on from it. A second entry with the same text would stay.
    root.remove_child(entry);
    return SaveXmlFile(document, fileName);
  }
  return true;
}

}  // namespace vel::ide
