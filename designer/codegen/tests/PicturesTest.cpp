// Colours as display numbers, bitmaps in the display library's array layout, JPEG files as
// their bytes, and the size read from a JPEG file's frame header.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "designer/codegen/Colors.h"
#include "designer/codegen/Pictures.h"
#include "designer/core/ColorIdents.h"
#include "designer/display/PictureFiles.h"
#include "designer/resources/BmpImage.h"
#include "tests/support/BmpFile.h"

namespace vel::designer::testing {
namespace {

using vel::testing::Bytes;

// An uncompressed bitmap; `rows` hold each row's stored bytes from the top, unpadded.
TBmpImage Bmp(int bits, int width, const std::vector<TRgb>& palette, const std::vector<std::string>& rows) {
  // The ASSERT macros return without a value and can't be used in a function that returns an
  // image. A failed parse is therefore recorded by EXPECT, and an empty image lets the test go on
  // without reading an empty optional.
  std::optional<TBmpImage> image = TBmpImage::Parse(vel::testing::BmpFileBytes(bits, width, palette, rows));
  EXPECT_TRUE(image.has_value());
  return image.value_or(TBmpImage::FromRgb(0, 0, {}));
}

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

TEST(ColorsTest, DisplayNumbers) {
  struct TCase {
    TColor Color;
    bool Display24, Force16;
    uint32_t Expected;
  };
  // TColor holds red in its low byte: 0x0000FF is red and becomes 0xF800 in 5-6-5 or 0xFF0000 on a
  // 24-bit display. Force16 wins over Display24. 0x804020 shows the swap of the outer bytes, to
  // 0x204080.
  for (const TCase& c : {TCase{0xFFFFFF, false, false, 0xFFFF}, TCase{0x0000FF, false, false, 0xF800},
                         TCase{0x00FF00, false, false, 0x07E0}, TCase{0xFF0000, false, false, 0x001F},
                         TCase{0x0000FF, true, false, 0xFF0000}, TCase{0x0000FF, true, true, 0xF800},
                         TCase{0x804020, true, false, 0x204080},
                         // a system colour through the fixed scheme, never its raw bits
                         TCase{SystemColor(5), false, false, 0xFFFF}, TCase{SystemColor(8), true, false, 0}})
    EXPECT_EQ(ColorToRgb565(c.Color, c.Display24, c.Force16), c.Expected) << std::hex << c.Color;
}

TEST(PicturesTest, BitmapArrays) {
  TStringList lines;
  // 10 x 1, 1-bit: two data bytes, the second filled up with 0 bits; colour 0 is the first met.
  BitmapToSourceArray(Bmp(1, 10, {{0, 0, 0}, {255, 255, 255}}, {Bytes({0xAA, 0x80})}), "b1", {}, lines);
  // 12 bytes are 6 of header, two colours of 2 and 2 of data. The header's second and third pairs
  // are height 1 and width 10, low byte first. The first pixel is white, so white becomes colour 0
  // and the bits turn over: 10101010 10 is written as 01010101 01, that is 0x55,0x40.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"const b1 : array[12] of byte = (", "0x00,0x01,", "0x01,0x00,",
                                                    "0x0A,0x00,", "0xFF,0xFF,", "0x00,0x00,", "0x55,0x40",
                                                    "); code;", ""}));
  // Eight 16-bit pixels fill one line exactly: an empty data line follows.
  lines.Clear();
  std::string row;
  for (int i = 0; i < 8; ++i) row += Bytes({0x00, 0x7C});  // 5-5-5 red
  BitmapToSourceArray(Bmp(16, 8, {}, {row}), "b16", {.FarCode = true}, lines);
  // 22 is the 6 header bytes plus 8 pixels of 2. Red 0x7C00 in 5-5-5 becomes 0xF800 in 5-6-5,
  // written low byte first.
  EXPECT_EQ(Lines(lines),
            (std::vector<std::string>{"const b16 : array[22] of byte = (", "0x00,0x10,", "0x01,0x00,", "0x08,0x00,",
                                      "0x00,0xF8,0x00,0xF8,0x00,0xF8,0x00,0xF8,0x00,0xF8,0x00,0xF8,0x00,0xF8,0x00,0xF8",
                                      "", "); code; far;", ""}));
}

TEST(PicturesTest, PalettesByProjectKind) {
  // Colours column by column: (0,0) red, (0,1) blue, (1,0) blue, (1,1) green.
  const TBmpImage four = Bmp(4, 2, {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}}, {Bytes({0x01}), Bytes({0x12})});
  EXPECT_EQ(CollectBitmapColors(four, 16), (std::vector<uint32_t>{0xF800, 0x001F, 0x07E0}));
  // The second argument caps the list: with room for two colours, green, the third one met, is
  // dropped.
  EXPECT_EQ(CollectBitmapColors(four, 2), (std::vector<uint32_t>{0xF800, 0x001F}));
  TStringList lines;
  BitmapToSourceArray(four, "p4", {}, lines);
  // Head, three header lines, 16 colours, one data line and two closing lines. All 16 palette
  // places are written though the picture uses three, hence 6 + 16 * 2 + 2 = 40 bytes.
  ASSERT_EQ(lines.Count(), 1 + 3 + 16 + 1 + 2);
  EXPECT_EQ(lines[0], "const p4 : array[40] of byte = (");
  EXPECT_EQ(lines[1], "0x00,0x04,");
  EXPECT_EQ(lines[4], "0x00,0xF8,");
  EXPECT_EQ(lines[20], "0x01,0x12");

  struct TCase {
    std::vector<TRgb> Palette;
    std::string Format;
    std::size_t Total;
  };
  // The bitmaps differ in one palette colour, and that decides the format. With the grey one the
  // array takes 518 bytes plus one a pixel; with the purple one it has no palette and takes 6
  // bytes plus two a pixel.
  for (const TCase& c : {TCase{{{0, 0, 0}, {128, 128, 128}}, "0x00,0x03,", 518 + 2},
                         TCase{{{0, 0, 0}, {128, 0, 128}}, "0x00,0x07,", 6 + 4}}) {
    lines.Clear();
    BitmapToSourceArray(Bmp(8, 2, c.Palette, {Bytes({0, 1})}), "e8", {.Eve = true}, lines);
    EXPECT_EQ(lines[1], c.Format);
    EXPECT_EQ(lines[0], "const e8 : array[" + std::to_string(c.Total) + "] of byte = (");
  }
}

TEST(PicturesTest, JpegBytesAndSize) {
  // 17 bytes are one more than a line holds. They count up from 0xF0, so the last wraps round to
  // 0x00 and stands alone on the second line.
  std::string bytes(17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xF0 + i);
  TStringList lines;
  PictureToSourceArray(bytes, "j", {}, lines);
  ASSERT_EQ(lines.Count(), 5);
  EXPECT_EQ(lines[0], "const j : array[17] of byte = (");
  EXPECT_EQ(lines[1].substr(0, 12), "0xF0, 0xF1, ");
  // A full line keeps the comma and space after its last byte, which makes 6 characters for each
  // of the 16.
  EXPECT_EQ(lines[1].size(), 16u * 6);
  EXPECT_EQ(lines[2], "0x00");
  EXPECT_EQ(lines[3], "); code;");

  const std::string path = std::filesystem::temp_directory_path() / ("jpeg-" + std::to_string(getpid()) + ".jpg");
  // A segment to be skipped: its length of 4 counts the two length bytes themselves.
  const std::string app0 = Bytes({0xFF, 0xE0, 0, 4, 0, 0});
  // The frame header without its marker, so that the cases can put different markers before it.
  // Height comes before width: 0x012C is 300 and 0x00C8 is 200.
  const std::string frame = Bytes({0, 11, 8, 0x01, 0x2C, 0x00, 0xC8, 1, 1, 0x11, 0});
  struct TCase {
    std::string File;
    bool Found;
    int32_t Width, Height;
  };
  // The size is found in a progressive frame (0xC2) and after a restart marker (0xD0), which has
  // no length field. The search fails when the scan (0xDA) comes first, when the frame header is
  // cut short and when the file does not start as a JPEG.
  for (const TCase& c : {TCase{Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF, 0xC2}) + frame, true, 200, 300},
                         TCase{Bytes({0xFF, 0xD8, 0xFF, 0xD0}) + Bytes({0xFF, 0xC0}) + frame, true, 200, 300},
                         TCase{Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF, 0xDA}) + frame, false, 0, 0},
                         TCase{Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11}), false, 0, 0},
                         TCase{Bytes({0x89, 0x50}) + frame, false, 0, 0}}) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the size is read.
    std::ofstream(path, std::ios::binary) << c.File;
    // Starting from -1 shows that a failed search sets both sizes to 0 instead of leaving them
    // alone.
    int32_t width = -1, height = -1;
    EXPECT_EQ(GetJpegFileSize(path, width, height), c.Found);
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
  }
  std::filesystem::remove(path);
}

TEST(PicturesTest, FT800BitmapFormats) {
  for (const auto& [path, name, bits, format] :
       {std::tuple{"a.bmp", "a", 1, 1}, {"a.BMP", "a", 4, 2}, {"a.bmp", "a", 8, 3}, {"a.bmp", "a", 24, 7},
        {"a.jpg", "a", 24, 9}, {"", "no image", 24, 7}, {"", "", 24, 9}})
    EXPECT_EQ(GetFT800BitmapFormat(path, name, bits), format) << path << " " << bits;
}

}  // namespace
}  // namespace vel::designer::testing
