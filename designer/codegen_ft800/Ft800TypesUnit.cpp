// The FT8xx types unit: the basic and object record types, then the screen records.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"

namespace vel::designer {

// Builds the unit from top to bottom. The object records are added before the screen records, and
// both stand above "implementation", which makes them visible to the units that use this one.
TStringList TCodeGeneratorFT800_Pascal::GenerateTypes() {
  TStringList lines;
  lines.Add("unit " + ProjectName() + "_types;");
  lines.Add("");
  AddTypeDeclarations(lines);
  // Writes one screen record and its pointer type; isConst chooses the fields and also the "code"
  // qualifier.
  const auto record = [&](const char* name, TObjTypesSet types, bool isMain, bool isConst) {
    lines.Add(std::string("type ") + name + " = record");
    AddScreenRecordFields(lines, types, isMain, isConst);
    lines.Add(isConst ? "end; code;" : "end;");
    lines.Add(std::string("type ") + name + "Ptr = ^" + name + ";");
  };
  if (HasConstScreens()) record("TCScreen", UsedConstObjTypes(), false, true);
  if (HasDynamicScreens()) record("TScreen", UsedDynamicObjTypes(), false, false);
  // TQnScreen covers all used types but is written only beside constant screens; a purely dynamic
  // design gets TScreen alone.
  if (HasConstScreens()) record("TQnScreen", UsedObjTypes(), true, false);
  for (const char* line : {"", "implementation", "", "end."}) lines.Add(line);
  return lines;
}

}  // namespace vel::designer
