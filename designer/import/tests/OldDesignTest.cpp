// Designer files older than version 7, converted through fixture legacy classes.
#include <gtest/gtest.h>

#include <filesystem>

#include "designer/canvas/DiagramBlock.h"
#include "designer/componenttext/ComponentStreamer.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/import/LegacyClasses.h"
#include "designer/import/OldDesign.h"
#include "designer/import/ProjectImport.h"
#include "designer/project/ProjectKinds.h"
#include "designer/properties/TextProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/widgets/DgrButton.h"
#include "designer/widgets/LegacyWidget.h"
#include "designer/widgets/WidgetClasses.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer {
namespace {

namespace fs = std::filesystem;

// The legacy button as old files stream it: a block with a caption.
class TFixtureButtonOld final : public TCustomDiagramBlock, public IQnLegacyWidget {
 public:
  // Filled by the streamer through the property listed in StaticInfo, then handed on by
  // LegacyValues.
  std::string Caption;
  std::string LegacyClassName() const override { return "TDgrButtonOld"; }
  // The values the import copies into the current widget. They carry no reference to this object,
  // so the old widget can go once they are taken.
  TLegacyWidgetValues LegacyValues() const override {
    TLegacyWidgetValues v;
    v.Name = GetName();
    v.Left = Left();
    v.Top = Top();
    v.Width = Width();
    v.Height = Height();
    v.CaptionText = Caption;
    // Set whatever the file says, so that the version 6 case can show the import dropping it for a
    // controller outside the FT8xx family.
    v.SystemFont = true;
    return v;
  }
  const TClassInfo& ClassInfo() const override { return StaticInfo(); }
  static const TClassInfo& StaticInfo() {
    // The class name here has to equal the one registered below and the one RenameToOldClasses
    // produces from TDgrButton; otherwise the renamed text finds no class to build.
    static const TClassInfo info("TDgrButtonOld", &TCustomDiagramBlock::StaticInfo(),
                                 {FieldProp("Caption", &TFixtureButtonOld::Caption)});
    return info;
  }
};

// Registers the fixture class while static objects are initialised, before any test runs. The
// comma expression discards the result of Register and leaves true, which gives the call a
// variable to hang on.
const bool FixtureLegacyRegistered =
    (LegacyClasses().Register(
         {"TDgrButtonOld", [] { return std::make_unique<TFixtureButtonOld>(); }, "", ""}),
     true);

// Builds a whole version 6 file: one screen with one widget, then the screen section, then the
// project info. The two parameters are the parts that the failing cases damage. The dimensions are
// portrait, 240x320, so that a conversion has to swap them, and the keys TP_CHECKED and XMIN are
// the old spellings.
std::string OldDesign(const std::string& widgetClass, const std::string& screenSection) {
  return "object Screen1: TatDiagram\r\n"
         "  object Button1: " +
         widgetClass +
         "\r\n    Left = 10.0\r\n    Top = 20.0\r\n    Width = 100.0\r\n    Height = 40.0\r\n"
         "    Caption = 'OK'\r\n  end\r\nend\r\n"
         "SCREEN_SECTION\r\n" +
         screenSection +
         "SCREEN_SECTION_END\r\n"
         "PROJECT_INFO_START\r\nVERSION       = 6\r\nCONTROLLER    = ILI9341\r\nTPCONTROLLER  = Default\r\n"
         "TP_CHECKED    = True\r\nDIMENSIONS    = 240x320\r\nXMIN          = 7\r\n"
         "INIT_MCU_CODE_START\r\n  ANSEL := 0;\r\nINIT_MCU_CODE_END\r\nPROJECT_INFO_END\r\n";
}

// A well-formed section for the single screen in OldDesign: the name comes first and the count,
// which equals the number of names, comes last.
const std::string OneScreen = "ScreenName=Main\r\nScreenOnUp=MainUp\r\nScreenCount=1\r\n";

TStringList LinesOf(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

// The renaming works on the text of each line, not on parsed objects: a class name after a colon
// and a space gets the suffix even inside a quoted caption, where 'x: TDgrNo' becomes 'x:
// TDgrNoOld'. TatDiagram, the screen class, keeps its name.
TEST(OldDesign, RenameToOldClassesAppendsOldToTheClassAfterTheName) {
  TStringList lines =
      LinesOf("object Button1: TDgrButton\r\n  Caption = 'x: TDgrNo'\r\nobject S: TatDiagram\r\n");
  RenameToOldClasses(lines);
  EXPECT_EQ(lines.Text(),
            "object Button1: TDgrButtonOld\r\n  Caption = 'x: TDgrNoOld'\r\nobject S: TatDiagram\r\n");
}

// Each ScreenName opens a new record and the keys after it belong to that record, so ScreenColor
// goes to A and Active to B. The closing count must match the number of names read.
TEST(OldDesign, ScreenRecordsNeedScreenNameFirstAndScreenCountLast) {
  const auto records =
      ReadScreenRecords(LinesOf("SCREEN_SECTION\r\nScreenName=A\r\nScreenColor=clRed\r\nScreenName="
                                "B\r\nActive=True\r\nScreenCount=2\r\n"
                                "SCREEN_SECTION_END\r\n"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ScreenName, "A");
  EXPECT_EQ(records[0].ScreenColor, "clRed");
  EXPECT_EQ(records[1].Active, "True");
  // Four sections that are refused: a key before the first name, a missing count, a count of 2 for
  // one name, and an empty section.
  for (const char* section : {"ScreenColor=clRed\r\nScreenName=A\r\nScreenCount=1\r\n", "ScreenName=A\r\n",
                              "ScreenName=A\r\nScreenCount=2\r\n", ""})
    EXPECT_THROW(
        ReadScreenRecords(LinesOf(std::string("SCREEN_SECTION\r\n") + section + "SCREEN_SECTION_END\r\n")),
        TImportError)
        << section;
}

TEST(OldDesign, ProjectInfoTakesTheNewKeys) {
  // The second argument is the number of screens, written as ScreenCount ahead of the project
  // info.
  const TStringList info = ConvertProjectInfo(LinesOf(OldDesign("TDgrButton", OneScreen)), 1);
  const std::string text = info.Text();
  // Compares only the part up to the first TPCONTROLLER. BOARD and COMPILER are absent from the
  // old text and are written with empty values.
  EXPECT_EQ(text.substr(0, text.find("TPCONTROLLER")),
            "ScreenCount=1\r\n\r\nPROJECT_INFO_START\r\nVERSION       = 8\r\nBOARD         = \r\n"
            "COMPILER      = \r\nCONTROLLER    = ILI9341\r\n");
  // The old keys map to new ones here: TP_CHECKED to TP_ENABLED and XMIN to X_MIN. The portrait
  // 240x320 is turned to 320x240, and the block of MCU start code passes through unchanged.
  for (const char* line :
       {"TP_ENABLED    = True\r\n", "DIMENSIONS    = 320x240\r\n", "X_MIN         = 7\r\n",
        "TP_ADC_START\r\n", "INIT_MCU_CODE_START\r\n  ANSEL := 0;\r\nINIT_MCU_CODE_END\r\n",
        "CUSTOM_TFT_ROUTINES         = \r\n", "PROJECT_INFO_END\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("ADC_CODE_START"), std::string::npos) << "empty blocks are left out";

  // An FT811 design follows other rules: the default touch controller becomes FT81X, a CALIBRATION
  // line is added and the ADC block is dropped. TP_ENABLE is accepted as another old spelling,
  // with 0 read as False. 480x272 is already landscape and stays as it is.
  const TStringList eve = ConvertProjectInfo(
      LinesOf("PROJECT_INFO_START\r\nCONTROLLER    = FT811\r\nTPCONTROLLER  = default\r\nTP_ENABLE = 0\r\n"
              "DIMENSIONS = 480x272\r\nPROJECT_INFO_END\r\n"),
      0);
  EXPECT_NE(eve.Text().find("TPCONTROLLER  = FT81X\r\nCALIBRATION   = \r\nTP_ENABLED    = False\r\n"
                            "DIMENSIONS    = 480x272\r\n"),
            std::string::npos);
  EXPECT_EQ(eve.Text().find("TP_ADC_START"), std::string::npos);
  // Dimensions without an "x" and a second number cannot be split into width and height, so the
  // conversion throws instead of picking a size.
  EXPECT_THROW(
      ConvertProjectInfo(LinesOf("PROJECT_INFO_START\r\nDIMENSIONS = 480\r\nPROJECT_INFO_END\r\n"), 0),
      TImportError);
}

// Runs whole imports over a project folder inside the scratch root. The backup lands beside that
// folder, still within the root, so a case can also prove that none was made.
class OldDesignImport : public ::testing::Test {
 protected:
  void SetUp() override {
    Project = Root.Path() + "Old/";
    fs::create_directories(Project);
    WriteFileBytes(Project + "Old.vrprj", "[FILES]\r\nCount=0\r\n");
  }
  // Writes the design over the previous one, so one case can import several texts in turn. The
  // destination is empty and there is no report handler; the time stamp is fixed to keep the
  // backup's name predictable.
  TImportResult Import(const std::string& design) {
    WriteFileBytes(Project + "Old.vistel", design);
    TImportResult result =
        ImportProject({Project + "Old.vrprj", Project + "Old.vistel", ""}, "20261215200000", nullptr);
    // Cleared before returning, because the import sets it for the whole process and the next
    // import or case would otherwise start with this design's controller.
    SetImportedControllerName("");
    return result;
  }
  std::string Text(const std::string& file) const {
    std::string text;
    ReadFileBytes(Project + file, text);
    return text;
  }
  vel::testing::TScratchFolder Root;
  std::string Project;
};

// Follows one widget all the way: old text, renamed class, fixture object, its legacy values, a
// current TDgrButton, new text, and back to objects through the reader.
TEST_F(OldDesignImport, Version6ReCreatesTheLegacyWidgetsAsCurrentClasses) {
  const TImportResult result = Import(OldDesign("TDgrButton", OneScreen));
  ASSERT_EQ(result.Kind, TImportResult::TKind::Imported) << result.Message;
  const std::string text = Text("Old.vistel");
  EXPECT_NE(text.find("\r\nScreenCount=1\r\n\r\nPROJECT_INFO_START\r\nVERSION       = 8\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("DIMENSIONS    = 320x240"), std::string::npos);
  EXPECT_NE(text.find("TP_ENABLED    = True"), std::string::npos);
  // The converted text carries no ActiveScreen entry.
  EXPECT_EQ(text.find("ActiveScreen"), std::string::npos);
  // The current classes are registered before the saved text is turned back into objects by class
  // name.
  RegisterWidgetClasses();
  TComponentTextReader reader(text);
  ASSERT_TRUE(reader.AtObject());
  // The smart pointer owns the screen and the button in it; the casts below only borrow them.
  std::unique_ptr<TStreamable> loaded = ObjectFromText(reader.ReadObject());
  auto* screen = dynamic_cast<TQnDiagram*>(loaded.get());
  ASSERT_NE(screen, nullptr);
  // Name and handler come from the screen section, not from the object, which was called Screen1
  // in the old text.
  EXPECT_EQ(screen->GetName(), "Main");
  EXPECT_EQ(screen->OnUp, "MainUp");
  ASSERT_EQ(screen->ObjectCount(), 1);
  auto* button = dynamic_cast<TDgrButton*>(screen->Object(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetName(), "Button1");
  EXPECT_EQ(button->BoundsRect(), QRectF(10, 20, 100, 40));
  EXPECT_EQ(button->GetCaption(), "OK");
  EXPECT_FALSE(button->GetSystemFont()) << "not an FT8xx design";
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(result.BackupFolder + "Old.vistel", saved));
  // The backup must hold the old text byte for byte, from before the classes were renamed.
  EXPECT_EQ(saved, OldDesign("TDgrButton", OneScreen));
}

// Screens of an old file take the display's size as their page, crosswise when portrait.
TEST_F(OldDesignImport, Version6ScreensTakeTheDisplaysPage) {
  // Two screens share one 480x800 display. Orientation 0 makes the page 800x480 and orientation 1
  // makes it 480x800. The records match the objects by position: the first names A "Wide", the
  // second names B "Tall".
  const std::string design =
      "object A: TatDiagram\r\nend\r\nobject B: TatDiagram\r\nend\r\nSCREEN_SECTION\r\n"
      "ScreenName=Wide\r\nScreenOrientation=0\r\nStartScreen=False\r\n"
      "ScreenName=Tall\r\nScreenOrientation=1\r\nStartScreen=True\r\nScreenCount=2\r\nSCREEN_SECTION_END\r\n"
      "PROJECT_INFO_START\r\nVERSION       = 6\r\nBOARD         = Velloran_SSD1963_800x480\r\n"
      "CONTROLLER    = SSD1963_8Bit\r\nDIMENSIONS    = 480x800\r\nPROJECT_INFO_END\r\n";
  const TImportResult result = Import(design);
  ASSERT_EQ(result.Kind, TImportResult::TKind::Imported) << result.Message;
  const std::string text = Text("Old.vistel");
  EXPECT_NE(text.find("BOARD         = Velloran_SSD1963_800x480\r\n"), std::string::npos);
  RegisterWidgetClasses();
  TComponentTextReader reader(text);
  struct TCase {
    const char* Name;
    double Width, Height;
    bool Start;
  };
  // The one reader moves on by an object in each round, so the cases must stand in the order of
  // the screens in the file.
  for (const TCase& c : {TCase{"Wide", 800, 480, false}, TCase{"Tall", 480, 800, true}}) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(reader.AtObject());
    std::unique_ptr<TStreamable> loaded = ObjectFromText(reader.ReadObject());
    auto* screen = dynamic_cast<TQnDiagram*>(loaded.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetName(), c.Name);
    EXPECT_EQ(screen->PageSettings.PaperWidth, c.Width);
    EXPECT_EQ(screen->PageSettings.PaperHeight, c.Height);
    EXPECT_EQ(screen->StartScreen, c.Start);
  }
}

TEST_F(OldDesignImport, TheResourceCollectionBecomesAHiddenScreenOfCurrentWidgets) {
  // Uses the old widget class too, so this file needs the same renaming and re-creation as the
  // design. It names itself Collection, yet the import saves it as ResourceCollection.
  const std::string collection =
      "object Collection: TatDiagram\r\n  object Button9: TDgrButton\r\n"
      "    Caption = 'Go'\r\n  end\r\nend\r\n";
  // Found by its base name beside the design, as nothing in the call to ImportProject mentions it.
  WriteFileBytes(Project + "Old.ers", collection);
  const TImportResult result = Import(OldDesign("TDgrButton", OneScreen));
  ASSERT_EQ(result.Kind, TImportResult::TKind::Imported) << result.Message;
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(result.BackupFolder + "Old.ers", saved));
  EXPECT_EQ(saved, collection);
  RegisterWidgetClasses();
  std::unique_ptr<TStreamable> loaded = LoadComponentText(Text("Old.ers"));
  auto* diagram = dynamic_cast<TQnDiagram*>(loaded.get());
  ASSERT_NE(diagram, nullptr);
  EXPECT_EQ(diagram->GetName(), "ResourceCollection");
  ASSERT_EQ(diagram->ObjectCount(), 1);
  EXPECT_EQ(dynamic_cast<TDgrButton*>(diagram->Object(0))->GetCaption(), "Go");
}

// A widget class the fixture does not register, a key before the first screen name and a missing
// count all have to fail before anything is written.
TEST_F(OldDesignImport, AnUnreadableOldFileStopsAndStaysAsItWas) {
  for (const std::string& design :
       {OldDesign("TDgrCircle", OneScreen),
        OldDesign("TDgrButton", "ScreenOnUp=X\r\nScreenName=Main\r\nScreenCount=1\r\n"),
        OldDesign("TDgrButton", "ScreenName=Main\r\n")}) {
    const TImportResult result = Import(design);
    EXPECT_EQ(result.Kind, TImportResult::TKind::Failed);
    EXPECT_NE(result.Message.find("left as it was"), std::string::npos) << result.Message;
    // The old text must still be there in full, not half converted.
    EXPECT_EQ(Text("Old.vistel"), design);
    EXPECT_TRUE(result.BackupFolder.empty());
  }
  // The one entry left under the root is the project folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(Root.Path()), fs::directory_iterator()), 1) << "no backup";
}

}  // namespace
}  // namespace vel::designer
