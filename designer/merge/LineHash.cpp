/*
 * Reduces a line to its lower-cased characters without blanks and tabs and takes their zlib
 * CRC-32.
 */
#include "designer/merge/LineHash.h"

#include <zlib.h>

#include <string>

#include "platform/Text.h"

namespace vel::designer {

uint32_t LineHash(std::string_view line) {
  std::string kept;
  kept.reserve(line.size());
  // Blanks inside the line go too, so "a b" and "ab" hash alike.
  for (char c : line)
    if (c != ' ' && c != '\t') kept += LoCase(c);
  if (kept.empty()) return 0;
  return static_cast<uint32_t>(
      crc32(crc32(0L, nullptr, 0), reinterpret_cast<const Bytef*>(kept.data()), static_cast<uInt>(kept.size())));
}

}  // namespace vel::designer
