// The frame the FT8xx draw routines share: head, locals, the Visible test around the body.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

using TDrawBodyEmitter = void (TCodeGeneratorFT800_Pascal::*)(TStringList&, std::string_view, TObjTypes);

// The const variant of a type with one when `isStatic`, else the type.
TObjTypes DrawRoutineType(TObjTypes dynamicType, bool isStatic);
// "A" + the type's short name.
std::string DrawRoutineParameter(TObjTypes type);
// An empty line, "procedure Draw<short name>(<parameter>: <record type>Ptr);", the locals, and the
// body at level 2 inside "if (<parameter>^.Visible) then".
void AddDrawRoutineFrame(TCodeGeneratorFT800_Pascal& generator, TStringList& lines, TObjTypes type,
                         const std::vector<std::string>& locals, TDrawBodyEmitter body);

}  // namespace vel::designer
