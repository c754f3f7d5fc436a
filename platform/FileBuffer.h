// A whole file in a buffer that is not cleared before the read: the large files every build
// reads (libraries, device descriptions) are read without a pass over their bytes first.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vel {

class TFileBuffer {
 public:
  bool Read(const std::string& path);  // false when the file cannot be read; empty until then
  char* Data() { return FData.get(); }
  std::string_view View() const { return {FData.get(), FSize}; }

 private:
  std::unique_ptr<char[]> FData;
  std::size_t FSize = 0;
};

}  // namespace vel
