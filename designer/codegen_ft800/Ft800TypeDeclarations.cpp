// The type block of the FT8xx types unit: the basic and touch-state types, the event and
// press-area types, and one record type for each object type used.
#include <memory>
#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800RecordFields.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "platform/Text.h"

namespace vel::designer {

// Appends the whole type block to the unit in an order Pascal can compile: the basic pointer and
// touch types first, then the event and press-area types, then the record of each drawn object
// type followed by its pointer type. TTouchStat holds a TObjInfo, so TObjInfo has to stay above
// it.
void TCodeGeneratorFT800_Pascal::AddTypeDeclarations(TStringList& unit) {
  const std::string coordinate = "integer";
  for (const char* line : {"type TPointer   = dword;",
                           "type TBytePtr   = ^byte;",
                           "type TTextAlign = byte;",
                           "",
                           "type TObjInfo = record",
                           "  Obj:    TPointer;",
                           "  Type_:  byte;",
                           "  Order:  byte;",
                           "  Flags:  byte;",
                           "",
                           "  HitTag: byte;",
                           "  HitX:   integer;",
                           "  HitY:   integer;",
                           "end;",
                           "type TObjInfoPtr = ^TObjInfo;",
                           "",
                           "type TTouchStat = record",
                           "  Pressed: byte;",
                           "",
                           "  Tag: byte;",
                           "  X:   integer;",
                           "  Y:   integer;",
                           "",
                           "  ActObjInfo: TObjInfo;",
                           "end;",
                           ""})
    unit.Add(line);
  // The event and press-area types get the same coordinate type name as the X and Y fields above,
  // so changing coordinate alone would leave those literal lines behind.
  AddEventRecordTypes(unit, coordinate);
  AddPressAreaTypes(unit, coordinate);
  const std::string qualifier = GetCodeQualifier(TLanguage::_lngPascal);
  for (int32_t i = 1; i < ObjTypeCount; ++i) {
    const auto type = static_cast<TObjTypes>(i);
    // Kinds that are used but not drawn get no record. The loop follows the enum, so the records
    // come out in ascending order of type.
    if (!Ft800DrawnObjTypes(UsedObjTypes()).Contains(type)) continue;
    // A widget of the kind is made only to read its record fields from it. The unique_ptr owns it
    // and frees it at the end of each pass, so nothing may keep the widget pointer.
    const std::unique_ptr<TStreamable> made = Ft800TypeWidget(type);
    auto* widget = dynamic_cast<TDiagramControl*>(made.get());
    if (widget == nullptr) continue;
    const std::string name(ObjTypeToTypeName(type));
    const bool isStatic = IsStaticObjType(type);
    // One width serves the whole record, so the types line up: with width 6, "Left:" is padded to
    // 7 characters and the type follows after one more blank.
    const int32_t width = Ft800FieldNameWidth(*widget, HasConstScreens());
    unit.Add("type " + name + " = record");
    for (const TFt800RecordField& field : Ft800RecordFields(*this, *widget, isStatic))
      unit.Add("  " + PadRight(field.Name + ":", width + 1) + " " + field.Type + ";");
    unit.Add(isStatic ? "end; " + qualifier : std::string("end; "));
    unit.Add("type " + name + "Ptr = ^" + name + ";");
    unit.Add("");
  }
}

}  // namespace vel::designer
