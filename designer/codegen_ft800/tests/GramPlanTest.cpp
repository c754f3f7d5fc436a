// The graphics-RAM plan: picture sizes by pixel format and controller, 4-aligned blocks from 0,
// one address a picture file, font blocks of the converted fonts' sizes with their handles, the
// screens' StaticResourceSize, and screens past the controller's graphics RAM.
#include <QImage>
#include <string>
#include <vector>

#include "designer/codegen_ft800/GramPlan.h"
#include "designer/codegen_ft800/tests/Ft800BoardFixture.h"
#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrImage.h"
#include "tests/support/BmpFile.h"

namespace vel::designer::testing {
namespace {

// Value 0 is left out and ObjTypeCount is the exclusive end, so the set holds the enumerators from
// 1 to ObjTypeCount - 1. PlanScreen takes such a set as its filter; passing this one lets pictures
// and fonts be planned in one call.
TObjTypesSet AllTypes() {
  TObjTypesSet set;
  for (int32_t t = 1; t < ObjTypeCount; ++t) set.Include(static_cast<TObjTypes>(t));
  return set;
}

// A converted font of `size` bytes under the identifier.
TFontEntry Font(const std::string& name, int32_t points, const std::string& identifier, uint32_t size) {
  // The size stands only in the array bound of the first line; the data is a single 0x00 whatever
  // the size. A plan that reports 2648 bytes for such a font must therefore have read the declared
  // bound, not counted the values.
  return {.Font = {.Name = name, .Size = points},
          .Identifier = identifier,
          .Lines = {"const " + identifier + " : array[" + std::to_string(size) + "] of byte = (", "0x00",
                    "); code;"}};
}

// Tests put widgets on a screen, fill Fonts, take a list from Plan and call PlanScreen. The
// results are then read from the list's blocks, from the diagram's StaticResourceSize and from
// Report.
class GramPlanTest : public Ft800BoardFixture {
 protected:
  // A static image of a width x height bitmap file with the bits and palette, in the project folder.
  TDgrImage* AddImage(TQnScreen& screen, const std::string& name, const std::string& file, int bits,
                      int width, int height, const std::vector<TRgb>& palette = {}, bool isStatic = true) {
    // Bits are rounded up to whole bytes a row: 100 pixels of 1 bit give (100 + 7) / 8 = 13 bytes,
    // and 10 pixels of 4 bits give 5. The pixels are all zero, as the plan is checked for sizes
    // and not for content.
    const std::string row(static_cast<std::size_t>((width * bits + 7) / 8), '\0');
    Hardware.Write(file,
                   vel::testing::BmpFileBytes(bits, width, palette, std::vector<std::string>(height, row)));
    auto* image = dynamic_cast<TDgrImage*>(AddWidget(screen, "TDgrImage", name, isStatic));
    image->PicturePath = ".\\" + file;
    // The dimensions are set by hand because nothing here loads the file into the widget. They
    // must agree with the file just written.
    image->OriginalWidth = width;
    image->OriginalHeight = height;
    return image;
  }
  // A text widget in the font, which is a custom one unless `system`.
  TDiagramControl* AddText(TQnScreen& screen, const std::string& className, const std::string& name,
                           const std::string& font, int32_t points, bool isStatic, bool system = false) {
    // The class must be one with text properties, since the result of the cross-cast below is used
    // without a check.
    TDiagramControl* control = AddWidget(screen, className, name, isStatic);
    auto* text = dynamic_cast<IQnTextProperty*>(control);
    text->SetFontName(font);
    text->SetFontSize(points);
    text->SetSystemFont(system);
    return control;
  }
  // Each call makes a fresh list, so blocks of an earlier plan do not carry over, while Report is
  // shared by all the lists of one test. Fonts is filled before the call.
  TFT800GRamInfoList Plan(const std::string& controller) {
    return TFT800GRamInfoList(Fonts, GRamTargetOf(controller), Folder, Report);
  }
  std::vector<TFontEntry> Fonts;
  // Hardware comes from the base fixture, so it is already constructed when this initialiser runs.
  const std::string Folder = Hardware.File("");
  TGenerationReport Report;
};

TEST_F(GramPlanTest, PictureSizeByPixelFormatAndController) {
  // Equal red, green and blue in every entry make the palette grey, which keeps the 4-bit picture
  // at 4 bits a pixel.
  const std::vector<TRgb> grey16(16, TRgb{7, 7, 7});
  struct TCase {
    const char* Name;
    std::string Controller;
    int Bits;
    std::vector<TRgb> Palette;
    uint32_t Size;
  };
  // The picture is 100 x 50, so 5000 pixels: two bytes each give 10000, three give 15000. 24 bits
  // stay three bytes on FT812 and FT813 but become two on FT800, and 32 bits become two on FT810.
  // With 4 bits a row is 50 bytes, hence 2500; with 1 bit it is 13, hence 650.
  const TCase cases[] = {
      {"24 bits FT800", "FT800", 24, {}, 10000},
      {"24 bits FT812", "FT812", 24, {}, 15000},
      {"24 bits FT813", "FT813", 24, {}, 15000},
      {"32 bits FT810", "FT810", 32, {}, 10000},
      {"16 bits", "FT812", 16, {}, 10000},
      {"4 bits grey", "FT800", 4, grey16, 2500},
      // Rows end on a whole byte: 13 bytes a row of 100 pixels, as the driver copies them.
      {"1 bit black and white", "FT800", 1, {{0, 0, 0}, {255, 255, 255}}, 650},
      {"8 bits grey", "FT800", 8, {{0, 0, 0}, {9, 9, 9}}, 5000},
      {"8 bits coloured: 16-bit colour", "FT800", 8, {{0, 0, 0}, {255, 0, 0}}, 10000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own screen and its own plan, so the rewritten p.bmp is measured afresh
    // and its block starts at address 0.
    TQnScreen* screen = AddScreen(c.Name, true);
    AddImage(*screen, "Picture", "p.bmp", c.Bits, 100, 50, c.Palette);
    TFT800GRamInfoList plan = Plan(c.Controller);
    plan.PlanScreen(screen, AllTypes());
    // Stops the case here if there is no block, since the next lines index the first one.
    ASSERT_EQ(plan.Blocks().size(), 1u);
    EXPECT_EQ(plan.Blocks()[0]->Size, c.Size);
    EXPECT_EQ(plan.Blocks()[0]->Address, 0u);
    EXPECT_EQ(screen->QnDiagram()->StaticResourceSize, static_cast<int32_t>(c.Size));
  }
  // The co-processor decodes a JPEG picture into 16-bit colour.
  TQnScreen* photos = AddScreen("Photos", true);
  auto* photo = dynamic_cast<TDgrImage*>(AddWidget(*photos, "TDgrImage", "Photo", true));
  photo->PicturePath = ".\\photo.jpg";
  // No photo.jpg is written, and the size is that of the picture in memory: 20 x 10 pixels at two
  // bytes are 400.
  photo->Picture = QImage(20, 10, QImage::Format_RGB32);
  TFT800GRamInfoList plan = Plan("FT812");
  plan.PlanScreen(photos, AllTypes());
  EXPECT_EQ(plan.FindByObject(photo)->Size, 400u);
  // Report gathers over all the cases above, so one check covers every format.
  EXPECT_TRUE(Report.Empty());
}

TEST_F(GramPlanTest, PicturesFromZeroFourAlignedOneAddressAFileThenFonts) {
  TQnScreen* main = AddScreen("Main", true);
  // 16 x 5 pixels of 1 bit: 10 bytes.
  TDgrImage* first = AddImage(*main, "First", "a.bmp", 1, 16, 5);
  // The path is then set to a spelling that differs in case from the first image's a.bmp. The two
  // must still count as one file and share address 0.
  TDgrImage* again = AddImage(*main, "Again", "A.BMP", 1, 16, 5);
  again->PicturePath = ".\\A.bmp";
  TDgrImage* second = AddImage(*main, "Second", "b.bmp", 1, 16, 5);
  TDgrImage* dynamic = AddImage(*main, "Dynamic", "c.bmp", 1, 16, 5, {}, false);
  TDiagramControl* label = AddText(*main, "TDgrLabel", "Title", "Tahoma", 11, true);
  Fonts.push_back(Font("Tahoma", 11, "Tahoma11x13_Regular", 2648));
  TFT800GRamInfoList plan = Plan("FT800");
  plan.PlanScreen(main, AllTypes());
  EXPECT_EQ(plan.FindByObject(first)->Address, 0u);
  EXPECT_EQ(plan.FindByObject(again)->Address, 0u);
  // The first picture ends at 10, which is rounded up to 12. The second ends at 22, so the font
  // starts at 24.
  EXPECT_EQ(plan.FindByObject(second)->Address, 12u);
  // A dynamic image has no block in the plan, and so adds nothing to the static size checked
  // below.
  EXPECT_EQ(plan.FindByObject(dynamic), nullptr);
  const TFontFT800GRamInfoItem* font = plan.FindFontByObject(label);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Address, 24u);
  EXPECT_EQ(font->Size, 2648u);
  EXPECT_EQ(font->FontHandle, 1u);
  // A picture's block is not returned as a font, although the same object has a block in the plan.
  EXPECT_EQ(plan.FindFontByObject(first), nullptr);
  // The total is the end of the last static block, here the font's: 24 + 2648 = 2672.
  EXPECT_EQ(main->QnDiagram()->StaticResourceSize, 24 + 2648);
}

TEST_F(GramPlanTest, FontHandlesAndStaticBeforeDynamic) {
  TQnScreen* main = AddScreen("Main", true);
  // Dynamic first in the diagram: static kinds are still met first.
  TDiagramControl* dynamicText = AddText(*main, "TDgrEveText", "Shared", "Verdana", 20, false);
  TDiagramControl* staticButton = AddText(*main, "TDgrEveButton", "Fixed", "Verdana", 20, true);
  TDiagramControl* staticLabel = AddText(*main, "TDgrLabel", "Same", "Verdana", 20, true);
  Fonts.push_back(Font("Verdana", 20, "Verdana17x24_Regular", 1001));
  std::vector<TDiagramControl*> labels;
  // Each point size from 8 to 21 is a font of its own, so with Verdana the screen uses fifteen
  // custom fonts.
  for (int i = 0; i < 14; ++i) {
    labels.push_back(AddText(*main, "TDgrLabel", "L" + std::to_string(i), "Arial", 8 + i, false));
    Fonts.push_back(Font("Arial", 8 + i, "Arial" + std::to_string(i) + "_Regular", 100));
  }
  AddText(*main, "TDgrLabel", "Builtin", "Roboto", 14, true, true);
  TFT800GRamInfoList plan = Plan("FT800");
  plan.PlanScreen(main, AllTypes());
  const TFontFT800GRamInfoItem* fixed = plan.FindFontByObject(staticButton);
  const TFontFT800GRamInfoItem* same = plan.FindFontByObject(staticLabel);
  const TFontFT800GRamInfoItem* shared = plan.FindFontByObject(dynamicText);
  // All three Verdana widgets share one handle and one address; the dynamic one reuses the place
  // of the static font instead of getting its own.
  EXPECT_EQ(fixed->FontHandle, 1u);
  EXPECT_EQ(fixed->Address, 0u);
  EXPECT_EQ(same->Address, 0u);
  EXPECT_EQ(shared->FontHandle, 1u);
  EXPECT_EQ(shared->Address, 0u);
  EXPECT_EQ(shared->Size, 1001u);
  // Verdana has handle 1, so the Arial fonts count on from 2: the thirteenth gets 14, the last one
  // usable here, and the next falls to 0.
  EXPECT_EQ(plan.FindFontByObject(labels[0])->FontHandle, 2u);
  EXPECT_EQ(plan.FindFontByObject(labels[12])->FontHandle, 14u);
  EXPECT_EQ(plan.FindFontByObject(labels[13])->FontHandle, 0u);  // the fifteenth font
  // Blocks are counted by widget, not by font: three for Verdana, though they share an address,
  // and fourteen for Arial.
  EXPECT_EQ(plan.Blocks().size(), 17u);                          // the system font has none
  // Dynamic fonts are placed at run time after DynResStart.
  EXPECT_EQ(main->QnDiagram()->StaticResourceSize, 1001);
}

TEST_F(GramPlanTest, ScreensPlannedApartFromZero) {
  TQnScreen* main = AddScreen("Main", true);
  TQnScreen* settings = AddScreen("Settings");
  // A row of 10 pixels at 4 bits is 5 bytes, so each picture takes 50 bytes and the next address
  // is 52.
  AddImage(*main, "Logo", "p.bmp", 4, 10, 10, std::vector<TRgb>(16, TRgb{1, 1, 1}));
  AddImage(*settings, "Same", "p.bmp", 4, 10, 10, std::vector<TRgb>(16, TRgb{1, 1, 1}));
  AddImage(*settings, "Other", "q.bmp", 4, 10, 10, std::vector<TRgb>(16, TRgb{1, 1, 1}));
  TFT800GRamInfoList plan = Plan("FT800");
  plan.PlanScreen(main, AllTypes());
  plan.PlanScreen(settings, AllTypes());
  EXPECT_EQ(plan.Blocks().size(), 3u);
  // Settings starts again from 0 although Main was planned first in the same list; its second
  // picture goes to 52 and ends at 102.
  EXPECT_EQ(plan.FindByObject(settings->QnDiagram()->Object(0))->Address, 0u);
  EXPECT_EQ(plan.FindByObject(settings->QnDiagram()->Object(1))->Address, 52u);
  EXPECT_EQ(main->QnDiagram()->StaticResourceSize, 50);
  EXPECT_EQ(settings->QnDiagram()->StaticResourceSize, 102);
  // Planned again, a screen's blocks are replaced.
  plan.PlanScreen(settings, AllTypes());
  // Without the replacement there would be five blocks. Main's block must survive as well, or the
  // count would be two.
  EXPECT_EQ(plan.Blocks().size(), 3u);
}

TEST_F(GramPlanTest, ScreenPastGraphicsRamIsAReportErrorNamingIt) {
  struct TCase {
    std::string Controller;
    uint32_t FontSize;
    bool Error;
  };
  // A font that exactly fills the 256 KiB of an FT800 is accepted, and one byte more is an error
  // on FT801. The same size fits FT812, as the limit for FT810 and FT812 is 1 MiB.
  const TCase cases[] = {{"FT800", 256 * 1024, false},
                         {"FT801", 256 * 1024 + 1, true},
                         {"FT812", 256 * 1024 + 1, false},
                         {"FT810", 1024 * 1024 + 1, true}};
  TQnScreen* main = AddScreen("Main", true);
  AddText(*main, "TDgrLabel", "Big", "Tahoma", 72, true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Controller + " " + std::to_string(c.FontSize));
    Fonts = {Font("Tahoma", 72, "Tahoma70x90_Regular", c.FontSize)};
    // Report outlives the pass: without this, the error of the FT801 case would make the FT812
    // case fail.
    Report.Clear();
    TFT800GRamInfoList plan = Plan(c.Controller);
    plan.PlanScreen(main, AllTypes());
    // Past this point an expected error is known to exist, so the first entry can be read.
    ASSERT_EQ(Report.HasErrors(), c.Error);
    if (!c.Error) continue;
    EXPECT_EQ(Report.Entries()[0].Screen, "Main");
    EXPECT_NE(Report.Entries()[0].Text.find("screen Main"), std::string::npos) << Report.Entries()[0].Text;
    EXPECT_NE(Report.Entries()[0].Text.find(c.Controller), std::string::npos) << Report.Entries()[0].Text;
  }
}

TEST_F(GramPlanTest, RomFontHandles) {
  TQnScreen* main = AddScreen("Main");
  struct TCase {
    std::string Font;
    int32_t Points;
    int First;
    int32_t Handle;
  };
  // Handle 16 is the fallback for an unlisted size such as Helvetica 9, for another font such as
  // Arial, and for "roboto", as names are compared by case. For Nouveau IBM the first character
  // chooses between two handles: size 12 gives 18 from 0 and 19 from 1, so it is zero or not that
  // counts.
  const TCase cases[] = {{"Roboto", 16, 32, 16},     {"Roboto", 14, 32, 29},      {"roboto", 14, 32, 16},
                         {"Roboto", 8, 32, 26},      {"Roboto", 24, 32, 31},      {"Helvetica", 14, 32, 23},
                         {"Helvetica", 8, 32, 20},   {"Helvetica", 24, 32, 25},   {"Helvetica", 9, 32, 16},
                         {"Nouveau IBM", 10, 0, 16}, {"Nouveau IBM", 10, 32, 17}, {"Nouveau IBM", 12, 0, 18},
                         {"Nouveau IBM", 12, 1, 19}, {"Nouveau IBM", 14, 0, 16},  {"Arial", 14, 32, 16}};
  for (const TCase& c : cases) {
    TDiagramControl* control = AddText(*main, "TDgrLabel", "L", c.Font, c.Points, false, true);
    dynamic_cast<IQnTextProperty*>(control)->SetStartChar(static_cast<uint8_t>(c.First));
    EXPECT_EQ(GetRomFontHandle(*control), c.Handle) << c.Font << " " << c.Points << " from " << c.First;
  }
  // A widget that was given no font gets the fallback handle too, so callers need not check the
  // kind first.
  EXPECT_EQ(GetRomFontHandle(*AddWidget(*main, "TDgrBox", "Box")), 16);
}

}  // namespace
}  // namespace vel::designer::testing

namespace vel::designer::testing {
namespace {

// Runs the plan through the generator's resources step instead of building the list directly, so
// the collecting of fonts is covered as well.
class GeneratorPlanTest : public Ft800Fixture {};

// The resources step collects the fonts and plans every screen; OnlySystemFonts holds while no
// screen has a custom font.
TEST_F(GeneratorPlanTest, OnlySystemFontsAndFontHandles) {
  OpenProject("FT800");
  TQnScreen* main = AddScreen("Main", true);
  TQnScreen* setup = AddScreen("Setup");
  auto* system = dynamic_cast<IQnTextProperty*>(AddWidget(*main, "TDgrLabel", "Label1", true));
  system->SetFontName("Roboto");
  system->SetFontSize(16);
  system->SetSystemFont(true);
  // The generator is made after the widgets are set up, and a new one is made below once the
  // design has changed.
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  ASSERT_TRUE(generator->GenerateResources().has_value());
  EXPECT_TRUE(generator->OnlySystemFonts());
  EXPECT_TRUE(generator->GRamPlan().Blocks().empty());

  // One custom font on the second screen is enough to turn OnlySystemFonts off, though the first
  // screen still has only its system font.
  TDiagramControl* label = AddWidget(*setup, "TDgrLabel", "Label2");
  auto* custom = dynamic_cast<IQnTextProperty*>(label);
  custom->SetFontName("Tahoma");
  custom->SetFontSize(11);
  custom->SetSystemFont(false);
  generator = Prepared();
  ASSERT_TRUE(generator->GenerateResources().has_value());
  EXPECT_FALSE(generator->OnlySystemFonts());
  ASSERT_NE(generator->GRamPlan().FindFontByObject(label), nullptr);
  EXPECT_EQ(generator->GRamPlan().FindFontByObject(label)->FontHandle, 1u);
  // The fake converter's font has 1 byte.
  EXPECT_EQ(generator->GRamPlan().FindFontByObject(label)->Size, 1u);
  // Running the step again on the same generator must replace the plan: there is still one block,
  // not two.
  ASSERT_TRUE(generator->GenerateResources().has_value());
  EXPECT_EQ(generator->GRamPlan().Blocks().size(), 1u);
}

}  // namespace
}  // namespace vel::designer::testing
