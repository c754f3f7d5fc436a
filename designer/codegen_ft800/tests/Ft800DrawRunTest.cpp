// The generated draw routines of an EVE button, a line, two check boxes, an image and four
// progress bars, built by tallix into one program around hand-made object records with the FT800
// units and run in our simulator beside the controller's model: what each puts into the
// co-processor's FIFO, found between its own tag and the next object's.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/codegen_ft800/Ft800Constants.h"
#include "designer/codegen_ft800/tests/Ft800Fixture.h"
#include "tests/support/DisplayBus.h"
#include "tests/support/EveModel.h"
#include "tests/support/SpiModel.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// The records of Part of the types unit's layout for the kinds drawn, with the touch state and
// the press-area record the routines use.
constexpr std::string_view Types = R"(type TPointer   = dword;
type TBytePtr   = ^byte;
type TTextAlign = byte;
type TObjInfo = record
  Obj:    TPointer;
  Type_:  byte;
  Order:  byte;
  Flags:  byte;
  HitTag: byte;
  HitX:   integer;
  HitY:   integer;
end;
type TTouchStat = record
  Pressed: byte;
  Tag: byte;
  X:   integer;
  Y:   integer;
  ActObjInfo: TObjInfo;
end;
type TEvent = record
  Action: TPointer;
  Sound:  array[4] of byte;
end;
type TRect = record
  Left, Top, Width, Height: integer;
end;
type TEveButton = record
  OwnerScreen: TPointer;
  Order, Visible, Opacity, Tag: byte;
  Left, Top, Width, Height: integer;
  Color, Press_Color, ColorTo, Press_ColorTo: word;
  Caption: ^char;
  FontName: ^code char;
  Font_Color: word;
  FontHandle: byte;
  Source: longint;
  Flat: byte;
  Active: byte;
  OnUp, OnDown, OnClick, OnPress: ^TEvent;
end;
type TEveButtonPtr = ^TEveButton;
type TLine = record
  OwnerScreen: TPointer;
  Order, Visible, Opacity, Tag: byte;
  First_Point_X, First_Point_Y, Second_Point_X, Second_Point_Y: integer;
  Pen_Width: byte;
  Pen_Color: word;
end;
type TLinePtr = ^TLine;
type TCheckBox = record
  OwnerScreen: TPointer;
  Order, Visible, Opacity, Tag: byte;
  Left, Top, Width, Height: integer;
  Pen_Width: byte;
  Pen_Color, Background_Color, Color, Press_Color: word;
  Caption: ^char;
  TextAlign: TTextAlign;
  FontName: ^code char;
  Font_Color: word;
  FontHandle: byte;
  Source: longint;
  Corner_Radius, Checked: byte;
  Active: byte;
  OnUp, OnDown, OnClick, OnPress: ^TEvent;
end;
type TCheckBoxPtr = ^TCheckBox;
type TImage = record
  OwnerScreen: TPointer;
  Order, Visible, Opacity, Tag: byte;
  Left, Top, Width, Height: integer;
  Picture_Name: ^code char;
  Picture_Type, Picture_Ratio: byte;
  Blend_Color: word;
  Source: longint;
  RotationAngle, RotationCenterLeft, RotationCenterTop: integer;
  ScaleX, ScaleY: real;
  Active: byte;
  OnUp, OnDown, OnClick, OnPress: ^TEvent;
end;
type TImagePtr = ^TImage;
type TProgressBar = record
  OwnerScreen: TPointer;
  Order, Visible, Opacity, Tag: byte;
  Left, Top, Width, Height: integer;
  Pen_Width: byte;
  Pen_Color, Background_Color, Color: word;
  Caption: ^char;
  FontName: ^code char;
  Font_Color: word;
  FontHandle: byte;
  Source: longint;
  Corner_Radius: byte;
  Min, Max, Position: word;
  Show_Position, Show_Percentage, Smooth: byte;
end;
type TProgressBarPtr = ^TProgressBar;
)";

// The FT800 board's display, a 2 x 1 RGB565 picture (format, height and width before its pixels),
// the controller's pins and the objects.
constexpr std::string_view Globals = R"(const
  BoardDisplay : TFT800Display = (48000000, 0, 0, 0, 548, 43, 480, 0, 41, 292, 12, 272, 0, 10, 0,
                                  $01B6, 0, $0000, 1, 1, 5);
  Picture : array[10] of char = (0, 7, 1, 0, 2, 0, 0, $F8, $E0, 7); code;
var
  FT800_RST : sbit at LATC.1;
  FT800_CS : sbit at LATC.0;
  FT800_RST_Direction : sbit at TRISC.1;
  FT800_CS_Direction : sbit at TRISC.0;
  display : TFT800Display;
  TouchS : TTouchStat;
  Button1 : TEveButton;
  Button1_Caption : string[5];
  Line1 : TLine;
  CheckBox1, CheckBox2 : TCheckBox;
  CheckBox_Caption : string[2];
  Image1 : TImage;
  Bar1, Bar2, Bar3, Bar4 : TProgressBar;
)";

// Each object visible, opaque, under its own tag; then drawn in one display list.
constexpr std::string_view Main = R"(
procedure SetBar(bar : ^TProgressBar; tag : byte; top : integer; min, max, position : word);
begin
  bar^.Visible := 1;
  bar^.Opacity := 255;
  bar^.Tag := tag;
  bar^.Left := 10;
  bar^.Top := top;
  bar^.Width := 100;
  bar^.Height := 20;
  bar^.Pen_Width := 2;
  bar^.Pen_Color := $FFFF;
  bar^.Background_Color := 0;
  bar^.Color := $07E0;
  bar^.Corner_Radius := 3;
  bar^.Min := min;
  bar^.Max := max;
  bar^.Position := position;
  bar^.Show_Position := 0;
  bar^.Smooth := 1;
end;

procedure SetCheckBox(box : ^TCheckBox; tag, checked : byte; top : integer);
begin
  box^.Visible := 1;
  box^.Opacity := 255;
  box^.Tag := tag;
  box^.Left := 200;
  box^.Top := top;
  box^.Width := 120;
  box^.Height := 40;
  box^.Pen_Width := 1;
  box^.Pen_Color := $FFFF;
  box^.Color := $001F;
  box^.Press_Color := $F800;
  box^.Caption := @CheckBox_Caption;
  box^.TextAlign := taLeft;
  box^.Font_Color := $FFFF;
  box^.FontHandle := 26;
  box^.Corner_Radius := 4;
  box^.Checked := checked;
end;

begin
  SPI1_Init();
  FT800_Init();
  FT800_Core_ClockSource(_FT800_CLK_SOURCE_EXTERNAL);
  display := BoardDisplay;
  FT800_Display_SetConfig(@display);

  Button1_Caption := 'Start';
  Button1.Visible := 1;
  Button1.Opacity := 255;
  Button1.Tag := 11;
  Button1.Left := 10;
  Button1.Top := 20;
  Button1.Width := 100;
  Button1.Height := 40;
  Button1.Color := $F800;
  Button1.ColorTo := $001F;
  Button1.Caption := @Button1_Caption;
  Button1.Font_Color := $FFFF;
  Button1.FontHandle := 27;
  Button1.Flat := 1;

  Line1.Visible := 1;
  Line1.Opacity := 255;
  Line1.Tag := 12;
  Line1.First_Point_X := 5;
  Line1.First_Point_Y := 6;
  Line1.Second_Point_X := 105;
  Line1.Second_Point_Y := 66;
  Line1.Pen_Width := 3;
  Line1.Pen_Color := $07E0;

  CheckBox_Caption := 'Ok';
  SetCheckBox(@CheckBox1, 13, 1, 100);
  SetCheckBox(@CheckBox2, 14, 0, 150);

  Image1.Visible := 1;
  Image1.Opacity := 255;
  Image1.Tag := 15;
  Image1.Left := 30;
  Image1.Top := 40;
  Image1.Width := 2;
  Image1.Height := 1;
  Image1.Picture_Name := @Picture;
  Image1.Picture_Type := _FT800_BITMAP_FORMAT_RGB565;
  Image1.Blend_Color := $FFFF;
  Image1.Source := 2000;
  Image1.RotationAngle := 90;
  Image1.RotationCenterLeft := 1;
  Image1.RotationCenterTop := 0;
  Image1.ScaleX := 2.0;
  Image1.ScaleY := 1.0;

  SetBar(@Bar1, 16, 200, 10, 100, 5);
  SetBar(@Bar2, 17, 230, 50, 50, 50);
  SetBar(@Bar3, 18, 250, 10, 100, 55);
  Bar3.Show_Position := 1;
  Bar3.Show_Percentage := 1;
  Bar3.FontHandle := 28;
  SetBar(@Bar4, 19, 170, 65534, 65535, 0);

  FT800_Screen_BeginUpdateCP();
  DrawEveButton(@Button1);
  DrawLine(@Line1);
  DrawCheckBox(@CheckBox1);
  DrawCheckBox(@CheckBox2);
  DrawImage(@Image1);
  DrawProgressBar(@Bar1);
  DrawProgressBar(@Bar2);
  DrawProgressBar(@Bar3);
  DrawProgressBar(@Bar4);
  FT800_Screen_EndUpdate();
end.
)";

constexpr uint32_t kDlTag = 0x03000000, kDlLineWidth = 0x0E000000, kDlBeginLines = 0x1F000003,
                   kDlBeginRects = 0x1F000009, kDlBeginBitmaps = 0x1F000001, kDlEnd = 0x21000000;

uint32_t FifoVertex(uint32_t x, uint32_t y) {
  return 0x40000000u | (x << 15) | y;
}

long FifoFind(const std::vector<uint32_t>& words, const std::vector<uint32_t>& run) {
  const auto at = std::search(words.begin(), words.end(), run.begin(), run.end());
  return at == words.end() ? -1 : at - words.begin();
}

// What the program put into the FIFO: built and run once for all the cases.
struct TDrawRun {
  std::string Error;
  std::vector<uint32_t> Words;
};

class Ft800DrawRun : public Ft800Fixture {
 protected:
  const TDrawRun& Run() {
    static TDrawRun run = Build();
    return run;
  }
  // The words from the object's tag up to the next tag of another object.
  std::vector<uint32_t> Drawn(uint8_t tag) {
    const std::vector<uint32_t>& words = Run().Words;
    const long from = FifoFind(words, {kDlTag | tag});
    if (from < 0) return {};
    auto to = std::find_if(words.begin() + from + 1, words.end(),
                           [](uint32_t w) { return (w & 0xFF000000) == kDlTag; });
    return {words.begin() + from, to};
  }

 private:
  TDrawRun Build() {
    OpenProject("FT800");
    TQnScreen* home = AddScreen("Home");
    for (const char* kind : {"TDgrEveButton", "TDgrLine", "TDgrCheckBox", "TDgrImage", "TDgrProgressBar"})
      AddWidget(*home, kind, std::string(kind).substr(4) + "1");
    auto generator = Prepared();
    TStringList program;
    program.Add("program DrawRun;");
    for (const std::string_view part : {Types}) program.Add(std::string(part));
    AddTextAlignmentConstants(program, false);
    generator->AddObjTypeConstants(program, TLanguage::_lngPascal, false);
    program.Add(std::string(Globals));
    generator->AddDrawEveButton(program, false);
    generator->AddDrawLine(program, false);
    generator->AddDrawCheckBox(program);
    generator->AddDrawImage(program, false);
    generator->AddDrawProgressBar(program);
    program.Add(std::string(Main));
    TDrawRun run;
    const vel::testing::TScratchFolder folder;
    folder.Write("DrawRun.vrsc", UnitText(program));
    const vel::testing::TTallixRun built = vel::testing::RunTallix(
        {"-P" + std::string("P18F4520"), "-DBG", "-SP" + folder.Path(), "DrawRun.vrsc", "FT800.vlb",
         "FT800_Types.vlb", "FT800_Defs.vlb", "SPI.vlb", "__Lib_String.vlb", "Conversions.vlb"},
        folder.Path());
    if (built.ExitCode != 0 || vel::testing::ReadFileText(folder.Path() + "DrawRun.dbg").empty()) {
      run.Error = built.Output.empty() ? "tallix failed" : built.Output;
      return run;
    }
    vel::testing::TEveModel chip(vel::testing::kFt800Map);
    vel::testing::TSpiModel spi(chip, vel::testing::TBusPin{vel::testing::kLatC, 0});
    vel::testing::TBusPins pins;
    pins.Cs = vel::testing::TBusPin{};
    vel::testing::TDisplayBusRecorder recorder("P18F4520", pins);
    recorder.AddPeripheral(&spi);
    run.Error = recorder.Run(folder.Path() + "DrawRun.dbg", 3'000'000).Error;
    run.Words = chip.CommandWords();
    return run;
  }
};

// The co-processor button with the record's coordinates, its flat option, font and caption.
TEST_F(Ft800DrawRun, EveButtonCommandFromTheRecord) {
  ASSERT_EQ(Run().Error, "");
  const std::vector<uint32_t> drawn = Drawn(11);
  EXPECT_GE(FifoFind(drawn, {0xFFFFFF0D, 20u << 16 | 10, 40u << 16 | 100, 0x0100u << 16 | 27,
                             0x72617453 /* "Star" */, 0x00000074 /* "t" */}),
            0);
}

// The line's two vertices with the pen's width (LINE_WIDTH in sixteenths of half the width).
TEST_F(Ft800DrawRun, LineVerticesWithThePenWidth) {
  ASSERT_EQ(Run().Error, "");
  std::vector<uint32_t> expected = {kDlLineWidth | 3 * 8, kDlBeginLines};
  for (const auto& [x, y] : {std::pair{5u, 6u}, std::pair{105u, 66u}})
    expected.push_back(FifoVertex(x * 16, y * 16));
  expected.push_back(kDlEnd);
  EXPECT_GE(FifoFind(Drawn(12), expected), 0);
}

// A checked box gets the tick's two strokes of pen width Height/8 inside its square; an unchecked
// one none.
TEST_F(Ft800DrawRun, CheckedBoxDrawsTheTick) {
  ASSERT_EQ(Run().Error, "");
  const std::vector<uint32_t> tick = {kDlLineWidth | 5 * 8, kDlBeginLines, FifoVertex(209 * 16, 120 * 16),
                                      FifoVertex(220 * 16, 131 * 16), kDlEnd};
  const std::vector<uint32_t> checked = Drawn(13);
  const long first = FifoFind(checked, tick);
  EXPECT_GE(first, 0);
  EXPECT_GE(FifoFind(checked,
                     {kDlBeginLines, FifoVertex(220 * 16, 131 * 16), FifoVertex(231 * 16, 109 * 16), kDlEnd}),
            first);
  // The square of side Height at the box's left.
  EXPECT_GE(
      FifoFind(checked, {kDlBeginRects, FifoVertex(203 * 16, 103 * 16), FifoVertex(236 * 16, 136 * 16)}), 0);
  const std::vector<uint32_t> unchecked = Drawn(14);
  ASSERT_FALSE(unchecked.empty());
  EXPECT_EQ(FifoFind(unchecked, {kDlBeginLines}), -1);
}

// The picture's bitmap at its graphics-RAM address, rotated by 90 degrees about (1, 0), scaled
// by 2 across, drawn at the object's corner in sixteenths of a pixel; the transform reset after.
TEST_F(Ft800DrawRun, ImageThroughTheBitmapTransform) {
  ASSERT_EQ(Run().Error, "");
  const std::vector<uint32_t> drawn = Drawn(15);
  const long source = FifoFind(drawn, {0x05000000, 0x01000000 | 2000, 0x07000000 | 7u << 19 | 4u << 9 | 1});
  EXPECT_GE(source, 0);
  const long transform =
      FifoFind(drawn, {0xFFFFFF26, 0xFFFFFF27, 16u << 12, 0, 0xFFFFFF28, 2u << 16, 1u << 16, 0xFFFFFF29,
                       16384, 0xFFFFFF27, uint32_t(-(16 << 12)), 0, 0xFFFFFF2A});
  EXPECT_GT(transform, source);
  const long bitmap = FifoFind(drawn, {kDlBeginBitmaps, FifoVertex(30 * 16, 40 * 16), kDlEnd});
  EXPECT_GT(bitmap, transform);
  EXPECT_GE(FifoFind(std::vector<uint32_t>(drawn.begin() + std::max(bitmap, 0L), drawn.end()),
                     {0xFFFFFF26, 0xFFFFFF2A}),
            0);
}

// A position below Min, also far below with 100 times the distance beyond 16 bits, and an empty
// range draw the frame with nothing filled; a position in the range fills its share.
TEST_F(Ft800DrawRun, ProgressBarFillsOnlyItsShare) {
  ASSERT_EQ(Run().Error, "");
  struct TCase {
    uint8_t Tag;
    uint32_t Top;
    bool Filled;
  };
  for (const TCase& c :
       {TCase{16, 200, false}, TCase{17, 230, false}, TCase{18, 250, true}, TCase{19, 170, false}}) {
    SCOPED_TRACE(int(c.Tag));
    const std::vector<uint32_t> drawn = Drawn(c.Tag);
    // The frame: the pen's rounded rectangle over the whole object.
    EXPECT_GE(FifoFind(drawn, {kDlLineWidth | 3 * 16, kDlBeginRects, FifoVertex(12 * 16, (c.Top + 2) * 16),
                               FifoVertex(107 * 16, (c.Top + 17) * 16), kDlEnd}),
              0);
    // Filled: 50 % of the 92 pixels between the insets, from 14 on, outlined by the pen.
    const long fill =
        FifoFind(drawn, {kDlLineWidth | 2 * 8, kDlBeginLines, FifoVertex(15 * 16, (c.Top + 1) * 16),
                         FifoVertex(58 * 16, (c.Top + 1) * 16), kDlEnd});
    EXPECT_EQ(fill >= 0, c.Filled);
    EXPECT_EQ(FifoFind(drawn, {kDlBeginLines}) >= 0, c.Filled);
  }
  // The last one shows its share as text.
  const std::vector<uint32_t> text = Drawn(18);
  const long command = FifoFind(text, {0xFFFFFF0C});
  ASSERT_GE(command, 0);
  EXPECT_EQ(FifoFind(std::vector<uint32_t>(text.begin() + command, text.end()), {0x00253035 /* "50%" */}), 3);
}

}  // namespace
}  // namespace vel::designer::testing
