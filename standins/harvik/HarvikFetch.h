// Reads a file of the package repository: a local folder, or an https address (plain http only
// to 127.0.0.1). Every transfer has a deadline on the whole of it, a size limit checked before
// the bytes are read, and ends as soon as its caller stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vel::harvik {

struct TFetched {
  bool Ok = false;
  std::string Data;   // Fetch only
  std::string Error;  // why it failed, for the status text
};

struct TFetchOptions {
  std::string CaFile;                 // an extra authority for https; "" for none
  std::function<bool()> Stopped;      // true: give up at once
  std::function<void(int)> Progress;  // 0 .. 100 as the data comes in
};

// Nothing larger than this is read as the index.
inline constexpr std::int64_t MaxIndexSize = std::int64_t{16} << 20;
// Nor as a package.
inline constexpr std::int64_t MaxPackageSize = std::int64_t{256} << 20;

// `link` is an address, or a name relative to the repository (a folder or an address). At most
// `limit` bytes; more is refused before they are read.
TFetched Fetch(const std::string& repository, const std::string& link, std::int64_t limit,
               const TFetchOptions& options);
// The same, each part of the data handed to `sink` as it comes ("" goes on, else why it stops)
// instead of being kept.
TFetched FetchInto(const std::string& repository, const std::string& link, std::int64_t limit,
                   const TFetchOptions& options, const std::function<std::string(std::string_view)>& sink);

}  // namespace vel::harvik
