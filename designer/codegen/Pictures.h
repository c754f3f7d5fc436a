// Pictures as constant byte arrays of the generated resources unit: bitmaps in the display
// library's own layout (format code, height, width, colour table, pixels), JPEG files as their
// own bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

class TBmpImage;

struct TPictureTarget {
  bool Eve = false;           // an FT8xx project: its own format codes, the bitmap's palette
  bool FarCode = false;       // dsPIC and AVR keep constants in far code memory
  bool JpegAsBitmap = false;  // JPEG pictures decoded and written as 16-bit bitmaps
};

// The distinct 16-bit colours of the bitmap, column by column, at most `maximum` of them.
std::vector<uint32_t> CollectBitmapColors(const TBmpImage& bitmap, std::size_t maximum);
// An FT8xx project's paletted bitmap: true when a palette entry is not a grey (the bitmap is then
// written in 16-bit colour); otherwise the entries' 16-bit colours go to `colours`.
bool ReadPaletteColors(const TBmpImage& bitmap, std::vector<uint32_t>* colours);

// Appends the declaration line, the format line, the header numbers, the pixel lines, the
// closing line and an empty line.
void BitmapToSourceArray(const TBmpImage& bitmap, const std::string& name, const TPictureTarget& target,
                         TStringList& lines);
// The file's bytes, sixteen to a line, never re-encoded.
void PictureToSourceArray(std::string_view bytes, const std::string& name, const TPictureTarget& target,
                          TStringList& lines);

// An FT8xx picture widget's bitmap format: 9 for a picture that is not a bitmap, else (also for the
// empty-picture placeholder) by the bitmap's bits per pixel: 1, 2 or 3 for 1, 4 and 8 bits, 7 above.
int GetFT800BitmapFormat(const std::string& path, const std::string& pictureName, int bitsPerPixel);

}  // namespace vel::designer
