/*
 * Stores a list of project files and the active index as INI keys and reads them back. Writing
 * makes the names relative to the group file's folder and reading joins them to that folder again,
 * so a group can move together with its projects.
 */
#include "ide/projects/ProjectGroupFile.h"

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
  // Loading first keeps the keys this function does not set, and giving up on a failed load keeps
  // UpdateFile from replacing a file whose content was not read.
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
  // Entries up to the last key present: the ones after it would all be empty.
  group.Projects = ini.ReadNumberedList(ProjectsSection, "Project", ini.ReadInteger(ProjectsSection, "Count", 0));
  // Empty names stay in the list, so that ActiveIndex still counts the same entries; absolute
  // names are taken as written.
  for (std::string& name : group.Projects)
    if (!name.empty() && IsRelativePath(name)) name = ExpandFileName(folder + name);
  group.ActiveIndex = ini.ReadInteger(ActiveSection, "Index", -1);
  return true;
}

}  // namespace vel::ide
