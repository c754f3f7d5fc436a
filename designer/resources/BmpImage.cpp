#include "designer/resources/BmpImage.h"

#include <bit>

#include "platform/Text.h"

namespace vel::designer {

namespace {

constexpr uint32_t RgbCompression = 0, BitFieldsCompression = 3;

uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The field of a mask scaled to 8 bits.
uint8_t MaskedComponent(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const uint32_t field = (pixel & mask) >> shift;
  return static_cast<uint8_t>(width >= 8 ? field >> (width - 8) : field << (8 - width));
}

}  // namespace

std::optional<TBmpImage> TBmpImage::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return Parse(bytes);
}

TBmpImage TBmpImage::FromRgb(int width, int height, std::vector<TRgb> pixels) {
  TBmpImage image;
  image.FWidth = width;
  image.FHeight = height;
  image.FBitsPerPixel = 24;
  image.FPixels = std::move(pixels);
  return image;
}

std::optional<TBmpImage> TBmpImage::Parse(const std::string& bytes) {
  constexpr std::size_t FileHeader = 14;
  if (bytes.size() < FileHeader + 40 || bytes.compare(0, 2, "BM") != 0) return std::nullopt;
  const uint32_t pixelsAt = Le(bytes, 10, 4);
  const uint32_t infoSize = Le(bytes, FileHeader, 4);
  if (infoSize < 40 || FileHeader + infoSize > bytes.size()) return std::nullopt;
  TBmpImage image;
  image.FWidth = static_cast<int32_t>(Le(bytes, FileHeader + 4, 4));
  const int32_t storedHeight = static_cast<int32_t>(Le(bytes, FileHeader + 8, 4));
  image.FHeight = storedHeight < 0 ? -storedHeight : storedHeight;
  image.FBitsPerPixel = static_cast<int>(Le(bytes, FileHeader + 14, 2));
  const uint32_t compression = Le(bytes, FileHeader + 16, 4);
  uint32_t colours = Le(bytes, FileHeader + 32, 4);
  const int bits = image.FBitsPerPixel;
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (!indexed && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  if (compression != RgbCompression && !(compression == BitFieldsCompression && (bits == 16 || bits == 32)))
    return std::nullopt;
  if (image.FWidth <= 0 || image.FHeight == 0 || image.FWidth > 0x7FFF || image.FHeight > 0x7FFF)
    return std::nullopt;
  // Masks follow a 40-byte header; larger headers hold them.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  std::size_t paletteAt = FileHeader + infoSize;
  if (compression == BitFieldsCompression) {
    const std::size_t masksAt = FileHeader + 40;
    if (masksAt + 12 > bytes.size()) return std::nullopt;
    for (int i = 0; i < 3; ++i) masks[i] = Le(bytes, masksAt + 4 * static_cast<std::size_t>(i), 4);
    if (infoSize == 40) paletteAt += 12;
  }
  if (indexed) {
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    if (paletteAt + 4 * colours > bytes.size()) return std::nullopt;
    for (uint32_t i = 0; i < colours; ++i) {
      const std::size_t at = paletteAt + 4 * i;
      image.FPalette.push_back({static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                static_cast<uint8_t>(bytes[at])});
    }
  }
  const std::size_t stride =
      ((static_cast<std::size_t>(image.FWidth) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  if (pixelsAt + stride * static_cast<std::size_t>(image.FHeight) > bytes.size()) return std::nullopt;
  image.FPixels.reserve(static_cast<std::size_t>(image.FWidth) * static_cast<std::size_t>(image.FHeight));
  for (int y = 0; y < image.FHeight; ++y) {
    const int storedRow = storedHeight < 0 ? y : image.FHeight - 1 - y;
    const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(storedRow);
    for (int x = 0; x < image.FWidth; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
      if (indexed) {
        const uint8_t byte = static_cast<uint8_t>(bytes[row + bit / 8]);
        const unsigned index = (byte >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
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
