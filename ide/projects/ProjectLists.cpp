/*
 * Sorts a project's files into groups by extension and maps each group to the list behind it.
 * GroupOfExtension picks the group, ListOfGroup turns it into a list of the given project, and
 * MoveFileEntry carries an entry with its new name from one list to another. GetFileKind and
 * GetFileImageIndex are separate lookups with their own tables, so a new extension may need a
 * change in all three.
 */
#include "ide/projects/ProjectLists.h"

#include <initializer_list>

#include "compiler/frontend/project/Project.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> extensions) {
  for (std::string_view e : extensions)
    if (SameText(extension, e)) return true;
  return false;
}

bool IsPictureExt(std::string_view extension) {
  return IsOneOf(extension, {".jpg", ".jpeg", ".bmp", ".png", ".gif"});
}

}  // namespace

// The pointer leads into `project` itself: changes through it change the project, and it must not
// outlive it.
TStringList* ListOfGroup(TProject& project, TFileGroup group) {
  switch (group) {
    case TFileGroup::Sources:
      return &project.Sources;
    case TFileGroup::Binaries:
      return &project.Binaries;
    case TFileGroup::Outputs:
      return &project.Outputs;
    case TFileGroup::Other:
      return &project.OtherFiles;
    case TFileGroup::Images:
      return &project.Images;
    case TFileGroup::Headers:
      return &project.Headers;
    case TFileGroup::Defines:
      return &project.DefineFiles;
    case TFileGroup::Eeprom:
      return &project.EepromFiles;
    case TFileGroup::ActiveComments:
      return &project.ActiveCommentsFiles;
    case TFileGroup::Designer:
      return &project.DesignerFiles;
    case TFileGroup::None:
      break;
  }
  return nullptr;
}

// The numbers match TFileGroup, but the choice differs from GroupOfExtension: ".hex" and ".log"
// give 3 here and Other (4) there, while ".h" gives 4 here and Headers (6) there.
int GetFileKind(std::string_view extension) {
  if (extension.empty()) return -1;
  if (IsOneOf(extension, {".vrsc", ".vrpp"})) return 1;
  if (SameText(extension, ".vlb")) return 2;
  if (IsOneOf(extension, {".hex", ".asm", ".lst", ".log"})) return 3;
  if (IsPictureExt(extension)) return 5;
  if (SameText(extension, ".pld")) return 7;
  if (SameText(extension, ".ihex")) return 8;
  if (SameText(extension, ".xml")) return 9;
  return 4;
}

int GetFileImageIndex(std::string_view extension) {
  if (IsOneOf(extension, {".vrsc", ".vrpp"})) return SourceFileImage;
  if (SameText(extension, ".xml")) return ActiveCommentsImage;
  return PlainFileImage;
}

TFileGroup GroupOfExtension(std::string_view extension) {
  if (extension.empty()) return TFileGroup::None;
  if (IsOneOf(extension, {".vrsc", ".vrpp"})) return TFileGroup::Sources;
  if (SameText(extension, ".vlb")) return TFileGroup::Binaries;
  if (SameText(extension, ".pld")) return TFileGroup::Defines;
  if (SameText(extension, ".h")) return TFileGroup::Headers;
  if (IsPictureExt(extension)) return TFileGroup::Images;
  if (SameText(extension, ".ihex")) return TFileGroup::Eeprom;
  if (SameText(extension, ".xml")) return TFileGroup::ActiveComments;
  if (IsOneOf(extension, {".asm", ".lst"})) return TFileGroup::Outputs;
  return TFileGroup::Other;
}

void MoveFileEntry(std::string_view oldName, std::string_view newName, TStringList* target,
                   TStringList* source) {
  if (target == nullptr || source == nullptr) return;
  const int index = source->IndexOf(oldName);
  if (index < 0 || source->Objects(index) == nullptr) return;
  // The entry is taken out before its slot is deleted, so the same object goes on to `target`.
  auto* entry = static_cast<TKorvaFile*>(source->Extract(index));
  entry->Folder = ExtractFilePath(newName);
  entry->FileName = ExtractFileName(newName);
  source->Delete(index);
  // `newName` is read again here, so it must not view text that the deletion above released.
  target->AddObject(std::string(newName), entry);
}

}  // namespace vel::ide
