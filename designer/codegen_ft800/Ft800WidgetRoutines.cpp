// The draw routines with run-time arithmetic of their own: check box, radio button, progress bar
// and image; and the routines of the co-processor animations, screen saver and spinner.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawRoutineFrame.h"
#include "designer/codegen_ft800/Ft800DrawText.h"

namespace vel::designer {

namespace {

// Lines at the given level, in order.
void AddLinesAtLevel(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, int32_t level,
                     std::initializer_list<std::string_view> texts) {
  // The caller's indent is saved and put back, so a body can mix these calls with AddLine and the
  // other emitters without tracking the level that was used here.
  const int32_t previous = generator.IndentLevel();
  generator.SetIndent(level);
  for (std::string_view text : texts) generator.AddLine(&lines, text);
  generator.SetIndent(previous);
}

// The two assignments of the caption's and the mark's left: the caption right of the mark for
// taLeft, left of it for taRight.
void AddMarkAlignment(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, std::string_view a,
                      std::string_view textLeftForLeft, std::string_view markForLeft,
                      std::string_view textLeftForRight, std::string_view markForRight) {
  // Both branches assign the same two variables, the caption's left and the mark's left, and the
  // code that follows them in the routine reads both. The mark text passed in may name rectLeft or
  // cCenterLeft; this helper only places the lines.
  const int32_t base = generator.IndentLevel();
  AddLinesAtLevel(generator, lines, base, {JoinText({"if (", a, "^.TextAlign = taLeft) then"}), "begin"});
  AddLinesAtLevel(generator, lines, base + 1, {textLeftForLeft, markForLeft});
  // The "end" has no semicolon because in Pascal one would finish the if statement and leave the
  // "else" without its partner.
  AddLinesAtLevel(generator, lines, base,
                  {"end", JoinText({"else if (", a, "^.TextAlign = taRight) then"}), "begin"});
  AddLinesAtLevel(generator, lines, base + 1, {textLeftForRight, markForRight});
  AddLinesAtLevel(generator, lines, base, {"end;"});
}

}  // namespace

// The frame gets the local variables as finished declaration lines and the body as a member
// pointer. The names declared here are the ones AddCheckBoxBody writes as plain text, so renaming
// one means changing both places.
void TCodeGeneratorFT800_Pascal::AddDrawCheckBox(TStringList& lines) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otCheckBox,
                      {"var textHeight:  byte;", "var textLeft:    word;", "var textTop:     word;",
                       "var rectLeft:    word;", "var rectTop:     word;", "var checkOffset: word;"},
                      &TCodeGeneratorFT800_Pascal::AddCheckBoxBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawRadioButton(TStringList& lines) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otRadioButton,
                      {"var textHeight:   byte;", "var textLeft:     word;", "var textTop:      word;",
                       "var cCenterLeft:  word;", "var cCenterTop:   word;", "var cOuterRadius: word;",
                       "var cInnerRadius: word;"},
                      &TCodeGeneratorFT800_Pascal::AddRadioButtonBody);
}

// relPos and cntPos are signed integers: the box loop of the body lets cntPos fall below zero and
// ends on that. RECTWIDTH and RECTSPACING set the size and gap of the boxes drawn when the bar is
// not smooth.
void TCodeGeneratorFT800_Pascal::AddDrawProgressBar(TStringList& lines) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otProgressBar,
                      {"var relPos: integer;", "var cntPos: integer;", "var offset: word;",
                       "var text:   TRect;", "var rect:   TRect;", "var str:    array[10] of char;",
                       "const RECTWIDTH:   byte = 8;", "const RECTSPACING: byte = 2;"},
                      &TCodeGeneratorFT800_Pascal::AddProgressBarBody);
}

// Emits the setup first (brush, pen, font, tag), then the run-time geometry, the box, the check
// mark and the caption. The mark is a square with the object's Height as its side, so Width only
// matters for where it sits when the caption is on its left.
void TCodeGeneratorFT800_Pascal::AddCheckBoxBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string h = FieldOf(a, "Height");
  AddObjectBrush(lines, a, type);
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  // The font has to be set before the text height is read below, since the canvas measures with
  // its current font.
  AddObjectFont(lines, a, type);
  lines.Add("");
  // On the FT8xx a tag belongs to what is drawn after it, so it is set before the box, the mark
  // and the caption; all of them then answer to a touch.
  AddObjectTag(lines, a, type);
  lines.Add("");
  // textTop centres the caption vertically: with Top 10, Height 20 and a text height of 12 it is
  // 10+(20-12)/2 = 14. checkOffset, a fifth of the height, is the margin between the check mark
  // and the box.
  AddLinesAtLevel(*this, lines, base,
                  {JoinText({"textHeight  := ", p, "_Canvas_TextHeight();"}),
                   JoinText({"textTop     := ", a, "^.Top+(", h, "-textHeight)/2;"}),
                   JoinText({"rectTop     := ", a, "^.Top;"}), JoinText({"checkOffset := ", h, "/5;"})});
  lines.Add("");
  // With Height 20 and Left 100, taLeft puts the box at 100 and the caption at 124, 4 pixels clear
  // of it. With taRight and Width 90 the caption starts at 100 and the box at 170, so its last
  // column is 189, the object's right edge.
  AddMarkAlignment(*this, lines, a, JoinText({"textLeft := ", a, "^.Left+", h, "+4;"}),
                   JoinText({"rectLeft := ", a, "^.Left;"}), JoinText({"textLeft := ", a, "^.Left;"}),
                   JoinText({"rectLeft := ", a, "^.Left+", a, "^.Width-", h, ";"}));
  lines.Add("");
  // The corners are inclusive, hence the -1: a box of 20 from rectLeft 100 ends at 119.
  AddScreenBoxRound(lines, "rectLeft", "rectTop", JoinText({"rectLeft+", h, "-1"}),
                    JoinText({"rectTop+", h, "-1"}), FieldOf(a, "Corner_Radius"));
  AddLinesAtLevel(*this, lines, base, {JoinText({"if (", a, "^.Checked) then"}), "begin"});
  IncIndent();
  // The mark is drawn with a pen that scales with the box, Height/8, in place of the object's own
  // pen. This comes after the box because it replaces the pen the outline was drawn with.
  AddCanvasPen(lines, JoinText({h, "/8"}), FieldOf(a, "Pen_Color"), FieldOf(a, "Opacity"));
  // The mark is two lines that meet at the bottom. With Height 20 checkOffset is 4, so the first
  // runs from (5,10) to (10,15) and the second from there to (15,5), counted from the corner of
  // the box.
  AddScreenLine(lines, "rectLeft+checkOffset+1", JoinText({"rectTop+", h, "/2"}),
                JoinText({"rectLeft+", h, "/2"}), JoinText({"rectTop+", h, "-checkOffset-1"}));
  AddScreenLine(lines, JoinText({"rectLeft+", h, "/2"}), JoinText({"rectTop+", h, "-checkOffset-1"}),
                JoinText({"rectLeft+", h, "-checkOffset-1"}), "rectTop+checkOffset+1");
  DecIndent();
  AddLine(&lines, "end;");
  lines.Add("");
  AddScreenTextPos(lines, ConstCallSuffix(*this, type), "textLeft", "textTop", FieldOf(a, "Caption"));
}

// Follows the same steps as the check box, with circles for the mark. The outer circle is filled
// by the brush set at the start, and the checked state adds a smaller one on top of it.
void TCodeGeneratorFT800_Pascal::AddRadioButtonBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string h = FieldOf(a, "Height");
  AddObjectBrushByFields(lines, a, "Press_Color", "Background_Color", type);
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  AddObjectFont(lines, a, type);
  lines.Add("");
  AddObjectTag(lines, a, type);
  lines.Add("");
  // cCenterTop is computed from cOuterRadius, so the radius line has to come first. With Height 20
  // the outer radius is 10 and the inner one 10-4 = 6, which leaves a ring of 4 pixels.
  AddLinesAtLevel(
      *this, lines, base,
      {JoinText({"textHeight    := ", p, "_Canvas_TextHeight();"}),
       JoinText({"textTop       := ", a, "^.Top+(", h, "-textHeight)/2;"}),
       JoinText({"cOuterRadius  := ", h, "/2;"}), JoinText({"cInnerRadius  := ", h, "/2-", h, "/5;"}),
       JoinText({"cCenterTop    := ", a, "^.Top+cOuterRadius;"})});
  lines.Add("");
  // Here the mark is placed by its centre, so cOuterRadius is added on the left side and taken off
  // on the right; the assignment of the radius above has to run before either branch.
  AddMarkAlignment(*this, lines, a, JoinText({"textLeft     := ", a, "^.Left+", h, "+4;"}),
                   JoinText({"cCenterLeft  := ", a, "^.Left+cOuterRadius;"}),
                   JoinText({"textLeft     := ", a, "^.Left;"}),
                   JoinText({"cCenterLeft  := ", a, "^.Left+", a, "^.Width-cOuterRadius;"}));
  lines.Add("");
  AddScreenCircle(lines, "cCenterLeft", "cCenterTop", "cOuterRadius");
  AddLinesAtLevel(*this, lines, base, {JoinText({"if (", a, "^.Checked) then"}), "begin"});
  IncIndent();
  // The inner dot needs the Color brush, while the outer circle used the brush made from
  // Background_Color and Press_Color. The order is therefore outer circle, brush, inner circle;
  // the other way round the dot would be covered.
  AddCanvasBrushSingleColor(lines, SolidBrushStyle(p), FieldOf(a, "Color"), FieldOf(a, "Opacity"));
  AddScreenCircle(lines, "cCenterLeft", "cCenterTop", "cInnerRadius");
  DecIndent();
  AddLine(&lines, "end;");
  lines.Add("");
  AddScreenTextPos(lines, ConstCallSuffix(*this, type), "textLeft", "textTop", FieldOf(a, "Caption"));
}

// Draws the empty bar, turns Position into a percentage in relPos, then draws the filled part over
// it and, if asked for, the text on top. relPos serves both the filled width and the percentage
// text, so the two agree.
void TCodeGeneratorFT800_Pascal::AddProgressBarBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string f = JoinText({a, "^."});  // field prefix
  // The one call is written twice below, for the smooth bar and for each box of the stepped one.
  // It reads rect at run time, so the emitted code has to set rect before it.
  const std::string filled = LibraryCallLine(
      p, "_Screen_RectangleRound",
      {"rect.Left", "rect.Top", "rect.Left+rect.Width-1", "rect.Top+rect.Height-1", "1"}, ";");
  AddCanvasBrushSingleColor(lines, SolidBrushStyle(p), FieldOf(a, "Background_Color"), FieldOf(a, "Opacity"));
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddScreenBoxRound(lines, FieldOf(a, "Left"), FieldOf(a, "Top"), JoinText({f, "Left+", f, "Width-1"}),
                    JoinText({f, "Top+", f, "Height-1"}), FieldOf(a, "Corner_Radius"));
  lines.Add("");
  // Nothing filled at or below Min, and for an empty range; the subtraction stays in range.
  AddLinesAtLevel(*this, lines, base,
                  {JoinText({"if ((", f, "Max <= ", f, "Min) or (", f, "Position <= ", f, "Min)) then"})});
  // No semicolon here or after the 100 below, because an "else" follows each of them.
  AddLinesAtLevel(*this, lines, base + 1, {"relPos := 0"});
  AddLinesAtLevel(*this, lines, base, {JoinText({"else if (", f, "Position >= ", f, "Max) then"})});
  AddLinesAtLevel(*this, lines, base + 1, {"relPos := 100"});
  AddLinesAtLevel(*this, lines, base, {"else"});
  // The factor 100 is applied before the division, as integer division would otherwise drop the
  // fraction: Min 0, Max 200 and Position 50 give 50*100/200 = 25, while 50/200 first would give
  // 0.
  AddLinesAtLevel(
      *this, lines, base + 1,
      {JoinText({"relPos := (longint(", f, "Position-", f, "Min)*100)/(", f, "Max-", f, "Min);"})});
  AddLinesAtLevel(*this, lines, base, {"if (relPos > 100) then"});
  AddLinesAtLevel(*this, lines, base + 1, {"relPos := 100;"});
  // At zero percent the brush and the rectangle are left out altogether, so only the empty bar
  // shows.
  AddLinesAtLevel(*this, lines, base, {"if (relPos > 0) then", "begin"});
  SetIndent(base + 1);
  AddCanvasBrushSingleColor(lines, SolidBrushStyle(p), FieldOf(a, "Color"), FieldOf(a, "Opacity"));
  lines.Add("");
  // Half the pen width, rounded up, so that the filled part stays off the border: a pen of 3 gives
  // 1, and the odd remainder makes it 2.
  AddLinesAtLevel(
      *this, lines, base + 1,
      {JoinText({"offset := ", f, "Pen_Width/2;"}), JoinText({"if (", f, "Pen_Width mod 2) then"})});
  AddLinesAtLevel(*this, lines, base + 2, {"Inc(offset);"});
  lines.Add("");
  // The filled part starts inside the rounded corner and the border, and loses the border twice in
  // height. The width below takes off the same inset on both sides before the percentage is
  // applied.
  AddLinesAtLevel(*this, lines, base + 1,
                  {JoinText({"rect.Left   := ", f, "Left+", f, "Corner_Radius+offset;"}),
                   JoinText({"rect.Top    := ", f, "Top+offset;"}),
                   JoinText({"rect.Height := ", f, "Height-2*offset;"})});
  lines.Add("");
  AddLinesAtLevel(
      *this, lines, base + 1,
      {JoinText({"rect.Width  := longint(relPos*(", f, "Width-2*(", f, "Corner_Radius+offset)))/100;"})});
  lines.Add("");
  AddLinesAtLevel(*this, lines, base + 1, {JoinText({"if (", f, "Smooth) then"}), "begin"});
  AddLinesAtLevel(*this, lines, base + 2, {filled});
  AddLinesAtLevel(*this, lines, base + 1, {"end", "else", "begin"});
  // The stepped bar keeps the filled width in cntPos and reuses rect.Width as the width of one
  // box. The order matters: once rect.Width is RECTWIDTH the filled width would be gone.
  AddLinesAtLevel(*this, lines, base + 2, {"cntPos     := rect.Width;", "rect.Width := RECTWIDTH;"});
  lines.Add("");
  // A filled width of 25 gives boxes of 8, 8 and 5: cntPos goes 25, 15, 5, and the last box is cut
  // to the 5 that remain. Then cntPos becomes 5-7 = -2 and the loop ends.
  AddLinesAtLevel(*this, lines, base + 2, {"while (cntPos > 0) do", "begin"});
  AddLinesAtLevel(*this, lines, base + 3, {"if (cntPos < rect.Width) then"});
  AddLinesAtLevel(*this, lines, base + 4, {"rect.Width := cntPos;"});
  AddLinesAtLevel(*this, lines, base + 3,
                  {filled, "cntPos    := cntPos - (rect.Width+RECTSPACING);",
                   "rect.Left := rect.Left + (rect.Width+RECTSPACING);"});
  AddLinesAtLevel(*this, lines, base + 2, {"end"});
  AddLinesAtLevel(*this, lines, base + 1, {"end"});
  AddLinesAtLevel(*this, lines, base, {"end;"});
  lines.Add("");
  AddLinesAtLevel(*this, lines, base, {JoinText({"if (", f, "Show_Position) then"}), "begin"});
  SetIndent(base + 1);
  AddObjectFont(lines, a, type);
  // str gets either the percentage with a percent sign or the raw Position, which is not limited
  // to Min and Max.
  AddLinesAtLevel(*this, lines, base + 1, {JoinText({"if (", f, "Show_Percentage) then"}), "begin"});
  AddLinesAtLevel(*this, lines, base + 2, {"IntToStr(relPos, str);", "strcat(str, '%');"});
  AddLinesAtLevel(*this, lines, base + 1, {"end", "else", "begin"});
  AddLinesAtLevel(*this, lines, base + 2, {JoinText({"IntToStr(", f, "Position, str);"})});
  // IntToStr pads its result with blanks on the left. They are removed before the width is
  // measured, or the text would sit right of the centre.
  AddLinesAtLevel(*this, lines, base + 1, {"end;", "Ltrim(str);"});
  lines.Add("");
  AddLinesAtLevel(*this, lines, base + 1,
                  {JoinText({"text.Width  := ", p, "_Canvas_TextWidth(@str);"}),
                   JoinText({"text.Height := ", p, "_Canvas_TextHeight();"}),
                   JoinText({"text.Top    := ", f, "Top+(", f, "Height-text.Height)/2;"}),
                   JoinText({"text.Left   := ", f, "Left+(", f, "Width-text.Width)/2;"})});
  // The text comes from str, a local variable, so the call goes without the suffix that the
  // captions of the other routines take from ConstCallSuffix.
  AddScreenTextPos(lines, "", "text.Left", "text.Top", "@str");
  SetIndent(base);
  AddLine(&lines, "end;");
}

// isStatic chooses the object type for which the frame is written; the body is the same for both
// and receives that type as its last argument.
void TCodeGeneratorFT800_Pascal::AddDrawImage(TStringList& lines, bool isStatic) {
  const std::string& p = FT8xxName();
  AddDrawRoutineFrame(
      *this, lines, DrawRoutineType(TObjTypes::_otImage, isStatic),
      {"var", JoinText({"  bmpCfg : T", p, "BmpConfig;"}), JoinText({"  currRect : T", p, "Rect;"}),
       JoinText({"  rotationCenter : T", p, "Point;"}), "  format : byte;", "  width, height : word;", ""},
      &TCodeGeneratorFT800_Pascal::AddImageBody);
}

// The emitted code sets the bitmap up, lets the canvas work out the rectangle it covers after
// rotation and scaling, sets it again with that size and only then draws it. JPEG pictures skip
// all of this.
void TCodeGeneratorFT800_Pascal::AddImageBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string& p = FT8xxName();
  const int32_t base = IndentLevel();
  // In 12.4 fixed point the low four bits are the fraction, so 10 pixels become 160. The positions
  // and the rotation centre go through this wrapper to match the pixel format chosen below.
  const auto in12p4 = [&](std::string_view value) { return JoinText({p, "_Canvas_IntTo12p4(", value, ")"}); };
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAtLevel(*this, lines, base,
                  {JoinText({"if (", a, "^.Picture_Type <> _", p, "_BITMAP_FORMAT_JPEG) then"}), "begin"});
  SetIndent(base + 1);
  AddCanvasBmpGetInfo(lines, KeepsResourcesInBinaryFile(*this) ? "Ext" : "", FieldOf(a, "Picture_Name"),
                      "@format", "@width", "@height");
  AddCanvasBmpParamsToCfg(lines, FieldOf(a, "Source"), "width", "height", "format", "@bmpCfg");
  AddCanvasBitmap(lines, "0", "bmpCfg", FieldOf(a, "Blend_Color"), FieldOf(a, "Opacity"));
  // The canvas is switched to 12.4 before the rectangle is set. The rectangle goes in unrotated
  // and is read back at the end of this block after the transform is applied. The scale factors
  // are multiplied by 65536, so a scale of 1 becomes 65536 and 0.5 becomes 32768.
  AddLinesAtLevel(
      *this, lines, base + 1,
      {JoinText({p, "_Canvas_PixelFormat12p4();"}),
       JoinText({p, "_Canvas_CurrRectSet(", in12p4(FieldOf(a, "Left")), ", ", in12p4(FieldOf(a, "Top")), ", ",
                 in12p4("width"), ", ", in12p4("height"), ");"}),
       JoinText({p, "_Canvas_Transform_Identity();"}),
       JoinText({"rotationCenter.X := ", in12p4(FieldOf(a, "RotationCenterLeft")), ";"}),
       JoinText({"rotationCenter.Y := ", in12p4(FieldOf(a, "RotationCenterTop")), ";"}),
       JoinText({p, "_Canvas_Transform_RotateAndScale(", a, "^.RotationAngle, @rotationCenter, ", a,
                 "^.ScaleX * 65536, ", a, "^.ScaleY * 65536);"}),
       JoinText({p, "_Canvas_Transform_Set();"}),
       JoinText(
           {p, "_Canvas_CurrRectGet(@currRect.Left, @currRect.Top, @currRect.Width, @currRect.Height);"})});
  lines.Add("");
  // bmpCfg takes its size in whole pixels, so the transformed width and height are converted back.
  // The bitmap is then set a second time, because the first call still had the size of the
  // untransformed picture.
  AddLinesAtLevel(*this, lines, base + 1,
                  {JoinText({"bmpCfg.Size.Width  := ", p, "_Canvas_12p4ToInt(currRect.Width);"}),
                   JoinText({"bmpCfg.Size.Height := ", p, "_Canvas_12p4ToInt(currRect.Height);"})});
  AddCanvasBitmap(lines, "0", "bmpCfg", FieldOf(a, "Blend_Color"), FieldOf(a, "Opacity"));
  // currRect is still in 12.4 units, so this draw has to stay ahead of the switch back to whole
  // pixels.
  AddScreenBitmap(lines, "currRect.Left", "currRect.Top");
  // The transform and the pixel format are canvas state that outlives the routine. Without these
  // three calls, whatever is drawn next would be rotated, scaled or placed in sixteenths of a
  // pixel.
  AddLinesAtLevel(*this, lines, base + 1,
                  {JoinText({p, "_Canvas_Transform_Identity();"}), JoinText({p, "_Canvas_Transform_Set();"}),
                   JoinText({p, "_Canvas_PixelFormatInt();"})});
  SetIndent(base);
  AddLine(&lines, "end;");
}

// Compares the screen's current animation with the object passed in, so the drawing runs for that
// object alone. It leaves a "begin" open at level 1, and the body emitter that follows has to
// close it.
void TCodeGeneratorFT800_Pascal::AddAnimationGuard(TStringList& lines, std::string_view a) {
  SetIndent(0);
  AddLine(&lines, "var animationPtr : ^TBytePtr;");
  AddLine(&lines, "begin");
  SetIndent(1);
  AddLine(&lines, JoinText({"animationPtr := ", CurrentScreenPrefix(), "EveAnimation;"}));
  AddLine(&lines, JoinText({"if(animationPtr^ = TBytePtr(", a, ")) then"}));
  AddLine(&lines, "begin");
}

namespace {

// An animation routine: head, guard, the body at level 2, "end;".
void AddAnimationRoutine(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, TObjTypes type,
                         std::string_view headEnd, TDrawBodyEmitter body) {
  // The spinner is the one kind written as a function. headEnd has to match: it completes the
  // parameter's type with "Ptr" and, for the spinner, adds the result type.
  const std::string a = DrawRoutineParameter(type);
  generator.SetIndent(0);
  lines.Add("");
  generator.AddLine(&lines,
                    JoinText({type == TObjTypes::_otEveSpinner ? "function Draw" : "procedure Draw",
                              ObjTypeToShortName(type), "(", a, ": ", ObjTypeToTypeName(type), headEnd}));
  generator.AddAnimationGuard(lines, a);
  // Level 2 is inside the guard's block. Each body therefore closes that block at its own level
  // minus one, and the "end;" added below closes the routine itself.
  generator.SetIndent(2);
  (generator.*body)(lines, a, type);
  generator.SetIndent(0);
  generator.AddLine(&lines, "end;");
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddDrawEveScreenSaver(TStringList& lines, bool) {
  AddAnimationRoutine(*this, lines, TObjTypes::_otEveScreenSaver, "Ptr);",
                      &TCodeGeneratorFT800_Pascal::AddEveScreenSaverBody);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSpinner(TStringList& lines, bool) {
  AddAnimationRoutine(*this, lines, TObjTypes::_otEveSpinner, "Ptr) : byte;",
                      &TCodeGeneratorFT800_Pascal::AddEveSpinnerBody);
}

// Two blocks are closed at the end: the picture check at the body's level and the guard's block
// one level further out. As with images, a JPEG picture leaves only the tag.
void TCodeGeneratorFT800_Pascal::AddEveScreenSaverBody(TStringList& lines, std::string_view a,
                                                       TObjTypes type) {
  const std::string& p = FT8xxName();
  const int32_t base = IndentLevel();
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAtLevel(*this, lines, base,
                  {JoinText({"if (", a, "^.Picture_Type <> _", p, "_BITMAP_FORMAT_JPEG) then"}), "begin"});
  SetIndent(base + 1);
  AddCanvasBitmapFullSize(lines, KeepsResourcesInBinaryFile(*this) ? "Ext" : "", "0", FieldOf(a, "Picture_Name"),
                          FieldOf(a, "Source"), FieldOf(a, "Blend_Color"), FieldOf(a, "Opacity"));
  AddLine(&lines, JoinText({p, "_Screen_ScreenSaverCP();"}));
  AddLinesAtLevel(*this, lines, base, {"end"});
  AddLinesAtLevel(*this, lines, base - 1, {"end;"});
  SetIndent(base);
}

void TCodeGeneratorFT800_Pascal::AddEveSpinnerBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddCanvasBrushSingleColor(lines, SolidBrushStyle(FT8xxName()), FieldOf(a, "Color"), "255");
  AddCanvasSpinner(lines, FieldOf(a, "Style"), FieldOf(a, "Scale"));
  AddScreenSpinnerCP(lines, FieldOf(a, "Left"), FieldOf(a, "Top"));
  // The result tells the caller whether the spinner was drawn: 1 when it is the current animation,
  // 0 from the "else" branch of the guard. The "end" before that "else" must stay without a
  // semicolon.
  AddLinesAtLevel(*this, lines, base, {"Result := 1;"});
  AddLinesAtLevel(*this, lines, base - 1, {"end", "else"});
  AddLinesAtLevel(*this, lines, base, {"Result := 0;"});
}

// This and the two methods below add nothing when the design has no object of the kind, so they
// can be called without a check first.
void TCodeGeneratorFT800_Pascal::AddDrawEveToggleIfUsed(TStringList& lines) {
  if (UsedObjTypes().Contains(TObjTypes::_otEveToggle)) AddDrawEveToggle(lines, false);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSliderIfUsed(TStringList& lines) {
  if (UsedObjTypes().Contains(TObjTypes::_otEveSlider)) AddDrawEveSlider(lines, false);
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSpinnerIfUsed(TStringList& lines) {
  if (UsedObjTypes().Contains(TObjTypes::_otEveSpinner)) AddDrawEveSpinner(lines, false);
}

}  // namespace vel::designer
