// The project file model (".vrprj"): device, clock, file lists by kind, paths and build options.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/frontend/project/IdentifierChecker.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/StringList.h"

namespace vel {

class TMcuInfoPIC;
class TProcessor;
class TIniFile;
class TSymbol;
class TVlbReader;

// A new MCU description of the device's family: PIC18 for names beginning with "P18", enhanced
// PIC16 for enhanced-core names, else PIC16.
std::unique_ptr<TMcuInfoPIC> CreateFamilyMcuInfo(std::string_view deviceName);

// One entry of a project's file lists; the list text is the file's full path.
class TKorvaFile : public TObject {
 public:
  std::string Folder;    // with its trailing "/"
  std::string FileName;  // without folder
  bool Unsaved = false;  // new or changed and not written yet
  uint8_t FileKind = 0;  // the kind of a file the designer generates; 0 for every other file
};

// Renames the first entry equal to `oldName` (without regard to case) with its folder and file
// name. True when `newName` is in the list already: then nothing is renamed.
bool ReplaceFileInList(TStringList* list, std::string_view oldName, std::string_view newName);

class TProject {
 public:
  TProject();
  virtual ~TProject();
  TProject(const TProject&) = delete;
  TProject& operator=(const TProject&) = delete;

  // Stores the project file name and derives the folder, the short name and the output names.
  virtual void SetFileName(std::string_view name);
  // Reads the file; nullptr when it does not exist or cannot be read. Never changes the working
  // folder and never writes the file.
  virtual TProject* LoadFromFile(std::string_view name);
  // Writes the file (nothing for an empty name); false when it cannot be written, SaveFailure
  // then saying which file and why ("" when the failure was told to the user already).
  virtual bool SaveToFile(std::string_view name);
  std::string SaveFailure;
  // A new project for `newFile` with this project's settings and its files copied into the new
  // folder (never overwriting). Files that could not be copied are listed in `failedCopies`.
  virtual std::unique_ptr<TProject> SaveAsCopy(std::string_view newFile, std::string_view programFolder,
                                               TStringList& failedCopies) const;

  void SetDeviceName(std::string_view name);
  void SetClock(int32_t hz);
  void SetMemoryModel(int32_t model);
  void SetBuildType(int32_t buildType);
  void SetUseEeprom(bool flag);
  void SetUseHeap(bool flag);
  void SetVectorMode(bool flag);  // stays false unless the MCU description is a PIC18 one
  void SetModified(bool flag) { Modified = flag; }

  // Resolves `name` through the project folder, the search paths and the header paths; on success
  // `name` is the full path, otherwise it becomes empty.
  bool FindFile(std::string& name, bool skipProjectFolder) const;
  bool FindInHeaderPaths(std::string& name, bool skipProjectFolder) const;
  TKorvaFile* AddFileEntry(TStringList& list, std::string_view name, bool newFile, uint8_t fileKind,
                           int position, bool resolve);
  // Moves the definitions folder, the family folder and the project folder to the front of the paths.
  void AddDefaultSearchPaths();

  // Sorts the file into the list of its kind by extension and joins its folder to the search
  // paths (not for a header). Returns the index it had in that list, -1 when it was not there;
  // a listed file changes only with `force`. `position` -1 appends.
  int AddFile(std::string_view fileName, bool force, int position, bool newFile, uint8_t fileKind);
  // Deletes the file from the first list that holds it; true when no list held it.
  bool RemoveFile(std::string_view fileName);
  void RemoveOpenedFile(std::string_view fileName);
  // True when a file of the project's lists lies in the folder (given with its trailing "/").
  bool HasFileInFolder(std::string_view folder) const;
  // Appends the conditional symbols: the device, its family prefix, "PINDREL" for a debugger
  // build, then the lines of the defines files.
  void GetDefines(TStringList* defines) const;

  // Without a name UnitList is recomputed; with one, that file's closure is added to it.
  void UpdateUnitList(std::string_view fileName = {});
  // Library units: the order key places a unit before the first entry whose key is not below;
  // -1 appends.
  void AddLibraryUnit(std::string_view unitName, int32_t orderKey);
  void RemoveLibraryUnit(std::string_view unitName);
  void AddUsedLibrary(std::string_view alias);
  void RemoveUsedLibrary(std::string_view alias);

  // Loads each library the device's ".def" file lists, once per project; 0, or the first load error.
  int32_t LoadDefLibraries();
  // Rebuilds the symbol index, reports the interrupt vectors and rewrites the identifier dictionary.
  void RebuildSymbols();
  // Adds one library to the symbol index; `rewrite` also rewrites the dictionary.
  void AddLibrarySymbols(std::string_view libraryFile, bool rewrite);
  TVlbReader& SymbolReader() const { return *FSymbolReader; }

  TMcuInfoPIC* McuInfo() const { return FMcuInfo.get(); }
  TProcessor& Processor() const { return *FProcessor; }
  // The value a search path's object slot holds when the path is stored relative to the project.
  static constexpr intptr_t RelativePath = 1;

  int32_t BuildType = 0;  // 1 = in-circuit-debugger build
  // After the device or the clock was set, and after a file left a list (no file name then).
  std::function<void(TProject&, const std::string& fileName)> OnChange;
  std::function<void()> OnEepromChange;  // the EEPROM list changed
  // The interrupt vectors: forget them all; one vector symbol.
  std::function<void()> OnClearVectors;
  std::function<void(const TSymbol& vector)> OnVector;
  // The identifier dictionary could not be written (a link leading out of the project, a full
  // disk); told once a project, the file on disk stays as it was.
  std::function<void(const std::string& fileName, const std::string& why)> OnWriteFailed;
  // The current text of the file's open editor; false when the file is not open.
  std::function<bool(const std::string& fileName, std::string& text)> EditorTexts;
  std::string DeviceName;  // upper case
  int32_t Clock = 0;       // Hz
  int32_t MemoryModel = 0;
  std::string HexFileName, DbgFileName, EedFileName, EepromFileName, AsmFileName, LstFileName, LogFileName,
      WchFileName, DctFileName, CfgFileName;
  std::string ProjectFolder;  // with its trailing "/"
  bool Modified = false;
  bool UnsavedState = false;
  bool UseEeprom = false;
  bool UseHeap = false;
  bool TargetPower = false;
  std::string TargetVoltage;
  std::string ProjectFileName;
  std::string ShortName;
  bool VectorMode = false;
  std::string LoadedVoltage;
  // File lists: full path with a TKorvaFile each.
  TStringList Sources{true};
  TStringList OpenedFiles{true};
  TStringList Binaries{true};
  TStringList Outputs{true};
  TStringList Headers{true};
  TStringList OtherFiles{true};
  TStringList DefineFiles{true};
  TStringList Images{true};
  int32_t ActiveImageIndex = 0;
  TStringList EepromFiles{true};
  TStringList ActiveCommentsFiles{true};
  TStringList DesignerFiles{true};
  TStringList SearchPaths;  // object slot RelativePath: written relative to the project folder
  TStringList HeaderPaths;
  TStringList UsedLibraries;    // aliases of the device's selectable libraries
  TStringList LibraryUnits;     // unit names with their order key as integer object
  TStringList SystemLibraries;  // the device's system library files
  TStringList UnitList;         // every unit the project reaches: full names without extension
  // The symbol index: public names of the project's libraries with their symbols as objects.
  TMyHashedStringList DataNames;
  TMyHashedStringList TypeNames;
  TMyHashedStringList RoutineNames;
  TStringList IdentifierWords;  // every identifier the project knows
  TIdentifierChecker IdentifierChecker;
  TStringList DefLibrariesLoaded;
  TStringList BinaryLibrariesLoaded;
  std::string ActiveTab;
  TStringList ExpandedNodes;     // "name=value" lines
  TStringList LibExpandedNodes;  // "name=value" lines
  int32_t FileDate = -1;

 private:
  // Sets the field; a new value marks the project modified.
  template <typename T>
  void Change(T& field, T value) {
    if (value != field) Modified = true;
    field = std::move(value);
  }
  void ReadPaths(const TIniFile& ini, std::string_view section, TStringList& paths);
  void ReadFileList(const TIniFile& ini, std::string_view section, TStringList& list, bool resolve);
  // `keepPlace`: a section the file has keeps its place (its keys are written anew).
  void WriteFileList(TIniFile& ini, std::string_view section, const TStringList& list,
                     std::string_view folder, bool keepPlace = false) const;
  void WritePaths(TIniFile& ini, std::string_view section, const TStringList& paths,
                  std::string_view folder) const;
  std::string Absolute(std::string_view path) const;
  // The path relative to `folder` (the project folder when empty); relative paths stay as they are.
  std::string Relative(std::string_view path, std::string_view folder = {}) const;
  std::string FamilyFolder() const;
  bool FindIn(std::initializer_list<const TStringList*> folderLists, bool filePartOnly, std::string& name,
              bool skipProjectFolder) const;
  static TKorvaFile* MarkFileEntry(const TStringList& list, int index, bool newFile, uint8_t fileKind);
  // AddFileEntry for a name the list does not hold.
  TKorvaFile* NewFileEntry(TStringList& list, std::string_view name, bool newFile, uint8_t fileKind,
                           int position, bool resolve);

  // Unit closure (ProjectUnits.cpp).
  struct TUnitWalk;
  bool PreprocessUsesSource(std::string& text, const TStringList& defines) const;
  void UsedNamesOf(const std::string& fileName, const TStringList& defines, TStringList& names) const;
  bool CollectUnitClosure(const std::string& fileName, TUnitWalk& walk);
  bool CollectUnitsOfFiles(const TStringList& files, TUnitWalk& walk);
  bool ResolveUnit(std::string& name, std::string_view firstExt, std::string_view secondExt,
                   bool skipProjectFolder) const;
  // The library file (without extension) of a selectable library of the device; empty when the
  // device does not list the alias.
  std::string LibraryFileOfAlias(std::string_view alias) const;

  // Symbol index (ProjectSymbols.cpp).
  struct TSymbolLoads;
  TStringList LoadIndexLibrary(const std::string& path, TSymbolLoads& loads);
  bool ResolveLibrary(std::string& name) const;
  void ClearSymbols();
  void AddIdentifierWords(const TSymbol& symbol, int depth = 0);
  void AddWordsFrom(const TStringList& names, int first);
  void ReportVectors();
  void WriteDictionary();

  std::unique_ptr<TMcuInfoPIC> FMcuInfo;  // of the device's family once a device name is set
  std::unique_ptr<TProcessor> FProcessor;
  std::vector<std::unique_ptr<TSymbol>> FSymbolOwner;  // every symbol the symbol reader creates
  std::unique_ptr<TVlbReader> FSymbolReader;
  bool FDictionaryWriteReported = false;
};

}  // namespace vel
