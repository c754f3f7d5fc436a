/*
 * Writes the Pascal declarations of the screens driver, either as definitions or, with external
 * set, as the matching external lines. AddScreenDeclarations settles once which form is used,
 * screen IDs or screen pointers, and which object types are drawn, then passes the results on to
 * the helpers. They append to the same list, so the order of the calls is the order of the emitted
 * text. The signatures must agree with the routine heads that the drawing code emits, as both are
 * spelled out separately.
 */
#include "designer/codegen_ft800/Ft800ScreenDeclarations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

// Keeps the order of Screens(), so a table built from the result follows it. Null entries are
// skipped, and a non-null screen must have a diagram.
std::vector<const TQnScreen*> ScreensOfKind(const TCodeGeneratorAbstract& generator, bool isConst) {
  std::vector<const TQnScreen*> screens;
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr && screen->QnDiagram()->Static_ == isConst) screens.push_back(screen);
  return screens;
}

int32_t LongestName(const std::vector<const TQnScreen*>& screens) {
  std::size_t longest = 0;
  for (const TQnScreen* screen : screens) longest = std::max(longest, screen->GetName().size());
  return static_cast<int32_t>(longest);
}

// DScreens or CScreens: each entry the screen record's address and its ID, the last without comma.
void AddScreenTable(TStringList& lines, bool external, const TCodeGeneratorAbstract& generator,
                    bool isConst) {
  const std::vector<const TQnScreen*> screens = ScreensOfKind(generator, isConst);
  // Shared by both forms, so that the array size and element type of the external line match those
  // of the definition.
  const std::string head = std::string("const ") + (isConst ? "CScreens" : "DScreens") + ": array[" +
                           std::to_string(screens.size()) + "] of " +
                           (isConst ? "TCScreenPtr" : "TScreenPtr");
  if (external) {
    lines.Add(head + "; code; external;");
    return;
  }
  lines.Add(head + " = (");
  // The comma is padded together with the name, hence the extra 1: a longest name of 20 gives 21,
  // one of 7 gives the minimum of 16.
  const int32_t width = std::max(LongestName(screens) + 1, 16);
  for (const TQnScreen* screen : screens) {
    const std::string name = screen->GetName();
    std::string entry = "  @" + PadRight(name + ",", width) + "// matching ID: " + name +
                        "ScreenID = " + std::to_string(generator.GetScreenID(screen));
    // A comma after the last entry would break the initialiser. The first comma is the one behind
    // the name, and a blank in its place keeps the comment column.
    if (screen == screens.back()) entry[entry.find(',')] = ' ';
    lines.Add(entry);
  }
  lines.Add("); code;");
}

void AddScreenIDs(TStringList& lines, bool external, const TCodeGeneratorAbstract& generator) {
  std::vector<const TQnScreen*> all;
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr) all.push_back(screen);
  // The suffix ScreenID has 8 characters, so the longest name fills the column exactly: a name of
  // 4 gives 12.
  const int32_t width = LongestName(all) + 8;
  for (const TQnScreen* screen : all) {
    const std::string name = "const " + PadRight(screen->GetName() + "ScreenID", width) + ": word";
    lines.Add(external ? name + "; external;"
                       : name + " = " + std::to_string(generator.GetScreenID(screen)) + ";");
  }
}

// Walks the type values from 1 up, so value 0 gets no line. A spinner's routine returns a byte
// because DrawScreenO ends its spinner loop on a nonzero result.
void AddDrawDeclarations(TStringList& lines, TObjTypesSet used, const std::string& x) {
  for (int32_t value = 1; value < ObjTypeCount; ++value) {
    const auto type = static_cast<TObjTypes>(value);
    if (!used.Contains(type)) continue;
    const std::string s(ObjTypeToShortName(type));
    const std::string parameter = "(A" + s + ": " + std::string(ObjTypeToTypeName(type)) + "Ptr)";
    lines.Add(type == TObjTypes::_otEveSpinner ? "function  Draw" + s + parameter + " : byte;" + x
                                               : "procedure Draw" + s + parameter + ";" + x);
  }
}

}  // namespace

void AddScreenDeclarations(TStringList& lines, bool external, const TCodeGeneratorAbstract& generator,
                           bool touchEnabled) {
  const std::string x = external ? " external;" : "";
  const bool byID = generator.HasConstScreens() || !generator.HasDynamicScreens();
  const TObjTypesSet used = Ft800DrawnObjTypes(generator.UsedObjTypes());
  const bool animations = UsesRunningCoprocessorObjects(used);
  // In the ID form CurrentQnScreen is a copy of the screen's header, filled by
  // SetCurrentQnScreenByIndex; in the other form CurrentScreen just points at the record.
  if (generator.HasConstScreens()) {
    AddScreenIDs(lines, external, generator);
    if (generator.HasDynamicScreens()) {
      lines.Add("");
      AddScreenTable(lines, external, generator, false);
    }
    lines.Add("");
    AddScreenTable(lines, external, generator, true);
    lines.Add("");
    lines.Add("var CurrentQnScreen: TQnScreen;" + x);
    lines.Add("var CurrentScreenID: word;" + x);
  } else {
    lines.Add("var CurrentScreen: ^TScreen;" + x);
  }
  lines.Add("var TouchS: TTouchStat;" + x);
  if (animations)
    lines.Add("var ScreensEveAnimationTable : array[" + std::to_string(generator.Screens().size()) +
              "] of TBytePtr;" + x);
  lines.Add("");
  lines.Add("// Routine declarations");
  if (byID) {
    lines.Add("procedure DrawScreenO(aScreenID: word; aOptions: byte);" + x);
    lines.Add("procedure DrawScreen(aScreenID: word);" + x);
  } else {
    lines.Add("procedure DrawScreenO(aScreen: ^TScreen; aOptions: byte);" + x);
    lines.Add("procedure DrawScreen(aScreen: ^TScreen);" + x);
  }
  if (animations) {
    if (byID) {
      lines.Add("procedure EnableEveAnimation(aScreenID : dword; AEveAnimation : TBytePtr);" + x);
      lines.Add("procedure DisableEveAnimation(aScreenID : word);" + x);
    } else {
      lines.Add("procedure DisableEveAnimation(AScreen : ^TScreen);" + x);
      lines.Add("procedure EnableEveAnimation(AScreen : ^TScreen; AEveAnimation : TBytePtr);" + x);
    }
    if (used.Contains(TObjTypes::_otEveSketch))
      lines.Add("procedure GetEveSketchBmpCfg(AEveSketch : ^TEveSketch; xPos, yPos : ^integer; bmpCfg : ^T" +
                generator.FT8xxName() + "BmpConfig);" + x);
  }
  AddDrawDeclarations(lines, used, x);
  if (touchEnabled) lines.Add("procedure ProcessVistelStack();" + x);
  lines.Add("procedure InitVistelStack();" + x);
  lines.Add("// ~Routine declarations");
}

}  // namespace vel::designer
