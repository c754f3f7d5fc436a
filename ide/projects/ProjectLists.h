// The groups in which the project manager shows a project's files, the project lists behind
// them and the lookups by extension.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vel {
class TProject;
class TStringList;
}  // namespace vel

namespace vel::ide {

// Group numbers: every operation that maps a node to a project list uses them. The headers
// list has a number but no group in the tree.
enum class TFileGroup : int8_t {
  None = 0,
  Sources = 1,
  Binaries = 2,
  Outputs = 3,
  Other = 4,
  Images = 5,
  Headers = 6,
  Defines = 7,
  Eeprom = 8,
  ActiveComments = 9,
  Designer = 10,
};

// Picture numbers of the tree's nodes.
inline constexpr int ProjectImage = 23;
inline constexpr int GroupImage = 93;
inline constexpr int OtherGroupImage = 94;
inline constexpr int PlainFileImage = 96;
inline constexpr int SourceFileImage = 180;
inline constexpr int ActiveCommentsImage = 154;

// When a group stands under its project node.
enum class TGroupShown { Always, DesignerPart, WithFiles };

struct TGroupDef {
  std::string_view Caption;
  TFileGroup Group;
  int Image;  // of the group's files
  TGroupShown Shown;
};

// The groups in the order in which they stand under a project node.
inline constexpr std::array<TGroupDef, 10> ProjectGroups{{
    {.Caption = "Sources", .Group = TFileGroup::Sources, .Image = 180, .Shown = TGroupShown::Always},
    {.Caption = "Binaries", .Group = TFileGroup::Binaries, .Image = 182, .Shown = TGroupShown::Always},
    {.Caption = "Project Level Defines", .Group = TFileGroup::Defines, .Image = 182, .Shown = TGroupShown::Always},
    {.Caption = "Image Files", .Group = TFileGroup::Images, .Image = 183, .Shown = TGroupShown::Always},
    {.Caption = "EEPROM Files", .Group = TFileGroup::Eeprom, .Image = 182, .Shown = TGroupShown::Always},
    {.Caption = "Active Comments Files",
     .Group = TFileGroup::ActiveComments,
     .Image = 154,
     .Shown = TGroupShown::Always},
    {.Caption = "Output Files", .Group = TFileGroup::Outputs, .Image = 184, .Shown = TGroupShown::Always},
    {.Caption = "Vistel File", .Group = TFileGroup::Designer, .Image = 187, .Shown = TGroupShown::DesignerPart},
    {.Caption = "Header Files", .Group = TFileGroup::Headers, .Image = 185, .Shown = TGroupShown::WithFiles},
    {.Caption = "Other Files", .Group = TFileGroup::Other, .Image = 185, .Shown = TGroupShown::Always},
}};

// The project's list of a group; nullptr for None.
TStringList* ListOfGroup(TProject& project, TFileGroup group);

// The group number of an extension: 1 ".vrsc" or ".vrpp", 2 ".vlb", 3 ".hex", ".asm", ".lst" or
// ".log", 5 the picture extensions, 7 ".pld", 8 ".ihex", 9 ".xml", 4 anything else; -1 for an
// empty extension.
int GetFileKind(std::string_view extension);
// 180 for sources, 154 for ".xml", 96 for every other extension.
int GetFileImageIndex(std::string_view extension);
// The group that shows a file of the extension, as the project sorts files into its lists
// (output files are ".asm" and ".lst" only); None for an empty extension.
TFileGroup GroupOfExtension(std::string_view extension);

// The entry of `oldName` in `source` takes the new folder and file name and moves to `target`
// under `newName`; nothing when the old name is missing or has no entry.
void MoveFileEntry(std::string_view oldName, std::string_view newName, TStringList* target,
                   TStringList* source);

}  // namespace vel::ide
