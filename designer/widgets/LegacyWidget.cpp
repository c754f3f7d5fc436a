/*
 * Converts the font and the sound actions of legacy widgets into their current form.
 */
#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

std::string ConvertLegacySoundAction(const std::string& action) {
  // Renaming comes before the check, so "Start" passes it as "Play".
  const std::string renamed = action == "Start" ? "Play" : action;
  return renamed == "Play" || renamed == "Stop" ? renamed : "None";
}

void AssignLegacyFont(const TCanvasFont& from, TDiagramFont& to) {
  to.Name = from.Name;
  to.Size = from.Size;
  to.Color = from.Color;
  to.Style = from.Style;
}

}  // namespace vel::designer
