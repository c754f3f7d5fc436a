// The TFT generator's units as the designer asks for them: the driver's head and globals, the
// display size it sets, the dated main program, the events unit, the frames of the objects and
// resources units, and the generator velloran installs for the TFT projects.
#include <QDate>
#include <QLocale>
#include <chrono>
#include <string>

#include "designer/codegen/GeneratorRegistry.h"
#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftFixture.h"
#include "designer/componenttext/ClassRegistry.h"
#include "designer/hardware/TPController.h"
#include "designer/properties/StaticProperty.h"
#include "designer/widgets/WidgetClasses.h"
#include "designer/widgets/tests/WidgetFixture.h"

namespace vel::designer::testing {
namespace {

// Finds whole lines only: the line break put in front lets the first line match too, and the one
// behind refuses a mere prefix. The line argument may itself hold line breaks, to match
// neighbouring lines.
bool Has(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Tests build a project and its screens first, then take a generator from Prepared and compare the
// text of the units it returns.
class CodeGenerator : public TftFixture {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base's one of the same name, so the base set-up runs only because it
    // is called here.
    TftFixture::SetUpTestSuite();
    RegisterWidgetClasses();
  }

  // Creates the control by its class name through the registry. The name must be registered and
  // belong to a TDiagramControl, and with isStatic the class must also implement
  // IQnStaticProperty; neither is checked here.
  static void AddWidget(TQnScreen& screen, const std::string& className, bool isStatic = false) {
    std::unique_ptr<TStreamable> created = ComponentClasses().Find(className)->Create();
    // Ownership is released because the cast needs another pointer type; it is taken up again when
    // the control is handed to the diagram.
    auto* control = dynamic_cast<TDiagramControl*>(created.release());
    if (isStatic) dynamic_cast<IQnStaticProperty*>(control)->SetStatic(true);
    screen.QnDiagram()->AddObject(std::unique_ptr<TDiagramControl>(control));
  }

  // The generator as the designer feeds it before a generation.
  std::unique_ptr<TCodeGenerator_P> Prepared(std::vector<std::string> handlers = {}) {
    auto generator = std::make_unique<TCodeGenerator_P>();
    generator->SetProjectFile(Project->ProjectFileName);
    generator->SetScreens(Screens);
    generator->SetEventHandlerNames(std::move(handlers));
    // Comes last, once the screens are set. The tests put their widgets on the screens before they
    // call Prepared.
    generator->FillUsedObjectTypes();
    return generator;
  }

  TFakeCaptionMeasurer Measurer;
};

TEST_F(CodeGenerator, DriverHeadAndGlobalsOfADynamicScreen) {
  OpenProject({});
  // A value set only here, which must come back as the constant ADC_THRESHOLD.
  Project->Board().TouchController->AdcThreshold = 900;
  TQnScreen* screen = AddScreen("Screen1");
  // Each widget class adds its draw procedure and its local, exec and order variables to the
  // expected text; the progress bar adds three update procedures as well.
  AddWidget(*screen, "TDgrButton");
  AddWidget(*screen, "TDgrProgressBar");
  // The handler names come back as external procedures, in the order given here.
  const std::string driver = UnitText(Prepared({"ButtonClick", "Swipe_Up"})->GenerateDriver());
  EXPECT_TRUE(driver.ends_with("end.\n"));
  // The head; the declarations of the screens and objects follow.
  EXPECT_EQ(driver.substr(0, driver.find("const Screen1_Buttons")),
            "unit MyDisplayProject_driver;\n"
            "\n"
            "uses MyDisplayProject_objects, MyDisplayProject_resources;\n"
            "\n"
            "/////////////////////////\n"
            "// External Declarations\n"
            "procedure ButtonClick(); external;\n"
            "procedure Swipe_Up(); external;\n"
            "/////////////////////////\n"
            "\n"
            "procedure DrawScreen(aScreen : ^TScreen);\n"
            "procedure Process_TP_Press( X : word; Y : word);\n"
            "procedure Check_TP();\n"
            "procedure Start_TP();\n"
            "procedure DrawButton(Abutton : ^TButton);\n"
            "procedure DrawProgressBar(AProgressBar : ^TProgressBar);\n"
            "procedure Update_Percentage(AProgressBar : ^TProgressBar; locPosition : word);\n"
            "procedure Update_Sector(AProgressBar : ^TProgressBar; AStartPos, AEndPos : word; "
            "ASectorAction : byte);\n"
            "procedure UpdatePBPosition(AProgressBar : ^TProgressBar);\n"
            "\n"
            "\n"
            "// TFT module connections\n"
            "// End TFT module connections\n"
            "\n"
            "// Touch Panel module connections\n"
            "var DriveX_Left : sbit at LATB.0;\n"
            "var DriveX_Right : sbit at ;\n"
            "var DriveY_Up : sbit at ;\n"
            "var DriveY_Down : sbit at ;\n"
            "var DriveX_Left_Direction : sbit at ;\n"
            "var DriveX_Right_Direction : sbit at ;\n"
            "var DriveY_Up_Direction : sbit at ;\n"
            "var DriveY_Down_Direction : sbit at ;\n"
            "// End Touch Panel module connections\n"
            "\n"
            "// Global variables\n"
            "var Xcoord, Ycoord : word;\n"
            "const ADC_THRESHOLD = 900;\n"
            "var PenDown : byte;\n"
            "var PressedObject : TBytePtr;\n"
            "var PressedObjectType : integer;\n"
            "var display_width, display_height : word;\n"
            "\n"
            "var\n"
            "    _object_count : integer;\n"
            "    object_pressed : byte;\n"
            "    local_button : ^TButton;\n"
            "    exec_button : ^TButton;\n"
            "    button_order : integer;\n"
            "    local_progress_bar : ^TProgressBar;\n"
            "    exec_progress_bar : ^TProgressBar;\n"
            "    progress_bar_order : integer;\n"
            "\n"
            "\n"
            "\n"
            "/////////////////////////\n"
            "var CurrentScreen : ^ TScreen;\n"
            "\n");
  // With a dynamic screen, the last routine of the unit ends by initializing the objects.
  EXPECT_TRUE(driver.ends_with("    InitializeObjects();\n  end;\n\nend.\n")) << driver;
}

// Touch disabled, a const screen with static objects, a touch controller of its own, the binary
// resource file's memory interface.
TEST_F(CodeGenerator, DriverHeadFollowsTouchScreensAndBoard) {
  OpenProject({.Touch = "TSC2006", .BinaryResources = true});
  // Switches touch off although a controller is configured: the touch procedures must go, while
  // Start_TP stays declared.
  Project->TouchPanelEnabled = false;
  // The placeholder %FILE_NAME must come out as the name passed to SetResourceFileName below.
  Project->Board().ExtMem.DECL.Add("var Ext_File : word; // %FILE_NAME");
  TQnScreen* screen = AddScreen("Main");
  // With its only screen static, the driver names screens by number: DrawScreen takes a word and
  // CurrentScreenID replaces the CurrentScreen pointer.
  screen->QnDiagram()->Static_ = true;
  // The static button becomes a TCButton with its own draw procedure, while the label added
  // without the flag remains a TLabel on the same screen.
  AddWidget(*screen, "TDgrButton", true);
  AddWidget(*screen, "TDgrLabel");
  std::unique_ptr<TCodeGenerator_P> generator = Prepared();
  // Must precede GenerateDriver, which writes this name into the external memory code.
  generator->SetResourceFileName("MyDisplayProject.RES");
  const std::string driver = UnitText(generator->GenerateDriver());
  EXPECT_TRUE(Has(driver, "procedure DrawScreen(aScreenID : word);")) << driver;
  EXPECT_EQ(driver.find("Process_TP_Press"), std::string::npos) << driver;
  EXPECT_EQ(driver.find("Check_TP"), std::string::npos) << driver;
  // One long search also proves the order: nothing stands between Start_TP and the draw
  // procedures, and the memory interface comes before the TFT connections.
  EXPECT_NE(driver.find("procedure Start_TP();\nprocedure DrawCButton(Abutton : ^TCButton);\n"
                        "procedure DrawLabel(ALabel : ^TLabel);\n\n"
                        "// Extern memory interface\nvar Ext_File : word; // MyDisplayProject.RES\n"
                        "// End of extern memory interface\n\n\n// TFT module connections\n"),
            std::string::npos)
      << driver;
  EXPECT_EQ(driver.find("ADC_THRESHOLD"), std::string::npos) << driver;
  // The pointer type is declared just before the variable that uses it, where the dynamic screen's
  // driver had TBytePtr.
  EXPECT_NE(driver.find("var PenDown : byte;\ntype TPointer = dword;\nvar PressedObject : TPointer;\n"),
            std::string::npos)
      << driver;
  EXPECT_NE(
      driver.find(
          "    local_cbutton : ^TCButton;\n    exec_cbutton : ^TCButton;\n    cbutton_order : integer;\n"
          "    local_label : ^TLabel;\n"),
      std::string::npos)
      << driver;
  EXPECT_NE(driver.find("/////////////////////////\nvar CurrentScreenID : word;\n\nconst Main_CButtons  :"),
            std::string::npos)
      << driver;
  EXPECT_TRUE(driver.ends_with("\nend.\n")) << driver;
  // The main program keeps the call as a comment, since this driver declares no Check_TP. The
  // indentation counts, because Has compares whole lines.
  EXPECT_TRUE(Has(UnitText(generator->GenerateMain()), "        //Check_TP();"));
}

TEST_F(CodeGenerator, WithoutTouchControllerTheDriverHasNoGlobals) {
  OpenProject({.Touch = "None"});
  // Makes sure that "None" really leaves the board without a controller; otherwise the searches
  // below would check another case.
  ASSERT_EQ(Project->Board().TouchController, nullptr);
  AddScreen("Screen1");
  const std::string driver = UnitText(Prepared()->GenerateDriver());
  EXPECT_EQ(driver.find("// Global variables"), std::string::npos) << driver;
  EXPECT_EQ(driver.find("_object_count"), std::string::npos) << driver;
}

// The driver's writer sets the size that the touch and set-up code use.
TEST_F(CodeGenerator, DriverSetsTheDisplaySizeOfAPortraitStartScreen) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  // Orientation 0 is portrait, so the expected size is 240 wide and 320 high.
  screen->QnDiagram()->SetOrientation(0);
  screen->QnDiagram()->StartScreen = true;
  std::unique_ptr<TCodeGenerator_P> generator = Prepared();
  // Called for its side effect, so the returned unit is dropped; the size is read from the
  // generator afterwards.
  generator->GenerateDriver();
  EXPECT_EQ(generator->DisplayWidth(), 240);
  EXPECT_EQ(generator->DisplayHeight(), 320);
}

TEST_F(CodeGenerator, MainProgramIsDatedByItsClock) {
  OpenProject({});
  AddScreen("Screen1");
  // Noon of the day in UTC is the same day in every time zone but the farthest.
  const auto noon = std::chrono::sys_days(std::chrono::year(2026) / 3 / 4) + std::chrono::hours(12);
  // Built directly instead of by Prepared, which cannot pass a clock. The lambda copies noon, so
  // the date does not depend on the day of the run.
  TCodeGenerator_P generator([noon] { return noon; });
  generator.SetProjectFile(Project->ProjectFileName);
  const std::string main = UnitText(generator.GenerateMain());
  // Formatted with the system locale's short format, so the expected text changes with the machine
  // just as the generated one does.
  const std::string day = QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat).toStdString();
  // Has gets two lines in one string here, so the date must stand directly below its heading.
  EXPECT_TRUE(Has(main, " * Date of creation\n     " + day)) << main;
  EXPECT_TRUE(Has(main, "program MyDisplayProject_main;")) << main;
  EXPECT_TRUE(Has(main, "        Check_TP();")) << main;
}

TEST_F(CodeGenerator, NewEventsUnitHasAStubPerHandlerAndRegeneratesToItself) {
  OpenProject({});
  AddScreen("Screen1");
  std::unique_ptr<TCodeGenerator_P> generator = Prepared({"ButtonClick", "Swipe_Up", "Swipe_Down"});
  // The empty list stands for an events unit that does not exist yet, so each handler needs a new
  // stub.
  const TStringList events = generator->GenerateEventsCode({});
  const std::string text = UnitText(events);
  for (const char* handler : {"ButtonClick", "Swipe_Up", "Swipe_Down"})
    EXPECT_NE(text.find(std::string("procedure ") + handler + "();\n  begin\n\n  end;\n"), std::string::npos)
        << text;
  EXPECT_TRUE(text.ends_with("\nend.\n")) << text;
  // Feeding the unit back in must change nothing: a handler already present gets no second stub.
  EXPECT_EQ(UnitText(generator->GenerateEventsCode(events)), text);
  EXPECT_FALSE(generator->Report().HasErrors());
}

TEST_F(CodeGenerator, ObjectsUnitHoldsTheRecordsAndScreenIDs) {
  OpenProject({});
  // Static and dynamic screens are numbered apart. Main, static, gets 32768, which is 2 to the
  // power of 15; Setup gets 0 although it is the second screen.
  AddScreen("Main")->QnDiagram()->Static_ = true;
  AddScreen("Setup");
  const std::string text = UnitText(Prepared()->GenerateObjects());
  EXPECT_TRUE(text.starts_with("unit MyDisplayProject_objects;\n")) << text;
  // The line break at the start of each text ties the match to the beginning of a line.
  for (const char* line : {"\ntype TOnEventPtr = procedure();\n", "\n  const MainScreenID   = 32768;\n",
                           "\n  const SetupScreenID  = 0;\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  EXPECT_TRUE(text.ends_with("\nend.\n")) << text;
}

TEST_F(CodeGenerator, ResourcesInCodeGetAUnitAndNoHeader) {
  OpenProject({});
  std::unique_ptr<TCodeGenerator_P> generator = Prepared();
  const std::optional<TStringList> unit = generator->GenerateResources();
  ASSERT_TRUE(unit.has_value());
  // Without any screens or resources just the frame of the unit is left.
  EXPECT_EQ(UnitText(*unit), "unit MyDisplayProject_resources;\n\n\nimplementation\n\nend.\n");
  const std::optional<TStringList> header = generator->GenerateResourcesHeader();
  // The header is present but empty, which differs from an optional without a value.
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->Count(), 0);
  EXPECT_EQ(generator->GenerateTypes().Count(), 0);
}

TEST_F(CodeGenerator, InstalledForTheTftProjectsUnlessAFactoryIsSet) {
  OpenProject({});
  // Empties the slot, so that the install below finds no factory, and keeps the previous one for
  // the end of the test.
  const TCodeGeneratorFactory saved = SetCodeGeneratorFactory(TGeneratorKind::gkTFT, nullptr);
  InstallTftCodeGenerator();
  // The temporary generator lives until the end of the statement, so the cast pointer is still
  // valid when it is compared.
  EXPECT_NE(dynamic_cast<TCodeGenerator_P*>(CreateCodeGenerator(TGeneratorKind::gkTFT).get()), nullptr);
  EXPECT_TRUE(MissingGeneratorMessage(*Project).empty());
  // With another factory in place, a second install must leave it alone.
  SetCodeGeneratorFactory(TGeneratorKind::gkTFT, [] { return std::make_unique<TTftBaseOnly>(); });
  InstallTftCodeGenerator();
  EXPECT_NE(dynamic_cast<TTftBaseOnly*>(CreateCodeGenerator(TGeneratorKind::gkTFT).get()), nullptr);
  // The registry outlives this test, so the earlier factory is put back. The checks above are
  // EXPECTs, which do not return early, so a failed one still lets this line run.
  SetCodeGeneratorFactory(TGeneratorKind::gkTFT, saved);
}

}  // namespace
}  // namespace vel::designer::testing
