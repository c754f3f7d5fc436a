// The pieces the draw procedures of the driver share: the library names they call, the caption
// measurement, the font choice and the brush of the pressed state.
#pragma once

#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

struct TDrawNames {
  std::string P;          // display prefix
  std::string S;          // display suffix
  std::string F;          // font routine
  std::string CL;         // caption length variable
  std::string CH;         // caption height variable
  bool Internal = false;  // the microcontroller's own LCD controller
};

TDrawNames MakeDrawNames(const TCodeGeneratorBase& generator);

// n blanks.
std::string Blanks(int n);

// "var caption_length, caption_height : word;" on the internal controller only.
void AddInternalCaptionVars(TStringList& lines, const TDrawNames& names);

// The caption's size into CL and CH, at `indent`: with its left and top in the display library's
// globals, or on the internal controller zeroed and returned through their addresses. `c` is the
// const text prefix.
void AddCaptionMeasure(TStringList& lines, const TDrawNames& names, int indent, std::string_view c,
                       std::string_view caption, std::string_view left, std::string_view top);

// The vertical or horizontal font of the object `a` (a pointer name), the if at 8 blanks.
void AddFontChoice(TStringList& lines, const TDrawNames& names, std::string_view a);

// ALeft 4 inside the left or right edge or centred over `width`, at 8 blanks, and an empty line.
void AddHorizontalAlignment(TStringList& lines, const TDrawNames& names, std::string_view a,
                            std::string_view width);

struct TPressedForm {
  int Indent = 8;
  bool Parenthesised = false;  // "if (object_pressed = 1) then"
  bool Split = false;          // the brushes on two lines
  std::string_view Else = "else";
};

// The pressed brush once, clearing object_pressed, else the normal brush.
void AddPressedBrush(TStringList& lines, const TDrawNames& names, std::string_view a,
                     const TPressedForm& form);

}  // namespace vel::designer
