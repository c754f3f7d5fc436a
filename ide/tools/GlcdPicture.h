// Monochrome pictures for graphic LCDs: the checked loading of a ".bmp" file into a pixel matrix,
// the byte layouts of the KS0108, T6963 and Nokia 3310 controllers and their code text in the
// three languages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ide/tools/LcdLanguages.h"

namespace vel::ide {

// Rows by columns, 1 for a set (black) pixel.
struct TPixelMatrix {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // row by row from the top

  bool Set(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)] != 0; }
};

enum class TPictureError { None, Missing, CannotLoad, NotMonochrome, TooLarge };

struct TPictureLoad {
  TPictureError Error = TPictureError::None;
  TPixelMatrix Matrix;  // black pixels set; for a picture of any depth, every pixel not white
};

// The file checked by its header first (a bitmap at all, of 1 bit a pixel when `monochrome`,
// within `maxWidth` x `maxHeight`, as long as its pixels need) and only then decoded.
TPictureLoad LoadGlcdPicture(const std::string& path, int maxWidth, int maxHeight, bool monochrome);

// The file name without folder and extension, letters, digits and "_" only; "picture" when
// nothing is left, "_" before a leading digit.
std::string PictureIdentifier(std::string_view fileName);
// The file name with extension, every character outside identifiers made "_" (and "_" before a
// leading digit).
std::string NokiaPictureName(std::string_view fileName);

// One text line of values each.
using TCodeRows = std::vector<std::vector<uint8_t>>;

// Pages of eight rows, one line of `Width` values each; bit k is row 8p+k.
TCodeRows Ks0108Layout(const TPixelMatrix& matrix, bool inverted);
// One line a pixel row of groups `fontWidth` (8 or 6) pixels wide; the leftmost pixel of a group
// is bit fontWidth-1.
TCodeRows T6963Layout(const TPixelMatrix& matrix, bool inverted, int fontWidth);

// The Nokia page's 6 banks x 84 columns; bit k of a byte is the pixel 8 x bank + k.
class TNokiaBanks {
 public:
  static constexpr int Columns = 84, Banks = 6, Rows = 48;
  bool Pixel(int x, int y) const { return (FBytes[Index(x, y)] >> (y % 8)) & 1; }
  void SetPixel(int x, int y, bool on);
  void Clear() { FBytes.assign(FBytes.size(), 0); }
  // Lines of 12 values, `width` values for each bank of `height` rows.
  TCodeRows Layout(int width, int height) const;

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>((y / 8) * Columns + x); }
  std::vector<uint8_t> FBytes = std::vector<uint8_t>(Columns * Banks, 0);
};

struct TGlcdCodeHeader {
  bool Nokia = false;   // "unsigned char const" in C, "Picture name:" and no closing blank line
  std::string Picture;  // the name shown in the header
  std::string Model;    // "KS0108 128x64", "T6963C 240x64", "Nokia3310 Like"
  std::string Name;     // the identifier
};

// The code lines: the header comment, the declaration, the values (right-aligned to 3, each but
// the last followed by ", ") and the closing.
std::vector<std::string> GlcdCode(const TGlcdCodeHeader& header, const TCodeRows& rows, TLcdLanguage language);

}  // namespace vel::ide
