/*
 * Reads the update check's data from INI text: the release on offer, and the name, version and
 * certificate file set for this installation. ParseUpdateInfo yields a release only if version,
 * size, address and hash all pass, so the download can rely on their form. VersionNumbers splits a
 * version and CompareVersions orders the resulting lists. Reads from the program folder share
 * ProgramIni, whose empty result lets callers choose their own default for a missing file.
 */
#include "ide/tools/UpdateInfo.h"

#include <charconv>
#include <cstddef>

#include "ide/network/Transfers.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

constexpr std::string_view InfoSection = "UPDATE";

std::optional<TIniFile> ProgramIni(std::string_view exeFolder, std::string_view name) {
  // Joined directly, so `exeFolder` has to end in "/".
  const std::string file = std::string(exeFolder) + std::string(name);
  if (!FileExists(file)) return std::nullopt;
  return TIniFile(ResolvePathCase(file));
}

}  // namespace

std::optional<TUpdateInfo> ParseUpdateInfo(std::string_view text) {
  TIniFile ini;
  ini.LoadFromText(text);
  TUpdateInfo info;
  info.Version = Trim(ini.ReadString(InfoSection, "Version", ""));
  info.Date = Trim(ini.ReadString(InfoSection, "Date", ""));
  info.PackageUrl = Trim(ini.ReadString(InfoSection, "URL", ""));
  info.Sha256 = LowerCase(Trim(ini.ReadString(InfoSection, "SHA256", "")));
  const std::string size = Trim(ini.ReadString(InfoSection, "Size", ""));
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), info.Size);
  // from_chars stops at the first character that is not a digit, so the end test refuses "12k"; an
  // empty value is an error as well.
  if (error != std::errc() || end != size.data() + size.size() || info.Size <= 0 ||
      info.Size > MaxPackageSize)
    return std::nullopt;
  if (VersionNumbers(info.Version).empty() || !StartsText("https://", info.PackageUrl) ||
      info.PackageUrl.size() == 8 || !net::IsSha256Text(info.Sha256))
    return std::nullopt;
  return info;
}

std::vector<uint32_t> VersionNumbers(std::string_view version) {
  std::vector<uint32_t> numbers;
  std::size_t start = 0;
  while (true) {
    // Without a further dot, npos is cut to the text's length, so the last part takes the same
    // path as the others.
    const std::size_t dot = std::min(version.find('.', start), version.size());
    const std::string_view part = version.substr(start, dot - start);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // One bad part discards the whole version, as does a number beyond 32 bits such as 4294967296.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return {};
    numbers.push_back(value);
    if (dot == version.size()) return numbers;
    start = dot + 1;
  }
}

// Numbers are compared, not text, so 1.10 is newer than 1.9.
int CompareVersions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const uint32_t x = i < a.size() ? a[i] : 0;
    const uint32_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

TInstalledVersion ReadInstalledVersion(std::string_view exeFolder, std::string_view name,
                                       std::string_view programVersion) {
  const std::optional<TIniFile> ini = ProgramIni(exeFolder, "UpdateVersion.ini");
  if (!ini) return {std::string(name), std::string(programVersion)};
  // When the file exists but lacks the version, the result is empty and `programVersion` is not
  // used.
  return {ini->ReadString("COMPILER", "name", name), ini->ReadString("UPDATE_VERSION", "version", "")};
}

std::string ReadVersionText(std::string_view exeFolder) {
  const std::optional<TIniFile> ini = ProgramIni(exeFolder, "UpdateVersion.ini");
  if (!ini) return "";
  const std::string version = ini->ReadString("UPDATE_VERSION", "Version", "");
  return version.size() >= 2 ? version.substr(0, version.size() - 2) : version;
}

std::string ReadUpdateCaFile(std::string_view exeFolder) {
  const std::optional<TIniFile> ini = ProgramIni(exeFolder, "settings.ini");
  if (!ini) return "";
  const std::string file = Trim(ini->ReadString("Updates", "CAFile", ""));
  // Only a name starting with "/" counts as absolute.
  if (file.empty() || file.front() == '/') return file;
  return std::string(exeFolder) + file;
}

}  // namespace vel::ide
