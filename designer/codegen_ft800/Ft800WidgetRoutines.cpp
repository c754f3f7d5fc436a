// The draw routines with run-time arithmetic of their own: check box, radio button, progress bar
// and image; and the routines of the co-processor animations, screen saver and spinner.
#include <string>
#include <string_view>
#include <vector>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800DrawRoutineFrame.h"
#include "designer/codegen_ft800/Ft800DrawText.h"

namespace vel::designer {

namespace {

// Lines at the given level, in order.
void AddLinesAt(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, int32_t level,
                std::initializer_list<std::string_view> texts) {
  const int32_t previous = generator.IndentLevel();
  generator.SetIndent(level);
  for (std::string_view text : texts) generator.AddLine(&lines, text);
  generator.SetIndent(previous);
}

// The caption right of the mark for taLeft, left of it for taRight; `mark` assigns the mark's left.
void AddMarkAlignment(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, std::string_view a,
                      std::string_view textLeftForLeft, std::string_view markForLeft,
                      std::string_view textLeftForRight, std::string_view markForRight) {
  const int32_t base = generator.IndentLevel();
  AddLinesAt(generator, lines, base, {Cat({"if (", a, "^.TextAlign = taLeft) then"}), "begin"});
  AddLinesAt(generator, lines, base + 1, {textLeftForLeft, markForLeft});
  AddLinesAt(generator, lines, base, {"end", Cat({"else if (", a, "^.TextAlign = taRight) then"}), "begin"});
  AddLinesAt(generator, lines, base + 1, {textLeftForRight, markForRight});
  AddLinesAt(generator, lines, base, {"end;"});
}

}  // namespace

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

void TCodeGeneratorFT800_Pascal::AddDrawProgressBar(TStringList& lines) {
  AddDrawRoutineFrame(*this, lines, TObjTypes::_otProgressBar,
                      {"var relPos: integer;", "var cntPos: integer;", "var offset: word;", "var text:   TRect;",
                       "var rect:   TRect;", "var str:    array[10] of char;", "const RECTWIDTH:   byte = 8;",
                       "const RECTSPACING: byte = 2;"},
                      &TCodeGeneratorFT800_Pascal::AddProgressBarBody);
}

void TCodeGeneratorFT800_Pascal::AddCheckBoxBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string h = Field(a, "Height");
  AddObjectBrush(lines, a, type);
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  AddObjectFont(lines, a, type);
  lines.Add("");
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAt(*this, lines, base,
             {Cat({"textHeight  := ", p, "_Canvas_TextHeight();"}),
              Cat({"textTop     := ", a, "^.Top+(", h, "-textHeight)/2;"}), Cat({"rectTop     := ", a, "^.Top;"}),
              Cat({"checkOffset := ", h, "/5;"})});
  lines.Add("");
  AddMarkAlignment(*this, lines, a, Cat({"textLeft := ", a, "^.Left+", h, "+4;"}),
                   Cat({"rectLeft := ", a, "^.Left;"}), Cat({"textLeft := ", a, "^.Left;"}),
                   Cat({"rectLeft := ", a, "^.Left+", a, "^.Width-", h, ";"}));
  lines.Add("");
  AddScreenBoxRound(lines, "rectLeft", "rectTop", Cat({"rectLeft+", h, "-1"}), Cat({"rectTop+", h, "-1"}),
                    Field(a, "Corner_Radius"));
  AddLinesAt(*this, lines, base, {Cat({"if (", a, "^.Checked) then"}), "begin"});
  IncIndent();
  AddCanvasPen(lines, Cat({h, "/8"}), Field(a, "Pen_Color"), Field(a, "Opacity"));
  AddScreenLine(lines, Cat({"rectLeft+checkOffset+1"}), Cat({"rectTop+", h, "/2"}), Cat({"rectLeft+", h, "/2"}),
                Cat({"rectTop+", h, "-checkOffset-1"}));
  AddScreenLine(lines, Cat({"rectLeft+", h, "/2"}), Cat({"rectTop+", h, "-checkOffset-1"}),
                Cat({"rectLeft+", h, "-checkOffset-1"}), "rectTop+checkOffset+1");
  DecIndent();
  AddLine(&lines, "end;");
  lines.Add("");
  AddScreenTextPos(lines, ConstSuffix(*this, type), "textLeft", "textTop", Field(a, "Caption"));
}

void TCodeGeneratorFT800_Pascal::AddRadioButtonBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string h = Field(a, "Height");
  AddObjectBrushByFields(lines, a, "Press_Color", "Background_Color", type);
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  AddObjectFont(lines, a, type);
  lines.Add("");
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAt(*this, lines, base,
             {Cat({"textHeight    := ", p, "_Canvas_TextHeight();"}),
              Cat({"textTop       := ", a, "^.Top+(", h, "-textHeight)/2;"}), Cat({"cOuterRadius  := ", h, "/2;"}),
              Cat({"cInnerRadius  := ", h, "/2-", h, "/5;"}), Cat({"cCenterTop    := ", a, "^.Top+cOuterRadius;"})});
  lines.Add("");
  AddMarkAlignment(*this, lines, a, Cat({"textLeft     := ", a, "^.Left+", h, "+4;"}),
                   Cat({"cCenterLeft  := ", a, "^.Left+cOuterRadius;"}), Cat({"textLeft     := ", a, "^.Left;"}),
                   Cat({"cCenterLeft  := ", a, "^.Left+", a, "^.Width-cOuterRadius;"}));
  lines.Add("");
  AddScreenCircle(lines, "cCenterLeft", "cCenterTop", "cOuterRadius");
  AddLinesAt(*this, lines, base, {Cat({"if (", a, "^.Checked) then"}), "begin"});
  IncIndent();
  AddCanvasBrushSingleColor(lines, Cat({"_", p, "_BRUSH_STYLE_SOLID"}), Field(a, "Color"), Field(a, "Opacity"));
  AddScreenCircle(lines, "cCenterLeft", "cCenterTop", "cInnerRadius");
  DecIndent();
  AddLine(&lines, "end;");
  lines.Add("");
  AddScreenTextPos(lines, ConstSuffix(*this, type), "textLeft", "textTop", Field(a, "Caption"));
}

void TCodeGeneratorFT800_Pascal::AddProgressBarBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  const std::string& p = FT8xxName();
  const std::string f = Cat({a, "^."});  // field prefix
  const std::string filled = CallLine(
      p, "_Screen_RectangleRound", {"rect.Left", "rect.Top", "rect.Left+rect.Width-1", "rect.Top+rect.Height-1", "1"},
      ";");
  AddCanvasBrushSingleColor(lines, Cat({"_", p, "_BRUSH_STYLE_SOLID"}), Field(a, "Background_Color"),
                            Field(a, "Opacity"));
  lines.Add("");
  AddObjectPen(lines, a, type);
  lines.Add("");
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddScreenBoxRound(lines, Field(a, "Left"), Field(a, "Top"), Cat({f, "Left+", f, "Width-1"}),
                    Cat({f, "Top+", f, "Height-1"}), Field(a, "Corner_Radius"));
  lines.Add("");
  // Nothing filled at or below Min, and for an empty range; the subtraction stays in range.
  AddLinesAt(*this, lines, base,
             {Cat({"if ((", f, "Max <= ", f, "Min) or (", f, "Position <= ", f, "Min)) then"})});
  AddLinesAt(*this, lines, base + 1, {"relPos := 0"});
  AddLinesAt(*this, lines, base, {Cat({"else if (", f, "Position >= ", f, "Max) then"})});
  AddLinesAt(*this, lines, base + 1, {"relPos := 100"});
  AddLinesAt(*this, lines, base, {"else"});
  AddLinesAt(*this, lines, base + 1,
             {Cat({"relPos := (longint(", f, "Position-", f, "Min)*100)/(", f, "Max-", f, "Min);"})});
  AddLinesAt(*this, lines, base, {"if (relPos > 100) then"});
  AddLinesAt(*this, lines, base + 1, {"relPos := 100;"});
  AddLinesAt(*this, lines, base, {"if (relPos > 0) then", "begin"});
  SetIndent(base + 1);
  AddCanvasBrushSingleColor(lines, Cat({"_", p, "_BRUSH_STYLE_SOLID"}), Field(a, "Color"), Field(a, "Opacity"));
  lines.Add("");
  AddLinesAt(*this, lines, base + 1, {Cat({"offset := ", f, "Pen_Width/2;"}), Cat({"if (", f, "Pen_Width mod 2) then"})});
  AddLinesAt(*this, lines, base + 2, {"Inc(offset);"});
  lines.Add("");
  AddLinesAt(*this, lines, base + 1,
             {Cat({"rect.Left   := ", f, "Left+", f, "Corner_Radius+offset;"}), Cat({"rect.Top    := ", f, "Top+offset;"}),
              Cat({"rect.Height := ", f, "Height-2*offset;"})});
  lines.Add("");
  AddLinesAt(*this, lines, base + 1,
             {Cat({"rect.Width  := longint(relPos*(", f, "Width-2*(", f, "Corner_Radius+offset)))/100;"})});
  lines.Add("");
  AddLinesAt(*this, lines, base + 1, {Cat({"if (", f, "Smooth) then"}), "begin"});
  AddLinesAt(*this, lines, base + 2, {filled});
  AddLinesAt(*this, lines, base + 1, {"end", "else", "begin"});
  AddLinesAt(*this, lines, base + 2, {"cntPos     := rect.Width;", "rect.Width := RECTWIDTH;"});
  lines.Add("");
  AddLinesAt(*this, lines, base + 2, {"while (cntPos > 0) do", "begin"});
  AddLinesAt(*this, lines, base + 3, {"if (cntPos < rect.Width) then"});
  AddLinesAt(*this, lines, base + 4, {"rect.Width := cntPos;"});
  AddLinesAt(*this, lines, base + 3,
             {filled, "cntPos    := cntPos - (rect.Width+RECTSPACING);",
              "rect.Left := rect.Left + (rect.Width+RECTSPACING);"});
  AddLinesAt(*this, lines, base + 2, {"end"});
  AddLinesAt(*this, lines, base + 1, {"end"});
  AddLinesAt(*this, lines, base, {"end;"});
  lines.Add("");
  AddLinesAt(*this, lines, base, {Cat({"if (", f, "Show_Position) then"}), "begin"});
  SetIndent(base + 1);
  AddObjectFont(lines, a, type);
  AddLinesAt(*this, lines, base + 1, {Cat({"if (", f, "Show_Percentage) then"}), "begin"});
  AddLinesAt(*this, lines, base + 2, {"IntToStr(relPos, str);", "strcat(str, '%');"});
  AddLinesAt(*this, lines, base + 1, {"end", "else", "begin"});
  AddLinesAt(*this, lines, base + 2, {Cat({"IntToStr(", f, "Position, str);"})});
  AddLinesAt(*this, lines, base + 1, {"end;", "Ltrim(str);"});
  lines.Add("");
  AddLinesAt(*this, lines, base + 1,
             {Cat({"text.Width  := ", p, "_Canvas_TextWidth(@str);"}), Cat({"text.Height := ", p, "_Canvas_TextHeight();"}),
              Cat({"text.Top    := ", f, "Top+(", f, "Height-text.Height)/2;"}),
              Cat({"text.Left   := ", f, "Left+(", f, "Width-text.Width)/2;"})});
  AddScreenTextPos(lines, "", "text.Left", "text.Top", "@str");
  SetIndent(base);
  AddLine(&lines, "end;");
}

void TCodeGeneratorFT800_Pascal::AddDrawImage(TStringList& lines, bool isStatic) {
  const std::string& p = FT8xxName();
  AddDrawRoutineFrame(*this, lines, RoutineType(TObjTypes::_otImage, isStatic),
                      {"var", Cat({"  bmpCfg : T", p, "BmpConfig;"}), Cat({"  currRect : T", p, "Rect;"}),
                       Cat({"  rotationCenter : T", p, "Point;"}), "  format : byte;", "  width, height : word;", ""},
                      &TCodeGeneratorFT800_Pascal::AddImageBody);
}

void TCodeGeneratorFT800_Pascal::AddImageBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string& p = FT8xxName();
  const int32_t base = IndentLevel();
  const auto in12p4 = [&](std::string_view value) { return Cat({p, "_Canvas_IntTo12p4(", value, ")"}); };
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAt(*this, lines, base, {Cat({"if (", a, "^.Picture_Type <> _", p, "_BITMAP_FORMAT_JPEG) then"}), "begin"});
  SetIndent(base + 1);
  AddCanvasBmpGetInfo(lines, UsesBinaryResourceFile(*this) ? "Ext" : "", Field(a, "Picture_Name"), "@format",
                      "@width", "@height");
  AddCanvasBmpParamsToCfg(lines, Field(a, "Source"), "width", "height", "format", "@bmpCfg");
  AddCanvasBitmap(lines, "0", "bmpCfg", Field(a, "Blend_Color"), Field(a, "Opacity"));
  AddLinesAt(*this, lines, base + 1,
             {Cat({p, "_Canvas_PixelFormat12p4();"}),
              Cat({p, "_Canvas_CurrRectSet(", in12p4(Field(a, "Left")), ", ", in12p4(Field(a, "Top")), ", ",
                   in12p4("width"), ", ", in12p4("height"), ");"}),
              Cat({p, "_Canvas_Transform_Identity();"}),
              Cat({"rotationCenter.X := ", in12p4(Field(a, "RotationCenterLeft")), ";"}),
              Cat({"rotationCenter.Y := ", in12p4(Field(a, "RotationCenterTop")), ";"}),
              Cat({p, "_Canvas_Transform_RotateAndScale(", a, "^.RotationAngle, @rotationCenter, ", a,
                   "^.ScaleX * 65536, ", a, "^.ScaleY * 65536);"}),
              Cat({p, "_Canvas_Transform_Set();"}),
              Cat({p, "_Canvas_CurrRectGet(@currRect.Left, @currRect.Top, @currRect.Width, @currRect.Height);"})});
  lines.Add("");
  AddLinesAt(*this, lines, base + 1,
             {Cat({"bmpCfg.Size.Width  := ", p, "_Canvas_12p4ToInt(currRect.Width);"}),
              Cat({"bmpCfg.Size.Height := ", p, "_Canvas_12p4ToInt(currRect.Height);"})});
  AddCanvasBitmap(lines, "0", "bmpCfg", Field(a, "Blend_Color"), Field(a, "Opacity"));
  AddScreenBitmap(lines, "currRect.Left", "currRect.Top");
  AddLinesAt(*this, lines, base + 1,
             {Cat({p, "_Canvas_Transform_Identity();"}), Cat({p, "_Canvas_Transform_Set();"}),
              Cat({p, "_Canvas_PixelFormatInt();"})});
  SetIndent(base);
  AddLine(&lines, "end;");
}

void TCodeGeneratorFT800_Pascal::AddAnimationGuard(TStringList& lines, std::string_view a) {
  SetIndent(0);
  AddLine(&lines, "var animationPtr : ^TBytePtr;");
  AddLine(&lines, "begin");
  SetIndent(1);
  AddLine(&lines, Cat({"animationPtr := ", CurrentScreenPrefix(), "EveAnimation;"}));
  AddLine(&lines, Cat({"if(animationPtr^ = TBytePtr(", a, ")) then"}));
  AddLine(&lines, "begin");
}

namespace {

// An animation routine: head, guard, the body at level 2, "end;".
void AddAnimationRoutine(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, TObjTypes type,
                         std::string_view headEnd, TDrawBodyEmitter body) {
  const std::string a = RoutineParameter(type);
  generator.SetIndent(0);
  lines.Add("");
  generator.AddLine(&lines, Cat({type == TObjTypes::_otEveSpinner ? "function Draw" : "procedure Draw",
                                 ObjTypeToShortName(type), "(", a, ": ", ObjTypeToTypeName(type), headEnd}));
  generator.AddAnimationGuard(lines, a);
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

void TCodeGeneratorFT800_Pascal::AddEveScreenSaverBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const std::string& p = FT8xxName();
  const int32_t base = IndentLevel();
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddLinesAt(*this, lines, base, {Cat({"if (", a, "^.Picture_Type <> _", p, "_BITMAP_FORMAT_JPEG) then"}), "begin"});
  SetIndent(base + 1);
  AddCanvasBitmapFullSize(lines, UsesBinaryResourceFile(*this) ? "Ext" : "", "0", Field(a, "Picture_Name"),
                          Field(a, "Source"), Field(a, "Blend_Color"), Field(a, "Opacity"));
  AddLine(&lines, Cat({p, "_Screen_ScreenSaverCP();"}));
  AddLinesAt(*this, lines, base, {"end"});
  AddLinesAt(*this, lines, base - 1, {"end;"});
  SetIndent(base);
}

void TCodeGeneratorFT800_Pascal::AddEveSpinnerBody(TStringList& lines, std::string_view a, TObjTypes type) {
  const int32_t base = IndentLevel();
  AddObjectTag(lines, a, type);
  lines.Add("");
  AddCanvasBrushSingleColor(lines, Cat({"_", FT8xxName(), "_BRUSH_STYLE_SOLID"}), Field(a, "Color"), "255");
  AddCanvasSpinner(lines, Field(a, "Style"), Field(a, "Scale"));
  AddScreenSpinnerCP(lines, Field(a, "Left"), Field(a, "Top"));
  AddLinesAt(*this, lines, base, {"Result := 1;"});
  AddLinesAt(*this, lines, base - 1, {"end", "else"});
  AddLinesAt(*this, lines, base, {"Result := 0;"});
}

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
