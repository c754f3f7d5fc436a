// Reading and writing the project file, and the copy of a project into another folder.
#include <exception>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/FileDates.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/IntObject.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace vel {

namespace {

std::string Key(std::string_view prefix, int k) {
  return std::string(prefix) + IntToStr(k);
}

// Lines "name=value" of a section, without its Count key.
void ReadNodeLines(const TIniFile& ini, std::string_view section, TStringList& lines) {
  // WriteNodeLines writes Count itself; kept among the lines, it would be taken for a node and
  // counted at the next save.
  TStringList values;
  ini.ReadSectionValues(section, values);
  for (int i = 0; i < values.Count(); ++i)
    if (!SameText(values.Names(i), "Count")) lines.Add(values[i]);
}

void WriteNodeLines(TIniFile& ini, std::string_view section, const TStringList& lines) {
  // Erasing first removes the nodes that have left the list since the file was read.
  ini.EraseSection(section);
  for (int i = 0; i < lines.Count(); ++i) ini.WriteString(section, lines.Names(i), lines.ValueFromIndex(i));
  ini.WriteInteger(section, "Count", lines.Count());
}

// The entries of a list by their text without regard to case, as IndexOf compares them: a file
// with many entries is read in time proportional to them.
class TListedEntries {
 public:
  // Keeps a reference to the list and stores positions in it. While this object is in use the list
  // must outlive it and may only grow at its end, with Note called for each new entry; an
  // insertion or deletion would make the stored positions wrong.
  explicit TListedEntries(const TStringList& list) : FList(list) {
    for (int i = 0; i < list.Count(); ++i) Note(i);
  }
  int IndexOf(std::string_view s) const { return FIndex.ValueOf(s); }
  // The list's entry at `index` was added.
  void Note(int index) {
    // The first of several equal entries keeps its index, as a search from the front would give:
    // with "a.c", "b.c", "A.C" the answer for "A.C" is 0.
    if (FIndex.ValueOf(FList[index]) < 0) FIndex.Add(FList[index], index);
  }

 private:
  const TStringList& FList;
  TStringHash FIndex{TMyHashedStringList::IndexBuckets, true};
};

}  // namespace

void TProject::ReadPaths(const TIniFile& ini, std::string_view section, TStringList& paths) {
  TListedEntries listed(paths);
  for (const auto& [k, value] : ini.ReadNumberedValues(section, "Path")) {
    if (value.empty()) continue;
    // Made absolute and closed with a delimiter before the comparison, so that "lib" and "lib/"
    // count as one folder.
    const std::string path = IncludeTrailingPathDelimiter(Absolute(value));
    if (listed.IndexOf(path) >= 0) continue;
    // The path is absolute by now, so whether it was stored relative can be told from the raw
    // value alone. The mark in the object slot carries this to WritePaths, which writes the folder
    // back in the same form.
    listed.Note(paths.AddObject(path, IntToObject(IsRelativePath(value) ? RelativePath : 0)));
  }
}

void TProject::ReadFileList(const TIniFile& ini, std::string_view section, TStringList& list, bool resolve) {
  TListedEntries listed(list);
  for (const auto& [k, value] : ini.ReadNumberedValues(section, "File")) {
    if (value.empty()) continue;
    const std::string path = Absolute(value);
    if (const int at = listed.IndexOf(path); at >= 0) {
      // A file listed twice in the section keeps its first place; the repeat just resets the entry
      // to saved and kind 0.
      MarkFileEntry(list, at, false, 0);
      continue;
    }
    // FindFile overwrites its argument and empties it on failure, so it gets a copy and path stays
    // usable.
    std::string probe = path;
    const std::string folder = ExtractFilePath(path);
    // Covers the file that can't be found: its folder joins the search paths all the same. When
    // the file is found, NewFileEntry adds the folder where it was found.
    if (resolve && !FindFile(probe, false) && SearchPaths.IndexOf(folder) < 0)
      SearchPaths.AddObject(folder, IntToObject(IsRelativePath(value) ? RelativePath : 0));
    NewFileEntry(list, path, false, 0, -1, resolve);
    // Position -1 made the entry the last one, so this is its index.
    listed.Note(list.Count() - 1);
  }
}

// Entries are added to what the lists already hold, as nothing is emptied first, so the project
// should be a fresh one. When the file doesn't exist, nullptr comes back with the project
// untouched; on a later failure the new file name and whatever was read until then remain.
TProject* TProject::LoadFromFile(std::string_view name) {
  if (!FileExists(name)) return nullptr;
  const std::string path = ResolvePathCase(ExpandFileName(name));
  SetFileName(path);
  TProject* result = this;
  try {
    TIniFile ini;
    ini.SetFileName(path);
    if (!ini.Load()) throw std::runtime_error("cannot read " + path);
    // The device comes first: it creates the description that the heap size, vector mode and build
    // type below are stored in, and it decides the family folder. Setting another device later
    // would drop those values with the old description.
    SetDeviceName(UpperCase(ini.ReadString("DEVICE", "Name", "Unknown")));
    SetClock(ini.ReadInteger("DEVICE", "Clock", 10000000));
    ReadPaths(ini, "SEARCH_PATH", SearchPaths);
    ReadPaths(ini, "HEADER_PATH", HeaderPaths);
    // Runs after the stored paths are read, so that the standard folders end up in front of them,
    // and before the file lists, whose lookups go through these paths.
    AddDefaultSearchPaths();

    ReadFileList(ini, "FILES", Sources, true);
    ReadFileList(ini, "BINARIES", Binaries, false);
    ReadFileList(ini, "HEADERS", Headers, false);
    ReadFileList(ini, "PLDS", DefineFiles, false);
    ReadFileList(ini, "IMAGES", Images, false);
    ActiveImageIndex = ini.ReadInteger("IMAGES", "ActiveImageIndex", 0);
    ReadFileList(ini, "EEPROM", EepromFiles, false);
    ReadFileList(ini, "ACTIVE_COMMENTS_FILES", ActiveCommentsFiles, false);
    ReadFileList(ini, "OPENED_FILES", OpenedFiles, false);
    TListedEntries usedLibraries(UsedLibraries);
    for (const auto& [k, library] : ini.ReadNumberedValues("Useses", "File"))
      if (!library.empty() && usedLibraries.IndexOf(library) < 0)
        usedLibraries.Note(UsedLibraries.Add(library));
    ReadFileList(ini, "OTHER_FILES", OtherFiles, false);
    const std::string designer = Absolute(ini.ReadString("Vistel", "File", ""));
    if (!designer.empty()) AddFileEntry(DesignerFiles, designer, false, 0, -1, false);
    ActiveTab = Absolute(ini.ReadString("ACTIVE_TAB", "Value", ""));
    // Called for its effect on ActiveTab: the full path when the file is found, empty when it
    // isn't.
    FindFile(ActiveTab, false);

    SetUseEeprom(ini.ReadBool("USE_EEPROM", "Value", false));
    SetUseHeap(ini.ReadBool("USE_HEAP", "Value", false));
    FMcuInfo->HeapSize = ini.ReadInteger("HEAP_SIZE", "Value", 0);
    SetVectorMode(ini.ReadBool("INTERRUPT_DEFS", "VECTOR_MODE", false));
    if (auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(FMcuInfo.get())) {
      pic18->SetVectorMode(VectorMode ? 1 : 0);
      // The base is stored as hexadecimal digits without a prefix, so "$" is put in front:
      // "00000800" becomes "$00000800", which is 2048. Text that isn't a number gives 8.
      pic18->SetVectorBase(
          StrToIntDef(Joined("$", Trim(ini.ReadString("INTERRUPT_DEFS", "IVT_BASE", "8"))), 8));
    }
    // Replaces the ".ihex" name that SetFileName derived; with EEPROM use off, the derived name
    // stays.
    if (UseEeprom) EepromFileName = Absolute(ini.ReadString("EEPROM_DEFINITION", "Value", ""));
    SetMemoryModel(ini.ReadInteger("MEMORY_MODEL", "Value", 0));
    SetBuildType(ini.ReadInteger("BUILD_TYPE", "Value", 0));
    LoadedVoltage = ini.ReadString("VDD", "Voltage", "");
    if (SearchPaths.IndexOf(ProjectFolder) < 0) SearchPaths.Add(ProjectFolder);

    // The older form of the tree state; it is dropped from the file at the next save.
    for (const auto& [k, value] : ini.ReadNumberedValues("EXPANDED NODES", ""))
      if (!value.empty()) ExpandedNodes.Add(IntToStr(k) + "=" + value);
    // The older section wins: this one is read when the older one gave no nodes.
    if (ExpandedNodes.Count() == 0) ReadNodeLines(ini, "EXPANDED_NODES", ExpandedNodes);
    ReadNodeLines(ini, "LIB_EXPANDED_NODES", LibExpandedNodes);

    // Outputs are not stored in the project file; they are listed when an earlier build left them
    // on disk. The names were derived by SetFileName above.
    for (const std::string* output : {&HexFileName, &AsmFileName, &LstFileName, &LogFileName})
      if (FileExists(*output) && Outputs.IndexOf(*output) < 0)
        AddFileEntry(Outputs, *output, false, 0, -1, true);
  } catch (const std::exception&) {
    result = nullptr;
  }
  // The setters above mark the project modified wherever a stored value differs from the default,
  // though nothing differs from the file yet. The flag is cleared after a failed load too.
  Modified = false;
  FileDate = FileAge(path);
  return result;
}

void TProject::WriteFileList(TIniFile& ini, std::string_view section, const TStringList& list,
                             std::string_view folder, bool keepPlace) const {
  if (keepPlace) {
    // Deleting the keys one by one leaves the section itself standing, whereas EraseSection would
    // remove it and the rewritten section would lose its place.
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int k = 0; k < keys.Count(); ++k) ini.DeleteKey(section, keys[k]);
  } else {
    // Without this a list that shrank from five files to three would leave the old File3 and File4
    // behind.
    ini.EraseSection(section);
  }
  ini.WriteInteger(section, "Count", list.Count());
  // Entries whose file is missing at this moment are kept: the file may come back.
  for (int k = 0; k < list.Count(); ++k) {
    std::string relative = Relative(list[k], folder);
    // A path below the folder gets a leading "./": "src/a.c" becomes "./src/a.c". A bare "a.c" and
    // a path that climbs, such as "../x/a.c", stay as they are.
    if (relative.find('/') != std::string::npos && relative.find("../") == std::string::npos)
      relative = "./" + relative;
    ini.WriteString(section, Key("File", k), relative);
  }
}

// Custom folders only, those marked relative written relative to `folder`; one missing at this
// moment is kept.
void TProject::WritePaths(TIniFile& ini, std::string_view section, const TStringList& paths,
                          std::string_view folder) const {
  ini.EraseSection(section);
  // Counts the folders written, not those visited, so that the Path keys run without gaps when
  // standard folders are skipped and Count agrees with them.
  int written = 0;
  for (int i = 0; i < paths.Count(); ++i) {
    const std::string& path = paths[i];
    if (!IsCustomSearchPath(path, ProjectFolder, FProcessor->ProgramFolder)) continue;
    std::string value = path;
    // An unmarked folder is written in full even when it lies inside the project. A marked
    // "/p/lib/" written for "/p/" becomes "./lib/", which ReadPaths recognises as relative and
    // marks again.
    if (ObjectToInt(paths.Objects(i)) == RelativePath) {
      value = ExtractRelativePath(folder, path);
      if (value.find("../") == std::string::npos) value = "./" + value;
    }
    ini.WriteString(section, Key("Path", written++), value);
  }
  ini.WriteInteger(section, "Count", written);
}

bool TProject::SaveToFile(std::string_view name) {
  SaveFailure.clear();
  if (name.empty()) return true;
  TIniFile ini;
  ini.SetFileName(FileExists(name) ? ResolvePathCase(name) : std::string(name));
  // The existing file is loaded first, so that sections and keys not set below survive the save.
  // If it can't be read, the save stops here, since writing would lose them.
  if (FileExists(name) && !ini.Load()) {
    SaveFailure = "Can not read the project file \"" + std::string(name) + "\" before writing it.";
    return false;
  }

  // Entries are written relative to the folder of the file written, which may be another one.
  const std::string folder = ExtractFilePath(ExpandFileName(name));
  ini.WriteString("DEVICE", "Name", UpperCase(DeviceName));
  ini.WriteInteger("DEVICE", "Clock", Clock);
  WriteFileList(ini, "FILES", Sources, folder);
  WriteFileList(ini, "BINARIES", Binaries, folder);
  WriteFileList(ini, "IMAGES", Images, folder);
  ini.WriteInteger("IMAGES", "ActiveImageIndex", ActiveImageIndex);
  WriteFileList(ini, "OPENED_FILES", OpenedFiles, folder);
  WriteFileList(ini, "EEPROM", EepromFiles, folder);
  WriteFileList(ini, "ACTIVE_COMMENTS_FILES", ActiveCommentsFiles, folder);
  WriteFileList(ini, "OTHER_FILES", OtherFiles, folder);
  WritePaths(ini, "SEARCH_PATH", SearchPaths, folder);
  // The project's own file keeps its header paths as read; a file elsewhere receives them.
  if (!SameFileName(ExpandFileName(name), ProjectFileName)) WritePaths(ini, "HEADER_PATH", HeaderPaths, folder);
  WriteFileList(ini, "HEADERS", Headers, folder, true);

  WriteFileList(ini, "PLDS", DefineFiles, folder);
  ini.EraseSection("Useses");
  ini.WriteInteger("Useses", "Count", UsedLibraries.Count());
  for (int k = 0; k < UsedLibraries.Count(); ++k)
    ini.WriteString("Useses", Key("File", k), Relative(UsedLibraries[k], folder));
  // One designer file is stored, the first, matching the single key LoadFromFile reads.
  if (DesignerFiles.Count() > 0) ini.WriteString("Vistel", "File", Relative(DesignerFiles[0], folder));

  ini.WriteInteger("MEMORY_MODEL", "Value", MemoryModel);
  ini.WriteInteger("BUILD_TYPE", "Value", BuildType);
  ini.WriteString("ACTIVE_TAB", "Value", Relative(ActiveTab, folder));
  ini.WriteBool("USE_EEPROM", "Value", UseEeprom);
  ini.WriteBool("USE_HEAP", "Value", UseHeap);
  // A project whose device was never set has no description yet, and the heap size is then written
  // as 0.
  ini.WriteInteger("HEAP_SIZE", "Value", FMcuInfo ? FMcuInfo->HeapSize : 0);
  ini.WriteString("EEPROM_DEFINITION", "Value", UseEeprom ? Relative(EepromFileName, folder) : std::string());
  // For a device of another family the section isn't touched, so vector settings already in the
  // file are kept.
  if (auto* pic18 = dynamic_cast<TMcuInfoPIC18*>(FMcuInfo.get())) {
    ini.EraseSection("INTERRUPT_DEFS");
    ini.WriteBool("INTERRUPT_DEFS", "VECTOR_MODE", VectorMode);
    // Eight hexadecimal digits without prefix, the form LoadFromFile expects: a base of 8 is
    // written as "00000008".
    ini.WriteString("INTERRUPT_DEFS", "IVT_BASE", IntToHex(pic18->GetVectorBase(), 8));
  }
  ini.EraseSection("EXPANDED NODES");
  WriteNodeLines(ini, "EXPANDED_NODES", ExpandedNodes);
  WriteNodeLines(ini, "LIB_EXPANDED_NODES", LibExpandedNodes);
  // A voltage read from the file stays unless the target power options give a new one.
  ini.EraseSection("VDD");
  if (TargetPower)
    ini.WriteString("VDD", "Voltage", TargetVoltage);
  else if (!LoadedVoltage.empty())
    ini.WriteString("VDD", "Voltage", LoadedVoltage);
  if (!ini.UpdateFile()) {
    // Returning here leaves Modified and UnsavedState as they were, so the project still counts as
    // unsaved.
    SaveFailure = "Can not write the project file \"" + std::string(name) + "\": " + LastWriteError() + ".";
    return false;
  }

  Modified = false;
  // The date is taken after the write and from the name the ini object holds, whose letter case
  // may differ from that of the argument.
  FileDate = FileAge(ini.FileName());
  UnsavedState = false;
  return true;
}

// The copy exists in memory with its files already on disk; its project file is not written here,
// which is left to a later SaveToFile. This project is not changed.
std::unique_ptr<TProject> TProject::SaveAsCopy(std::string_view newFile, std::string_view programFolder,
                                               TStringList& failedCopies) const {
  auto copy = std::make_unique<TProject>();
  copy->Processor().ProgramFolder = programFolder;
  // The name must be set before any file is copied: the targets are built from the copy's
  // ProjectFolder, and its CfgFileName and EedFileName are derived here.
  copy->SetFileName(ExpandFileName(newFile));
  copy->SetDeviceName(DeviceName);
  copy->SetClock(Clock);
  copy->SetMemoryModel(MemoryModel);
  copy->SetBuildType(BuildType);

  // Never overwrites; a file that cannot be copied is listed and its target entry still added.
  auto copyFile = [&](const std::string& from, const std::string& to) {
    // A target that exists already is left alone and isn't reported as failed.
    if (!FileExists(to) && !CopyFile(ResolvePathCase(from), to, true)) failedCopies.Add(from);
  };
  const std::pair<const TStringList*, TStringList*> lists[] = {
      {&Sources, &copy->Sources},         {&Binaries, &copy->Binaries},           {&Images, &copy->Images},
      {&EepromFiles, &copy->EepromFiles}, {&OtherFiles, &copy->OtherFiles},       {&Headers, &copy->Headers},
      {&DefineFiles, &copy->DefineFiles}, {&DesignerFiles, &copy->DesignerFiles},
  };
  for (const auto& [from, to] : lists) {
    for (int i = 0; i < from->Count(); ++i) {
      // The folder structure is not kept: "/p/src/a.c" is copied to "a.c" directly in the new
      // project folder.
      const std::string target = copy->ProjectFolder + ExtractFileName((*from)[i]);
      copyFile((*from)[i], target);
      // Added without resolving, so the copy's search paths don't change and the entry is made
      // even when the file couldn't be copied.
      copy->AddFileEntry(*to, target, false, 0, -1, false);
    }
  }
  for (int i = 0; i < UsedLibraries.Count(); ++i)
    if (copy->UsedLibraries.IndexOf(UsedLibraries[i]) < 0) copy->UsedLibraries.Add(UsedLibraries[i]);
  if (copy->Sources.Count() > 0) copy->AddFileEntry(copy->OpenedFiles, copy->Sources[0], false, 0, -1, false);
  // The old project folder is left out, so the copy doesn't find its files in the original. The
  // object slot goes along because it holds the mark for paths stored relative.
  for (int i = 0; i < SearchPaths.Count(); ++i)
    if (!SearchPaths[i].empty() && !SameFileName(SearchPaths[i], ProjectFolder))
      copy->SearchPaths.AddObject(SearchPaths[i], SearchPaths.Objects(i));
  if (FileExists(CfgFileName)) copyFile(CfgFileName, copy->CfgFileName);
  // EEPROM use carries over when its ".eed" file exists; otherwise the copy starts with it off.
  if (UseEeprom && FileExists(EedFileName)) {
    copy->SetUseEeprom(true);
    copyFile(EedFileName, copy->EedFileName);
  }
  return copy;
}

}  // namespace vel
