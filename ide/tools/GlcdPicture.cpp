/*
 * Turns a bitmap file into a matrix of set and unset pixels, packs that matrix or the Nokia banks
 * into the byte order a display expects, and prints the bytes as a constant array in C, Pascal or
 * Basic. LoadGlcdPicture fills the matrix, a layout function makes rows of bytes from it, and
 * GlcdCode prints those rows in the order they come. Inversion happens in the layouts, so the
 * matrix keeps the picture as loaded.
 */
#include "ide/tools/GlcdPicture.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "designer/resources/BmpImage.h"
#include "platform/FileNames.h"

namespace vel::ide {

namespace {

bool IdentifierChar(char c) {
  // The cast matters where char is signed: isalnum is undefined for the negative values that bytes
  // above 127 would have.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string LeadingDigitGuarded(std::string name) {
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) != 0) name.insert(0, 1, '_');
  return name;
}

constexpr const char* Dashes = "------------------------------------------------------  ";
constexpr const char* HeaderTail = "            ";  // 12 blanks

}  // namespace

TPictureLoad LoadGlcdPicture(const std::string& path, int maxWidth, int maxHeight, bool monochrome) {
  TPictureLoad load;
  if (!FileExists(path)) {
    load.Error = TPictureError::Missing;
    return load;
  }
  const std::optional<designer::TBitmapHeader> header = designer::ReadBitmapHeader(path);
  if (!header || header->Width <= 0 || header->Height <= 0) {
    load.Error = TPictureError::CannotLoad;
    return load;
  }
  if (monochrome && header->BitCount != 1) {
    load.Error = TPictureError::NotMonochrome;
    return load;
  }
  if (header->Width > maxWidth || header->Height > maxHeight) {
    load.Error = TPictureError::TooLarge;
    return load;
  }
  // Bitmap rows are padded to 4 bytes: 84 pixels of 1 bit give (84 + 31) / 32 = 3 groups, so 12
  // bytes a row and not 11.
  const std::size_t stride =
      ((static_cast<std::size_t>(header->Width) * static_cast<std::size_t>(header->BitCount) + 31) / 32) * 4;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The error is tested first because a failed file_size returns the largest value, which would
  // pass for a file long enough. A file cut short stops here, before it is decoded.
  if (error || header->PixelsAt + stride * static_cast<std::size_t>(header->Height) > size) {
    load.Error = TPictureError::CannotLoad;
    return load;
  }
  const std::optional<designer::TBmpImage> image = designer::TBmpImage::Load(path);
  if (!image) {
    load.Error = TPictureError::CannotLoad;
    return load;
  }
  TPixelMatrix& m = load.Matrix;
  m.Width = image->Width();
  m.Height = image->Height();
  m.Pixels.reserve(static_cast<std::size_t>(m.Width) * static_cast<std::size_t>(m.Height));
  for (int y = 0; y < m.Height; ++y)
    for (int x = 0; x < m.Width; ++x) {
      const designer::TRgb c = image->Pixel(x, y);
      m.Pixels.push_back(monochrome ? c == designer::TRgb{0, 0, 0} : c != designer::TRgb{255, 255, 255});
    }
  return load;
}

// Unfit characters are dropped, not replaced: "my pic-1.bmp" gives "mypic1".
std::string PictureIdentifier(std::string_view fileName) {
  std::string name;
  for (char c : ChangeFileExt(ExtractFileName(fileName), ""))
    if (IdentifierChar(c)) name += c;
  return name.empty() ? "picture" : LeadingDigitGuarded(name);
}

// The extension becomes part of the name: "logo-2.bmp" gives "logo_2_bmp".
std::string NokiaPictureName(std::string_view fileName) {
  std::string name = ExtractFileName(fileName);
  for (char& c : name)
    if (!IdentifierChar(c)) c = '_';
  return name.empty() ? "picture" : LeadingDigitGuarded(name);
}

TCodeRows Ks0108Layout(const TPixelMatrix& matrix, bool inverted) {
  TCodeRows rows;
  for (int page = 0; page < (matrix.Height + 7) / 8; ++page) {
    std::vector<uint8_t>& line = rows.emplace_back();
    for (int x = 0; x < matrix.Width; ++x) {
      uint8_t value = 0;
      for (int k = 0; k < 8; ++k) {
        const int y = page * 8 + k;
        // The height test comes before Set, which has no bounds check of its own. It also leaves
        // the bits below the picture 0 even when inverted: 12 rows make 2 pages, and the second
        // uses bits 0 to 3. A column with rows 0 and 3 set gives 1 + 8 = 9.
        if (y < matrix.Height && matrix.Set(x, y) != inverted) value = static_cast<uint8_t>(value | 1 << k);
      }
      line.push_back(value);
    }
  }
  return rows;
}

TCodeRows T6963Layout(const TPixelMatrix& matrix, bool inverted, int fontWidth) {
  TCodeRows rows;
  // Rounded up, so a partial group still gets a byte: 128 pixels in groups of 6 make 22, the last
  // with 2 pixels in bits 5 and 4 and its other bits 0.
  const int groups = (matrix.Width + fontWidth - 1) / fontWidth;
  for (int y = 0; y < matrix.Height; ++y) {
    std::vector<uint8_t>& line = rows.emplace_back();
    for (int g = 0; g < groups; ++g) {
      uint8_t value = 0;
      for (int c = 0; c < fontWidth; ++c) {
        const int x = g * fontWidth + c;
        if (x < matrix.Width && matrix.Set(x, y) != inverted)
          value = static_cast<uint8_t>(value | 1 << (fontWidth - 1 - c));
      }
      line.push_back(value);
    }
  }
  return rows;
}

// Pixel (10, 13) is bit 5 of byte 84 + 10 = 94. The position is not checked, so x must be 0 to 83
// and y 0 to 47.
void TNokiaBanks::SetPixel(int x, int y, bool on) {
  uint8_t& byte = FBytes[Index(x, y)];
  const auto bit = static_cast<uint8_t>(1 << (y % 8));
  byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}

TCodeRows TNokiaBanks::Layout(int width, int height) const {
  constexpr int PerLine = 12;
  TCodeRows rows;
  for (int bank = 0; bank < (height + 7) / 8; ++bank)
    for (int x = 0; x < width; ++x) {
      // x restarts with each bank, so a line never mixes two banks: a width of 30 gives lines of
      // 12, 12 and 6 values. The last bank goes out whole, with pixels below `height` included.
      if (x % PerLine == 0) rows.emplace_back();
      rows.back().push_back(FBytes[static_cast<std::size_t>(bank * Columns + x)]);
    }
  return rows;
}

std::vector<std::string> GlcdCode(const TGlcdCodeHeader& header, const TCodeRows& rows, TLcdLanguage language) {
  const std::string marker = language == TLcdLanguage::Basic ? "'" : "//";
  // Counted ahead of the text because the declaration states the array size before the values.
  std::size_t count = 0;
  for (const std::vector<uint8_t>& row : rows) count += row.size();
  const std::string n = std::to_string(count);
  std::vector<std::string> lines;
  lines.push_back(marker + " " + Dashes);
  lines.push_back(marker + (header.Nokia ? " Picture name: " : " GLCD Picture name: ") + header.Picture + HeaderTail);
  lines.push_back(marker + " GLCD Model: " + header.Model + HeaderTail);
  lines.push_back(marker + " " + Dashes);
  lines.emplace_back();
  switch (language) {
    case TLcdLanguage::C:
      lines.push_back((header.Nokia ? "unsigned char const " : "const code char ") + header.Name + "[" + n + "] = {");
      break;
    case TLcdLanguage::Pascal:
      lines.push_back("const " + header.Name + " : array[" + n + "] of byte = (");
      break;
    case TLcdLanguage::Basic:
      lines.push_back("const " + header.Name + " as byte[" + n + "] = (");
      break;
  }
  std::size_t written = 0;
  for (const std::vector<uint8_t>& row : rows) {
    std::string line;
    for (uint8_t value : row) {
      const std::string text = std::to_string(value);
      line.append(3 - text.size(), ' ');
      line += text;
      // `written` runs on across the rows, so the comma is left out after the last value of the
      // array and not after the last of each line.
      if (++written < count) line += ", ";
    }
    lines.push_back(line);
  }
  lines.push_back(language == TLcdLanguage::C ? "};" : language == TLcdLanguage::Pascal ? ");" : ")");
  if (!header.Nokia) lines.emplace_back();
  return lines;
}

}  // namespace vel::ide
