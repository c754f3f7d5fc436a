/*
 * Writes Pascal draw procedures for shapes, labels, images and captioned buttons as lines of text.
 * Each public routine emits a header for the dynamic or const record, opens a block guarded by the
 * Visible field, adds the drawing statements and closes the block again. Captioned buttons also
 * declare local variables, which have to stand between the header and the first begin. State lives
 * only in the caller's list, so the order of the Add calls is the order of the generated
 * statements.
 */
#include "designer/codegen_tft/DrawShapes.h"

#include <string>

namespace vel::designer {

namespace {

// The empty line and the header of the dynamic or const form.
void AddHeader(TStringList& lines, bool isConst, std::string_view name, std::string_view parameter,
               std::string_view type) {
  const std::string c = isConst ? "C" : "";
  lines.Add("");
  // The "C" goes into both the procedure name and the record type: a const rounded button gives
  // "procedure DrawCRoundButton(Around_button : ^TCButton_Round);", the dynamic one "procedure
  // DrawRoundButton(Around_button : ^TButton_Round);".
  lines.Add("procedure Draw" + c + std::string(name) + "(" + std::string(parameter) + " : ^T" + c +
            std::string(type) + ");");
}

// Opens two nested blocks, the procedure body and the visibility test, so every use needs a
// matching AddVisibleClose. Local variables must be added before this call, because it writes the
// body's begin.
void AddVisibleOpen(TStringList& lines, std::string_view a) {
  lines.Add("  begin");
  lines.Add("    if (" + std::string(a) + "^.Visible <> 0) then");
  lines.Add("      begin");
}

// Closes the inner block first, then the procedure, in step with the two begins of AddVisibleOpen.
void AddVisibleClose(TStringList& lines) {
  lines.Add("      end;");
  lines.Add("  end;");
}

}  // namespace

void AddDrawRoundButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c) {
  const std::string& p = names.P;
  const std::string cp(c);
  AddHeader(lines, isConst, "RoundButton", "Around_button", "Button_Round");
  // ALeft and ATop carry the caption position from the alignment statements to the text call at
  // the end of the generated procedure.
  lines.Add("var ALeft, ATop : word;");
  AddInternalCaptionVars(lines, names);
  AddVisibleOpen(lines, "Around_button");
  AddPressedBrush(lines, names, "Around_button", {.Parenthesised = true, .Split = true});
  lines.Add("        " + p + "Set_Pen(Around_button^.Pen_Color, Around_button^.Pen_Width);");
  // The rounded outline is inset by one pixel on each side: Left 10 and Width 50 cover columns 10
  // to 59, and the call gets 11 and 58.
  lines.Add("        " + p + "Rectangle_Round_Edges(Around_button^.Left + 1, Around_button^.Top + 1,");
  lines.Add("                                  Around_button^.Left + Around_button^.Width - 2,");
  lines.Add(
      "                                  Around_button^.Top + Around_button^.Height - 2, "
      "Around_button^.Corner_Radius);");
  AddFontChoice(lines, names, "Around_button");
  AddCaptionMeasure(lines, names, 8, cp, "Around_button^.Caption", "Around_button^.Left",
                    "Around_button^.Top");
  AddHorizontalAlignment(lines, names, "Around_button", "Around_button^.Width");
  // The branches form a single Pascal if statement, so only the last one ends in a semicolon; one
  // placed before an else would break the generated source. With Top 100, Height 40 and 16 for
  // names.CH, ATop becomes 103, 112 or 120.
  lines.Add("        if (Around_button^.TextAlignVertical = _tavTop) then");
  lines.Add("          ATop := Around_button^.Top + 3");
  lines.Add("        else if (Around_button^.TextAlignVertical = _tavMiddle) then");
  lines.Add("          ATop := Around_button^.Top + (Around_button^.Height - " + names.CH + ") div 2");
  lines.Add("        else if (Around_button^.TextAlignVertical = _tavBottom) then");
  lines.Add("          ATop := Around_button^.Top + Around_button^.Height - " + names.CH + " - 4;");
  lines.Add("");
  // The const prefix lands inside the routine name, between "Write_" and "Text"; an empty prefix
  // gives plain Write_Text.
  lines.Add("        " + p + "Write_" + cp + "Text(Around_button^.Caption, ALeft, ATop);");
  AddVisibleClose(lines);
}

// A label has no alignment step: its caption is written directly at Left and Top, so no local
// variables are declared.
void AddDrawLabel(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c) {
  AddHeader(lines, isConst, "Label", "ALabel", "Label");
  AddVisibleOpen(lines, "ALabel");
  AddFontChoice(lines, names, "ALabel");
  lines.Add("        " + names.P + "Write_" + std::string(c) +
            "Text(ALabel^.Caption, ALabel^.Left, ALabel^.Top);");
  AddVisibleClose(lines);
}

void AddDrawImage(TStringList& lines, const TDrawNames& names, bool isConst, const TImageSource& source) {
  AddHeader(lines, isConst, "Image", "AImage", "Image");
  AddVisibleOpen(lines, "AImage");
  // The opening arguments are common to all three image calls; each call adds its own ending, with
  // the JPEG one leaving out Picture_Ratio.
  const std::string at = "(AImage^.Left, AImage^.Top, AImage^.Picture_Name";
  if (source.BinaryResources) {
    lines.Add("        " + names.P + "Ext_Image" + at + ", AImage^.Picture_Ratio);");
  } else {
    // The generated code tests Picture_Type only when both formats exist, 0 selecting the bitmap
    // routine and 1 the JPEG one. With a single format the call stands alone, and x, which merely
    // indents the call under its if, stays empty.
    const bool both = source.Bitmaps && source.Jpegs;
    const std::string x = both ? "  " : "";
    if (source.Bitmaps) {
      if (both) lines.Add("        if (AImage^.Picture_Type = 0) then");
      lines.Add(x + "        " + source.ImageRoutine + at + ", AImage^.Picture_Ratio);");
    }
    if (source.Jpegs) {
      if (both) lines.Add("        if (AImage^.Picture_Type = 1) then");
      lines.Add(x + "        " + source.ImageRoutine + "_Jpeg" + at + ");");
    }
    // With neither format the visible block holds just this comment, and an empty begin and end
    // pair is still valid Pascal.
    if (!source.Bitmaps && !source.Jpegs) lines.Add("    // No images found in Project");
  }
  AddVisibleClose(lines);
}

void AddDrawCircle(TStringList& lines, const TDrawNames& names, bool isConst) {
  AddHeader(lines, isConst, "Circle", "ACircle", "Circle");
  AddVisibleOpen(lines, "ACircle");
  AddPressedBrush(lines, names, "ACircle", {.Split = true});
  lines.Add("        " + names.P + "Set_Pen(ACircle^.Pen_Color, ACircle^.Pen_Width);");
  // Left and Top are the corner of the square around the circle, so the radius is added to reach
  // the centre: Left 10 and Radius 20 give a centre at 30.
  lines.Add("        " + names.P + "Circle(ACircle^.Left + ACircle^.Radius,");
  lines.Add("                   ACircle^.Top + ACircle^.Radius,");
  lines.Add("                   ACircle^.Radius);");
  AddVisibleClose(lines);
}

void AddDrawCircleButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c) {
  const std::string& p = names.P;
  const std::string cp(c);
  AddHeader(lines, isConst, "CircleButton", "ACircle_button", "CircleButton");
  lines.Add("var ALeft, ATop : word;");
  AddInternalCaptionVars(lines, names);
  AddVisibleOpen(lines, "ACircle_button");
  AddPressedBrush(lines, names, "ACircle_button", {.Parenthesised = true, .Split = true});
  lines.Add("        " + p + "Set_Pen(ACircle_button^.Pen_Color, ACircle_button^.Pen_Width);");
  lines.Add("          " + p + "Circle(ACircle_button^.Left + ACircle_button^.Radius,");
  lines.Add("                     ACircle_button^.Top + ACircle_button^.Radius,");
  lines.Add("                     ACircle_button^.Radius);");
  AddFontChoice(lines, names, "ACircle_button");
  AddCaptionMeasure(lines, names, 8, cp, "ACircle_button^.Caption", "ACircle_button^.Left",
                    "ACircle_button^.Top");
  lines.Add("");
  // A circle has no Width field to pass, so its diameter serves as the width for horizontal
  // alignment.
  AddHorizontalAlignment(lines, names, "ACircle_button", "ACircle_button^.Radius*2");
  lines.Add("        if (ACircle_button^.TextAlignVertical = _tavTop) then");
  lines.Add("          ATop := ACircle_button^.Top + 3");
  lines.Add("        else if (ACircle_button^.TextAlignVertical = _tavMiddle) then");
  // In Pascal div binds tighter than minus, so only names.CH is halved. Top 100, Radius 20 and 16
  // for names.CH give 100 + 20 - 8 = 112.
  lines.Add("          ATop := ACircle_button^.Top + ACircle_button^.Radius - " + names.CH + " div 2");
  lines.Add("        else if (ACircle_button^.TextAlignVertical = _tavBottom) then");
  lines.Add("          ATop := ACircle_button^.Top + (ACircle_button^.Radius * 2) - " + names.CH + " - 4;");
  lines.Add("");
  lines.Add("    " + p + "Write_" + cp + "Text(ACircle_button^.Caption, ALeft, ATop);");
  AddVisibleClose(lines);
}

void AddDrawBox(TStringList& lines, const TDrawNames& names, bool isConst) {
  AddHeader(lines, isConst, "Box", "ABox", "Box");
  AddVisibleOpen(lines, "ABox");
  AddPressedBrush(lines, names, "ABox", {});
  lines.Add("        " + names.P + "Set_Pen(ABox^.Pen_Color, ABox^.Pen_Width);");
  // The far corner is inclusive, hence the - 1: Left 10 and Width 50 end at column 59. Unlike the
  // rounded box, the plain one is not inset.
  lines.Add("        " + names.P +
            "Rectangle(ABox^.Left, ABox^.Top, ABox^.Left + ABox^.Width - 1, ABox^.Top + ABox^.Height - 1);");
  AddVisibleClose(lines);
}

void AddDrawRoundBox(TStringList& lines, const TDrawNames& names, bool isConst) {
  AddHeader(lines, isConst, "RoundBox", "Around_box", "Box_Round");
  AddVisibleOpen(lines, "Around_box");
  AddPressedBrush(lines, names, "Around_box", {.Split = true});
  lines.Add("        " + names.P + "Set_Pen(Around_box^.Pen_Color, Around_box^.Pen_Width);");
  lines.Add("        " + names.P + "Rectangle_Round_Edges(Around_box^.Left + 1, Around_box^.Top + 1,");
  lines.Add("                                  Around_box^.Left + Around_box^.Width - 2,");
  // This is the last statement before the block's end, where Pascal needs no semicolon; a
  // statement added after it would need one here.
  lines.Add(
      "                                  Around_box^.Top + Around_box^.Height - 2, "
      "Around_box^.Corner_Radius)");
  AddVisibleClose(lines);
}

void AddDrawLine(TStringList& lines, const TDrawNames& names, bool isConst) {
  AddHeader(lines, isConst, "Line", "Aline", "Line");
  AddVisibleOpen(lines, "Aline");
  // A line has no fill, so there is no brush step, and its pen colour comes from the field Color
  // instead of Pen_Color. Both end points are passed on as stored, with no Left or Top offset.
  lines.Add("        " + names.P + "Set_Pen(Aline^.Color, Aline^.Pen_Width);");
  lines.Add(
      "        " + names.P +
      "Line(Aline^.First_Point_X, Aline^.First_Point_Y, Aline^.Second_Point_X, Aline^.Second_Point_Y);");
  AddVisibleClose(lines);
}

}  // namespace vel::designer
