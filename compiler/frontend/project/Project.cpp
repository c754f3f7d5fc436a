/*
 * Keeps a project's settings, file entries and search folders consistent in memory. SetFileName
 * derives the folder that relative paths are resolved against, and SetDeviceName creates the MCU
 * description that the build type and vector mode act on, so both come before the settings that
 * depend on them. A setting that goes through Change marks the project modified when its value
 * differs. FindFile and FindInHeaderPaths share FindIn, which walks the folder lists in order and
 * takes the first hit. NewFileEntry calls FindFile and adds the folder it finds to the same lists,
 * so a resolved file can widen later searches.
 */
#include "compiler/frontend/project/Project.h"

#include <exception>

#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/mcu/DeviceFamily.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/symbols/SymbolRules.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

std::unique_ptr<TMcuInfoPIC> CreateFamilyMcuInfo(std::string_view deviceName) {
  return CreateMcuInfo(deviceName);
}

namespace {

// Removes an equal entry (without regard to case) and inserts the folder at position 0.
void MoveToFront(TStringList& list, const std::string& folder) {
  const int at = list.IndexOf(folder);
  if (at >= 0) list.Delete(at);
  list.Insert(0, folder);
}

}  // namespace

// FSymbolReader works on FSymbolOwner, which the class declares before it and which therefore
// exists first and is destroyed later. The finder given to the processor captures this; that holds
// because the project can't be copied and owns the processor.
TProject::TProject()
    : FProcessor(std::make_unique<TProcessor>()), FSymbolReader(std::make_unique<TVlbReader>(FSymbolOwner)) {
  SetFileName("");
  FProcessor->OnFindFile = [this](std::string& name, bool skip) { return FindFile(name, skip); };
  for (TMyHashedStringList* names : {&DataNames, &TypeNames, &RoutineNames}) names->SetHashed(true);
  FSymbolReader->SetNameLists(&DataNames, &TypeNames, &RoutineNames);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
TProject::~TProject() = default;

void TProject::SetFileName(std::string_view name) {
  ProjectFileName = name;
  ProjectFolder = ExtractFilePath(name);
  ShortName = ExtractFileName(name);
  // An empty name must give empty output names, not a bare extension such as ".hex". For
  // "/p/led.vrprj" the folder is "/p/", the short name "led.vrprj" and the first output
  // "/p/led.hex".
  auto derived = [name](std::string_view ext) {
    return name.empty() ? std::string() : ChangeFileExt(name, ext);
  };
  HexFileName = derived(".hex");
  DbgFileName = derived(".dbg");
  EedFileName = derived(".eed");
  EepromFileName = derived(".ihex");
  AsmFileName = derived(".asm");
  LstFileName = derived(".lst");
  LogFileName = derived(".log");
  WchFileName = derived(".wch");
  DctFileName = derived(".dct");
  CfgFileName = derived(".cfg");
}

void TProject::SetDeviceName(std::string_view name) {
  // The name becomes part of file names: any other character leaves the project without device.
  const std::string upper = IsValidDeviceName(name) ? UpperCase(name) : std::string();
  // The second test creates a description on the first call even when the name is empty, as it is
  // for an invalid device.
  if (upper != DeviceName || !FMcuInfo) {
    Change(DeviceName, upper);
    FMcuInfo = CreateFamilyMcuInfo(DeviceName);
    // The new description replaces the old one with all that was set on it, so the debugger flag
    // is passed on again from BuildType.
    FMcuInfo->SetIcdBuild(BuildType == 1);
  }
  if (OnChange) OnChange(*this, {});
}

void TProject::SetClock(int32_t hz) {
  Change(Clock, hz);
  if (OnChange) OnChange(*this, {});
}

void TProject::SetMemoryModel(int32_t model) {
  Change(MemoryModel, model);
}

void TProject::SetBuildType(int32_t buildType) {
  Change(BuildType, buildType);
  if (FMcuInfo) FMcuInfo->SetIcdBuild(buildType == 1);
}

void TProject::SetUseEeprom(bool flag) {
  Change(UseEeprom, flag);
}

void TProject::SetUseHeap(bool flag) {
  Change(UseHeap, flag);
}

void TProject::SetVectorMode(bool flag) {
  // The cast also fails while there is no description, so the device has to be set before vector
  // mode can be turned on.
  const bool value = flag && dynamic_cast<TMcuInfoPIC18*>(FMcuInfo.get()) != nullptr;
  Change(VectorMode, value);
}

std::string TProject::Absolute(std::string_view path) const {
  if (path.empty() || !IsRelativePath(path)) return std::string(path);
  return ExpandFileName(ProjectFolder + std::string(path));
}

std::string TProject::Relative(std::string_view path, std::string_view folder) const {
  if (path.empty() || IsRelativePath(path)) return std::string(path);
  return ExtractRelativePath(folder.empty() ? std::string_view(ProjectFolder) : folder, path);
}

std::string TProject::FamilyFolder() const {
  return FProcessor->ProgramFolder + FamilyUsesFolder(DeviceName);
}

bool TProject::FindFile(std::string& name, bool skipProjectFolder) const {
  return FindIn({&SearchPaths, &HeaderPaths}, true, name, skipProjectFolder);
}

bool TProject::FindInHeaderPaths(std::string& name, bool skipProjectFolder) const {
  return FindIn({&HeaderPaths}, false, name, skipProjectFolder);
}

// The folders of the lists are searched for the name (its file part alone when `filePartOnly`).
bool TProject::FindIn(std::initializer_list<const TStringList*> folderLists, bool filePartOnly,
                      std::string& name, bool skipProjectFolder) const {
  if (!skipProjectFolder && IsRelativePath(name)) {
    name = ExpandFileName(ProjectFolder + name);
    if (!FileExists(name)) name = ExtractFileName(name);
  }
  if (name.find("//") != std::string::npos && FileExists(name)) return true;
  // With the project folder skipped, FindInHeaderPaths tries "sub/a.h" as folder plus "sub/a.h",
  // while FindFile tries folder plus "a.h".
  const std::string file = filePartOnly ? ExtractFileName(name) : name;
  for (const TStringList* paths : folderLists) {
    for (int i = 0; i < paths->Count(); ++i) {
      const std::string& folder = (*paths)[i];
      if (skipProjectFolder && SameFileName(folder, ProjectFolder)) continue;
      const std::string candidate = IncludeTrailingPathDelimiter(folder) + file;
      if (FileExists(candidate)) {
        name = ResolvePathCase(candidate);
        return true;
      }
    }
  }
  // A failed search destroys the caller's name, so callers that still need it pass a copy.
  name.clear();
  return false;
}

TKorvaFile* TProject::AddFileEntry(TStringList& list, std::string_view name, bool newFile, uint8_t fileKind,
                                   int position, bool resolve) {
  const int existing = list.IndexOf(name);
  // For a listed name, position and resolve have no effect: the entry keeps its place and folder.
  if (existing >= 0) return MarkFileEntry(list, existing, newFile, fileKind);
  return NewFileEntry(list, name, newFile, fileKind, position, resolve);
}

TKorvaFile* TProject::MarkFileEntry(const TStringList& list, int index, bool newFile, uint8_t fileKind) {
  // The cast is unchecked: the list must hold a TKorvaFile in the slot of each entry passed here.
  auto* entry = static_cast<TKorvaFile*>(list.Objects(index));
  entry->Unsaved = newFile;
  entry->FileKind = fileKind;
  return entry;
}

TKorvaFile* TProject::NewFileEntry(TStringList& list, std::string_view name, bool newFile, uint8_t fileKind,
                                   int position, bool resolve) {
  auto entry = std::make_unique<TKorvaFile>();
  entry->Unsaved = newFile;
  entry->FileKind = fileKind;
  entry->Folder = ExtractFilePath(name);
  std::string found(name);
  if (resolve && FindFile(found, false)) {
    const std::string folder = ExtractFilePath(found);
    if (entry->Folder.empty()) entry->Folder = folder;
    // A header's folder joins both path lists, that of another file the search paths alone.
    if (SameText(ExtractFileExt(found), ".h") && HeaderPaths.IndexOf(folder) < 0) HeaderPaths.Add(folder);
    if (SearchPaths.IndexOf(folder) < 0) SearchPaths.Add(folder);
  }
  entry->FileName = ExtractFileName(name);
  TKorvaFile* result = entry.get();
  // With three entries, position 2 inserts before the last one, while 3 or -1 appends.
  if (position < 0 || position >= list.Count())
    list.AddObject(std::string(name), entry.release());
  else
    list.InsertObject(position, std::string(name), entry.release());
  return result;
}

void TProject::AddDefaultSearchPaths() {
  // The moves run in reverse of the wanted order, since the last one ends up first: the search
  // paths then begin with "Defs/", the family folder and the project folder. Program folder,
  // device and project name must be set by then.
  MoveToFront(SearchPaths, ProjectFolder);
  MoveToFront(HeaderPaths, ProjectFolder);
  MoveToFront(SearchPaths, FamilyFolder());
  MoveToFront(HeaderPaths, FamilyFolder());
  MoveToFront(SearchPaths, FProcessor->ProgramFolder + "Defs/");
}

}  // namespace vel
