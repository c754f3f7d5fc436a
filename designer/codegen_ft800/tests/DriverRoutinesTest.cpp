// The FT8xx driver's own routines: their order and conditions, screen drawing, the resource
// loader, the start-up from the board's settings, and the sketch routines.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "designer/hardware/DisplayChipFT800.h"
#include "designer/hardware/TPControllerFT800.h"
#include "designer/properties/TextProperty.h"
#include "platform/Text.h"

namespace vel::designer::testing {
namespace {

using TDriverLines = std::vector<std::string>;

// Copies the generator's list into a vector so that the standard algorithms and the list
// comparisons of the tests can work on it. Empty lines and indentation are kept, because the
// expected texts contain both.
TDriverLines DriverLines(const TStringList& list) {
  TDriverLines lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Compares whole lines, leading spaces included, so an expected line also pins its nesting depth
// in the generated code.
bool HasLine(const TDriverLines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Looks for the text anywhere within a line. The tests use it mainly to show that something is
// absent, where a whole-line comparison would miss a call with other arguments or another
// indentation.
bool HasPart(const TDriverLines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != l.npos; });
}

// The routine whose head starts with `head`, up to its "end;" at column 0; empty when absent.
TDriverLines RoutineLines(const TDriverLines& lines, const std::string& head) {
  // The head is compared as a prefix, so callers end it with the parenthesis where one routine
  // name begins another: "procedure DrawScreen(" does not find DrawScreenO, while "procedure
  // DrawScreen" would take whichever came first.
  const auto start =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
  if (start == lines.end()) return {};
  // Inner blocks close with an indented "  end;", which is a different line, so the search stops
  // at the routine's own end.
  const auto end = std::find(start, lines.end(), "end;");
  // The end line itself belongs to the result, hence the + 1. Without such a line the result runs
  // to the end of the text, and adding 1 there would step past the vector.
  return TDriverLines(start, end == lines.end() ? end : end + 1);
}

// The names of the routines, in order.
TDriverLines ImplementationRoutineNames(const TDriverLines& lines) {
  TDriverLines names;
  // Only lines starting at column 0 with a keyword count, so indented text is skipped. "procedure
  // DrawBox(aBox" has its parenthesis at 17 and a keyword of 10 characters, which leaves 7
  // characters: "DrawBox". A head without a parenthesis yields the rest of its line, since the
  // count then exceeds what substr can take.
  for (const std::string& line : lines)
    for (const std::string keyword : {"procedure ", "function "})
      if (line.starts_with(keyword))
        names.push_back(Trim(line.substr(keyword.size(), line.find('(') - keyword.size())));
  return names;
}

// Common steps of the driver tests. A test calls Open, adds screens and widgets, changes board
// settings, and then calls Driver, which generates from the project as it stands at that moment. A
// test may change the project and call Driver again to compare both outputs. The generator is kept
// afterwards, so its report and its other units can still be examined.
class DriverRoutines : public Ft800EveryKindFixture {
 protected:
  // The project on a board of the display controller at the shipped FT800 board's clock.
  void Open(const std::string& display = "FT800", bool touch = true) {
    // The project has to exist before Display() can reach its board. The clock set here is what
    // makes the start-up tests expect the 48 MHz PLL line; a test wanting another clock sets it
    // after Open.
    OpenProject(display, touch);
    Display().CLOCK_FREQUENCY = "48000000";
  }
  // The cast is to a reference, so a board whose display controller is of another class ends the
  // test with std::bad_cast instead of handing out a null pointer.
  TQnDisplayChip_FT800& Display() {
    return dynamic_cast<TQnDisplayChip_FT800&>(*Project->Board().DisplayController);
  }
  // A label in a custom font, or in a system font.
  TDiagramControl* AddLabel(TQnScreen& screen, const std::string& name, bool system, bool isStatic = false) {
    // The choice of font decides what the driver needs: a label in a custom font brings in the
    // font loading routines, one in a system font does not. The loader cases below rely on this
    // difference.
    TDiagramControl* label = AddWidget(screen, "TDgrLabel", name, isStatic);
    auto* text = dynamic_cast<IQnTextProperty*>(label);
    text->SetFontName(system ? "Roboto" : "Tahoma");
    text->SetFontSize(system ? 16 : 11);
    text->SetSystemFont(system);
    return label;
  }
  // The implementation section of the driver unit, generated after the resources are planned.
  TDriverLines Driver() {
    // Each call replaces the generator, so the report read afterwards is that of the last call.
    Generator = Prepared();
    Generator->GenerateResources();
    const TDriverLines unit = DriverLines(Generator->GenerateDriver());
    // Everything before the implementation line is dropped, so declarations in the interface
    // section are not counted as routines. If the line were missing, the result would be empty.
    return TDriverLines(std::find(unit.begin(), unit.end(), "implementation"), unit.end());
  }
  // Warnings are left out, so a test can expect no errors from a design that is meant to produce
  // warnings. Driver must have run before, since the report is reached through the generator.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const TReportEntry& entry : Generator->Report().Entries())
      if (entry.Kind == TReportKind::rkError) errors.push_back(entry.Text);
    return errors;
  }
  // Null until the first call of Driver.
  std::unique_ptr<TCodeGeneratorFT800_Pascal> Generator;
};

// The names taken out of the expected order when the board has no touch panel. The expected lists
// can therefore be written once, for a board with touch.
const TDriverLines TouchRoutines = {"GetActiveObjectByXY",
                                    "GetActiveObjectByTag",
                                    "ProcessEvent",
                                    "ProcessCEvent",
                                    "OnEvent",
                                    "ProcessIntrinsicClickEffects",
                                    "Process_TP_Press",
                                    "Process_TP_Up",
                                    "Process_TP_Down",
                                    "Process_TP_TagChange",
                                    "ProcessVistelStack"};
// The routines this file writes when their conditions hold.
const TDriverLines ScreenRoutines = {"SetCurrentQnScreenByIndex",
                                     "SetIdenticalImageSources",
                                     "SetIdenticalFontSources",
                                     "ClearDynObjSource",
                                     "LoadCurrentScreenResToGRAM",
                                     "DrawObject",
                                     "DrawScreenO",
                                     "DrawScreen",
                                     "Init_MCU",
                                     "InitVistelStack"};

// The designs differ in what they make necessary: one with every kind of object, one with just a
// const screen holding a static box, and one with just a dynamic screen holding an image and a
// circle.
enum class TOrderDesign { EveryKind, StaticBoxAlone, ImageAndCircle };

// One design on a board with or without touch. The title becomes part of the test's name, so it
// has to be unique in the suite and made of characters allowed in an identifier.
struct TOrderCase {
  const char* Title;
  TOrderDesign Design;
  bool Touch;
  TDriverLines Expected;  // every routine of the driver in order, the touch routines left out without touch
};

class RoutineOrder : public DriverRoutines, public ::testing::WithParamInterface<TOrderCase> {};

// The routines stand in the fixed order under their conditions. Only the routines written so far
// take part in the comparison, but no routine may be out of place or unexpected, and those of this
// file must all be there.
TEST_P(RoutineOrder, FixedOrderUnderTheirConditions) {
  const TOrderCase& c = GetParam();
  Open("FT800", c.Touch);
  // Init_MCU is in the driver because the board supplies its code. Without this text the routine
  // would be missing, although each expected order lists it.
  Project->Board().McuInit.SetText("procedure Init_MCU();\nbegin\nend;\n");
  switch (c.Design) {
    case TOrderDesign::EveryKind:
      BuildEveryKindDesign();
      break;
    case TOrderDesign::StaticBoxAlone:
      // The two true arguments make the screen const and the box static, so the driver has no
      // dynamic object to draw.
      AddWidget(*AddScreen("Main", true), "TDgrBox", "Box1", true);
      break;
    case TOrderDesign::ImageAndCircle: {
      TQnScreen& screen = *AddScreen("Setup");
      AddWidget(screen, "TDgrCircle", "Circle1");
      AddWidget(screen, "TDgrImage", "Image1");
      break;
    }
  }
  TDriverLines expected = c.Expected;
  // Applies to each design alike: a case without touch still names the full list and is shortened
  // here.
  if (!c.Touch) std::erase_if(expected, [](const std::string& name) { return HasLine(TouchRoutines, name); });
  const TDriverLines names = ImplementationRoutineNames(Driver());
  TDriverLines written;
  // Takes the expected names that the driver contains, in the expected order. A routine that is
  // unexpected, misplaced or written twice makes this list differ from the names found. For
  // example, names A, C, B against an expected A, B, C give A, B, C here, and the comparison
  // fails.
  for (const std::string& name : expected)
    if (HasLine(names, name)) written.push_back(name);
  EXPECT_EQ(names, written) << "a routine out of order or not expected";
  for (const std::string& name : expected) {
    // The comparison above cannot notice an absent routine, because absent names are left out of
    // both lists. For the screen routines, presence is therefore checked separately.
    if (HasLine(ScreenRoutines, name)) {
      EXPECT_TRUE(HasLine(names, name)) << name;
    }
  }
}

// The lists one after the other.
TDriverLines Joined(std::initializer_list<TDriverLines> parts) {
  TDriverLines lines;
  for (const TDriverLines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The screen drawing and the touch lookups every design has.
const TDriverLines DrawAndLookup = {"DrawObject",           "DrawScreenO",          "DrawScreen",
                                    "GetActiveObjectByXY", "GetActiveObjectByTag", "ProcessEvent"};
// The touch press handlers and the start-up, last in every driver.
const TDriverLines PressAndStartUp = {"Process_TP_Press",     "Process_TP_Up", "Process_TP_Down",
                                      "Process_TP_TagChange", "ProcessVistelStack", "InitObjects",
                                      "Init_MCU",             "InitVistelStack"};

// Built when the program starts, from lists defined above it. Objects at namespace scope are
// initialised in the order they stand in the file, so DrawAndLookup and PressAndStartUp have to
// stay before this one. A C after Draw, as in DrawCBox, marks the routine for static objects.
const TDriverLines EveryKindOrder = Joined({{"IsInsideObject",
                                             "DrawButton",
                                             "DrawCButton",
                                             "DrawButtonRound",
                                             "DrawCButtonRound",
                                             "DrawLabel",
                                             "DrawCLabel",
                                             "DrawImage",
                                             "DrawCImage",
                                             "DrawCircle",
                                             "DrawCCircle",
                                             "DrawCircleButton",
                                             "DrawCCircleButton",
                                             "DrawBox",
                                             "DrawCBox",
                                             "DrawBoxRound",
                                             "DrawCBoxRound",
                                             "DrawLine",
                                             "DrawCLine",
                                             "DrawCheckBox",
                                             "DrawRadioButton",
                                             "DrawProgressBar",
                                             "DrawEveClock",
                                             "DrawEveGauge",
                                             "DrawEveDial",
                                             "DrawEveToggle",
                                             "DrawEveProgressBar",
                                             "DrawEveSlider",
                                             "DrawEveScrollBar",
                                             "DrawEveKeys",
                                             "DrawCEveKeys",
                                             "DrawEveSpinner",
                                             "DrawEveScreenSaver",
                                             "GetEveSketchBmpCfg",
                                             "DrawEveSketch",
                                             "DrawEveButton",
                                             "DrawCEveButton",
                                             "DrawEveGradient",
                                             "DrawCEveGradient",
                                             "DrawEveText",
                                             "DrawCEveText",
                                             "DrawEveNumber",
                                             "DrawCEveNumber",
                                             "SetCurrentQnScreenByIndex",
                                             "DisableEveAnimation",
                                             "EnableEveAnimation",
                                             "SetIdenticalImageSources",
                                             "SetIdenticalFontSources",
                                             "ClearDynObjSource",
                                             "LoadCurrentScreenResToGRAM"},
                                            DrawAndLookup,
                                            {"ProcessCEvent", "OnEvent", "ProcessIntrinsicClickEffects"},
                                            PressAndStartUp});
// The lone const screen brings in SetCurrentQnScreenByIndex, and the static box brings in DrawCBox
// but not DrawBox. A box has neither picture nor font, so the resource loading routines are
// missing.
const TDriverLines StaticBoxOrder =
    Joined({{"IsInsideObject", "DrawCBox", "SetCurrentQnScreenByIndex"},
            DrawAndLookup,
            {"ProcessCEvent", "OnEvent"},
            PressAndStartUp});
// With no const screen, SetCurrentQnScreenByIndex is left out, and with no static object
// ProcessCEvent is too. The image needs the loader and the routine for identical pictures; no font
// has to be loaded, so the one for identical fonts is missing.
const TDriverLines ImageAndCircleOrder =
    Joined({{"IsInsideObject", "DrawImage", "DrawCircle", "SetIdenticalImageSources", "ClearDynObjSource",
             "LoadCurrentScreenResToGRAM"},
            DrawAndLookup,
            {"OnEvent"},
            PressAndStartUp});

// Both cases with every kind share one expected list, since the test itself removes the touch
// routines. The lambda at the end takes the test's name from the title, so a failure names its
// case instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Designs, RoutineOrder,
    ::testing::Values(TOrderCase{"EveryKindWithTouch", TOrderDesign::EveryKind, true, EveryKindOrder},
                      TOrderCase{"EveryKindWithoutTouch", TOrderDesign::EveryKind, false, EveryKindOrder},
                      TOrderCase{"StaticBoxAlone", TOrderDesign::StaticBoxAlone, true, StaticBoxOrder},
                      TOrderCase{"ImageAndCircle", TOrderDesign::ImageAndCircle, false, ImageAndCircleOrder}),
    [](const auto& info) { return std::string(info.param.Title); });

// Generates twice from one project: first with a dynamic screen alone, then with a const screen
// beside it. A single const screen changes how all screens are addressed, from a pointer to the
// screen to its number.
TEST_F(DriverRoutines, DrawScreenAndDrawObjectByTheKindOfScreens) {
  Open();
  AddScreen("Setup");
  TDriverLines dynamicOnly = Driver();
  // Comparing the whole routine also pins the order of its branches: changing to another screen
  // loads its resources and fades the light, while drawing the current one again loads nothing.
  EXPECT_EQ(RoutineLines(dynamicOnly, "procedure DrawScreen("),
            (TDriverLines{"procedure DrawScreen(aScreen: ^TScreen);", "begin",
                          "  if (aScreen <> CurrentScreen) then",
                          "    DrawScreenO(aScreen, VISTEL_LOAD_RES_ALL or VISTEL_DISPLAY_EFF_LIGHTS_FADE)",
                          "  else", "    DrawScreenO(aScreen, VISTEL_LOAD_RES_NONE);", "end;"}));
  EXPECT_TRUE(HasLine(dynamicOnly, "procedure DrawScreenO(aScreen: ^TScreen; aOptions: byte);"));
  EXPECT_TRUE(HasLine(dynamicOnly, "  CurrentScreen := aScreen;"));
  // A part is searched here, because neither the routine nor a call of it may occur while all
  // screens are dynamic.
  EXPECT_FALSE(HasPart(dynamicOnly, "SetCurrentQnScreenByIndex"));
  EXPECT_EQ(
      RoutineLines(dynamicOnly, "procedure DrawObject("),
      (TDriverLines{"procedure DrawObject(aObj: TPointer; aObjType: byte);", "var drawHandler: TDrawHandler;",
                    "begin", "  drawHandler := TDrawHandler(DrawHandlerTable[aObjType]);",
                    "  if (drawHandler) then", "    drawHandler(aObj);", "end;"}));

  // The project keeps its dynamic screen, so the next driver has to serve both kinds.
  AddScreen("Main", true);
  const TDriverLines withConst = Driver();
  EXPECT_EQ(RoutineLines(withConst, "procedure DrawScreen("),
            (TDriverLines{"procedure DrawScreen(aScreenID: word);", "begin",
                          "  if (aScreenID <> CurrentScreenID) then",
                          "    DrawScreenO(aScreenID, VISTEL_LOAD_RES_ALL or VISTEL_DISPLAY_EFF_LIGHTS_FADE)",
                          "  else", "    DrawScreenO(aScreenID, VISTEL_LOAD_RES_NONE);", "end;"}));
  // The full head is given, so the changed parameter is checked as well: with the old one nothing
  // would be found and the checks below would fail on an empty list.
  const TDriverLines drawScreenO =
      RoutineLines(withConst, "procedure DrawScreenO(aScreenID: word; aOptions: byte);");
  EXPECT_TRUE(HasLine(drawScreenO, "  SetCurrentQnScreenByIndex(aScreenID);"));
  EXPECT_TRUE(HasLine(drawScreenO, "  while (cOrder < CurrentQnScreen.ObjectsCount) do"));
  // Dynamic screens beside the const one take the else branch of the header copy.
  const TDriverLines select =
      RoutineLines(withConst, "procedure SetCurrentQnScreenByIndex(aScreenID: word);");
  // Has to stop the test when the routine is missing, since back() on an empty vector is
  // undefined.
  ASSERT_FALSE(select.empty());
  EXPECT_TRUE(HasLine(select, "  else"));
  EXPECT_EQ(select.back(), "end;");
}

// The draw loop: a block per drawn type in ascending type order, spinners drawn after it.
TEST_F(DriverRoutines, DrawByOrderWithCountersAndSpinnersLast) {
  Open();
  TQnScreen& screen = *AddScreen("Setup");
  // The button is added before the box on purpose: the blocks checked below come in the order of
  // the types, not in the order in which the objects were added.
  AddWidget(screen, "TDgrEveButton", "EveButton1");
  AddWidget(screen, "TDgrBox", "Box1");
  AddWidget(screen, "TDgrEveSpinner", "EveSpinner1");
  // EveSpinner has 10 letters and Box has 3, so "cntBox:" is followed by 7 spaces more than
  // "cntEveSpinner:" to bring the types into one column.
  const TDriverLines drawScreenO = RoutineLines(Driver(), "procedure DrawScreenO(");
  // Names padded to the longest short name, EveSpinner.
  for (const char* line :
       {"var cntBox:        byte;", "var cntEveSpinner: byte;", "var cntEveButton:  byte;",
        "var pBox:        ^code ^TBox;", "var pEveSpinner: ^code ^TEveSpinner;",
        "  cntBox        := CurrentScreen^.BoxesCount;", "  pEveButton  := CurrentScreen^.EveButtons;",
        "          DrawBox(pBox^);", "      while (pEveButton^^.Order = cOrder) do",
        "  FT800_Canvas_BrushSingleColor(_FT800_BRUSH_STYLE_SOLID, CurrentScreen^.Color, 255);",
        "    if(DrawEveSpinner(pEveSpinner^) <> 0) then", "      break;",
        "    FT800_Display_WaitSwapComplete(2000);"})
    EXPECT_TRUE(HasLine(drawScreenO, line)) << line;
  // Gives the position of a line for comparing the order of two. An absent line counts as the end,
  // behind all others, so the first line of a comparison has to be present for it to hold.
  const auto at = [&](const std::string& line) {
    return std::find(drawScreenO.begin(), drawScreenO.end(), line);
  };
  EXPECT_LT(at("    if (pBox) then"), at("    if (pEveButton) then"));
  // A spinner has its counter and pointer like the other types but no block within the draw loop,
  // because it is drawn in a loop of its own afterwards.
  EXPECT_FALSE(HasLine(drawScreenO, "    if (pEveSpinner) then"));
  // The object being touched is drawn before the spinners, so that they stay the last thing put on
  // the screen.
  EXPECT_LT(at("    DrawObject(TouchS.ActObjInfo.Obj, TouchS.ActObjInfo.Type_);"),
            at("  while(cntEveSpinner > 0) do"));
  // Index -1 is the closing "end;", so -4 is the line with three lines after it. This pins the
  // branch that switches the lights off as the last one of the routine.
  EXPECT_EQ(drawScreenO.end()[-4], "  else if (aOptions and VISTEL_DISPLAY_EFF_LIGHTS_OFF) then");
}

// Polygons and audio objects take no part in the driver and are named in a warning.
TEST_F(DriverRoutines, PolygonsAndAudioAreLeftOutWithAWarning) {
  Open();
  TQnScreen& screen = *AddScreen("Setup");
  AddWidget(screen, "TDgrPolygon", "Polygon1");
  AddWidget(screen, "TDgrAudio", "Audio1");
  AddWidget(screen, "TDgrBox", "Box1");
  // The second polygon is static and stands on a const screen, so that the other path through the
  // generator has to leave it out as well.
  AddWidget(*AddScreen("Main", true), "TDgrPolygon", "Polygon2", true);
  const TDriverLines driver = Driver();
  for (const char* part : {"Polygon", "TAudio", "pAudio", "cntAudio"})
    EXPECT_FALSE(HasPart(driver, part)) << part;
  EXPECT_TRUE(HasPart(driver, "DrawBox(pBox^);"));
  // The type declarations come from the same generator, so they are checked against the same
  // design, and their warnings would go into the same report.
  const TDriverLines types = DriverLines(Generator->GenerateTypes());
  EXPECT_FALSE(HasPart(types, "Polygon"));
  EXPECT_FALSE(HasPart(types, "Audio"));
  // Nor in the objects unit, its include file and the draw handler table; the box takes the first
  // Order number.
  const TDriverLines objects = DriverLines(Generator->GenerateObjects());
  // Splits the include file's text into lines, so that it can go through the same checks as the
  // objects unit.
  TStringList include;
  include.SetText(IncludeText("objects"));
  for (const TDriverLines& unit : {objects, DriverLines(include)})
    for (const char* part : {"Polygon1", "Polygon2", "Audio1", "@DrawPolygon", "@DrawAudio"})
      EXPECT_FALSE(HasPart(unit, part)) << part;
  // Returns what is assigned to a field in the driver: "  Box1.Order   := 0;" gives "0;", with the
  // semicolon. The space after the field name keeps a longer name with the same beginning from
  // matching, and a field that is never assigned gives an empty text.
  const auto valueOf = [&](const std::string& field) {
    const auto line = std::find_if(driver.begin(), driver.end(),
                                   [&](const std::string& l) { return l.starts_with("  " + field + " "); });
    return line == driver.end() ? std::string() : Trim(line->substr(line->find(":=") + 2));
  };
  // The box was added third, after the polygon and the audio object, yet it takes number 0:
  // objects left out use up no number. They are not counted either, so a screen with three objects
  // has a count of 1. The draw loop runs up to that count, so numbers and count have to agree.
  EXPECT_EQ(valueOf("Box1.Order"), "0;");
  EXPECT_EQ(valueOf("Setup.ObjectsCount"), "1;");
  std::vector<std::string> named;
  for (const TReportEntry& entry : Generator->Report().Entries())
    if (entry.Kind == TReportKind::rkWarning) named.push_back(entry.Object);
  // The exact comparison also shows that each object is named once, although the driver, the types
  // and the objects unit were all generated from the same design.
  EXPECT_EQ(named, (std::vector<std::string>{"Polygon1", "Audio1", "Polygon2"}));
  EXPECT_TRUE(Errors().empty());
}

// Goes through the controllers in one test, because the same lines have to be missing for the
// FT80x and present for the others.
TEST_F(DriverRoutines, DisplaySizeSwitchOnlyBeyondTheFT80x) {
  for (const std::string display : {"FT800", "FT801", "FT810", "FT812"}) {
    Open(display);
    AddScreen("Setup" + display);
    const TDriverLines drawScreenO = RoutineLines(Driver(), "procedure DrawScreenO(");
    const bool ft80x = display == "FT800" || display == "FT801";
    // The FT801 shares the FT800's names in the generated code, while the FT81x controllers use
    // their own, so the expected lines are built with this prefix.
    const std::string p = ft80x ? "FT800" : display;
    // One comparison covers both directions: the line has to be there exactly when the controller
    // is beyond the FT80x. The rotation line below works the same way; its expression gives 2 for
    // an even Rotate180 and 3 for an odd one.
    EXPECT_EQ(HasLine(drawScreenO, "    " + p + "_Canvas_UnClip();"), !ft80x) << display;
    EXPECT_EQ(HasLine(drawScreenO, "      " + p + "_CP_CmdSetRotate((VISTEL_" + p +
                                       "_CONFIG_DISPLAY.Rotate180 mod 2) + 2);"),
              !ft80x)
        << display;
    EXPECT_TRUE(HasLine(drawScreenO, "  " + p + "_Screen_BeginUpdateCP();")) << display;
    // Drops the screen of this pass, so that the next controller is tried with its own screen
    // alone.
    Screens.clear();
  }
}

// One mix of objects on a single dynamic screen and what the driver then contains. An entry of
// Present has to match a whole line, while an entry of Absent must not occur even as a part of
// one, so a routine's bare name rules out its head and its calls together.
struct TLoaderCase {
  const char* Title;
  bool CustomFont, Image, StaticImage, Sketch, Binary;
  std::vector<std::string> Present, Absent;  // lines of the driver
};

class ResourceLoader : public DriverRoutines, public ::testing::WithParamInterface<TLoaderCase> {};

TEST_P(ResourceLoader, LoadsWhatTheScreensNeed) {
  const TLoaderCase& c = GetParam();
  Open();
  // With the resources kept outside the code, the driver calls the loading functions ending in
  // Ext, and the names of pictures and fonts are passed as TPointer instead of ^code char.
  Project->Board().ExtMem.ResourcesInCode = !c.Binary;
  TQnScreen& screen = *AddScreen("Setup");
  // The label is there in each case; without a custom font it gets a system font, which needs no
  // loading.
  AddLabel(screen, "Label1", !c.CustomFont);
  AddWidget(screen, "TDgrBox", "Box1");
  if (c.Image) AddWidget(screen, "TDgrImage", "Image1");
  // A static object on a dynamic screen: the loader reads it from the CImages list of the current
  // screen and loads it to the address it already has.
  if (c.StaticImage) AddWidget(screen, "TDgrImage", "Image2", true);
  if (c.Sketch) AddWidget(screen, "TDgrEveSketch", "EveSketch1");
  const TDriverLines driver = Driver();
  for (const std::string& line : c.Present) EXPECT_TRUE(HasLine(driver, line)) << line;
  for (const std::string& part : c.Absent) EXPECT_FALSE(HasPart(driver, part)) << part;
}

// OnlySystemFonts shows that nothing is loaded when no object asks for it. SketchOnly still needs
// the loader, which gives the sketch its memory and clears it, but opens no resource file, so
// BeginLoad and EndLoad are missing. In BinaryResources the absent names end with a parenthesis:
// "FT800_RES_LoadBitmap(" is ruled out while FT800_RES_LoadBitmapExt stays allowed. LoadFontAddr
// is ruled out where the only custom font belongs to a dynamic label.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLoader,
    ::testing::Values(
        TLoaderCase{"OnlySystemFonts",
                    false,
                    false,
                    false,
                    false,
                    false,
                    {},
                    {"ClearDynObjSource", "LoadCurrentScreenResToGRAM", "SetIdenticalFontSources",
                     "SetIdenticalImageSources"}},
        TLoaderCase{"CustomFont",
                    true,
                    false,
                    false,
                    false,
                    false,
                    {"  LoadCurrentScreenResToGRAM(aOptions);", "    ClearDynObjSource();",
                     "procedure SetIdenticalFontSources(AFontName: ^code char; ASource: dword);",
                     "          currSource := FT800_RES_LoadFont(pLabel^.FontName);",
                     "          SetIdenticalFontSources(pLabel^.FontName, currSource);",
                     "    if (pLabel^.FontName = AFontName) then", "    pLabel^.Source := -1;",
                     "    FT800_RES_EndLoad();"},
                    {"SetIdenticalImageSources", "LoadBitmap"}},
        TLoaderCase{
            "ImagesBeforeFonts",
            true,
            true,
            true,
            false,
            false,
            {"        currSource := FT800_RES_LoadBitmapAddr(pCImage^.Source, pCImage^.Picture_Name);",
             "      if (pCImage^.Source > currSource) then", "      if (pImage^.Source = -1) then",
             "        SetIdenticalImageSources(pImage^.Picture_Name, currSource);",
             "procedure SetIdenticalImageSources(APictureName: ^code char; ASource: dword);",
             "    ptrCO := CurrentScreen^.CImages;"},
            {"LoadFontAddr"}},
        TLoaderCase{
            "BinaryResources",
            true,
            true,
            true,
            false,
            true,
            {"        currSource := FT800_RES_LoadBitmapAddrExt(pCImage^.Source, pCImage^.Picture_Name);",
             "        currSource := FT800_RES_LoadBitmapExt(pImage^.Picture_Name);",
             "          currSource := FT800_RES_LoadFontExt(pLabel^.FontName);",
             "procedure SetIdenticalFontSources(AFontName: TPointer; ASource: dword);",
             "procedure SetIdenticalImageSources(APictureName: TPointer ; ASource: dword);"},
            {"FT800_RES_LoadBitmap(", "FT800_RES_LoadFont("}},
        TLoaderCase{"SketchOnly",
                    false,
                    false,
                    false,
                    true,
                    false,
                    {"      pEveSketch^.Source := tmpDynResStart;", "  bmpCfg     : TFT800BmpConfig;",
                     "      FT800_CP_CmdMemZero(pEveSketch^.Source, eveSketchRawBmpSize);",
                     "  LoadCurrentScreenResToGRAM(aOptions);"},
                    {"ClearDynObjSource", "_RES_BeginLoad", "_RES_EndLoad"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// The plain image loop comes before the font loops in the dynamic part.
TEST_F(DriverRoutines, DynamicPartLoadsImagesFirst) {
  Open();
  TQnScreen& screen = *AddScreen("Setup");
  // The objects are added in the order label, button, image, while the loader is expected to
  // handle them as image, button, label. The order therefore cannot come from the design.
  AddLabel(screen, "Label1", false);
  AddWidget(screen, "TDgrButton", "Button1");
  AddWidget(screen, "TDgrImage", "Image1");
  const TDriverLines loader = RoutineLines(Driver(), "procedure LoadCurrentScreenResToGRAM(");
  // Returns an index here; a missing line gives the number of lines and so compares as last.
  const auto at = [&](const std::string& line) {
    return std::find(loader.begin(), loader.end(), line) - loader.begin();
  };
  // Together the four comparisons form one chain, which also places the loops between opening and
  // closing the resource file.
  EXPECT_LT(at("    if (FT800_RES_BeginLoad(tmpDynResStart)) then"), at("    // Image"));
  EXPECT_LT(at("    // Image"), at("    // Button"));
  EXPECT_LT(at("    // Button"), at("    // Label"));
  EXPECT_LT(at("    // Label"), at("    FT800_RES_EndLoad();"));
}

// Each member has a default, so a case names just the settings it is about. Designated
// initialisers have to follow the order of the members, so moving a member here means reordering
// the cases that use it.
struct TStartUpCase {
  const char* Title = "";
  std::string Display = "FT800";
  std::string McuInit = {};            // the board's MCU_INIT code
  std::string Frequency = "48000000";  // CLOCK_FREQUENCY
  bool ConstScreen = false;
  // The lines must follow each other without a gap, so an empty text in the list stands for an
  // empty line of the routine.
  TDriverLines Sequence = {};  // lines of InitVistelStack following each other
  std::vector<std::string> Absent = {};
};

class StartUp : public DriverRoutines, public ::testing::WithParamInterface<TStartUpCase> {};

TEST_P(StartUp, FromTheBoardSettings) {
  const TStartUpCase& c = GetParam();
  Open(c.Display);
  Project->Board().McuInit.SetText(c.McuInit);
  // Replaces the clock that Open has set, so it has to come after that call.
  Display().CLOCK_FREQUENCY = c.Frequency;
  AddScreen("Screen1", c.ConstScreen)->QnDiagram()->StartScreen = true;
  const TDriverLines init = RoutineLines(Driver(), "procedure InitVistelStack();");
  // Finds the whole sequence as one unbroken run. If InitVistelStack were missing, the list would
  // be empty and the search would return its end, so the check fails then too.
  const auto first = std::search(init.begin(), init.end(), c.Sequence.begin(), c.Sequence.end());
  EXPECT_NE(first, init.end()) << c.Sequence.front();
  for (const std::string& part : c.Absent) EXPECT_FALSE(HasPart(init, part)) << part;
  EXPECT_TRUE(Errors().empty());
}

// The board's Spi1_Init matches module SPI1 in spite of its letter case, so InitVistelStack only
// makes the module active; board code that initialises SPI2 leaves SPI1_Init to it. A clock of
// 48000000 brings the PLL line on an FT800 or FT801 and 30000000 none, while FT810 and FT812 set
// their frequency instead. With a const screen, the start-up passes the number Screen1ScreenID and
// sets CurrentScreenID to 0xFFFF first, so the start screen differs from the current one and is
// loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(
        TStartUpCase{.Title = "BoardCodeInitialisesSpi",
                     .McuInit = "procedure Init_MCU();\nbegin\n  Spi1_Init();\nend;\n",
                     .Sequence = {"  Init_MCU();", "", "  SPI_Set_Active(@SPI1_Read, @SPI1_Write);"},
                     .Absent = {"SPI1_Init"}},
        TStartUpCase{.Title = "BoardCodeOfAnotherModule",
                     .McuInit = "procedure Init_MCU();\nbegin\n  SPI2_Init();\nend;\n",
                     .Sequence = {"  Init_MCU();", "", "  SPI1_Init();"}},
        TStartUpCase{
            .Title = "NoBoardCode", .Sequence = {"begin", "  SPI1_Init();", ""}, .Absent = {"Init_MCU"}},
        TStartUpCase{.Title = "Pll48MHz",
                     .Sequence = {"  FT800_Core_ClockSource(_FT800_CLK_SOURCE_EXTERNAL);",
                                  "  FT800_Core_ClockPLL(_FT800_CLK_PLL_48MHz);", ""}},
        TStartUpCase{.Title = "NoPllAt30MHz",
                     .Frequency = "30000000",
                     .Sequence = {"  FT800_Core_ClockSource(_FT800_CLK_SOURCE_EXTERNAL);", ""},
                     .Absent = {"ClockPLL", "SetFrequency"}},
        TStartUpCase{.Title = "FT812SetsItsFrequency",
                     .Display = "FT812",
                     .Sequence = {"  FT812_Core_SetFrequency(VISTEL_FT812_CONFIG_DISPLAY.Frequency);"},
                     .Absent = {"ClockPLL"}},
        TStartUpCase{.Title = "FT810SetsItsFrequency",
                     .Display = "FT810",
                     .Sequence = {"  FT810_Core_ClockSource(_FT810_CLK_SOURCE_EXTERNAL);",
                                  "  FT810_Core_SetFrequency(VISTEL_FT810_CONFIG_DISPLAY.Frequency);"}},
        TStartUpCase{
            .Title = "FT801CapacitiveTouchMode",
            .Display = "FT801",
            .Sequence =
                {"  FT800_Touch_Mode(_FT800_TOUCH_SMPL_MODE_CONTINUOUS, _FT800_TOUCH_OP_MODE_EXTENDED);"},
            .Absent = {"Touch_SetConfig", "TouchPtr "}},
        TStartUpCase{.Title = "FT801Pll",
                     .Display = "FT801",
                     .Sequence = {"  FT800_Core_ClockPLL(_FT800_CLK_PLL_48MHz);"}},
        TStartUpCase{.Title = "DynamicScreensOnly",
                     .Sequence = {"  memset(@TouchS, 0, sizeof(TTouchStat));", "  CurrentScreen := 0;", "",
                                  "  // Draw start screen", "  DrawScreen(@Screen1);", "end;"}},
        TStartUpCase{
            .Title = "ConstScreen",
            .ConstScreen = true,
            .Sequence = {"  memset(@CurrentQnScreen, 0, sizeof(TQnScreen));", "  CurrentScreenID := 0xFFFF;",
                         "", "  // Draw start screen", "  DrawScreen(Screen1ScreenID);", "end;"}},
        TStartUpCase{.Title = "ModulesThroughTheBuffer",
                     .Sequence = {"  // Internal modules setup",
                                  "  TFT800DisplayPtr(@cfgBuff)^ := VISTEL_FT800_CONFIG_DISPLAY;",
                                  "  FT800_Display_SetConfig(TFT800DisplayPtr(@cfgBuff));", "",
                                  "  TFT800AudioPtr(@cfgBuff)^ := VISTEL_FT800_CONFIG_AUDIO;"}},
        TStartUpCase{
            .Title = "PointerTypesAligned",
            .Sequence = {"procedure InitVistelStack();", "type TFT800PWMPtr            = ^TFT800PWM;",
                         "     TFT800GPIOPtr           = ^TFT800GPIO;"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// Touch configuration: the resistive engine through the buffer, calibration unless preset.
TEST_F(DriverRoutines, TouchSetupFollowsThePanelAndThePresetCalibration) {
  // Without a panel, neither a touch call nor the pointer type for the touch settings may remain
  // in the routine.
  Open("FT800", false);
  AddScreen("Screen1");
  TDriverLines init = RoutineLines(Driver(), "procedure InitVistelStack();");
  EXPECT_FALSE(HasPart(init, "_Touch"));
  EXPECT_FALSE(HasPart(init, "TFT800TouchPtr"));
  Open("FT800", true);
  // Without a preset, the user calibrates at start-up, so the call with its text is expected and
  // stored transform values are not.
  Project->Board().CalibrationPreset = false;
  init = RoutineLines(Driver(), "procedure InitVistelStack();");
  EXPECT_TRUE(HasLine(init, "     TFT800TouchPtr          = ^TFT800Touch;"));
  EXPECT_FALSE(HasPart(init, "TouchTransform"));
  EXPECT_TRUE(HasLine(init, "  FT800_Touch_SetConfig(TFT800TouchPtr(@cfgBuff));"));
  EXPECT_TRUE(HasLine(init, "  FT800_Touch_Calibrate(_FT800_FONT_ROBOTO_SIZE_10,  @calText);"));
  // Only this flag changes before the next generation, so the difference comes from it alone: the
  // stored transform is set and the calibration call disappears.
  Project->Board().CalibrationPreset = true;
  init = RoutineLines(Driver(), "procedure InitVistelStack();");
  EXPECT_TRUE(HasLine(init, "  FT800_TouchTransform_SetConfig(TFT800TouchTransformPtr(@cfgBuff));"));
  EXPECT_FALSE(HasPart(init, "Calibrate"));
}

// The external memory's shared SPI lines, read only for binary resources with a read routine.
TEST_F(DriverRoutines, ExternalMemoryWithSharedSpiLines) {
  Open();
  AddScreen("Screen1");
  // This and the next two settings belong together: resources outside the code, a routine to read
  // them, and SPI lines shared with the display. Each expected line of the block depends on them.
  Project->Board().ExtMem.ResourcesInCode = false;
  Project->Board().ExtMem.READ.SetText("procedure VISTEL_GetExtData();\nbegin\nend;\n");
  Project->Board().DisplayController->Connections.SetValue("SHARED_SPI_LINES", "true");
  const TDriverLines init = RoutineLines(Driver(), "procedure InitVistelStack();");
  // The block is compared as one run, with its heading and the empty line closing it, so sharing
  // the lines has to come before the read routine is registered.
  const TDriverLines block = {"  // External memory setup", "  FT800_SPI_SharedWithExtMem();",
                              "  FT800_Register_GetExtData(@VISTEL_GetExtData);", ""};
  EXPECT_NE(std::search(init.begin(), init.end(), block.begin(), block.end()), init.end());
  EXPECT_TRUE(Errors().empty());
}

// One setting made unusable. The setting's name is also searched for in the error text, so it has
// to be written as the report writes it.
struct TBoardSettingCase {
  const char* Setting;
  const char* Value;  // nullptr: the setting is missing
  bool BinaryResources;
};

class BoardSettingErrors : public DriverRoutines, public ::testing::WithParamInterface<TBoardSettingCase> {};

// A missing setting or a SHARED_SPI_LINES that is no Boolean is a report error naming the board
// and the setting, not a conversion exception or text that does not compile.
TEST_P(BoardSettingErrors, NameTheBoardAndTheSetting) {
  const TBoardSettingCase& c = GetParam();
  // The std::string on the right makes this compare the text; two plain character pointers would
  // be compared by address.
  const bool touchSetting = c.Setting == std::string("TOUCH_OPERATION_MODE");
  // The touch mode is tried on an FT801, whose start-up writes it into the Touch_Mode call.
  Open(touchSetting ? "FT801" : "FT800");
  AddScreen("Screen1");
  TBoard& board = Project->Board();
  // SHARED_SPI_LINES is looked at only for binary resources, so its cases need them; otherwise no
  // error would be reported.
  board.ExtMem.ResourcesInCode = !c.BinaryResources;
  board.ExtMem.READ.SetText("procedure VISTEL_GetExtData();\nbegin\nend;\n");
  TStringList& connections = board.DisplayController->Connections;
  // The touch mode is a member of the touch controller, not an entry of the display's connections,
  // so it gets a text that has to be refused, and Value is not used. For the others, null removes
  // the entry, which must exist for IndexOfName to find it.
  if (touchSetting)
    dynamic_cast<TQnTPController_FT800&>(*board.TouchController).TOUCH_OPERATION_MODE = "(MULTI-TOUCH)";
  else if (c.Value != nullptr)
    connections.SetValue(c.Setting, c.Value);
  else
    connections.Delete(connections.IndexOfName(c.Setting));
  // Generation has to run to its end in spite of the bad setting. The text is thrown away; what
  // counts is the report it leaves.
  ASSERT_NO_THROW(Driver());
  const std::vector<std::string> errors = Errors();
  // Exactly one error: a bad setting must not be reported again by later steps. The test stops
  // here otherwise, because the first entry is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("EveBoard"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.Setting), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Settings, BoardSettingErrors,
                         ::testing::Values(TBoardSettingCase{"SPI_No", nullptr, false},
                                           TBoardSettingCase{"OSCILLATOR", nullptr, false},
                                           TBoardSettingCase{"SHARED_SPI_LINES", "Maybe", true},
                                           TBoardSettingCase{"SHARED_SPI_LINES", nullptr, true},
                                           TBoardSettingCase{"TOUCH_OPERATION_MODE", nullptr, false}),
                         [](const auto& info) {
                           // SHARED_SPI_LINES occurs twice, and test names have to be unique, so
                           // the ending tells the two apart: NoBoolean for a wrong value, Missing
                           // for none.
                           return std::string(info.param.Setting) +
                                  (info.param.Value ? "NoBoolean" : "Missing");
                         });

// A design without start screen starts with its first screen.
TEST_F(DriverRoutines, FirstScreenStartsWithoutAStartScreen) {
  Open();
  AddScreen("Welcome");
  AddScreen("Setup");
  EXPECT_TRUE(HasLine(RoutineLines(Driver(), "procedure InitVistelStack();"), "  DrawScreen(@Welcome);"));
  // Marks the screen added last, which shows that the mark outweighs the order of the screens.
  Screens.back()->QnDiagram()->StartScreen = true;
  EXPECT_TRUE(HasLine(RoutineLines(Driver(), "procedure InitVistelStack();"), "  DrawScreen(@Setup);"));
}

TEST_F(DriverRoutines, SketchRoutines) {
  Open("FT812");
  AddWidget(*AddScreen("Setup"), "TDgrEveSketch", "EveSketch1");
  // Called for its effect only: it creates and prepares the generator whose two methods are then
  // called directly. Their output goes into a list of its own, so the lines come from these calls
  // and not from the driver.
  Driver();
  TStringList routines;
  Generator->AddGetEveSketchBmpCfg(routines, "AEveSketch", "bmpCfg");
  Generator->AddDrawEveSketch(routines, false);
  const TDriverLines driver = DriverLines(routines);
  // The margin is half the pen width plus 1: a pen of 4 gives 3, so the bitmap starts 3 pixels
  // inside the left and top edges, and a sketch 100 wide gets a bitmap 94 wide. Each result is
  // written only if its pointer is not 0, so a caller may ask for some of them.
  EXPECT_EQ(RoutineLines(driver, "procedure GetEveSketchBmpCfg("),
            (TDriverLines{
                "procedure GetEveSketchBmpCfg(AEveSketch : ^TEveSketch; xPos, yPos : ^integer; bmpCfg : "
                "^TFT812BmpConfig);",
                "var", "  tmpPenW : word;", "begin", "  tmpPenW := (AEveSketch^.Pen_Width div 2) + 1;", "",
                "  if (xPos <> 0) then", "    xPos^ := AEveSketch^.Left + tmpPenW;", "  if (yPos <> 0) then",
                "    yPos^ := AEveSketch^.Top + tmpPenW;", "", "  if (bmpCfg <> 0) then",
                "    FT812_Canvas_BmpParamsToCfg(AEveSketch^.Source, AEveSketch^.Width - (2 * tmpPenW), "
                "AEveSketch^.Height - (2 * tmpPenW), AEveSketch^.ColorFormat, bmpCfg);",
                "end;"}));
  // Only the presence of these lines is checked, not their order, but their text has to match down
  // to the spaces.
  const TDriverLines draw = RoutineLines(driver, "procedure DrawEveSketch(");
  for (const char* line :
       {"procedure DrawEveSketch(AEveSketch: TEveSketchPtr);",
        "  GetEveSketchBmpCfg(AEveSketch, @sketchBmpX, @sketchBmpY, @bmpCfg);",
        "  if(AEveSketch^.Clear <> 0) then", "    if (AEveSketch^.Tag) then",
        "      FT812_Canvas_Tag(AEveSketch^.Tag);",
        "      FT812_Screen_Box(AEveSketch^.Left, AEveSketch^.Top, AEveSketch^.Left + AEveSketch^.Width - 1, "
        "AEveSketch^.Top + AEveSketch^.Height-1);",
        "      FT812_Screen_Line(AEveSketch^.Left + AEveSketch^.Width, AEveSketch^.Top, AEveSketch^.Left + "
        "AEveSketch^.Width, AEveSketch^.Top + AEveSketch^.Height);",
        "    FT812_Canvas_Bitmap(0, @bmpCfg, AEveSketch^.Draw_Color, AEveSketch^.Opacity);",
        "    animationPtr := CurrentScreen^.EveAnimation;",
        "    if (animationPtr^ = TBytePtr(AEveSketch)) then",
        "      FT812_Screen_SketchCP(sketchBmpX, sketchBmpY, bmpCfg.Size.Width, bmpCfg.Size.Height);",
        "    FT812_Screen_Bitmap(sketchBmpX, sketchBmpY);", "  end;"})
    EXPECT_TRUE(HasLine(draw, line)) << line;
}

}  // namespace
}  // namespace vel::designer::testing
