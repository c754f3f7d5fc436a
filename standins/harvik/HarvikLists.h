// The lists the package library keeps in the packages folder: the repository's index
// (parcelon_api/packages.snapling), the installed list (parcelon_api/installedPackages.snapling)
// with packages.ini beside it, and the state file (parcelon_api/snaplingsState.snapling).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::harvik {

inline constexpr const char* ListsFolder = "parcelon_api/";
inline constexpr const char* IndexFile = "parcelon_api/packages.snapling";
inline constexpr const char* InstalledFile = "parcelon_api/installedPackages.snapling";
inline constexpr const char* StateFile = "parcelon_api/snaplingsState.snapling";
inline constexpr const char* PackagesIniFile = "packages.ini";

struct TIndexEntry {
  int Id = -1;
  std::string Version;
  std::string PackageName;  // the folder name it installs under
  std::string Link;         // the download link for the architecture; empty when none
  std::int64_t Size = -1;   // the archive's size and SHA-256 (hex) the index gives with the link
  std::string Sha256;
};

struct TInstalledEntry {
  int Id = -1;
  std::string Version;
  std::string Name;
};

// The packages of an index text; those without a decimal id are left out. False when the text
// is not well-formed XML with the root "packages".
bool ReadIndex(std::string_view text, std::string_view architecture, std::vector<TIndexEntry>& entries);
const TIndexEntry* FindEntry(const std::vector<TIndexEntry>& entries, int id);

// The installed list of the packages folder; empty when missing or damaged.
std::vector<TInstalledEntry> ReadInstalled(const std::string& packagesFolder);
// Writes the installed list and packages.ini, each through a temporary file: false on failure.
bool WriteInstalled(const std::string& packagesFolder, const std::vector<TInstalledEntry>& entries);

// Dotted versions compared part by part as numbers: below zero when a is older than b.
int CompareVersions(std::string_view a, std::string_view b);
// "<id>=new;" for each package not in the previous index, "<id>=update;" for each installed one
// whose installed version is older than the index's.
std::string StateText(const std::vector<TIndexEntry>& previous, const std::vector<TIndexEntry>& index,
                      const std::vector<TInstalledEntry>& installed);

}  // namespace vel::harvik
