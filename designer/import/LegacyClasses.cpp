/*
 * Holds one shared table of the legacy widget classes and copies legacy and current classes into a
 * registry that the caller supplies.
 */
#include "designer/import/LegacyClasses.h"

#include "designer/canvas/Diagram.h"
#include "designer/screens/QnDiagram.h"
#include "designer/widgets/WidgetClasses.h"

namespace vel::designer {

TClassRegistry& LegacyClasses() {
  static TClassRegistry classes;
  return classes;
}

void RegisterOldDgrObjects(TClassRegistry& classes) {
  // The captions and categories come from the table, only the Create function from
  // LegacyClasses(); names not held there are skipped without an error.
  for (const TOldDgrObject& old : OldDgrObjects)
    if (const TClassEntry* entry = LegacyClasses().Find(old.ClassName))
      classes.Register(
          {std::string(old.ClassName), entry->Create, std::string(old.Caption), std::string(old.Category)});
}

void RegisterAllDgrObjects(TClassRegistry& classes) {
  RegisterDiagramClasses();
  RegisterScreenClasses();
  for (const char* name : {"TDiagramBlock", "TDiagramLine", "TGroupBlock", "TatDiagram", "TQnDiagram"})
    if (const TClassEntry* entry = ComponentClasses().Find(name)) classes.Register(*entry);
  RegisterWidgetClasses(classes);
}

}  // namespace vel::designer
