// A Windows bitmap file as stored: its depth, its palette and its pixels' colours, without the
// conversions a general image loader makes (a 4-bit file stays 4-bit with its 16 entries).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::designer {

struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

// The headers of a ".bmp" file: "BM", a known info header size (12, 40, 52, 56, 64, 108, 124 or
// 240) and a bit count of 1, 4, 8, 16, 24 or 32.
struct TBitmapHeader {
  int32_t Width = 0;
  int32_t Height = 0;  // positive also for a bitmap stored top-down
  int32_t BitCount = 0;
  bool TopDown = false;
  bool Rgb565 = false;  // 16 bits with the bit fields 5-6-5
  uint32_t InfoSize = 0, Compression = 0, Colours = 0, PixelsAt = 0;
  std::array<uint32_t, 3> Masks{};  // red, green, blue of 16- and 32-bit pixels
};

// Nothing for a short or unknown file.
std::optional<TBitmapHeader> ParseBitmapHeader(std::string_view bytes);
std::optional<TBitmapHeader> ReadBitmapHeader(const std::string& path);

class TBmpImage {
 public:
  // Uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit files (16 and 32 also with bit fields); anything
  // else gives no image.
  static std::optional<TBmpImage> Load(const std::string& path);
  static std::optional<TBmpImage> Parse(const std::string& bytes);
  // A 24-bit image of the colours, rows from the top.
  static TBmpImage FromRgb(int width, int height, std::vector<TRgb> pixels);
  // A picture file Qt decodes (a JPEG) as a 24-bit image; nothing when it cannot be decoded.
  static std::optional<TBmpImage> Decode(std::string_view bytes);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }             // as stored: 1, 4, 8, 16, 24 or 32
  const std::vector<TRgb>& Palette() const { return FPalette; }  // empty above 8 bits
  TRgb Pixel(int x, int y) const {
    return FPixels[static_cast<std::size_t>(y * FWidth + x)];
  }  // y from the top

 private:
  int FWidth = 0, FHeight = 0, FBitsPerPixel = 0;
  std::vector<TRgb> FPalette;
  std::vector<TRgb> FPixels;  // rows from the top
};

}  // namespace vel::designer
