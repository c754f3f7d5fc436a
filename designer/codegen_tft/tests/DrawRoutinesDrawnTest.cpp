// The draw procedures built by tallix for P18F4520 with the objects unit of a small design and the
// TFT units, called on hand-made records and drawn in our simulator.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "designer/codegen_tft/DrawRoutines.h"
#include "designer/codegen_tft/ObjectsUnit.h"
#include "designer/codegen_tft/tests/TftDesign.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/DisplayModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Compiles the generated draw procedures into a Pascal program, runs it in the simulator and
// checks single pixels of the resulting screen. Draw() builds a design with the requested widget
// kinds, generates routines and objects unit from it, and wraps them with Program(). The bus
// writes recorded from the run are applied to the frame `s`, which the tests then read. The record
// values in the program bodies and the coordinates in the tests belong together, so a moved widget
// needs both changed. Ink is used only as the font colour, which lets caption pixels be told from
// the rest.
constexpr int Red = 0xF800, Blue = 0x001F, Green = 0x07E0, White = 0xFFFF, Black = 0x0000, Ink = 0x07FF;
// Lies outside the 16-bit colour range, so a pixel no draw has reached cannot be mistaken for a
// black one.
constexpr int Untouched = -1;

// The program around the routines: an ILI9341 on the 8-bit bus of the TFT unit's tests, the
// records filled by hand, one draw after the other. `vars` and `body` are the program's own.
std::string Program(const std::string& routines, const std::string& vars, const std::string& body) {
  // The order of the parts matters. `vars` continues the open var section and so may hold only
  // declarations, the routines follow because they use those globals, and `body` comes last with
  // its own constants, procedures and the main block. object_pressed and CurrentScreen are
  // declared here because the generated routines refer to them.
  return R"(program Drawn;
uses MyDisplayProject_objects;
var
  TFT_DataPort : char at PORTD;
  TFT_RST : sbit at LATC.1;
  TFT_BLED : sbit at LATC.2;
  TFT_RS : sbit at LATC.0;
  TFT_CS : sbit at LATE.2;
  TFT_RD : sbit at LATE.0;
  TFT_WR : sbit at LATE.1;
  TFT_DataPort_Direction : char at TRISD;
  TFT_RST_Direction : sbit at TRISC.1;
  TFT_BLED_Direction : sbit at TRISC.2;
  TFT_RS_Direction : sbit at TRISC.0;
  TFT_CS_Direction : sbit at TRISE.2;
  TFT_RD_Direction : sbit at TRISE.0;
  TFT_WR_Direction : sbit at TRISE.1;
  object_pressed : byte;
  CurrentScreen : ^TScreen;
  ButtonCaption : string[3];
)" + vars +
         routines + body;
}

// Buttons, check boxes, a radio button, progress bars and a 2 x 2 picture.
const std::string ControlVars = R"(  Button1, Button2, Button3 : TButton;
  CheckBox1, CheckBox2, CheckBox3 : TCheckBox;
  RadioButton1 : TRadioButton;
  Bar1, Bar2, Bar3, Bar4, Bar5, Bar6 : TProgressBar;
  Caption1, Caption2, Caption3, Caption4, Caption5, Caption6 : string[5];
  Image1 : TImage;
)";

// The Place procedures fill the fields of a record, since no generated screen initialises it.
// object_pressed is set to 1 once, before Button2; Button3 is expected in its normal colour
// without a reset here, so drawing a pressed button must clear the flag. PlaceBar sets
// Prev_Position equal to Position, so a later change of Position followed by UpdatePBPosition has
// a defined start: Bar4 goes from 0 to 1500. The three texts written last are the samples the bar
// captions are compared with.
const std::string ControlBody = R"(
const Picture : array[14] of byte = (0x00,0x10,0x02,0x00,0x02,0x00,0x00,0xF8,0xE0,0x07,0x1F,0x00,0xFF,0xFF);

procedure PlaceButton(b : ^TButton; x : word);
begin
  b^.Left := x; b^.Top := 10; b^.Width := 40; b^.Height := 20;
  b^.Pen_Width := 1; b^.Pen_Color := $0000; b^.Visible := 1; b^.Transparent := 1;
  b^.Caption := @ButtonCaption; b^.TextAlign := _taCenter; b^.TextAlignVertical := _tavMiddle;
  b^.FontName := @TFT_defaultFont; b^.Font_Color := $07FF; b^.VerticalText := 0; b^.Gradient := 0;
  b^.Color := $F800; b^.Press_Color := $001F;
end;

procedure PlaceCheckBox(b : ^TCheckBox; x, y : word; checked, align : byte);
begin
  b^.Left := x; b^.Top := y; b^.Width := 60; b^.Height := 16;
  b^.Pen_Width := 1; b^.Pen_Color := $0000; b^.Visible := 1; b^.Checked := checked; b^.Transparent := 1;
  b^.Caption := @ButtonCaption; b^.TextAlign := align; b^.FontName := @TFT_defaultFont; b^.Font_Color := $07FF;
  b^.Gradient := 0; b^.Color := $FFFF; b^.Rounded := 0; b^.Press_Color := $001F;
end;

procedure PlaceBar(b : ^TProgressBar; caption : ^char; y, min, max, position : word);
begin
  b^.Left := 170; b^.Top := y; b^.Width := 100; b^.Height := 20;
  b^.Pen_Width := 0; b^.Pen_Color := $0000; b^.Visible := 1; b^.Transparent := 1;
  b^.Caption := caption; b^.FontName := @TFT_defaultFont; b^.Font_Color := $07FF;
  b^.Gradient := 0; b^.Gradient_Orientation := 0; b^.Color := $F800; b^.Background_Color := $FFFF;
  b^.Min := min; b^.Max := max; b^.Position := position; b^.Prev_Position := position;
  b^.Show_Position := 1; b^.Show_Percentage := 1; b^.Smooth := 1; b^.Rounded := 0;
end;

begin
  TFT_Init_ILI9341(320, 240);
  ButtonCaption := 'OK';
  object_pressed := 0;
  PlaceButton(@Button1, 10);
  DrawButton(@Button1);
  PlaceButton(@Button2, 60);
  object_pressed := 1;
  DrawButton(@Button2);
  PlaceButton(@Button3, 110);
  DrawButton(@Button3);

  PlaceCheckBox(@CheckBox1, 10, 50, 1, _taLeft);
  DrawCheckBox(@CheckBox1);
  PlaceCheckBox(@CheckBox2, 10, 80, 0, _taLeft);
  DrawCheckBox(@CheckBox2);
  PlaceCheckBox(@CheckBox3, 80, 80, 1, _taCenter);
  DrawCheckBox(@CheckBox3);

  RadioButton1.Left := 10; RadioButton1.Top := 110; RadioButton1.Width := 80; RadioButton1.Height := 20;
  RadioButton1.Pen_Width := 1; RadioButton1.Pen_Color := $0000; RadioButton1.Visible := 1;
  RadioButton1.Checked := 1; RadioButton1.Transparent := 1; RadioButton1.Caption := @ButtonCaption;
  RadioButton1.TextAlign := _taLeft; RadioButton1.FontName := @TFT_defaultFont; RadioButton1.Font_Color := $07FF;
  RadioButton1.Gradient := 0; RadioButton1.Color := $07E0; RadioButton1.Background_Color := $FFFF;
  DrawRadioButton(@RadioButton1);

  PlaceBar(@Bar1, @Caption1, 20, 0, 100, 50);
  DrawProgressBar(@Bar1);
  PlaceBar(@Bar2, @Caption2, 50, 10, 10, 10);
  DrawProgressBar(@Bar2);
  PlaceBar(@Bar3, @Caption3, 80, 0, 2000, 1500);
  DrawProgressBar(@Bar3);
  PlaceBar(@Bar4, @Caption4, 110, 0, 2000, 0);
  DrawProgressBar(@Bar4);
  Bar4.Position := 1500;
  UpdatePBPosition(@Bar4);
  PlaceBar(@Bar5, @Caption5, 140, 0, 100, 51);
  Bar5.Smooth := 0; Bar5.Show_Position := 0; Bar5.Pen_Width := 1;
  DrawProgressBar(@Bar5);
  PlaceBar(@Bar6, @Caption6, 170, 0, 100, 0);
  Bar6.Show_Position := 0; Bar6.Gradient := 1; Bar6.Gradient_Orientation := 1;
  Bar6.Gradient_Start_Color := $0000; Bar6.Gradient_End_Color := $F800;
  DrawProgressBar(@Bar6);
  Bar6.Position := 50;
  UpdatePBPosition(@Bar6);

  Image1.Left := 300; Image1.Top := 10; Image1.Visible := 1; Image1.Picture_Name := @Picture;
  Image1.Picture_Type := 0; Image1.Picture_Ratio := 1;
  DrawImage(@Image1);

  TFT_Set_Font(@TFT_defaultFont, $07FF, FO_HORIZONTAL);
  TFT_Write_Text('50%', 10, 150);
  TFT_Write_Text('75%', 10, 170);
  TFT_Write_Text('0%', 10, 190);
end.
)";

// Rounded and circle buttons, a label, a circle, boxes and a line; their const forms built too.
const std::string ShapeVars = R"(  RoundButton1 : TButton_Round;
  Label1 : TLabel;
  Circle1 : TCircle;
  CircleButton1 : TCircleButton;
  Box1 : TBox;
  RoundBox1 : TBox_Round;
  Line1 : TLine;
)";

// Only the dynamic records are drawn; the const forms have to compile but are not called. Left and
// Top of a circle give the corner of its bounding square: Circle1 at 100, 160 with radius 8 has
// its centre at 108, 168. The OK written last is the sample for the captions.
const std::string ShapeBody = R"(
begin
  TFT_Init_ILI9341(320, 240);
  ButtonCaption := 'OK';
  object_pressed := 0;
  RoundButton1.Left := 100; RoundButton1.Top := 110; RoundButton1.Width := 60; RoundButton1.Height := 20;
  RoundButton1.Corner_Radius := 5; RoundButton1.Pen_Width := 1; RoundButton1.Pen_Color := $0000;
  RoundButton1.Visible := 1; RoundButton1.Transparent := 1; RoundButton1.Caption := @ButtonCaption;
  RoundButton1.TextAlign := _taCenter; RoundButton1.TextAlignVertical := _tavMiddle;
  RoundButton1.FontName := @TFT_defaultFont; RoundButton1.Font_Color := $07FF; RoundButton1.VerticalText := 0;
  RoundButton1.Gradient := 0; RoundButton1.Color := $F800;
  DrawRoundButton(@RoundButton1);

  Label1.Left := 100; Label1.Top := 140; Label1.Caption := @ButtonCaption; Label1.FontName := @TFT_defaultFont;
  Label1.Font_Color := $07FF; Label1.VerticalText := 0; Label1.Visible := 1;
  DrawLabel(@Label1);

  Circle1.Left := 100; Circle1.Top := 160; Circle1.Radius := 8; Circle1.Pen_Width := 1; Circle1.Pen_Color := $0000;
  Circle1.Visible := 1; Circle1.Transparent := 1; Circle1.Gradient := 0; Circle1.Color := $F800;
  DrawCircle(@Circle1);

  CircleButton1.Left := 120; CircleButton1.Top := 160; CircleButton1.Radius := 10; CircleButton1.Pen_Width := 1;
  CircleButton1.Pen_Color := $0000; CircleButton1.Visible := 1; CircleButton1.Transparent := 1;
  CircleButton1.Caption := @ButtonCaption; CircleButton1.TextAlign := _taCenter;
  CircleButton1.TextAlignVertical := _tavMiddle; CircleButton1.FontName := @TFT_defaultFont;
  CircleButton1.Font_Color := $07FF; CircleButton1.VerticalText := 0; CircleButton1.Gradient := 0;
  CircleButton1.Color := $F800;
  DrawCircleButton(@CircleButton1);

  Box1.Left := 280; Box1.Top := 40; Box1.Width := 30; Box1.Height := 20; Box1.Pen_Width := 1;
  Box1.Pen_Color := $0000; Box1.Visible := 1; Box1.Transparent := 1; Box1.Gradient := 0; Box1.Color := $F800;
  DrawBox(@Box1);

  RoundBox1.Left := 280; RoundBox1.Top := 70; RoundBox1.Width := 30; RoundBox1.Height := 20;
  RoundBox1.Corner_Radius := 4; RoundBox1.Pen_Width := 1; RoundBox1.Pen_Color := $0000; RoundBox1.Visible := 1;
  RoundBox1.Transparent := 1; RoundBox1.Gradient := 0; RoundBox1.Color := $F800;
  DrawRoundBox(@RoundBox1);

  Line1.First_Point_X := 280; Line1.First_Point_Y := 100; Line1.Second_Point_X := 310;
  Line1.Second_Point_Y := 130; Line1.Pen_Width := 1; Line1.Visible := 1; Line1.Color := $001F;
  DrawLine(@Line1);

  TFT_Set_Font(@TFT_defaultFont, $07FF, FO_HORIZONTAL);
  TFT_Write_Text('OK', 10, 10);
end.
)";

using TInk = std::set<std::pair<int, int>>;

// The ink pixels of the rectangle, relative to the ink's top left corner.
TInk InkIn(const vel::testing::TFrame& screen, int x1, int y1, int x2, int y2) {
  // Coordinates relative to the ink's own corner make equal texts give equal sets wherever they
  // stand. The rectangle has to hold the whole text and no other ink, or the sets differ.
  TInk ink;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (screen.At(x, y) == Ink) ink.emplace(x, y);
  // Two empty sets compare equal, so a caller that compares captions should first assert that its
  // sample has ink.
  if (ink.empty()) return ink;
  // Starting from the far corner works as the upper bound, because no ink pixel found lies beyond
  // x2 or y2.
  int left = x2, top = y2;
  for (const auto& [x, y] : ink) left = std::min(left, x), top = std::min(top, y);
  TInk moved;
  for (const auto& [x, y] : ink) moved.emplace(x - left, y - top);
  return moved;
}

// googletest makes a new fixture object for each test, so the frame starts afresh and Draw is
// meant to be called once per test.
class DrawRoutinesDrawn : public TftDesignFixture {
 protected:
  // The routines of the widget kinds (and of their const forms too) built with the objects unit
  // into the program of `vars` and `body`, run, and the screen it leaves.
  void Draw(const std::vector<std::string>& kinds, bool constToo, const std::string& vars,
            const std::string& body) {
    OpenProject({});
    TQnScreen* screen = AddScreen("Main");
    for (const std::string& kind : kinds) {
      // substr(4) drops the TDgr prefix, so TDgrButton becomes Button1 and its const twin
      // ConstButton.
      AddWidget(*screen, kind, kind.substr(4) + "1");
      if (constToo) AddWidget(*screen, kind, "Const" + kind.substr(4), true);
    }
    TTftBaseOnly generator;
    Prepare(generator);
    // Has to come before AddDrawRoutines, because the text of DrawImage depends on the picture
    // kinds noted. With bitmaps alone it calls TFT_Image without testing Picture_Type.
    generator.NotePictureKinds({.Bitmap = true});
    TStringList routines;
    AddDrawRoutines(routines, generator);

    ::vel::testing::TScratchFolder scratch;
    // The file name has to match the unit name in the program's uses clause.
    scratch.Write("MyDisplayProject_objects.vrsc", GenerateTftObjectsUnit(generator).Text());
    scratch.Write("Drawn.vrsc", Program(routines.Text(), vars, body));
    const ::vel::testing::TTallixRun built = ::vel::testing::RunTallix(
        {"-PP18F4520", "-DBG", "-SP" + scratch.Path(), "Drawn.vrsc", "MyDisplayProject_objects.vrsc",
         "TFT.vlb", "TFT_Defs.vlb", "TFT_Fonts.vlb", "__Lib_String.vlb", "Conversions.vlb"},
        scratch.Path());
    // A fatal assertion leaves only this function, not the calling test, which is why the tests
    // ask HasFatalFailure() before they read the frame.
    ASSERT_EQ(built.ExitCode, 0) << built.Output;
    ::vel::testing::TDisplayBusRecorder recorder("P18F4520", {});
    // The processor named to the recorder is the one the program was built for. The path is joined
    // to the file name directly, so it has to end in a separator.
    const ::vel::testing::TBusRun run = recorder.Run(scratch.Path() + "Drawn.dbg", 60'000'000);
    ASSERT_EQ(run.Error, "");
    // The writes are applied in the order they were made, so later drawing covers earlier drawing
    // as on the display. TwoBytes matches the 8-bit bus, where a 16-bit colour takes two
    // transfers.
    for (const ::vel::testing::TMemoryWrite& w :
         ::vel::testing::MemoryWrites(run.Records, ::vel::testing::TPixelBus::TwoBytes))
      s.Apply(w);
  }

  ::vel::testing::TFrame s{320, 240};
};

TEST_F(DrawRoutinesDrawn, ButtonsCheckBoxesProgressBarsAndPictures) {
  Draw({"TDgrButton", "TDgrCheckBox", "TDgrRadioButton", "TDgrProgressBar", "TDgrImage"}, false, ControlVars,
       ControlBody);
  if (HasFatalFailure()) return;

  // Buttons of 40 x 20 at 10, 60 and 110: the pen on the edge, the colour inside, nothing around;
  // the second one pressed, the third one no longer.
  for (const auto& [left, colour] : {std::pair{10, Red}, {60, Blue}, {110, Red}}) {
    SCOPED_TRACE(left);
    // The scan goes two pixels beyond the button on each side, so a button drawn one pixel too
    // wide or too high fails.
    for (int y = 8; y <= 31; ++y)
      for (int x = left - 2; x <= left + 41; ++x) {
        const bool inside = x >= left && x <= left + 39 && y >= 10 && y <= 29;
        const bool edge = inside && (x == left || x == left + 39 || y == 10 || y == 29);
        // Inside the edge a pixel may be caption or fill; where the caption stands is checked
        // further down. On the edge only the pen colour passes, so a caption running over it
        // fails.
        const int expected = !inside ? Untouched : edge ? Black : s.At(x, y) == Ink ? Ink : colour;
        EXPECT_EQ(s.At(x, y), expected) << x << "," << y;
      }
    // Start values outside the button: without any ink maxX stays at -1 and the assertion below
    // stops the test before the margins are computed.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 10; y <= 29; ++y)
      for (int x = left; x <= left + 39; ++x) {
        if (s.At(x, y) != Ink) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    ASSERT_GE(maxX, 0) << "no caption";
    // Compares the free columns left and right of the caption. Ink at offsets 13 to 25 leaves 13
    // and 39 - 25 = 14 columns, a difference of 1, which passes.
    EXPECT_LE(std::abs((minX - left) - (left + 39 - maxX)), 2) << minX << ".." << maxX;
    EXPECT_LE(std::abs((minY - 10) - (29 - maxY)), 3) << minY << ".." << maxY;
  }

  // Check boxes of height 16: the tick's stroke ends in the pen when checked, in the box colour
  // when not; a centred one draws nothing.
  for (const auto& [x, y] : {std::pair{14, 59}, {17, 62}, {19, 62}, {22, 54}}) {
    // CheckBox2 stands 30 rows below CheckBox1 at the same Left, so both lines look at the same
    // spot of the box: 14, 59 and 14, 89 are both offset 4, 9.
    EXPECT_EQ(s.At(x, y), Black) << x << "," << y;
    EXPECT_EQ(s.At(x, y + 30), White) << x << "," << y + 30;
  }
  EXPECT_EQ(s.At(10, 50), Black);
  EXPECT_EQ(s.At(12, 52), White);
  // The square is as wide as the box is high, 16 pixels from 10 to 25, so ink from column 27 on
  // belongs to the caption.
  EXPECT_FALSE(InkIn(s, 27, 50, 70, 65).empty()) << "the caption beside the square";
  // CheckBox3 covers 80 to 139 and 80 to 95; the scanned area adds a margin of at least two pixels
  // around it.
  for (int y = 78; y <= 98; ++y)
    for (int x = 78; x <= 142; ++x) EXPECT_EQ(s.At(x, y), Untouched) << x << "," << y;

  // The radio button's ring around its inner disc.
  EXPECT_EQ(s.At(20, 120), Green);
  EXPECT_EQ(s.At(25, 120), Green);
  EXPECT_EQ(s.At(28, 120), White);
  EXPECT_EQ(s.At(30, 120), Black);

  // Progress bars 100 wide at 170: the fill to Left + the percentage, the background after it, on
  // the row above the caption.
  const auto fill = [&](int top, int row, int end) {
    // The two end columns 170 and 270 are left out. An `end` below 171 means that the whole row
    // shows the background.
    for (int x = 171; x <= 269; ++x)
      EXPECT_EQ(s.At(x, top + row), x <= end ? Red : White) << "bar at " << top << ", x " << x;
  };
  // The end is 170 plus the percentage: 50 of 100 gives 220, and 1500 of 2000 gives 75 and so 245.
  // Bar2 has Min equal to Max, counts as 0 percent and has no fill. Bar4 reaches the same 75
  // percent through UpdatePBPosition and its fill ends at 244.
  fill(20, 1, 220);
  fill(50, 1, 0);
  fill(80, 1, 245);
  fill(110, 2, 244);  // moved to 1500 of 2000 after being drawn at 0
  // The samples stand 20 rows apart and each window is 16 rows high, so no window catches the ink
  // of its neighbour.
  const TInk fifty = InkIn(s, 10, 150, 40, 165), seventyFive = InkIn(s, 10, 170, 40, 185),
             zero = InkIn(s, 10, 190, 40, 205);
  ASSERT_FALSE(fifty.empty());
  EXPECT_EQ(InkIn(s, 170, 20, 270, 40), fifty);
  EXPECT_EQ(InkIn(s, 170, 50, 270, 70), zero);
  // 1500 * 100 is 150000 and does not fit a 16-bit word; the right caption shows that the
  // percentage is computed in wider arithmetic.
  EXPECT_EQ(InkIn(s, 170, 80, 270, 100), seventyFive);
  // This bar showed 0% before the update. Any ink left from the old caption would make the sets
  // differ.
  EXPECT_EQ(InkIn(s, 170, 110, 270, 130), seventyFive);

  // A hatched bar at 51 of 100: 3-pixel stripes every 13 pixels, the last one cut at the fill's end.
  EXPECT_EQ(s.At(185, 150), Red);
  EXPECT_EQ(s.At(181, 150), White);
  // 170 + 51 = 221 is the end of the fill, where the pen closes the cut stripe; the next pixel is
  // background again.
  EXPECT_EQ(s.At(221, 150), Black);
  EXPECT_EQ(s.At(222, 150), White);

  // A horizontal gradient moved from 0 to 50: the strip starts dark, as the bar's own start.
  EXPECT_LT(s.At(173, 175) >> 11, 4) << std::hex << s.At(173, 175);
  EXPECT_GT(s.At(218, 175) >> 11, 10) << std::hex << s.At(218, 175);

  // The 2 x 2 picture at 300, 10.
  EXPECT_EQ(s.At(300, 10), Red);
  EXPECT_EQ(s.At(301, 10), Green);
  EXPECT_EQ(s.At(300, 11), Blue);
  EXPECT_EQ(s.At(301, 11), White);
  // The column right of the picture stays untouched, so a Picture_Ratio of 1 draws it two columns
  // wide.
  EXPECT_EQ(s.At(302, 10), Untouched);
}

TEST_F(DrawRoutinesDrawn, ShapesAndRoundButtons) {
  Draw({"TDgrButtonRound", "TDgrLabel", "TDgrCircle", "TDgrCircleButton", "TDgrBox", "TDgrBoxRound",
        "TDgrLine"},
       true, ShapeVars, ShapeBody);
  if (HasFatalFailure()) return;

  // The rounded button's outline one pixel inside, the label's text, the circle and the circle
  // button round their centres, the box, the rounded box, the line.
  EXPECT_EQ(s.At(100, 120), Untouched);
  EXPECT_EQ(s.At(101, 120), Black);
  EXPECT_EQ(s.At(105, 115), Red);
  const TInk ok = InkIn(s, 10, 10, 40, 25);
  ASSERT_FALSE(ok.empty());
  EXPECT_EQ(InkIn(s, 95, 135, 135, 155), ok) << "the label's caption";
  EXPECT_EQ(s.At(99, 140), Untouched);
  // Centre, top point and corner of the bounding square: 100 + 8, 160 + 8 is filled, 108, 160 is
  // pen, and 100, 160 lies outside the circle.
  EXPECT_EQ(s.At(108, 168), Red);
  EXPECT_EQ(s.At(108, 160), Black);
  EXPECT_EQ(s.At(100, 160), Untouched);
  // Radius 10 puts the centre at 130, 170. The pen is tested at the top, and the fill three pixels
  // from the left end, beside the caption.
  EXPECT_EQ(s.At(130, 160), Black);
  EXPECT_EQ(s.At(123, 170), Red);
  EXPECT_EQ(InkIn(s, 120, 160, 140, 180), ok) << "the circle button's caption";
  EXPECT_EQ(s.At(279, 40), Untouched);
  EXPECT_EQ(s.At(280, 40), Black);
  EXPECT_EQ(s.At(290, 50), Red);
  // The last pixel is Left + Width - 1 = 309 and Top + Height - 1 = 59, so column 310 stays
  // untouched.
  EXPECT_EQ(s.At(309, 59), Black);
  EXPECT_EQ(s.At(310, 59), Untouched);
  EXPECT_EQ(s.At(280, 80), Untouched);
  EXPECT_EQ(s.At(281, 80), Black);
  EXPECT_EQ(s.At(295, 80), Red);
  // The line runs at 45 degrees, so x and y grow together; start, middle and end point are tested,
  // with both ends included.
  for (int k = 0; k <= 30; k += 15) EXPECT_EQ(s.At(280 + k, 100 + k), Blue) << k;
  EXPECT_EQ(s.At(310, 100), Untouched);
}

}  // namespace
}  // namespace vel::designer::testing
