// The generator's fonts and pictures: font entries of every screen and the resource collection,
// conversion failures and unusable pictures in the generation report, and the binary resources.
#include <QImage>
#include <filesystem>

#include "designer/codegen/tests/CodeGenFixture.h"
#include "designer/codegen/tests/FakeFontConverter.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "platform/Text.h"

namespace vel::designer::testing {
namespace {

struct TLabelFont {
  std::string Name;
  int32_t Size = 10;
  bool Bold = false;
  uint8_t Start = 32, End = 127;
  bool System = false;
};

class GeneratorResourcesTest : public CodeGenFixture {
 protected:
  void SetUp() override {
    Converter.FontName.clear();
    Generator.SetFontConverter(Converter.Function());
  }
  void AddLabel(TQnScreen& screen, const std::string& name, const TLabelFont& font) {
    auto* text = dynamic_cast<IQnTextProperty*>(AddWidget(screen, "TDgrLabel", name));
    ASSERT_NE(text, nullptr);
    text->SetFontName(font.Name);
    text->SetFontSize(font.Size);
    TFontStyles style;
    if (font.Bold) style.Include(TFontStyle::fsBold);
    text->SetFontStyle(style);
    text->SetStartChar(font.Start);
    text->SetEndChar(font.End);
    text->SetSystemFont(font.System);
  }
  // A picture file of 2 x 1 pixels of the format ("BMP", "JPG").
  static void WritePicture(const std::string& path, const char* format) {
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), format));
  }
  static void AddPicture(TQnScreen& screen, const std::string& name, const std::string& path) {
    auto* picture = dynamic_cast<IQnImageProperties*>(AddWidget(screen, "TDgrImage", name));
    ASSERT_NE(picture, nullptr);
    picture->SetPicturePath(path);
  }
  std::vector<std::string> FontTexts() {
    std::vector<std::string> texts;
    for (const TFontEntry& entry : Generator.Fonts()) texts.push_back(entry.Text());
    return texts;
  }

  TFakeConverter Converter;
};

// One entry a font over the screens and the resource collection, ranges merged, system fonts left
// out, sorted by text without regard to case.
TEST_F(GeneratorResourcesTest, FontEntriesOfTheWholeDesign) {
  OpenProject("HX8347-D", "Default");
  TQnScreen* main = AddScreen("Main");
  AddLabel(*main, "Title", {.Name = "Verdana", .Start = 32, .End = 64});
  AddLabel(*main, "Digits", {.Name = "Verdana", .Start = 48, .End = 57});
  AddLabel(*main, "Heading", {.Name = "Verdana", .Bold = true});
  AddLabel(*main, "Clock", {.Name = "Arial", .System = true});
  TQnScreen* setup = AddScreen("Setup");
  AddLabel(*setup, "Value", {.Name = "Verdana", .Start = 60, .End = 90});
  TQnScreen resources;
  AddLabel(resources, "Kept", {.Name = "courier", .Size = 8});
  Generator.SetScreens(Screens);
  Generator.SetResourceCollection(resources.QnDiagram());
  Generator.CollectFonts(Generator.Fonts());
  EXPECT_EQ(FontTexts(),
            (std::vector<std::string>{"courier,8,,courier8_Regular", "Verdana,10,,Verdana10_Regular",
                                      "Verdana,10,Bold,Verdana10_Bold"}));
  const TFontEntry& merged = Generator.Fonts()[1];
  EXPECT_EQ(merged.Font.StartChar, 32);
  EXPECT_EQ(merged.Font.EndChar, 90);
  EXPECT_EQ(merged.Lines.front(), "const Verdana10_Regular : array[1] of byte = (");
  EXPECT_EQ(Generator.FindFontName({.Name = "Verdana", .Size = 10, .Style = 1}), "Verdana10_Bold");
  EXPECT_EQ(Generator.FindFontName({.Name = "Arial", .Size = 10}), "");
  EXPECT_FALSE(Generator.Report().HasErrors());
}

// A failed conversion is one report error naming the font, its size and a widget, however often
// the fonts are collected.
TEST_F(GeneratorResourcesTest, FailedConversionIsReportedOnce) {
  OpenProject("HX8347-D", "Default");
  AddLabel(*AddScreen("Main"), "Title", {.Name = "Verdana", .Size = 14});
  Converter.Fail = true;
  Generator.SetScreens(Screens);
  Generator.CollectFonts(Generator.Fonts());
  Generator.CollectFonts(Generator.Fonts());
  ASSERT_EQ(Generator.Fonts().size(), 1u);
  EXPECT_EQ(Generator.Fonts()[0].Identifier, "");
  std::vector<TReportEntry> errors;
  std::ranges::copy_if(Generator.Report().Entries(), std::back_inserter(errors),
                       [](const TReportEntry& e) { return e.Kind == TReportKind::rkError; });
  ASSERT_EQ(errors.size(), 1u);
  const TReportEntry& error = errors[0];
  EXPECT_NE(error.Text.find("Verdana 14"), std::string::npos) << error.Text;
  EXPECT_EQ(error.Screen, "Main");
  EXPECT_EQ(error.Object, "Title");
}

// Pictures of the screens count once a picture kind is used; those of the resource collection only
// with EXT_RSRC. A missing picture is a report error naming the widget, its screen and the path.
TEST_F(GeneratorResourcesTest, PicturesOfScreensAndResourceCollection) {
  OpenProject("HX8347-D", "Default");
  const std::string folder = Hardware.File("");
  WritePicture(folder + "gone.bmp", "BMP");
  WritePicture(folder + "stored.bmp", "BMP");
  TQnScreen* main = AddScreen("Main");
  AddPicture(*main, "Gone", folder + "gone.bmp");
  std::filesystem::remove(folder + "gone.bmp");
  TQnScreen resources;
  AddPicture(resources, "Stored", folder + "stored.bmp");
  Generator.SetScreens(Screens);
  Generator.SetResourceCollection(resources.QnDiagram());
  struct TCase {
    bool UsedTypesFilled, ExternalResources;
    int Expected;
  };
  for (const TCase& c : {TCase{false, false, 0}, {false, true, 1}, {true, false, 1}, {true, true, 2}}) {
    if (c.UsedTypesFilled) Generator.FillUsedObjectTypes();
    Project->ExternalResources = c.ExternalResources;
    TMyImageList images;
    Generator.CollectImages(&images);
    EXPECT_EQ(images.Count(), c.Expected) << c.UsedTypesFilled << c.ExternalResources;
  }
  Generator.Images().Clear();
  Project->ExternalResources = false;
  Generator.CollectImages(&Generator.Images());
  TStringList lines;
  Generator.Report().Clear();
  Generator.AddImageArrays(lines, {});
  EXPECT_EQ(lines.Count(), 0);
  ASSERT_EQ(Generator.Report().Entries().size(), 1u);
  const TReportEntry& error = Generator.Report().Entries()[0];
  EXPECT_EQ(error.Object, "Gone");
  EXPECT_EQ(error.Screen, "Main");
  EXPECT_NE(error.Text.find(folder + "gone.bmp"), std::string::npos) << error.Text;
}

// A binary resource project: the unit names each font and picture, the file holds their data; a
// picture widget without picture holds the placeholder.
TEST_F(GeneratorResourcesTest, BinaryResources) {
  OpenProject("HX8347-D", "Default", false);
  Generator.SetProjectFile(Project->ProjectFileName);
  const std::string folder = Hardware.File("");
  WritePicture(folder + "dot.jpg", "JPG");
  TQnScreen* main = AddScreen("Main");
  AddLabel(*main, "Title", {.Name = "Verdana"});
  AddPicture(*main, "Dot", folder + "dot.jpg");
  AddPicture(*main, "Empty", "NO_IMAGE.BMP");  // drawn as the built-in placeholder
  Project->Board().ExtMem.JpegToBmp = false;
  Generator.SetScreens(Screens);
  Generator.FillUsedObjectTypes();
  const std::optional<std::string> stream = Generator.GenerateBinaryResources();
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->substr(0, 3), "RSC");
  std::string jpeg;
  ASSERT_TRUE(ReadFileBytes(folder + "dot.jpg", jpeg));
  EXPECT_NE(stream->find(jpeg), std::string::npos);
  const std::optional<TStringList> unit = Generator.GenerateResources();
  ASSERT_TRUE(unit.has_value());
  EXPECT_EQ((*unit)[0], "unit MyDisplayProject_resources;");
  EXPECT_NE(unit->Text().find("Verdana10_Regular"), std::string::npos) << unit->Text();
  EXPECT_NE(unit->Text().find("dot_jpg"), std::string::npos) << unit->Text();
  EXPECT_NE(unit->Text().find("no_image_TFT_bmp"), std::string::npos) << unit->Text();
  EXPECT_TRUE(Generator.GenerateResourcesHeader().has_value());
  EXPECT_FALSE(Generator.Report().HasErrors());
  // A picture path from "./" on is read from the project's folder.
  Generator.Images().Clear();
  Generator.Images().AddImage("./dot.jpg", dynamic_cast<IInterface*>(main->QnDiagram()->Object(1)));
  TStringList source, header;
  std::string relative;
  ASSERT_TRUE(Generator.WriteResources(source, header, relative));
  EXPECT_NE(relative.find(jpeg), std::string::npos);

  OpenProject("HX8347-D", "Default", true);
  EXPECT_FALSE(Generator.GenerateResources().has_value());
}

}  // namespace
}  // namespace vel::designer::testing
