// The FT8xx resources unit: the fonts' data and the picture arrays in code, their external
// declarations in the resources include file; with a binary resource file, the resource writer's
// unit.
#include <string>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/IncludeFiles.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

std::optional<TStringList> TCodeGeneratorFT800_Pascal::GenerateResources() {
  SetIndent(0);
  Images().Clear();
  CollectImages(&Images());
  CollectFonts(Fonts());
  PlanResources();
  if (FProject != nullptr && FProject->UsesBinaryResources())
    return TCodeGeneratorAbstract::GenerateResources();

  TStringList unit, declarations, include;
  AddLine(&unit, "unit " + ProjectName() + "_resources;");
  AddFontTables(unit, declarations);
  const std::string qualifier = GetCodeQualifier(TLanguage::_lngPascal);
  for (int i = 0; i < declarations.Count(); ++i) include.Add(ExternalDeclaration(declarations[i], qualifier));
  const std::size_t firstPicture = ImageArrayNames().size();
  AddImageArrays(unit, {.Eve = true});
  for (std::size_t i = firstPicture; i < ImageArrayNames().size(); ++i)
    include.Add(ExternalDeclaration(ImageArrayNames()[i], qualifier));
  for (const char* line : {"", "implementation", "", "end."}) AddLine(&unit, line);
  if (FProject != nullptr) WriteIncludeFile(FProject->ResourcesFile, include);
  return unit;
}

}  // namespace vel::designer
