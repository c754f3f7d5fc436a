// Font entries of a generation: merged ranges, identifiers from the converter's text, wrapped
// lines, conversion failures in the report; and the real Fontmera library's output decoded back.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>

#include "designer/codegen/Fonts.h"
#include "designer/codegen/tests/FakeFontConverter.h"

namespace vel::designer::testing {
namespace {

// Tests the way from font uses to source text, first with a fake converter and then with the real
// Fontmera library. Use builds a size 10 font use whose widget is named after the start character,
// so that a report entry can be matched to it, as Label32 to a range from 32. The fake records its
// calls and answers fixed text, which lets the tests check merging, naming and errors without
// drawing. The Fontmera tests parse the converter's text back into bytes with Lines and DataBytes
// and compare the glyphs with those Qt draws.
TFontUse Use(std::string name, int32_t style, int32_t start, int32_t end, bool system = false) {
  return {.Font = {.Name = std::move(name), .Size = 10, .Style = style, .StartChar = start, .EndChar = end,
                   .SystemFont = system},
          .Screen = "Screen1",
          .Object = "Label" + std::to_string(start)};
}

TEST(FontsTest, EntriesMergeRangesAndNameStyles) {
  struct TCase {
    std::vector<TFontUse> Uses;
    std::vector<std::string> Texts;
    std::vector<std::pair<int, int>> Ranges;  // of the entries, sorted
    std::size_t Conversions;
  };
  // Uses of one font and style merge into one entry: 32..64 and 60..90 give 32..90, and 48..57
  // vanishes inside 32..127. The conversion count equals the number of distinct uses, so the third
  // case has three uses but 2 conversions. Entries come out sorted, which puts Regular before
  // BoldItalic in the fourth case.
  const TCase cases[] = {
      {{Use("Tahoma", 0, 32, 127), Use("Tahoma", 0, 48, 57)}, {"Tahoma,10,,Tahoma10x13_Regular"}, {{32, 127}}, 2},
      {{Use("Tahoma", 0, 32, 64), Use("Tahoma", 0, 60, 90)}, {"Tahoma,10,,Tahoma10x13_Regular"}, {{32, 90}}, 2},
      {{Use("Tahoma", 0, 48, 57), Use("Tahoma", 0, 32, 127), Use("Tahoma", 0, 32, 127)}, {"Tahoma,10,,Tahoma10x13_Regular"}, {{32, 127}}, 2},
      {{Use("Tahoma", 3, 32, 127), Use("Tahoma", 0, 32, 127)},
       {"Tahoma,10,,Tahoma10x13_Regular", "Tahoma,10,BoldItalic,Tahoma10x13_BoldItalic"}, {{32, 127}, {32, 127}}, 2},
      // a system font is converted but gets no entry
      {{Use("Tahoma", 0, 32, 127, true), Use("arial", 1, 32, 127)}, {"arial,10,Bold,Tahoma10x13_Bold"}, {{32, 127}}, 2},
  };
  for (const TCase& c : cases) {
    // A new converter for each case keeps the count of recorded calls apart.
    TFakeConverter converter;
    TGenerationReport report;
    const std::vector<TFontEntry> entries = CollectFontEntries(c.Uses, {.Convert = converter.Function()}, report);
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> ranges;
    for (const TFontEntry& e : entries) {
      texts.push_back(e.Text());
      ranges.emplace_back(e.Font.StartChar, e.Font.EndChar);
      // The fake answers Tahoma10x13 for any style, so the style suffix is added afterwards. The
      // declaration line has to carry the same suffix, or the identifier would name a constant
      // that does not exist.
      EXPECT_EQ(e.Lines.front(), "const " + e.Identifier + " : array[1] of byte = (");
    }
    EXPECT_EQ(texts, c.Texts);
    EXPECT_EQ(ranges, c.Ranges);
    EXPECT_EQ(converter.Calls.size(), c.Conversions);
    EXPECT_TRUE(report.Empty());
  }
}

TEST(FontsTest, ConverterCallsAndNames) {
  TFakeConverter converter;
  // This name is no valid identifier: the leading digit gets an underscore before it, the space
  // becomes an underscore and the dot is dropped, which gives _12_pxfont before the style suffix.
  converter.FontName = "12 px.font";
  std::vector<std::string> lines;
  std::string error;
  const TFontSpec font{.Name = "Tahoma", .Size = 10, .Style = 2, .StartChar = 32, .EndChar = 127};
  EXPECT_EQ(ConvertFont(font, {.Eve = true, .OnePixelSpace = true, .Convert = converter.Function()}, lines, error),
            "_12_pxfont_Italic");
  ASSERT_EQ(converter.Calls.size(), 1u);
  // For Eve the range starts one character early, 32 - 1 = 31, to make room for a blank leading
  // cell.
  EXPECT_EQ(converter.Calls[0].First, 31);
  EXPECT_EQ(converter.Calls[0].Last, 127);
  // The converter numbers styles differently from the font: style 2, italic, is passed as
  // attribute 1.
  EXPECT_EQ(converter.Calls[0].Attributes, 1);
  EXPECT_TRUE(converter.Calls[0].Eve && converter.Calls[0].OnePixelSpace);
  // The eight lines before the declaration are dropped, and the declaration is rewritten with the
  // final identifier.
  EXPECT_EQ(lines, (std::vector<std::string>{"const _12_pxfont_Italic : array[1] of byte = (", "0x00", "); code;"}));
}

TEST(FontsTest, FailedConversionIsAReportError) {
  TFakeConverter converter;
  converter.Fail = true;
  TGenerationReport report;
  const std::vector<TFontEntry> entries =
      CollectFontEntries({Use("Verdana", 1, 32, 127)}, {.Convert = converter.Function()}, report);
  // A failed font keeps its entry, with an empty identifier. Code that uses the entries has to
  // check for that; the report carries the error itself.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].Identifier.empty());
  ASSERT_TRUE(report.HasErrors());
  const TReportEntry& e = report.Entries().front();
  EXPECT_NE(e.Text.find("Verdana 10"), std::string::npos) << e.Text;
  EXPECT_NE(e.Text.find("Label32"), std::string::npos) << e.Text;
  EXPECT_EQ(e.Screen, "Screen1");
  EXPECT_EQ(e.Object, "Label32");
}

TEST(FontsTest, LongLinesWrapAfterCommasOutsideQuotes) {
  std::string line;
  for (int i = 0; i < 140; ++i) line += "0x00,";  // 700 characters
  const std::vector<std::string> pieces = WrapSourceLine(line);
  // The default limit is 300 characters, which falls just after a comma here because each item has
  // 5. The pieces take 300, 300 and 100 characters, and the three spaces put before a continued
  // piece do not count towards the limit.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), 300u);
  EXPECT_EQ(pieces[1], "   " + line.substr(300, 300));
  EXPECT_EQ(pieces[2], "   " + line.substr(600));
  // The quoted part and its comma take 13 characters, more than the limit of 8. The commas inside
  // the quotes are no break points, so the first piece runs over the limit.
  const std::string quoted = "'" + std::string(10, ',') + "'," + std::string(5, 'x');
  EXPECT_EQ(WrapSourceLine(quoted, 8), (std::vector<std::string>{"'" + std::string(10, ',') + "',", "   xxxxx"}));
  EXPECT_EQ(WrapSourceLine("short,line"), std::vector<std::string>{"short,line"});
}

// The bytes of the typed constant from line 8 on.
std::vector<uint8_t> DataBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  // The two digits after each 0x are read in base 16, so 0x1F gives 31.
  for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
  return bytes;
}

// Splits text whose lines all end in \r\n, the last one included. The final line end adds no empty
// entry, so back() is the last line with text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Ink of the glyph as Qt draws it at 96 dots per inch, without antialiasing.
std::vector<std::vector<bool>> QtGlyph(const QFont& font, char ch, int width, int height) {
  QImage image(width, height, QImage::Format_Grayscale8);
  // The resolution decides how many pixels a point size takes: 96 dots per inch is about 3780 per
  // metre, and 10 points become 13.3 pixels.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    painter.setFont(font);
    // drawText takes the baseline, so the ascent puts the top of the character cell on row 0. The
    // metrics are taken for the image to use its resolution, not the screen's.
    painter.drawText(0, QFontMetrics(font, &image).ascent(), QString(QChar(ch)));
  }
  std::vector<std::vector<bool>> rows(static_cast<std::size_t>(height), std::vector<bool>(static_cast<std::size_t>(width)));
  // The ground is white, so a grey value below 128 counts as ink.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = qGray(image.pixel(x, y)) < 128;
  return rows;
}

TEST(FontmeraTest, TftFontDecodesToQtGlyphs) {
  TFontConverter converter;
  std::string text, error;
  ASSERT_TRUE(converter.Convert({.Family = "Tahoma", .Size = 10, .First = 32, .Last = 127}, text, error)) << error;
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 10u);
  // The sixth line reads like "// Font name: Tahoma..."; the name starts two characters after the
  // colon.
  const std::string name = lines[5].substr(lines[5].find(':') + 2);
  EXPECT_EQ(name.substr(0, 6), "Tahoma");
  EXPECT_EQ(lines[8].find("const " + name + " : array["), 0u);
  EXPECT_EQ(lines.back(), "); code;");
  const std::vector<uint8_t> bytes = DataBytes(text.substr(text.find(lines[8])));
  // The array opens with the first character, the last character and the height, followed by 3
  // bytes for each of the 96 characters, 291 bytes before the first bitmap.
  ASSERT_GT(bytes.size(), 3u + 3 * 96);
  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(bytes[1], 127);
  const int height = bytes[2];
  // Glyphs are compared pixel by pixel, so antialiasing and hinting have to be fixed here; another
  // setting would move or soften edges.
  QFont font("Tahoma");
  font.setPointSize(10);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  int widest = 0;
  for (int code = 32; code <= 127; ++code) {
    // An entry holds the width and then the bitmap's offset from the start of the array, low byte
    // first. For A, code 65, it starts at 3 + 3 * 33 = 102.
    const std::size_t entry = 3 + 3 * static_cast<std::size_t>(code - 32);
    const int width = bytes[entry];
    widest = std::max(widest, width);
    // The last character has an entry but no width, so there is no bitmap to compare.
    if (code == 127) {
      EXPECT_EQ(width, 0);
      continue;
    }
    const std::size_t offset = bytes[entry + 1] | (bytes[entry + 2] << 8);
    // Each row is filled up to whole bytes: a width of 9 takes 2 bytes.
    const int stride = (width + 7) / 8;
    // This must stop the test on failure, since the loops below read up to that position.
    ASSERT_LE(offset + static_cast<std::size_t>(stride * height), bytes.size()) << code;
    const std::vector<std::vector<bool>> expected = QtGlyph(font, static_cast<char>(code), width, height);
    // The highest bit is the leftmost pixel. For x = 10 the test reads the row's second byte with
    // the mask 0x80 >> 2 = 0x20.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ((bytes[offset + static_cast<std::size_t>(y * stride + x / 8)] & (0x80 >> (x % 8))) != 0,
                  expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
            << "character " << code << " at " << x << "," << y;
  }
  // The name ends in the widest character's width and the height, both found while decoding.
  EXPECT_EQ(name, "Tahoma" + std::to_string(widest) + "x" + std::to_string(height));
}

TEST(FontmeraTest, FT800FontIsTheMetricBlockAndStrideBitmaps) {
  TFontConverter converter;
  std::string text, error;
  ASSERT_TRUE(converter.Convert({.Family = "Tahoma", .Size = 10, .Attributes = 2, .First = 31, .Last = 127,
                                 .Eve = true},
                                text, error))
      << error;
  const std::vector<uint8_t> bytes = DataBytes(text.substr(text.find("const ")));
  // The block is 128 character widths followed by five 32-bit numbers, 128 + 5 * 4 = 148 bytes.
  // The check comes first because the reads below go up to its end.
  ASSERT_GE(bytes.size(), 148u);
  // Reads a 32-bit number stored low byte first.
  auto u32 = [&bytes](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24); };
  const int stride = u32(132), widest = u32(136), height = u32(140);
  EXPECT_EQ(u32(128), 1);
  EXPECT_EQ(stride, (widest + 7) / 8);
  EXPECT_EQ(u32(144), 0);
  // Each of the 97 characters from 31 to 127 takes a cell of the same size, whatever its own
  // width. The cell of A, code 65, therefore starts 34 cells after the block.
  EXPECT_EQ(bytes.size(), 148u + 97u * static_cast<std::size_t>(stride * height));
  EXPECT_EQ(bytes[31], 0);
  // Widths are indexed by the character code itself, not by its distance from the first character.
  EXPECT_GT(bytes['W'], 0);
  EXPECT_EQ(*std::max_element(bytes.begin(), bytes.begin() + 128), widest);
  // the blank leading cell is empty
  EXPECT_TRUE(std::all_of(bytes.begin() + 148, bytes.begin() + 148 + stride * height, [](uint8_t b) { return b == 0; }));
}

TEST(FontmeraTest, MissingLibraryOrEntryIsAnError) {
  std::string text, error;
  TFontConverter missing("/nonexistent/libFontmera.so");
  EXPECT_FALSE(missing.Convert({.Family = "Tahoma", .Size = 10, .First = 32, .Last = 127}, text, error));
  EXPECT_NE(error.find("/nonexistent/libFontmera.so"), std::string::npos) << error;
  // a library without the entries
  TFontConverter noEntries("libm.so.6");
  // The library loads, but the entry is not in it. Eve selects the FT800 entry, and the error has
  // to name that one.
  EXPECT_FALSE(noEntries.Convert({.Family = "Tahoma", .Size = 10, .First = 32, .Last = 127, .Eve = true}, text, error));
  EXPECT_NE(error.find("FontEngineImport_FT800_2"), std::string::npos) << error;
  TFontConverter valid;
  // The library and its entry are found here, so the refusal comes from size 0, and the error
  // names the font with its size.
  EXPECT_FALSE(valid.Convert({.Family = "Tahoma", .Size = 0, .First = 32, .Last = 127}, text, error));
  EXPECT_NE(error.find("Tahoma 0"), std::string::npos) << error;
}

// Sizes and ranges that would draw for minutes or throw out of the C entry are refused before
// any drawing, with the reason.
TEST(FontmeraTest, SizeAndRangeAreBoundedBeforeDrawing) {
  // Why is searched within the error, so a case may give just its beginning. The range 90..40 lies
  // within 0..255 and is refused because it runs backwards. The smallest int is written as a
  // difference because 2147483648 does not fit an int before the minus sign applies.
  const struct {
    int Size, First, Last;
    bool Eve;
    std::string Why;
  } cases[] = {
      {2147483647, 32, 127, false, "Font size 2147483647 is outside 1..200"},
      {5000, 32, 127, true, "Font size 5000 is outside 1..200"},
      {-2147483647 - 1, 32, 127, false, "Font size -2147483648"},
      {10, 0, 2147483647, false, "Character range 0..2147483647 is outside 0..255"},
      {10, -5, 40, true, "Character range -5..40"},
      {10, 90, 40, false, "Character range 90..40"},
  };
  TFontConverter converter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    std::string text, error;
    EXPECT_FALSE(converter.Convert(
        {.Family = "Tahoma", .Size = c.Size, .First = c.First, .Last = c.Last, .Eve = c.Eve}, text, error));
    EXPECT_NE(error.find(c.Why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vel::designer::testing
