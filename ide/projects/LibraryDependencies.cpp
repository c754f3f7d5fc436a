#include "ide/projects/LibraryDependencies.h"

#include "platform/FileNames.h"

namespace vel::ide {

TLibraryDependencies::TLibraryDependencies(std::string_view programFolder)
    : FIni(ResolvePathCase(std::string(programFolder) + std::string(FileName))) {}

std::vector<std::string> TLibraryDependencies::Of(std::string_view alias) const {
  // Keys missing below Count name no library; a huge Count costs nothing.
  const std::vector<TIniFile::TNumberedValue> keys = FIni.ReadNumberedValues(alias, "Lib");
  std::vector<std::string> aliases;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) aliases.push_back(it->Value);
  return aliases;
}

}  // namespace vel::ide
