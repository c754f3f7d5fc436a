// The update check's data: the update information file "setup.inf" on the update server, the
// installed version and name from "UpdateVersion.ini", and version comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ide {

// One release as "setup.inf" describes it (section [UPDATE]: Version, Date, URL, Size, SHA256).
struct TUpdateInfo {
  std::string Version;  // dotted numbers, e.g. 7.0.0.0
  std::string Date;
  std::string PackageUrl;  // https only
  int64_t Size = 0;        // bytes of the package
  std::string Sha256;      // 64 hex digits, lower case
};

// Empty when a value is missing or malformed: no version, a package address that is not
// https, a size that is not a positive number within MaxPackageSize, a hash that is not 64 hex
// digits.
std::optional<TUpdateInfo> ParseUpdateInfo(std::string_view text);

inline constexpr int64_t MaxPackageSize = int64_t{1} << 30;

// The numbers of a dotted version; empty for anything else ("", "1..2", "1.x").
std::vector<uint32_t> VersionNumbers(std::string_view version);
// <0, 0, >0 number by number; missing trailing numbers count as 0 (1.2 equals 1.2.0.0).
int CompareVersions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// What the checker is told about this installation.
struct TInstalledVersion {
  std::string Name;
  std::string Version;
};

// [COMPILER] name and [UPDATE_VERSION] version of "UpdateVersion.ini" in the program folder;
// without the file, the given name and the program's own version.
TInstalledVersion ReadInstalledVersion(std::string_view exeFolder, std::string_view name,
                                       std::string_view programVersion);

// The shared version text: [UPDATE_VERSION] Version of "UpdateVersion.ini" less its last two
// characters (7.0.0.0 gives 7.0.0); empty without the file or for a value of two characters.
std::string ReadVersionText(std::string_view exeFolder);

// The extra certificate authority file for the update server, [Updates] CAFile of
// "settings.ini" in the program folder (relative names are taken in that folder); empty when none.
std::string ReadUpdateCaFile(std::string_view exeFolder);

}  // namespace vel::ide
