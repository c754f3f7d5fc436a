// The frame of the FT8xx objects unit and its include file of the objects' external declarations.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

// Fills two lists in step: each step runs once for the unit and once for the include, the flag
// telling them apart, and declarations precede the draw handler table in both. The unit goes back
// to the caller; the include is written here, and only when a project is set.
TStringList TCodeGeneratorFT800_Pascal::GenerateObjects() {
  const std::string& name = ProjectName();
  TStringList unit, include;
  for (const std::string& line :
       {"unit " + name + "_objects;", std::string(),
        "uses " + name + "_types, " + name + "_resources, " + name + "_events_code;", std::string(),
        "{$I " + name + "_driver.inc}", std::string()})
    unit.Add(line);
  AddObjectDeclarations(unit, false);
  AddObjectDeclarations(include, true);
  AddDrawHandlerTable(unit, TLanguage::_lngPascal, false);
  AddDrawHandlerTable(include, TLanguage::_lngPascal, true);
  for (const char* line : {"", "implementation", "", "end."}) unit.Add(line);
  if (FProject != nullptr) WriteIncludeFile(FProject->ObjectsFile, include);
  return unit;
}

}  // namespace vel::designer
