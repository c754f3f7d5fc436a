// The screen records of the FT8xx types unit, the copy of a screen's header into the current
// screen, and the local object pointers of the driver's routines.
#include <algorithm>
#include <string>
#include <string_view>

#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The qualifier lands in the middle of a type, where a semicolon would end the declaration early.
std::string WithoutSemicolons(std::string_view text) {
  return StringReplaceAll(text, ";", "");
}

}  // namespace

// Writes the fields of the current-screen record, the const record or the dynamic one.
// AddScreenHeaderCopy copies by field name, so a field added here needs a copy there too.
void TCodeGeneratorFT800_Pascal::AddScreenRecordFields(TStringList& lines, TObjTypesSet types,
                                                       bool isMainRecord, bool isConstRecord) const {
  types = Ft800DrawnObjTypes(types);
  // The suffix "Count:" adds 6 characters to a list name, and "SniffObjectEvents:" is 18 long,
  // which sets the least width.
  const int32_t width = std::max(18, MaxObjListNameLength(types) + 6);
  const std::string qualifier = FEmitNames ? WithoutSemicolons(GetCodeQualifier(TLanguage::_lngPascal)) : "";
  const auto field = [&](std::string_view name, std::string_view type, int32_t w) {
    lines.Add("  " + PadRight(name, w) + " " + std::string(type) + ";");
  };
  if (isMainRecord) field("Static:", "byte", width);
  field("Color:", ColorTypeName(), width);
  field("Width:", "word", width);
  field("Height:", "word", width);
  field("ObjectsCount:", "byte", width);
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    const std::string list(ObjTypeToListName(type));
    field(list + "Count:", "byte", width);
    field(list + ":", "^" + qualifier + " ^" + std::string(ObjTypeToTypeName(type)), width + 1);
  });
  field("DynResStart:", "dword", width);
  field("Active:", "byte", width);
  // Asks for the generator's full set of used types, not the types of this record, so that the
  // records agree on the field and the header copy can rely on it.
  if (UsesRunningCoprocessorObjects(UsedObjTypes())) field("EveAnimation:", "^^byte", width);
  field("SniffObjectEvents:", "byte", width);
  // The main record takes headers of both kinds, so its events are untyped pointers that can hold
  // a ^TCEvent or a ^TEvent.
  const char* event = isMainRecord ? "TPointer" : isConstRecord ? "^TCEvent" : "^TEvent";
  for (std::string_view name : {"OnUp:", "OnDown:", "OnTagChange:", "OnPress:"}) field(name, event, width);
}

void TCodeGeneratorFT800_Pascal::AddScreenHeaderCopy(TStringList& lines, bool isConst) const {
  const std::string indent(4, ' ');
  const std::string screens = isConst ? "CScreens" : "DScreens";
  const TObjTypesSet types = Ft800DrawnObjTypes(isConst ? UsedConstObjTypes() : UsedDynamicObjTypes());
  const int32_t longest = MaxObjListNameLength(types);
  // The names stand without a colon here: 5 for Count, and 17 for SniffObjectEvents.
  const int32_t width = std::max(longest > 0 ? longest + 5 : longest, 17);
  const auto copy = [&](const std::string& name) {
    lines.Add(indent + "CurrentQnScreen." + PadRight(name, width) + " := " + screens + "[aScreenID]^." +
              name + ";");
  };
  // The branch is entered with the top bit set, and the table needs the plain index: 0x8002
  // becomes 2.
  if (isConst) {
    lines.Add(indent + "aScreenID := aScreenID xor 0x8000;");
    lines.Add("");
  }
  lines.Add(indent + "CurrentQnScreen." + PadRight("Static", width) + (isConst ? " := 1;" : " := 0;"));
  for (const char* name : {"Color", "Width", "Height", "ObjectsCount"}) copy(name);
  lines.Add("");
  // Lists of types that this kind of screen lacks are not copied; they keep the zeros from the
  // memset in SetCurrentQnScreenByIndex.
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    const std::string list(ObjTypeToListName(type));
    copy(list);
    copy(list + "Count");
  });
  copy("DynResStart");
  copy("Active");
  if (UsesRunningCoprocessorObjects(UsedObjTypes())) copy("EveAnimation");
  for (const char* name : {"SniffObjectEvents", "OnUp", "OnDown", "OnTagChange", "OnPress"}) copy(name);
}

void TCodeGeneratorFT800_Pascal::AddObjectPointerVars(TStringList& lines, TObjTypesSet types,
                                                      bool withScreenSaver) const {
  types = Ft800DrawnObjTypes(types);
  const int32_t width = MaxObjShortNameLength(types) + 1;
  ForEachFt800ObjType(types, [&](TObjTypes type) {
    using enum TObjTypes;
    // Lines and spinners get no variable here, and a screensaver gets one on request.
    if (type == _otLine || type == _otStaticLine || type == _otEveSpinner ||
        (type == _otEveScreenSaver && !withScreenSaver))
      return;
    lines.Add("var p" + PadRight(std::string(ObjTypeToShortName(type)) + ":", width) + " ^" +
              std::string(ObjTypeToTypeName(type)) + ";");
  });
  const std::string code = WithoutSemicolons(GetCodeQualifier(TLanguage::_lngPascal));
  const std::string qualifier = FEmitNames ? code : "";
  // ptrCO walks lists whose objects also lie in code memory, ptrO lists of dynamic objects; the
  // resource load loops use both names as written here.
  if (HasStaticObjects()) lines.Add("var ptrCO: ^" + qualifier + " ^" + code + " byte;");
  if (HasDynamicObjects()) lines.Add("var ptrO: ^" + qualifier + " ^byte;");
}

}  // namespace vel::designer
