/*
 * Turns a family argument into a family with its folders, and scans folders for the units a user
 * can select. The scan compares each file's alias with the system libraries, removes repeated
 * names and sorts what is left. The alias serves for comparing and sorting, while the result holds
 * the full unit names.
 */
#include "tools/mcugen/RuntimeUnits.h"

#include <algorithm>
#include <filesystem>

#include "platform/Text.h"

namespace vel {

std::optional<TFamilyFolders> ParseFamilyFolders(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = argument.substr(0, equals);
  TFamilyFolders result{.Family = TDeviceFamily::PIC16, .Folders = {}};
  if (SameText(name, "P16_Enh"))
    result.Family = TDeviceFamily::PIC16_Enh;
  else if (SameText(name, "P18"))
    result.Family = TDeviceFamily::PIC18;
  else if (!SameText(name, "P16"))
    return std::nullopt;
  std::string_view rest = argument.substr(equals + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Empty parts are skipped: "P16=a,,b" gives a and b, and "P16=" is valid with no folders.
    if (const std::string_view folder = rest.substr(0, comma); !folder.empty())
      result.Folders.emplace_back(folder);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return result;
}

std::string LibraryAlias(std::string_view unit) {
  constexpr std::string_view prefix = "__Lib_";
  return std::string(StartsText(prefix, unit) ? unit.substr(prefix.size()) : unit);
}

std::vector<std::string> SelectableUnits(const std::vector<std::string>& folders) {
  std::vector<std::string> units;
  for (const std::string& folder : folders) {
    std::error_code error;
    // With an error code passed, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (!entry.is_regular_file() || !SameText(entry.path().extension().string(), ".vrsc")) continue;
      const std::string name = entry.path().stem().string();
      const std::string alias = LibraryAlias(name);
      // Only a prefixed unit is left out: "__Lib_Math" goes, a plain "Math" stays.
      if (alias != name && std::any_of(kSystemLibraryAliases.begin(), kSystemLibraryAliases.end(),
                                       [&](std::string_view system) { return SameText(system, alias); }))
        continue;
      // The first folder's spelling wins when several hold the same unit.
      if (std::none_of(units.begin(), units.end(), [&](const std::string& u) { return SameText(u, name); }))
        units.push_back(name);
    }
  }
  std::sort(units.begin(), units.end(),
            [](const std::string& a, const std::string& b) { return CompareText(LibraryAlias(a), LibraryAlias(b)) < 0; });
  return units;
}

}  // namespace vel
