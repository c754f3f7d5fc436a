/*
 * Pins down the text helpers of the designer, which turn captions, font styles and colours into
 * names and values, and the choice between active project and imported controller. Where the
 * result depends on the open project, a scope object installs one as the active project and puts
 * the former source back when it ends.
 */
#include <gtest/gtest.h>

#include "designer/hardware/Board.h"
#include "designer/hardware/Controllers.h"
#include "designer/hardware/tests/HardwareFixture.h"
#include "designer/project/DiagramUtils.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {
namespace {

using testing::THardwareFolder;

// Makes `project` the active project for its lifetime, or no project with nullptr.
class TActiveProjectScope {
 public:
  // The lambda keeps the bare pointer, so the project has to outlive the scope.
  explicit TActiveProjectScope(TProject* project)
      : FPrevious(SetActiveProjectSource([project] { return project; })) {}
  // Putting the former source back lets scopes nest and keeps one test's project out of the next.
  ~TActiveProjectScope() { SetActiveProjectSource(FPrevious); }
  TActiveProjectScope(const TActiveProjectScope&) = delete;
  TActiveProjectScope& operator=(const TActiveProjectScope&) = delete;

 private:
  TActiveProjectSource FPrevious;
};

TEST(DiagramUtils, MakeObjectNameMakesIdentifiers) {
  // Declared before the projects because their constructors read the controller catalogues.
  THardwareFolder folder;
  TProjectVistel eve;
  eve.Board().DisplayController = eve.Board().Controllers().FindDisplayController("FT812");
  TProjectVistel plain;
  plain.Board().DisplayController = plain.Board().Controllers().FindDisplayController("ILI9341");
  struct TCase {
    const char* Name;
    TProject* Active;
    const char* Result;
  };
  // Reserved words in any case, a leading digit and known class names get an underscore in front;
  // TEveDial does so only while an EVE project is active. A space becomes an underscore, other
  // signs are dropped, and a name with nothing left becomes "_".
  const TCase cases[] = {
      {"begin", nullptr, "_begin"},           {"BEGIN", nullptr, "_BEGIN"},
      {"2nd screen", nullptr, "_2nd_screen"}, {"TButton", nullptr, "_TButton"},
      {"TEveDial", &eve, "_TEveDial"},        {"TEveDial", &plain, "TEveDial"},
      {"TEveDial", nullptr, "TEveDial"},      {"%%%", nullptr, "_"},
      {"Ok-Button!", nullptr, "OkButton"},    {"", nullptr, "_"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TActiveProjectScope scope(c.Active);
    EXPECT_EQ(MakeObjectName(c.Name), c.Result);
  }
}

TEST(DiagramUtils, PaletteCaptionsNameWidgetClasses) {
  EXPECT_EQ(ClassNameFromPaletteName("Rounded Button"), "TDgrButtonRound");
  EXPECT_EQ(ClassNameFromPaletteName("EveSketch"), "TDgrEveSketch");
  // Captions are compared with regard to case, and an unknown one gives an empty name.
  EXPECT_EQ(ClassNameFromPaletteName("rounded button"), "");
  EXPECT_EQ(ClassNameFromPaletteName("Slider"), "");
}

TEST(DiagramUtils, FontStyleTexts) {
  // The comma belongs to the style before it, so it also ends the text here; strikeout brings
  // none.
  EXPECT_EQ(FontStyleToText({TFontStyle::fsBold, TFontStyle::fsUnderline}), "bold,underline,");
  EXPECT_EQ(FontStyleToText({TFontStyle::fsItalic, TFontStyle::fsStrikeOut}), "italic,strikeout");
  EXPECT_EQ(FontStyleToText({}), "");
  EXPECT_EQ(FontStyleFromText("bold,underline,"), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
  // "Bold" with a capital is not recognised and is passed over, while the rest of the text still
  // counts.
  EXPECT_EQ(FontStyleFromText("Bold,strikeout"), (TFontStyles{TFontStyle::fsStrikeOut}));
}

TEST(DiagramUtils, ColorFromTextOrWhite) {
  // Red sits in the lowest byte of a colour value.
  EXPECT_EQ(ColorFromTextOrWhite("clRed"), 0x0000FF);
  EXPECT_EQ(ColorFromTextOrWhite("clBtnFace"), 0x00000F);  // a system colour keeps 24 bits
  EXPECT_EQ(ColorFromTextOrWhite("$123456"), 0x123456);
  EXPECT_EQ(ColorFromTextOrWhite("banana"), 0xFFFFFF);
}

TEST(ProjectKinds, ActiveProjectOrElseTheImportedController) {
  THardwareFolder folder;
  TProjectVistel project;
  TBoard& board = project.Board();
  board.DisplayController = board.Controllers().FindDisplayController("FT813");
  board.TouchController = board.Controllers().FindTouchController("FT5X06");
  {
    TActiveProjectScope scope(&project);
    EXPECT_TRUE(IsEveProject());
    EXPECT_TRUE(IsFT5XProject());
    SetImportedControllerName("ILI9341");
    EXPECT_TRUE(IsEveProject());  // the active project wins
  }
  // A project that is not a designer project has no board to ask, so the imported name decides
  // from here on.
  TProject plain;
  TActiveProjectScope none(&plain);
  SetImportedControllerName("FT800");
  EXPECT_TRUE(IsEveProject());
  EXPECT_FALSE(IsFT5XProject());
  EXPECT_TRUE(IsEveOrFT5XProject());
  // The name outlives the test, so it is left empty for the tests that follow.
  SetImportedControllerName("");
  EXPECT_FALSE(IsEveOrFT5XProject());
}

}  // namespace
}  // namespace vel::designer
