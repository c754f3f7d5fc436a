/*
 * Looks for the Tag first on the common widget base and then on three classes that hold a Tag
 * field themselves; the pointer leads into the object and dies with it.
 */
#include "designer/widgets/WidgetTag.h"

#include "designer/widgets/DgrBlockWidget.h"
#include "designer/widgets/DgrEveScreenSaver.h"
#include "designer/widgets/DgrEveSpinner.h"
#include "designer/widgets/DgrLine.h"

namespace vel::designer {

int32_t* WidgetTag(TDiagramControl& object) {
  if (auto* widget = dynamic_cast<TDgrWidgetCore*>(&object)) return &widget->Tag;
  if (auto* spinner = dynamic_cast<TDgrEveSpinner*>(&object)) return &spinner->Tag;
  if (auto* saver = dynamic_cast<TDgrEveScreenSaver*>(&object)) return &saver->Tag;
  if (auto* line = dynamic_cast<TDgrLine*>(&object)) return &line->Tag;
  return nullptr;
}

}  // namespace vel::designer
