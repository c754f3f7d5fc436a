#include "ide/projects/ProjectGroupFile.h"

#include <algorithm>

#include "compiler/frontend/project/Processor.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace vel::ide {

namespace {

constexpr std::string_view ProjectsSection = "PROJECTS";
constexpr std::string_view ActiveSection = "ActiveProject";

std::string ProjectKey(std::size_t position) {
  return "Project" + IntToStr(static_cast<int64_t>(position));
}

}  // namespace

bool WriteProjectGroup(const std::string& groupFile, const std::vector<std::string>& projectFiles,
                       int32_t activeIndex) {
  TIniFile ini;
  ini.SetFileName(FileExists(groupFile) ? ResolvePathCase(groupFile) : groupFile);
  if (FileExists(groupFile) && !ini.Load()) return false;
  const std::string folder = ExtractFilePath(ExpandFileName(groupFile));
  ini.WriteInteger(ProjectsSection, "Count", static_cast<int32_t>(projectFiles.size()));
  for (std::size_t i = 0; i < projectFiles.size(); ++i)
    ini.WriteString(ProjectsSection, ProjectKey(i), ExtractRelativePath(folder, projectFiles[i]));
  ini.WriteInteger(ActiveSection, "Index", activeIndex);
  return ini.UpdateFile();
}

bool ReadProjectGroup(const std::string& groupFile, TProjectGroup& group) {
  TIniFile ini;
  ini.SetFileName(ResolvePathCase(groupFile));
  if (!ini.Load()) return false;
  const std::string folder = ExtractFilePath(ExpandFileName(groupFile));
  // Entries up to the last key present: the ones after it would all be empty. A gap keeps its
  // empty entries up to as many as the keys present; a damaged number makes no more.
  group.Projects.clear();
  std::vector<TIniFile::TNumberedValue> values = ini.ReadNumberedValues(ProjectsSection, "Project");
  for (auto& [number, value] : values) {
    const std::size_t position =
        std::max(group.Projects.size(), std::min(static_cast<std::size_t>(number), values.size()));
    group.Projects.resize(position + 1);
    std::string& name = group.Projects.back();
    name = std::move(value);
    if (IsRelativePath(name)) name = ExpandFileName(folder + name);
  }
  group.ActiveIndex = ini.ReadInteger(ActiveSection, "Index", -1);
  return true;
}

}  // namespace vel::ide
