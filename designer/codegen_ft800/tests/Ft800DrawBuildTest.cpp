// Every draw routine of the every-kind design, static and dynamic, built by tallix with the
// family's units around hand-made records of the types unit's layout, on FT800 and FT812.
#include <string>
#include <vector>

#include "designer/codegen_ft800/Ft800Constants.h"
#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Writes one tallix program per display, builds it, and checks the exit code and the hex file.
// RecordLayouts is the table the record types come from, and AddRecordTypes turns each row into a
// dynamic record and, where the row allows, a static one. The program text grows in a fixed order:
// types, constants, variables, the generated routines, and last a main block that calls the draw
// routines by name. A passing build shows that the fields, types and constants the routines use
// exist and fit together; it says nothing about what is drawn.
struct TRecordLayout {
  std::string Name;    // without the "T"
  std::string Fields;  // "C" stands for the colour type
  bool Events;
  bool HasStatic;
};

// The fields after the owner field, in the order of the types unit.
const std::vector<TRecordLayout>& RecordLayouts() {
  // These shared pieces each end in "; ", so rows can join them without a separator. They stand
  // before the table because its initialiser reads them on the first call.
  static const std::string base = "Order, Visible, Opacity, Tag: byte; ";
  static const std::string bounds = "Left, Top, Width, Height: integer; ";
  static const std::string circle = "Left, Top, Radius: integer; ";
  // FontName is "^code char" in dynamic records too. That text does not contain "^char", so the
  // static rewrite in AddRecordTypes leaves it alone.
  static const std::string font = "FontName: ^code char; Font_Color: C; FontHandle: byte; Source: longint; ";
  // A row's name must give the type the routines use: EveKeys becomes TEveKeys with the pointer
  // TEveKeysPtr. EveSpinner, EveScreenSaver and EveGradient write out their own leading fields
  // instead of using base, because each lacks Visible, Opacity or both. The 14 rows whose last
  // flag is true are the kinds that also get a DrawC routine, so a kind that gains a static form
  // needs its flag changed here.
  static const std::vector<TRecordLayout> layouts = {
      {"Button",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Color, Press_Color, ColorTo, Press_ColorTo: C; Gradient: byte; "
           "Caption: ^char; TextAlign: TTextAlign; " +
           font,
       true, true},
      {"Button_Round",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Caption: ^char; TextAlign: TTextAlign; " +
           font + "Corner_Radius: byte; ",
       true, true},
      {"Label", base + bounds + "Caption: ^char; " + font, true, true},
      {"Image",
       base + bounds +
           "Picture_Name: ^code char; Picture_Type, Picture_Ratio: byte; Blend_Color: C; Source: longint; "
           "RotationAngle, RotationCenterLeft, RotationCenterTop: integer; ScaleX, ScaleY: real; ",
       true, true},
      {"Circle", base + circle + "Pen_Width: byte; Pen_Color, Color, Press_Color: C; ", true, true},
      {"CircleButton",
       base + circle +
           "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Caption: ^char; TextAlign: TTextAlign; " +
           font,
       true, true},
      {"Box",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Color, Press_Color, ColorTo, Press_ColorTo: C; Gradient: byte; ",
       true, true},
      {"Box_Round",
       base + bounds + "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Corner_Radius: byte; ", true,
       true},
      {"Line",
       base + "First_Point_X, First_Point_Y, Second_Point_X, Second_Point_Y: integer; Pen_Width: byte; "
              "Pen_Color: C; ",
       false, true},
      {"CheckBox",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Background_Color, Color, Press_Color: C; Caption: ^char; "
           "TextAlign: TTextAlign; " +
           font + "Corner_Radius, Checked: byte; ",
       true, false},
      {"RadioButton",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Background_Color, Color, Press_Color: C; Caption: ^char; "
           "TextAlign: TTextAlign; " +
           font + "Checked: byte; ",
       true, false},
      {"ProgressBar",
       base + bounds + "Pen_Width: byte; Pen_Color, Background_Color, Color: C; Caption: ^char; " + font +
           "Corner_Radius: byte; Min, Max, Position: word; Show_Position, Show_Percentage, Smooth: byte; ",
       false, false},
      {"EveClock",
       base + circle +
           "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Hour, Min, Sec, Flat, NoBackground, "
           "HandsVisible, "
           "SecsVisible, TicksVisible: byte; ",
       true, false},
      {"EveGauge",
       base + circle +
           "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Major, Minor: byte; Value, Range: word; Flat, "
           "NoBackground, NoPointer, TicksVisible: byte; ",
       true, false},
      {"EveDial",
       base + circle + "Pen_Width: byte; Pen_Color, Color, Press_Color: C; Value: word; Flat: byte; ", true,
       false},
      {"EveKeys",
       base + bounds + "Color, Press_Color, ColorTo, Press_ColorTo: C; Caption: ^char; " + font +
           "Flat, AutoSize: byte; ",
       true, true},
      {"EveProgressBar", base + bounds + "Background_Color, Color: C; Value, Range: word; Flat: byte; ",
       false, false},
      {"EveScrollbar",
       base + bounds + "Background_Color, Color, Press_Color: C; Value, Range, Size: word; Flat: byte; ",
       true, false},
      {"EveToggle",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Background_Color, Color, Press_Color: C; StateOFF_Caption, "
           "StateON_Caption: "
           "^ char; " +
           font + "State: word; Flat: byte; ",
       true, false},
      {"EveSlider",
       base + bounds +
           "Background_Color, Thumb_Color, Color, Press_Color: C; Value, Range: word; Flat: byte; ",
       true, false},
      {"EveSpinner", "Tag: byte; Left, Top: integer; Color: C; Style, Scale: byte; ", false, false},
      {"EveScreenSaver",
       "Order, Opacity, Tag: byte; Width, Height: integer; Picture_Name: ^code char; Picture_Type, "
       "Picture_Ratio: "
       "byte; Blend_Color: C; Source: longint; ",
       false, false},
      {"EveSketch",
       base + bounds +
           "Pen_Width: byte; Pen_Color, Draw_Color, Background_Color: C; Transparent, ColorFormat, Clear: "
           "byte; "
           "Source: longint; ",
       true, false},
      {"EveButton",
       base + bounds + "Color, Press_Color, ColorTo, Press_ColorTo: C; Caption: ^char; " + font +
           "Flat: byte; ",
       true, true},
      {"EveGradient",
       "Order, Visible, Tag: byte; " + bounds +
           "Color, Press_Color, ColorTo, Press_ColorTo: C; Gradient: byte; ",
       true, true},
      {"EveText", base + bounds + "Caption: ^char; TextAlign: TTextAlign; " + font, true, true},
      {"EveNumber",
       base + bounds + "Text_Length: byte; TextAlign: TTextAlign; " + font + "Value: longint; Signed: byte; ",
       true, true},
  };
  return layouts;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not matched again. An empty search text must not be passed, as it would match at each
  // position while the text keeps growing.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The basic types, the event and press-area records, and each record type with its pointer; a
// static record has its captions in program memory and const events.
void AddRecordTypes(TStringList& lines, const std::string& color) {
  // The records added below refer to these names, so they go in first. TQnScreen has EveAnimation
  // as its sole field, which is the one the spinner routine reads.
  lines.Add(
      "type TPointer = dword; type TBytePtr = ^byte; type TTextAlign = byte;\n"
      "type TObjInfo = record Obj: TPointer; Type_, Order, Flags, HitTag: byte; HitX, HitY: integer; end;\n"
      "type TTouchStat = record Pressed, Tag: byte; X, Y: integer; ActObjInfo: TObjInfo; end;\n"
      "type TEvent = record Action: TPointer; Sound: array[4] of byte; end;\n"
      "type TCEvent = record Action: TPointer; Sound: array[4] of byte; end;\n"
      "type TRect = record Left, Top, Width, Height: integer; end;\n"
      "type TQnScreen = record EveAnimation: ^TBytePtr; end;");
  for (const TRecordLayout& layout : RecordLayouts()) {
    for (const bool isStatic : {false, true}) {
      if (isStatic && !layout.HasStatic) continue;
      // The colour type depends on the family, so rows hold the placeholder C. With word as the
      // colour type, "Pen_Color, Color: C;" becomes "Pen_Color, Color: word;".
      std::string fields = ReplacedAll(layout.Fields, ": C;", ": " + color + ";");
      // The event fields must be appended before the static rewrite, which turns their ^TEvent
      // into ^TCEvent.
      if (layout.Events) fields += "Active: byte; OnUp, OnDown, OnClick, OnPress: ^TEvent; ";
      // The match is on the exact text "^char", so a row that has a static form must spell it
      // without a blank after the caret.
      if (isStatic) fields = ReplacedAll(ReplacedAll(fields, "^char", "^code char"), "^TEvent", "^TCEvent");
      const std::string name = (isStatic ? "TC" : "T") + layout.Name;
      // The fields text ends in "; ", so "end;" can follow directly.
      lines.Add("type " + name + " = record OwnerScreenID: word; " + fields + "end;");
      // The draw routines take this pointer type as their parameter, as DrawLine does with
      // TLinePtr.
      lines.Add("type " + name + "Ptr = ^" + name + ";");
    }
  }
}

class Ft800DrawBuild : public Ft800EveryKindFixture {};

TEST_F(Ft800DrawBuild, EveryRoutineOfTheEveryKindDesignBuilds) {
  for (const char* display : {"FT800", "FT812"}) {
    SCOPED_TRACE(display);
    // The second pass starts without the screens of the first, so the design is built anew for
    // FT812.
    Screens.clear();
    OpenProject(display);
    BuildEveryKindDesign();
    auto generator = Prepared(EveryKindHandlers());
    // Must run before AddUsedDrawRoutines, because it sets the screen prefix that the routines are
    // written with.
    generator->GenerateDriver();
    const std::string family = generator->FT8xxName();
    TStringList program;
    program.Add("program DrawBuild;");
    AddRecordTypes(program, generator->ColorTypeName());
    // The routines compare against names such as taCenter and VISTEL_OT_BUTTON, so both sets of
    // constants go in ahead of them.
    AddTextAlignmentConstants(program, false);
    generator->AddObjTypeConstants(program, TLanguage::_lngPascal, false);
    // The pin names carry the family, giving FT800_RST in one pass and FT812_RST in the other.
    // TouchS and CurrentQnScreen are globals the routines read, and drawn takes the spinner's
    // result.
    program.Add("var " + family + "_RST : sbit at LATC.1; " + family + "_CS : sbit at LATC.0;\n" + family +
                "_RST_Direction : sbit at TRISC.1; " + family + "_CS_Direction : sbit at TRISC.0;\n" +
                "TouchS : TTouchStat; CurrentQnScreen : TQnScreen; drawn : byte;");
    TStringList routines;
    generator->AddUsedDrawRoutines(routines);
    std::string calls;
    for (int i = 0; i < routines.Count(); ++i) {
      program.Add(routines[i]);
      // GetEveSketchBmpCfg starts with neither head, so it is compiled but gets no call from the
      // main block; it takes more than a record pointer.
      for (const char* head : {"procedure Draw", "function Draw"})
        if (routines[i].starts_with(head)) {
          // Cuts the name out between "Draw" and the bracket: in "procedure DrawLine(ALine:
          // TLinePtr);" that is 8 characters from position 10, so DrawLine.
          const std::string name =
              routines[i].substr(routines[i].find("Draw"), routines[i].find('(') - routines[i].find("Draw"));
          // The spinner routine is a function, so its result is assigned. The 0 arguments do no
          // harm, because the program is built and never run.
          calls += name == "DrawEveSpinner" ? "  drawn := DrawEveSpinner(0);\n" : "  " + name + "(0);\n";
        }
    }
    program.Add("begin\n" + calls + "end.");
    const vel::testing::TScratchFolder folder;
    folder.Write("DrawBuild.vrsc", UnitText(program));
    // The library names use the same family as the pins and routines, so each display is built
    // against its own units.
    const vel::testing::TTallixRun built = vel::testing::RunTallix(
        {"-PP18F4620", "-DBG", "-SP" + folder.Path(), "DrawBuild.vrsc", family + ".vlb",
         family + "_Types.vlb", family + "_Defs.vlb", "SPI.vlb", "__Lib_String.vlb", "Conversions.vlb"},
        folder.Path());
    EXPECT_EQ(built.ExitCode, 0) << built.Output;
    // A zero exit code is not taken as enough: the hex file must exist and hold something. The
    // file name is appended directly, so Path has to end in a separator.
    EXPECT_FALSE(vel::testing::ReadFileText(folder.Path() + "DrawBuild.hex").empty()) << built.Output;
  }
}

}  // namespace
}  // namespace vel::designer::testing
