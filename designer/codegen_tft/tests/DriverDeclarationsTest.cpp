// The driver's declarations of screens and objects, the const records' values, InitializeObjects
// and the board's pin connections.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/DiagramBlock.h"
#include "designer/canvas/GroupBlock.h"
#include "designer/codegen_tft/ConstInitialisers.h"
#include "designer/codegen_tft/InitializeObjects.h"
#include "designer/codegen_tft/PinConnections.h"
#include "designer/codegen_tft/ScreenDeclarations.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "designer/hardware/BoardDefinitionFiles.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/EventProperties.h"
#include "designer/properties/PenProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/widgets/DgrImage.h"

namespace vel::designer::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Runs only the declarations part of the driver on an already prepared generator, so a test can
// compare lines without generating a whole unit.
std::vector<std::string> Declarations(const TTftBaseOnly& generator) {
  TStringList lines;
  AddScreenDeclarations(lines, generator);
  return LinesOf(lines);
}

// Counterpart of Declarations for the InitializeObjects routine; the tests of both screen forms
// compare the two outputs.
std::vector<std::string> Initialization(const TTftBaseOnly& generator) {
  TStringList lines;
  AddInitializeObjects(lines, generator);
  return LinesOf(lines);
}

// The object must have the text property: the cast gives null for one that doesn't, and the result
// is used unchecked.
void SetCaption(TDiagramControl* object, const std::string& caption) {
  dynamic_cast<IQnTextProperty*>(object)->SetCaption(caption);
}

TEST_F(TftDesignFixture, DynamicScreenDeclaresItsObjectsAndTheirArray) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  SetCaption(AddWidget(*screen, "TDgrButton", "Button1"), "Text");
  SetCaption(AddWidget(*screen, "TDgrButton", "Button2"), "Text");
  TTftBaseOnly generator;
  Prepare(generator);
  // The exact list also shows what is absent: with a single dynamic screen there is no DScreens
  // table and no CurrentQnScreen variable. The caption buffer is sized by its text, so "Text"
  // gives string[4], and the object array is announced at the top and defined after the objects it
  // points to.
  EXPECT_THAT(Declarations(generator),
              ElementsAre("const Screen1_Buttons  : array[2] of ^TButton; code; forward;", "",
                          "var Screen1           : TScreen;", "var Button1 : TButton;",
                          "    Button1_Caption : string[4];", "", "var Button2 : TButton;",
                          "    Button2_Caption : string[4];", "",
                          "      const Screen1_Buttons  : array[2] of ^TButton =", "         (",
                          "         @Button1,             ", "         @Button2             ",
                          "         ); code;", "", "implementation", ""));
}

// Dynamic and const screens are counted separately, in the order they were added. Main and Info
// get 32768 and 32769 although Setup stands between them, and Setup gets 0. An id of 32768 or more
// therefore marks a const screen.
TEST_F(TftDesignFixture, ScreenTablesNumberConstScreensFrom32768) {
  OpenProject({});
  AddScreen("Main")->QnDiagram()->Static_ = true;
  AddScreen("Setup");
  AddScreen("Info")->QnDiagram()->Static_ = true;
  TTftBaseOnly generator;
  Prepare(generator);
  const std::vector<std::string> lines = Declarations(generator);
  // The tables are compared as the last 13 lines; with fewer lines the iterator below would point
  // before the beginning.
  ASSERT_GE(lines.size(), 13u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 13, lines.end()),
              ElementsAre("const DScreens : array[1] of ^TScreen =", "         (",
                          "                  @Setup                //   SetupScreenID = 0",
                          "         ); code;", "const CScreens : array[2] of ^TCScreen = ", "         (",
                          "                  @Main                 ,//   MainScreenID = 32768",
                          "                  @Info                 //   InfoScreenID = 32769",
                          "         ); code;", "", "var CurrentQnScreen : TQnScreen;", "implementation", ""))
      << ::testing::PrintToString(lines);
}

// One value rule for both forms: the const record's line and the dynamic object's assignment.
struct TValueCase {
  // One row of the value table: Setup is applied to a const and to a dynamic object of ClassName,
  // and Value is the literal text expected in both outputs. Title becomes the test's name, so it
  // must be unique and hold only letters and digits.
  const char* Title;
  const char* ClassName;
  std::function<void(TDiagramControl&)> Setup;
  // Name in the dynamic assignment, without its dot, which the test adds. It can differ from
  // Label, as Font_Color does from .FontColor.
  const char* Field;
  const char* Label;  // of the const line
  const char* Value;
};

class ObjectValue : public TftDesignFixture, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(ObjectValue, IsTheSameInBothForms) {
  const TValueCase& c = GetParam();
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  // Both objects have the same name and differ only in the last argument, which makes the first
  // one const. The expected lines can then differ in form alone.
  TDiagramControl* fixed = AddWidget(*screen, c.ClassName, "Object1", true);
  TDiagramControl* dynamic = AddWidget(*screen, c.ClassName, "Object1", false);
  c.Setup(*fixed);
  c.Setup(*dynamic);
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList constLines, dynamicLines;
  // The last argument is the order number of the object on its screen; it has no influence on the
  // values compared here.
  AddConstObjectInitializer(constLines, generator, *screen, *fixed, 0);
  AddDynamicObjectInit(dynamicLines, generator, *screen, *dynamic, 0);
  // The const line has nine spaces and the value, filled up to 31 characters before the comma.
  // 0xC618 takes 15 of them, so 16 spaces follow.
  EXPECT_THAT(LinesOf(constLines), ::testing::Contains(PadRight("         " + std::string(c.Value), 31) +
                                                       ", //   Object1" + c.Label));
  // The dynamic line fills the dot and field name up to 21 characters, so .Pen_Color is followed
  // by 11 spaces and then the assignment.
  EXPECT_THAT(
      LinesOf(dynamicLines),
      ::testing::Contains("    Object1" + PadRight("." + std::string(c.Field), 21) + ":= " + c.Value + ";"));
}

// Only for objects that have a brush; the result of the cast is dereferenced unchecked.
IQnBrushProperty& Brush(TDiagramControl& object) {
  return *dynamic_cast<IQnBrushProperty*>(&object);
}

// Colours in the design hold red in the low byte. Two plainly different ends make an exchange
// visible in the output: red is written as 0xF800 and blue as 0x001F.
void Gradient(TDiagramControl& object, TGradientKind direction) {
  Brush(object).SetGradientEnabled(true);
  Brush(object).SetGradientDirection(direction);
  Brush(object).SetGradientStartColor(0x0000FF);  // red
  Brush(object).SetGradientEndColor(0xFF0000);    // blue
}

// Colours shrink to 5, 6 and 5 bits: 0xC0C0C0 gives 24, 48 and 24, which is 0xC618. The
// Transparent field is inverted, 1 meaning filled. The gradient has only two orientations, 0 for
// down and 1 for across, so a bottom-to-top or right-to-left gradient is written with its end
// colours exchanged: red to blue from the bottom starts with 0x001F. A radius is half the width,
// so 51 gives 25.5 and 26, and 53 gives 26.5 and also 26.
INSTANTIATE_TEST_SUITE_P(
    Values, ObjectValue,
    ::testing::Values(
        TValueCase{"SilverPen", "TDgrBox",
                   [](TDiagramControl& o) { dynamic_cast<IQnPenProperty&>(o).SetPenColor(0xC0C0C0); },
                   "Pen_Color", ".Pen_Color", "0xC618"},
        TValueCase{"DefaultPressColour", "TDgrButton", [](TDiagramControl&) {}, "Press_Color", ".Press_Color",
                   "0xE71C"},
        TValueCase{"WhiteFill", "TDgrBoxRound", [](TDiagramControl& o) { Brush(o).SetColor(0xFFFFFF); },
                   "Color", ".Color", "0xFFFF"},
        TValueCase{"TransparentBoxIsNotFilled", "TDgrBox",
                   [](TDiagramControl& o) { Brush(o).SetTransparent(true); }, "Transparent", ".Transparent",
                   "0"},
        TValueCase{"OpaqueButtonIsFilled", "TDgrButton",
                   [](TDiagramControl& o) { Brush(o).SetTransparent(false); }, "Transparent", ".Transparent",
                   "1"},
        TValueCase{"BottomToTopRunsDown", "TDgrBox",
                   [](TDiagramControl& o) { Gradient(o, TGradientKind::grBottomTop); },
                   "Gradient_Orientation", ".Gradient_Orientation", "0"},
        TValueCase{"BottomToTopStartsWithTheEndColour", "TDgrBox",
                   [](TDiagramControl& o) { Gradient(o, TGradientKind::grBottomTop); },
                   "Gradient_Start_Color", ".Gradient_Start_Color", "0x001F"},
        TValueCase{"RightToLeftRunsAcross", "TDgrButton",
                   [](TDiagramControl& o) { Gradient(o, TGradientKind::grRightLeft); },
                   "Gradient_Orientation", ".Gradient_Orientation", "1"},
        TValueCase{"RightToLeftEndsWithTheStartColour", "TDgrButton",
                   [](TDiagramControl& o) { Gradient(o, TGradientKind::grRightLeft); }, "Gradient_End_Color",
                   ".Gradient_End_Color", "0xF800"},
        TValueCase{"TopToBottomKeepsItsColours", "TDgrBox",
                   [](TDiagramControl& o) { Gradient(o, TGradientKind::grTopBottom); },
                   "Gradient_Start_Color", ".Gradient_Start_Color", "0xF800"},
        // Halves go to the even neighbour in both forms.
        TValueCase{
            "CircleOf51", "TDgrCircle",
            [](TDiagramControl& o) { dynamic_cast<TCustomDiagramBlock&>(o).SetBounds(10, 20, 51, 51); },
            "Radius", ".Radius", "26"},
        TValueCase{
            "CircleOf53", "TDgrCircle",
            [](TDiagramControl& o) { dynamic_cast<TCustomDiagramBlock&>(o).SetBounds(10, 20, 53, 53); },
            "Radius", ".Radius", "26"},
        TValueCase{
            "CircleButtonOf51", "TDgrCircleButton",
            [](TDiagramControl& o) { dynamic_cast<TCustomDiagramBlock&>(o).SetBounds(10, 20, 51, 51); },
            "Radius", ".Radius", "26"},
        TValueCase{"ButtonFontColour", "TDgrButton",
                   [](TDiagramControl& o) { dynamic_cast<IQnTextProperty&>(o).SetFontColor(0x00FF00); },
                   "Font_Color", ".FontColor", "0x07E0"},
        TValueCase{"RoundedBoxCorner", "TDgrBoxRound", [](TDiagramControl&) {}, "Corner_Radius",
                   ".CornerRadius", "3"},
        TValueCase{"RoundedButtonCentredCaption", "TDgrButtonRound",
                   [](TDiagramControl& o) {
                     // The alignment is written by the name of its enumerator, not as a number.
                     dynamic_cast<IQnTextProperty&>(o).SetTextAlign(TTextAlignment::_taCenter);
                   },
                   "TextAlign", ".TextAlign", "_taCenter"}),
    [](const auto& info) { return std::string(info.param.Title); });

// Fields the object gives no value still hold their place in the const record.
TEST_F(TftDesignFixture, ConstRecordWritesEveryFieldInOrder) {
  // A const record is filled by position alone, the field names being only comments. A field
  // missing or moved here would shift the values after it, so the whole sequence is compared.
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  TDiagramControl* button = AddWidget(*screen, "TDgrButton", "Button1", true);
  dynamic_cast<IQnTextProperty*>(button)->SetTextAlign(TTextAlignment::_taCenterX);
  dynamic_cast<IQnEventProperties*>(button)->SetOnClick("Button1Click");
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  AddConstObjectInitializer(lines, generator, *screen, *button, 4);
  std::vector<std::string> labels;
  // Takes what follows "Button1." in a line and passes over the brackets, which have no label. The
  // dot matters: the value @Button1Click also contains the object's name, but not followed by a
  // dot.
  for (const std::string& line : LinesOf(lines))
    if (const std::size_t at = line.find("Button1."); at != std::string::npos)
      labels.push_back(line.substr(at + 8));
  EXPECT_THAT(labels,
              ElementsAre("OwnerScreen", "Order", "Left", "Top", "Width", "Height", "Pen_Width", "Pen_Color",
                          "Visible", "Active", "Transparent", "Caption", "TextAlign", "TextAlignVertical",
                          "FontName", "FontColor", "VerticalText", "Gradient", "Gradient_Orientation",
                          "Gradient_Start_Color", "Gradient_End_Color", "Color", "PressColEnabled",
                          "Press_Color", "OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"));
  // The record has an opening line, 28 fields and a closing line, so the index of a field in this
  // list is its position counted from 1.
  const std::vector<std::string> all = LinesOf(lines);
  EXPECT_EQ(all.front(), "         (");
  // Order is the number handed to AddConstObjectInitializer, 4 here, and isn't counted from the
  // diagram.
  EXPECT_EQ(all[2], "         4                     , //   Button1.Order");
  // The _taCenterX set above isn't written by name for this button; the field gets 0.
  EXPECT_EQ(all[13], "         0                     , //   Button1.TextAlign");
  // A handler is written as its address, with @ before the name.
  EXPECT_EQ(all[all.size() - 3], "         @Button1Click         , //    Button1.OnClickPtr");
  // An event without a handler becomes 0. As the last value of the record it has no comma, because
  // the closing bracket follows.
  EXPECT_EQ(all[all.size() - 2], "         0                       //    Button1.OnPressPtr");
  EXPECT_EQ(all.back(), "         ); code;");
}

// Every field of a const image is written, whatever its picture; the dynamic one leaves the type
// and ratio of a picture of another format unassigned.
TEST_F(TftDesignFixture, ImagesOfEveryPictureFillTheirRecord) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  // Both passes use the same screen and names, but a new generator and new line lists, so only the
  // objects added in this pass are compared.
  for (const char* path : {"", "photo.png"}) {
    SCOPED_TRACE(path);
    TDiagramControl* fixed = AddWidget(*screen, "TDgrImage", "Image1", true);
    TDiagramControl* dynamic = AddWidget(*screen, "TDgrImage", "Image2", false);
    dynamic_cast<TDgrImage*>(fixed)->PicturePath = path;
    dynamic_cast<TDgrImage*>(dynamic)->PicturePath = path;
    TTftBaseOnly generator;
    Prepare(generator);
    TStringList constLines, dynamicLines;
    AddConstObjectInitializer(constLines, generator, *screen, *fixed, 0);
    AddDynamicObjectInit(dynamicLines, generator, *screen, *dynamic, 1);
    // The number of lines must be the same for both pictures; a field left out would shift the
    // rest of the record.
    EXPECT_EQ(constLines.Count(), 17);
    EXPECT_THAT(LinesOf(constLines),
                ::testing::Contains("         0                     , //   Image1.Picture_Type"));
    // The same picture leaves no trace of the type in the dynamic form, where an unassigned field
    // moves nothing.
    EXPECT_THAT(LinesOf(dynamicLines), Not(::testing::Contains(HasSubstr("Picture_Type"))));
  }
}

// A line has no events: its last value has no comma.
TEST_F(TftDesignFixture, ConstLineEndsWithoutComma) {
  OpenProject({});
  // The owner is the first const screen, which makes its id 32768 in the record's first field.
  AddScreen("Main")->QnDiagram()->Static_ = true;
  TDiagramControl* line = AddWidget(*Screens[0], "TDgrLine", "Line1", true);
  TTftBaseOnly generator;
  Prepare(generator);
  TStringList lines;
  AddConstObjectInitializer(lines, generator, *Screens[0], *line, 0);
  const std::vector<std::string> all = LinesOf(lines);
  // Two brackets and nine fields. The exact size is asserted because the indexes below depend on
  // it, index 9 being the last value.
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all[1], "         32768                 , //   Line1.OwnerScreenID");
  EXPECT_THAT(all[9], ::testing::StartsWith("         0x"));
  // Only the start of the colour is checked, not its value. The two spaces before the comment
  // marks show that the comma is missing, as the other lines have a comma and one space there.
  EXPECT_THAT(all[9], HasSubstr("  //   Line1.Color"));
}

// Both characters of the line break are dropped and nothing is put in their place, so A, CR, LF, B
// becomes AB. A break kept in the text would split the quoted string over two source lines.
TEST_F(TftDesignFixture, CaptionsLoseTheirLineBreaks) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  for (const char* kind : {"TDgrRadioButton", "TDgrProgressBar", "TDgrCheckBox", "TDgrLabel"})
    SetCaption(AddWidget(*screen, kind, std::string(kind).substr(4)), "A\r\nB");
  TTftBaseOnly generator;
  Prepare(generator);
  std::vector<std::string> buffers;
  for (const char* name : {"RadioButton", "ProgressBar", "CheckBox", "Label"})
    buffers.push_back("    " + std::string(name) + PadRight("_Caption", 21) + ":= 'AB';");
  // The text is assigned to the object's own _Caption buffer, such as RadioButton_Caption. A
  // superset match leaves the other assignments of these objects open.
  EXPECT_THAT(Initialization(generator), IsSupersetOf(buffers));
}

// Order runs from 0 over the objects the program draws, as many as ObjectsCount, in both forms.
TEST_F(TftDesignFixture, GroupBlocksTakeNoOrderNumber) {
  OpenProject({});
  // The const screen is added first, so Screens[0] is Main. The suffixes keep the object names of
  // the two screens apart.
  for (const bool fixed : {true, false}) {
    TQnScreen* screen = AddScreen(fixed ? "Main" : "Setup");
    screen->QnDiagram()->Static_ = fixed;
    const std::string suffix = fixed ? "A" : "B";
    AddWidget(*screen, "TDgrButton", "Button" + suffix, fixed);
    // A group stands between the drawn objects and another before the label. If groups were
    // counted, the box would get 2 and the label 4 instead of 1 and 2. The diagram takes ownership
    // of the group.
    screen->QnDiagram()->AddObject(std::make_unique<TGroupBlock>());
    AddWidget(*screen, "TDgrBox", "Box" + suffix, fixed);
    screen->QnDiagram()->AddObject(std::make_unique<TGroupBlock>());
    AddWidget(*screen, "TDgrLabel", "Label" + suffix, fixed);
  }
  TTftBaseOnly generator;
  Prepare(generator);
  // Five objects are on the screen, three of them drawn.
  EXPECT_EQ(generator.CountScreenObjects(Screens[0]), 3);
  EXPECT_THAT(Declarations(generator),
              IsSupersetOf(std::vector<std::string>{
                  "         0                     , //   ButtonA.Order",
                  "         1                     , //   BoxA.Order",
                  "         2                     , //   LabelA.Order",
                  "         3                     ,//  Main" + PadRight(".ObjectsCount", 27)}));
  EXPECT_THAT(Initialization(generator),
              IsSupersetOf(std::vector<std::string>{"    ButtonB" + PadRight(".Order", 21) + ":= 0;",
                                                    "    BoxB" + PadRight(".Order", 21) + ":= 1;",
                                                    "    LabelB" + PadRight(".Order", 21) + ":= 2;",
                                                    "    Setup" + PadRight(".ObjectsCount", 27) + ":= 3;"}));
}

// Polygons are not drawn: neither declared nor initialised, counted as none in their screen fields.
TEST_F(TftDesignFixture, PolygonsAreLeftOut) {
  OpenProject({});
  TQnScreen* main = AddScreen("Main");
  main->QnDiagram()->Static_ = true;
  // The polygon is added before the box, so Box1 gets order 0 only if the polygon uses up no
  // number.
  AddWidget(*main, "TDgrPolygon", "Polygon1", true);
  AddWidget(*main, "TDgrBox", "Box1", true);
  AddWidget(*AddScreen("Setup"), "TDgrPolygon", "Polygon2");
  TTftBaseOnly generator;
  Prepare(generator);
  const std::vector<std::string> declarations = Declarations(generator);
  EXPECT_THAT(declarations, Not(::testing::Contains(HasSubstr("Polygon1"))));
  // The polygon fields keep their place in the const screen's record with 0 for the count and for
  // the array. CPolygones ends the record on this board, so its comma is put behind comment marks.
  EXPECT_THAT(declarations,
              IsSupersetOf(std::vector<std::string>{
                  "         0                     ,//  Main.CPolygonesCount" + std::string(14, ' '),
                  "         0                     //,//  Main.CPolygones",  // the last value
                  "         0                     , //   Box1.Order"}));
  const std::vector<std::string> initialization = Initialization(generator);
  EXPECT_THAT(initialization, Not(::testing::Contains(HasSubstr("Polygon2"))));
  // The dynamic screen's count is still assigned, as 0, although its only object is left out.
  EXPECT_THAT(initialization, ::testing::Contains("    Setup" + PadRight(".PolygonesCount", 27) + ":= 0;"));
}

// A const screen's record holds its gesture handlers; a dynamic screen's are assigned.
TEST_F(TftDesignFixture, GestureHandlersOfBothScreenForms) {
  // The touch controller is chosen for its gestures: the const record then ends with the gesture
  // handlers, and OnZoomInPtr is the value without a comma.
  OpenProject({.Touch = "FT5X06"});
  TQnScreen* main = AddScreen("Main");
  main->QnDiagram()->Static_ = true;
  main->QnDiagram()->OnSwipeUp = "Swipe_Up";
  AddScreen("Setup")->QnDiagram()->OnZoomIn = "Zoom_In";
  TTftBaseOnly generator;
  Prepare(generator);
  // Main has a handler for one gesture only; the one it lacks is written as 0 so that the record
  // stays complete.
  EXPECT_THAT(Declarations(generator), IsSupersetOf({"         @Swipe_Up             ,//  Main.OnSwipeUpPtr",
                                                     "         0                     //  Main.OnZoomInPtr"}));
  const std::vector<std::string> initialization = Initialization(generator);
  EXPECT_THAT(initialization, ::testing::Contains("    Setup.OnZoomInPtr         := @Zoom_In;"));
  // A const screen can't be assigned to at run time, so no line of the initialisation may mention
  // Main.
  EXPECT_THAT(initialization, Not(::testing::Contains(HasSubstr("Main."))));
}

TEST_F(TftDesignFixture, PortraitScreenExchangesTheBoardSize) {
  OpenProject({});
  TQnScreen* screen = AddScreen("Screen1");
  // Orientation 0 is portrait: the board's 320 by 240 becomes 240 wide and 320 high for this
  // screen.
  screen->QnDiagram()->SetOrientation(0);
  AddWidget(*screen, "TDgrButton", "Button1");
  // The label is on the other screen only, yet Screen1 still gets its LabelsCount, as 0. The
  // pointer to the array is left out because no such array exists for it.
  AddWidget(*AddScreen("Screen2"), "TDgrLabel", "Label1");
  TTftBaseOnly generator;
  Prepare(generator);
  const std::vector<std::string> lines = Initialization(generator);
  EXPECT_THAT(lines, IsSupersetOf({"    Screen1.Width                     := 240;",
                                   "    Screen1.Height                    := 320;",
                                   "    Screen1.LabelsCount               := 0;",
                                   "    Screen1.Buttons                   := @Screen1_Buttons;"}));
  // The trailing spaces in the pattern matter: without them it would also match the LabelsCount
  // line, which has to be there.
  EXPECT_THAT(lines, Not(::testing::Contains(HasSubstr("Screen1.Labels    "))));
}

// Pin connections.
class PinConnections : public TftFixture {
 protected:
  // Replaces the display pins of the open project and returns the generated connection lines, so
  // OpenProject must have been called first. The touch pins stay as the project has them.
  std::vector<std::string> Pins(const std::vector<std::string>& display, bool showDialog = false) {
    Project->Board().DisplayController->Connections.Clear();
    for (const std::string& pin : display) Project->Board().DisplayController->Connections.Add(pin);
    TTftBaseOnly generator;
    TStringList lines;
    AddPinConnections(lines, generator, Report, showDialog);
    return LinesOf(lines);
  }
  // Errors add up here over several calls of Pins; a test that loops has to clear it between
  // passes.
  TGenerationReport Report;
};

TEST_F(PinConnections, EightBitBoardDeclaresItsPortAsChar) {
  OpenProject({.Touch = "STMPE610"});
  // The port is declared first although it is listed after TFT_RST, and only the first declaration
  // carries the word var. TFT_Other isn't a pin the driver uses, so it is dropped without a
  // report.
  EXPECT_THAT(Pins({"TFT_RST=LATC.1", "TFT_DataPort=PORTD", "TFT_Other=LATA.0"}),
              ElementsAre("// TFT module connections", "var TFT_DataPort : char  at PORTD;",
                          "    TFT_RST : sbit  at LATC.1;", "// End TFT module connections", "", ""));
  EXPECT_TRUE(Report.Empty());
}

// On a 16-bit board the plain DataPort is ignored even when it is bound; the low and high halves
// are declared in its place.
TEST_F(PinConnections, SixteenBitBoardSplitsItsPort) {
  OpenProject({.Display = "ILI9341_16bit", .Touch = "STMPE610", .Tft16BitLibrary = true});
  TTftBaseOnly generator;
  // The generator is made after OpenProject so that its prefix belongs to the 16-bit library. The
  // ASSERT comes first because the pin names below are built from it.
  const std::string p = generator.Names().DisplayPrefix;
  ASSERT_EQ(p, "TFT_16bit_");
  EXPECT_THAT(
      Pins({p + "DataPort=PORTA", p + "DataPort_Lo=PORTD", p + "DataPort_Hi=PORTB"}),
      ElementsAre("// TFT module connections", "var TFT_16bit_DataPort_Lo : char  at PORTD;",
                  "    TFT_16bit_DataPort_Hi : char  at PORTB;", "// End TFT module connections", "", ""));
}

TEST_F(PinConnections, UndefinedPinsAreErrorsAndListedFiveALine) {
  OpenProject({.Touch = "STMPE610"});
  Pins({"TFT_DataPort=", "TFT_RST=TODO", "TFT_BLED=todo: pin",
        "TFT_RS=", "TFT_CS=", "TFT_RD=", "TFT_WR=LATE.1"},
       true);
  EXPECT_EQ(Report.Entries().size(), 6u);
  EXPECT_TRUE(Report.HasErrors());
  // Six errors still give a single dialog. The size is asserted because the first call is read
  // next.
  ASSERT_EQ(Hardware.Dialogs.Calls().size(), 1u);
  const auto& call = Hardware.Dialogs.Calls()[0];
  EXPECT_EQ(call.Instruction, "Some of the board fields are not declared");
  // The names are joined by commas and broken after the fifth, so TFT_RD, the sixth, starts the
  // second line.
  EXPECT_EQ(
      call.Content,
      "TFT_DataPort, TFT_RST, TFT_BLED, TFT_RS, TFT_CS, \r\nTFT_RD. As a result your code might not work "
      "properly");
  EXPECT_EQ(call.Details, "Goto Edit Project -> Vistel Settings to correct this.");
}

TEST_F(PinConnections, TouchBlocksFollowTheController) {
  struct TCase {
    const char* Touch;
    std::vector<std::string> Lines;
  };
  // Three outcomes: STMPE610 has no block, FT5X06 an empty one, and the resistive panel eight
  // declarations. Of those only DriveX_Left is bound in the default project; the other seven are
  // still written, with nothing after at.
  const std::vector<TCase> cases{
      {"STMPE610", {""}},
      {"FT5X06", {"// Touch Panel module connections", "// End Touch Panel module connections", ""}},
      {"Default",
       {"// Touch Panel module connections", "var DriveX_Left : sbit at LATB.0;",
        "var DriveX_Right : sbit at ;", "var DriveY_Up : sbit at ;", "var DriveY_Down : sbit at ;",
        "var DriveX_Left_Direction : sbit at ;", "var DriveX_Right_Direction : sbit at ;",
        "var DriveY_Up_Direction : sbit at ;", "var DriveY_Down_Direction : sbit at ;",
        "// End Touch Panel module connections", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Touch);
    OpenProject({.Touch = c.Touch});
    // Cleared in each pass, so the count after the loop belongs to the last case alone. Keep
    // Default last.
    Report.Clear();
    std::vector<std::string> lines = Pins({"TFT_RST=LATC.1"});
    // With one display pin, the display part is four lines: the heading, the pin, the end mark and
    // a blank. What remains belongs to the touch panel.
    lines.erase(lines.begin(), lines.begin() + 4);
    EXPECT_THAT(lines, ElementsAreArray(c.Lines));
  }
  // Eight drive pins less the bound DriveX_Left.
  EXPECT_EQ(Report.Entries().size(), 7u);  // the resistive panel's undefined pins
}

// Every shipped board binds all the pins it lists: its driver builds.
TEST_F(PinConnections, ShippedBoardsDefineTheirPins) {
  const std::unique_ptr<TStringList> names =
      GetBoardDefinitionFiles(std::string(VEL_SOURCE_DIR) + "/data/designer/");
  // Without this check an empty list of boards would pass, as the loop would never run.
  ASSERT_GT(names->Count(), 0);
  OpenProject({});
  for (int i = 0; i < names->Count(); ++i) {
    SCOPED_TRACE((*names)[i]);
    // Each board starts from a new project, so no pins of the previous board can fill a gap in
    // this one.
    Project = std::make_unique<TProjectVistel>();
    ASSERT_TRUE(Project->Board().LoadFromFile(BoardDefinitionFolder() + (*names)[i] + ".XML"));
    TTftBaseOnly generator;
    TStringList lines;
    AddPinConnections(lines, generator, Report);
    EXPECT_TRUE(Report.Empty()) << (Report.Empty() ? "" : Report.Entries()[0].Text);
    // The report is cleared so that an incomplete board fails only under its own trace and not for
    // the boards after it.
    Report.Clear();
  }
}

}  // namespace
}  // namespace vel::designer::testing
