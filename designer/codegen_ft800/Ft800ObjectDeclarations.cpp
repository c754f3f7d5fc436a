// The declarations of the FT8xx objects unit and, in external form, of its include file: for each
// screen its object arrays, its event records and record, and each object's caption strings, event
// records and record.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800EventRecords.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "designer/properties/ProgressProperty.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Signed, so that lengths can go straight into std::max with the int32_t column widths.
int32_t DeclaredLength(const std::string& text) {
  return static_cast<int32_t>(text.size());
}

bool IsDeclaredClass(const TDiagramControl& object, std::string_view className) {
  return object.ClassInfo().ClassName() == className;
}

// The count with at least three digits: 2 gives 002, 1200 gives 1200.
std::string DeclaredArrayBound(int32_t count) {
  std::string digits = std::to_string(count);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

// The object types of the screen's objects, group blocks, polygons and audio objects left out.
TObjTypesSet DeclaredScreenObjTypes(const TQnScreen& screen) {
  // Taken from this screen's own objects, unlike the set in AddScreenInitBlock, so the columns are
  // only as wide as this screen needs.
  TObjTypesSet types;
  const TQnDiagram& diagram = *screen.QnDiagram();
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (const TObjTypes type = GetObjType(*diagram.Object(i)); IsDrawnObjType(type)) types.Include(type);
  return types;
}

}  // namespace

// Serves both the unit and its include file, so names, types and order agree between them;
// `external` swaps values for the " external;" suffix. For each screen the order is arrays ahead,
// screen, objects, filled arrays, because a const screen record takes the addresses of arrays
// whose objects are declared after it.
void TCodeGeneratorFT800_Pascal::AddObjectDeclarations(TStringList& lines, bool external) {
  const std::string qualifier = GetCodeQualifier(TLanguage::_lngPascal);
  const std::string ext = external ? " external;" : "";
  const std::string& family = FT8xxName();

  for (const TQnScreen* screen : Screens()) {
    if (screen == nullptr) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    const std::string& screenName = screen->GetName();
    const TObjTypesSet types = DeclaredScreenObjTypes(*screen);
    // The 3 is the "Ptr" that ends the element type.
    const int32_t typeWidth = MaxObjTypeNameLength(types) + 3;
    const int32_t listWidth = DeclaredLength(screenName + "_") + MaxObjListNameLength(types);

    // The arrays of the screen's objects of each type, declared ahead and then given their entries;
    // the include file declares each once.
    const auto arrays = [&](bool forward) {
      for (int32_t t = 1; t < ObjTypeCount; ++t) {
        const auto type = static_cast<TObjTypes>(t);
        // A type without objects gets no array, which agrees with the pointer value 0 that
        // AddScreenInitBlock writes for a count of 0.
        const int32_t count = types.Contains(type) ? CountObjectsOfType(screen, type) : 0;
        if (count == 0) continue;
        const std::string name = screenName + "_" + std::string(ObjTypeToListName(type));
        const std::string array =
            "array[" + DeclaredArrayBound(count) + "] of " + std::string(ObjTypeToTypeName(type)) + "Ptr";
        // The fixed text "array[002] of " takes 14 columns and the semicolon one. With a longest
        // type name of 8, typeWidth is 11 and the text 26 long in a column of 27; the spare blank
        // takes up the fourth digit of a count such as 1200.
        if (forward) {
          lines.Add("const " + PadRight(name + ":", listWidth + 1) + " " +
                    PadRight(array + ";", typeWidth + 16) + " " + qualifier + ext +
                    (external ? "" : " forward;"));
        } else {
          lines.Add("");
          lines.Add("const " + PadRight(name + ":", listWidth + 1) + " " + PadRight(array, typeWidth + 15) +
                    " = (");
          // The entries go between the opening and closing parentheses written here, and
          // AddObjectListEntries drops the comma after the last one.
          AddObjectListEntries(lines, *screen, type);
          lines.Add("); " + qualifier);
        }
      }
    };
    if (!types.Empty()) {
      lines.Add("");
      arrays(true);
    }

    // The screen's event records and record.
    lines.Add("");
    {
      // Both keywords are five characters long, so const and var lines share their columns.
      const bool isConst = diagram.Static_;
      const std::string type = isConst ? "TCScreen" : "TScreen";
      const std::string keyword = isConst ? "const" : "var  ";
      int32_t nameWidth = DeclaredLength(screenName);
      int32_t typeColumn = DeclaredLength(type);
      // Has to run before the record's own line: it writes the event records and widens both
      // columns by reference, and the line below is padded to the result.
      AddEventDeclarations(lines, family, screenName, Ft800ScreenEvents(*screen), isConst, external,
                           nameWidth, typeColumn);
      // Only a const screen in the unit gets its values here. A dynamic one is declared bare and
      // filled in InitObjects, and the include file states the type alone.
      if (isConst && !external) {
        lines.Add(keyword + " " + PadRight(screenName + ":", nameWidth + 1) + " " +
                  PadRight(type, typeColumn) + " = (");
        AddScreenInitBlock(lines, *screen, true);
        lines.Add(");");
      } else {
        lines.Add(keyword + " " + PadRight(screenName + ":", nameWidth + 1) + " " +
                  PadRight(type + ";", typeColumn + 1) + ext);
      }
      lines.Add("");
    }

    // Each object's caption strings, event records and record; objects the driver does not draw
    // take no Order number.
    for (const TFt800DrawnObject& drawn : Ft800DrawnObjects(diagram)) {
      TDiagramControl& object = *drawn.Object;
      const std::string& name = object.GetName();
      const std::string type(ObjTypeToTypeName(GetObjType(object)));
      int32_t typeColumn = DeclaredLength(type);
      int32_t nameWidth = DeclaredLength(name);
      // Decided for each object and not taken from the screen; it selects the keyword, the
      // qualifier and whether values are written.
      const bool isStatic = IsStaticObject(object);
      const std::string keyword = isStatic ? "const " : "var   ";
      const std::string staticQualifier = isStatic ? " " + qualifier : "";

      // The caption strings: name suffix, declared length, text.
      std::vector<std::tuple<std::string, int32_t, std::string>> captions;
      auto* text = dynamic_cast<IQnTextProperty*>(&object);
      if (text != nullptr && !IsDeclaredClass(object, "TDgrEveNumber")) {
        const int32_t maxLength = text->GetMaxLength();
        int32_t length = 0;
        if (auto* state = dynamic_cast<IQnStateProperty*>(&object);
            state != nullptr && IsDeclaredClass(object, "TDgrEveToggle")) {
          // Room for the longer of the two suffixes, since the ON name is one character shorter.
          nameWidth += DeclaredLength("_StateOFF_Caption");
          const std::string off = state->GetStateOffCaption(), on = state->GetStateOnCaption();
          length = maxLength != 0 ? maxLength : std::max(DeclaredLength(off), DeclaredLength(on));
          captions = {{"_StateOFF_Caption", DeclaredLength(off), off},
                      {"_StateON_Caption", DeclaredLength(on), on}};
        } else {
          nameWidth += DeclaredLength("_Caption");
          const std::string caption = text->GetCaption();
          // A MaxLength other than 0 decides; otherwise the text does, with at least 1, so an
          // empty caption still gets string[1].
          length = maxLength != 0 ? maxLength : std::max(DeclaredLength(caption), 1);
          // A progress bar's caption shows its position or percentage; its MaxLength is fixed.
          if (auto* progress = dynamic_cast<IQnProgressProperty*>(&object);
              progress != nullptr && IsDeclaredClass(object, "TDgrProgressBar"))
            length = std::max(4, DeclaredLength(std::to_string(progress->GetMaxPos())));
          captions = {{"_Caption", length, caption}};
        }
        // The strings share the type column with the record, so "string[12]" asks for at least 10.
        typeColumn = std::max(typeColumn, DeclaredLength("string[" + std::to_string(length) + "]"));
      }

      lines.Add("");
      for (const auto& [suffix, length, caption] : captions) {
        const std::string string = "string[" + std::to_string(length) + "]";
        // A static object's text is part of the declaration. A dynamic object's string is only
        // declared here, and AddObjectInitBlock assigns its text in InitObjects.
        if (isStatic && !external)
          lines.Add(keyword + PadRight(name + suffix + ":", nameWidth + 1) + " " +
                    PadRight(string, typeColumn) + " = " + QuoteStringLiteral(caption) + ";" +
                    staticQualifier);
        else
          lines.Add(keyword + PadRight(name + suffix + ":", nameWidth + 1) + " " +
                    PadRight(string + ";", typeColumn + 1) + staticQualifier + ext);
      }
      // The caption lines are already written, so what this call adds to the widths shows only in
      // the event records and the object's record.
      AddEventDeclarations(lines, family, name, Ft800ObjectEvents(object), isStatic, external, nameWidth,
                           typeColumn);
      if (isStatic && !external) {
        lines.Add(keyword + PadRight(name + ":", nameWidth + 1) + " " + PadRight(type, typeColumn) + " = (");
        // The strings and event records stand above this constant because its values may take
        // their addresses.
        AddObjectInitBlock(lines, screenName, object, drawn.Order, true);
        lines.Add("); " + qualifier);
      } else {
        lines.Add(keyword + PadRight(name + ":", nameWidth + 1) + " " + PadRight(type + ";", typeColumn + 1) +
                  staticQualifier + ext);
      }
    }

    if (!types.Empty()) {
      // The objects are declared by now, so the arrays can take their entries. The include file
      // skips this, having declared the arrays once already.
      if (!external) arrays(false);
      lines.Add("");
    }
  }

  if (external) {
    lines.Add("");
    // TQnScreen exists only beside a const screen.
    if (HasConstScreens()) {
      lines.Add("var CurrentQnScreen: TQnScreen;" + ext);
      lines.Add("var CurrentScreenID: word;" + ext);
    } else {
      lines.Add("var CurrentScreen: TScreenPtr;" + ext);
    }
    lines.Add("");
  }
}

}  // namespace vel::designer
