/*
 * Draws a range of characters with Qt's font engine into one-bit glyphs, packs them into one of
 * two byte layouts, and prints those bytes as a typed constant. RasterizeFont comes first and
 * fills a TRasterFont whose glyph at index i is character First + i, so the packing functions must
 * be given that same first character. They hand back an empty vector when the font does not fit
 * their layout, which callers have to check before asking for the source text. Nothing is kept
 * between calls.
 */
#include "tools/fontmera/FontRaster.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace vel::fontmera {

namespace {

constexpr int DotsPerMeter96 = 3780;  // 96 dots per inch

// The fixed resolution makes a point size give the same pixels whatever the screen: 12 points come
// to 16 pixels at 96 dots per inch. Sides are at least 1 because a QImage of zero width or height
// is null and cannot be painted on.
QImage Canvas(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_Grayscale8);
  image.setDotsPerMeterX(DotsPerMeter96);
  image.setDotsPerMeterY(DotsPerMeter96);
  image.fill(Qt::white);
  return image;
}

// Lowest byte first: 0x0123 with a count of 2 appends 0x23, then 0x01.
void AddBytes(std::vector<uint8_t>& out, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The leftmost pixel goes into the top bit, and bits past the glyph's width stay 0. With a width
// of 9 and a stride of 2, pixel 8 lands in 0x80 of the second byte.
void AddRows(std::vector<uint8_t>& out, const TGlyph& glyph, int height, int stride) {
  for (int y = 0; y < height; ++y)
    for (int b = 0; b < stride; ++b) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = 8 * b + bit;
        // The width test has to come first: an absent glyph has no Rows to index, yet still gets
        // blank bytes when the stride is above 0.
        if (x < glyph.Width && glyph.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
          byte |= static_cast<uint8_t>(0x80 >> bit);
      }
      out.push_back(byte);
    }
}

}  // namespace

bool RasterizeFont(const TFontRequest& request, TRasterFont& font) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || request.Size < 1 ||
      request.First < 0 || request.Last < request.First)
    return false;
  QFont qfont(QString::fromStdString(request.Family));
  qfont.setPointSize(request.Size);
  qfont.setItalic(request.Attributes & 1);
  qfont.setBold(request.Attributes & 2);
  qfont.setUnderline(request.Attributes & 4);
  qfont.setStrikeOut(request.Attributes & 8);
  // Without antialiasing pixels come out as ink or paper, with no grey edges for the threshold
  // below to cut.
  qfont.setStyleStrategy(QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  // Measuring against a canvas of the same resolution keeps the metrics in step with what is drawn
  // later.
  QImage probe = Canvas(1, 1);
  const QFontMetrics metrics(qfont, &probe);
  font.Height = metrics.height();
  font.Widest = 0;
  font.Glyphs.clear();
  for (int code = request.First; code <= request.Last; ++code) {
    TGlyph glyph;
    const QChar ch(static_cast<char16_t>(code));
    // Control characters and those the font lacks keep a width of 0, but are still appended, so
    // that index and character code stay aligned.
    if (code >= 32 && code != 127 && metrics.inFont(ch)) {
      glyph.Width = code == ' ' && request.OnePixelSpace ? 1 : metrics.horizontalAdvance(ch);
      QImage image = Canvas(glyph.Width, font.Height);
      {
        // The inner scope ends the painting before the pixels are read.
        QPainter painter(&image);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        // drawText takes the baseline, so the ascent puts the top of the font's cell at row 0.
        painter.drawText(0, metrics.ascent(), QString(ch));
      }
      glyph.Rows.assign(static_cast<std::size_t>(font.Height), std::vector<bool>(static_cast<std::size_t>(glyph.Width)));
      for (int y = 0; y < font.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
          glyph.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = qGray(image.pixel(x, y)) < 128;
    }
    font.Widest = std::max(font.Widest, glyph.Width);
    font.Glyphs.push_back(std::move(glyph));
  }
  std::string family = request.Family;
  std::erase(family, ' ');
  font.Name = family + std::to_string(font.Widest) + "x" + std::to_string(font.Height);
  return true;
}

// Three bytes of header, then three per glyph (width and a two-byte offset from the start of the
// data), then the rows, each glyph with its own stride. With two glyphs the first offset is 3 + 6
// = 9; if that glyph is 9 x 15 it takes 2 * 15 = 30 bytes and the second starts at 39.
std::vector<uint8_t> TftFontBytes(const TRasterFont& font, int first) {
  const int last = first + static_cast<int>(font.Glyphs.size()) - 1;
  std::vector<uint8_t> out{static_cast<uint8_t>(first), static_cast<uint8_t>(last), static_cast<uint8_t>(font.Height)};
  std::size_t offset = 3 + 3 * font.Glyphs.size();
  for (const TGlyph& glyph : font.Glyphs) {
    out.push_back(static_cast<uint8_t>(glyph.Width));
    AddBytes(out, static_cast<uint32_t>(offset), 2);
    offset += static_cast<std::size_t>((glyph.Width + 7) / 8 * font.Height);
  }
  // The offset has now grown to the total size. Beyond 0xFFFF the two-byte offsets may have been
  // cut short, so the whole result is dropped.
  if (offset > 0xFFFF) return {};
  for (const TGlyph& glyph : font.Glyphs) AddRows(out, glyph, font.Height, (glyph.Width + 7) / 8);
  return out;
}

// A table of 128 widths indexed by character code, five 32-bit values, then the rows from byte 148
// on. All glyphs share the stride of the widest one, and the rows begin with the character
// `first`, not with code 0.
std::vector<uint8_t> FT800FontBytes(const TRasterFont& font, int first) {
  const int stride = (font.Widest + 7) / 8;
  std::vector<uint8_t> out(128, 0);
  for (std::size_t i = 0; i < font.Glyphs.size(); ++i) {
    const std::size_t code = static_cast<std::size_t>(first) + i;
    // The width table has no slot for a code above 127.
    if (code > 127) return {};
    out[code] = static_cast<uint8_t>(font.Glyphs[i].Width);
  }
  AddBytes(out, 1, 4);
  AddBytes(out, static_cast<uint32_t>(stride), 4);
  AddBytes(out, static_cast<uint32_t>(font.Widest), 4);
  AddBytes(out, static_cast<uint32_t>(font.Height), 4);
  AddBytes(out, 0, 4);
  for (const TGlyph& glyph : font.Glyphs) AddRows(out, glyph, font.Height, stride);
  return out;
}

// fontmera-tft cuts the preamble off by counting its eight lines, so a line added or removed here
// must be matched there.
std::string FontSourceText(const TFontRequest& request, const TRasterFont& font, const std::vector<uint8_t>& bytes,
                           const std::string& target) {
  std::string text = "// Fontmera font data\r\n";
  text += "// Target: " + target + "\r\n";
  text += "// Family: " + request.Family + "\r\n";
  text += "// Size: " + std::to_string(request.Size) + "\r\n";
  text += "// Characters: " + std::to_string(request.First) + " to " + std::to_string(request.Last) + "\r\n";
  text += "// Font name: " + font.Name + "\r\n";
  text += "// Cell: " + std::to_string(font.Widest) + " x " + std::to_string(font.Height) + "\r\n";
  text += "//\r\n";
  text += "const " + font.Name + " : array[" + std::to_string(bytes.size()) + "] of byte = (\r\n";
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    std::string line;
    for (std::size_t i = at; i < std::min(bytes.size(), at + 16); ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", bytes[i]);
      line += hex;
      // The comma is left out only after the very last byte: 17 bytes give a full line ending in a
      // comma and a second line without one.
      if (i + 1 < bytes.size()) line += ",";
    }
    text += line + "\r\n";
  }
  text += "); code;\r\n";
  return text;
}

}  // namespace vel::fontmera
