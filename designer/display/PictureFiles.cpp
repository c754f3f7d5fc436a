/*
 * Reads picture sizes from file headers without decoding the pixels, and checks names and bitmap
 * depths. GetImageFileSize picks a reader by the extension alone; the bitmap reader relies on
 * ReadBitmapHeader, while the JPEG reader walks the file's segments itself until it meets a frame
 * header. The size functions share one contract: on failure they return false with both outputs at
 * 0.
 */
#include "designer/display/PictureFiles.h"

#include <cctype>
#include <fstream>

#include "platform/Text.h"

namespace vel::designer {

namespace {

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "art.v2/logo" has no extension.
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
  std::ifstream in(path, std::ios::binary);
  auto read = [&in](std::size_t count) {
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A short read gives nullopt, so a truncated file ends the walk instead of yielding padding
    // zeros.
    return in.gcount() == static_cast<std::streamsize>(count) ? std::optional<std::string>(bytes) : std::nullopt;
  };
  auto u8 = [](const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); };
  // JPEG stores its 16-bit numbers with the high byte first.
  auto be16 = [&u8](const std::string& b, std::size_t at) { return (u8(b, at) << 8) | u8(b, at + 1); };
  const std::optional<std::string> start = read(2);
  if (!start || u8(*start, 0) != 0xFF || u8(*start, 1) != 0xD8) return false;
  for (std::optional<std::string> prefix = read(1); prefix && u8(*prefix, 0) == 0xFF; prefix = read(1)) {
    const std::optional<std::string> marker = read(1);
    if (!marker) return false;
    const unsigned code = u8(*marker, 0);
    if (code == 0xC0 || code == 0xC1 || code == 0xC2) {
      const std::optional<std::string> frame = read(8);
      // The eight bytes are length (2), precision (1), height (2), width (2) and component count
      // (1), hence offsets 3, 5 and 7. The three bytes for each component must be present too, or
      // the frame is rejected.
      if (!frame || !read(3 * std::size_t{u8(*frame, 7)})) return false;
      height = be16(*frame, 3);
      width = be16(*frame, 5);
      return true;
    }
    if (code == 0xD9 || code == 0xDA) return false;
    // These markers stand alone; reading a length after them would swallow the next marker.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
    const std::optional<std::string> length = read(2);
    if (!length) return false;
    const int size = be16(*length, 0);
    // The stored length counts its own two bytes: 16 leaves 14 to skip.
    if (size > 2 && !read(static_cast<std::size_t>(size - 2))) return false;
  }
  return false;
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
    // The search restarts after each removal because the joined text may form the suffix again:
    // "LOGO.B.BMPMP" becomes "LOGO.BMP", then "LOGO".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part))
      text.erase(at, part.size());
  };
  if (kind == "project") drop(".VISTEL");
  if (kind == "picture") {
    drop(".JPEG");
    drop(".BMP");
    drop(".JPG");
  }
  // The empty test comes first since text[0] is read next.
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace vel::designer
