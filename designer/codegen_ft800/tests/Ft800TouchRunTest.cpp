// The driver's touch routines of a design with one check box (tag 1) and one button (tag 2),
// built by tallix with the FT800 units around hand-made records of the generated layout and run in
// our simulator beside the controller's model, whose touch panel plays one sample a poll.
#include <array>
#include <memory>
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

using ::vel::testing::TEveModel;

// Each phase is three polls of the stack; after it the program copies its counters to
// Results + 8 * phase.
constexpr int32_t kResults = 0x300, kPhases = 6;
// Then the lookups of a screen of two buttons, their results at Lookups.
constexpr int32_t kLookups = 0x330;

// The records of the check box and the button, as the types unit lays them out for a project
// of dynamic screens on an FT800.
constexpr std::string_view kObjectTypes =
    "type TPointer   = dword;\n"
    "type TBytePtr   = ^byte;\n"
    "type TTextAlign = byte;\n"
    "\n"
    "type TObjInfo = record\n"
    "  Obj:    TPointer;\n"
    "  Type_:  byte;\n"
    "  Order:  byte;\n"
    "  Flags:  byte;\n"
    "\n"
    "  HitTag: byte;\n"
    "  HitX:   integer;\n"
    "  HitY:   integer;\n"
    "end;\n"
    "type TObjInfoPtr = ^TObjInfo;\n"
    "\n"
    "type TTouchStat = record\n"
    "  Pressed: byte;\n"
    "\n"
    "  Tag: byte;\n"
    "  X:   integer;\n"
    "  Y:   integer;\n"
    "\n"
    "  ActObjInfo: TObjInfo;\n"
    "end;\n"
    "\n";

constexpr std::string_view kRecordTypes =
    "type TButton = record\n"
    "  OwnerScreen:  TPointer;\n"
    "  Order:        byte;\n"
    "  Visible:      byte;\n"
    "  Opacity:      byte;\n"
    "  Tag:          byte;\n"
    "  Left:         integer;\n"
    "  Top:          integer;\n"
    "  Width:        integer;\n"
    "  Height:       integer;\n"
    "  Pen_Width:    byte;\n"
    "  Pen_Color:    word;\n"
    "  Color:        word;\n"
    "  Press_Color:  word;\n"
    "  ColorTo:      word;\n"
    "  Press_ColorTo: word;\n"
    "  Gradient:     byte;\n"
    "  Caption:      ^char;\n"
    "  TextAlign:    TTextAlign;\n"
    "  FontName:     ^code char;\n"
    "  Font_Color:   word;\n"
    "  FontHandle:   byte;\n"
    "  Source:       longint;\n"
    "  Active:       byte;\n"
    "  OnUp:         ^TEvent;\n"
    "  OnDown:       ^TEvent;\n"
    "  OnClick:      ^TEvent;\n"
    "  OnPress:      ^TEvent;\n"
    "end; \n"
    "type TButtonPtr = ^TButton;\n"
    "\n"
    "type TCheckBox = record\n"
    "  OwnerScreen:      TPointer;\n"
    "  Order:            byte;\n"
    "  Visible:          byte;\n"
    "  Opacity:          byte;\n"
    "  Tag:              byte;\n"
    "  Left:             integer;\n"
    "  Top:              integer;\n"
    "  Width:            integer;\n"
    "  Height:           integer;\n"
    "  Pen_Width:        byte;\n"
    "  Pen_Color:        word;\n"
    "  Background_Color: word;\n"
    "  Color:            word;\n"
    "  Press_Color:      word;\n"
    "  Caption:          ^char;\n"
    "  TextAlign:        TTextAlign;\n"
    "  FontName:         ^code char;\n"
    "  Font_Color:       word;\n"
    "  FontHandle:       byte;\n"
    "  Source:           longint;\n"
    "  Corner_Radius:    byte;\n"
    "  Checked:          byte;\n"
    "  Active:           byte;\n"
    "  OnUp:             ^TEvent;\n"
    "  OnDown:           ^TEvent;\n"
    "  OnClick:          ^TEvent;\n"
    "  OnPress:          ^TEvent;\n"
    "end; \n"
    "type TCheckBoxPtr = ^TCheckBox;\n"
    "\n";

// The screen Home: the check box at 10, 20 (100 x 30, repainted when pressed), the button at
// 200, 100 (80 x 40, looks the same pressed) with a sound on its release.
constexpr std::string_view kGlobals =
    "var\n"
    "  FT800_RST : sbit at LATC.1;\n"
    "  FT800_CS : sbit at LATC.0;\n"
    "  FT800_RST_Direction : sbit at TRISC.1;\n"
    "  FT800_CS_Direction : sbit at TRISC.0;\n"
    "  Results : array[48] of byte; absolute $300;\n"
    "  Counters : array[8] of byte;\n"
    "  TouchS : TTouchStat;\n"
    "  CurrentScreen : ^TScreen;\n"
    "  Home : TScreen;\n"
    "  CheckBox1 : TCheckBox;\n"
    "  Button1, Button2 : TButton;\n"
    "  Second : TScreen;\n"
    "  Info : TObjInfo;\n"
    "  Lookups : array[10] of byte; absolute $330;\n"
    "  CheckBox1_OnClick, Button1_OnDown, Button1_OnUp, Button1_OnClick : TEvent;\n"
    "  phase, poll, k : byte;\n"
    "\n"
    "const\n"
    "  Home_CheckBoxes : array[1] of TCheckBoxPtr = (@CheckBox1); code;\n"
    "  Home_Buttons : array[1] of TButtonPtr = (@Button1); code;\n"
    "  Second_Buttons : array[2] of TButtonPtr = (@Button1, @Button2); code;\n"
    "\n"
    "procedure CheckBox1Click();\n"
    "begin\n"
    "  Counters[0] := Counters[0] + 1;\n"
    "  Counters[1] := CheckBox1.Checked;\n"
    "end;\n"
    "\n"
    "procedure Button1Down();\n"
    "begin\n"
    "  Counters[3] := Counters[3] + 1;\n"
    "end;\n"
    "\n"
    "procedure Button1Up();\n"
    "begin\n"
    "  Counters[4] := Counters[4] + 1;\n"
    "end;\n"
    "\n"
    "procedure Button1Click();\n"
    "begin\n"
    "  Counters[5] := Counters[5] + 1;\n"
    "end;\n"
    "\n"
    "procedure DrawScreen(aScreen : ^TScreen);\n"
    "begin\n"
    "  Counters[6] := Counters[6] + 1;\n"
    "end;\n";

constexpr std::string_view kMain =
    "begin\n"
    "  SPI1_Init();\n"
    "  FT800_Init();\n"
    "  memset(@Counters, 0, 8);\n"
    "  memset(@TouchS, 0, sizeof(TTouchStat));\n"
    "  memset(@CheckBox1, 0, sizeof(TCheckBox));\n"
    "  memset(@Button1, 0, sizeof(TButton));\n"
    "  memset(@Home, 0, sizeof(TScreen));\n"
    "  CheckBox1_OnClick.Action := @CheckBox1Click;\n"
    "  CheckBox1_OnClick.Sound.SndAct := VISTEL_SNDACT_NONE;\n"
    "  Button1_OnDown.Action := @Button1Down;\n"
    "  Button1_OnDown.Sound.SndAct := VISTEL_SNDACT_NONE;\n"
    "  Button1_OnUp.Action := @Button1Up;\n"
    "  Button1_OnUp.Sound.SndAct := VISTEL_SNDACT_PLAY;\n"
    "  Button1_OnUp.Sound.Effect := _FT800_SOUND_XYLOPHONE;\n"
    "  Button1_OnUp.Sound.Pitch := _FT800_SOUND_PITCH_A5;\n"
    "  Button1_OnUp.Sound.Volume := 255;\n"
    "  Button1_OnClick.Action := @Button1Click;\n"
    "  Button1_OnClick.Sound.SndAct := VISTEL_SNDACT_NONE;\n"
    "  CheckBox1.OwnerScreen := TPointer(@Home);\n"
    "  CheckBox1.Order := 0;\n"
    "  CheckBox1.Visible := 1;\n"
    "  CheckBox1.Tag := 1;\n"
    "  CheckBox1.Left := 10;\n"
    "  CheckBox1.Top := 20;\n"
    "  CheckBox1.Width := 100;\n"
    "  CheckBox1.Height := 30;\n"
    "  CheckBox1.Color := $001F;\n"
    "  CheckBox1.Press_Color := $F800;\n"
    "  CheckBox1.Active := 1;\n"
    "  CheckBox1.OnClick := @CheckBox1_OnClick;\n"
    "  Button1.OwnerScreen := TPointer(@Home);\n"
    "  Button1.Order := 1;\n"
    "  Button1.Visible := 1;\n"
    "  Button1.Tag := 2;\n"
    "  Button1.Left := 200;\n"
    "  Button1.Top := 100;\n"
    "  Button1.Width := 80;\n"
    "  Button1.Height := 40;\n"
    "  Button1.Color := $07E0;\n"
    "  Button1.Press_Color := $07E0;\n"
    "  Button1.Gradient := _FT800_BRUSH_GR_NONE;\n"
    "  Button1.Active := 1;\n"
    "  Button1.OnDown := @Button1_OnDown;\n"
    "  Button1.OnUp := @Button1_OnUp;\n"
    "  Button1.OnClick := @Button1_OnClick;\n"
    "  Home.ObjectsCount := 2;\n"
    "  Home.CheckBoxesCount := 1;\n"
    "  Home.CheckBoxes := @Home_CheckBoxes;\n"
    "  Home.ButtonsCount := 1;\n"
    "  Home.Buttons := @Home_Buttons;\n"
    "  Home.Active := 1;\n"
    "  CurrentScreen := @Home;\n"
    "  for phase := 0 to 5 do\n"
    "  begin\n"
    "    for poll := 1 to 3 do\n"
    "      ProcessVistelStack();\n"
    "    Counters[2] := CheckBox1.Checked;\n"
    "    for k := 0 to 7 do\n"
    "      Results[phase * 8 + k] := Counters[k];\n"
    "  end;\n"
    "  memset(@Lookups, 0, 10);\n"
    "  Button2 := Button1;\n"
    "  Button2.Tag := 3;\n"
    "  Button2.Order := 2;\n"
    "  Button2.Left := 220;\n"
    "  Second := Home;\n"
    "  Second.ButtonsCount := 2;\n"
    "  Second.Buttons := @Second_Buttons;\n"
    "  CurrentScreen := @Second;\n"
    "  Lookups[0] := GetActiveObjectByTag(2, @Info);\n"
    "  if Info.Obj = TPointer(@Button1) then Lookups[1] := 1;\n"
    "  Lookups[2] := GetActiveObjectByTag(3, @Info);\n"
    "  if Info.Obj = TPointer(@Button2) then Lookups[3] := 1;\n"
    "  Lookups[4] := GetActiveObjectByXY(240, 120, @Info);\n"
    "  if Info.Obj = TPointer(@Button2) then Lookups[5] := 1;\n"
    "  Button2.Active := 0;\n"
    "  Lookups[6] := GetActiveObjectByXY(240, 120, @Info);\n"
    "  if Info.Obj = TPointer(@Button1) then Lookups[7] := 1;\n"
    "  Button2.Tag := 2;\n"
    "  Lookups[8] := GetActiveObjectByTag(2, @Info);\n"
    "  Lookups[9] := GetActiveObjectByTag(3, @Info);\n"
    "end.\n";

using TSample = TEveModel::TTouchSample;
constexpr TSample kUp{false, 0, 0, 0};
constexpr TSample OnCheckBox(uint8_t tag) {
  return {true, 30, 30, tag};
}
constexpr TSample OnButton(uint8_t tag) {
  return {true, 240, 120, tag};
}

struct TTouchRun {
  std::string Error;
  std::array<std::array<uint8_t, 8>, kPhases> Counters{};
  std::vector<TEveModel::TWrite> Writes;
  std::array<uint8_t, 10> Lookups{};
};

class Ft800TouchRun : public Ft800Fixture {
 protected:
  // The program's text: the generator's constants, event and press-area types, screen record and
  // touch routines around the hand-made records.
  std::string ProgramText() {
    OpenProject("FT800");
    TQnScreen* home = AddScreen("Home");
    AddWidget(*home, "TDgrCheckBox", "CheckBox1");
    AddWidget(*home, "TDgrButton", "Button1");
    std::unique_ptr<TCodeGeneratorFT800_Pascal> generator = Prepared();
    generator->GenerateDriver();
    TStringList lines;
    lines.Add("program TouchRun;");
    generator->AddObjTypeConstants(lines, TLanguage::_lngPascal, false);
    generator->AddEventTypeConstants(lines, TLanguage::_lngPascal, false);
    generator->AddStackFlagConstants(lines, TLanguage::_lngPascal, false);
    AddSoundActionConstants(lines, false);
    lines.Add(std::string(kObjectTypes));
    generator->AddEventRecordTypes(lines, "integer");
    generator->AddPressAreaTypes(lines, "integer");
    lines.Add(std::string(kRecordTypes));
    lines.Add("type TScreen = record");
    generator->AddScreenRecordFields(lines, generator->UsedObjTypes(), false, false);
    lines.Add("end;");
    lines.Add(std::string(kGlobals));
    generator->AddIsInsideObject(lines);
    generator->AddGetActiveObjectByXY(lines);
    generator->AddGetActiveObjectByTag(lines);
    generator->AddProcessEvent(lines);
    generator->AddOnEvent(lines);
    generator->AddProcessIntrinsicClickEffects(lines);
    generator->AddProcessTPPress(lines);
    generator->AddProcessTPUp(lines);
    generator->AddProcessTPDown(lines);
    generator->AddProcessTPTagChange(lines);
    generator->AddProcessVistelStack(lines);
    lines.Add("");
    lines.Add(std::string(kMain));
    return UnitText(lines);
  }

  // Built once, run once through every phase.
  const TTouchRun& Run() {
    static TTouchRun run;
    static bool ran = false;
    if (ran) return run;
    ran = true;
    const vel::testing::TScratchFolder folder;
    folder.Write("TouchRun.vrsc", ProgramText());
    const vel::testing::TTallixRun built =
        vel::testing::RunTallix({"-PP18F4520", "-DBG", "-SP" + folder.Path(), "TouchRun.vrsc", "FT800.vlb",
                                 "FT800_Types.vlb", "FT800_Defs.vlb", "SPI.vlb", "__Lib_String.vlb"},
                                folder.Path());
    if (built.ExitCode != 0 || vel::testing::ReadFileText(folder.Path() + "TouchRun.dbg").empty()) {
      run.Error = built.Output.empty() ? "tallix failed" : built.Output;
      return run;
    }
    TEveModel chip(vel::testing::kFt800Map);
    // Each phase's three polls.
    chip.TouchSamples = {
        OnCheckBox(1), OnCheckBox(1), kUp,  // a click on the check box
        OnButton(2),   OnCheckBox(1), kUp,  // the button pressed, released over the check box
        OnButton(255), OnButton(255), kUp,  // the default tag: found by the point, a click
        OnButton(0),   OnButton(0),   kUp,  // tag 0: nothing searched
        OnButton(1),   OnButton(1),   kUp,  // tag 1 over the button: the check box, by its tag
        kUp,           kUp,           kUp};
    vel::testing::TSpiModel spi(chip, vel::testing::TBusPin{vel::testing::kLatC, 0});
    vel::testing::TBusPins pins;
    pins.Cs = vel::testing::TBusPin{};
    vel::testing::TDisplayBusRecorder recorder("P18F4520", pins);
    recorder.AddPeripheral(&spi);
    run.Error = recorder.Run(folder.Path() + "TouchRun.dbg", 3'000'000).Error;
    for (int32_t phase = 0; phase < kPhases; ++phase)
      for (int32_t k = 0; k < 8; ++k) run.Counters[phase][k] = recorder.Ram(kResults + 8 * phase + k);
    run.Writes = chip.Writes;
    for (int32_t k = 0; k < 10; ++k) run.Lookups[k] = recorder.Ram(kLookups + k);
    return run;
  }
};

// Counters after each phase: check box clicks, Checked seen by its handler, Checked, button
// downs, ups and clicks, redraws.
TEST_F(Ft800TouchRun, TouchesReachTheirObjects) {
  const TTouchRun& run = Run();
  ASSERT_EQ(run.Error, "");
  struct TPhase {
    const char* What;
    std::array<uint8_t, 7> Counters;
  };
  const TPhase expected[kPhases] = {
      {"tag 1 touched and released: Checked flipped before OnClick, repainted down and up",
       {1, 1, 1, 0, 0, 0, 2}},
      {"tag 2 pressed, released over tag 1: the button's up, no click", {1, 1, 1, 1, 1, 0, 2}},
      {"tag 255 searches by the point: the button's down, up and click", {1, 1, 1, 2, 2, 1, 2}},
      {"tag 0 searches nothing", {1, 1, 1, 2, 2, 1, 2}},
      {"tag 1 over the button: the check box by its tag, repainted, released outside it",
       {1, 1, 1, 2, 2, 1, 4}},
      {"no touch", {1, 1, 1, 2, 2, 1, 4}}};
  for (int32_t phase = 0; phase < kPhases; ++phase)
    for (std::size_t k = 0; k < 7; ++k)
      EXPECT_EQ(run.Counters[phase][k], expected[phase].Counters[k])
          << expected[phase].What << ", counter " << k;
}

// On a screen of two buttons, the second (tag 3) overlapping the first and above it: each found
// by its tag, the upper one by the point, the lower one while the upper is inactive; an inactive
// last object of a tag hides an earlier one of the same tag.
TEST_F(Ft800TouchRun, LookupsWalkTheWholeList) {
  const TTouchRun& run = Run();
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(run.Lookups, (std::array<uint8_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

// The button's up event plays its sound: volume, then effect and pitch, then play.
TEST_F(Ft800TouchRun, UpEventPlaysItsSound) {
  const TTouchRun& run = Run();
  ASSERT_EQ(run.Error, "");
  int plays = 0;
  for (const TEveModel::TWrite& write : run.Writes)
    if (write.Address == 0x102484 && write.Bytes.size() == 2 && write.Bytes[0] == 0x41 &&
        write.Bytes[1] == 0x51)
      ++plays;
  EXPECT_EQ(plays, 2) << "one for each release of the button";
}

}  // namespace
}  // namespace vel::designer::testing
