/*
 * Keeps the state that generators share and answers questions about the screens by walking their
 * diagrams. SetScreens comes first: the screen counts are taken there once, and
 * FillUsedObjectTypes then goes through the same list to fill the type sets and flags.
 * CountScreensOfKind and GetScreenID read the diagrams anew on each call, so they see a later
 * change of Static_ that the stored counts do not. Null entries in the screen list are skipped by
 * the counts.
 */
#include "designer/codegen/CodeGenerator.h"

#include <algorithm>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/NameCheck.h"
#include "designer/core/GlobalUtil.h"
#include "designer/hardware/Board.h"
#include "designer/hardware/DisplayChip.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::designer {

TCodeGeneratorAbstract::~TCodeGeneratorAbstract() = default;

void TCodeGeneratorAbstract::SetProjectFile(const std::string& projectFile) {
  FProjectFile = projectFile;
  FProjectFolder = ExtractFilePath(projectFile);
  FProjectName = ChangeFileExt(ExtractFileName(projectFile), "");
}

TStringList TCodeGeneratorAbstract::GenerateHandlerStubs(const TStringList& eventsText,
                                                         const std::vector<std::string>& names) {
  TStringList result;
  result.AddStrings(eventsText);
  int at = std::max(TGlobalUtil::FindUnitEnd(eventsText), 0);
  for (const std::string& name : names)
    for (const std::string& line :
         {std::string(), "procedure " + name + "();", std::string("  begin"), std::string("  end;")})
      result.Insert(at++, line);
  return result;
}

// The level is stored even when negative, so an extra DecIndent is balanced by a later IncIndent.
// The text is rebuilt only when its width changes; level 3 gives 6 blanks.
void TCodeGeneratorAbstract::SetIndent(int32_t level) {
  FIndentLevel = level;
  const std::size_t width = level > 0 ? static_cast<std::size_t>(level) * 2 : 0;
  if (FIndentText.size() != width) FIndentText.assign(width, ' ');
}

void TCodeGeneratorAbstract::AddLine(TStringList* lines, std::string_view text) const {
  if (lines != nullptr) lines->Add(FIndentText + std::string(text));
}

void TCodeGeneratorAbstract::SetScreens(std::vector<TQnScreen*> screens) {
  FScreens = std::move(screens);
  // Has to follow the move above, as the counting reads FScreens.
  FDynamicScreenCount = CountScreensOfKind(true);
  FConstScreenCount = CountScreensOfKind(false);
  FHasDynamicScreens = FDynamicScreenCount > 0;
  FHasConstScreens = FConstScreenCount > 0;
}

int32_t TCodeGeneratorAbstract::CountScreensOfKind(bool dynamic) const {
  return static_cast<int32_t>(std::count_if(FScreens.begin(), FScreens.end(), [dynamic](const TQnScreen* s) {
    return s != nullptr && s->QnDiagram()->Static_ != dynamic;
  }));
}

// Numbers const and dynamic screens separately. With the screens dynamic, const, const, the last
// one has one const screen before it and gets 1 | 0x8000 = 0x8001, while the first gets 0. Moving
// a screen in the list therefore changes the identifiers of later screens of its kind.
int32_t TCodeGeneratorAbstract::GetScreenID(const TQnScreen* screen) const {
  const bool isConst = screen->QnDiagram()->Static_;
  int32_t before = 0;
  for (const TQnScreen* s : FScreens) {
    if (s == screen) return isConst ? before | 0x8000 : before;
    if (s != nullptr && s->QnDiagram()->Static_ == isConst) ++before;
  }
  return before;
}

bool TCodeGeneratorAbstract::GetStartScreenOrientationFlag() const {
  for (const TQnScreen* s : FScreens)
    if (s != nullptr && s->QnDiagram()->StartScreen) return s->QnDiagram()->Orientation() == 0;
  return false;
}

void TCodeGeneratorAbstract::NormalizeFT8xxName() {
  const TBoard* board = ActiveBoard();
  // Empty without an open project or a display controller; names outside the pairs below stay as
  // they are.
  FFT8xxName = board != nullptr && board->DisplayController != nullptr ? board->DisplayController->Name : "";
  for (const auto& [member, family] : {std::pair{"FT801", "FT800"}, {"FT811", "FT810"}, {"FT813", "FT812"}})
    if (SameText(FFT8xxName, member)) FFT8xxName = family;
}

void TCodeGeneratorAbstract::FillUsedObjectTypes() {
  // Discards earlier messages, so this must run before the steps whose messages are to be kept.
  FReport.Clear();
  CheckDesignNames(FScreens, FReport);
  // Starting from empty sets lets the same generator run again without kinds left over from the
  // previous design.
  FUsedObjTypes = FUsedConstObjTypes = FUsedDynamicObjTypes = {};
  FHasStaticObjects = FHasDynamicObjects = false;
  for (const TQnScreen* screen : FScreens) {
    if (screen == nullptr) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
      const TDiagramControl& control = *diagram.Object(i);
      (IsStaticObject(control) ? FHasStaticObjects : FHasDynamicObjects) = true;
      // The object flags depend on the object itself, but the const and dynamic sets depend on the
      // screen it stands on, so the two can differ.
      const TObjTypes type = GetObjType(control);
      FUsedObjTypes.Include(type);
      (diagram.Static_ ? FUsedConstObjTypes : FUsedDynamicObjTypes).Include(type);
    }
  }
}

int32_t TCodeGeneratorAbstract::CountObjectsOfType(const TQnScreen* screen, TObjTypes type) const {
  if (screen == nullptr) return 0;
  const TQnDiagram& diagram = *screen->QnDiagram();
  int32_t count = 0;
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (GetObjType(*diagram.Object(i)) == type) ++count;
  return count;
}

int32_t TCodeGeneratorAbstract::CountScreenObjects(const TQnScreen* screen) const {
  if (screen == nullptr) return 0;
  const TQnDiagram& diagram = *screen->QnDiagram();
  int32_t count = 0;
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (IsDrawnObjType(GetObjType(*diagram.Object(i)))) ++count;
  return count;
}

void TCodeGeneratorAbstract::AddObjectsOfTypeNames(const TQnScreen* screen, TStringList& target,
                                                   TObjTypes type) const {
  // With FEmitNames off the list stays unchanged. Otherwise each entry ends in a comma, the last
  // one too: with the prefix "@", Button1 becomes "@Button1,".
  if (!FEmitNames || screen == nullptr) return;
  const TQnDiagram& diagram = *screen->QnDiagram();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (GetObjType(*diagram.Object(i)) == type)
      target.Add(FObjectRefPrefix + diagram.Object(i)->GetName() + ",");
}

// The board belongs to the project, so the pointer is good only while that project stays open.
const TBoard* TCodeGeneratorAbstract::ActiveBoard() {
  const TProjectVistel* project = ActiveDesignerProject();
  return project != nullptr ? &project->Board() : nullptr;
}

// Forgets the line list without deleting it and sets the width to -1, the mark for no open block.
void TInitElementBasicInfo::Clear() {
  Lines = nullptr;
  Prefix.clear();
  Indent.clear();
  FieldWidth = -1;
  Mode = 0;
}

}  // namespace vel::designer
