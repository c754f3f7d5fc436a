/*
 * Supplies the fragments of Pascal text from which the driver's draw procedures are built, with
 * the library's names filled in from one TDrawNames. That record is made once from the generator
 * and then passed to each function, so the fragments themselves never look at the project. Its
 * Internal flag selects between two ways of learning a caption's size, which changes both the
 * local variables and the measuring call.
 */
#include "designer/codegen_tft/DrawPieces.h"

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/hardware/Board.h"

namespace vel::designer {

namespace {

// The brush of `a` with its own colours, or with the press colour and the gradient reversed.
// `split` breaks the line after the orientation, the rest 14 blanks further in.
void AddBrush(TStringList& lines, const TDrawNames& names, int indent, std::string_view a, bool pressed,
              bool split) {
  const std::string o(a);
  const std::string head = Blanks(indent) + names.P + "Set_Brush(" + o + "^.Transparent, " + o +
                           (pressed ? "^.Press_Color, " : "^.Color, ") + o + "^.Gradient, " + o +
                           "^.Gradient_Orientation,";
  const std::string start = o + "^.Gradient_Start_Color", end = o + "^.Gradient_End_Color";
  // The press state swaps the start and end colours as well as replacing Color, so an object
  // filled with a gradient also changes visibly when pressed.
  const std::string colours = pressed ? end + ", " + start + ");" : start + ", " + end + ");";
  if (split) {
    lines.Add(head);
    lines.Add(Blanks(indent + 14) + colours);
  } else {
    lines.Add(head + " " + colours);
  }
}

}  // namespace

TDrawNames MakeDrawNames(const TCodeGeneratorBase& generator) {
  const TTFTGenerationNames& n = generator.Names();
  // The values follow the field order of TDrawNames: P, S, F, CL, CH, Internal. Without a board
  // Internal is false.
  return {n.DisplayPrefix,     n.DisplaySuffix,
          n.FontRoutineName,   n.CaptionLengthName,
          n.CaptionHeightName, generator.Board() != nullptr && generator.Board()->IsTIVA()};
}

std::string Blanks(int n) {
  // n must not be negative: the cast would turn -1 into an enormous length and the string's
  // constructor would throw.
  return std::string(static_cast<std::size_t>(n), ' ');
}

void AddInternalCaptionVars(TStringList& lines, const TDrawNames& names) {
  if (names.Internal) lines.Add("var caption_length, caption_height : word;");
}

void AddCaptionMeasure(TStringList& lines, const TDrawNames& names, int indent, std::string_view c,
                       std::string_view caption, std::string_view left, std::string_view top) {
  const std::string routine =
      Blanks(indent) + names.P + "Write_" + std::string(c) + "Text_Return_Pos(" + std::string(caption);
  // Here the measuring call takes the position and leaves the size in variables it is not given.
  // The other form passes no position but the addresses of the two variables.
  if (!names.Internal) {
    lines.Add(routine + ", " + std::string(left) + ", " + std::string(top) + ");");
    return;
  }
  lines.Add(Blanks(indent) + names.CL + " := 0;");
  lines.Add(Blanks(indent) + names.CH + " := 0;");
  lines.Add(routine + ", @" + names.CL + ", @" + names.CH + ");");
}

void AddFontChoice(TStringList& lines, const TDrawNames& names, std::string_view a) {
  const std::string font =
      Blanks(10) + names.F + "(" + std::string(a) + "^.FontName, " + std::string(a) + "^.Font_Color, ";
  lines.Add("        if (" + std::string(a) + "^.VerticalText <> 0) then");
  // No semicolon ends this line, because Pascal does not allow one before else. The same holds for
  // the branches of the alignment below.
  lines.Add(font + "FO_VERTICAL_COLUMN" + names.S + ")");
  lines.Add("        else");
  lines.Add(font + "FO_HORIZONTAL" + names.S + ");");
}

void AddHorizontalAlignment(TStringList& lines, const TDrawNames& names, std::string_view a,
                            std::string_view width) {
  const std::string o(a), w(width);
  // With Left 10, a width of 100 and a caption 40 long, ALeft becomes 14 at the left, 40 in the
  // centre and 66 at the right. CL must have been measured before this text runs.
  lines.Add("        if (" + o + "^.TextAlign = _taLeft) then");
  lines.Add("          ALeft := " + o + "^.Left + 4");
  lines.Add("        else if (" + o + "^.TextAlign = _taCenter) then");
  lines.Add("          ALeft := " + o + "^.Left + (" + w + " - " + names.CL + ") div 2");
  lines.Add("        else if (" + o + "^.TextAlign = _taRight) then");
  lines.Add("          ALeft := " + o + "^.Left + " + w + " - " + names.CL + " - 4;");
  lines.Add("");
}

void AddPressedBrush(TStringList& lines, const TDrawNames& names, std::string_view a,
                     const TPressedForm& form) {
  const int n = form.Indent;
  lines.Add(Blanks(n) + (form.Parenthesised ? "if (object_pressed = 1) then" : "if object_pressed = 1 then"));
  lines.Add(Blanks(n + 2) + "begin");
  // Clearing the flag inside the branch limits the press colour to a single draw; the next one
  // takes the normal brush.
  lines.Add(Blanks(n + 4) + "object_pressed := 0;");
  AddBrush(lines, names, n + 4, a, true, form.Split);
  lines.Add(Blanks(n + 2) + "end");
  lines.Add(Blanks(n) + std::string(form.Else));
  // This call is the whole else branch, with no begin and end around it, so AddBrush must emit
  // exactly one Pascal statement.
  AddBrush(lines, names, n + 2, a, false, form.Split);
}

}  // namespace vel::designer
