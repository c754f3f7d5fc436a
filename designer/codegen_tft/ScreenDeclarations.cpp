/*
 * Writes the driver's interface declarations for screens: object arrays, screen records, the
 * objects themselves and the tables that find a screen by its ID. AddScreenDeclarations handles
 * the screens one by one and then adds the tables, which hold the screens' addresses. Within a
 * screen the arrays are first declared forward, because a const screen record points to arrays
 * whose entries point to objects declared further down. Const screens get their values here, while
 * dynamic ones are only declared as variables.
 */
#include "designer/codegen_tft/ScreenDeclarations.h"

#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/ConstInitialisers.h"
#include "designer/codegen_tft/TFTDeclarations.h"
#include "designer/codegen_tft/TFTObjectDeclaration.h"
#include "designer/codegen_tft/TFTRecordTypes.h"
#include "designer/codegen_tft/TftObjectValues.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

const std::string ScreenIndent(9, ' ');

// The kinds with object arrays, in kind order: all but polygons, which the program does not draw.
std::vector<TObjTypes> ArrayKinds() {
  std::vector<TObjTypes> kinds;
  // Walks the enum by value, so the object kinds must stay consecutive from _otButton to
  // _otProgressBar.
  for (int value = static_cast<int>(_otButton); value <= static_cast<int>(_otProgressBar); ++value)
    if (!IsTftPolygon(static_cast<TObjTypes>(value))) kinds.push_back(static_cast<TObjTypes>(value));
  return kinds;
}

std::string Qualifier(const TCodeGeneratorBase& generator) {
  // The leading space lets callers append the qualifier straight after ");".
  return generator.GetCodeQualifier(TLanguage::_lngPascal).insert(0, 1, ' ');
}

std::string ArrayName(const TQnScreen& screen, TObjTypes kind) {
  // The forward declaration, the screen record and the final definition all take the name from
  // here, which keeps them in step.
  return screen.GetName() + "_" + std::string(TftListName(kind));
}

std::string ArrayType(int32_t count, TObjTypes kind) {
  return "array[" + std::to_string(count) + "] of ^" + std::string(ObjTypeToTypeName(kind));
}

// The entries, each indented and padded, the last without its comma, between "(" and ");".
void AddParenthesised(TStringList& lines, std::vector<std::string> entries, const std::string& qualifier) {
  if (entries.empty()) return;
  std::string& last = entries.back();
  // Erases the first comma, not the last one, because the comment behind a value may hold commas
  // too. In an entry such as "0 ,//,//  Screen1..." the separator before the comment goes and the
  // comment stays as it is.
  if (const std::size_t comma = last.find(','); comma != std::string::npos) last.erase(comma, 1);
  lines.Add(ScreenIndent + "(");
  for (const std::string& entry : entries) lines.Add(entry);
  lines.Add(ScreenIndent + ");" + qualifier);
}

void AddObjectPointers(TStringList& lines, const TCodeGeneratorBase& generator, const TQnScreen& screen,
                       TObjTypes kind) {
  std::vector<std::string> entries;
  const TQnDiagram& diagram = *screen.QnDiagram();
  // Entries follow the diagram's object order. Their number has to equal the count used in the
  // array's type.
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (GetObjType(*diagram.Object(i)) == kind)
      entries.push_back(ScreenIndent + PadRight22(AddressOf(diagram.Object(i)->GetName() + ",")));
  AddParenthesised(lines, entries, Qualifier(generator));
}

void AddConstScreenInitializer(TStringList& lines, const TCodeGeneratorBase& generator,
                               const TQnScreen& screen) {
  const std::string name = screen.GetName();
  std::vector<std::string> values;
  // Puts the separating comma before the "//" comment, as a comma after it would be part of the
  // comment.
  auto value = [&](const std::string& text, const std::string& label) {
    values.push_back(ScreenIndent + PadRight22(text) + ",//  " + name + label);
  };
  const auto [width, height] = TftScreenSize(generator, screen);
  value(TftColorText(screen.QnDiagram()->Color), ".Color");
  value(std::to_string(width), PadRight(".Width", 27));
  value(std::to_string(height), PadRight(".Height", 27));
  value(std::to_string(generator.CountScreenObjects(&screen)), PadRight(".ObjectsCount", 27));
  for (int kindValue = static_cast<int>(_otButton); kindValue <= static_cast<int>(_otProgressBar);
       ++kindValue) {
    const auto kind = static_cast<TObjTypes>(kindValue);
    // The values are matched to the record's fields by position, so this test has to agree with
    // the kinds given to the TCScreen record, which also come from UsedConstObjTypes.
    if (!generator.UsedConstObjTypes().Contains(kind)) continue;
    const std::string list(TftListName(kind));
    const bool shortPad = kind == _otLine || kind == _otPolygon || kind >= _otCheckBox;
    // Polygons have no arrays: the program does not draw them.
    const int32_t count = IsTftPolygon(kind) ? 0 : generator.CountObjectsOfType(&screen, kind);
    value(std::to_string(count), "." + list + "Count" + std::string(shortPad ? 9 : 14, ' '));
    const bool underscored = kind == _otRadioButton || kind == _otProgressBar;
    // A kind used on another const screen still has its two fields here. A screen without such
    // objects fills them with a count of 0 and a pointer of 0, since no array is declared for it.
    if (count > 0)
      value(AddressOf(ArrayName(screen, kind)), (underscored ? "._" : ".") + list);
    else
      values.push_back(ScreenIndent + PadRight22("0") + ",//,//  " + name +
                       (underscored || kind == _otCheckBox ? "._" : ".") + list);
  }
  // The gesture handlers of an FT5X panel: a const screen's record cannot be assigned at run time.
  const TStringList& gestures = generator.ControllerGestures();
  for (int i = 0; i < gestures.Count(); ++i) {
    const std::string handler = ScreenGestureHandler(screen, gestures[i]);
    // No handler, whether empty or "0", becomes a plain 0; otherwise the entry is the handler's
    // address.
    value(handler.empty() || handler == "0" ? "0" : AddressOf(handler), "." + gestures[i] + "Ptr");
  }
  AddParenthesised(lines, values, Qualifier(generator));
  lines.Add("");
}

void AddScreenPointerTable(TStringList& lines, const TCodeGeneratorBase& generator, bool isConst) {
  std::vector<std::string> entries;
  // SetCurrentQnScreenByIndex uses the screen ID, without its top bit, as the index into these
  // tables. The place of a screen among those of its own sort must therefore match its ID; the
  // comment on each entry shows that ID.
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr && screen->QnDiagram()->Static_ == isConst)
      entries.push_back(ScreenIndent + ScreenIndent + PadRight22(AddressOf(screen->GetName())) + ",//   " +
                        screen->GetName() + "ScreenID = " + std::to_string(generator.GetScreenID(screen)));
  AddParenthesised(lines, entries, Qualifier(generator));
}

void AddScreen(TStringList& lines, const TCodeGeneratorBase& generator, const TQnScreen& screen) {
  // Goes behind the array type, so that the array can be named before its entries exist.
  const std::string forward = "; " + generator.GetCodeQualifier(TLanguage::_lngPascal) + " forward;";
  for (TObjTypes kind : ArrayKinds())
    if (const int32_t count = generator.CountObjectsOfType(&screen, kind); count > 0)
      lines.Add("const " + ArrayName(screen, kind) + "  : " + ArrayType(count, kind) + forward);
  lines.Add("");
  if (screen.QnDiagram()->Static_) {
    lines.Add("const " + screen.GetName() + "           : TCScreen =");
    AddConstScreenInitializer(lines, generator, screen);
  } else {
    // A dynamic screen lives in a variable and gets no initial values at this point.
    lines.Add("var " + screen.GetName() + "           : TScreen;");
  }
  ForEachScreenObject(screen, [&](TDiagramControl& object, int32_t order) {
    // Polygons are left out of the program: it does not draw them.
    if (IsTftPolygon(GetObjType(object))) return;
    // The callback supplies the values of const objects; it binds the screen, which
    // AddConstObjectInitializer needs besides the object and its order number.
    AddObjectDeclaration(
        lines, generator, object, screen.GetName(), order, "",
        [&](TStringList& out, const std::string&, TDiagramControl& initialized, int32_t number) {
          AddConstObjectInitializer(out, generator, screen, initialized, number);
        });
  });
  // Now that the objects are declared, the arrays announced above can take their addresses. Kinds
  // and counts are tested in the same way as for the forward lines, so each forward has its
  // definition.
  for (TObjTypes kind : ArrayKinds())
    if (const int32_t count = generator.CountObjectsOfType(&screen, kind); count > 0) {
      lines.Add("      const " + ArrayName(screen, kind) + "  : " + ArrayType(count, kind) + " =");
      AddObjectPointers(lines, generator, screen, kind);
    }
  lines.Add("");
}

}  // namespace

void AddScreenDeclarations(TStringList& lines, const TCodeGeneratorBase& generator) {
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr) AddScreen(lines, generator, *screen);
  // The tables and CurrentQnScreen serve the lookup by ID, which exists only with const screens.
  // DScreens is added if dynamic screens must be found that way too.
  if (generator.HasConstScreens()) {
    if (generator.HasDynamicScreens()) {
      lines.Add("const DScreens : array[" + std::to_string(generator.CountDynamicScreens()) +
                "] of ^TScreen =");
      AddScreenPointerTable(lines, generator, false);
    }
    lines.Add("const CScreens : array[" + std::to_string(generator.CountConstScreens()) +
              "] of ^TCScreen = ");
    AddScreenPointerTable(lines, generator, true);
    lines.Add("");
    lines.Add("var CurrentQnScreen : TQnScreen;");
  }
  lines.Add("implementation");
  lines.Add("");
}

}  // namespace vel::designer
