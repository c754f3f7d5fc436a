// The FT8xx driver's constant blocks, default configuration records and screen declarations, in
// the defining form of the driver unit and the external form of its include file.
#include <string>
#include <vector>

#include "designer/codegen_ft800/Ft800Configuration.h"
#include "designer/codegen_ft800/Ft800Constants.h"
#include "designer/codegen_ft800/Ft800ScreenDeclarations.h"
#include "designer/codegen_ft800/tests/Ft800BoardFixture.h"
#include "platform/Text.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Checks the Pascal text that the constant, configuration and screen declaration emitters append
// to a string list, mostly line by line and down to the padding. The fixture turns a board and
// screens into such lists: a test opens a project, adds its screens, calls Prepare and then asks
// Configuration or Declarations for the defining or the external form. The lists become vectors
// for comparing and searching. One test instead joins the lines into a program and has tallix
// build it against the family's libraries, which shows that the text compiles and not only that it
// reads as expected.
std::string ProgramText(const TStringList& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
  return text;
}

// Copies the list into a vector, which the test macros can compare whole and print on a mismatch.
std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Matches a whole line, so indentation, padding, a trailing comma and the comment behind a value
// all count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Returns lines.size() when the line is absent, so a caller has to compare the result with the
// size before using it as proof of a match.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(Ft800ConstantsTest, BothFormsOfEachBlock) {
  using TEmitter = void (*)(TStringList&, bool);
  // The order of this array fixes the indexes checked below: text alignment comes first and fills
  // indexes 0 to 9, and the display effects come last.
  const TEmitter emitters[] = {AddTextAlignmentConstants, AddSoundActionConstants,
                               AddResourceLoadingConstants, AddDisplayEffectConstants};
  std::vector<std::string> defining, external;
  for (TEmitter add : emitters) {
    TStringList unit, include;
    add(unit, false);
    add(include, true);
    // Equal counts let the loop below pair the two forms by index, so that defining[i] and
    // external[i] stem from the same line of a block.
    ASSERT_EQ(unit.Count(), include.Count());
    for (int i = 0; i < unit.Count(); ++i) {
      defining.push_back(unit[i]);
      external.push_back(include[i]);
    }
  }
  EXPECT_EQ(defining.front(), "// Text alignment");
  EXPECT_EQ(defining[1], "// Usage: internally used by Vistel stack");
  EXPECT_EQ(defining[2], "const taNone:    TTextAlign = 0;");
  // The external form keeps the name and its padding but drops the value.
  EXPECT_EQ(external[2], "const taNone:    TTextAlign; external;");
  EXPECT_EQ(external[8], "const taRightX:  TTextAlign; external;");
  EXPECT_EQ(defining[9], "// ~Text alignment");
  EXPECT_TRUE(Has(defining, "const VISTEL_SNDACT_STOP: byte = 2;"));
  EXPECT_TRUE(Has(external, "const VISTEL_SNDACT_PLAY: byte; external;"));
  EXPECT_TRUE(Has(defining, "// Resource loading constants."));
  EXPECT_TRUE(Has(defining, "// ~Resource loading constants"));
  // In the defining form a constant may carry a remark behind its value; the external form of this
  // block ends at the word external.
  EXPECT_TRUE(Has(defining,
                  "const VISTEL_LOAD_RES_STATIC:  byte = 0x01; // load g-ram resources for static objects"));
  EXPECT_TRUE(Has(external, "const VISTEL_LOAD_RES_ALL:     byte; external;"));
  EXPECT_TRUE(Has(defining,
                  "const VISTEL_DISPLAY_EFF_LIGHTS_FADE: byte = 0x04; // backlight: fade out before, fade "
                  "in after drawing new screen"));
  EXPECT_TRUE(Has(external, "const VISTEL_DISPLAY_EFF_LIGHTS_OFF:  byte; external;"));
  EXPECT_EQ(external.back(), "// ~Display effect constants");
  // Pins the length of each block, headings and closing lines included: 10 + 6 + 7 + 6 = 29.
  // Adding a constant to a block means raising its number here. The external list has the same
  // length, as the two are filled in pairs.
  EXPECT_EQ(defining.size(), 10u + 6 + 7 + 6);
}

class Ft800DeclarationsTest : public Ft800BoardFixture {
 protected:
  // Call it after OpenProject and the AddScreen and AddWidget calls, and before Configuration or
  // Declarations. It passes the screens to the generator and settles the family name that
  // Configuration reads. After another OpenProject it has to run again, since the name depends on
  // the board's controller.
  void Prepare() {
    Generator.SetScreens(Screens);
    Generator.FillUsedObjectTypes();
    Generator.NormalizeFT8xxName();
  }
  // Starts from an empty list on each call, so the result holds one form only, while errors gather
  // in Report across the calls of a test. The touch argument is a switch of its own, apart from
  // the touch controller named in the board file.
  std::vector<std::string> Configuration(bool external, bool touch = true) {
    TStringList lines;
    AddDefaultConfiguration(lines, external, Project->Board(), Generator.FT8xxName(), touch, Report);
    return LinesOf(lines);
  }
  std::vector<std::string> Declarations(bool external, bool touch = true) {
    TStringList lines;
    AddScreenDeclarations(lines, external, Generator, touch);
    return LinesOf(lines);
  }

  TBaseOnlyGenerator Generator;
  // Shared by the Configuration calls of one test. Each test gets a new fixture object and so
  // starts with an empty report.
  TGenerationReport Report;
};

// Follows the default board settings into the records: numbers are copied, as CLOCK_FREQUENCY
// 48000000 into Frequency, and words become codes, as RENDER NORMAL into 0 and CLOCK_POLARITY FALL
// into 1.
TEST_F(Ft800DeclarationsTest, DisplayRecordOfTheBoard) {
  OpenProject();
  Prepare();
  const std::vector<std::string> lines = Configuration(false);
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0], "// Default configuration parameters");
  EXPECT_EQ(lines[1], "const VISTEL_FT800_CONFIG_DISPLAY: TFT800Display =");
  EXPECT_EQ(lines[2], "(");
  EXPECT_EQ(lines[3], "  48000000,        // Frequency          = main clock frequency");
  EXPECT_EQ(lines[4], "  0,               // OutRenderMode      = 0 normal, 1 write, 2 read");
  EXPECT_EQ(lines[9], "  480,             // hSize              = width resolution");
  EXPECT_EQ(lines[14], "  272,             // vSize              = height resolution");
  EXPECT_EQ(lines[17], "  0,               // Rotate             = rotate display");
  // The three colour depths share one number with three bits each, red highest: 6, 6 and 6 give 6
  // * 64 + 6 * 8 + 6 = 438, which is 0x01B6.
  EXPECT_EQ(lines[18], "  0x01B6,          // OutBits            = output bits resolution");
  EXPECT_EQ(lines[20], "  0x0000,          // OutSwizzle         = output swizzle");
  EXPECT_EQ(lines[21], "  1,               // OutCSpread         = output clock spread enable");
  EXPECT_EQ(lines[22],
            "  1,               // PClockPolarity     = clock polarity: 0 - rising edge, 1 - falling edge");
  // The last element of a record has no comma after it, and the padding is one space wider so that
  // the remarks stay aligned.
  EXPECT_EQ(
      lines[23],
      "  5                // PClock             = clock prescaler of FT800: - 0 means disable and >0 means "
      "48MHz/pclock");
  EXPECT_EQ(lines[24], ");");
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26], "const VISTEL_FT800_CONFIG_TOUCH: TFT800Touch =");
  // TOUCH_MODE CONTINUOUS of the board file becomes 3.
  EXPECT_EQ(lines[28],
            "  3,               // TouchMode        = touch screen mode (2 bits): 0 - off, 1 - oneshot, "
            "2 - frame, 3 - continuous");
  EXPECT_TRUE(Has(lines, "  6                // TransformF = touch matrix transformation coefficient F"));
  EXPECT_TRUE(
      Has(lines, "  0xFC,            // GPIODIR = GPIO direction: 1 - output, 0 - input (8bit wide)"));
  EXPECT_TRUE(Has(lines, "  128              // Duty = PWM duty cycle, 0 to 128 is the range"));
  // AUDIO closes the block without an empty line.
  const std::size_t end = lines.size();
  EXPECT_EQ(lines[end - 3], "  0                // Play");
  EXPECT_EQ(lines[end - 2], ");");
  EXPECT_EQ(lines[end - 1], "// ~Default configuration parameters");
  // Cuts each record's first line at the colon, which leaves the names in the order of definition.
  std::vector<std::string> heads;
  for (const std::string& line : lines)
    if (line.starts_with("const ")) heads.push_back(line.substr(0, line.find(':')));
  EXPECT_EQ(heads, (std::vector<std::string>{
                       "const VISTEL_FT800_CONFIG_DISPLAY", "const VISTEL_FT800_CONFIG_TOUCH",
                       "const VISTEL_FT800_CONFIG_TOUCHTRANSFORM", "const VISTEL_FT800_CONFIG_GPIO",
                       "const VISTEL_FT800_CONFIG_PWM", "const VISTEL_FT800_CONFIG_INTERRUPT",
                       "const VISTEL_FT800_CONFIG_SOUND", "const VISTEL_FT800_CONFIG_AUDIO"}));
  // The include file lists the same eight records in an order of its own: PWM comes first and
  // DISPLAY fifth, where the defining form starts with DISPLAY.
  EXPECT_EQ(Configuration(true),
            (std::vector<std::string>{
                "// Default configuration parameters", "const VISTEL_FT800_CONFIG_PWM: TFT800PWM; external;",
                "const VISTEL_FT800_CONFIG_GPIO: TFT800GPIO; external;",
                "const VISTEL_FT800_CONFIG_SOUND: TFT800Sound; external;",
                "const VISTEL_FT800_CONFIG_AUDIO: TFT800Audio; external;",
                "const VISTEL_FT800_CONFIG_DISPLAY: TFT800Display; external;",
                "const VISTEL_FT800_CONFIG_INTERRUPT: TFT800Interrupt; external;",
                "const VISTEL_FT800_CONFIG_TOUCH: TFT800Touch; external;",
                "const VISTEL_FT800_CONFIG_TOUCHTRANSFORM: TFT800TouchTransform; external;",
                "// ~Default configuration parameters"}));
  EXPECT_TRUE(Report.Empty());
}

// An element without value would not compile: each is a report error naming the board's setting.
TEST_F(Ft800DeclarationsTest, BoardSettingsWithoutValueAreReportErrors) {
  // CLOCK_FREQUENCY is present but empty, and RENDER holds a word that has no code. The members
  // not named here keep their defaults, so the rest of the board is valid.
  OpenProject({.Parameters = {{"CLOCK_FREQUENCY", ""}, {"RENDER", "SIDEWAYS"}}});
  Prepare();
  // The external form writes no values, so the same bad settings add nothing to the report.
  Configuration(true);
  EXPECT_TRUE(Report.Empty());
  Configuration(false);
  // One entry for each bad setting, in the order of the record's elements: Frequency stands before
  // OutRenderMode.
  ASSERT_EQ(Report.Entries().size(), 2u);
  EXPECT_NE(Report.Entries()[0].Text.find("CLOCK_FREQUENCY"), std::string::npos) << Report.Entries()[0].Text;
  EXPECT_NE(Report.Entries()[1].Text.find("RENDER"), std::string::npos) << Report.Entries()[1].Text;
  EXPECT_TRUE(Report.HasErrors());
}

TEST_F(Ft800DeclarationsTest, ConfigurationByBoard) {
  struct TCase {
    const char* Name;
    TFt800Board Board;
    // Passed to Configuration as its touch argument; the touch controller is Board.Touch.
    bool Touch;
    // Whole lines of the defining form. An Absent line has to be the first line of a record and
    // end in " =", because the loop below derives the external line from it.
    std::vector<std::string> Present, Absent;
  };
  // Each case changes only what it names. Depths of 5, 6 and 4 give 5 * 64 + 6 * 8 + 4 = 372,
  // which is 0x0174. An empty ROTATE yields 1, while the default "0" yields 0. The FT801 uses the
  // FT800 names but has no TOUCH record, with touch controller FT81x here as with FT80x in the
  // build test below. The FT812 has names of its own and 16-bit GPIO values.
  const TCase cases[] = {
      {"GBR reversed, other out bits",
       {.Parameters = {{"RGB_ORDER", "GBR"},
                       {"BIT_ORDER", "REVERSE"},
                       {"OUT_BITS_RED", "5"},
                       {"OUT_BITS_GREEN", "6"},
                       {"OUT_BITS_BLUE", "4"}}},
       true,
       {"  0x0009,          // OutSwizzle         = output swizzle",
        "  0x0174,          // OutBits            = output bits resolution"},
       {}},
      {"BGR",
       {.Parameters = {{"RGB_ORDER", "BGR"}}},
       true,
       {"  0x0002,          // OutSwizzle         = output swizzle"},
       {}},
      {"rotate empty",
       {.Parameters = {{"ROTATE", ""}}},
       true,
       {"  1,               // Rotate             = rotate display"},
       {}},
      {"FT801",
       {.Display = "FT801", .Touch = "FT81x", .Parameters = {}},
       true,
       {"  0xFC,            // GPIODIR = GPIO direction: 1 - output, 0 - input (8bit wide)",
        "  0xFF             // GPIO    = GPIO data latch",
        "const VISTEL_FT800_CONFIG_TOUCHTRANSFORM: TFT800TouchTransform ="},
       {"const VISTEL_FT800_CONFIG_TOUCH: TFT800Touch ="}},
      {"FT812",
       {.Display = "FT812", .Touch = "FT80x", .Parameters = {}},
       true,
       {"  0xFFF0,          // GPIODIR = GPIO direction: 1 - output, 0 - input (16bit wide)",
        "  0xFFFF           // GPIO    = GPIO data latch", "const VISTEL_FT812_CONFIG_TOUCH: TFT812Touch =",
        "  5                // PClock             = clock prescaler of FT812: - 0 means disable and >0 means "
        "48MHz/pclock"},
       {}},
      {"touch off",
       {},
       false,
       {"const VISTEL_FT800_CONFIG_GPIO: TFT800GPIO ="},
       {"const VISTEL_FT800_CONFIG_TOUCH: TFT800Touch =",
        "const VISTEL_FT800_CONFIG_TOUCHTRANSFORM: TFT800TouchTransform ="}},
      {"no preset calibration",
       {.CalibrationPreset = false, .Parameters = {}},
       true,
       {"const VISTEL_FT800_CONFIG_TOUCH: TFT800Touch ="},
       {"const VISTEL_FT800_CONFIG_TOUCHTRANSFORM: TFT800TouchTransform ="}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Replaces the project of the previous case; the generator stays the same, so Prepare has to
    // follow to take over the new controller.
    OpenProject(c.Board);
    Prepare();
    const std::vector<std::string> lines = Configuration(false, c.Touch);
    for (const std::string& line : c.Present) EXPECT_TRUE(Has(lines, line)) << line;
    for (const std::string& line : c.Absent) {
      EXPECT_FALSE(Has(lines, line)) << line;
      // Nor in the include file.
      const std::string head = line.substr(0, line.find(" ="));
      EXPECT_FALSE(Has(Configuration(true, c.Touch), head + "; external;")) << head;
    }
  }
}

// The constants and the records, as the driver unit defines them, build with the family's units:
// their element order and values fit the units' record types (8-bit GPIO on the FT800 and FT801).
TEST_F(Ft800DeclarationsTest, ConfigurationBuildsWithTheFamilyUnits) {
  for (const char* display : {"FT801", "FT810", "FT813"}) {
    SCOPED_TRACE(display);
    OpenProject({.Display = display, .Parameters = {}});
    Prepare();
    // The family name can differ from the display's own: an FT801 board gives FT800. It selects
    // the record names, the type names and the libraries to build with.
    const std::string family = Generator.FT8xxName();
    TStringList lines;
    lines.Add("program Configuration;");
    // The alignment constants are of this type, so the program has to declare it before they are
    // added.
    lines.Add("type TTextAlign = byte;");
    for (auto add : {AddTextAlignmentConstants, AddSoundActionConstants, AddResourceLoadingConstants,
                     AddDisplayEffectConstants})
      add(lines, false);
    AddDefaultConfiguration(lines, false, Project->Board(), family, true, Report);
    // A copy of each record written; TOUCH only of the FT810, the others' touch being capacitive.
    std::string body;
    for (const char* record :
         {"Display", "Touch", "TouchTransform", "GPIO", "PWM", "Interrupt", "Sound", "Audio"}) {
      // The constant has the record's name in capitals and the type has it as written:
      // TouchTransform gives VISTEL_FT810_CONFIG_TOUCHTRANSFORM of type TFT810TouchTransform.
      const std::string name = "VISTEL_" + family + "_CONFIG_" + UpperCase(record);
      // Skips a record that this controller's configuration does not define; a copy of it would
      // name an unknown constant.
      if (!Has(LinesOf(lines), "const " + name + ": T" + family + record + " =")) continue;
      // The variable goes straight into the declarations, while its assignment waits in body,
      // because statements may only follow the begin added after the loop.
      lines.Add("var " + std::string(record) + "Copy: T" + family + record + ";");
      body += "  " + std::string(record) + "Copy := " + name + ";\n";
    }
    // Makes sure the skip above drops TOUCH for the right controllers and does not hide a lost
    // record. The search cannot hit TouchTransformCopy, as "TouchCopy :=" is not part of that
    // text.
    EXPECT_EQ(body.find("TouchCopy :=") != std::string::npos, family == "FT810");
    lines.Add("var LoadOptions: byte;");
    lines.Add("begin");
    // Uses one constant each of the resource, effect and alignment blocks in an expression. The
    // body holds several lines in one list entry, which ProgramText writes out unchanged.
    lines.Add(body + "  LoadOptions := VISTEL_LOAD_RES_ALL or VISTEL_DISPLAY_EFF_LIGHTS_FADE or taRightX;");
    lines.Add("end.");
    // Created anew for each display, so a pass has its own folder object for the source and the
    // output.
    const vel::testing::TScratchFolder folder;
    folder.Write("Configuration.vrsc", ProgramText(lines));
    const vel::testing::TTallixRun built =
        vel::testing::RunTallix({"-PP18F4520", "-DBG", "-SP" + folder.Path(), "Configuration.vrsc",
                                 family + ".vlb", family + "_Types.vlb", family + "_Defs.vlb", "SPI.vlb"},
                                folder.Path());
    EXPECT_EQ(built.ExitCode, 0) << built.Output;
    // Besides the exit code, the build has to leave a hex file with content.
    EXPECT_FALSE(vel::testing::ReadFileText(folder.Path() + "Configuration.hex").empty()) << built.Output;
    EXPECT_TRUE(Report.Empty());
  }
}

// With const screens alone, IDs count up from 32768, so Main gets 32768 and Settings 32769. An ID
// less 32768 is the screen's position in CScreens.
TEST_F(Ft800DeclarationsTest, ConstScreensByID) {
  OpenProject();
  AddScreen("Main", true);
  AddScreen("Settings", true);
  Prepare();
  const std::vector<std::string> lines = Declarations(false);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "const MainScreenID    : word = 32768;", "const SettingsScreenID: word = 32769;", "",
                "const CScreens: array[2] of TCScreenPtr = (",
                "  @Main,           // matching ID: MainScreenID = 32768",
                "  @Settings        // matching ID: SettingsScreenID = 32769", "); code;", "",
                "var CurrentQnScreen: TQnScreen;", "var CurrentScreenID: word;", "var TouchS: TTouchStat;",
                "", "// Routine declarations", "procedure DrawScreenO(aScreenID: word; aOptions: byte);",
                "procedure DrawScreen(aScreenID: word);", "procedure ProcessVistelStack();",
                "procedure InitVistelStack();", "// ~Routine declarations"}));
  // The table shrinks from four lines to one in the external form, which moves CurrentQnScreen
  // from index 8 to index 5. With touch off, ProcessVistelStack is not declared.
  const std::vector<std::string> external = Declarations(true, false);
  EXPECT_EQ(external[0], "const MainScreenID    : word; external;");
  EXPECT_EQ(external[3], "const CScreens: array[2] of TCScreenPtr; code; external;");
  EXPECT_EQ(external[5], "var CurrentQnScreen: TQnScreen; external;");
  EXPECT_EQ(external[11], "procedure DrawScreen(aScreenID: word); external;");
  EXPECT_FALSE(Has(external, "procedure ProcessVistelStack(); external;"));
  EXPECT_EQ(external.back(), "// ~Routine declarations");
}

// Dynamic and const screens are numbered apart but declared in design order: Home is 0,
// AboutThisDevice 32768 and Second 1. Each ID matches a position in its own table, so Second is
// entry 1 of DScreens although it is the third screen.
TEST_F(Ft800DeclarationsTest, MixedScreensAndObjectRoutines) {
  OpenProject();
  TQnScreen* home = AddScreen("Home");
  AddScreen("AboutThisDevice", true);
  AddScreen("Second");
  // A const widget on a dynamic screen; it leads to the DrawCEveButton routine with its
  // TCEveButtonPtr parameter checked at the end.
  AddWidget(*home, "TDgrEveButton", "Ok", true);
  AddWidget(*home, "TDgrEveSpinner", "Wait");
  AddWidget(*home, "TDgrEveSketch", "Pad");
  Prepare();
  const std::vector<std::string> lines = Declarations(false);
  EXPECT_EQ(lines[0], "const HomeScreenID           : word = 0;");
  EXPECT_EQ(lines[1], "const AboutThisDeviceScreenID: word = 32768;");
  EXPECT_EQ(lines[2], "const SecondScreenID         : word = 1;");
  EXPECT_EQ(lines[4], "const DScreens: array[2] of TScreenPtr = (");
  EXPECT_EQ(lines[5], "  @Home,           // matching ID: HomeScreenID = 0");
  EXPECT_EQ(lines[6], "  @Second          // matching ID: SecondScreenID = 1");
  EXPECT_EQ(lines[10], "  @AboutThisDevice // matching ID: AboutThisDeviceScreenID = 32768");
  EXPECT_TRUE(Has(lines, "var ScreensEveAnimationTable : array[3] of TBytePtr;"));
  const std::size_t enable =
      IndexOf(lines, "procedure EnableEveAnimation(aScreenID : dword; AEveAnimation : TBytePtr);");
  EXPECT_EQ(lines[enable + 1], "procedure DisableEveAnimation(aScreenID : word);");
  EXPECT_EQ(lines[enable + 2],
            "procedure GetEveSketchBmpCfg(AEveSketch : ^TEveSketch; xPos, yPos : ^integer; "
            "bmpCfg : ^TFT800BmpConfig);");
  // Kinds in ascending order; only the spinner's draw routine is a function.
  EXPECT_EQ(lines[enable + 3], "function  DrawEveSpinner(AEveSpinner: TEveSpinnerPtr) : byte;");
  EXPECT_EQ(lines[enable + 4], "procedure DrawEveSketch(AEveSketch: TEveSketchPtr);");
  EXPECT_EQ(lines[enable + 5], "procedure DrawCEveButton(ACEveButton: TCEveButtonPtr);");
}

// Without a const screen there are no IDs and no screen tables: the current screen is a pointer,
// and the routines take a ^TScreen where the other designs take aScreenID.
TEST_F(Ft800DeclarationsTest, DynamicScreensByPointer) {
  OpenProject();
  TQnScreen* home = AddScreen("Home");
  AddWidget(*home, "TDgrEveSpinner", "Wait");
  Prepare();
  const std::vector<std::string> lines = Declarations(true);
  EXPECT_EQ(lines[0], "var CurrentScreen: ^TScreen; external;");
  EXPECT_EQ(lines[1], "var TouchS: TTouchStat; external;");
  EXPECT_TRUE(Has(lines, "procedure DrawScreenO(aScreen: ^TScreen; aOptions: byte); external;"));
  EXPECT_TRUE(Has(lines, "procedure DrawScreen(aScreen: ^TScreen); external;"));
  // Here Disable is declared before Enable, the reverse of the order in the design with mixed
  // screens.
  const std::size_t disable = IndexOf(lines, "procedure DisableEveAnimation(AScreen : ^TScreen); external;");
  // IndexOf gives lines.size() for a missing line, so this stops the test before the next line is
  // read by index.
  ASSERT_LT(disable, lines.size());
  EXPECT_EQ(lines[disable + 1],
            "procedure EnableEveAnimation(AScreen : ^TScreen; AEveAnimation : TBytePtr); external;");
  EXPECT_FALSE(Has(lines, "var CurrentQnScreen: TQnScreen; external;"));
  // Searches inside each line rather than for whole lines, so it also catches a ScreenID within a
  // longer name or a parameter list.
  for (const std::string& line : lines) EXPECT_EQ(line.find("ScreenID"), std::string::npos) << line;
}

}  // namespace
}  // namespace vel::designer::testing
