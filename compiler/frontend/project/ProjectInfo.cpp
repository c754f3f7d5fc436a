/*
 * Fills the settings of one build from its project file and finds source files for it.
 * SetProjectFileName has to come before LoadFromFile, which reads the file stored there and adds
 * the folder derived from it to the search paths. Those paths are read before the file entries, as
 * each entry is looked up through them. TSourceFinder tries the project's own sources first and
 * then the same search paths.
 */
#include "compiler/frontend/project/ProjectInfo.h"

#include "compiler/frontend/mcu/DeviceFamily.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

TProjectInfo::TProjectInfo() {
  SetProjectFileName("");
  SetDeviceName("");
  SetClock(0);
}

void TProjectInfo::SetProjectFileName(std::string_view name) {
  ProjectFileName = name;
  ProjectFolder = ExtractFilePath(name);
  auto derived = [name](std::string_view ext) {
    // An empty project name gives empty output names, not bare extensions.
    return name.empty() ? std::string() : ChangeFileExt(name, ext);
  };
  HexFileName = derived(".hex");
  LstFileName = derived(".lst");
  AsmFileName = derived(".asm");
  DbgFileName = derived(".dbg");
  CfgFileName = derived(".cfg");
}

std::string TProjectInfo::FindInSearchPaths(std::string_view name) const {
  return FindInFolders(SearchPaths, name);
}

void TProjectInfo::SetDeviceName(std::string_view name) {
  DeviceName = IsValidDeviceName(name) ? std::string(name) : std::string();
}

std::string TProjectInfo::FindSourceFile(std::string_view name) const {
  return TSourceFinder(*this).Find(name);
}

TSourceFinder::TSourceFinder(const TProjectInfo& project) : FProject(project) {
  const TStringList& sources = project.Sources;
  // Sources with the same file name in different folders share one key, their indexes kept in list
  // order.
  for (int i = 0; i < sources.Count(); ++i) FSources[LowerCase(ExtractFileName(sources[i]))].push_back(i);
}

// The first source of that file name that exists, else the search paths'.
std::string TSourceFinder::Find(std::string_view name) const {
  const auto named = FSources.find(LowerCase(ExtractFileName(name)));
  if (named != FSources.end())
    for (const int i : named->second)
      if (FileExists(FProject.Sources[i])) return ResolvePathCase(FProject.Sources[i]);
  return FProject.FindInSearchPaths(name);
}

void TProjectInfo::LoadFromFile() {
  if (ProjectFileName.empty() || !FileExists(ProjectFileName)) return;
  TIniFile ini(ResolvePathCase(ProjectFileName));
  SetDeviceName(ini.ReadString("DEVICE", "Name", "Unknown"));
  SetClock(ini.ReadInteger("DEVICE", "Clock", 8));
  // A value above 1000 is taken as Hz: 12500000 becomes 12.5.
  if (Clock > 1000) SetClock(Clock / 1000000);

  for (const auto& [k, path] : ini.ReadNumberedValues("SEARCH_PATH", "Path")) SearchPaths.Add(path);
  // Added last, so the folders named in the file are searched first.
  if (SearchPaths.IndexOf(ProjectFolder) < 0) SearchPaths.Add(ProjectFolder);

  for (const auto& [k, file] : ini.ReadNumberedValues("FILES", "File")) {
    const std::string found = FindInSearchPaths(file);
    if (found.empty()) continue;
    Sources.Add(found);
    // Only the entry numbered 0 sets MainFile; if it is not found, MainFile stays unchanged.
    if (k == 0) MainFile = found;
  }
}

}  // namespace vel
