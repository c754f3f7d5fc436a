// The file lists as the IDE edits them: sorting a file in by its extension, removing and renaming
// entries, and the conditional symbols of the project.
#include <array>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "platform/IntObject.h"
#include "platform/Text.h"

namespace vel {

namespace {

// The values index the array of list pointers in AddFile, so their order has to match it: Eeprom
// is 6 and picks EepromFiles there. A new value needs its list at the same place.
enum class TFileList : uint8_t {
  Sources,
  Binaries,
  Outputs,
  Defines,
  Images,
  Headers,
  Eeprom,
  ActiveComments,
  Designer,
  Other,
};

struct TExtensionRule {
  std::string_view Extension;  // with its "."
  TFileList List;
};

// First match wins; a name whose extension is in none of them is an other file.
inline constexpr std::array<TExtensionRule, 15> ExtensionRules{{
    {.Extension = ".vrsc", .List = TFileList::Sources},
    {.Extension = ".vrpp", .List = TFileList::Sources},
    {.Extension = ".vlb", .List = TFileList::Binaries},
    {.Extension = ".asm", .List = TFileList::Outputs},
    {.Extension = ".lst", .List = TFileList::Outputs},
    {.Extension = ".pld", .List = TFileList::Defines},
    {.Extension = ".jpg", .List = TFileList::Images},
    {.Extension = ".jpeg", .List = TFileList::Images},
    {.Extension = ".bmp", .List = TFileList::Images},
    {.Extension = ".gif", .List = TFileList::Images},
    {.Extension = ".png", .List = TFileList::Images},
    {.Extension = ".h", .List = TFileList::Headers},
    {.Extension = ".ihex", .List = TFileList::Eeprom},
    {.Extension = ".xml", .List = TFileList::ActiveComments},
    {.Extension = ".vistel", .List = TFileList::Designer},
}};

TFileList ListKindOf(std::string_view fileName) {
  const std::string ext = ExtractFileExt(fileName);
  for (const TExtensionRule& rule : ExtensionRules)
    if (SameText(ext, rule.Extension)) return rule.List;
  return TFileList::Other;
}

}  // namespace

// Renames the first entry matching oldName whose new name is free. The result is true only when a
// match was found but another entry already holds newName; a done rename, a null list and an
// unknown oldName all give false.
bool ReplaceFileInList(TStringList* list, std::string_view oldName, std::string_view newName) {
  if (list == nullptr) return false;
  bool taken = false;
  for (int i = 0; i < list->Count(); ++i) {
    if (!SameFileName((*list)[i], oldName)) continue;
    // A case-only rename finds the entry itself under its new name.
    if (const int existing = list->IndexOf(newName); existing >= 0 && existing != i) {
      // Goes on searching, since a later entry may match oldName too and be the very one that
      // IndexOf found; that one can still be renamed.
      taken = true;
      continue;
    }
    list->Put(i, std::string(newName));
    // An entry object keeps the path split in two, so both parts have to follow the new string.
    if (auto* entry = dynamic_cast<TKorvaFile*>(list->Objects(i))) {
      entry->Folder = ExtractFilePath(newName);
      entry->FileName = ExtractFileName(newName);
    }
    return false;
  }
  return taken;
}

int TProject::AddFile(std::string_view fileName, bool force, int position, bool newFile, uint8_t fileKind) {
  const TFileList kind = ListKindOf(fileName);
  TStringList* const lists[] = {&Sources,       &Binaries,  &Outputs,     &DefineFiles,
                                &Images,        &Headers,   &EepromFiles, &ActiveCommentsFiles,
                                &DesignerFiles, &OtherFiles};
  TStringList& list = *lists[static_cast<int>(kind)];

  const std::string folder = ExtractFilePath(fileName);
  // This runs before the checks below, so a call that adds no file can still add its folder to the
  // search paths. Header folders are left out.
  if (kind != TFileList::Headers && !folder.empty() && SearchPaths.IndexOf(folder) < 0) {
    const bool inProject = !ProjectFolder.empty() && StartsText(ProjectFolder, folder);
    SearchPaths.AddObject(folder, IntToObject(inProject ? RelativePath : 0));
  }
  const int index = list.IndexOf(fileName);
  if (index >= 0 && !force) return index;
  // Even force does not get past this: an EEPROM file needs a device known to have EEPROM and an
  // EepromFiles list that is still empty.
  if (kind == TFileList::Eeprom && (!FMcuInfo || !FMcuInfo->HasEeprom || EepromFiles.Count() > 0))
    return index;

  const bool entryNewFile = kind != TFileList::ActiveComments && newFile;
  const uint8_t entryKind = kind == TFileList::Sources || kind == TFileList::Headers ? fileKind : 0;
  AddFileEntry(list, fileName, entryNewFile, entryKind, position, false);
  if (kind == TFileList::Sources || kind == TFileList::Binaries) UpdateUnitList(fileName);
  if (kind == TFileList::Eeprom && OnEepromChange) OnEepromChange();
  // The index from before the insertion: -1 for a name that was not listed yet, not the place it
  // was given.
  return index;
}

// Deletes one entry from the first list that holds the name and stops there, so the order of the
// lists decides; a source that is also open keeps its OpenedFiles entry. The result is true when
// none of these lists holds the name.
bool TProject::RemoveFile(std::string_view fileName) {
  TStringList* const lists[] = {&Sources, &Binaries,    &Images,     &ActiveCommentsFiles, &EepromFiles,
                                &Headers, &DefineFiles, &OtherFiles, &OpenedFiles,         &Outputs};
  for (TStringList* list : lists) {
    const int index = list->IndexOf(fileName);
    if (index < 0) continue;
    list->Delete(index);
    if (OnChange) OnChange(*this, {});
    if (list == &Sources || list == &Binaries) UpdateUnitList();
    // Removing any image clears the index, because deletion shifts the images behind it.
    if (list == &Images) ActiveImageIndex = -1;
    if (list == &EepromFiles && OnEepromChange) OnEepromChange();
    return false;
  }
  return true;
}

void TProject::RemoveOpenedFile(std::string_view fileName) {
  const int index = OpenedFiles.IndexOf(fileName);
  if (index < 0) return;
  OpenedFiles.Delete(index);
  Modified = true;
}

// Looks at the folder of each entry itself, not at its parents: "src/sub/a.h" counts for
// "src/sub/" but not for "src/". The folder has to come with its trailing delimiter, as
// ExtractFilePath leaves it on.
bool TProject::HasFileInFolder(std::string_view folder) const {
  const TStringList* const lists[] = {&Sources,     &Binaries, &Images,      &ActiveCommentsFiles,
                                      &EepromFiles, &Headers,  &DefineFiles, &OtherFiles};
  for (const TStringList* list : lists)
    for (int i = 0; i < list->Count(); ++i)
      if (SameFileName(ExtractFilePath((*list)[i]), folder)) return true;
  return false;
}

// Appends to what the caller's list already holds. The device name goes in whole and as its first
// three characters, so a name starting with "P18" also defines P18.
void TProject::GetDefines(TStringList* defines) const {
  if (defines == nullptr) return;
  defines->Add(DeviceName);
  defines->Add(DeviceName.substr(0, 3));
  if (BuildType == 1) defines->Add("PINDREL");
  for (int i = 0; i < DefineFiles.Count(); ++i) {
    // A copy, because FindFile replaces its argument with the path it found. A file that is not
    // found or cannot be loaded is skipped.
    std::string file = DefineFiles[i];
    TStringList lines;
    if (!FindFile(file, false) || !lines.LoadFromFile(file)) continue;
    for (int k = 0; k < lines.Count(); ++k) {
      std::string symbol = Trim(lines[k]);
      // The check covers the caller's own entries and the device symbols as well, so a file
      // repeating one of them adds nothing.
      if (!symbol.empty() && defines->IndexOf(symbol) < 0) defines->Add(std::move(symbol));
    }
  }
}

}  // namespace vel
