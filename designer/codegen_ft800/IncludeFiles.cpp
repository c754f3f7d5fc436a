/*
 * Writes the Pascal include file that stands beside a unit and turns an initialised declaration
 * into an external one by cutting it at its initialiser.
 */
#include "designer/codegen_ft800/IncludeFiles.h"

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "platform/FileNames.h"

namespace vel::designer {

std::string ExternalDeclaration(std::string_view declaration, std::string_view qualifier) {
  constexpr std::string_view Initialiser = " = (";
  const std::size_t at = declaration.find(Initialiser);
  if (at == std::string_view::npos) return std::string(declaration);
  return std::string(declaration.substr(0, at)) + "; " + std::string(qualifier) + " external;" +
         std::string(declaration.substr(at + Initialiser.size()));
}

bool TCodeGeneratorFT800_Pascal::WriteIncludeFile(const std::string& unitFile, const TStringList& lines) {
  const std::string file = ChangeFileExt(unitFile, ".inc");
  // A failed save becomes a report error naming the file, and false tells the caller that no
  // include file was written.
  if (lines.SaveToFile(file)) return true;
  Report().AddError("Cannot write the include file " + file + ".");
  return false;
}

}  // namespace vel::designer
