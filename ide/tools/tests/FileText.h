// A file's bytes for a test's comparison; empty when it cannot be read.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Text.h"

namespace vel::ide::testing {

inline std::string FileText(const std::filesystem::path& path) {
  std::string bytes;
  ReadFileBytes(path.string(), bytes);
  return bytes;
}

}  // namespace vel::ide::testing
