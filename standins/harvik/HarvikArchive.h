// Package archives (".vpkg") and backups: zip files read and written with libarchive. Nothing
// from an archive lands outside the folder it is extracted into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::harvik {

inline constexpr std::size_t MaxArchiveEntries = 10000;
inline constexpr std::int64_t MaxArchiveBytes = std::int64_t{512} << 20;  // all entries together

// Extracts the zip file into `folder` (existing, empty), reading it as it goes: "" on success,
// else why it was refused. Refused: an entry that is absolute, holds "..", a "\" or a drive, a
// link or anything but a file or folder; a name held twice; a damaged or truncated archive; more
// than MaxArchiveEntries entries or more than MaxArchiveBytes. Each file is written under a
// temporary name and renamed.
std::string ExtractArchive(const std::string& file, const std::string& folder);

// Writes a zip of the files and folders below `root` named by `entries` (relative, "/"
// separated, folders taken whole) to `fileName` through a temporary file: "" or why it failed.
std::string WriteArchive(const std::string& root, const std::vector<std::string>& entries, const std::string& fileName);

}  // namespace vel::harvik
