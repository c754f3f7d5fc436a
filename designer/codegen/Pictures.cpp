/*
 * Writes pictures as Pascal constant byte arrays, line by line into a TStringList. Bitmap pixels
 * pass through Colour16; at 1, 4 or 8 bits each colour becomes its position in a palette, and the
 * same palette goes out as the colour table, so its order must not change between the two steps.
 * Pixel entries are gathered before any line is added, because the declaration states the array's
 * size.
 */
#include "designer/codegen/Pictures.h"

#include <algorithm>
#include <cstdio>

#include "designer/codegen/Colors.h"
#include "designer/resources/BmpImage.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte & 0xFF);
  return text;
}

// The low byte goes first: 0x1234 gives "0x34,0x12,".
std::string Word(uint32_t value) {
  return Hex(value) + "," + Hex(value >> 8) + ",";
}

uint32_t Colour16(TRgb c) {
  return ColorToRgb565(c.R | (c.G << 8) | (c.B << 16), false, true);
}

std::string Closing(const TPictureTarget& target) {
  return target.FarCode ? "); code; far;" : "); code;";
}

// Packs `bits`-wide palette indexes, first pixel high; pixels of no palette colour are left out
// and every row ends on a whole byte.
std::vector<std::string> PackedRows(const TBmpImage& bitmap, const std::vector<uint32_t>& palette, int bits) {
  std::vector<std::string> entries;
  for (int y = 0; y < bitmap.Height(); ++y) {
    unsigned byte = 0;
    int used = 0;
    for (int x = 0; x < bitmap.Width(); ++x) {
      const auto found = std::find(palette.begin(), palette.end(), Colour16(bitmap.Pixel(x, y)));
      if (found == palette.end()) continue;
      // Earlier pixels move up: at 4 bits, indexes 2 and 5 give 0x25.
      byte = (byte << bits) | static_cast<unsigned>(found - palette.begin());
      used += bits;
      if (used == 8) {
        entries.push_back(Hex(byte) + ",");
        byte = 0;
        used = 0;
      }
    }
    // Zero bits fill the right of an unfinished byte: 1-bit pixels 1, 0, 1 give 5 << 5, which is
    // 0xA0.
    if (used > 0) entries.push_back(Hex(byte << (8 - used)) + ",");
  }
  return entries;
}

}  // namespace

// The order of first appearance fixes the indexes that PackedRows writes; once the maximum is
// reached, further colours are dropped.
std::vector<uint32_t> CollectBitmapColors(const TBmpImage& bitmap, std::size_t maximum) {
  std::vector<uint32_t> colours;
  for (int x = 0; x < bitmap.Width(); ++x)
    for (int y = 0; y < bitmap.Height() && colours.size() < maximum; ++y) {
      const uint32_t colour = Colour16(bitmap.Pixel(x, y));
      if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
    }
  return colours;
}

// Stops at the first entry that is not grey, so on true the list may hold only the greys before it
// and is no usable palette. A null list just asks the question.
bool ReadPaletteColors(const TBmpImage& bitmap, std::vector<uint32_t>* colours) {
  if (bitmap.BitsPerPixel() > 8) return false;
  for (const TRgb& entry : bitmap.Palette()) {
    if (entry.R != entry.G || entry.G != entry.B) return true;
    if (colours) colours->push_back(Colour16(entry));
  }
  return false;
}

void BitmapToSourceArray(const TBmpImage& bitmap, const std::string& name, const TPictureTarget& target,
                         TStringList& lines) {
  int bits = bitmap.BitsPerPixel() <= 8 ? bitmap.BitsPerPixel() : 16;
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    if (target.Eve) {
      if (ReadPaletteColors(bitmap, &palette)) bits = 16;
    } else {
      palette = CollectBitmapColors(bitmap, std::size_t{1} << bits);
    }
  }
  std::vector<std::string> entries;
  std::vector<uint32_t> table;
  // Bytes ahead of the pixels: two each for the format line, height and width. Every table colour
  // adds two: 6 + 2 * 2 = 10, 6 + 16 * 2 = 38, 6 + 256 * 2 = 518.
  std::size_t extra = 6;
  std::string format;
  switch (bits) {
    case 1:
    case 4:
      entries = PackedRows(bitmap, palette, bits);
      table.assign(palette.begin(), palette.begin() + std::min<std::ptrdiff_t>(std::ssize(palette), 1 << bits));
      // Padded to full size, since extra counts 2 or 16 colours however few the bitmap uses.
      table.resize(std::size_t{1} << bits, 0);
      extra = bits == 1 ? 10 : 38;
      format = bits == 1 ? "0x01," : target.Eve ? "0x02," : "0x04,";
      break;
    case 8:
      entries = PackedRows(bitmap, palette, 8);
      table = palette;
      table.resize(256, 0);
      extra = 518;
      format = target.Eve ? "0x03," : "0x08,";
      break;
    default:
      for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) entries.push_back(Word(Colour16(bitmap.Pixel(x, y))));
      format = target.Eve ? "0x07," : "0x10,";
      break;
  }
  // A 16-bit entry holds two bytes, a packed one a single byte: 10 x 4 pixels take 2 * 40 + 6 = 86
  // in 16-bit colour.
  const std::size_t total = (bits == 16 ? 2 : 1) * entries.size() + extra;
  lines.Add("const " + name + " : array[" + std::to_string(total) + "] of byte = (");
  lines.Add("0x00," + format);
  lines.Add(Word(static_cast<uint32_t>(bitmap.Height())));
  lines.Add(Word(static_cast<uint32_t>(bitmap.Width())));
  for (uint32_t colour : table) lines.Add(Word(colour));
  // Each entry ends in a comma, which Pascal does not accept before the closing bracket.
  if (!entries.empty()) entries.back().pop_back();
  const std::size_t perLine = bits == 16 ? 8 : 25;
  std::string line;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    line += entries[i];
    if ((i + 1) % perLine == 0) {
      lines.Add(line);
      line.clear();
    }
  }
  lines.Add(line);
  lines.Add(Closing(target));
  lines.Add("");
}

void PictureToSourceArray(std::string_view bytes, const std::string& name, const TPictureTarget& target,
                          TStringList& lines) {
  lines.Add("const " + name + " : array[" + std::to_string(bytes.size()) + "] of byte = (");
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    std::string line;
    for (char byte : bytes.substr(at, 16)) line += Hex(static_cast<unsigned char>(byte)) + ", ";
    // The last line drops its ", " before the bracket; 40 bytes make lines of 16, 16 and 8.
    if (at + 16 >= bytes.size()) line.resize(line.size() - 2);
    lines.Add(line);
  }
  lines.Add(Closing(target));
  lines.Add("");
}

int GetFT800BitmapFormat(const std::string& path, const std::string& pictureName, int bitsPerPixel) {
  const std::size_t dot = path.find_last_of('.');
  const std::string extension = dot == std::string::npos ? std::string() : UpperCase(path.substr(dot));
  const bool placeholder = path.empty() && pictureName == "no image";
  // The extension runs from the last dot, in either case; a path without one gives 9. The codes
  // below equal those BitmapToSourceArray writes for Eve at the same bit depths.
  if (extension != ".BMP" && !placeholder) return 9;
  switch (bitsPerPixel) {
    case 1:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    default:
      return 7;
  }
}

}  // namespace vel::designer
