/*
 * Fills two registries from one table of rows: the palette's list and the classes that component
 * text can create. Both entry points rebuild them through the same function, so a later call
 * replaces the earlier selection.
 */
#include "designer/palette/DgrObjects.h"

#include <algorithm>

#include "designer/componenttext/ClassRegistry.h"
#include "designer/widgets/WidgetClasses.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The widgets' own registration, kept aside: it gives each class its constructor.
const TClassRegistry& WidgetCatalogue() {
  // Built once, on first use. Constructors stay available here after their classes are
  // unregistered elsewhere.
  static const TClassRegistry catalogue = [] {
    TClassRegistry built;
    RegisterWidgetClasses(built);
    return built;
  }();
  return catalogue;
}

void RegisterRows(bool eve) {
  DgrObjects().Clear();
  TClassRegistry& classes = ComponentClasses();
  // All table rows are removed, so EVE classes from an earlier call do not linger.
  for (const TDgrObjectRow& row : DgrObjectRows) classes.Unregister(row.ClassName);
  // Starting at 0 registers 27 rows; starting at 15 leaves 12.
  for (std::size_t i = eve ? 0 : EveRowCount; i < DgrObjectRows.size(); ++i) {
    const TDgrObjectRow& row = DgrObjectRows[i];
    if (const TClassEntry* entry = WidgetCatalogue().Find(row.ClassName))
      classes.Register(
          {std::string(row.ClassName), entry->Create, std::string(row.Caption), std::string(row.Category)});
    DgrObjects().Register({std::string(row.ClassName), std::string(row.Caption), std::string(row.Category)});
  }
}

}  // namespace

bool TDgrObjectRegistry::HasClass(std::string_view className) const {
  return std::any_of(FRows.begin(), FRows.end(),
                     [className](const TDgrObject& row) { return SameText(row.ClassName, className); });
}

TDgrObjectRegistry& DgrObjects() {
  static TDgrObjectRegistry registry;
  return registry;
}

void RegisterDgrObjects(std::string_view controllerName) {
  RegisterRows(UpperCase(controllerName).find("FT8") != std::string::npos);
}

void RegisterAllDgrObjects() {
  RegisterRows(true);
}

}  // namespace vel::designer
