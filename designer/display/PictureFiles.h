// Picture files a widget may load: the depths widgets take, the size of bitmap and JPEG files and
// the check of a picture's file name as a resource name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "designer/resources/BmpImage.h"

namespace vel::designer {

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
