// The frame of the FT8xx driver unit and its include file, filled side by side: each declaration
// section goes to the unit in its defining form and to the include file in its external form.
#include <string>
#include <utility>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

TStringList TCodeGeneratorFT800_Pascal::GenerateDriver() {
  FCurrentScreenPrefix = HasConstScreens() ? "CurrentQnScreen." : "CurrentScreen^.";
  const std::string& name = ProjectName();
  TStringList unit, include;
  unit.Add("unit " + name + "_driver;");
  unit.Add("");
  unit.Add("uses " + name + "_types, " + name + "_objects, " + name + "_resources, " + name +
           "_events_code;");
  unit.Add("");
  AddExternMemoryDeclarations(&unit);
  AddModuleConnections(unit);
  unit.Add("");

  // A section in both lists, then the given number of empty lines in both.
  const auto both = [&](auto&& section, int blanks) {
    for (auto [lines, external] : {std::pair{&unit, false}, std::pair{&include, true}}) {
      section(*lines, external);
      for (int i = 0; i < blanks; ++i) lines->Add("");
    }
  };
  constexpr auto language = TLanguage::_lngPascal;
  both([&](TStringList& lines, bool external) { AddTextAlignmentConstants(lines, external); }, 1);
  both([&](TStringList& lines, bool external) { AddObjTypeConstants(lines, language, external); }, 1);
  both([&](TStringList& lines, bool external) { AddEventTypeConstants(lines, language, external); }, 1);
  both([&](TStringList& lines, bool external) { AddSoundActionConstants(lines, external); }, 1);
  both([&](TStringList& lines, bool external) { AddResourceLoadingConstants(lines, external); }, 1);
  both([&](TStringList& lines, bool external) { AddDisplayEffectConstants(lines, external); }, 1);
  both([&](TStringList& lines, bool external) { AddStackFlagConstants(lines, language, external); }, 1);
  both([&](TStringList& lines, bool external) { AddDefaultConfiguration(lines, external); }, 2);
  both([&](TStringList& lines, bool external) { AddScreenDeclarations(lines, external); }, 2);

  unit.Add("implementation");
  AddDriverImplementation(unit);
  unit.Add("end.");
  if (FProject != nullptr) WriteIncludeFile(FProject->DriverFile, include);
  return unit;
}

}  // namespace vel::designer
