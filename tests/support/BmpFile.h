// Test helpers: little-endian bytes and uncompressed bitmap files built in memory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "designer/resources/BmpImage.h"

namespace vel::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

inline std::string U32(uint32_t v) {
  return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                static_cast<int>(v >> 24)});
}

// The bytes of an uncompressed bitmap file; `rows` hold each row's stored bytes from the top, unpadded.
inline std::string BmpFileBytes(int bits, int width, const std::vector<designer::TRgb>& palette,
                                const std::vector<std::string>& rows) {
  const std::size_t stride = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  const auto pixelsAt = static_cast<uint32_t>(14 + 40 + 4 * palette.size());
  std::string file = "BM" + U32(pixelsAt + static_cast<uint32_t>(stride * rows.size())) + U32(0) + U32(pixelsAt);
  file += U32(40) + U32(static_cast<uint32_t>(width)) + U32(static_cast<uint32_t>(rows.size())) + Bytes({1, 0}) +
          Bytes({bits, 0}) + U32(0) + U32(0) + U32(0) + U32(0) + U32(static_cast<uint32_t>(palette.size())) + U32(0);
  for (const designer::TRgb& c : palette) file += Bytes({c.B, c.G, c.R, 0});
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) file += *row + std::string(stride - row->size(), '\0');
  return file;
}

}  // namespace vel::testing
