// Glyphs drawn by Qt's font engine as one-bit rows, and the font as Fontmera's source text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::fontmera {

struct TFontRequest {
  std::string Family;
  int Size = 0;         // points at 96 dots per inch
  int Attributes = 0;   // italic 1, bold 2, underline 4, strike-out 8
  int First = 0, Last = 0;
  bool OnePixelSpace = false;
};

struct TGlyph {
  int Width = 0;                  // 0: absent
  std::vector<std::vector<bool>> Rows;  // Height rows of Width pixels, true for ink
};

struct TRasterFont {
  std::string Name;  // the family without blanks, widest glyph x height: "Tahoma9x15"
  int Height = 0, Widest = 0;
  std::vector<TGlyph> Glyphs;  // First..Last
};

// Needs a running QGuiApplication; none for a size below 1 or an empty range.
bool RasterizeFont(const TFontRequest& request, TRasterFont& font);

std::vector<uint8_t> TftFontBytes(const TRasterFont& font, int first);
std::vector<uint8_t> FT800FontBytes(const TRasterFont& font, int first);

// The preamble lines 0 to 7 and the typed constant from line 8.
std::string FontSourceText(const TFontRequest& request, const TRasterFont& font, const std::vector<uint8_t>& bytes,
                           const std::string& target);

}  // namespace vel::fontmera
