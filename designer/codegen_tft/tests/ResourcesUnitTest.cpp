// The resources unit of a TFT project with its fonts and pictures in code: its text, the picture
// kinds it notes, and the unit built by tallix for P18F4520 and drawn by the TFT units in our
// simulator.
#include <QImage>
#include <regex>

#include "designer/codegen_tft/ResourcesUnit.h"
#include "designer/codegen_tft/tests/TftFixture.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/WidgetClasses.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/DisplayModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Draws the font's '0' and two pictures on an ILI9341 on the 8-bit bus of the TFT unit's tests.
std::string DrawingProgram(const std::string& unit, const std::string& font) {
  // Reading no_image_TFT_bmp[1] makes the program refer to the placeholder array as well, so the
  // build fails if the unit does not declare it. The coordinates used here are repeated in the
  // pixel checks of the test.
  return "program ResourcesDrawn;\n"
         "uses " +
         unit +
         ";\n"
         "var\n"
         "  TFT_DataPort : char at PORTD;\n"
         "  TFT_RST : sbit at LATC.1;\n"
         "  TFT_BLED : sbit at LATC.2;\n"
         "  TFT_RS : sbit at LATC.0;\n"
         "  TFT_CS : sbit at LATE.2;\n"
         "  TFT_RD : sbit at LATE.0;\n"
         "  TFT_WR : sbit at LATE.1;\n"
         "  TFT_DataPort_Direction : char at TRISD;\n"
         "  TFT_RST_Direction : sbit at TRISC.1;\n"
         "  TFT_BLED_Direction : sbit at TRISC.2;\n"
         "  TFT_RS_Direction : sbit at TRISC.0;\n"
         "  TFT_CS_Direction : sbit at TRISE.2;\n"
         "  TFT_RD_Direction : sbit at TRISE.0;\n"
         "  TFT_WR_Direction : sbit at TRISE.1;\n"
         "  PlaceholderFormat : byte;\n"
         "begin\n"
         "  TFT_Init_ILI9341(320, 240);\n"
         "  TFT_Fill_Screen(CL_WHITE);\n"
         "  TFT_Set_Font(@" +
         font +
         ", CL_BLUE, FO_HORIZONTAL);\n"
         "  TFT_Write_Text('0', 0, 20);\n"
         "  TFT_Image(50, 50, @logo_bmp, 1);\n"
         "  TFT_Image(60, 50, @photo_jpg, 1);\n"
         "  PlaceholderFormat := no_image_TFT_bmp[1];\n"
         "end.\n";
}

std::vector<int> HexBytes(const std::vector<std::string>& lines) {
  std::vector<int> bytes;
  const std::regex hex("0x([0-9A-F]{2})");
  // Skips the first line, the declaration, so that only the array's data is collected. The pattern
  // accepts upper-case hex digits only.
  for (std::size_t i = 1; i < lines.size(); ++i)
    for (auto it = std::sregex_iterator(lines[i].begin(), lines[i].end(), hex); it != std::sregex_iterator();
         ++it)
      bytes.push_back(std::stoi((*it)[1].str(), nullptr, 16));
  return bytes;
}

class ResourcesUnitTest : public TftFixture {
 protected:
  // Hides the base's static set-up, so that one is called explicitly. The widget classes must be
  // registered before AddWidget can create them by name.
  static void SetUpTestSuite() {
    TftFixture::SetUpTestSuite();
    RegisterWidgetClasses();
  }
  static void AddPicture(TQnScreen& screen, const std::string& name, const std::string& path) {
    auto* picture = dynamic_cast<IQnImageProperties*>(AddWidget(screen, "TDgrImage", name));
    // A fatal assertion leaves only this helper; the calling test goes on after it.
    ASSERT_NE(picture, nullptr);
    picture->SetPicturePath(path);
  }
};

TEST_F(ResourcesUnitTest, FontsAndPicturesInCodeDrawnOnTheDisplay) {
  OpenProject({});
  const std::string folder = Hardware.File("");
  // Two different colours side by side reveal swapped pixels or swapped colour channels.
  QImage logo(2, 1, QImage::Format_RGB888);
  logo.setPixelColor(0, 0, QColor(255, 0, 0));
  logo.setPixelColor(1, 0, QColor(0, 0, 255));
  ASSERT_TRUE(logo.save(QString::fromStdString(folder + "logo.bmp"), "BMP"));
  QImage photo(2, 2, QImage::Format_RGB888);
  photo.fill(QColor(0, 255, 0));
  ASSERT_TRUE(photo.save(QString::fromStdString(folder + "photo.jpg"), "JPG", 100));
  // The same image as a PNG, which the generator is expected to report and leave out of the unit.
  ASSERT_TRUE(logo.save(QString::fromStdString(folder + "icon.png"), "PNG"));

  TQnScreen* main = AddScreen("Main");
  auto* label = dynamic_cast<IQnTextProperty*>(AddWidget(*main, "TDgrLabel", "Digits"));
  ASSERT_NE(label, nullptr);
  label->SetFontName("DejaVu Sans");
  label->SetFontSize(12);
  label->SetStartChar('0');
  label->SetEndChar('9');
  AddPicture(*main, "Logo", folder + "logo.bmp");
  AddPicture(*main, "Photo", folder + "photo.jpg");
  // An image without a picture path. It must not cause a report entry, since Icon's is the only
  // one expected.
  AddWidget(*main, "TDgrImage", "Empty");
  AddPicture(*main, "Icon", folder + "icon.png");

  TTftBaseOnly generator;
  generator.SetProjectFile(Project->ProjectFileName);
  generator.SetScreens(Screens);
  generator.FillUsedObjectTypes();
  // Drops whatever was reported before, so that the entries checked later come from generating the
  // resources.
  generator.Report().Clear();
  const std::optional<TStringList> generated = generator.GenerateResources();
  ASSERT_TRUE(generated.has_value());
  const std::vector<std::string> unit = LinesOf(*generated);

  ASSERT_EQ(generator.Fonts().size(), 1u);
  const TFontEntry& font = generator.Fonts()[0];
  ASSERT_FALSE(font.Identifier.empty());
  EXPECT_TRUE(font.Identifier.starts_with("DejaVuSans") && font.Identifier.ends_with("_Regular"))
      << font.Identifier;
  ASSERT_GE(unit.size(), 6u);
  EXPECT_EQ(unit[0], "unit MyDisplayProject_resources;");
  EXPECT_EQ(unit[1], "");
  EXPECT_EQ(unit[2], font.Lines.front());
  EXPECT_EQ(std::vector<std::string>(unit.end() - 4, unit.end()),
            (std::vector<std::string>{"", "implementation", "", "end."}));
  // The pictures in list order; the JPEG picture as a 16-bit bitmap, the PNG picture none.
  std::vector<std::pair<std::string, std::string>> arrays;
  // Takes each array's name from behind "const " up to the next space, paired with its first data
  // line. The font's declaration also begins with "const " and is skipped.
  for (std::size_t i = 0; i + 1 < unit.size(); ++i)
    if (unit[i].starts_with("const ") && unit[i] != font.Lines.front())
      arrays.emplace_back(unit[i].substr(6, unit[i].find(' ', 6) - 6), unit[i + 1]);
  EXPECT_EQ(arrays, (std::vector<std::pair<std::string, std::string>>{{"logo_bmp", "0x00,0x10,"},
                                                                      {"photo_jpg", "0x00,0x10,"},
                                                                      {"no_image_TFT_bmp", "0x00,0x10,"}}));
  EXPECT_TRUE(generator.HasBitmapPictures());
  // The JPEG was turned into a bitmap, so it must not count as a JPEG picture.
  EXPECT_FALSE(generator.HasJpegPictures());
  ASSERT_EQ(generator.Report().Entries().size(), 1u);
  EXPECT_EQ(generator.Report().Entries()[0].Object, "Icon") << generator.Report().Entries()[0].Text;
  EXPECT_TRUE(LinesOf(*generator.GenerateResourcesHeader()).empty());

  // Built with the TFT units and run: the glyph's ink in the font colour, the pictures' colours.
  ::vel::testing::TScratchFolder scratch;
  scratch.Write("MyDisplayProject_resources.vrsc", generated->Text());
  scratch.Write("ResourcesDrawn.vrsc", DrawingProgram("MyDisplayProject_resources", font.Identifier));
  const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(
      {"-PP18F4520", "-DBG", "-SP" + scratch.Path(), "ResourcesDrawn.vrsc", "MyDisplayProject_resources.vrsc",
       "TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "__Lib_String.vlb", "Conversions.vlb"},
      scratch.Path());
  // Without a successful build there is no usable .dbg file for the recorder, so the test ends
  // here with the build output.
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  ::vel::testing::TDisplayBusRecorder recorder("P18F4520", {});
  const ::vel::testing::TBusRun run = recorder.Run(scratch.Path() + "ResourcesDrawn.dbg", 40'000'000);
  ASSERT_EQ(run.Error, "");
  ::vel::testing::TFrame screen(320, 240);
  // Replays the recorded bus traffic into a model of the display, two bytes to a pixel, so that
  // the checks below read pixels and not commands.
  for (const ::vel::testing::TMemoryWrite& w :
       ::vel::testing::MemoryWrites(run.Records, ::vel::testing::TPixelBus::TwoBytes))
    screen.Apply(w);

  const std::vector<int> data = HexBytes(font.Lines);
  ASSERT_GT(data.size(), 3u);
  // As read here, the font data begins with 3 bytes, the first being the first character and the
  // third the height, followed by 3 bytes for each glyph. If the first character is '0', its entry
  // is at 3; if it were '/', one code lower, the entry would be at 6.
  const int entry = 3 + 3 * ('0' - data[0]), height = data[2];
  const int width = data[static_cast<std::size_t>(entry)];
  // The glyph's offset is stored low byte first: 0x21 and 0x01 give 0x0121, or 289, counted from
  // the start of the data.
  const int offset = data[static_cast<std::size_t>(entry) + 1] | data[static_cast<std::size_t>(entry) + 2]
                                                                     << 8;
  ASSERT_GT(width, 0);
  int ink = 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // Each row starts on a new byte. A width of 9 takes (9 + 7) / 8 = 2 bytes, and column 8 is
      // read from the second.
      const int byte = data[static_cast<std::size_t>(offset + row * ((width + 7) / 8) + column / 8)];
      // The leftmost pixel is the top bit; the shift binds tighter than the mask, so column 3
      // tests bit 4.
      const bool set = (byte << (column % 8) & 0x80) != 0;
      ink += set;
      // The text was written at 0, 20, hence the row offset. Ink must be blue and the rest still
      // the white of the filled screen.
      EXPECT_EQ(screen.At(column, 20 + row), set ? 0x001F : 0xFFFF) << "row " << row << " column " << column;
    }
  // A blank glyph would satisfy the loop on a white screen, so some ink is required.
  EXPECT_GT(ink, 0);
  EXPECT_EQ(screen.At(50, 50), 0xF800);
  EXPECT_EQ(screen.At(51, 50), 0x001F);
  // JPEG is lossy, so green is not compared exactly. In 5-6-5 colour the first mask covers red and
  // blue, which must be zero; the next check wants a green value above 48 of 63.
  EXPECT_EQ(screen.At(60, 50) & 0xF81F, 0) << "a green picture";
  EXPECT_GT(screen.At(60, 50) & 0x07E0, 0x0600);
}

}  // namespace
}  // namespace vel::designer::testing
