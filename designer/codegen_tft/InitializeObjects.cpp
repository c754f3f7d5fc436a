/*
 * Generates the Pascal procedure that fills in screens and objects at run time. It goes over the
 * screens twice: first for the fields of the dynamic screens, then for the objects, where
 * AddDynamicObjectInit drops the static ones. Values come from the shared TFT helpers; the code
 * here chooses which assignments are written and lines them up in columns.
 */
#include "designer/codegen_tft/InitializeObjects.h"

#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen/SourceTexts.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TFTDeclarations.h"
#include "designer/codegen_tft/TFTRecordTypes.h"
#include "designer/codegen_tft/TftObjectValues.h"
#include "designer/hardware/Board.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"

namespace vel::designer {

namespace {

using enum TObjTypes;

void AddScreenField(TStringList& lines, const std::string& screen, const std::string& field,
                    const std::string& value) {
  lines.Add("    " + screen + PadRight("." + field, 27) + ":= " + value + ";");
}

// Colour, size, the count and array of each kind of the dynamic screens, ObjectsCount.
void AddScreenFields(TStringList& lines, const TCodeGeneratorBase& generator, const TQnScreen& screen) {
  const std::string name = screen.GetName();
  const auto [width, height] = TftScreenSize(generator, screen);
  AddScreenField(lines, name, "Color", TftColorText(screen.QnDiagram()->Color));
  AddScreenField(lines, name, "Width", std::to_string(width));
  AddScreenField(lines, name, "Height", std::to_string(height));
  // Relies on TObjTypes being contiguous from _otButton to _otProgressBar, both included.
  for (int value = static_cast<int>(_otButton); value <= static_cast<int>(_otProgressBar); ++value) {
    const auto kind = static_cast<TObjTypes>(value);
    // The set covers the dynamic screens together, so a kind used on just one of them still gets a
    // count on the others.
    if (!generator.UsedDynamicObjTypes().Contains(kind)) continue;
    const std::string list(TftListName(kind));
    // Polygons have no arrays: the program does not draw them.
    const int32_t count = IsTftPolygon(kind) ? 0 : generator.CountObjectsOfType(&screen, kind);
    // The count is written even when it is 0, but the array address only above 0. A screen without
    // labels, in a project that uses them elsewhere, gets "LabelsCount" set to 0 and no "Labels"
    // line.
    AddScreenField(lines, name, list + "Count", std::to_string(count));
    if (count > 0) AddScreenField(lines, name, list, AddressOf(name + "_" + list));
  }
  AddScreenField(lines, name, "ObjectsCount", std::to_string(generator.CountScreenObjects(&screen)));
}

}  // namespace

void AddEventPointerAssignments(TStringList& lines, TDiagramControl& object) {
  // Positions pair up with the list from TftEventHandlers, which must keep this order and hold at
  // most four entries; an empty entry means the event has no handler.
  static constexpr const char* Events[4] = {"OnUp", "OnDown", "OnClick", "OnPress"};
  const std::vector<std::string> handlers = TftEventHandlers(object);
  for (std::size_t i = 0; i < handlers.size(); ++i)
    if (!handlers[i].empty()) AddGestureAssignment(lines, Events[i], handlers[i], object.GetName());
}

void AddDynamicObjectInit(TStringList& lines, const TCodeGeneratorBase& generator, const TQnScreen& screen,
                          TDiagramControl& object, int32_t order) {
  const TObjTypes kind = GetObjType(object);
  if (!IsDrawnObjType(kind) || IsStaticObjType(kind)) return;
  const std::string name = object.GetName();
  lines.Add("");
  for (const TTftFieldValue& field : TftObjectValues(generator, object, screen, order)) {
    // A field without a value gets no assignment at all, and an empty Caption value skips the
    // buffer line below too.
    if (field.Value.empty()) continue;
    lines.Add("    " + name + PadRight("." + field.Field, 21) + ":= " + field.Value + ";");
    // The text goes into a separate variable named after the object: for Label1 the extra line
    // assigns Label1_Caption, with an underscore where the field has a dot.
    if (field.Field == "Caption")
      lines.Add("    " + name + PadRight("_Caption", 21) + ":= " + QuoteStringLiteral(TftCaption(object)) +
                ";");
  }
  AddEventPointerAssignments(lines, object);
}

void AddInitializeObjects(TStringList& lines, const TCodeGeneratorBase& generator) {
  const TBoard* board = generator.Board();
  // Screen gestures are assigned only for FT5X touch controllers; a missing board counts as having
  // none.
  const bool gestures = board != nullptr && board->IsFT5XTouchController();
  lines.Add("");
  lines.Add("procedure InitializeObjects();    // static");
  lines.Add("  begin");
  for (const TQnScreen* screen : generator.Screens()) {
    if (screen == nullptr) continue;
    // A const screen holds its gesture handlers in its record.
    if (!screen->QnDiagram()->Static_) {
      AddScreenFields(lines, generator, *screen);
      if (gestures) AddScreenGestureAssignments(lines, screen, generator.ControllerGestures());
    }
    // Written for a const screen as well, although it has no assignments here.
    lines.Add("");
  }
  for (const TQnScreen* screen : generator.Screens())
    if (screen != nullptr)
      ForEachScreenObject(*screen, [&](TDiagramControl& object, int32_t order) {
        // Const screens are visited too, as the static check is made per object. The order number
        // is given before that check, so skipping an object does not renumber the ones after it.
        AddDynamicObjectInit(lines, generator, *screen, object, order);
      });
  lines.Add("  end;");
}

}  // namespace vel::designer
