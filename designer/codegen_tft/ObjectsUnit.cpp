/*
 * Builds the text of the Pascal unit that holds a TFT project's shared declarations: event and
 * byte pointer types, alignment and progress bar constants, object and screen records, and screen
 * ID constants. The set of used object kinds decides which constants appear and which kinds the
 * screen records cover. Lines are appended in declaration order, so the object records stand above
 * the screen records that refer to them.
 */
#include "designer/codegen_tft/ObjectsUnit.h"

#include <string>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TFTRecordTypes.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

TStringList GenerateTftObjectsUnit(TCodeGeneratorBase& generator) {
  // Has to come first: this renews the const and dynamic screen counts, and the choice of screen
  // records below depends on them.
  generator.SetScreens(generator.Screens());
  const TObjTypesSet used = generator.UsedObjTypes();
  TStringList lines;
  lines.Add("unit " + generator.ProjectName() + "_objects;");
  for (const char* line : {"", "type TOnEventPtr = procedure();", "", "type TBytePtr = ^byte;", ""})
    lines.Add(line);
  if (used.Contains(TObjTypes::_otProgressBar))
    for (const char* line : {"const  _pbsClearSector = 0;", "const  _pbsFillSector  = 1;", ""})
      lines.Add(line);
  if (UsesCaptionObjects(used))
    for (const char* line :
         {"const  _taLeft   = 2;", "const  _taCenter = 3;", "const  _taRight  = 4;", "",
          "const  _tavTop    = 2;", "const  _tavMiddle = 3;", "const  _tavBottom = 4;", ""})
      lines.Add(line);
  AddObjectRecordTypes(lines, generator);
  if (generator.HasConstScreens()) {
    lines.Add("type TCScreen = record");
    AddScreenRecordBody(lines, generator, generator.UsedConstObjTypes(), true);
  }
  if (generator.HasDynamicScreens()) {
    lines.Add("type TScreen = record");
    AddScreenRecordBody(lines, generator, generator.UsedDynamicObjTypes(), false);
  }
  // TQnScreen covers the kinds of const and dynamic screens together, because CurrentQnScreen
  // receives copies of either sort.
  if (generator.HasConstScreens()) {
    lines.Add("type TQnScreen = record");
    AddScreenRecordBody(lines, generator, used, false);
  }
  AddScreenIDConstants(lines, generator);
  for (const char* line : {"implementation", "", "end."}) lines.Add(line);
  return lines;
}

void AddScreenIDConstants(TStringList& lines, const TCodeGeneratorAbstract& generator) {
  if (!generator.HasConstScreens()) return;
  lines.Add("");
  // Null entries in the screen list get no constant.
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr)
      lines.Add(PadRight22("  const " + screen->QnDiagram()->GetName() + "ScreenID") + " = " +
                std::to_string(generator.GetScreenID(screen)) + ";");
  lines.Add("");
}

}  // namespace vel::designer
