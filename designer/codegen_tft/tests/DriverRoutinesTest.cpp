// The driver's routine section: screen selection and drawing, touch dispatch and polling, the
// set-up section around InitializeTouchPanel, and their order for a touch board and without touch.
#include <functional>
#include <string>
#include <vector>

#include "designer/codegen_tft/CodeGenerator_P.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/TPControllerFT5X.h"

namespace vel::designer::testing {
namespace {

// The first line equal to the text at or after the start; the line count when none.
std::size_t Find(const std::vector<std::string>& lines, const std::string& text, std::size_t start = 0) {
  // The comparison is on the whole line, so leading spaces, padding and trailing comments all
  // count. Expected texts in this file must repeat the generator's indentation exactly. A start
  // equal to the line count skips the loop and gives the "none" result.
  for (std::size_t i = start; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  return lines.size();
}

// The first wanted line that is missing or out of order; empty when all come in order.
std::string FirstOutOfOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // Index from which the next wanted line is searched. Other lines may stand between two wanted
  // ones; only their relative order is checked.
  std::size_t at = 0;
  for (const std::string& text : wanted) {
    at = Find(lines, text, at);
    // Tested before the step below, so the index never passes the line count.
    if (at == lines.size()) return text;
    // Stepping past the match makes a text that is wanted twice need two separate lines. The
    // padding case relies on this: the same exec_clabel reset is wanted after Process_TP_Press and
    // again after Process_TP_Down.
    ++at;
  }
  // Success is the empty string, so a wanted text must not itself be empty: its absence would look
  // like success. An empty wanted list succeeds too.
  return {};
}

class DriverRoutines : public TftDesignFixture {
 public:
  // A new screen, the start screen when it is the first.
  TQnScreen* StartScreen(const std::string& name, bool isConst = false) {
    TQnScreen* screen = AddScreen(name);
    // Read after AddScreen, so the count includes the new screen: the first call sees 1 and marks
    // the start screen, a second call sees 2 and does not.
    screen->QnDiagram()->StartScreen = Screens.size() == 1;
    // One const screen is enough to change the whole driver's form: with Main const and Setup not,
    // DrawScreen is expected to take a screen ID instead of a pointer.
    screen->QnDiagram()->Static_ = isConst;
    return screen;
  }
  // Public because the Design lambdas of the cases are not members of the fixture and reach it
  // only from outside.
  static void Add(TQnScreen& screen, const std::string& className, const std::string& name,
                  bool isStatic = false) {
    AddWidget(screen, className, name, isStatic);
  }

 protected:
  // The caller keeps the generator, so it can still read the Report() of this run afterwards.
  // Touch settings, board code and widgets must be in place before the call, since the lines are
  // produced here once and do not follow later changes.
  std::vector<std::string> Driver(TCodeGenerator_P& generator) {
    generator.SetProjectFile(Project->ProjectFileName);
    generator.SetScreens(Screens);
    generator.FillUsedObjectTypes();
    return LinesOf(generator.GenerateDriver());
  }
  // For tests that need the lines alone; the generator and its report are gone on return.
  std::vector<std::string> Driver() {
    TCodeGenerator_P generator;
    return Driver(generator);
  }
  // The cast is to a reference, so it throws std::bad_cast when the board has another controller.
  // Call it only after OpenProject with an FT5X06 panel.
  TQnTPController_FT5X& FT5X() {
    return dynamic_cast<TQnTPController_FT5X&>(*Project->Board().TouchController);
  }
};

// One design with its expectations. Cases() fills the fields by position, so a field that is moved
// or inserted here shifts the meaning of every entry there.
struct TCase {
  std::string Name;
  // Left empty it means the fixture's default board, for which the cases expect a 320 by 240
  // display and a resistive panel read through Init_ADC and the TP_TFT routines.
  TTftBoard Board;
  // Goes into the project, not the board: a board can have a panel while the project leaves touch
  // off.
  bool Touch = true;
  // Adds screens and widgets to the fixture once the project is open.
  std::function<void(DriverRoutines&)> Design;
  std::vector<std::string> InOrder;  // lines that come in this order
  std::vector<std::string> Absent;   // lines that do not come at all
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TCase& c, std::ostream* out) {
  *out << c.Name;
}

class DriverRoutineCases : public DriverRoutines, public ::testing::WithParamInterface<TCase> {};

// The table is built at the first call, so it does not depend on the order in which file-level
// objects are initialised.
const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"ConstScreenSelectsByIndex",
       {},
       true,
       [](DriverRoutines& f) {
         // A const and a dynamic screen together need both tables. In the expected lines the top
         // bit of the ID picks one: 0x8001 passes the test, the xor turns it into 1, and
         // CScreens[1] is read; a plain 1 goes to the else branch and reads DScreens[1].
         TQnScreen* main = f.StartScreen("Main", true);
         // The static flag turns the button into the CButton kind, hence the CButtonsCount and
         // cbutton_idx lines expected below.
         DriverRoutines::Add(*main, "TDgrButton", "Button1", true);
         DriverRoutines::Add(*f.StartScreen("Setup"), "TDgrLabel", "Label1");
       },
       {"procedure SetCurrentQnScreenByIndex(aScreenID : word);",
        "  memset(@CurrentQnScreen, 0, sizeof(CurrentQnScreen));", "  if (aScreenID and 0x8000) then",
        "      aScreenID := aScreenID xor 0x8000;",
        "      CurrentQnScreen.Color        :=  CScreens[aScreenID]^.Color;",
        "      CurrentQnScreen.CButtonsCount   :=  CScreens[aScreenID]^.CButtonsCount;",
        "      CurrentQnScreen.CButtons        :=  CScreens[aScreenID]^.CButtons;", "  else",
        "      CurrentQnScreen.LabelsCount   :=  DScreens[aScreenID]^.LabelsCount;", "    end;",
        "procedure DrawScreen(aScreenID : word);", "    SetCurrentQnScreenByIndex(aScreenID);",
        "    CurrentScreenID := aScreenID;", "      if (cbutton_idx < CurrentQnScreen.CButtonsCount) then",
        "                if ((exec_cbutton^.PressColEnabled <> 0) and (exec_cbutton^.OwnerScreenID = "
        "CurrentScreenID)) "
        "then",
        "                if PressedObject = TPointer(exec_cbutton) then"},
       {"procedure DrawScreen(aScreen : ^TScreen);"}},
      {"DynamicScreensDrawByPointer",
       {},
       true,
       [](DriverRoutines& f) { DriverRoutines::Add(*f.StartScreen("Screen1"), "TDgrButton", "Button1"); },
       {"procedure DrawScreen(aScreen : ^TScreen);", "    CurrentScreen := aScreen;",
        "    if (display_width <> CurrentScreen^.Width) or (display_height <> CurrentScreen^.Height) then",
        "        TFT_Init(CurrentScreen^.Width, CurrentScreen^.Height);",
        "                if ((exec_button^.PressColEnabled <> 0) and (exec_button^.OwnerScreenAddress = "
        "^byte(CurrentScreen))) then",
        "                if PressedObject = TBytePtr(exec_button) then"},
       {"procedure SetCurrentQnScreenByIndex(aScreenID : word);"}},
      // Kinds are declared in TObjTypes order but images drawn after the lines.
      {"ImagesDeclaredBeforeCirclesAndDrawnAfterLines",
       {},
       true,
       [](DriverRoutines& f) {
         // Added as image, circle, line, but expected to be drawn as circle, line, image, so the
         // drawing order cannot come from the order of adding.
         TQnScreen* screen = f.StartScreen("Screen1");
         // Dropping the four characters of "TDgr" gives the widget its name: "TDgrImage" becomes
         // "Image1".
         for (const char* kind : {"TDgrImage", "TDgrCircle", "TDgrLine"})
           DriverRoutines::Add(*screen, kind, std::string(kind).substr(4) + "1");
       },
       {"var image_idx : byte;", "    local_image : ^TImage;", "var circle_idx : byte;",
        "var line_idx : byte;", "      if (circle_idx < CurrentScreen^.CirclesCount) then",
        "      if (line_idx < CurrentScreen^.LinesCount) then",
        "      if (image_idx < CurrentScreen^.ImagesCount) then", "              DrawImage(local_image);"},
       {}},
      {"TouchResetsArePaddedPerRoutine",
       {},
       true,
       [](DriverRoutines& f) {
         // Two kinds with names of unequal length bring out the padding. The exec_clabel reset has
         // one more space in Process_TP_Up than in Process_TP_Press and Process_TP_Down, so the
         // nearly equal texts below are not to be unified.
         TQnScreen* main = f.StartScreen("Main", true);
         // The circle button also ties two routines together: the 13 that Process_TP_Down stores
         // in PressedObjectType is the label of the CCircle Button branch in Process_TP_Up.
         for (const char* kind : {"TDgrLabel", "TDgrCircleButton"})
           DriverRoutines::Add(*main, kind, std::string(kind).substr(4) + "1", true);
       },
       {"procedure Get_Object( X : word; Y : word);", "    clabel_order        := -1;",
        "    ccircle_button_order := -1;",
        "                            (local_ccircle_button^.Radius * 2), (local_ccircle_button^.Radius * 2)) "
        "= 1) then",
        "    if (ccircle_button_order >  _object_count ) then",
        "procedure Process_TP_Press( X : word; Y : word); // static", "    exec_clabel         := 0;",
        "    exec_ccircle_button := 0;", "procedure Process_TP_Up( X : word; Y : word); // static",
        "      // CCircle Button", "      13 : begin", "    exec_clabel          := 0;",
        "procedure Process_TP_Down( X : word; Y : word); // static", "    exec_clabel         := 0;",
        "                  DrawCCircleButton(exec_ccircle_button);",
        "              PressedObjectType := 13;"},
       {}},
      {"GesturesGuardedOnTheCurrentQnScreen",
       {.Display = "ILI9341_16bit", .Touch = "FT5X06"},
       true,
       [](DriverRoutines& f) {
         // No swipe handler is set, yet the swipe-up branch is expected: the generated code
         // compares OnSwipeUpPtr with 0 at run time before it calls through it.
         DriverRoutines::Add(*f.StartScreen("Main", true), "TDgrButton", "Button1", true);
       },
       {"      CurrentQnScreen.OnSwipeUpPtr :=  CScreens[aScreenID]^.OnSwipeUpPtr;",
        "        FT5XX6_SetSize(CurrentQnScreen.Width, CurrentQnScreen.Height);",
        "procedure Process_TP_Gesture(aGestID : byte);", "  if (aGestID = ft5xx6_gest_move_up) then",
        "    if (CurrentQnScreen.OnSwipeUpPtr <> 0) then", "      CurrentQnScreen.OnSwipeUpPtr();",
        "  if (aGestID = FT5XX6_GEST_ZOOM_IN) then", "procedure Check_TP();", "  var gestureid: byte;",
        "    if (FT5XX6_PressDetect()) then", "         gestureid := FT5XX6_GetGesture();",
        "            Process_TP_Gesture(gestureid);",
        "         if (FT5XX6_GetCoordinates(@Xcoord, @Ycoord) = 0) then", "function FT5XX6_Config()  : byte;",
        "procedure Start_TP();"},
       {"  if (aGestID = ft5xx6_gest_move_left) then", "procedure Calibrate();"}},
      {"GesturesOfThePointerForm",
       {.Display = "ILI9341_16bit", .Touch = "FT5X06"},
       true,
       [](DriverRoutines& f) { DriverRoutines::Add(*f.StartScreen("Screen1"), "TDgrButton", "Button1"); },
       {"    if (CurrentScreen^.OnSwipeUpPtr <> 0) then", "      CurrentScreen^.OnSwipeUpPtr();"},
       {}},
      {"TouchDisabledHasNoDispatchPollingOrCalibration",
       {},
       false,
       [](DriverRoutines& f) { DriverRoutines::Add(*f.StartScreen("Screen1"), "TDgrButton", "Button1"); },
       {"procedure InitializeTouchPanel(); // static", "    TFT_Init(320, 240);", "    PenDown := 0;",
        "procedure DrawScreen(aScreen : ^TScreen);", "procedure Start_TP();", "end."},
       {"procedure Check_TP();", "procedure Calibrate();", "procedure Get_Object( X : word; Y : word);",
        "    Init_ADC();",
        "        TP_TFT_Set_ADC_Threshold(ADC_THRESHOLD);                              // Set touch "
        "panel ADC threshold"}},
      {"ResistivePanelInitialisesAndReadsThroughTheLibrary",
       {},
       true,
       [](DriverRoutines& f) { DriverRoutines::Add(*f.StartScreen("Screen1"), "TDgrCheckBox", "CheckBox1"); },
       {"procedure InitializeTouchPanel(); // static", "    Init_ADC();", "    TFT_Init(320, 240);",
        "    TP_TFT_Init(320, 240, 0, 0);                                  // Initialize touch panel",
        "    TP_TFT_Set_ADC_Threshold(ADC_THRESHOLD);                            // Set touch panel ADC "
        "threshold",
        "procedure Calibrate();",
        "        TP_TFT_Init(CurrentScreen^.Width, CurrentScreen^.Height, 0, 0);                             "
        "     // "
        "Initialize touch panel",
        "        // CheckBoxes", "                      exec_checkbox^.Checked := 0",
        "    if (TP_TFT_Press_Detect()) then",
        "        if (TP_TFT_Get_Coordinates(@Xcoord, @Ycoord) = 0) then"},
       {"  var gestureid: byte;"}},
      {"ControllerPanelsSetTheirSize",
       {.Display = "SSD1963", .Touch = "TSC2006"},
       true,
       [](DriverRoutines& f) { DriverRoutines::Add(*f.StartScreen("Screen1"), "TDgrButton", "Button1"); },
       {"procedure TSC2006_Config() ;", "procedure InitializeTouchPanel(); // static",
        "    TFT_Init_SSD1963(320, 240);", "    TSC2006_Config();", "procedure Calibrate();",
        "        TFT_Init_SSD1963(CurrentScreen^.Width, CurrentScreen^.Height);",
        "        TSC2006_SetDisplaySize(CurrentScreen^.Width, CurrentScreen^.Height);",
        "    if (TSC2006_PressDetect()) then",
        "        if (TSC2006_GetCoordinates(@Xcoord, @Ycoord) = 0) then"},
       {"    Init_ADC();"}},
  };
  return cases;
}

// The order of steps matters: OpenProject provides the Project whose touch switch is set next, and
// the design must be complete before Driver() generates from it.
TEST_P(DriverRoutineCases, LinesComeInOrder) {
  const TCase& c = GetParam();
  OpenProject(c.Board);
  Project->TouchPanelEnabled = c.Touch;
  c.Design(*this);
  const std::vector<std::string> driver = Driver();
  std::string text;
  for (const std::string& line : driver) text += line + "\n";
  // Comparing with the empty string makes a failure name the first line that is missing or
  // misplaced, followed by the whole driver.
  EXPECT_EQ(FirstOutOfOrder(driver, c.InOrder), "") << text;
  // A line that differs by a single space counts as absent, so these texts must be kept in step
  // with what the generator writes.
  for (const std::string& line : c.Absent)
    EXPECT_EQ(Find(driver, line), driver.size()) << line << "\n" << text;
}

// The case name becomes part of the test's name, as in
// Driver/DriverRoutineCases.LinesComeInOrder/TouchResetsArePaddedPerRoutine, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Driver, DriverRoutineCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& info) { return info.param.Name; });

// The routine headers after "implementation", in the order the unit holds them.
std::vector<std::string> RoutineHeaders(const std::vector<std::string>& driver) {
  std::vector<std::string> headers;
  // Starting at "implementation" leaves out the declarations of the interface part; without that
  // line the result is empty. Only text at the first column counts, so indented lines inside a
  // body are not taken for headers.
  for (std::size_t i = Find(driver, "implementation"); i < driver.size(); ++i)
    if (driver[i].starts_with("procedure ") || driver[i].starts_with("function "))
      headers.push_back(driver[i]);
  return headers;
}

// A touch board with its own display routines and MCU code, a const and a dynamic screen.
class RoutineSection : public DriverRoutines {
 protected:
  // Runs before each test of the class, so a test may change the project or board freely before it
  // generates.
  void SetUp() override {
    OpenProject({.Display = "SSD1963", .Touch = "STMPE610"});
    TBoard& board = Project->Board();
    // With this set the driver hands Set_Index, Write_Command and Write_Data to
    // TFT_16bit_Set_Active, so the board has to supply all three, as it does below.
    board.CustomTftRoutines = true;
    // A variable, not a routine, so it adds nothing to the header lists.
    board.AdditionalCode.Add("var TFT_CS : sbit at LATE.2;");
    // A bare header is enough for this and the other board routines, as the tests look only at the
    // lines and never build them.
    board.SetIndex.Add("procedure Set_Index(index : byte);");
    board.WriteCommand.Add("procedure Write_Command(cmd : byte);");
    board.WriteData.Add("procedure Write_Data(_data : word);");
    // Board code as well, but expected much later than the display routines: after the touch
    // routines and before the controller's Config.
    board.McuInit.Add("procedure Init_MCU();");
    AddWidget(*StartScreen("Main", true), "TDgrButton", "Button1", true);
    AddWidget(*StartScreen("Setup"), "TDgrLabel", "Label1");
  }
};

TEST_F(RoutineSection, TouchBoardOrder) {
  TCodeGenerator_P generator;
  const std::vector<std::string> driver = Driver(generator);
  // The full lists are compared, so an extra, repeated or missing routine fails, not just a
  // misplaced one. A routine added to the generator has to be added here, and in
  // TouchDisabledOrder if it does not depend on touch.
  EXPECT_EQ(RoutineHeaders(driver),
            (std::vector<std::string>{
                "procedure Set_Index(index : byte);",
                "procedure Write_Command(cmd : byte);",
                "procedure Write_Data(_data : word);",
                "procedure InitializeTouchPanel(); // static",
                "procedure Calibrate();",
                "procedure InitializeObjects();    // static",
                "function IsInsideObject (X, Y, Left, Top, Width, Height : word) : byte; // static",
                "function GetCButton (index : byte) : ^TCButton; // static",
                "function GetLabel (index : byte) : ^TLabel; // static",
                "procedure DrawCButton(Abutton : ^TCButton);",
                "procedure DrawLabel(ALabel : ^TLabel);",
                "procedure SetCurrentQnScreenByIndex(aScreenID : word);",
                "procedure DrawScreen(aScreenID : word);",
                "procedure Get_Object( X : word; Y : word);",
                "procedure Process_TP_Press( X : word; Y : word); // static",
                "procedure Process_TP_Up( X : word; Y : word); // static",
                "procedure Process_TP_Down( X : word; Y : word); // static",
                "procedure Check_TP();",
                "procedure Init_MCU();",
                "function STMPE610_Config()  : byte;",
                "procedure Start_TP();"}));
  EXPECT_EQ(driver.back(), "end.");
  // The first "end." is also the last line, so it occurs once. An earlier one would end the unit
  // there.
  EXPECT_EQ(Find(driver, "end."), driver.size() - 1);
  std::string text;
  for (const std::string& line : driver) text += line + "\n";
  // The display routines are set active twice: before the display starts at its fixed 320 by 240,
  // and again, indented deeper, before the panel is given the current screen's size.
  EXPECT_EQ(
      FirstOutOfOrder(driver, {"    TFT_16bit_Set_Active(@Set_Index, @Write_Command, @Write_Data);",
                               "    TFT_Init_SSD1963(320, 240);",
                               "        TFT_16bit_Set_Active(@Set_Index, @Write_Command, @Write_Data);",
                               "        STMPE610_SetSize(CurrentQnScreen.Width, CurrentQnScreen.Height);",
                               "        if (STMPE610_GetLastCoordinates(@Xcoord, @Ycoord) = 0) then"}),
      "")
      << text;
  // The board defines all three display routines, so the report must not mention the setting;
  // CustomRoutinesTheBoardLacksAreAReportError covers the opposite.
  for (const TReportEntry& entry : generator.Report().Entries())
    EXPECT_EQ(entry.Text.find("CUSTOM_TFT_ROUTINES"), std::string::npos) << entry.Text;
}

TEST_F(RoutineSection, TouchDisabledOrder) {
  // SetUp has already opened the project with touch on, so it is switched off here, before
  // generating.
  Project->TouchPanelEnabled = false;
  const std::vector<std::string> driver = Driver();
  // Of the 21 headers with touch, 14 remain. Calibrate, Get_Object, the three Process_TP routines,
  // Check_TP and STMPE610_Config go, while InitializeTouchPanel, IsInsideObject and Start_TP stay.
  EXPECT_EQ(
      RoutineHeaders(driver),
      (std::vector<std::string>{
          "procedure Set_Index(index : byte);", "procedure Write_Command(cmd : byte);",
          "procedure Write_Data(_data : word);", "procedure InitializeTouchPanel(); // static",
          "procedure InitializeObjects();    // static",
          "function IsInsideObject (X, Y, Left, Top, Width, Height : word) : byte; // static",
          "function GetCButton (index : byte) : ^TCButton; // static",
          "function GetLabel (index : byte) : ^TLabel; // static",
          "procedure DrawCButton(Abutton : ^TCButton);", "procedure DrawLabel(ALabel : ^TLabel);",
          "procedure SetCurrentQnScreenByIndex(aScreenID : word);", "procedure DrawScreen(aScreenID : word);",
          "procedure Init_MCU();", "procedure Start_TP();"}));
  EXPECT_EQ(driver.back(), "end.");
}

// Display routines the board does not define would reach the library undefined.
TEST_F(RoutineSection, CustomRoutinesTheBoardLacksAreAReportError) {
  TBoard& board = Project->Board();
  // Two of the three routines are removed and Write_Command is kept, so the message has to name
  // exactly the two that are lacking, in this order.
  board.SetIndex.Clear();
  board.WriteData.Clear();
  TCodeGenerator_P generator;
  const std::vector<std::string> driver = Driver(generator);
  // The report may hold unrelated entries, so only those that mention the setting are counted.
  std::vector<std::string> errors;
  for (const TReportEntry& entry : generator.Report().Entries())
    if (entry.Text.find("CUSTOM_TFT_ROUTINES") != std::string::npos) errors.push_back(entry.Text);
  // Both lacking routines share one entry. This is an ASSERT because the lines below index
  // errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("The board Board "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("does not define Set_Index, Write_Data, which"), std::string::npos) << errors[0];
  // The error does not stop generation: the driver still has its routines.
  EXPECT_NE(Find(driver, "procedure InitializeTouchPanel(); // static"), driver.size());
}

// Without listed gestures there is no Process_TP_Gesture, and Check_TP does not call it.
TEST_F(DriverRoutines, FT5XWithoutGesturesReadsOnlyThePosition) {
  OpenProject({.Display = "ILI9341_16bit", .Touch = "FT5X06"});
  // Must follow OpenProject, which provides the controller, and precede Driver(), which generates
  // from its list.
  FT5X().Gestures.Clear();
  AddWidget(*StartScreen("Screen1"), "TDgrButton", "Button1");
  const std::vector<std::string> driver = Driver();
  // Searched as part of a line and in both spellings, since the generated names use both:
  // gestureid and Process_TP_Gesture.
  for (const std::string& line : driver) {
    EXPECT_EQ(line.find("gesture"), std::string::npos) << line;
    EXPECT_EQ(line.find("Gesture"), std::string::npos) << line;
  }
  // Polling must still be there, which also shows that the loop above did not pass merely because
  // the driver was empty.
  EXPECT_EQ(FirstOutOfOrder(driver, {"    if (FT5XX6_PressDetect()) then",
                                     "         if (FT5XX6_GetCoordinates(@Xcoord, @Ycoord) = 0) then"}),
            "");
}

}  // namespace
}  // namespace vel::designer::testing
