// The design's fonts and picture arrays: text widgets' fonts by screen, pictures read from their
// files, and the pictures that cannot become arrays reported with their widget and screen.
#include <filesystem>
#include <fstream>

#include "designer/codegen/DesignResources.h"
#include "designer/codegen/tests/CodeGenFixture.h"
#include "designer/properties/TextProperty.h"
#include "designer/resources/ImageUtils.h"

namespace vel::designer::testing {
namespace {

namespace fs = std::filesystem;

// Collects fonts and pictures from screens built in memory and checks both the results and the
// report entries. Fonts are read from the text widgets of each screen, then checked for missing
// families. Pictures come from an image list that ties a path to its widget; the screens are
// passed along so that a failed picture can be reported with the names of its widget and screen.
// The picture files are written to the fixture's hardware folder, which also serves as the base of
// relative paths.
class DesignResourcesTest : public CodeGenFixture {};

TEST_F(DesignResourcesTest, FontUsesByScreen) {
  TQnScreen* main = AddScreen("Main");
  // AddWidget returns the general control type, so the font setters are reached through the text
  // property interface. The assertion stops the test before a null pointer is used.
  auto* label = dynamic_cast<IQnTextProperty*>(AddWidget(*main, "TDgrLabel", "Title"));
  ASSERT_NE(label, nullptr);
  label->SetFontName("Verdana");
  label->SetFontSize(12);
  TFontStyles style;
  style.Include(TFontStyle::fsItalic);
  label->SetFontStyle(style);
  label->SetStartChar(48);
  label->SetEndChar(57);
  // A null entry in the screen list must be passed over, so the result still holds the label's use
  // alone.
  Screens.push_back(nullptr);
  const std::vector<TFontUse> uses = CollectFontUses(Screens, nullptr);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].Font.Name, "Verdana");
  EXPECT_EQ(uses[0].Font.Size, 12);
  // The style set arrives as a number with one bit per style; italic alone gives 2.
  EXPECT_EQ(uses[0].Font.Style, 2);
  EXPECT_EQ(uses[0].Font.StartChar, 48);
  EXPECT_EQ(uses[0].Font.EndChar, 57);
  EXPECT_EQ(uses[0].Screen, "Main");
  EXPECT_EQ(uses[0].Object, "Title");

  TGenerationReport report;
  // Both uses of the unknown family share one warning although their sizes differ, and it lists
  // the widgets as A (S), B (S).
  ReportMissingFontFamilies({uses[0], {.Font = {.Name = "NoSuchFamily Xq", .Size = 8}, .Screen = "S", .Object = "A"},
                             {.Font = {.Name = "NoSuchFamily Xq", .Size = 9}, .Screen = "S", .Object = "B"}},
                            report);
  ASSERT_EQ(report.Entries().size(), 1u);  // Verdana has a stand-in: no warning
  const TReportEntry& warning = report.Entries().back();
  EXPECT_EQ(warning.Kind, TReportKind::rkWarning);
  EXPECT_NE(warning.Text.find("NoSuchFamily Xq"), std::string::npos) << warning.Text;
  EXPECT_NE(warning.Text.find("A (S), B (S)"), std::string::npos) << warning.Text;
  EXPECT_FALSE(report.HasErrors());
}

TEST_F(DesignResourcesTest, PictureArraysAndUnusablePictures) {
  TQnScreen* main = AddScreen("Main");
  // The image list identifies the owner by this interface pointer, so each cast must come from the
  // widget that the report is to name.
  IInterface* logo = dynamic_cast<IInterface*>(AddWidget(*main, "TDgrImage", "Logo"));
  IInterface* icon = dynamic_cast<IInterface*>(AddWidget(*main, "TDgrImage", "Icon"));
  IInterface* photo = dynamic_cast<IInterface*>(AddWidget(*main, "TDgrImage", "Photo"));
  IInterface* gone = dynamic_cast<IInterface*>(AddWidget(*main, "TDgrImage", "Gone"));
  // File names are appended to this text directly, so it has to end in a separator.
  const std::string folder = Hardware.File("");
  // The content is 17 arbitrary bytes, not a real picture. The array of 17 bytes expected below
  // shows that the file is copied without decoding.
  std::ofstream(folder + "photo.jpg", std::ios::binary) << std::string(17, '\x11');
  std::ofstream(folder + "icon.png", std::ios::binary) << "PNG";
  TMyImageList images;
  // The relative path is resolved against the folder given to AddImageArrays, while the next two
  // paths are already complete.
  images.AddImage("./photo.jpg", photo);
  images.AddImage(folder + "icon.png", icon);
  // No such file is written, so this picture fails on reading; the PNG above exists but cannot
  // become an array.
  images.AddImage(folder + "gone.bmp", gone);
  images.AddImage("", logo);
  TStringList lines;
  std::vector<std::string> names;
  TGenerationReport report;
  AddImageArrays(images, Screens, folder, {}, lines, names, report);
  // Four pictures give two arrays, the photo's and one no_image_TFT_bmp. The empty path of Logo
  // brings no report entry, so only Icon and Gone are reported.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].find("const photo_jpg : array[17] of byte = ("), 0u) << names[0];
  EXPECT_EQ(names[1].find("const no_image_TFT_bmp : array["), 0u) << names[1];
  ASSERT_EQ(report.Entries().size(), 2u);
  for (const auto& [entry, object, path] : {std::tuple{0, "Icon", "icon.png"}, {1, "Gone", "gone.bmp"}}) {
    const TReportEntry& e = report.Entries()[static_cast<std::size_t>(entry)];
    EXPECT_EQ(e.Object, object);
    EXPECT_EQ(e.Screen, "Main");
    EXPECT_NE(e.Text.find(path), std::string::npos) << e.Text;
    EXPECT_NE(e.Text.find(object), std::string::npos) << e.Text;
  }
}

}  // namespace
}  // namespace vel::designer::testing
