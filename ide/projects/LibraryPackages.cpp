/*
 * Answers questions about the installed packages by reading the disk on each call; nothing is
 * cached, so a changed package is seen at once. Package names come from packages.ini,
 * PackageFolder turns them into folders, and the compiled libraries found there are matched
 * against the device's library files and aliases. The class of a package is read separately from
 * the device definition's XML. Missing files and folders give empty lists or a default class
 * rather than an error.
 */
#include "ide/projects/LibraryPackages.h"

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "ide/common/XmlFiles.h"
#include "ide/projects/LibraryNodeData.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/PackagesFolder.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

namespace fs = std::filesystem;

TIniFile PackagesIni(std::string_view programFolder) {
  return TIniFile(ResolvePathCase(PackagesFolder(programFolder) + "packages.ini"));
}

// The folder's files with the extension (names without folder), in the file system's order.
std::vector<std::string> FilesWithExtension(std::string_view folder, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code in place of exceptions, a missing folder leaves the loop at once and the
  // result empty. Subfolders are not entered.
  fs::directory_iterator it(ResolvePathCase(folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    // The extension is compared without regard to case, so "A.VLB" counts as ".vlb". An error from
    // the file test is overwritten by the next increment, so one unreadable entry is skipped and
    // the walk goes on.
    if (SameText(ExtractFileExt(name), extension) && it->is_regular_file(error)) names.push_back(name);
  }
  return names;
}

bool ListsLibrary(const std::vector<std::string>& names, const TStringList& files,
                  const std::vector<TLibraryAlias>& aliases) {
  for (const std::string& name : names)
    if (files.IndexOf(name) >= 0) return true;
  for (const std::string& name : names)
    for (const TLibraryAlias& alias : aliases)
      if (SameText(alias.Alias, name)) return true;
  return false;
}

}  // namespace

std::string PackageFolder(std::string_view programFolder, std::string_view package) {
  return PackagesFolder(programFolder) + std::string(package) + "/";
}

std::vector<std::string> ReadPackageNames(std::string_view programFolder) {
  // The list is read from position 0, so a count of 3 asks for 4 entries, 0 to 3, and dropping the
  // first leaves Package1 to Package3. The sum is made in 64 bits so that the largest int count
  // cannot overflow.
  const TIniFile ini = PackagesIni(programFolder);
  // Package1 to PackageCount: position 0 is dropped.
  std::vector<std::string> names =
      ini.ReadNumberedList("Packages", "Package", int64_t{ini.ReadInteger("PackageCount", "value", 0)} + 1);
  if (!names.empty()) names.erase(names.begin());
  return names;
}

void GetPackageUsesFolders(std::string_view programFolder, std::vector<std::string>& list) {
  TStringList lines;
  PackagesIni(programFolder).ReadSectionValues("Packages", lines);
  for (int i = 0; i < lines.Count(); ++i)
    list.push_back(PackageFolder(programFolder, lines.ValueFromIndex(i)) + "Uses/");
}

std::vector<std::string> CompiledLibrariesIn(std::string_view folder) {
  std::vector<std::string> names = FilesWithExtension(folder, ".vlb");
  for (std::string& name : names) name = ChangeFileExt(name, "");
  return names;
}

bool PackageHasLibraries(std::string_view programFolder, std::string_view package, const TStringList& files,
                         const std::vector<TLibraryAlias>& aliases) {
  const std::string folder = PackageFolder(programFolder, package);
  std::vector<std::string> names = CompiledLibrariesIn(folder + "Uses/");
  // The fallback depends on Uses having no compiled libraries at all. If it has some but the
  // device lists none of them, the package's own folder is not tried.
  if (names.empty()) names = CompiledLibrariesIn(folder);
  return ListsLibrary(names, files, aliases);
}

int GetLibraryClass(std::string_view definitionFile, std::string_view package) {
  pugi::xml_document document;
  if (!LoadXmlFile(definitionFile, document)) return IndependentLibraryClass;
  const pugi::xml_node libraries = document.document_element().child("LIBRARIES");
  for (pugi::xml_node entry = libraries.first_child(); entry; entry = entry.next_sibling()) {
    // An entry without PACKAGE_NAME yields empty text here, not a null pointer, so it simply fails
    // to match a named package.
    if (!SameText(entry.child("PACKAGE_NAME").text().get(), package)) continue;
    const pugi::xml_node libraryClass = entry.child("LIBRARY_CLASS");
    if (!libraryClass) return IndependentLibraryClass;
    int32_t value = 0;
    // The number is passed on without a range check: "2" gives 2, "abc" gives 3, and "7" gives 7,
    // which KindsOfClass then treats as independent.
    return TryStrToInt(libraryClass.text().get(), value) ? value : AdditionalLibraryClass;
  }
  return IndependentLibraryClass;
}

std::vector<std::string> HelpFilesIn(std::string_view folder) {
  std::vector<std::string> names = FilesWithExtension(folder, ".qch");
  // Sorting the bare names before the folder is put in front is enough, as all get the same
  // prefix.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  const std::string found = IncludeTrailingPathDelimiter(ResolvePathCase(folder));
  for (std::string& name : names) name = found + name;
  return names;
}

}  // namespace vel::ide
