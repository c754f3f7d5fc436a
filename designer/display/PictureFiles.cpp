#include "designer/display/PictureFiles.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/Text.h"

namespace vel::designer {

namespace {

uint32_t U16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return U16(p) | (U16(p + 2) << 16);
}

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return UpperCase(path.substr(dot));
}

constexpr uint32_t BiBitFields = 3;

}  // namespace

std::optional<TBitmapHeader> ReadBitmapHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<uint8_t, 14 + 56> b{};
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  const std::streamsize got = in.gcount();
  if (got < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const uint32_t infoSize = U32(&b[14]);
  TBitmapHeader h;
  if (infoSize == 12) {
    h.Width = static_cast<int32_t>(U16(&b[18]));
    h.Height = static_cast<int32_t>(U16(&b[20]));
    h.BitCount = static_cast<int32_t>(U16(&b[24]));
  } else {
    constexpr std::array<uint32_t, 7> known{40, 52, 56, 64, 108, 124, 240};
    if (std::find(known.begin(), known.end(), infoSize) == known.end() || got < 54) return std::nullopt;
    h.Width = static_cast<int32_t>(U32(&b[18]));
    h.Height = std::abs(static_cast<int32_t>(U32(&b[22])));
    h.BitCount = static_cast<int32_t>(U16(&b[28]));
    const uint32_t compression = U32(&b[30]);
    // The masks follow a 40-byte header, or are part of a longer one.
    if (h.BitCount == 16 && compression == BiBitFields && got >= 66)
      h.Rgb565 = U32(&b[54]) == 0xF800 && U32(&b[58]) == 0x07E0 && U32(&b[62]) == 0x001F;
  }
  constexpr std::array<int32_t, 6> counts{1, 4, 8, 16, 24, 32};
  if (std::find(counts.begin(), counts.end(), h.BitCount) == counts.end()) return std::nullopt;
  return h;
}

bool BitmapDepthSupported(const TBitmapHeader& header) {
  switch (header.BitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      return true;
    case 16:
      return header.Rgb565;
    default:
      return false;
  }
}

bool GetBmpFileSize(const std::string& path, int32_t& width, int32_t& height) {
  width = height = 0;
  const std::optional<TBitmapHeader> h = ReadBitmapHeader(path);
  if (!h) return false;
  width = h->Width;
  height = h->Height;
  return true;
}

bool GetJpegFileSize(const std::string& path, int32_t& width, int32_t& height) {
  width = height = 0;
  QImageReader reader(QString::fromStdString(path), "jpeg");
  const QSize size = reader.size();
  if (!size.isValid()) return false;
  width = size.width();
  height = size.height();
  return true;
}

bool GetImageFileSize(const std::string& path, int32_t& width, int32_t& height) {
  const std::string ext = UpperExtension(path);
  if (ext == ".BMP") return GetBmpFileSize(path, width, height);
  if (ext == ".JPG" || ext == ".JPEG") return GetJpegFileSize(path, width, height);
  width = height = 0;
  return false;
}

bool IsValidResourceName(std::string_view name, std::string_view kind) {
  const std::size_t slash = name.find_last_of('/');
  std::string text = UpperCase(slash == std::string_view::npos ? name : name.substr(slash + 1));
  auto drop = [&text](std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part))
      text.erase(at, part.size());
  };
  if (kind == "project") drop(".VISTEL");
  if (kind == "picture") {
    drop(".JPEG");
    drop(".BMP");
    drop(".JPG");
  }
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace vel::designer
