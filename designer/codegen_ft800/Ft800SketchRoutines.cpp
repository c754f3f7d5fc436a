// The sketch widget's routines: its bitmap configuration and its drawing.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

// Writes the Pascal source of two driver routines for the sketch widget. GetEveSketchBmpCfg works
// out where the sketch's bitmap lies inside its frame and how it is laid out; DrawEveSketch calls
// it first, then uses the result to clear the bitmap memory, draw the frame and place the bitmap.
// Each pointer parameter of GetEveSketchBmpCfg is tested against 0, so a caller may ask for only
// part of the answer. The indent level is shared generator state, so both methods set it
// explicitly before the lines that depend on it.
void TCodeGeneratorFT800_Pascal::AddGetEveSketchBmpCfg(TStringList& lines, const std::string& sketch,
                                                       const std::string& configuration) {
  const std::string& s = sketch;
  SetIndent(0);
  lines.Add("");
  AddLine(&lines, "procedure GetEveSketchBmpCfg(" + s + " : ^TEveSketch; xPos, yPos : ^integer; bmpCfg : ^T" +
                      FT8xxName() + "BmpConfig);");
  AddLine(&lines, "var");
  SetIndent(1);
  AddLine(&lines, "tmpPenW : word;");
  lines.Add("begin");
  // The inset keeps the bitmap clear of the pen: a Pen_Width of 3 gives 3 div 2 + 1 = 2, so a 100
  // wide sketch starts 2 to the right of Left and keeps 100 - 2 * 2 = 96 for its bitmap.
  AddLine(&lines, "tmpPenW := (" + s + "^.Pen_Width div 2) + 1;");
  lines.Add("");
  AddLine(&lines, "if (xPos <> 0) then");
  SetIndent(2);
  AddLine(&lines, "xPos^ := " + s + "^.Left + tmpPenW;");
  SetIndent(1);
  AddLine(&lines, "if (yPos <> 0) then");
  SetIndent(2);
  AddLine(&lines, "yPos^ := " + s + "^.Top + tmpPenW;");
  lines.Add("");
  SetIndent(1);
  AddLine(&lines, "if (bmpCfg <> 0) then");
  SetIndent(2);
  // Width and height lose the inset on both sides, which must match the offsets added to Left and
  // Top above.
  AddCanvasBmpParamsToCfg(lines, s + "^.Source", s + "^.Width - (2 * tmpPenW)",
                          s + "^.Height - (2 * tmpPenW)", s + "^.ColorFormat", configuration);
  SetIndent(0);
  AddLine(&lines, "end;");
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSketch(TStringList& lines, bool /*isStatic*/) {
  const std::string& p = FT8xxName();
  const std::string a = "AEveSketch";
  const std::string left = a + "^.Left", top = a + "^.Top";
  const std::string right = a + "^.Left + " + a + "^.Width", bottom = a + "^.Top + " + a + "^.Height";

  SetIndent(0);
  lines.Add("");
  AddLine(&lines, "procedure DrawEveSketch(" + a + ": TEveSketchPtr);");
  AddLine(&lines, "var");
  SetIndent(1);
  AddLine(&lines, "bmpCfg : T" + p + "BmpConfig;");
  AddLine(&lines, "sketchBmpX, sketchBmpY : integer;");
  AddLine(&lines, "animationPtr : ^TBytePtr;");
  SetIndent(0);
  AddLine(&lines, "begin");

  SetIndent(1);
  // The configuration comes before the Visible test because the clear below needs the line stride
  // and height even for a hidden sketch.
  AddGetEveSketchBmpCfgCall(lines, a, "@sketchBmpX", "@sketchBmpY", "bmpCfg");
  lines.Add("");
  AddLine(&lines, "if(" + a + "^.Clear <> 0) then");
  SetIndent(2);
  // The cast widens the product before it is taken: a stride of 640 by a height of 272 is 174080
  // bytes, more than a 16-bit word holds.
  AddLine(&lines,
          p + "_CP_CmdMemZero(" + a + "^.Source, dword(bmpCfg.Layout.LineStride) * bmpCfg.Layout.Height);");
  lines.Add("");
  SetIndent(1);
  AddLine(&lines, "if(" + a + "^.Visible <> 0) then");
  AddLine(&lines, "begin");

  SetIndent(2);
  AddObjectTag(lines, a, TObjTypes::_otEveSketch);
  lines.Add("");

  SetIndent(2);
  // An opaque sketch gets a filled box drawn with brush and pen. A transparent one gets just its
  // four edges, and none when the pen width is 0.
  AddLine(&lines, "if(" + a + "^.Transparent = 0) then");
  AddLine(&lines, "begin");
  SetIndent(3);
  AddCanvasBrushSingleColor(lines, "_" + p + "_BRUSH_STYLE_SOLID", a + "^.Background_Color", a + "^.Opacity");
  AddCanvasPen(lines, a + "^.Pen_Width", a + "^.Pen_Color", a + "^.Opacity");
  AddScreenBox(lines, left, top, a + "^.Left + " + a + "^.Width - 1", a + "^.Top + " + a + "^.Height-1");
  SetIndent(2);
  // No semicolon here, since Pascal does not allow one before the else that follows.
  AddLine(&lines, "end");
  AddLine(&lines, "else if(" + a + "^.Pen_Width > 0) then");
  AddLine(&lines, "begin");
  SetIndent(3);
  AddCanvasPen(lines, a + "^.Pen_Width", a + "^.Pen_Color", a + "^.Opacity");
  AddScreenLine(lines, left, top, right, top);
  AddScreenLine(lines, right, top, right, bottom);
  AddScreenLine(lines, left, bottom, right, bottom);
  AddScreenLine(lines, left, top, left, bottom);
  SetIndent(2);
  AddLine(&lines, "end;");
  lines.Add("");

  AddCanvasBitmap(lines, "0", "bmpCfg", a + "^.Draw_Color", a + "^.Opacity");
  // The screen's EveAnimation slot holds the object whose animation is running. The sketch command
  // is written for the controller only when that object is this sketch; the bitmap itself is drawn
  // in either case, so a finished sketch stays visible.
  AddLine(&lines, "animationPtr := " + FCurrentScreenPrefix + "EveAnimation;");
  AddLine(&lines, "if (animationPtr^ = TBytePtr(" + a + ")) then");
  SetIndent(3);
  AddScreenSketchCP(lines, "sketchBmpX", "sketchBmpY", "bmpCfg.Size.Width", "bmpCfg.Size.Height");
  SetIndent(2);
  AddScreenBitmap(lines, "sketchBmpX", "sketchBmpY");
  SetIndent(1);
  AddLine(&lines, "end;");
  SetIndent(0);
  AddLine(&lines, "end;");
}

}  // namespace vel::designer
