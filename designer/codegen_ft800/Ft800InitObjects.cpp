// The driver's InitObjects routine and the values of the screen and object records: assignments
// for the dynamic ones, the values of typed constants for const screens and static objects.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_ft800/CodeGeneratorFT800.h"
#include "designer/codegen_ft800/Ft800EventRecords.h"
#include "designer/codegen_ft800/Ft800InitBlock.h"
#include "designer/codegen_ft800/Ft800RecordFields.h"
#include "designer/codegen_ft800/Ft800ScreenResources.h"
#include "designer/hardware/Board.h"
#include "designer/properties/BrushProperty.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/StateProperty.h"
#include "designer/properties/TextProperty.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// Matches the class name exactly, whereas the dynamic_cast tests in this file accept any class
// with the property.
bool IsInitClass(const TDiagramControl& object, std::string_view className) {
  return object.ClassInfo().ClassName() == className;
}

int32_t InitTextLength(const std::string& text) {
  return static_cast<int32_t>(text.size());
}

// The object's caption variables and the texts they start with: a toggle's two state captions,
// another text object's caption; none for a number or an object without text.
std::vector<std::pair<std::string, std::string>> InitCaptionVariables(TDiagramControl& object) {
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  if (text == nullptr || IsInitClass(object, "TDgrEveNumber")) return {};
  const std::string& name = object.GetName();
  // The off caption comes first: AddObjectInitBlock measures only the first pair, and the
  // "_StateOFF_Caption" name is the longer of the two.
  if (auto* state = dynamic_cast<IQnStateProperty*>(&object);
      state != nullptr && IsInitClass(object, "TDgrEveToggle"))
    return {{name + "_StateOFF_Caption", state->GetStateOffCaption()},
            {name + "_StateON_Caption", state->GetStateOnCaption()}};
  return {{name + "_Caption", text->GetCaption()}};
}

}  // namespace

// Collects the lines in a block of its own, so that EndConstantValues changes this block's last
// line and not text already in `lines`. For a static screen without constant form only the start
// comment is written.
void TCodeGeneratorFT800_Pascal::AddScreenInitBlock(TStringList& lines, const TQnScreen& screen,
                                                    bool constantForm) const {
  const TQnDiagram& diagram = *screen.QnDiagram();
  const std::string& name = screen.GetName();
  // The types come from the generator and not from this screen, so screens of one kind list the
  // same fields. A type that this screen lacks still gets its two lines, with count 0 and pointer
  // 0.
  const TObjTypesSet types =
      Ft800DrawnObjTypes(diagram.Static_ ? UsedConstObjTypes() : UsedDynamicObjTypes());
  const int32_t longestList = MaxObjListNameLength(types);
  // The 5 is the length of "Count" after a list name, and 17 is the length of "SniffObjectEvents".
  // A longest list name of 10 gives 15 and so 17; one of 14 gives 19.
  int32_t width = std::max(17, longestList + 5);
  if (constantForm) {
    // In constant form the column holds values: room for "@Main_" before the longest list name and
    // for the comma. With screen "Main" and a list name of 10 that is 10 + 6 + 1 = 17. A long
    // handler name can widen it, and 16 is the least.
    width = longestList + InitTextLength("@" + name + "_") + 1;
    for (const std::string* handler :
         {&diagram.OnUp, &diagram.OnDown, &diagram.OnPress, &diagram.OnTagChange})
      width = std::max(width, InitTextLength(*handler));
    width = std::max(width, 16);
  }
  TStringList block;
  const TInitElementBasicInfo info = Ft800InitBlockInfo(block, name, width, constantForm);
  block.Add("  // " + name + ": Init block start");
  if (constantForm || !diagram.Static_) {
    // The longer side of the board counts as the display width however the board states it. A 272
    // x 480 board gives Width 480 and Height 272 in landscape, and the two swapped otherwise.
    // Without a board both are 0.
    const int32_t displayWidth = FBoard != nullptr ? std::max(FBoard->Width, FBoard->Height) : 0;
    const int32_t displayHeight = FBoard != nullptr ? std::min(FBoard->Width, FBoard->Height) : 0;
    const bool landscape = diagram.Orientation() == 1;
    // From here on the order of the lines matters: in constant form the field names are only
    // comments, so the values have to follow the field order of the record type.
    AddInitElement(info, "Color", Ft800ColorText(*this, diagram.Color));
    AddInitElement(info, "Width", std::to_string(landscape ? displayWidth : displayHeight));
    AddInitElement(info, "Height", std::to_string(landscape ? displayHeight : displayWidth));
    AddInitElement(info, "ObjectsCount", std::to_string(CountScreenObjects(&screen)));
    for (int32_t i = 1; i < ObjTypeCount; ++i) {
      const auto type = static_cast<TObjTypes>(i);
      if (!types.Contains(type)) continue;
      const std::string list(ObjTypeToListName(type));
      const int32_t count = CountObjectsOfType(&screen, type);
      AddInitElement(info, list + "Count", std::to_string(count));
      AddInitElement(info, list, count > 0 ? "@" + name + "_" + list : "0");
    }
    AddInitElement(info, "DynResStart", std::to_string(diagram.StaticResourceSize));
    AddInitElement(info, "Active", diagram.Active ? "1" : "0");
    if (UsesRunningCoprocessorObjects(UsedObjTypes())) {
      // The index is the position in Screens(), null entries counted, so the third entry gives
      // [2]. The table itself is written by AddInitObjectsRoutine under the same condition.
      const auto& screens = Screens();
      const auto first = std::find_if(screens.begin(), screens.end(), [&](const TQnScreen* s) {
        return s != nullptr && SameText(s->GetName(), name);
      });
      AddInitElement(info, "EveAnimation",
                     "@ScreensEveAnimationTable[" + std::to_string(first - screens.begin()) + "]");
    }
    AddInitElement(info, "SniffObjectEvents", diagram.SniffObjectEvents ? "1" : "0");
    // Each address names the event record that AddInitObjectsRoutine or AddEventDeclarations
    // writes under the screen's name, such as Main_OnUp. The kind numbers do not follow the order
    // of the fields.
    for (const auto& [event, kind] :
         {std::pair{"OnUp", 0}, std::pair{"OnDown", 1}, std::pair{"OnTagChange", 4}, std::pair{"OnPress", 3}})
      AddInitElement(info, event, HasEventHandler(screen, kind) ? "@" + name + "_" + event : "0");
  }
  if (constantForm) EndConstantValues(block);
  lines.AddStrings(block);
}

// The field list comes from a widget made for the object's type, the values from the object
// itself. `made` owns that widget and has to outlive `typeWidget`. When the type yields no widget,
// nothing is added to `lines`.
void TCodeGeneratorFT800_Pascal::AddObjectInitBlock(TStringList& lines, const std::string& screenName,
                                                    TDiagramControl& object, int32_t order,
                                                    bool constantForm) const {
  const std::unique_ptr<TStreamable> made = Ft800TypeWidget(GetObjType(object));
  auto* typeWidget = dynamic_cast<TDiagramControl*>(made.get());
  if (typeWidget == nullptr) return;
  const TFt800RecordObject values{object, screenName, order};
  const std::vector<TFt800RecordField> fields =
      Ft800RecordFields(*this, *typeWidget, IsStaticObjType(GetObjType(object)), &values);
  const std::string& name = object.GetName();
  const std::vector<std::pair<std::string, std::string>> captions = InitCaptionVariables(object);

  // In assignment form the column holds field names, so the type alone decides its width, not the
  // object's values.
  int32_t width = Ft800FieldNameWidth(*typeWidget, HasConstScreens());
  if (constantForm) {
    // In constant form the width follows the values most likely to be long: the first field,
    // caption address, font, handlers, picture and gradient. Other values are not measured.
    width = fields.empty() ? 0 : InitTextLength(fields.front().Value);
    // A toggle measures its off caption alone.
    if (!captions.empty()) width = std::max(width, InitTextLength("@" + captions.front().first));
    if (dynamic_cast<IQnTextProperty*>(&object) != nullptr)
      width = std::max(width, InitTextLength(Ft800FontNameValue(*this, object)));
    for (const TFt800Event& event : Ft800ObjectEvents(object))
      width = std::max(width, InitTextLength(event.Handler));
    if (dynamic_cast<IQnImageProperties*>(&object) != nullptr)
      width = std::max(width, InitTextLength("@" + Ft800PictureIdentifier(*this, object)));
    auto* brush = dynamic_cast<IQnBrushProperty*>(&object);
    if (brush != nullptr && (IsInitClass(object, "TDgrEveGradient") || IsInitClass(object, "TDgrBox") ||
                             IsInitClass(object, "TDgrButton")))
      width = std::max(width, InitTextLength(Ft800GradientText(*this, *brush)));
    // One more for the comma, and at least 16: a longest value of 20 gives 21, one of 9 gives 16.
    width = std::max(width + 1, 16);
  }

  TStringList block;
  const TInitElementBasicInfo info = Ft800InitBlockInfo(block, name, width, constantForm);
  for (const TFt800RecordField& field : fields) {
    // A dynamic object's caption texts go into their variables before the record points at them.
    if (!constantForm && !captions.empty() && (field.Name == "Caption" || field.Name == "StateOFF_Caption")) {
      // The copy writes to the same block but without the record prefix, so the width grows by the
      // name and its dot to keep ":=" in one column. For "Label1" and width 12, both "Label1."
      // plus 12 and 12 + 6 + 1 make 19.
      TInitElementBasicInfo variables = info;
      variables.Prefix.clear();
      variables.FieldWidth = width + InitTextLength(name) + 1;
      for (const auto& [variable, text] : captions)
        AddInitElement(variables, variable, QuoteStringLiteral(text));
    }
    AddInitElement(info, field.Name, field.Value);
  }
  if (constantForm) EndConstantValues(block);
  lines.AddStrings(block);
}

// Writes the animation table first, then the dynamic screens with their event records, then the
// dynamic objects with theirs. Static screens and objects are passed over because
// AddObjectDeclarations gives them their values in typed constants.
void TCodeGeneratorFT800_Pascal::AddInitObjectsRoutine(TStringList& lines) {
  lines.Add("");
  lines.Add("procedure InitObjects();");
  lines.Add("begin");
  if (UsesRunningCoprocessorObjects(UsedObjTypes())) AddAnimationTable(lines, TLanguage::_lngPascal, false);
  const std::string& family = FT8xxName();
  for (const TQnScreen* screen : Screens()) {
    if (screen == nullptr || screen->QnDiagram()->Static_) continue;
    AddScreenInitBlock(lines, *screen, false);
    // The record name is built the same way as the address that AddScreenInitBlock puts into the
    // screen's event field; the two have to stay alike.
    for (const TFt800Event& event : Ft800ScreenEvents(*screen))
      AddEventRecordInit(lines, family, screen->GetName() + "_" + event.Name, event, false);
    lines.Add("");
  }
  for (const TQnScreen* screen : Screens()) {
    if (screen == nullptr) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    for (const TFt800DrawnObject& drawn : Ft800DrawnObjects(diagram)) {
      TDiagramControl& object = *drawn.Object;
      // Whether a screen is static is not asked in this loop; the test is made for each object.
      if (IsStaticObject(object)) continue;
      AddObjectInitBlock(lines, screen->GetName(), object, drawn.Order, false);
      for (const TFt800Event& event : Ft800ObjectEvents(object))
        AddEventRecordInit(lines, family, object.GetName() + "_" + event.Name, event, false);
      lines.Add("");
    }
  }
  lines.Add("end;");
}

}  // namespace vel::designer
