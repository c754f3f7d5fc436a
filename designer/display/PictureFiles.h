// Picture files a widget may load: our own reader of bitmap headers, the size of JPEG files and
// the check of a picture's file name as a resource name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vel::designer {

struct TBitmapHeader {
  int32_t Width = 0;
  int32_t Height = 0;  // positive also for a bitmap stored top-down
  int32_t BitCount = 0;
  bool Rgb565 = false;  // 16 bits with the bit fields 5-6-5
};

// The header of a ".bmp" file: "BM", a known info header size (12, 40, 52, 56, 64, 108, 124 or
// 240) and a bit count of 1, 4, 8, 16, 24 or 32; nothing for a short or unknown file.
std::optional<TBitmapHeader> ReadBitmapHeader(const std::string& path);
// Widgets take 1-, 4-, 8-bit, 16-bit 5-6-5 and 24-bit bitmaps.
bool BitmapDepthSupported(const TBitmapHeader& header);

bool GetBmpFileSize(const std::string& path, int32_t& width, int32_t& height);
bool GetJpegFileSize(const std::string& path, int32_t& width, int32_t& height);
// By the extension: ".BMP", ".JPG" or ".JPEG"; false (0 by 0) for any other.
bool GetImageFileSize(const std::string& path, int32_t& width, int32_t& height);

// The file-name part in upper case without ".VISTEL" (kind "project") or ".BMP", ".JPG",
// ".JPEG" (kind "picture") is not empty, starts with a letter or "_" and holds only letters,
// digits and "_".
bool IsValidResourceName(std::string_view name, std::string_view kind);

}  // namespace vel::designer
