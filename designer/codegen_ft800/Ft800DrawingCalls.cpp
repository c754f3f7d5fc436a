// The drawing-call emitters of the FT8xx draw routines: shapes, co-processor widgets, button
// captions, and the bitmap, sketch and spinner calls.
#include <string>
#include <string_view>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawText.h"

namespace vel::designer {

namespace {

// A call over three lines: the centre's x, then y and the radius each after `blanks` blanks.
void AddThreeLineCall(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, std::string_view name,
                      std::string_view x, std::string_view y, std::string_view radius, int blanks) {
  // The count is cast to an unsigned size, so it must not be negative: -1 would ask for an
  // enormous string.
  const std::string indent(static_cast<std::size_t>(blanks), ' ');
  // Each of the first two lines ends in a comma and a blank, so the three lines read as one call.
  // The arguments are Pascal expressions copied as they stand.
  generator.AddLine(&lines, JoinText({generator.FT8xxName(), name, "(", x, ", "}));
  generator.AddLine(&lines, JoinText({indent, y, ", "}));
  // Only this last line closes the bracket and ends the statement. The terminator is asked of the
  // generator at this moment, so a caller that changes it must do so before the call.
  generator.AddLine(&lines, JoinText({indent, radius, ")", generator.StatementTerminator()}));
}

// Left+Width-1 and Top+Height-1 of the record `a`.
std::string ShapeRightOf(std::string_view a) {
  // The -1 makes the result the last column inside the shape: Left 10 and Width 5 cover columns 10
  // to 14, and the expression gives 14. A Width of 0 gives Left-1. The sum is left to the
  // generated program, so it follows the record's values at run time.
  return JoinText({a, "^.Left+", a, "^.Width-1"});
}
// The same inclusive rule downwards: Top 20 and Height 8 give row 27.
std::string ShapeBottomOf(std::string_view a) {
  return JoinText({a, "^.Top+", a, "^.Height-1"});
}

}  // namespace

// Takes two opposite corners, not a size; AddObjectBoxShape turns Width and Height into the right
// and bottom edge first. The terminator is the member's current value, which AddObjectCaption
// empties for calls that stand before an "else".
void TCodeGeneratorFT800_Pascal::AddScreenBox(TStringList& lines, std::string_view left, std::string_view top,
                                              std::string_view right, std::string_view bottom) {
  AddLine(&lines,
          LibraryCallLine(FT8xxName(), "_Screen_Box", {left, top, right, bottom}, FStatementTerminator));
}

// The corners come first and the corner radius last, the same argument order as in
// AddScreenBoxRound.
void TCodeGeneratorFT800_Pascal::AddScreenRectangleRound(TStringList& lines, std::string_view left,
                                                         std::string_view top, std::string_view right,
                                                         std::string_view bottom, std::string_view radius) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_RectangleRound", {left, top, right, bottom, radius},
                                  FStatementTerminator));
}

// Reached from AddObjectBoxShape for the rounded types, with inclusive right and bottom edges.
void TCodeGeneratorFT800_Pascal::AddScreenBoxRound(TStringList& lines, std::string_view left,
                                                   std::string_view top, std::string_view right,
                                                   std::string_view bottom, std::string_view radius) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_BoxRound", {left, top, right, bottom, radius},
                                  FStatementTerminator));
}

// The suffix is glued to the name before the bracket: "_Const" gives "_Screen_ButtonCP_Const(", an
// empty one the plain call. Unlike the box calls, this one takes a width and a height, so no -1
// belongs in the arguments.
void TCodeGeneratorFT800_Pascal::AddScreenButtonCP(TStringList& lines, std::string_view suffix,
                                                   std::string_view left, std::string_view top,
                                                   std::string_view width, std::string_view height,
                                                   std::string_view text) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Screen_ButtonCP", suffix}),
                                  {left, top, width, height, text}, FStatementTerminator));
}

// The text goes out as an expression and gets no quotes here; a literal caption would have to
// arrive already quoted.
void TCodeGeneratorFT800_Pascal::AddScreenTextCP(TStringList& lines, std::string_view suffix,
                                                 std::string_view left, std::string_view top,
                                                 std::string_view text) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Screen_TextCP", suffix}), {left, top, text},
                                  FStatementTerminator));
}

// There is no suffix parameter, because the last argument is a number and not a string with a
// const variant.
void TCodeGeneratorFT800_Pascal::AddScreenNumberCP(TStringList& lines, std::string_view left,
                                                   std::string_view top, std::string_view value) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_NumberCP", {left, top, value}, FStatementTerminator));
}

// Takes the size and not the far corner, so the record's Width and Height can be passed unchanged.
void TCodeGeneratorFT800_Pascal::AddScreenGradientCP(TStringList& lines, std::string_view left,
                                                     std::string_view top, std::string_view width,
                                                     std::string_view height) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_GradientCP", {left, top, width, height},
                                  FStatementTerminator));
}

// Same argument order and suffix rule as AddScreenButtonCP; the text is the caption field when the
// call comes from AddObjectKeysCP.
void TCodeGeneratorFT800_Pascal::AddScreenKeysCP(TStringList& lines, std::string_view suffix,
                                                 std::string_view left, std::string_view top,
                                                 std::string_view width, std::string_view height,
                                                 std::string_view text) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Screen_KeysCP", suffix}),
                                  {left, top, width, height, text}, FStatementTerminator));
}

// Only the place and the size are arguments; the bar's value is no part of this call.
void TCodeGeneratorFT800_Pascal::AddScreenProgressBarCP(TStringList& lines, std::string_view left,
                                                        std::string_view top, std::string_view width,
                                                        std::string_view height) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_ProgressBarCP", {left, top, width, height},
                                  FStatementTerminator));
}

// As with the progress bar, position and range are no part of the call, which carries only the
// outline.
void TCodeGeneratorFT800_Pascal::AddScreenScrollBarCP(TStringList& lines, std::string_view left,
                                                      std::string_view top, std::string_view width,
                                                      std::string_view height) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_ScrollBarCP", {left, top, width, height},
                                  FStatementTerminator));
}

// Shares the left, top, width, height order with the bar calls, so an exchange of two arguments
// would still give a well-formed line.
void TCodeGeneratorFT800_Pascal::AddScreenSliderCP(TStringList& lines, std::string_view left,
                                                   std::string_view top, std::string_view width,
                                                   std::string_view height) {
  AddLine(&lines,
          LibraryCallLine(FT8xxName(), "_Screen_SliderCP", {left, top, width, height}, FStatementTerminator));
}

// The call has a width but no height. The state stands before the two captions, and the text for
// "off" comes before the one for "on".
void TCodeGeneratorFT800_Pascal::AddScreenToggleCP(TStringList& lines, std::string_view left,
                                                   std::string_view top, std::string_view width,
                                                   std::string_view state, std::string_view offText,
                                                   std::string_view onText) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_ToggleCP", {left, top, width, state, offText, onText},
                                  FStatementTerminator));
}

// Takes two end points in either order; nothing here sorts them or turns them into a box.
void TCodeGeneratorFT800_Pascal::AddScreenLine(TStringList& lines, std::string_view x1, std::string_view y1,
                                               std::string_view x2, std::string_view y2) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_Line", {x1, y1, x2, y2}, FStatementTerminator));
}

// Serves both the plain text objects through AddObjectTextPos and the button captions through
// AddObjectCaption, which relies on the terminator being read anew at each call.
void TCodeGeneratorFT800_Pascal::AddScreenTextPos(TStringList& lines, std::string_view suffix,
                                                  std::string_view left, std::string_view top,
                                                  std::string_view text) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Screen_TextPos", suffix}), {left, top, text},
                                  FStatementTerminator));
}

// The indent counts the family name too: "_Screen_ClockCP(" has 16 characters, so 19 blanks put y
// and the radius under x when the family name has three. A family name of another length shifts
// them but leaves the Pascal valid.
void TCodeGeneratorFT800_Pascal::AddScreenClockCP(TStringList& lines, std::string_view x, std::string_view y,
                                                  std::string_view radius) {
  AddThreeLineCall(*this, lines, "_Screen_ClockCP", x, y, radius, 19);
}

// One blank fewer than for the clock, since "_Screen_DialCP(" has 15 characters: 15 + 3 = 18.
void TCodeGeneratorFT800_Pascal::AddScreenDialCP(TStringList& lines, std::string_view x, std::string_view y,
                                                 std::string_view radius) {
  AddThreeLineCall(*this, lines, "_Screen_DialCP", x, y, radius, 18);
}

// "_Screen_GaugeCP(" is as long as the clock's name with its bracket, hence 19 again.
void TCodeGeneratorFT800_Pascal::AddScreenGaugeCP(TStringList& lines, std::string_view x, std::string_view y,
                                                  std::string_view radius) {
  AddThreeLineCall(*this, lines, "_Screen_GaugeCP", x, y, radius, 19);
}

// "_Screen_Circle(" has 15 characters, as the dial's has, hence 18.
void TCodeGeneratorFT800_Pascal::AddScreenCircle(TStringList& lines, std::string_view x, std::string_view y,
                                                 std::string_view radius) {
  AddThreeLineCall(*this, lines, "_Screen_Circle", x, y, radius, 18);
}

// Chooses between the two box calls by type. Every type outside the four rounded ones gets the
// plain box, so the caller must pass only types whose record has Left, Top, Width and Height.
void TCodeGeneratorFT800_Pascal::AddObjectBoxShape(TStringList& lines, std::string_view a, TObjTypes type) {
  using enum TObjTypes;
  // Corner_Radius is referenced for these types alone. A new rounded type has to be added here, or
  // it is drawn with square corners.
  if (type == _otButton_Round || type == _otStaticButton_Round || type == _otBox_Round ||
      type == _otStaticBox_Round)
    AddScreenBoxRound(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), ShapeRightOf(a), ShapeBottomOf(a),
                      FieldOf(a, "Corner_Radius"));
  else
    AddScreenBox(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), ShapeRightOf(a), ShapeBottomOf(a));
}

// The type matters only for the suffix: a static type may call for the const variant, as its
// Caption is then a constant string. The geometry fields are the same in both cases.
void TCodeGeneratorFT800_Pascal::AddObjectButtonCP(TStringList& lines, std::string_view a, TObjTypes type) {
  AddScreenButtonCP(lines, ConstCallSuffix(*this, type), FieldOf(a, "Left"), FieldOf(a, "Top"),
                    FieldOf(a, "Width"), FieldOf(a, "Height"), FieldOf(a, "Caption"));
}

// No width or height is passed on, so the text is placed by Left and Top alone.
void TCodeGeneratorFT800_Pascal::AddObjectTextCP(TStringList& lines, std::string_view a, TObjTypes type) {
  AddScreenTextCP(lines, ConstCallSuffix(*this, type), FieldOf(a, "Left"), FieldOf(a, "Top"),
                  FieldOf(a, "Caption"));
}

// The type is unused: the call has no const variant to choose, and Value is passed where the text
// objects pass Caption.
void TCodeGeneratorFT800_Pascal::AddObjectNumberCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenNumberCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Value"));
}

// Passes the record's rectangle straight through; the type has no influence on the line.
void TCodeGeneratorFT800_Pascal::AddObjectGradientCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenGradientCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Width"),
                      FieldOf(a, "Height"));
}

// The whole row of keys is one object with one Caption, so a single call covers it.
void TCodeGeneratorFT800_Pascal::AddObjectKeysCP(TStringList& lines, std::string_view a, TObjTypes type) {
  AddScreenKeysCP(lines, ConstCallSuffix(*this, type), FieldOf(a, "Left"), FieldOf(a, "Top"),
                  FieldOf(a, "Width"), FieldOf(a, "Height"), FieldOf(a, "Caption"));
}

// The record keeps the top left corner of the square round the clock, while the call wants the
// centre, so Radius is added to both: Left 20, Top 10 and Radius 30 give the centre 50, 40.
void TCodeGeneratorFT800_Pascal::AddObjectClockCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenClockCP(lines, JoinText({a, "^.Left+", a, "^.Radius"}), JoinText({a, "^.Top+", a, "^.Radius"}),
                   FieldOf(a, "Radius"));
}

// Converts corner to centre as AddObjectClockCP does; passing Left and Top unchanged would shift
// the dial up and left by its radius.
void TCodeGeneratorFT800_Pascal::AddObjectDialCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenDialCP(lines, JoinText({a, "^.Left+", a, "^.Radius"}), JoinText({a, "^.Top+", a, "^.Radius"}),
                  FieldOf(a, "Radius"));
}

// Same corner to centre step as for the clock and the dial.
void TCodeGeneratorFT800_Pascal::AddObjectGaugeCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenGaugeCP(lines, JoinText({a, "^.Left+", a, "^.Radius"}), JoinText({a, "^.Top+", a, "^.Radius"}),
                   FieldOf(a, "Radius"));
}

// Size fields go in unchanged, without the -1 that the box shapes need.
void TCodeGeneratorFT800_Pascal::AddObjectProgressBarCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenProgressBarCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Width"),
                         FieldOf(a, "Height"));
}

// Same four fields as the progress bar; only the library routine differs.
void TCodeGeneratorFT800_Pascal::AddObjectScrollBarCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenScrollBarCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Width"),
                       FieldOf(a, "Height"));
}

// Same four fields again, so the record must have Width and Height rather than a Radius.
void TCodeGeneratorFT800_Pascal::AddObjectSliderCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenSliderCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Width"), FieldOf(a, "Height"));
}

// Reads State from the record at run time, so the generated line shows the current position
// without being generated per state.
void TCodeGeneratorFT800_Pascal::AddObjectToggleCP(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenToggleCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), FieldOf(a, "Width"), FieldOf(a, "State"),
                    FieldOf(a, "StateOFF_Caption"), FieldOf(a, "StateON_Caption"));
}

// The circle too is stored by its corner and drawn from its centre: Left 0 and Radius 15 give x
// 15.
void TCodeGeneratorFT800_Pascal::AddObjectCircle(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenCircle(lines, JoinText({a, "^.Left+", a, "^.Radius"}), JoinText({a, "^.Top+", a, "^.Radius"}),
                  FieldOf(a, "Radius"));
}

// A line is stored by its two points and not by Left and Top, so these four fields are its whole
// geometry.
void TCodeGeneratorFT800_Pascal::AddObjectLine(TStringList& lines, std::string_view a, TObjTypes) {
  AddScreenLine(lines, FieldOf(a, "First_Point_X"), FieldOf(a, "First_Point_Y"), FieldOf(a, "Second_Point_X"),
                FieldOf(a, "Second_Point_Y"));
}

// Like AddObjectTextCP but through the "_Screen_TextPos" call, with the same suffix choice.
void TCodeGeneratorFT800_Pascal::AddObjectTextPos(TStringList& lines, std::string_view a, TObjTypes type) {
  AddScreenTextPos(lines, ConstCallSuffix(*this, type), FieldOf(a, "Left"), FieldOf(a, "Top"),
                   FieldOf(a, "Caption"));
}

// Writes the caption code in three steps: set the font, measure the text into textWidth and
// textHeight, then an if chain that places it by TextAlign. The enclosing generated routine must
// declare both variables. The chain is decided in the generated program, so a change of TextAlign
// at run time takes effect.
void TCodeGeneratorFT800_Pascal::AddObjectCaption(TStringList& lines, std::string_view a, TObjTypes type) {
  // One suffix serves both the measuring call and the drawing calls, as both receive the same
  // Caption.
  const std::string suffix = ConstCallSuffix(*this, type);
  // Circular records are addressed through Radius, the others through Width and Height; a wrong
  // answer here would emit fields the record lacks.
  const bool circular = IsCircularObjType(type);
  // Both forms centre the text vertically. With textHeight 16, Top 10 and Height 40 give
  // 10+(40-16)/2 = 22, and a circle with Top 10 and Radius 20 gives 10+20-16/2 = 22.
  const std::string middle = circular ? JoinText({a, "^.Top+", a, "^.Radius-textHeight/2"})
                                      : JoinText({a, "^.Top+(", a, "^.Height-textHeight)/2"});
  // Align may be a view because it points at a literal; Left must own its text, since JoinText
  // returns a temporary.
  struct TPlace {
    std::string_view Align;
    std::string Left;
  };
  // Left edges for the three alignments. With Left 10, Width 100, Pen_Width 1 and textWidth 30
  // they are 12, 45 and 79; the last puts the text on columns 79 to 108 and leaves column 109
  // free. A circle of Radius 50 gives the same three numbers. The order matters, as the loop below
  // treats the first and the last entry differently.
  const TPlace places[] = {
      {"taLeft", circular ? JoinText({a, "^.Left+", a, "^.Pen_Width+1"})
                          : JoinText({a, "^.Left+(", a, "^.Pen_Width)+1"})},
      {"taCenter", circular ? JoinText({a, "^.Left+", a, "^.Radius-textWidth/2"})
                            : JoinText({a, "^.Left+(", a, "^.Width-textWidth)/2"})},
      {"taRight", circular ? JoinText({a, "^.Left+", a, "^.Radius*2-textWidth-1"})
                           : JoinText({a, "^.Left+", a, "^.Width-textWidth-1"})},
  };
  // The font has to be set ahead of the measuring calls, because the text's width and height
  // depend on it.
  AddObjectFont(lines, a, type);
  AddLine(&lines, "");
  // These two assignments carry their own ";", independent of the member terminator, because they
  // always stand as separate statements.
  AddLine(&lines,
          JoinText({"textWidth  := ", FT8xxName(), "_Canvas_TextWidth", suffix, "(", a, "^.Caption);"}));
  AddLine(&lines, JoinText({"textHeight := ", FT8xxName(), "_Canvas_TextHeight();"}));
  for (const TPlace& place : places) {
    // Compares addresses, which works only because the loop variable is a reference to the array
    // element; a copy would never match.
    const bool first = &place == &places[0];
    // The index is tied to an array of three; a further alignment needs this changed too, or the
    // chain ends too early.
    const bool last = &place == &places[2];
    AddLine(&lines, JoinText({first ? "if (" : "else if (", a, "^.TextAlign = ", place.Align, ") then"}));
    // Pascal allows no ";" before "else", so the first two calls go out without one and only the
    // third ends the statement. This also leaves the terminator at ";" after the loop, whatever it
    // was on entry.
    SetStatementTerminator(last ? ";" : "");
    IncIndent();
    AddScreenTextPos(lines, suffix, place.Left, middle, FieldOf(a, "Caption"));
    DecIndent();
  }
}

// From here on the calls end in a fixed ";", so they cannot stand directly before an "else". The
// configuration is passed as given, without the "@" that AddCanvasBitmap adds.
void TCodeGeneratorFT800_Pascal::AddCanvasBmpParamsToCfg(TStringList& lines, std::string_view source,
                                                         std::string_view width, std::string_view height,
                                                         std::string_view format,
                                                         std::string_view configuration) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_BmpParamsToCfg",
                                  {source, width, height, format, configuration}, ";"));
}

// The suffix selects the library variant that matches where the bitmap's name lives.
void TCodeGeneratorFT800_Pascal::AddCanvasBmpGetInfo(TStringList& lines, std::string_view suffix,
                                                     std::string_view name, std::string_view format,
                                                     std::string_view width, std::string_view height) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), JoinText({"_Canvas_BmpGetInfo", suffix}),
                                  {name, format, width, height}, ";"));
}

// The empty family leaves the name without a library prefix. The "@" is added here, so the caller
// passes the bare name of the configuration variable.
void TCodeGeneratorFT800_Pascal::AddGetEveSketchBmpCfgCall(TStringList& lines, std::string_view sketch,
                                                           std::string_view x, std::string_view y,
                                                           std::string_view configuration) {
  AddLine(&lines,
          LibraryCallLine("", "GetEveSketchBmpCfg", {sketch, x, y, JoinText({"@", configuration})}, ";"));
}

// Only the configuration is passed by address; a caller that adds its own "@" would end up with
// two.
void TCodeGeneratorFT800_Pascal::AddCanvasBitmap(TStringList& lines, std::string_view handle,
                                                 std::string_view configuration, std::string_view blendColor,
                                                 std::string_view opacity) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_Bitmap",
                                  {handle, JoinText({"@", configuration}), blendColor, opacity}, ";"));
}

// Takes a position and a size, both as Pascal expressions.
void TCodeGeneratorFT800_Pascal::AddScreenSketchCP(TStringList& lines, std::string_view x, std::string_view y,
                                                   std::string_view width, std::string_view height) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_SketchCP", {x, y, width, height}, ";"));
}

// Carries only style and scale; the spinner's position goes into AddScreenSpinnerCP's call.
void TCodeGeneratorFT800_Pascal::AddCanvasSpinner(TStringList& lines, std::string_view style,
                                                  std::string_view scale) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Canvas_CPGraphics_Spinner", {style, scale}, ";"));
}

// The counterpart of AddCanvasSpinner: position only, no style or scale.
void TCodeGeneratorFT800_Pascal::AddScreenSpinnerCP(TStringList& lines, std::string_view left,
                                                    std::string_view top) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_SpinnerCP", {left, top}, ";"));
}

// Only the position goes in; handle, configuration, blend colour and opacity are arguments of
// AddCanvasBitmap's call.
void TCodeGeneratorFT800_Pascal::AddScreenBitmap(TStringList& lines, std::string_view left,
                                                 std::string_view top) {
  AddLine(&lines, LibraryCallLine(FT8xxName(), "_Screen_Bitmap", {left, top}, ";"));
}

}  // namespace vel::designer
