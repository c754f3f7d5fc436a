/*
 * Turns bitmap bytes into rows of 8-bit red, green and blue, the top row first. ParseBitmapHeader
 * reads the fields at fixed offsets and refuses unknown layouts; Parse builds on it, then checks
 * compression, dimensions, palette and pixel extent before it unpacks the pixels. ReadBitmapHeader
 * needs just the start of a file, while Load reads it whole. Decode leaves the format to Qt and
 * hands the colours to FromRgb, so its result has no palette.
 */
#include "designer/resources/BmpImage.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>

#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr uint32_t RgbCompression = 0, BitFieldsCompression = 3;
constexpr std::size_t FileHeader = 14;

// Reads a little-endian number from its highest byte down: the bytes 36 04 give 0x0436. The caller
// must have checked that at + size lies within bytes.
uint32_t Le(std::string_view bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The field of a mask scaled to 8 bits.
uint8_t MaskedComponent(uint32_t pixel, uint32_t mask) {
  // A zero mask must leave here: countr_zero would give 32, and shifting a 32-bit value that far
  // is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const uint32_t field = (pixel & mask) >> shift;
  // A narrow field moves to the top of the byte with zeros below it: mask 0x07E0 has shift 5 and
  // width 6, so a full field of 63 becomes 252, not 255.
  return static_cast<uint8_t>(width >= 8 ? field >> (width - 8) : field << (8 - width));
}

}  // namespace

std::optional<TBitmapHeader> ParseBitmapHeader(std::string_view bytes) {
  if (bytes.size() < 26 || bytes.substr(0, 2) != "BM") return std::nullopt;
  TBitmapHeader h;
  h.PixelsAt = Le(bytes, 10, 4);
  h.InfoSize = Le(bytes, FileHeader, 4);
  // The 12-byte header has 16-bit dimensions and ends at byte 26, the least size accepted above;
  // compression and colour count stay 0.
  if (h.InfoSize == 12) {
    h.Width = static_cast<int32_t>(Le(bytes, 18, 2));
    h.Height = static_cast<int32_t>(Le(bytes, 20, 2));
    h.BitCount = static_cast<int32_t>(Le(bytes, 24, 2));
  } else {
    constexpr std::array<uint32_t, 7> known{40, 52, 56, 64, 108, 124, 240};
    if (std::find(known.begin(), known.end(), h.InfoSize) == known.end() || bytes.size() < 54)
      return std::nullopt;
    h.Width = static_cast<int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<int32_t>(Le(bytes, 22, 4));
    h.TopDown = height < 0;
    // The largest negative height has no positive one: kept out of range, so refused.
    h.Height = height < 0 ? (height == INT32_MIN ? INT32_MAX : -height) : height;
    h.BitCount = static_cast<int32_t>(Le(bytes, 28, 2));
    h.Compression = Le(bytes, 30, 4);
    h.Colours = Le(bytes, 46, 4);
  }
  constexpr std::array<int32_t, 6> counts{1, 4, 8, 16, 24, 32};
  if (std::find(counts.begin(), counts.end(), h.BitCount) == counts.end()) return std::nullopt;
  h.Masks = h.BitCount == 32 ? std::array<uint32_t, 3>{0xFF0000, 0xFF00, 0xFF}
                             : std::array<uint32_t, 3>{0x7C00, 0x03E0, 0x001F};
  // The masks follow a 40-byte header, or are part of a longer one.
  if (h.Compression == BitFieldsCompression && bytes.size() >= 66) {
    for (std::size_t i = 0; i < 3; ++i) h.Masks[i] = Le(bytes, 54 + 4 * i, 4);
    h.Rgb565 = h.BitCount == 16 && h.Masks == std::array<uint32_t, 3>{0xF800, 0x07E0, 0x001F};
  }
  return h;
}

std::optional<TBitmapHeader> ReadBitmapHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // 66 bytes reach the end of the three masks, 54 + 12. Cutting the buffer to gcount shows the
  // parser the real length, 0 for a file that did not open.
  std::string bytes(66, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return ParseBitmapHeader(bytes);
}

std::optional<TBmpImage> TBmpImage::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return Parse(bytes);
}

// The caller supplies width * height colours, row by row, because Pixel indexes them as y * width
// + x.
TBmpImage TBmpImage::FromRgb(int width, int height, std::vector<TRgb> pixels) {
  TBmpImage image;
  image.FWidth = width;
  image.FHeight = height;
  image.FBitsPerPixel = 24;
  image.FPixels = std::move(pixels);
  return image;
}

std::optional<TBmpImage> TBmpImage::Decode(std::string_view bytes) {
  QImage decoded;
  if (!decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return std::nullopt;
  decoded = decoded.convertToFormat(QImage::Format_RGB888);
  std::vector<TRgb> pixels;
  pixels.reserve(static_cast<std::size_t>(decoded.width()) * static_cast<std::size_t>(decoded.height()));
  for (int y = 0; y < decoded.height(); ++y)
    for (int x = 0; x < decoded.width(); ++x) {
      const QRgb c = decoded.pixel(x, y);
      pixels.push_back(
          {static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c))});
    }
  return FromRgb(decoded.width(), decoded.height(), std::move(pixels));
}

std::optional<TBmpImage> TBmpImage::Parse(const std::string& bytes) {
  const std::optional<TBitmapHeader> header = ParseBitmapHeader(bytes);
  // The header parser also accepts the 12-byte form, but the palette code below reads four-byte
  // entries after a longer header.
  if (!header || header->InfoSize < 40) return std::nullopt;
  const TBitmapHeader& h = *header;
  TBmpImage image;
  image.FWidth = h.Width;
  image.FHeight = h.Height;
  image.FBitsPerPixel = h.BitCount;
  const int bits = h.BitCount;
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (h.Compression != RgbCompression &&
      !(h.Compression == BitFieldsCompression && (bits == 16 || bits == 32)))
    return std::nullopt;
  // Also catches the INT32_MAX that the header parser gives for a height it cannot negate.
  if (image.FWidth <= 0 || image.FHeight == 0 || image.FWidth > 0x7FFF || image.FHeight > 0x7FFF)
    return std::nullopt;
  const std::size_t paletteAt =
      FileHeader + h.InfoSize + (h.Compression == BitFieldsCompression && h.InfoSize == 40 ? 12 : 0);
  if (indexed) {
    // A count of 0 means the full palette, 16 entries at 4 bits; a count above what the depth can
    // index is cut to that.
    const uint32_t colours = h.Colours == 0 || h.Colours > (1u << bits) ? 1u << bits : h.Colours;
    if (paletteAt + 4 * colours > bytes.size()) return std::nullopt;
    for (uint32_t i = 0; i < colours; ++i) {
      const std::size_t at = paletteAt + 4 * i;
      image.FPalette.push_back({static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                static_cast<uint8_t>(bytes[at])});
    }
  }
  const uint32_t pixelsAt = h.PixelsAt;
  const std::array<uint32_t, 3>& masks = h.Masks;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const std::size_t stride =
      ((static_cast<std::size_t>(image.FWidth) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  // One check covers all rows, so the loop reads without testing again.
  if (pixelsAt + stride * static_cast<std::size_t>(image.FHeight) > bytes.size()) return std::nullopt;
  image.FPixels.reserve(static_cast<std::size_t>(image.FWidth) * static_cast<std::size_t>(image.FHeight));
  for (int y = 0; y < image.FHeight; ++y) {
    // Bottom-up files store the last row first: with height 3, y = 0 reads stored row 2.
    const int storedRow = h.TopDown ? y : image.FHeight - 1 - y;
    const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(storedRow);
    for (int x = 0; x < image.FWidth; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
      if (indexed) {
        const uint8_t byte = static_cast<uint8_t>(bytes[row + bit / 8]);
        // Leftmost pixels sit in the highest bits: at 4 bits, x = 1 gives bit 4 and shift 0, the
        // low half of the byte.
        const unsigned index = (byte >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
        // The palette can be shorter than the depth allows; an index past its end voids the whole
        // image.
        if (index >= image.FPalette.size()) return std::nullopt;
        image.FPixels.push_back(image.FPalette[index]);
      } else if (bits == 24) {
        const std::size_t at = row + bit / 8;
        image.FPixels.push_back({static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                 static_cast<uint8_t>(bytes[at])});
      } else {
        const uint32_t pixel = Le(bytes, row + bit / 8, bits / 8);
        image.FPixels.push_back({MaskedComponent(pixel, masks[0]), MaskedComponent(pixel, masks[1]),
                                 MaskedComponent(pixel, masks[2])});
      }
    }
  }
  return image;
}

}  // namespace vel::designer
