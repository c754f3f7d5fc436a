#include "designer/hardware/BoardDefinitionFiles.h"

#include <filesystem>
#include <string>

#include "designer/hardware/Controllers.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The names without extension of the regular files of the folder whose extension is `ext`
// (without regard to case), sorted without regard to case.
TStringList FileNamesOf(const std::string& folder, std::string_view ext) {
  TStringList names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ResolvePathCase(folder), error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && SameText(ExtractFileExt(name), ext))
      names.Add(ChangeFileExt(name, ""));
  }
  names.Sort();
  return names;
}

}  // namespace

std::unique_ptr<TStringList> GetBoardDefinitionFiles(std::string_view programFolder) {
  SetBoardDefinitionFolder(IncludeTrailingPathDelimiter(programFolder) + "Board Defs/");
  auto result = std::make_unique<TStringList>();
  const TStringList names = FileNamesOf(BoardDefinitionFolder(), ".XML");
  for (int i = 0; i < names.Count(); ++i) {
    const std::string file = names[i] + ".xml";
    if (!SameText(file, DisplayCatalogueFile) && !SameText(file, TouchCatalogueFile)) result->Add(names[i]);
  }
  return result;
}

std::unique_ptr<TStringList> GetConfigSchemeNames(std::string_view programFolder) {
  auto result = std::make_unique<TStringList>();
  result->Add("Default");
  const TStringList names = FileNamesOf(IncludeTrailingPathDelimiter(programFolder) + "Schemes/", ".cfgsch");
  for (int i = 0; i < names.Count(); ++i)
    if (result->IndexOf(names[i]) < 0) result->Add(names[i]);
  return result;
}

bool IsValidPatternName(std::string_view name) {
  if (name.empty() || StartsText("xml", name)) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !digit(c) && c != '.' && c != '-') return false;
  return true;
}

}  // namespace vel::designer
