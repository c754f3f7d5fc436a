/*
 * Appends the Pascal draw procedures of buttons, check boxes and radio buttons to a list of lines,
 * in the order they will stand in the driver. The library names come from TDrawNames and the
 * shared fragments from the draw pieces, so what remains here is mainly geometry. Each emitted
 * procedure tests Visible first, then sets brush, pen and font ahead of the calls that depend on
 * them, and measures a caption before using its size. object_pressed is shared by all the emitted
 * procedures and is reset by the draw that uses it, so one press colours one draw.
 */
#include "designer/codegen_tft/DrawButtons.h"

#include <string>

namespace vel::designer {

// The dynamic and the const button share this body; they differ in the procedure's name, the
// pointer type and the text routine prefix. That prefix has to reach both the measuring and the
// writing call, because both read the same caption.
void AddDrawButton(TStringList& lines, const TDrawNames& names, bool isConst, std::string_view c) {
  const std::string a = "Abutton";
  const std::string cp(c);
  lines.Add(isConst ? "procedure DrawCButton(Abutton : ^TCButton);"
                    : "procedure DrawButton(Abutton : ^TButton);");
  lines.Add("var ALeft, ATop : word;");
  AddInternalCaptionVars(lines, names);
  lines.Add("  begin");
  lines.Add("    if (Abutton^.Visible <> 0) then");
  lines.Add("      begin");
  // The brush comes before the rectangle, since the library fills a shape with the brush that is
  // current when it is drawn.
  AddPressedBrush(lines, names, a, {});
  lines.Add("        " + names.P + "Set_Pen(Abutton^.Pen_Color, Abutton^.Pen_Width);");
  // The far corner is the last pixel inside the button: Left 10 and Width 50 give a right edge of
  // 59.
  lines.Add("        " + names.P +
            "Rectangle(Abutton^.Left, Abutton^.Top, Abutton^.Left + Abutton^.Width - 1, Abutton^.Top + "
            "Abutton^.Height - 1);");
  AddFontChoice(lines, names, a);
  // Must follow the font choice, as the caption's size depends on the current font, and must
  // precede the alignment, which computes with that size.
  AddCaptionMeasure(lines, names, 8, cp, "Abutton^.Caption", "Abutton^.Left", "Abutton^.Top");
  AddHorizontalAlignment(lines, names, a, a + "^.Width");
  // With Top 20, Height 40 and a caption 16 high, ATop becomes 24 at the top, 32 in the middle and
  // 40 at the bottom. The edge cases keep a margin of 4 pixels.
  lines.Add("        if (Abutton^.TextAlignVertical = _tavTop) then");
  lines.Add("          ATop := Abutton^.Top + 4");
  lines.Add("        else if (Abutton^.TextAlignVertical = _tavMiddle) then");
  lines.Add("          ATop := Abutton^.Top + ((Abutton^.Height - " + names.CH + ") div 2)");
  lines.Add("        else if (Abutton^.TextAlignVertical = _tavBottom) then");
  lines.Add("          ATop := Abutton^.Top + Abutton^.Height - " + names.CH + " - 4;");
  lines.Add("");
  lines.Add("        " + names.P + "Write_" + cp + "Text(Abutton^.Caption, ALeft, ATop);");
  lines.Add("      end;");
  lines.Add("  end;");
}

// The box is a square with the object's Height as its side. TextAlign decides the layout: with
// _taLeft the box stands at the left edge and the caption after it, with _taRight the box stands
// at the right edge and the caption begins at the left.
void AddDrawCheckBox(TStringList& lines, const TDrawNames& names) {
  const std::string& p = names.P;
  const std::string cont = Blanks(37);
  lines.Add("");
  lines.Add("procedure DrawCheckBox(ACheckBox : ^TCheckBox);");
  AddInternalCaptionVars(lines, names);
  lines.Add("begin");
  lines.Add("  if (ACheckBox^.Visible <> 0) then");
  lines.Add("    begin");
  AddPressedBrush(lines, names, "ACheckBox", {.Indent = 6, .Else = "else "});
  lines.Add("      " + p + "Set_Pen(ACheckBox^.Pen_Color, ACheckBox^.Pen_Width);");
  lines.Add("      " + names.F + "(ACheckBox^.FontName, ACheckBox^.Font_Color, FO_HORIZONTAL" + names.S +
            ");");
  lines.Add("      if (ACheckBox^.TextAlign = _taLeft) then");
  lines.Add("        begin");
  lines.Add("          if (ACheckBox^.Rounded <> 0) then");
  lines.Add("            " + p +
            "Rectangle_Round_Edges(ACheckBox^.Left, ACheckBox^.Top, ACheckBox^.Left + ACheckBox^.Height, "
            "ACheckBox^.Top + ACheckBox^.Height - 1, ACheckBox^.Corner_Radius)");
  lines.Add("          else");
  lines.Add(
      "            " + p +
      "Rectangle(ACheckBox^.Left, ACheckBox^.Top, ACheckBox^.Left + ACheckBox^.Height, ACheckBox^.Top + "
      "ACheckBox^.Height - 1);");
  lines.Add("          if (ACheckBox^.Checked <> 0) then");
  lines.Add("            begin");
  lines.Add("              " + p + "Set_Pen(ACheckBox^.Pen_Color, ACheckBox^.Height div 8);");
  // The mark is a short stroke down and a long stroke up. With Height 20, and counted from the
  // box's corner, the first runs from (5, 11) to (9, 15) and the second from (11, 15) to (15, 5).
  lines.Add("              " + p + "Line(ACheckBox^.Left  + ACheckBox^.Height div 5 + 1 ,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height div 2 + 1,");
  lines.Add(cont + "ACheckBox^.Left  + ACheckBox^.Height div 2 - 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height - ACheckBox^.Height div 5 - 1);");
  lines.Add("              " + p + "Line(ACheckBox^.Left  + ACheckBox^.Height div 2 + 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height -  ACheckBox^.Height div 5 - 1,");
  lines.Add(cont + "ACheckBox^.Left  + ACheckBox^.Height - ACheckBox^.Height div 5 - 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height div 5 + 1);");
  lines.Add("            end;");
  AddCaptionMeasure(lines, names, 12, "", "ACheckBox^.Caption", "ACheckBox^.Left + ACheckBox^.Height + 4",
                    "ACheckBox^.Top");
  // The caption is centred on the box's height: Top 20, Height 30 and a caption 16 high put it at
  // 27.
  lines.Add("            " + p +
            "Write_Text(ACheckBox^.Caption, ACheckBox^.Left + ACheckBox^.Height + 3, (ACheckBox^.Top + "
            "((ACheckBox^.Height - " +
            names.CH + ") div 2)));");
  lines.Add("        end");
  lines.Add("      else if (ACheckBox^.TextAlign = _taRight) then");
  lines.Add("        begin");
  lines.Add("          if (ACheckBox^.Rounded <> 0) then");
  // The box's left edge is found from the right: Left 10, Width 100 and Height 20 place it from 90
  // to 110.
  lines.Add("            " + p +
            "Rectangle_Round_Edges(ACheckBox^.Left + ACheckBox^.Width - ACheckBox^.Height  , ACheckBox^.Top, "
            "ACheckBox^.Left + ACheckBox^.Width, ACheckBox^.Top + ACheckBox^.Height - 1, "
            "ACheckBox^.Corner_Radius)");
  lines.Add("          else");
  lines.Add(
      "            " + p +
      "Rectangle(ACheckBox^.Left + ACheckBox^.Width - ACheckBox^.Height  , ACheckBox^.Top, ACheckBox^.Left + "
      "ACheckBox^.Width, ACheckBox^.Top + ACheckBox^.Height - 1);");
  lines.Add("          if (ACheckBox^.Checked <> 0) then");
  lines.Add("            begin");
  lines.Add("              " + p + "Set_Pen(ACheckBox^.Pen_Color, ACheckBox^.Height div 8);");
  // This is the left-hand mark moved by Width - Height. With Width 100 and Height 20 the shift is
  // 80, so the strokes start at 85 and 91 instead of 5 and 11. A change to one mark has to be made
  // in the other too.
  lines.Add("              " + p +
            "Line(ACheckBox^.Left  + ACheckBox^.Width - ACheckBox^.Height + ACheckBox^.Height div 5 + 1,");
  lines.Add(cont + "ACheckBox^.Top +  ACheckBox^.Height div 2 + 1,");
  lines.Add(cont + "ACheckBox^.Left + ACheckBox^.Width  - ACheckBox^.Height div 2 - 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height - ACheckBox^.Height div 5 - 1);");
  lines.Add("              " + p + "Line(ACheckBox^.Left + ACheckBox^.Width  - ACheckBox^.Height div 2 + 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height -  ACheckBox^.Height div 5 - 1,");
  lines.Add(cont + "ACheckBox^.Left + ACheckBox^.Width  - ACheckBox^.Height div 5 - 1,");
  lines.Add(cont + "ACheckBox^.Top   + ACheckBox^.Height div 5 + 1);");
  lines.Add("            end;");
  AddCaptionMeasure(lines, names, 10, "", "ACheckBox^.Caption", "ACheckBox^.Left + 3", "ACheckBox^.Top");
  lines.Add("          " + p +
            "Write_Text(ACheckBox^.Caption, ACheckBox^.Left + 3, ACheckBox^.Top + (ACheckBox^.Height - " +
            names.CH + ") div 2);");
  lines.Add("        end;");
  lines.Add("    end;");
  lines.Add("end;");
}

namespace {

// One side of the radio button: its ring, the inner disc when checked, its caption.
void AddRadioSide(TStringList& lines, const TDrawNames& names, bool left) {
  const std::string& p = names.P;
  // The ring's radius is half the Height, so its centre lies that far inside the chosen edge. With
  // Left 10, Width 100 and Height 20 it is at 20 on the left and at 100 on the right.
  const std::string centreX = left ? "ARadioButton^.Left + ARadioButton^.Height div 2"
                                   : "ARadioButton^.Left  + ARadioButton^.Width - ARadioButton^.Height div 2";
  const std::string centre = ", ARadioButton^.Top + ARadioButton^.Height div 2, ARadioButton^.Height div 2";
  // The whole ring is drawn with the background colour and no gradient before Checked is tested,
  // so an unchecked button consists of this circle alone.
  lines.Add("          " + p +
            "Set_Brush(ARadioButton^.Transparent,ARadioButton^.Background_Color,0,0,0,0);");
  lines.Add("          " + p + "Circle(" + centreX + centre + ");");
  lines.Add("          if (ARadioButton^.Checked <> 0) then");
  lines.Add("            begin");
  // The press colour applies to the inner disc, so the pressed test stands inside the checked
  // branch.
  AddPressedBrush(lines, names, "ARadioButton",
                  {.Indent = 14, .Parenthesised = true, .Else = left ? "else" : "else "});
  // The disc shares the ring's centre and is smaller by circleOffset: Height 20 gives an offset of
  // 4, hence a disc of radius 6 in a ring of radius 10.
  lines.Add("              " + p + "Circle(" + centreX + (left ? " " : "") + centre + " - circleOffset);");
  lines.Add("            end");
  lines.Add("          else ");
  lines.Add("            begin");
  // An unchecked button draws no disc and so never reaches the pressed brush. The flag has to be
  // cleared here, or the next object drawn would take the press colour.
  lines.Add("              if (object_pressed = 1) then");
  lines.Add("                object_pressed := 0;");
  lines.Add("            end;");
  if (left) {
    AddCaptionMeasure(lines, names, 10, "", "ARadioButton^.Caption",
                      "ARadioButton^.Left + ARadioButton^.Height + 4", "ARadioButton^.Top");
    lines.Add("          " + p +
              "Write_Text(ARadioButton^.Caption, ARadioButton^.Left + ARadioButton^.Height + 4, "
              "(ARadioButton^.Top + "
              "((ARadioButton^.Height - " +
              names.CH + ") div 2)));");
  } else {
    AddCaptionMeasure(lines, names, 10, "", "ARadioButton^.Caption", "ARadioButton^.Left + 3",
                      "ARadioButton^.Top");
    lines.Add("          " + p +
              "Write_Text(ARadioButton^.Caption, ARadioButton^.Left + 3, ARadioButton^.Top + "
              "(ARadioButton^.Height - " +
              names.CH + ") div 2);");
  }
}

}  // namespace

// The procedure's frame sets what both sides have in common, the disc offset, the pen and the
// font, and then emits the side twice, once for each branch of the alignment test.
void AddDrawRadioButton(TStringList& lines, const TDrawNames& names) {
  lines.Add("");
  lines.Add("procedure DrawRadioButton(ARadioButton : ^TRadioButton);");
  lines.Add("var circleOffset : integer;");
  AddInternalCaptionVars(lines, names);
  lines.Add("begin");
  lines.Add("  if (ARadioButton^.Visible <> 0) then");
  lines.Add("    begin");
  lines.Add("      circleOffset := ARadioButton^.Height / 5;");
  lines.Add("      " + names.P + "Set_Pen(ARadioButton^.Pen_Color, ARadioButton^.Pen_Width);");
  lines.Add("      " + names.F + "(ARadioButton^.FontName, ARadioButton^.Font_Color, FO_HORIZONTAL" +
            names.S + ");");
  // Any alignment other than _taLeft takes the second branch, with the ring at the right edge.
  lines.Add("      if (ARadioButton^.TextAlign = _taLeft) then");
  lines.Add("        begin");
  AddRadioSide(lines, names, true);
  lines.Add("        end");
  lines.Add("      else");
  lines.Add("        begin");
  AddRadioSide(lines, names, false);
  lines.Add("        end;");
  lines.Add("    end;");
  lines.Add("end;");
}

}  // namespace vel::designer
