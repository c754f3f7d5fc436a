// The six units, the three include files and the shared screen emitters of a design with a const
// and a dynamic screen equal their reviewed texts.
#include <QImage>
#include <string>

#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

std::string Expected(const std::string& name) {
  return vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) + "/designer/codegen_ft800/tests/expected/" +
                                    name);
}

class ExpectedFrames : public Ft800Fixture {
 protected:
  // Main, const: a static button and a static EVE button; Setup, dynamic: a button, a label in a
  // font of its own, a check box, a spinner (a running co-processor object) and a picture.
  void BuildDesign() {
    TQnScreen* main = AddScreen("Main", true);
    AddWidget(*main, "TDgrButton", "Button1", true);
    AddWidget(*main, "TDgrEveButton", "EveButton1", true);
    TQnScreen* setup = AddScreen("Setup");
    AddWidget(*setup, "TDgrButton", "Button2");
    auto* text = dynamic_cast<IQnTextProperty*>(AddWidget(*setup, "TDgrLabel", "Label1"));
    ASSERT_NE(text, nullptr);
    text->SetFontName("Tahoma");
    text->SetFontSize(11);
    text->SetSystemFont(false);
    AddWidget(*setup, "TDgrCheckBox", "CheckBox1");
    AddWidget(*setup, "TDgrEveSpinner", "EveSpinner1");
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(Hardware.File("Logo.bmp")), "BMP"));
    auto* image = dynamic_cast<IQnImageProperties*>(AddWidget(*setup, "TDgrImage", "Image1"));
    ASSERT_NE(image, nullptr);
    image->SetPicturePath(Hardware.File("Logo.bmp"));
  }
  void ExpectText(const std::string& name, const std::string& text) {
    const std::string expected = Expected(name);
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(text, expected) << name;
  }
};

TEST_F(ExpectedFrames, UnitsAndIncludeFilesOfTheDesign) {
  OpenProject("FT812");
  BuildDesign();
  Converter.FontName = "Tahoma11x13";
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared({"Button1Click", "Setup_OnPress"});
  const std::optional<TStringList> resources = generator->GenerateResources();
  ASSERT_TRUE(resources.has_value());
  ExpectText("Design_resources.vrsc", UnitText(*resources));
  ExpectText("Design_resources.inc", IncludeText("resources"));
  ExpectText("Design_types.vrsc", UnitText(generator->GenerateTypes()));
  ExpectText("Design_driver.vrsc", UnitText(generator->GenerateDriver()));
  ExpectText("Design_driver.inc", IncludeText("driver"));
  ExpectText("Design_events_code.vrsc", UnitText(generator->GenerateEventsCode({})));
  ExpectText("Design_main.vrsc", Dated(UnitText(generator->GenerateMain())));
  ExpectText("Design_objects.vrsc", UnitText(generator->GenerateObjects()));
  ExpectText("Design_objects.inc", IncludeText("objects"));
  EXPECT_FALSE(generator->Report().HasErrors());
}

// The header copies of SetCurrentQnScreenByIndex and the pointer variables of the lookup
// routines, with and without the screen saver.
TEST_F(ExpectedFrames, ScreenEmittersOfTheDesign) {
  OpenProject("FT812");
  BuildDesign();
  AddWidget(*Screens[1], "TDgrEveScreenSaver", "EveScreenSaver1");
  AddWidget(*Screens[1], "TDgrLine", "Line1");
  std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
  TStringList lines;
  for (const bool isConst : {true, false}) {
    lines.Add(isConst ? "// const" : "// dynamic");
    generator->AddScreenHeaderCopy(lines, isConst);
  }
  for (const bool withScreenSaver : {true, false}) {
    lines.Add(withScreenSaver ? "// pointers with the screen saver" : "// pointers without the screen saver");
    generator->AddObjectPointerVars(lines, generator->UsedObjTypes(), withScreenSaver);
  }
  ExpectText("Design_emitters.txt", UnitText(lines));
}

}  // namespace
}  // namespace vel::designer::testing
