// Settings of one build: device, clock, project and output file names, file lists, search paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/StringList.h"

namespace vel {

class TProjectInfo {
 public:
  TProjectInfo();

  double Clock = 0;  // MHz
  std::string DeviceName;
  std::string ProjectFileName;
  std::string HexFileName;
  std::string AsmFileName;
  std::string DbgFileName;    // the linker derives the ".dlt" and ".cof" names from it
  std::string ProjectFolder;  // with its trailing "/"
  std::string LstFileName;
  std::string CfgFileName;
  bool GenerateCoff = false;
  std::string ProgramFolder;  // with its trailing "/"
  TStringList Sources;        // the first is the main file
  TStringList Libraries;      // compiled libraries (".vlb")
  TStringList DefineFiles;    // ".pld" files, one preprocessor symbol a line
  TStringList SearchPaths;    // folders ending with "/", searched in list order
  TStringList IncludePaths;
  std::string MainFile;
  std::string ProjectName;  // project file name without folder, with extension
  std::string EepromHexFile;
  int32_t IcdBuild = 0;  // 1 for an in-circuit-debugger build

  void SetClock(double mhz) { Clock = mhz; }
  // A name that is not a valid device name (IsValidDeviceName) leaves no device.
  void SetDeviceName(std::string_view name);
  void SetGenerateCoff(bool flag) { GenerateCoff = flag; }
  // Stores the project file and derives the folder and the output file names from it.
  void SetProjectFileName(std::string_view name);
  // The first search folder that holds `name` (folder text followed by the name), as the file
  // exists on disk; empty when none does.
  std::string FindInSearchPaths(std::string_view name) const;
  // A unit's source: a source file of the project with that file name, else the first search
  // folder holding it; empty when neither does.
  std::string FindSourceFile(std::string_view name) const;
  // Reads device, clock, search paths and sources from the project file; nothing when the file
  // name is empty or the file does not exist.
  void LoadFromFile();
};

// FindSourceFile for many names: the project's sources indexed by file name once. The project
// and its sources must stay as they are while the finder is used.
class TSourceFinder {
 public:
  explicit TSourceFinder(const TProjectInfo& project);
  std::string Find(std::string_view name) const;

 private:
  const TProjectInfo& FProject;
  std::unordered_map<std::string, std::vector<int>> FSources;  // lower-case file name -> indexes
};

}  // namespace vel
