// A file beside the program that a test's main window may write (settings.ini and the like):
// the test leaves it as it found it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Text.h"

namespace vel::ide {

class TKeptFile {
 public:
  explicit TKeptFile(std::string path) : FPath(std::move(path)), FExisted(std::filesystem::exists(FPath)) {
    if (FExisted) ReadFileBytes(FPath, FBytes);
  }
  ~TKeptFile() {
    if (FExisted)
      WriteFileBytes(FPath, FBytes);
    else
      std::filesystem::remove(FPath);
  }
  TKeptFile(const TKeptFile&) = delete;
  TKeptFile& operator=(const TKeptFile&) = delete;

 private:
  std::string FPath;
  bool FExisted;
  std::string FBytes;
};

}  // namespace vel::ide
