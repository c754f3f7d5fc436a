// Monochrome pictures checked before they are decoded, the three controllers' byte layouts, the
// code text in three languages and the generated names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/tools/GlcdPicture.h"
#include "ide/tools/tests/GlcdPictures.h"
#include "tests/support/TallixRun.h"

namespace vel::ide {
namespace {

using testing::MonochromeBmp;
using testing::Pattern;

// Builds the expected matrix row by row from the top, so pixel (x, y) is at y * width + x. The
// loader's pixels are compared with it as a whole, so both must keep this order.
TPixelMatrix PatternMatrix(int width, int height) {
  TPixelMatrix m{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) m.Pixels.push_back(Pattern(x, y));
  return m;
}

// Sums the row lengths because rows may differ: 20 columns in lines of twelve give rows of 12 and
// 8.
std::size_t Count(const TCodeRows& rows) {
  std::size_t n = 0;
  for (const auto& row : rows) n += row.size();
  return n;
}

TEST(GlcdPicture, LoadingChecksTheHeaderBeforeDecoding) {
  vel::testing::TScratchFolder folder;
  const std::string good = folder.Write("good.bmp", MonochromeBmp(100, 60, Pattern));
  const TPictureLoad load = LoadGlcdPicture(good, 128, 64, true);
  ASSERT_EQ(load.Error, TPictureError::None);
  EXPECT_EQ(load.Matrix.Width, 100);
  EXPECT_EQ(load.Matrix.Height, 60);
  EXPECT_EQ(load.Matrix.Pixels, PatternMatrix(100, 60).Pixels);

  std::string huge = MonochromeBmp(8, 8, Pattern);
  // The header claims 3.6 billion pixels over a few bytes of data. TooLarge and not CannotLoad
  // shows that the size is judged before the pixels are read.
  huge.replace(18, 8, vel::testing::U32(60000) + vel::testing::U32(60000));
  const std::string whole = MonochromeBmp(100, 60, Pattern);
  struct TCase {
    const char* Name;
    std::string Bytes;
    int MaxWidth, MaxHeight;
    bool Monochrome;
    TPictureError Error;
  };
  // 129 and 65 are one past the limits. The same colour bitmap is refused when Monochrome is set
  // and accepted when it is not, as for the Nokia page.
  for (const TCase& c : std::vector<TCase>{
           {"huge.bmp", huge, 128, 64, true, TPictureError::TooLarge},
           {"wide.bmp", MonochromeBmp(129, 8, Pattern), 128, 64, true, TPictureError::TooLarge},
           {"high.bmp", MonochromeBmp(8, 65, Pattern), 128, 64, true, TPictureError::TooLarge},
           {"truncated.bmp", whole.substr(0, whole.size() - 5), 128, 64, true, TPictureError::CannotLoad},
           {"png.bmp", "\x89PNG\r\n\x1a\n" + std::string(60, '\0'), 128, 64, true, TPictureError::CannotLoad},
           {"colour.bmp", testing::ColourBmp(10, 10), 128, 64, true, TPictureError::NotMonochrome},
           {"huge-nokia.bmp", huge, 84, 48, false, TPictureError::TooLarge},
           {"nokia-colour.bmp", testing::ColourBmp(10, 10), 84, 48, false, TPictureError::None},
       })
    EXPECT_EQ(LoadGlcdPicture(folder.Write(c.Name, c.Bytes), c.MaxWidth, c.MaxHeight, c.Monochrome).Error, c.Error)
        << c.Name;
  // A path without a file has its own error, apart from a file that cannot be decoded.
  EXPECT_EQ(LoadGlcdPicture(folder.Path() + "gone.bmp", 128, 64, true).Error, TPictureError::Missing);
}

// PictureIdentifier drops the extension and the characters an identifier cannot hold, falling back
// to "picture" when nothing is left. NokiaPictureName keeps the extension and turns each such
// character into an underscore, so "- -.bmp" becomes four underscores and "bmp". Both put an
// underscore before a leading digit.
TEST(GlcdPicture, NamesAreIdentifiersInEveryLanguage) {
  for (const auto& [file, identifier, nokia] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"/p/my-logo 2.bmp", "mylogo2", "my_logo_2_bmp"},
           {"/p/logo.bmp", "logo", "logo_bmp"},
           {"/p/2 logo.bmp", "_2logo", "_2_logo_bmp"},
           {"/p/- -.bmp", "picture", "____bmp"},
           {"/p/a.b.bmp", "ab", "a_b_bmp"}})
  {
    EXPECT_EQ(PictureIdentifier(file), identifier) << file;
    EXPECT_EQ(NokiaPictureName(file), nokia) << file;
  }
}

TEST(GlcdPicture, Ks0108PagesOfEightRows) {
  const TPixelMatrix m = PatternMatrix(100, 60);
  const TCodeRows rows = Ks0108Layout(m, false);
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 100u);
  for (int x = 0; x < 100; ++x) {
    // The last page starts at row 56, and the picture ends at row 59, so just bits 0 to 3 can be
    // set. The topmost row of a page is bit 0.
    int page7 = 0;
    for (int k = 0; k < 4; ++k) page7 |= Pattern(x, 56 + k) << k;
    EXPECT_EQ(rows[7][static_cast<std::size_t>(x)], page7) << x;  // rows 60 to 63 clear
  }
  // Row 0 is bit 0 and row 7 is bit 7: 1 + 128 = 129.
  EXPECT_EQ(rows[0][0], 129);  // (0,0) and (0,7)
  EXPECT_EQ(rows[0][3], 2);    // (3,1)
  const TCodeRows inverted = Ks0108Layout(m, true);
  // Pages 0 to 6 lie fully inside the picture, so inverting flips all eight bits.
  for (std::size_t p = 0; p < 7; ++p)
    for (std::size_t x = 0; x < 100; ++x) EXPECT_EQ(inverted[p][x], 255 - rows[p][x]);
  // Four rows of page 7 exist, so the inverted value is taken from 15 and not from 255.
  EXPECT_EQ(inverted[7][0], 15 - rows[7][0]);  // rows beyond the picture stay clear
}

TEST(GlcdPicture, T6963GroupsOfTheFontWidth) {
  const TPixelMatrix m = PatternMatrix(100, 60);
  const TCodeRows narrow = T6963Layout(m, false, 6);
  // One row of bytes for each picture row, with the leftmost pixel in the highest bit of its
  // group. At width six that is bit 5, so the two top bits of a byte stay clear.
  ASSERT_EQ(narrow.size(), 60u);
  EXPECT_EQ(narrow[0].size(), 17u);
  EXPECT_EQ(Count(narrow), 1020u);
  // The full last row: groups of six set pixels, the last only columns 96 to 99 in bits 5 to 2.
  for (std::size_t g = 0; g < 16; ++g) EXPECT_EQ(narrow[59][g], 63);
  EXPECT_EQ(narrow[59][16], 60);
  EXPECT_EQ(narrow[0][0], 32);      // (0,0); (7,0) is in the next group
  EXPECT_EQ(narrow[0][1], 1 << 4);   // (7,0): second pixel of the group
  const TCodeRows wide = T6963Layout(m, false, 8);
  EXPECT_EQ(wide[0].size(), 13u);
  // Columns 96 to 99 fill the upper half of the thirteenth byte; the lower half lies beyond the
  // picture.
  EXPECT_EQ(wide[59][12], 0xF0);
  EXPECT_EQ(wide[0][0], 0x81);  // (0,0) and (7,0)
  // Row 59 is set throughout, so its inverse is 0: the two bits past column 99 are not turned on.
  // For the same reason the check below subtracts from 60, the bits that exist, and not from 63.
  EXPECT_EQ(T6963Layout(m, true, 6)[59][16], 0);
  EXPECT_EQ(T6963Layout(m, true, 6)[1][16], 60 - narrow[1][16]);
}

TEST(GlcdPicture, CodeTextLineByLine) {
  // Rows of unequal length show that the declared size is the number of values, 3 + 2 = 5. Values
  // are padded to three places, and a row ends in a comma and a space unless it is the last.
  const TCodeRows rows{{0, 7, 255}, {12, 100}};
  const TGlcdCodeHeader header{false, "logo.bmp", "KS0108 128x64", "logo"};
  const std::string dashes = " ------------------------------------------------------  ";
  EXPECT_EQ(GlcdCode(header, rows, TLcdLanguage::Pascal),
            (std::vector<std::string>{"//" + dashes, "// GLCD Picture name: logo.bmp            ",
                                      "// GLCD Model: KS0108 128x64            ", "//" + dashes, "",
                                      "const logo : array[5] of byte = (", "  0,   7, 255, ", " 12, 100", ");", ""}));
  EXPECT_EQ(GlcdCode(header, rows, TLcdLanguage::Basic),
            (std::vector<std::string>{"'" + dashes, "' GLCD Picture name: logo.bmp            ",
                                      "' GLCD Model: KS0108 128x64            ", "'" + dashes, "",
                                      "const logo as byte[5] = (", "  0,   7, 255, ", " 12, 100", ")", ""}));
  EXPECT_EQ(GlcdCode(header, rows, TLcdLanguage::C)[5], "const code char logo[5] = {");
  EXPECT_EQ(GlcdCode(header, rows, TLcdLanguage::C)[8], "};");

  // The first field chooses the Nokia form: the name line loses "GLCD", the C constant is declared
  // as unsigned char const, and the text ends at the closing bracket without an empty line.
  const TGlcdCodeHeader nokia{true, "x.bmp", "Nokia3310 Like", "x_bmp"};
  const std::vector<std::string> c = GlcdCode(nokia, rows, TLcdLanguage::C);
  EXPECT_EQ(c[1], "// Picture name: x.bmp            ");
  EXPECT_EQ(c[2], "// GLCD Model: Nokia3310 Like            ");
  EXPECT_EQ(c[5], "unsigned char const x_bmp[5] = {");
  EXPECT_EQ(c.back(), "};");
}

TEST(GlcdPicture, NokiaBanksInLinesOfTwelve) {
  TNokiaBanks banks;
  banks.SetPixel(0, 0, true);
  banks.SetPixel(83, 47, true);
  banks.SetPixel(5, 13, true);
  EXPECT_TRUE(banks.Pixel(5, 13));
  const TCodeRows rows = banks.Layout(84, 48);
  // Each bank starts a new line, and 84 columns make seven lines of twelve.
  ASSERT_EQ(rows.size(), 42u);  // six banks of seven lines
  for (const auto& row : rows) EXPECT_EQ(row.size(), 12u);
  EXPECT_EQ(Count(rows), 504u);
  EXPECT_EQ(rows[0][0], 1);
  EXPECT_EQ(rows[7][5], 1 << 5);  // bank 1, column 5
  // Column 83 is 6 * 12 + 11, the last value of the bank's seventh line, and row 47 is bit 7 of
  // bank 5.
  EXPECT_EQ(rows[41][11], 0x80);
  banks.SetPixel(83, 47, false);
  EXPECT_EQ(banks.Layout(84, 48)[41][11], 0);
  const TCodeRows part = banks.Layout(20, 16);
  EXPECT_EQ(Count(part), 40u);
  EXPECT_EQ(part.size(), 4u);  // 12 + 8 values a bank
  EXPECT_EQ(part[2][5], 1 << 5);
}

}  // namespace
}  // namespace vel::ide
