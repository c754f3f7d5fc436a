// The closure of the units a project reaches through uses clauses and compiled libraries, and the
// library units and used libraries the user selects.
#include <exception>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/source/Preprocessor.h"
#include "compiler/frontend/source/UsesScanner.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

// One walk: the conditional symbols, built once, and the units being visited (a uses cycle
// meets one of them again).
struct TProject::TUnitWalk {
  TStringList Defines;
  TStringList Visiting;
};

bool TProject::PreprocessUsesSource(std::string& text, const TStringList& defines) const {
  TPascalPreprocessor preprocessor;
  preprocessor.Defines.Assign(defines);
  preprocessor.IncludePaths.Assign(SearchPaths);
  preprocessor.BaseFolder = FProcessor->ProgramFolder;
  try {
    preprocessor.Process(text);
  } catch (const std::exception&) {
    return false;
  }
  text = std::move(preprocessor.ResultText);
  return true;
}

// The names a unit uses: a source's uses clause (its open editor's text when it has one), a
// compiled library's used libraries. A file that cannot be read or preprocessed gives none.
void TProject::UsedNamesOf(const std::string& fileName, const TStringList& defines,
                           TStringList& names) const {
  const std::string ext = ExtractFileExt(fileName);
  if (SameText(ext, ".vrsc")) {
    std::string text;
    const bool open = EditorTexts && EditorTexts(fileName, text);
    if (!open && !ReadFileBytes(ResolvePathCase(fileName), text)) return;
    if (!PreprocessUsesSource(text, defines)) return;
    TUsesScanner scanner;
    scanner.Execute(text);
    names.AddStrings(scanner.Uses);
  } else if (SameText(ext, ".vlb")) {
    TSymbolOwnerList owner;
    TVlbReader reader(owner);
    try {
      if (reader.LoadFile(fileName, TVlbLoadMode::UnitNames) != 0) return;
      reader.CollectUnitNames();
    } catch (const std::exception&) {
      return;
    }
    names.AddStrings(reader.LibraryNames);
  }
}

// The name with each extension added in turn, through FindFile; on success it is the full name.
bool TProject::ResolveUnit(std::string& name, std::string_view firstExt, std::string_view secondExt,
                           bool skipProjectFolder) const {
  for (std::string_view ext : {firstExt, secondExt}) {
    std::string candidate = name + std::string(ext);
    if (FindFile(candidate, skipProjectFolder)) {
      name = std::move(candidate);
      return true;
    }
  }
  return false;
}

std::string TProject::LibraryFileOfAlias(std::string_view alias) const {
  if (!FMcuInfo) return {};
  const TStringList& files = FMcuInfo->GetLibraryFiles();
  for (const TLibraryAlias& entry : FMcuInfo->GetLibraryAliases())
    if (SameText(entry.Alias, alias))
      return entry.FileIndex < files.Count() ? files[entry.FileIndex] : std::string();
  return {};
}

// Appends the file and the units it reaches, each after the units it uses. False on a uses cycle.
bool TProject::CollectUnitClosure(const std::string& fileName, TUnitWalk& walk) {
  const std::string key = ChangeFileExt(fileName, "");
  if (UnitList.IndexOf(key) >= 0) return true;
  if (walk.Visiting.IndexOf(key) >= 0) return false;
  walk.Visiting.Add(key);

  TStringList names;
  UsedNamesOf(fileName, walk.Defines, names);
  bool result = true;
  for (int i = 0; i < names.Count(); ++i) {
    std::string used = ChangeFileExt(names[i], "");
    if (!ResolveUnit(used, ".vrsc", ".vlb", false)) continue;
    result = CollectUnitClosure(used, walk);
    if (!result) break;
  }
  if (UnitList.IndexOf(key) < 0) {
    walk.Visiting.Delete(walk.Visiting.IndexOf(key));
    UnitList.Add(key);
  }
  return result;
}

// Main files in order; one that cannot be found, does not exist or closes a cycle ends the walk.
bool TProject::CollectUnitsOfFiles(const TStringList& files, TUnitWalk& walk) {
  for (int i = 0; i < files.Count(); ++i) {
    std::string file = files[i];
    if (IsRelativePath(file)) {
      const bool found =
          ExtractFileExt(file).empty() ? ResolveUnit(file, ".vrsc", ".vlb", false) : FindFile(file, false);
      if (!found) return false;
    }
    if (!FileExists(file) || !CollectUnitClosure(ResolvePathCase(file), walk)) return false;
  }
  return true;
}

void TProject::UpdateUnitList(std::string_view fileName) {
  TUnitWalk walk;
  GetDefines(&walk.Defines);
  if (!fileName.empty()) {
    TStringList files;
    files.Add(std::string(fileName));
    CollectUnitsOfFiles(files, walk);
    return;
  }

  UnitList.Clear();
  if (FMcuInfo) {
    auto addUnit = [this](const std::string& file) {
      const std::string key = ChangeFileExt(file, "");
      if (UnitList.IndexOf(key) < 0) UnitList.Add(key);
    };
    const TStringList& systemFiles = FMcuInfo->GetSystemLibraryFiles();
    for (int i = 0; i < systemFiles.Count(); ++i) {
      std::string file = systemFiles[i] + ".vlb";
      if (FindFile(file, true)) addUnit(file);
    }
    for (int i = 0; i < UsedLibraries.Count(); ++i) {
      std::string file = LibraryFileOfAlias(UsedLibraries[i]);
      if (!file.empty() && ResolveUnit(file, ".vlb", ".vrsc", true)) addUnit(file);
    }
  }
  if (CollectUnitsOfFiles(Sources, walk)) CollectUnitsOfFiles(Binaries, walk);
}

void TProject::AddLibraryUnit(std::string_view unitName, int32_t orderKey) {
  if (LibraryUnits.IndexOf(unitName) >= 0) return;
  UpdateUnitList(unitName);
  int at = LibraryUnits.Count();
  if (orderKey != -1) {
    for (int i = 0; i < LibraryUnits.Count(); ++i) {
      if (ObjectToInt(LibraryUnits.Objects(i)) >= orderKey) {
        at = i;
        break;
      }
    }
  }
  LibraryUnits.InsertObject(at, std::string(unitName), IntToObject(orderKey));
  Modified = true;
}

void TProject::RemoveLibraryUnit(std::string_view unitName) {
  const int index = LibraryUnits.IndexOf(unitName);
  if (index < 0) return;
  LibraryUnits.Delete(index);
  UpdateUnitList();
  Modified = true;
}

void TProject::AddUsedLibrary(std::string_view alias) {
  if (UsedLibraries.IndexOf(alias) >= 0) return;
  UsedLibraries.Add(std::string(alias));
  Modified = true;
}

void TProject::RemoveUsedLibrary(std::string_view alias) {
  const int index = UsedLibraries.IndexOf(alias);
  if (index < 0) return;
  UsedLibraries.Delete(index);
  Modified = true;
}

}  // namespace vel
