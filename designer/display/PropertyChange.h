// An edit of an inspector row applied to the selected objects of the active screen: the row is
// mapped to its property, the value passes the designer's rules and each object that has the
// property takes it; one undo point is recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "designer/properties/ObjectProperties.h"

namespace vel::designer {

class TQnScreen;
class TScreenPager;

// A row of the inspector: its caption, the caption of the group it is in and of that group's
// group; the value typed, which becomes the value shown.
struct TInspectorItem {
  std::string Caption;
  std::string Group;
  std::string OuterGroup;
  std::string Value;
};

std::optional<TObjectProperty> PropertyOfItem(const TInspectorItem& item);
// Empty for the properties not changed from the inspector.
std::string_view UndoPointName(TObjectProperty p);

// The pager makes names unique over all screens; nullptr for the screen alone.
void ApplyPropertyChange(TQnScreen& screen, TScreenPager* pager, TInspectorItem& item);

}  // namespace vel::designer
