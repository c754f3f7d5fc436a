/*
 * Turns the picture data of an old file into a QImage. A class name with a length byte in front
 * selects the format, a size follows for some classes, and the rest goes to Qt's reader;
 * TLegacyPicture runs this when Data is set.
 */
#include "designer/legacy/LegacyPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace vel::designer {
namespace {

// A picture of 4096 by 4096 pixels just passes.
constexpr qint64 MaxPixels = 16 * 1024 * 1024;

}  // namespace

std::optional<QImage> DecodeLegacyPicture(const std::string& data) {
  if (data.empty()) return std::nullopt;
  // Through uint8_t, since a plain char above 127 could turn negative.
  const std::size_t nameLength = static_cast<uint8_t>(data[0]);
  if (data.size() < 1 + nameLength) return std::nullopt;
  const std::string name = data.substr(1, nameLength);
  std::size_t start = 1 + nameLength;
  std::size_t length = data.size() - start;
  const char* format = nullptr;
  if (name == "TBitmap" || name == "TJPEGImage") {
    if (length < 4) return std::nullopt;
    uint32_t size = 0;
    // Little-endian: the bytes 10 01 00 00 (hex) give 272.
    for (int i = 0; i < 4; ++i) size |= static_cast<uint32_t>(static_cast<uint8_t>(data[start + i])) << (8 * i);
    start += 4;
    length -= 4;
    if (size > length) return std::nullopt;
    // Bytes after the stated size are ignored.
    length = size;
    format = name == "TBitmap" ? "BMP" : "JPEG";
  } else if (name == "TPngImage" || name == "TPNGObject" || name == "TPngObject") {
    format = "PNG";
  } else {
    return std::nullopt;
  }
  QByteArray bytes(data.data() + start, static_cast<qsizetype>(length));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Asked before read(), so an oversized picture is refused before its pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() > MaxPixels) return std::nullopt;
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

const TClassInfo& TLegacyPicture::ClassInfo() const {
  using TP = TLegacyPicture;
  static const TClassInfo info(
      "TPicture", nullptr,
      {AccessorProp<TP, TBytes>(
          "Data", [](const TP&) { return TBytes{}; },
          [](TP& p, TBytes v) {
            std::optional<QImage> image = DecodeLegacyPicture(v.Data);
            // On failure Image keeps its earlier value.
            p.Failed = !image;
            if (image) p.Image = std::move(*image);
          })});
  return info;
}

}  // namespace vel::designer
