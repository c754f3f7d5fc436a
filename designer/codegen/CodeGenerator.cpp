#include "designer/codegen/CodeGenerator.h"

#include <algorithm>

#include "designer/core/GlobalUtil.h"
#include "platform/FileNames.h"

namespace vel::designer {

TCodeGeneratorAbstract::~TCodeGeneratorAbstract() = default;

void TCodeGeneratorAbstract::SetProjectFile(const std::string& projectFile) {
  FProjectFolder = ExtractFilePath(projectFile);
  FProjectName = ChangeFileExt(ExtractFileName(projectFile), "");
}

TStringList TCodeGeneratorAbstract::GenerateHandlerStubs(const TStringList& eventsText,
                                                         const std::vector<std::string>& names) {
  TStringList result;
  result.AddStrings(eventsText);
  int at = std::max(TGlobalUtil::FindUnitEnd(eventsText), 0);
  for (const std::string& name : names)
    for (const std::string& line :
         {std::string(), "procedure " + name + "();", std::string("  begin"), std::string("  end;")})
      result.Insert(at++, line);
  return result;
}

}  // namespace vel::designer
