/*
 * Produces the unit with font and picture data for projects that keep resources in code, and hands
 * projects with binary resources to the base generator. Fonts and images are collected before that
 * choice, so both paths start from fresh lists.
 */
#include "designer/codegen_tft/ResourcesUnit.h"

#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/project/ProjectVistel.h"

namespace vel::designer {

void AddPictureArrays(TCodeGeneratorBase& generator, TStringList& lines) {
  // AddImageArrays returns the kinds it wrote, and the generator keeps them for later steps.
  generator.NotePictureKinds(generator.AddImageArrays(lines, {.JpegAsBitmap = true}));
}

TStringList GenerateTftResourcesUnit(TCodeGeneratorBase& generator) {
  TStringList lines;
  lines.Add("unit " + generator.ProjectName() + "_resources;");
  lines.Add("");
  for (const TFontEntry& font : generator.Fonts())
    for (const std::string& line : font.Lines) lines.Add(line);
  AddPictureArrays(generator, lines);
  for (const char* line : {"", "implementation", "", "end."}) lines.Add(line);
  return lines;
}

std::optional<TStringList> TCodeGeneratorBase::GenerateResources() {
  CollectFonts(Fonts());
  // Without clearing, pictures from an earlier run would stay in the list.
  Images().Clear();
  CollectImages(&Images());
  if (FProject != nullptr && FProject->UsesBinaryResources())
    return TCodeGeneratorAbstract::GenerateResources();
  FCurrentScreenPrefix.clear();
  SetResourceFileName({});
  return GenerateTftResourcesUnit(*this);
}

std::optional<TStringList> TCodeGeneratorBase::GenerateResourcesHeader() {
  if (FProject != nullptr && FProject->UsesBinaryResources())
    return TCodeGeneratorAbstract::GenerateResourcesHeader();
  // An empty list, not an absent value: resources kept in code add no header lines.
  return TStringList();
}

}  // namespace vel::designer
