/*
 * Writes the body of one Pascal const record as text, the field values first and the event
 * pointers after them. The entries are matched to the record by position alone, since the names
 * beside them are comments. The order in which the two value lists arrive must therefore be that
 * of the record's declaration.
 */
#include "designer/codegen_tft/ConstInitialisers.h"

#include <string>
#include <vector>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/ObjTypes.h"
#include "designer/codegen_tft/CodeGeneratorBase.h"
#include "designer/codegen_tft/TftObjectValues.h"

namespace vel::designer {

namespace {

const std::string ValueIndent(9, ' ');

// Both conditions are needed: the kind must be static and must also be one that the program draws.
bool HasConstInitializer(TObjTypes kind) {
  return IsStaticObjType(kind) && IsDrawnObjType(kind);
}

}  // namespace

void AddConstObjectInitializer(TStringList& lines, const TCodeGeneratorBase& generator,
                               const TQnScreen& screen, TDiagramControl& object, int32_t order) {
  if (!HasConstInitializer(GetObjType(object))) return;
  const std::string name = object.GetName();
  const std::vector<TTftFieldValue> values = TftObjectValues(generator, object, screen, order);
  const std::vector<std::string> handlers = TftEventHandlers(object);
  lines.Add(ValueIndent + "(");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TTftFieldValue& field = values[i];
    // The comma is dropped after the record's last entry only, so with handlers to follow even the
    // last field value keeps its comma.
    const bool last = handlers.empty() && i + 1 == values.size();
    // An empty value is written as 0, because leaving the entry out would shift all later fields
    // by one place.
    lines.Add(ValueIndent + PadRight22(field.Value.empty() ? "0" : field.Value) + (last ? "  " : ", ") +
              "//   " + name + field.Label);
  }
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    const bool last = i + 1 == handlers.size();
    // An unset handler, empty or "0", becomes a 0 pointer. The same index picks the label from
    // TftEventPointers, so the handlers must come in that table's order.
    lines.Add(ValueIndent +
              PadRight22(handlers[i].empty() || handlers[i] == "0" ? "0" : AddressOf(handlers[i])) +
              (last ? "  //" : ", //") + "    " + name + "." + TftEventPointers[i]);
  }
  lines.Add(ValueIndent + "); " + generator.GetCodeQualifier(TLanguage::_lngPascal));
}

}  // namespace vel::designer
