// The image list, the font list and the binary resource file, byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "designer/resources/BmpImage.h"
#include "designer/resources/ResourceUtils.h"
#include "designer/widgets/DgrLabel.h"
#include "designer/widgets/tests/WidgetFixture.h"
#include "platform/Text.h"
#include "tests/support/BmpFile.h"
#include "tests/support/TallixRun.h"

namespace vel::designer {
namespace {

using vel::testing::Bytes;
using vel::testing::U32;

// An uncompressed bitmap file; `rows` hold each row's stored bytes from the top, unpadded.
void WriteBmp(const std::string& path, int bits, int width, const std::vector<TRgb>& palette,
              const std::vector<std::string>& rows) {
  // The temporary stream is closed at the end of this statement, so the file is complete when the
  // code under test opens it.
  std::ofstream(path, std::ios::binary) << vel::testing::BmpFileBytes(bits, width, palette, rows);
}

// Yields the bytes 0, 1, 2, 3. The data lines mix "0x", "$" and plain decimal items, commas and
// blanks, and a trailing remark that has to be ignored; the first line supplies the identifier.
const std::vector<std::string> TahomaData = {"const Tahoma11x13_Regular : array[4] of byte = (",
                                             "  0x00,0x01, // first two", "  2 $03", ");"};

struct TGenerated {
  bool Ok = false;
  std::string Stream;
  std::vector<std::string> Unit;
  std::string Error;
};

// Runs one generation with its results gathered for comparison. The line "kept" is there
// beforehand: it must vanish on success, when the lines are replaced, and survive a failure. A
// fresh TResource is expected, since resources stay registered after a run.
TGenerated Generate(TResource& resource, std::string stream = {}) {
  TStringList unit, header;
  unit.Add("kept");
  TGenerated result;
  result.Ok = resource.GenerateResources(unit, header, stream);
  result.Stream = stream;
  for (int i = 0; i < unit.Count(); ++i) result.Unit.push_back(unit[i]);
  result.Error = resource.ErrorMessage();
  return result;
}

class DesignResources : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return Folder.Path() + name; }
  vel::testing::TScratchFolder Folder;
  testing::TProjectKindScope Kind{false};
  testing::TFakeCaptionMeasurer Measurer;
  TDgrLabel First, Second, Third;
};

// Eight additions give five entries. Paths are compared without regard to case, so "/one/A.BMP"
// joins the first entry, while the same file name in another folder gets its own entry with a
// numbered identifier.
TEST_F(DesignResources, ImageListGivesEachPictureOneIdentifierAndItsUsers) {
  TMyImageList list;
  list.AddImage("/one/a.bmp", &First);
  list.AddImage("/two/a.bmp", &First);
  list.AddImage("/one/A.BMP", &Second);
  list.AddImage("/one/a.bmp", &Third);
  // Second already uses this picture, so the list of users must not grow.
  list.AddImage("/one/a.bmp", &Second);
  // Blanks and inner dots cannot stand in an identifier and become underscores.
  list.AddImage("/pics/logo small.v2.bmp", &First);
  // A widget without a picture still needs a constant to refer to, so an empty path gets a
  // placeholder entry.
  list.AddImage("", &First);
  list.AddImage("/three/a.bmp", &First);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Items(0).Name, "a_bmp");
  EXPECT_EQ(list.Items(0).Users, (std::vector<IInterface*>{&First, &Second, &Third}));
  EXPECT_EQ(list.Items(1).Name, "a_bmp_1");
  EXPECT_EQ(list.Items(2).Name, "logo_small_v2_bmp");
  EXPECT_EQ(list.Items(3).Name, "no_image_TFT_bmp");
  EXPECT_EQ(list.Items(3).Path, "no_image_TFT_bmp.bmp");
  EXPECT_EQ(list.Items(4).Name, "a_bmp_2");
  EXPECT_EQ(list.GetImageName("/TWO/a.bmp"), "a_bmp_1");
  EXPECT_EQ(list.GetImageName("/four/a.bmp"), "");
  list.Clear();
  // After Clear the plain name is free again, so this picture is "a_bmp" and no longer "a_bmp_1".
  list.AddImage("/two/a.bmp", &First);
  EXPECT_EQ(list.Items(0).Name, "a_bmp");
}

// A font's name is the third part of its description, without the blanks around it. The larger
// font stands first in the list, so finding "Regular" proves that the size is compared.
TEST_F(DesignResources, FontListFindsTheEntryOfTheSameFont) {
  Second.SetFontSize(First.GetFontSize() + 2);
  Third.SetFontColor(First.GetFontColor() + 1);
  const TFontList fonts = {{"Tahoma, 12, Bigger", &Second, {}}, {"Tahoma,10 , Regular ", &First, TahomaData}};
  EXPECT_EQ(TFontUtils::GetFontName(fonts, 1), "Regular");
  EXPECT_EQ(TFontUtils::FindFontName(fonts, &Third), "Regular");  // colour does not count
  EXPECT_EQ(TFontUtils::GetFontData(fonts, 1).size(), 4u);
  TDgrLabel other;
  other.SetFontName("Courier");
  EXPECT_EQ(TFontUtils::FindFontName(fonts, &other), "");
  EXPECT_FALSE(TFontUtils::SameFont(&First, nullptr));
}

TEST_F(DesignResources, AFontAloneLiesAfterTheHeader) {
  // With no resources the file is just its seven-byte header, added after the caller's "x". The
  // project's folder and everything from the first dot on are left out of the unit name.
  TResource empty({.ProjectFileName = "/p/Demo.v1.vrprj"});
  const TGenerated none = Generate(empty, "x");
  ASSERT_TRUE(none.Ok);
  EXPECT_EQ(none.Stream, "x" + Bytes({0x52, 0x53, 0x43, 1, 0, 0, 0}));
  EXPECT_EQ(none.Unit, (std::vector<std::string>{"unit Demo_resources;", "implementation", "", "end."}));

  TResource resource({.ProjectFileName = "Demo.vrprj"});
  resource.Fonts = {{"Tahoma,10,Regular", &First, TahomaData}};
  const TGenerated font = Generate(resource);
  ASSERT_TRUE(font.Ok) << font.Error;
  EXPECT_EQ(font.Stream, Bytes({0x52, 0x53, 0x43, 1, 0, 0, 0, 0, 1, 2, 3}));
  // The font's data begins right after the header, so its offset is 7.
  EXPECT_EQ(font.Unit[1], "const Tahoma11x13_Regular: dword = 0x00000007;");
}

// Checks the patched table against hand-computed places. The records take 12 + 19 + 3 = 34 and 12
// + 8 + 3 = 23 bytes, so the data starts at 7 + 34 + 23 = 64. The font's four bytes put the bitmap
// at 68, and its block has 6 header, 4 palette and 2 index bytes, 12 in all.
TEST_F(DesignResources, TheFileSystemTableHoldsTheFinalOffsets) {
  WriteBmp(Path("logo.bmp"), 8, 2, {{255, 0, 0}, {0, 0, 255}}, {Bytes({1, 0})});
  TResource resource({.ProjectFileName = "Demo.vrprj", .FileSystem = true});
  resource.Fonts = {{"Tahoma,10,Regular", &First, TahomaData}};
  resource.Images.AddImage(Path("logo.bmp"), &Second);
  const TGenerated result = Generate(resource);
  ASSERT_TRUE(result.Ok) << result.Error;
  const std::string expected =
      Bytes({0x52, 0x53, 0x43, 1, 0, 0, 0}) +                                                         //
      Bytes({34, 0}) + U32(64) + U32(4) + Bytes({19}) + "Tahoma11x13_Regular" + Bytes({3}) + "fnt" +  //
      Bytes({23, 0x80}) + U32(68) + U32(12) + Bytes({8}) + "logo_bmp" + Bytes({3}) + "bmp" +          //
      Bytes({0, 1, 2, 3}) +                                     // the font
      Bytes({0, 8, 1, 0, 2, 0, 0x00, 0xF8, 0x1F, 0x00, 1, 0});  // the bitmap
  EXPECT_EQ(result.Stream, expected);
  EXPECT_EQ(result.Unit[1], "const Tahoma11x13_Regular: dword = 0x00000040;");
  // 68 is 0x44. The colon is moved under that of the longer font name.
  EXPECT_EQ(result.Unit[2], "const logo_bmp           : dword = 0x00000044;");
}

// Runs the same design for both display families, since format codes and palette handling differ
// between them while the offsets of this first picture do not.
TEST_F(DesignResources, BitmapBlocksFollowDepthAndFamily) {
  WriteBmp(Path("green.bmp"), 24, 1, {}, {Bytes({0, 255, 0})});
  // The row holds the indices 1, 2 and 3, thus red, green and blue; the last half byte is unused.
  WriteBmp(Path("four.bmp"), 4, 3, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {Bytes({0x12, 0x30})});
  // Two font bytes after the seven-byte header make the length odd, which forces the pad byte
  // before the 24-bit picture.
  const std::vector<std::string> twoBytes = {"const Two: array[2] of byte = (", "1, 2", ");"};
  for (const bool eve : {false, true}) {
    TResource resource({.ProjectFileName = "Demo.vrprj", .Eve = eve});
    resource.Fonts = {{"Two", &First, twoBytes}};
    resource.Images.AddImage(Path("green.bmp"), &First);
    resource.Images.AddImage(Path("four.bmp"), &First);
    const TGenerated result = Generate(resource);
    ASSERT_TRUE(result.Ok) << result.Error;
    // The 24-bit picture would start at 9: a pad byte puts it at 10.
    const std::string green = Bytes({0, 0, eve ? 7 : 16, 1, 0, 1, 0, 0xE0, 0x07});
    // An EVE target writes the coloured 4-bit palette as 16-bit colours.
    const std::string four =
        eve ? Bytes({0, 7, 1, 0, 3, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00})
            : Bytes({0, 4, 1, 0, 3, 0, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x12, 0x30});
    EXPECT_EQ(result.Stream, Bytes({0x52, 0x53, 0x43, 1, 0, 0, 0, 1, 2}) + green + four) << eve;
    EXPECT_EQ(result.Unit[2], "const green_bmp: dword = 0x0000000A;");
  }
}

// Copied, the JPEG starts at 7 + 24 = 31 with its own length. Converted, a pad byte moves it to 32
// and the block takes 6 + 2 * 2 = 10 bytes, so the file ends at 42. The identifier stays
// "photo_jpg" in both cases, but the recorded extension changes.
TEST_F(DesignResources, JpegPicturesAreCopiedOrConverted) {
  QImage photo(2, 1, QImage::Format_RGB32);
  photo.fill(Qt::white);
  ASSERT_TRUE(photo.save(QString::fromStdString(Path("photo.jpg"))));
  std::string jpeg;
  ASSERT_TRUE(ReadFileBytes(Path("photo.jpg"), jpeg));
  for (const bool convert : {false, true}) {
    TResource resource({.ProjectFileName = "Demo.vrprj", .FileSystem = true, .JpegToBmp = convert});
    resource.Images.AddImage(Path("photo.jpg"), &First);
    const TGenerated result = Generate(resource);
    ASSERT_TRUE(result.Ok) << result.Error;
    const std::string record = Bytes({24, 0x80}) + U32(convert ? 32 : 31) +
                               U32(convert ? 10 : static_cast<uint32_t>(jpeg.size())) + Bytes({9}) +
                               "photo_jpg" + Bytes({3}) + (convert ? "bmp" : "jpg");
    const std::string header = Bytes({0x52, 0x53, 0x43, 1, 0, 0, 0});
    if (!convert) {
      EXPECT_EQ(result.Stream, header + record + jpeg);
      continue;
    }
    ASSERT_EQ(result.Stream.size(), 42u);
    EXPECT_EQ(result.Stream.substr(0, 32), header + record + Bytes({0}));
    // Just the block's header is compared, because JPEG is lossy and the decoded colours need not
    // be exact.
    EXPECT_EQ(result.Stream.substr(32, 6), Bytes({0, 16, 1, 0, 2, 0}));
  }
}

// Covers a wrong format, two unreadable bitmaps and a font with a bad item. In all four cases the
// caller's "x" and "kept" must come back untouched, along with a message.
TEST_F(DesignResources, AFailureLeavesTheCallersStreamAndLines) {
  std::ofstream(Path("anim.gif"), std::ios::binary) << "GIF89a";
  // Starts with the right two letters but is far too short for a bitmap header, so parsing has to
  // fail and not the check of the extension.
  std::ofstream(Path("broken.bmp"), std::ios::binary) << "BMxx";
  // A height of -2^31 (top-down) has no positive counterpart.
  WriteBmp(Path("tall.bmp"), 24, 1, {}, {Bytes({0, 255, 0})});
  // Opening for reading and writing keeps the contents; an output-only stream would empty the
  // file.
  std::fstream tall(Path("tall.bmp"), std::ios::binary | std::ios::in | std::ios::out);
  // The height lies at byte 22: 14 bytes of file header, then the four-byte header size and the
  // four-byte width.
  tall.seekp(22);
  tall << U32(0x80000000u);
  // Closing writes out the buffered change before the generator reads the file.
  tall.close();
  struct TCase {
    std::vector<std::string> Fonts;
    std::string Picture, Message;
  };
  const TCase cases[] = {
      {{}, "anim.gif", "anim.gif\" is neither a BMP nor a JPEG file."},
      {{}, "broken.bmp", "broken.bmp\" cannot be read as a bitmap."},
      {{}, "tall.bmp", "tall.bmp\" cannot be read as a bitmap."},
      {{"const Bad: array[1] of byte = (", "0x1, two", ");"}, "", "holds a data item that is not a number."},
  };
  for (const TCase& c : cases) {
    TResource resource({.ProjectFileName = "Demo.vrprj"});
    if (!c.Fonts.empty()) resource.Fonts = {{"Bad", &First, c.Fonts}};
    if (!c.Picture.empty()) resource.Images.AddImage(Path(c.Picture), &First);
    const TGenerated result = Generate(resource, "x");
    EXPECT_FALSE(result.Ok) << c.Message;
    EXPECT_EQ(result.Stream, "x");
    EXPECT_EQ(result.Unit, std::vector<std::string>{"kept"});
    // Picture messages begin with a path in the scratch folder, which differs from run to run, so
    // the end is compared.
    EXPECT_TRUE(result.Error.ends_with(c.Message)) << result.Error;
  }
}

}  // namespace
}  // namespace vel::designer
