// The declaration blocks and board code that several generated units share.
#include <algorithm>
#include <array>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Name carries its own colon and trailing spaces, so the "byte" column of a block lines up without
// measuring any width. Value is the text put after the equals sign.
struct TFixedConstant {
  std::string_view Name, Value;
};

constexpr std::array<TFixedConstant, 4> EventTypeConstants{{
    {"VISTEL_EVT_UP:    ", "0"},
    {"VISTEL_EVT_DOWN:  ", "1"},
    {"VISTEL_EVT_CLICK: ", "2"},
    {"VISTEL_EVT_PRESS: ", "3"},
}};

// Every flag has its own bit, so the values can be combined. The shift goes out as text: the
// generated line reads "= 1 shl 2;", not "= 4;".
constexpr std::array<TFixedConstant, 4> StackFlagConstants{{
    {"VISTEL_INT_REPAINT_ON_DOWN:     ", "1 shl 0"},
    {"VISTEL_INT_REPAINT_ON_UP:       ", "1 shl 1"},
    {"VISTEL_INT_BRING_TO_FRONT:      ", "1 shl 2"},
    {"VISTEL_INT_INTRINSIC_CLICK_EFF: ", "1 shl 3"},
}};

// "const <name>byte = <value>;" or "const <name>byte; external;".
std::string ByteConstant(std::string_view paddedName, std::string_view value, bool external) {
  // The colon and the padding come with paddedName: "VISTEL_EVT_UP:    " with "0" gives "const
  // VISTEL_EVT_UP:    byte = 0;". With external set, value is ignored.
  std::string line = "const " + std::string(paddedName) + "byte";
  return external ? line + "; external;" : line + " = " + std::string(value) + ";";
}

// The size 4 is part of the parameter type, so a table with another number of entries does not
// compile here until this signature changes too.
void AddFixedBlock(TStringList& lines, const std::string& prefix, std::string_view title,
                   std::string_view usage, const std::array<TFixedConstant, 4>& constants, bool external) {
  lines.Add(prefix + " " + std::string(title));
  lines.Add(prefix + " " + std::string(usage));
  for (const TFixedConstant& c : constants) lines.Add(ByteConstant(c.Name, c.Value, external));
  lines.Add(prefix + " ~" + std::string(title));
}

// The board's lines of the project that keeps its resources in a binary file; none otherwise.
const TStringList* ExternMemoryLines(TStringList* target, TStringList TExtMem::*kind) {
  // The member pointer picks the DECL, INIT or READ list. One null result covers a null target, no
  // active project, a project without binary resources and an empty list, so callers test it
  // before adding even a blank line.
  const TProjectVistel* project = ActiveDesignerProject();
  if (target == nullptr || project == nullptr || !project->UsesBinaryResources()) return nullptr;
  const TStringList& lines = project->Board().ExtMem.*kind;
  return lines.Count() > 0 ? &lines : nullptr;
}

void AddWithFileName(TStringList& target, const TStringList& lines, const std::string& fileName) {
  // The mark is replaced in the line being added; the board's own list keeps it for the next
  // generation, which may use another file name.
  for (int i = 0; i < lines.Count(); ++i) target.Add(ReplaceFileNameMark(lines[i], fileName));
}

}  // namespace

void TCodeGeneratorAbstract::AddObjTypeConstants(TStringList& lines, TLanguage, bool external) const {
  std::vector<TObjTypes> members;
  // Counting starts at 1, so the enumerator with value 0 gets no constant even if the set contains
  // it.
  for (int t = 1; t < ObjTypeCount; ++t)
    if (FUsedObjTypes.Contains(static_cast<TObjTypes>(t))) members.push_back(static_cast<TObjTypes>(t));
  // With no used type the whole block is left out, title lines included.
  if (members.empty()) return;
  std::size_t width = 0;
  // The extra character is the colon: if the longest name has 12 characters, the width is 13, and
  // one space follows before "byte".
  for (TObjTypes t : members) width = std::max(width, ObjTypeToConstName(t).size() + 1);
  lines.Add(FCommentPrefix + " Object type constants");
  lines.Add(FCommentPrefix + " Usage: Vistel stack internally");
  // The value is the enumerator minus one because AddDrawHandlerTable also begins at type 1: type
  // 5 gets the constant 4, and its handler is the entry at index 4 counted from zero. Change both
  // methods together.
  for (TObjTypes t : members)
    lines.Add(ByteConstant(PadRight(ObjTypeToConstName(t) + ":", static_cast<int32_t>(width)) + " ",
                           std::to_string(static_cast<int>(t) - 1), external));
  lines.Add(FCommentPrefix + " ~Object type constants");
}

void TCodeGeneratorAbstract::AddEventTypeConstants(TStringList& lines, TLanguage, bool external) const {
  AddFixedBlock(lines, FCommentPrefix, "Event type constants", "Usage: OnEvent", EventTypeConstants,
                external);
}

// Does not look at FUsedObjTypes: the four flags are written in every case, unlike the object type
// block, which disappears when nothing is used.
void TCodeGeneratorAbstract::AddStackFlagConstants(TStringList& lines, TLanguage, bool external) const {
  lines.Add(FCommentPrefix + " Stack flags");
  lines.Add(FCommentPrefix + " Usage: internally used by Vistel stack");
  for (const TFixedConstant& c : StackFlagConstants) lines.Add(ByteConstant(c.Name, c.Value, external));
  lines.Add(FCommentPrefix + " ~Stack flags");
}

// The size 44 is literal text in both branches, while the loop writes ObjTypeCount - 1 entries. A
// new object type therefore means changing both declarations as well as the enumeration.
void TCodeGeneratorAbstract::AddDrawHandlerTable(TStringList& lines, TLanguage, bool external) const {
  lines.Add(FCommentPrefix + " Table of object draw handlers");
  lines.Add(FCommentPrefix + " Use object type constants to access coresponding object draw handler");
  if (external) {
    lines.Add("const DrawHandlerTable: array[44] of TPointer; external;");
  } else {
    // The 6 covers the five characters of "@Draw" and the comma. A longest short name of 12 gives
    // a width of 18; one of 8 would give 14 and is raised to 16.
    const int32_t width = std::max(MaxObjShortNameLength(FUsedObjTypes) + 6, 16);
    lines.Add("const DrawHandlerTable: array[44] of TPointer = (");
    for (int t = 1; t < ObjTypeCount; ++t) {
      const auto type = static_cast<TObjTypes>(t);
      const std::string shortName(ObjTypeToShortName(type));
      // A type that is unused or not drawn still gets an entry, "0". Leaving it out would shift
      // the later handlers away from their object type constants.
      const bool used = FUsedObjTypes.Contains(type) && IsDrawnObjType(type);
      std::string entry = used ? "@Draw" + shortName : "0";
      // The last entry takes no comma because the closing bracket follows it.
      if (t < ObjTypeCount - 1) entry += ",";
      lines.Add("  " + PadRight(entry, width) + " // " + shortName +
                (used ? " draw handler" : " draw handler not used"));
    }
    lines.Add(");");
  }
  lines.Add(FCommentPrefix + " ~Table of draw handler pointers");
}

// Writes assignments for the body of a routine, not a declaration. With external set, just the two
// title lines and the blank line remain.
void TCodeGeneratorAbstract::AddAnimationTable(TStringList& lines, TLanguage, bool external) const {
  lines.Add(FCommentPrefix + " Table of animations");
  if (!external)
    for (std::size_t i = 0; i < FScreens.size(); ++i) {
      // The name "0" stands for a screen without an animation and is written as a plain 0, since
      // "@0" would not be an address. Otherwise the screen at index 2 gives
      // "ScreensEveAnimationTable[2] := @name;".
      const std::string name = GetScreenAnimationObjectName(FScreens[i]);
      const std::string index = "  ScreensEveAnimationTable[" + std::to_string(i) + "] := ";
      lines.Add(index + (SameText(name, "0") ? "0;" : "@" + name + ";"));
    }
  lines.Add(FCommentPrefix + " ~Table of animations");
  lines.Add("");
}

void TCodeGeneratorAbstract::AddExternMemoryDeclarations(TStringList* lines, bool leadingBlank) const {
  const TStringList* board = ExternMemoryLines(lines, &TExtMem::DECL);
  if (board == nullptr) return;
  if (leadingBlank) lines->Add("");
  lines->Add("// Extern memory interface");
  AddWithFileName(*lines, *board, FBinaryResourceFile);
  lines->Add("// End of extern memory interface");
  lines->Add("");
}

void TCodeGeneratorAbstract::AddExternMemoryInit(TStringList* lines) const {
  const TStringList* board = ExternMemoryLines(lines, &TExtMem::INIT);
  if (board == nullptr) return;
  lines->Add("");
  AddWithFileName(*lines, *board, FBinaryResourceFile);
}

void TCodeGeneratorAbstract::AddExternMemoryRead(TStringList* lines) const {
  const TStringList* board = ExternMemoryLines(lines, &TExtMem::READ);
  if (board == nullptr) return;
  lines->Add("");
  AddWithFileName(*lines, *board, FBinaryResourceFile);
}

void TCodeGeneratorAbstract::AddBoardMcuInit(TStringList* lines) const {
  const TBoard* board = ActiveBoard();
  // The start-up lines do not depend on binary resources, so ExternMemoryLines is not used here,
  // and they are copied without replacing a file name mark.
  if (lines == nullptr || board == nullptr || board->McuInit.Count() == 0) return;
  lines->Add("");
  lines->AddStrings(board->McuInit);
}

}  // namespace vel::designer
