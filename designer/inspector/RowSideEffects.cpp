// The rows an edit changes beside the edited one.
#include "designer/inspector/Inspector.h"
#include "platform/Text.h"

namespace vel::designer {

void TfrmInspector::ApplyRowSideEffects(TInspectorRow& row) {
  TInspectorRow* parent = row.Parent();
  if (parent == nullptr) return;
  TPropertyGrid& grid = row.Grid();
  const bool on = SameText(row.Value(), "true");
  if (row.Caption() == "VerticalText" && parent->Caption() == "Text Align") {
    // Vertical text is centred across; horizontal text in the middle from top to bottom.
    TInspectorRow* horizontal = grid.FindRow("TextAlign", parent);
    TInspectorRow* vertical = grid.FindRow("TextAlignVertical", parent);
    if (TInspectorRow* hidden = on ? horizontal : vertical) {
      hidden->SetValue(on ? "_taCenter" : "_tavMiddle");
      hidden->SetVisible(false);
    }
    if (TInspectorRow* shown = on ? vertical : horizontal) shown->SetVisible(true);
  } else if (row.Caption() == "Enabled" && parent->Caption() == "Press Color") {
    if (TInspectorRow* color = grid.FindRow("Color", parent)) color->SetEnabled(on);
  }
}

}  // namespace vel::designer
