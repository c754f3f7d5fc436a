// A fault in component text, or in applying it to objects, at a line and column of the text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vel::designer {

class TComponentTextError final : public std::runtime_error {
 public:
  // Line and column are 1-based; the message reads "Line 3, column 7: <text>".
  TComponentTextError(int32_t line, int32_t column, const std::string& text);

  int32_t Line() const { return FLine; }
  int32_t Column() const { return FColumn; }
  const std::string& Text() const { return FText; }

 private:
  int32_t FLine = 0;
  int32_t FColumn = 0;
  std::string FText;
};

}  // namespace vel::designer
