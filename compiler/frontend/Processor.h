// The library set of the target device: the definition library and the libraries a build uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vel {

class TMcuInfoAbstract;
class TProjectInfo;

class TProcessor {
 public:
  // Builds a library from its source; 0 = success.
  using TCompileHandler = std::function<int32_t(const std::string& sourceFile, bool asUnit)>;
  // Resolves a file name in place; false when not found.
  using TFileFinder = std::function<bool(std::string& name, bool skipProjectFolder)>;

  std::string ProgramFolder;      // with its trailing "/"
  TCompileHandler OnCompile;
  TFileFinder OnFindFile;         // set by a project to its FindFile
  bool CheckLibraries = false;    // option -L
  bool Rebuild = false;           // option -R: every library whose source exists is rebuilt
  bool OptimizerLibrary = false;  // options -L and -R; handed to the optimiser of every compile
  bool Unallocate = false;        // options -ANL, -DL, -L, -R

  void SetProjectInfo(TProjectInfo* settings) { FSettings = settings; }
  void SetMcuName(std::string_view name) { FMcuName = name; }
  void SetMcuInfo(TMcuInfoAbstract* mcu) { FMcu = mcu; }
  // The library names become the strings of `first` followed by those of `second`; either may be absent.
  void SetLibraries(const TStringList* first, const TStringList* second);
  // Loads the definition library and every named library; the number not made current.
  int32_t LoadLibraries();
  const TStringList& GetLoadedLibraries() const { return FLoadedLibraries; }
  const TStringList& LibraryNames() const { return FLibraryNames; }
  const std::string& McuName() const { return FMcuName; }

 private:
  TProjectInfo* FSettings = nullptr;  // not owned
  TMcuInfoAbstract* FMcu = nullptr;   // not owned
  std::string FMcuName;
  TStringList FLibraryNames;
  TStringList FLoadedLibraries;
};

// Not empty, not beginning with "$", "/" or "~", and no drive letter followed by ":/".
bool IsRelativePath(std::string_view path);
// False for the standard folders: empty, "./", "/", the project folder, and the program's
// definitions and library folders; true for every other folder.
bool IsCustomSearchPath(std::string_view folder, std::string_view projectFolder, std::string_view programFolder);

}  // namespace vel
