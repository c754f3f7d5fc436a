#include "compiler/frontend/project/ProjectInfo.h"

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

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
    return name.empty() ? std::string() : ChangeFileExt(name, ext);
  };
  HexFileName = derived(".hex");
  LstFileName = derived(".lst");
  AsmFileName = derived(".asm");
  DbgFileName = derived(".dbg");
  CfgFileName = derived(".cfg");
}

std::string TProjectInfo::FindInSearchPaths(std::string_view name) const {
  for (int i = 0; i < SearchPaths.Count(); ++i) {
    std::string path = SearchPaths[i] + std::string(name);
    if (FileExists(path)) return ResolvePathCase(path);
  }
  return {};
}

std::string TProjectInfo::FindSourceFile(std::string_view name) const {
  for (int i = 0; i < Sources.Count(); ++i)
    if (SameFileName(ExtractFileName(Sources[i]), ExtractFileName(name)) && FileExists(Sources[i]))
      return ResolvePathCase(Sources[i]);
  return FindInSearchPaths(name);
}

void TProjectInfo::LoadFromFile() {
  if (ProjectFileName.empty() || !FileExists(ProjectFileName)) return;
  TIniFile ini(ResolvePathCase(ProjectFileName));
  SetDeviceName(ini.ReadString("DEVICE", "Name", "Unknown"));
  SetClock(ini.ReadInteger("DEVICE", "Clock", 8));
  if (Clock > 1000) SetClock(Clock / 1000000);

  const int32_t pathCount = ini.ReadInteger("SEARCH_PATH", "Count", 0);
  for (int32_t k = 0; k < pathCount; ++k)
    SearchPaths.Add(ini.ReadString("SEARCH_PATH", "Path" + IntToStr(k), ""));
  if (SearchPaths.IndexOf(ProjectFolder) < 0) SearchPaths.Add(ProjectFolder);

  const int32_t fileCount = ini.ReadInteger("FILES", "Count", 0);
  for (int32_t k = 0; k < fileCount; ++k) {
    const std::string found = FindInSearchPaths(ini.ReadString("FILES", "File" + IntToStr(k), ""));
    if (found.empty()) continue;
    Sources.Add(found);
    if (k == 0) MainFile = found;
  }
}

}  // namespace vel
