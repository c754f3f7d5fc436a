#include "designer/display/PictureFiles.h"

#include <QImageReader>
#include <QString>
#include <cctype>

#include "platform/Text.h"

namespace vel::designer {

namespace {

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return UpperCase(path.substr(dot));
}

}  // namespace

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
