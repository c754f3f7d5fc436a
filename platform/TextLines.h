// A text file's lines, kept as places in its bytes rather than a string each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// Lines end at CR LF, LF or CR, as TStringList::SetText splits them.
class TTextLines {
 public:
  // False when the file cannot be read; the lines are empty then.
  bool LoadFromFile(const std::string& path);
  void SetText(std::string text);
  int Count() const { return static_cast<int>(FLines.size()); }
  // The line without its end; `index` must be below Count().
  std::string_view operator[](int index) const {
    const TLine& line = FLines[static_cast<std::size_t>(index)];
    return std::string_view(FBytes).substr(line.Start, line.Length);
  }

 private:
  struct TLine {
    std::size_t Start = 0;
    std::size_t Length = 0;
  };
  std::string FBytes;
  std::vector<TLine> FLines;
};

}  // namespace vel
