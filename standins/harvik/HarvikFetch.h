// Reads a file of the package repository: a local folder, or an http or https address.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vel::harvik {

struct TFetched {
  bool Ok = false;
  std::string Data;
  std::string Error;  // why it failed, for the status text
};

// Nothing larger is read from the repository.
inline constexpr std::size_t MaxFetchSize = std::size_t{256} << 20;

// `link` is an http(s) address, or a name relative to the repository (a folder or an http(s)
// address). `progress` gets 0 .. 100 as the data comes in.
TFetched Fetch(const std::string& repository, const std::string& link, const std::function<void(int)>& progress);

}  // namespace vel::harvik
