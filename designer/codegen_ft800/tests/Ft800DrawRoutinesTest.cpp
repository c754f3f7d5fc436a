// The FT8xx draw routines: canvas state, drawing calls and the routine of every used kind, as
// text; the every-kind design's routines equal their reviewed texts on FT800 and FT812.
#include <algorithm>
#include <string>
#include <vector>

#include "designer/codegen_ft800/tests/Ft800EveryKind.h"
#include "tests/support/TallixRun.h"

namespace vel::designer::testing {
namespace {

// Checks the text of the draw routines that the Pascal generator emits: which ones appear for a
// design, in what order, and with which exact lines. Most tests open a project, fill its screens
// and call DrawRoutines, then cut out one routine by its head or look for single lines. Others
// call single emitters on a generator from Prepared and compare what those add to a list. Screens
// outlives a second OpenProject within a test, so tests that loop over displays either clear it or
// reuse it. The last test compares the whole output with stored files, so a changed blank there is
// a failure.
std::vector<std::string> DrawListLines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Compares whole lines, so the indentation and trailing blanks of the expected text count.
bool DrawHasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The routine whose head line starts with `head`, from its head to its last "end;".
std::vector<std::string> DrawRoutineLines(const std::vector<std::string>& lines, const std::string& head) {
  // The first match wins, so callers include the bracket in the head: "procedure DrawButton" alone
  // would also fit DrawButtonRound.
  const auto from =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
  // An unknown head gives an empty list, which the callers' size checks or comparisons then
  // report.
  if (from == lines.end()) return {};
  // Nested blocks close with an indented "end;", so the first one without indentation is the
  // routine's own.
  const auto to = std::find(from, lines.end(), "end;");
  // The closing line is included. Without one, the result runs to the end of the list.
  return {from, to == lines.end() ? to : to + 1};
}

// Each routine's head, from the lines that follow an empty line.
std::vector<std::string> DrawRoutineHeads(const std::vector<std::string>& lines) {
  std::vector<std::string> heads;
  // Starts at 1 because it looks at the line before. No head is lost, since the output opens with
  // an empty line and the first head is at index 1. A head keeps its keyword and loses its
  // parameters, as in "procedure DrawLine".
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i - 1].empty() && (lines[i].starts_with("procedure ") || lines[i].starts_with("function ")))
      heads.push_back(lines[i].substr(0, lines[i].find('(')));
  return heads;
}

// Runs the generator as far as the draw routines and returns their lines, so the tests can deal
// with plain text.
class Ft800DrawRoutines : public Ft800EveryKindFixture {
 protected:
  // The draw routines of the fixture's screens on the board, the driver's screen prefix set.
  std::vector<std::string> DrawRoutines(std::unique_ptr<TCodeGeneratorFT800_Pascal>& generator) {
    // Each call prepares a new generator, so a change to the screens or the board between two
    // calls shows in the second result.
    generator = Prepared();
    // The driver has to be generated first; the routines name the current screen with the prefix
    // it sets.
    generator->GenerateDriver();
    TStringList lines;
    generator->AddUsedDrawRoutines(lines);
    // Emitters drop the terminator for a call that stands before an else. It must be back at ";"
    // when the last routine is done, or later statements would lose theirs.
    EXPECT_EQ(generator->StatementTerminator(), ";");
    return DrawListLines(lines);
  }
  // For tests that need the text alone; the generator is gone when the call returns.
  std::vector<std::string> DrawRoutines() {
    std::unique_ptr<TCodeGeneratorFT800_Pascal> generator;
    return DrawRoutines(generator);
  }
};

TEST_F(Ft800DrawRoutines, LineRoutineWholeWithItsLevels) {
  OpenProject("FT800");
  AddWidget(*AddScreen("Home"), "TDgrLine", "Line1");
  // The whole output is compared, including the empty line that separates routines and the two
  // blanks per level. An object with Tag 0 gets no tag call, and one that is not Visible draws
  // nothing.
  EXPECT_EQ(DrawRoutines(),
            (std::vector<std::string>{
                "", "procedure DrawLine(ALine: TLinePtr);", "begin", "  if (ALine^.Visible) then", "  begin",
                "    FT800_Canvas_Pen(ALine^.Pen_Width, ALine^.Pen_Color, ALine^.Opacity);", "",
                "    if (ALine^.Tag) then", "      FT800_Canvas_Tag(ALine^.Tag);", "",
                "    FT800_Screen_Line(ALine^.First_Point_X, ALine^.First_Point_Y, ALine^.Second_Point_X, "
                "ALine^.Second_Point_Y);",
                "  end;", "end;"}));
}

// The family name of the board's controller in every call and constant.
TEST_F(Ft800DrawRoutines, FamilyNameOfTheBoard) {
  struct TCase {
    std::string Display, Family;
  };
  // Three of the four displays use the family name of another controller: FT813 goes to FT812,
  // FT811 to FT810 and FT801 to FT800. A generator that used the display's own name would pass for
  // FT812 alone.
  for (const TCase& c :
       {TCase{"FT812", "FT812"}, TCase{"FT813", "FT812"}, TCase{"FT811", "FT810"}, TCase{"FT801", "FT800"}}) {
    SCOPED_TRACE(c.Display);
    // Written before the project opens, so that all four names are in the catalogue by then.
    Hardware.Write(std::string(DisplayCatalogueFile),
                   "<DISPLAY_CONTROLLERS><FT801 /><FT811 /><FT812 /><FT813 /></DISPLAY_CONTROLLERS>");
    OpenProject(c.Display);
    // The screens stay from one pass to the next, so the widgets are added once; adding them again
    // would double the design.
    if (Screens.empty()) {
      TQnScreen* home = AddScreen("Home");
      AddWidget(*home, "TDgrLine", "Line1");
      AddWidget(*home, "TDgrButton", "Button1");
      AddWidget(*home, "TDgrCheckBox", "CheckBox1");
    }
    const std::vector<std::string> lines = DrawRoutines();
    EXPECT_TRUE(DrawHasLine(lines, "      " + c.Family + "_Canvas_Tag(AButton^.Tag);"));
    // A check box's caption without a const suffix.
    EXPECT_TRUE(
        DrawHasLine(lines, "    " + c.Family + "_Screen_TextPos(textLeft, textTop, ACheckBox^.Caption);"));
    EXPECT_TRUE(DrawHasLine(
        lines, "    " + c.Family + "_Canvas_Pen(ALine^.Pen_Width, ALine^.Pen_Color, ALine^.Opacity);"));
    // Any mention of a controller must be the family's. The five characters from the first FT8 in
    // a line are compared, so both FT812_Canvas_Pen and _FT812_BRUSH_STYLE_SOLID are covered.
    for (const std::string& line : lines)
      if (const std::size_t at = line.find("FT8"); at != std::string::npos) {
        EXPECT_EQ(line.substr(at, 5), c.Family) << line;
      }
    // The loop above would pass even if no constant appeared at all, so one is looked for by name,
    // with the underscore that constants carry in front.
    const std::string solid = "_" + c.Family + "_BRUSH_STYLE_SOLID";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(solid) != std::string::npos; }));
  }
}

// Static and dynamic objects both get the pressed-state test, each with its own names.
TEST_F(Ft800DrawRoutines, PressedStateTestOfDynamicAndStaticButtons) {
  OpenProject("FT800");
  TQnScreen* main = AddScreen("Main", true);
  AddWidget(*main, "TDgrButton", "Button1");
  // The last argument makes Button2 static, so one design yields both DrawButton and DrawCButton.
  AddWidget(*main, "TDgrButton", "Button2", true);
  const std::vector<std::string> lines = DrawRoutines();
  const std::vector<std::string> dynamic = DrawRoutineLines(lines, "procedure DrawButton(");
  const std::vector<std::string> fixed = DrawRoutineLines(lines, "procedure DrawCButton(");
  ASSERT_GT(dynamic.size(), 5u);
  ASSERT_GT(fixed.size(), 5u);
  // Both the kind and the address must match the touched object before the press colours are used.
  // The cast names the routine's own pointer type, so the static routine needs its own constant
  // and its own cast.
  EXPECT_EQ(dynamic[6],
            "    if ((VISTEL_OT_BUTTON = TouchS.ActObjInfo.Type_) and (AButton = "
            "TButtonPtr(TouchS.ActObjInfo.Obj))) "
            "then");
  EXPECT_EQ(fixed[6],
            "    if ((VISTEL_OT_CBUTTON = TouchS.ActObjInfo.Type_) and (ACButton = "
            "TCButtonPtr(TouchS.ActObjInfo.Obj))) then");
  // The gradient-capable brush, its calls without terminator where an else follows.
  EXPECT_EQ(
      std::vector<std::string>(dynamic.begin() + 7, dynamic.begin() + 21),
      (std::vector<std::string>{
          "    begin", "      if (AButton^.Gradient <> _FT800_BRUSH_GR_NONE) then",
          "        FT800_Canvas_BrushGradient(_FT800_BRUSH_STYLE_SOLID, AButton^.Gradient, "
          "AButton^.Press_Color, AButton^.Press_ColorTo, AButton^.Opacity)",
          "      else",
          "        FT800_Canvas_BrushSingleColor(_FT800_BRUSH_STYLE_SOLID, AButton^.Press_Color, "
          "AButton^.Opacity);",
          "    end", "    else ", "    begin", "      if (AButton^.Gradient <> _FT800_BRUSH_GR_NONE) then",
          "        FT800_Canvas_BrushGradient(_FT800_BRUSH_STYLE_SOLID, AButton^.Gradient, AButton^.Color, "
          "AButton^.ColorTo, AButton^.Opacity)",
          "      else ",
          "        FT800_Canvas_BrushSingleColor(_FT800_BRUSH_STYLE_SOLID, AButton^.Color, "
          "AButton^.Opacity);",
          "    end;", ""}));
}

TEST_F(Ft800DrawRoutines, CircularCallsOnThreeLines) {
  OpenProject("FT800");
  auto generator = Prepared();
  TStringList lines;
  // Left and Top are the corner of the square around the circle, so the centre is found by adding
  // the radius: Left 10 with Radius 20 gives 30.
  generator->AddObjectClockCP(lines, "AEveClock", TObjTypes::_otEveClock);
  generator->AddObjectDialCP(lines, "AEveDial", TObjTypes::_otEveDial);
  // One level adds two blanks to each of the three lines of the circle call, the continuation
  // lines included.
  generator->SetIndent(1);
  generator->AddObjectCircle(lines, "ACircle", TObjTypes::_otCircle);
  // A continuation line is padded two columns short of the first argument. "FT800_Screen_ClockCP("
  // has 21 characters and gets 19 blanks; the dial and circle heads have 20 and get 18.
  const std::string b19(19, ' '), b18(18, ' ');
  EXPECT_EQ(
      DrawListLines(lines),
      (std::vector<std::string>{
          "FT800_Screen_ClockCP(AEveClock^.Left+AEveClock^.Radius, ",
          b19 + "AEveClock^.Top+AEveClock^.Radius, ", b19 + "AEveClock^.Radius);",
          "FT800_Screen_DialCP(AEveDial^.Left+AEveDial^.Radius, ", b18 + "AEveDial^.Top+AEveDial^.Radius, ",
          b18 + "AEveDial^.Radius);", "  FT800_Screen_Circle(ACircle^.Left+ACircle^.Radius, ",
          "  " + b18 + "ACircle^.Top+ACircle^.Radius, ", "  " + b18 + "ACircle^.Radius);"}));
}

// Shapes never carry the const suffix; the caption calls of a static object do.
TEST_F(Ft800DrawRoutines, StaticRoundedButtonCaption) {
  OpenProject("FT800");
  TQnScreen* main = AddScreen("Main", true);
  // One static and one dynamic widget, so the const and the plain caption calls can both be seen
  // in one output.
  AddWidget(*main, "TDgrButtonRound", "ButtonRound1", true);
  AddWidget(*main, "TDgrCircleButton", "CircleButton1");
  const std::vector<std::string> lines = DrawRoutines();
  const std::vector<std::string> routine = DrawRoutineLines(lines, "procedure DrawCButtonRound(");
  const std::string a = "ACButtonRound";
  // The right and bottom edges are inclusive, hence the -1: Left 10 with Width 100 ends at 109.
  EXPECT_TRUE(DrawHasLine(routine, "    FT800_Screen_BoxRound(" + a + "^.Left, " + a + "^.Top, " + a +
                                       "^.Left+" + a + "^.Width-1, " + a + "^.Top+" + a + "^.Height-1, " + a +
                                       "^.Corner_Radius);"));
  // A line of exactly four blanks separates the shape from the caption. If it is missing, the cut
  // is empty and the comparison fails.
  const std::vector<std::string> caption(std::find(routine.begin(), routine.end(), "    "), routine.end());
  // The chain is one statement, so only its last call ends in ";". With Width 100, Pen_Width 1 and
  // a text 40 wide, the text starts 2, 30 or 59 from Left for left, centre and right. TextHeight
  // has no const form here because it is not passed the caption.
  EXPECT_EQ(caption,
            (std::vector<std::string>{
                "    ", "    textWidth  := FT800_Canvas_TextWidth_Const(" + a + "^.Caption);",
                "    textHeight := FT800_Canvas_TextHeight();", "    if (" + a + "^.TextAlign = taLeft) then",
                "      FT800_Screen_TextPos_Const(" + a + "^.Left+(" + a + "^.Pen_Width)+1, " + a +
                    "^.Top+(" + a + "^.Height-textHeight)/2, " + a + "^.Caption)",
                "    else if (" + a + "^.TextAlign = taCenter) then",
                "      FT800_Screen_TextPos_Const(" + a + "^.Left+(" + a + "^.Width-textWidth)/2, " + a +
                    "^.Top+(" + a + "^.Height-textHeight)/2, " + a + "^.Caption)",
                "    else if (" + a + "^.TextAlign = taRight) then",
                "      FT800_Screen_TextPos_Const(" + a + "^.Left+" + a + "^.Width-textWidth-1, " + a +
                    "^.Top+(" + a + "^.Height-textHeight)/2, " + a + "^.Caption);",
                "  end;", "end;"}));
  // A dynamic circle button: its circle, the text-size locals, the caption placed on the circle.
  const std::vector<std::string> circle = DrawRoutineLines(lines, "procedure DrawCircleButton(");
  // Stops the test before the lines are read by index if the routine was not found.
  ASSERT_GT(circle.size(), 3u);
  // The caption is measured before it is placed, so the routine declares locals for both sizes
  // between its head and its begin.
  EXPECT_EQ(circle[1], "var textWidth:  integer;");
  EXPECT_EQ(circle[2], "var textHeight: integer;");
  EXPECT_TRUE(DrawHasLine(circle, "    FT800_Screen_Circle(ACircleButton^.Left+ACircleButton^.Radius, "));
  // The width of the circle is twice its radius. With Left 10, Radius 30 and a text 40 wide, the
  // right-aligned text starts at 10+60-40-1, which is 29. Vertically, half the text height is
  // taken off the centre line.
  EXPECT_TRUE(
      DrawHasLine(circle,
                  "      FT800_Screen_TextPos(ACircleButton^.Left+ACircleButton^.Radius*2-textWidth-1, "
                  "ACircleButton^.Top+ACircleButton^.Radius-textHeight/2, ACircleButton^.Caption);"));
}

// The keys brush carries no test; the keys' drawing options do, with the touched tag. A number
// gets its alignment chain, the sign and its length.
TEST_F(Ft800DrawRoutines, DrawingOptionsByKind) {
  OpenProject("FT800");
  auto generator = Prepared();
  TStringList keys, number, clock;
  // Brush and options go into the same list, so the comparison also fixes where one ends and the
  // other begins.
  generator->AddEveGradientBrush(keys, "AEveKeys", TObjTypes::_otEveKeys);
  generator->AddObjectDrawingOptions(keys, "AEveKeys", TObjTypes::_otEveKeys);
  generator->AddObjectDrawingOptions(number, "AEveNumber", TObjTypes::_otEveNumber);
  generator->AddObjectDrawingOptions(clock, "AEveClock", TObjTypes::_otEveClock);
  // The options start at 0 and are gathered with or, then handed over in one call at the end. For
  // keys the touch adds the touched tag itself instead of a flag, since the tag tells which key of
  // the row is down.
  EXPECT_EQ(
      DrawListLines(keys),
      (std::vector<std::string>{
          "FT800_Canvas_Brush(_FT800_BRUSH_STYLE_SOLID, _FT800_BRUSH_GR_BOTTOM_TO_TOP, AEveKeys^.Color, "
          "AEveKeys^.ColorTo, AEveKeys^.Press_Color, AEveKeys^.Opacity);",
          "drawOptions := 0;", "if (AEveKeys^.Flat) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_FLAT;",
          "if ((VISTEL_OT_EVEKEYS = TouchS.ActObjInfo.Type_) and (AEveKeys = "
          "TEveKeysPtr(TouchS.ActObjInfo.Obj))) then",
          "  drawOptions := drawOptions or TouchS.Tag;", "if (AEveKeys^.AutoSize) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_CENTER;",
          "FT800_Canvas_CPGraphics_DrawingOptions(drawOptions);"}));
  // The else chain lets at most one alignment bit through, and an alignment without a branch, such
  // as taLeft, adds none. Text_Length is or-ed into the same value as the flags, so it must not
  // reach into their bits.
  EXPECT_EQ(DrawListLines(number),
            (std::vector<std::string>{"drawOptions := 0;", "if (AEveNumber^.TextAlign = taCenter) then",
                                      "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_CENTER",
                                      "else if (AEveNumber^.TextAlign = taCenterX) then",
                                      "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_CENTERX",
                                      "else if (AEveNumber^.TextAlign = taCenterY) then",
                                      "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_CENTERY",
                                      "else if (AEveNumber^.TextAlign = taRightX) then",
                                      "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_RIGHTX;",
                                      "if (AEveNumber^.Signed) then",
                                      "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_SIGNED;",
                                      "drawOptions := drawOptions or AEveNumber^.Text_Length;",
                                      "FT800_Canvas_CPGraphics_DrawingOptions(drawOptions);"}));
  // The visibility fields work in reverse: the library's bits switch parts off, so a bit is set
  // when the field is 0. A clock with ticks, hands and seconds all visible gets none of the three.
  EXPECT_EQ(
      DrawListLines(clock),
      (std::vector<std::string>{
          "drawOptions := 0;", "if (AEveClock^.Flat) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_FLAT;", "if (AEveClock^.NoBackground) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_NOBACK;",
          "if (AEveClock^.TicksVisible = 0) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_NOTICKS;",
          "if (AEveClock^.HandsVisible = 0) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_NOPTR;", "if (AEveClock^.SecsVisible = 0) then",
          "  drawOptions := drawOptions or _FT800_CP_DRAW_OPT_NOSECS;",
          "FT800_Canvas_CPGraphics_DrawingOptions(drawOptions);"}));
}

// With the resources in a binary file the library's Ext calls read them; nothing else changes.
TEST_F(Ft800DrawRoutines, BinaryResourcesSelectTheExtCalls) {
  OpenProject("FT800");
  TQnScreen* home = AddScreen("Home");
  AddWidget(*home, "TDgrImage", "Image1");
  AddWidget(*home, "TDgrEveScreenSaver", "EveScreenSaver1");
  AddWidget(*home, "TDgrLabel", "Label1");
  // Both texts come from the same screens, so a difference between them can come only from the
  // setting changed in between.
  const std::vector<std::string> inCode = DrawRoutines();
  Project->Board().ExtMem.ResourcesInCode = false;
  const std::vector<std::string> inFile = DrawRoutines();
  // The lines are compared by index below, which makes sense only when both texts have the same
  // length.
  ASSERT_EQ(inCode.size(), inFile.size());
  std::vector<std::pair<std::string, std::string>> changed;
  for (std::size_t i = 0; i < inCode.size(); ++i)
    if (inCode[i] != inFile[i]) changed.emplace_back(inCode[i], inFile[i]);
  // The pairs follow the order of the routines in the output, label then image then screen saver,
  // and not the order in which the widgets were added.
  EXPECT_EQ(
      changed,
      (std::vector<std::pair<std::string, std::string>>{
          {"      FT800_Canvas_Font(ALabel^.FontHandle, ALabel^.FontName, ALabel^.Source, "
           "ALabel^.Font_Color, "
           "ALabel^.Opacity);",
           "      FT800_Canvas_FontExt(ALabel^.FontHandle, ALabel^.FontName, ALabel^.Source, "
           "ALabel^.Font_Color, "
           "ALabel^.Opacity);"},
          {"      FT800_Canvas_BmpGetInfo(AImage^.Picture_Name, @format, @width, @height);",
           "      FT800_Canvas_BmpGetInfoExt(AImage^.Picture_Name, @format, @width, @height);"},
          {"      FT800_Canvas_BitmapFullSize(0, AEveScreenSaver^.Picture_Name, AEveScreenSaver^.Source, "
           "AEveScreenSaver^.Blend_Color, AEveScreenSaver^.Opacity);",
           "      FT800_Canvas_BitmapFullSizeExt(0, AEveScreenSaver^.Picture_Name, AEveScreenSaver^.Source, "
           "AEveScreenSaver^.Blend_Color, AEveScreenSaver^.Opacity);"}}));
}

// The spinner, a function, draws only while it is the current screen's animation, reached on
// dynamic screens through the screen pointer.
TEST_F(Ft800DrawRoutines, SpinnerRoutineOnDynamicScreens) {
  OpenProject("FT812");
  AddWidget(*AddScreen("Home"), "TDgrEveSpinner", "EveSpinner1");
  // EveAnimation points to the pointer of the object being animated, so it takes one more
  // dereference before it can be compared with the spinner's address. The result is 1 when the
  // spinner was drawn and 0 when not. The opacity is a fixed 255 because the spinner's record has
  // no such field.
  EXPECT_EQ(DrawRoutines(),
            (std::vector<std::string>{
                "", "function DrawEveSpinner(AEveSpinner: TEveSpinnerPtr) : byte;",
                "var animationPtr : ^TBytePtr;", "begin", "  animationPtr := CurrentScreen^.EveAnimation;",
                "  if(animationPtr^ = TBytePtr(AEveSpinner)) then", "  begin",
                "    if (AEveSpinner^.Tag) then", "      FT812_Canvas_Tag(AEveSpinner^.Tag);", "",
                "    FT812_Canvas_BrushSingleColor(_FT812_BRUSH_STYLE_SOLID, AEveSpinner^.Color, 255);",
                "    FT812_Canvas_CPGraphics_Spinner(AEveSpinner^.Style, AEveSpinner^.Scale);",
                "    FT812_Screen_SpinnerCP(AEveSpinner^.Left, AEveSpinner^.Top);", "    Result := 1;",
                "  end", "  else", "    Result := 0;", "end;"}));
}

// The bitmap and spinner calls end in ");" whatever the terminator holds; the others take it.
TEST_F(Ft800DrawRoutines, CallEmittersAndTheTerminator) {
  OpenProject("FT812");
  auto generator = Prepared();
  // Emptied so that the two groups can be told apart: with ";" in place, all lines would end
  // alike.
  generator->SetStatementTerminator("");
  TStringList lines;
  // The eight calls from here to AddScreenBitmap keep their ";". The four after them follow the
  // terminator and give five lines, because AddCanvasMajorMinor writes two.
  generator->AddCanvasBmpParamsToCfg(lines, "S^.Source", "w", "h", "S^.ColorFormat", "bmpCfg");
  // The suffix argument is joined to the routine's name, so Ext gives FT812_Canvas_BmpGetInfoExt.
  generator->AddCanvasBmpGetInfo(lines, "Ext", "P", "@f", "@w", "@h");
  // The emitter puts the @ before the configuration itself, as AddCanvasBitmap does, while the two
  // position arguments must arrive with theirs.
  generator->AddGetEveSketchBmpCfgCall(lines, "AEveSketch", "@sketchBmpX", "@sketchBmpY", "bmpCfg");
  generator->AddCanvasBitmap(lines, "0", "bmpCfg", "B", "O");
  generator->AddScreenSketchCP(lines, "x", "y", "bmpCfg.Size.Width", "bmpCfg.Size.Height");
  generator->AddCanvasSpinner(lines, "S", "C");
  generator->AddScreenSpinnerCP(lines, "L", "T");
  generator->AddScreenBitmap(lines, "L", "T");
  generator->AddCanvasTime(lines, "h", "m", "s", "0");
  generator->AddCanvasMajorMinor(lines, "M", "m");
  generator->AddScreenToggleCP(lines, "L", "T", "W", "S", "Off", "On");
  generator->AddCanvasBitmapFullSize(lines, "Ext", "0", "N", "S", "B", "O");
  EXPECT_EQ(
      DrawListLines(lines),
      (std::vector<std::string>{"FT812_Canvas_BmpParamsToCfg(S^.Source, w, h, S^.ColorFormat, bmpCfg);",
                                "FT812_Canvas_BmpGetInfoExt(P, @f, @w, @h);",
                                "GetEveSketchBmpCfg(AEveSketch, @sketchBmpX, @sketchBmpY, @bmpCfg);",
                                "FT812_Canvas_Bitmap(0, @bmpCfg, B, O);",
                                "FT812_Screen_SketchCP(x, y, bmpCfg.Size.Width, bmpCfg.Size.Height);",
                                "FT812_Canvas_CPGraphics_Spinner(S, C);", "FT812_Screen_SpinnerCP(L, T);",
                                "FT812_Screen_Bitmap(L, T);", "FT812_Canvas_CPGraphics_Time(h, m, s, 0)",
                                "FT812_Canvas_CPGraphics_Major(M)", "FT812_Canvas_CPGraphics_Minor(m)",
                                "FT812_Screen_ToggleCP(L, T, W, S, Off, On)",
                                "FT812_Canvas_BitmapFullSizeExt(0, N, S, B, O)"}));
}

// Rows of the driver's table in their order, the dynamic routine before the const one, the
// toggle, slider and spinner routines only when used.
TEST_F(Ft800DrawRoutines, RoutinesInTheDriversOrder) {
  OpenProject("FT800");
  BuildEveryKindDesign();
  // GetEveSketchBmpCfg has to stand before DrawEveSketch, the routine that uses it. A new kind
  // needs its head added here at its place in the order.
  EXPECT_EQ(DrawRoutineHeads(DrawRoutines()),
            (std::vector<std::string>{
                "procedure DrawButton",       "procedure DrawCButton",        "procedure DrawButtonRound",
                "procedure DrawCButtonRound", "procedure DrawLabel",          "procedure DrawCLabel",
                "procedure DrawImage",        "procedure DrawCImage",         "procedure DrawCircle",
                "procedure DrawCCircle",      "procedure DrawCircleButton",   "procedure DrawCCircleButton",
                "procedure DrawBox",          "procedure DrawCBox",           "procedure DrawBoxRound",
                "procedure DrawCBoxRound",    "procedure DrawLine",           "procedure DrawCLine",
                "procedure DrawCheckBox",     "procedure DrawRadioButton",    "procedure DrawProgressBar",
                "procedure DrawEveClock",     "procedure DrawEveGauge",       "procedure DrawEveDial",
                "procedure DrawEveToggle",    "procedure DrawEveProgressBar", "procedure DrawEveSlider",
                "procedure DrawEveScrollBar", "procedure DrawEveKeys",        "procedure DrawCEveKeys",
                "function DrawEveSpinner",    "procedure DrawEveScreenSaver", "procedure GetEveSketchBmpCfg",
                "procedure DrawEveSketch",    "procedure DrawEveButton",      "procedure DrawCEveButton",
                "procedure DrawEveGradient",  "procedure DrawCEveGradient",   "procedure DrawEveText",
                "procedure DrawCEveText",     "procedure DrawEveNumber",      "procedure DrawCEveNumber"}));

  // A design with a single static box must give the const routine alone, without the dynamic
  // DrawBox next to it.
  Screens.clear();
  AddWidget(*AddScreen("Only", true), "TDgrBox", "Box1", true);
  EXPECT_EQ(DrawRoutineHeads(DrawRoutines()), (std::vector<std::string>{"procedure DrawCBox"}));
  // A new generator for the reduced design; the three emitters are called directly to show that
  // each one checks for use itself and adds no line, not even the empty one.
  auto generator = Prepared();
  TStringList none;
  generator->AddDrawEveToggleIfUsed(none);
  generator->AddDrawEveSliderIfUsed(none);
  generator->AddDrawEveSpinnerIfUsed(none);
  EXPECT_EQ(none.Count(), 0);
}

// Over every routine of the every-kind design: one empty line before each, "end;" closing it, no
// ";" before an "else", and the terminator back at ";" after each routine.
TEST_F(Ft800DrawRoutines, EveryRoutineIsWellFormed) {
  for (const char* display : {"FT800", "FT812"}) {
    SCOPED_TRACE(display);
    // Drops the first display's screens; otherwise the design would be added to them for the
    // second.
    Screens.clear();
    OpenProject(display);
    BuildEveryKindDesign();
    const std::vector<std::string> lines = DrawRoutines();
    const std::vector<std::string> heads = DrawRoutineHeads(lines);
    // The number is made up of 27 kinds with a dynamic routine, 14 of them with a const one as
    // well, and the sketch's helper function.
    EXPECT_EQ(heads.size(), 42u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Trimmed because the else lines are indented and some end in a blank. The second test also
      // catches "else if".
      const std::string_view trimmed = TrimmedView(lines[i]);
      if (i > 0 && (trimmed == "else" || trimmed.starts_with("else "))) {
        // In Pascal a ";" before else ends the if statement, so such a routine would not compile.
        EXPECT_FALSE(lines[i - 1].ends_with(";")) << i << ": " << lines[i - 1];
      }
      if (i > 0 && lines[i].empty()) {
        // Empty lines also occur inside routines, as in DrawLine, so only one with a head right
        // after it counts as a separator.
        const bool routineFollows = i + 1 < lines.size() && (lines[i + 1].starts_with("procedure ") ||
                                                             lines[i + 1].starts_with("function "));
        if (routineFollows) {
          EXPECT_EQ(lines[i - 1], "end;") << i;
        }
      }
    }
    // The separator comes before a routine and never after the last one. DrawRoutineHeads depends
    // on this to find the first head.
    EXPECT_EQ(lines.front(), "");
    EXPECT_EQ(lines.back(), "end;");
    // Counts the unindented "end;" lines that have an empty line after them. The last routine has
    // nothing after it, which is why 1 is added: 41 counted lines stand for 42 routines.
    std::size_t routineEnds = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      routineEnds += lines[i] == "end;" && lines[i + 1].empty() ? 1 : 0;
    EXPECT_EQ(routineEnds + 1, heads.size());
  }
}

// The every-kind design's routines equal their reviewed texts.
TEST_F(Ft800DrawRoutines, ReviewedTextOfEveryRoutine) {
  for (const char* display : {"FT800", "FT812"}) {
    SCOPED_TRACE(display);
    Screens.clear();
    OpenProject(display);
    BuildEveryKindDesign();
    std::string text;
    // Each line gets a line break, the last one too, so the stored file must end with exactly one.
    for (const std::string& line : DrawRoutines()) text += line + "\n";
    const std::string name = std::string("DrawRoutines_") + display + ".vrsc";
    // Read from the source tree, one file per display, such as DrawRoutines_FT800.vrsc. The test
    // never writes these files, so an intended change in the routines needs both of them updated.
    const std::string expected = vel::testing::ReadFileText(std::string(VEL_SOURCE_DIR) +
                                                            "/designer/codegen_ft800/tests/expected/" + name);
    // Stops with the file's name when there is nothing to compare with, instead of printing the
    // whole text as a difference.
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(text, expected) << name;
  }
}

}  // namespace
}  // namespace vel::designer::testing
