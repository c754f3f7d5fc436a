// The sketch widget's routines: its bitmap configuration and its drawing, with the call emitters
// of bitmaps and sketches.
#include <initializer_list>
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

namespace {

std::string JoinSketchArguments(std::initializer_list<std::string> arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() ? "" : ", ") + argument;
  return text;
}

}  // namespace

void TCodeGeneratorFT800_Pascal::AddCanvasBmpParamsToCfg(TStringList& lines, const std::string& source,
                                                         const std::string& width, const std::string& height,
                                                         const std::string& format,
                                                         const std::string& configuration) const {
  AddLine(&lines, FT8xxName() + "_Canvas_BmpParamsToCfg(" +
                      JoinSketchArguments({source, width, height, format, configuration}) + ");");
}

void TCodeGeneratorFT800_Pascal::AddGetEveSketchBmpCfgCall(TStringList& lines, const std::string& sketch,
                                                           const std::string& x, const std::string& y,
                                                           const std::string& configuration) const {
  AddLine(&lines, "GetEveSketchBmpCfg(" + JoinSketchArguments({sketch, x, y, "@" + configuration}) + ");");
}

void TCodeGeneratorFT800_Pascal::AddCanvasBitmap(TStringList& lines, const std::string& handle,
                                                 const std::string& configuration,
                                                 const std::string& blendColor,
                                                 const std::string& opacity) const {
  AddLine(&lines, FT8xxName() + "_Canvas_Bitmap(" +
                      JoinSketchArguments({handle, "@" + configuration, blendColor, opacity}) + ");");
}

void TCodeGeneratorFT800_Pascal::AddScreenSketchCP(TStringList& lines, const std::string& x,
                                                   const std::string& y, const std::string& width,
                                                   const std::string& height) const {
  AddLine(&lines, FT8xxName() + "_Screen_SketchCP(" + JoinSketchArguments({x, y, width, height}) + ");");
}

void TCodeGeneratorFT800_Pascal::AddScreenBitmap(TStringList& lines, const std::string& left,
                                                 const std::string& top) const {
  AddLine(&lines, FT8xxName() + "_Screen_Bitmap(" + JoinSketchArguments({left, top}) + ");");
}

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
  AddCanvasBmpParamsToCfg(lines, s + "^.Source", s + "^.Width - (2 * tmpPenW)",
                          s + "^.Height - (2 * tmpPenW)", s + "^.ColorFormat", configuration);
  SetIndent(0);
  AddLine(&lines, "end;");
}

void TCodeGeneratorFT800_Pascal::AddDrawEveSketch(TStringList& lines, bool /*isStatic*/) {
  const std::string& p = FT8xxName();
  const std::string a = "AEveSketch";
  // One library call with the statement terminator.
  const auto call = [&](const std::string& name, std::initializer_list<std::string> arguments) {
    AddLine(&lines, p + name + "(" + JoinSketchArguments(arguments) + ")" + StatementTerminator());
  };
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
  AddGetEveSketchBmpCfgCall(lines, a, "@sketchBmpX", "@sketchBmpY", "bmpCfg");
  lines.Add("");
  AddLine(&lines, "if(" + a + "^.Clear <> 0) then");
  SetIndent(2);
  AddLine(&lines,
          p + "_CP_CmdMemZero(" + a + "^.Source, dword(bmpCfg.Layout.LineStride) * bmpCfg.Layout.Height);");
  lines.Add("");
  SetIndent(1);
  AddLine(&lines, "if(" + a + "^.Visible <> 0) then");
  AddLine(&lines, "begin");

  SetIndent(2);
  AddLine(&lines, "if (" + a + "^.Tag) then");
  SetIndent(3);
  call("_Canvas_Tag", {a + "^.Tag"});
  lines.Add("");

  SetIndent(2);
  AddLine(&lines, "if(" + a + "^.Transparent = 0) then");
  AddLine(&lines, "begin");
  SetIndent(3);
  call("_Canvas_BrushSingleColor",
       {"_" + p + "_BRUSH_STYLE_SOLID", a + "^.Background_Color", a + "^.Opacity"});
  call("_Canvas_Pen", {a + "^.Pen_Width", a + "^.Pen_Color", a + "^.Opacity"});
  call("_Screen_Box", {left, top, a + "^.Left + " + a + "^.Width - 1", a + "^.Top + " + a + "^.Height-1"});
  SetIndent(2);
  AddLine(&lines, "end");
  AddLine(&lines, "else if(" + a + "^.Pen_Width > 0) then");
  AddLine(&lines, "begin");
  SetIndent(3);
  call("_Canvas_Pen", {a + "^.Pen_Width", a + "^.Pen_Color", a + "^.Opacity"});
  call("_Screen_Line", {left, top, right, top});
  call("_Screen_Line", {right, top, right, bottom});
  call("_Screen_Line", {left, bottom, right, bottom});
  call("_Screen_Line", {left, top, left, bottom});
  SetIndent(2);
  AddLine(&lines, "end;");
  lines.Add("");

  AddCanvasBitmap(lines, "0", "bmpCfg", a + "^.Draw_Color", a + "^.Opacity");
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
