// The library set of the target device: the definition library and the libraries a build uses,
// with small helpers for paths, operators and integer ranges.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/symbols/ErrorStructure.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoAbstract;
class TProjectInfo;
class TSymbol;
class TVlbModelCache;
class TVlbReader;

// A plain string list; the compiler keeps two.
class TSymbolContainer : public TStringList {};

class TProcessor {
 public:
  // Builds a library from its source; 0 = success.
  using TCompileHandler = std::function<int32_t(const std::string& sourceFile, bool asUnit)>;
  // Resolves a file name in place; false when not found.
  using TFileFinder = std::function<bool(std::string& name, bool skipProjectFolder)>;
  // Called after each library: text, index, cancel flag, last index.
  using TProgressHandler = std::function<void(const std::string& text, int index, bool& cancel, int last)>;

  TProcessor();
  TProcessor(const TProcessor&) = delete;
  TProcessor& operator=(const TProcessor&) = delete;
  ~TProcessor();

  std::string ProgramFolder;  // with its trailing "/"
  TCompileHandler OnCompile;
  TProgressHandler OnProgress;
  TFileFinder OnFindFile;  // set by a project to its FindFile
  // Receives a message naming each library that could not be made current or read.
  TMessageHandler OnMessage;
  bool CheckLibraries = false;    // option -L
  bool Rebuild = false;           // option -R: every library whose source exists is rebuilt
  bool OptimizerLibrary = false;  // options -L and -R; handed to the optimiser of every compile
  bool Unallocate = false;        // options -ANL, -DL, -L, -R
  bool CodeInsight = true;        // the loaded names get their code-insight texts (off in tallix)

  void SetProjectInfo(TProjectInfo* settings) { FSettings = settings; }
  void SetMcuName(std::string_view name) { FMcuName = name; }
  void SetMcuInfo(TMcuInfoAbstract* mcu) { FMcu = mcu; }
  // Library models shared by every reader of the build (the compiler's too); not owned.
  void SetModelCache(TVlbModelCache* cache);
  TVlbModelCache* ModelCache() const { return FModelCache; }
  // The library names become the strings of `first` followed by those of `second`; either may be absent.
  void SetLibraries(const TStringList* first, const TStringList* second);
  // Loads the definition library and every named library into the name lists. Returns the
  // number of libraries (the definition library included) that could not be made current or read.
  int32_t LoadLibraries();
  // True when the library is usable: current, or rebuilt successfully.
  bool EnsureLibrary(const std::string& libraryFile);
  const TStringList& GetLoadedLibraries() const { return FLoadedLibraries; }
  // Names the loaded libraries' list: a new number, unique in the process, whenever the list is
  // emptied. Under one number the list only grows at its end.
  uint64_t LoadedLibrariesId() const { return FLoadedLibrariesId; }
  // Empties the name lists and the loaded libraries, resets the reader and forgets the MCU name.
  void ResetLibraries();
  // Loads the definition library of the MCU into the emptied name lists: "Defs/" of the program
  // folder, else found through OnFindFile outside the project folder. False when it cannot be
  // found or read.
  bool LoadMcuDefinition();
  const TStringList& LibraryNames() const { return FLibraryNames; }
  const std::string& McuName() const { return FMcuName; }
  const std::string& FamilyFolder() const { return FFamilyFolder; }

  // Public names of the loaded libraries. Without code-insight texts most data symbols are made
  // only when asked for through DataNames.Symbol.
  TVlbDataNames DataNames;
  TMyHashedStringList RoutineNames;
  TMyHashedStringList TypeNames;

 private:
  void ClearNames();
  void ClearLoadedLibraries();
  bool IsStale(const std::string& libraryFile);
  std::string SearchPath(const std::string& name) const;
  int FamilyCode() const;
  bool IcdBuild() const;
  // Makes the library current and reads its public names; false (and a message) on failure.
  bool LoadOne(const std::string& libraryFile);
  void ReportFailure(const std::string& libraryFile, const std::string& reason);

  TProjectInfo* FSettings = nullptr;  // not owned
  TVlbModelCache* FModelCache = nullptr;
  TMcuInfoAbstract* FMcu = nullptr;  // not owned
  std::string FMcuName;
  std::string FFamilyFolder;
  TStringList FLibraryNames;
  TMyHashedStringList FLoadedLibraries;  // looked up for every used unit; a project may list thousands
  uint64_t FLoadedLibrariesId = 0;
  std::vector<std::unique_ptr<TSymbol>> FSymbols;  // every symbol the reader creates
  std::unique_ptr<TVlbReader> FReader;
};

// Not empty, not beginning with "$", "/" or "~", and without ":/" as second and third characters.
bool IsRelativePath(std::string_view text);
// False for the standard folders (the project folder, the program's definition and library folders).
bool IsCustomSearchPath(std::string_view folder, std::string_view projectFolder,
                        std::string_view programFolder);
bool IsAddOperator(std::string_view text);
bool IsMulOperator(std::string_view text);
bool IsRelOperator(std::string_view text);
bool IsUnaryOperator(std::string_view text);
bool IsIntegerOrCharType(const TSymbol* symbol);
// Whether the value lies in the range of the symbol's type kind.
bool ValueFitsType(const TSymbol* symbol, int64_t value);

}  // namespace vel
