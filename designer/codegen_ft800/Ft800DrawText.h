// Text pieces the FT8xx draw-routine emitters share: library call lines, field references, the
// const suffix of caption calls and the test for the touched object.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "designer/codegen/ObjTypes.h"

namespace vel::designer {

class TCodeGeneratorFT800_Pascal;

// The parts one after the other.
std::string JoinText(std::initializer_list<std::string_view> parts);
// The field reference a^.field.
std::string FieldOf(std::string_view a, std::string_view field);
// family + name + "(" + the arguments joined by ", " + ")" + terminator.
std::string LibraryCallLine(std::string_view family, std::string_view name,
                            std::initializer_list<std::string_view> args, std::string_view terminator);
// The library's solid brush style of the family, "_" + family + "_BRUSH_STYLE_SOLID".
std::string SolidBrushStyle(std::string_view family);
// "_Const" for a static type where the board's library has const variants; else empty.
std::string ConstCallSuffix(const TCodeGeneratorFT800_Pascal& generator, TObjTypes type);
// The project keeps its resources in a binary file: the library's "Ext" variants read them.
bool KeepsResourcesInBinaryFile(const TCodeGeneratorFT800_Pascal& generator);
// True in the generated program while the object `a` of the type is the touched one.
std::string PressedStateTest(std::string_view a, TObjTypes type);

}  // namespace vel::designer
