// Bitmap files of the GLCD editor's tests: monochrome pictures drawn by a rule, written into a
// scratch folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/BmpFile.h"

namespace vel::ide::testing {

// A 1-bit picture, palette black then white; `black(x, y)` draws it.
inline std::string MonochromeBmp(int width, int height, const std::function<bool(int, int)>& black) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row(static_cast<std::size_t>((width + 7) / 8), '\0');
    for (int x = 0; x < width; ++x)
      if (!black(x, y)) row[static_cast<std::size_t>(x / 8)] = static_cast<char>(row[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
    rows.push_back(row);
  }
  return vel::testing::BmpFileBytes(1, width, {{0, 0, 0}, {255, 255, 255}}, rows);
}

// A 24-bit picture of one colour.
inline std::string ColourBmp(int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(3 * width), '\x40'));
  return vel::testing::BmpFileBytes(24, width, {}, rows);
}

// The drawing of the tests' pictures: a diagonal pattern with a full last row.
inline bool Pattern(int x, int y) {
  return (x * 3 + y * 5) % 7 == 0 || y == 59;
}

}  // namespace vel::ide::testing
