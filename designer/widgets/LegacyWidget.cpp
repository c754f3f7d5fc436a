#include "designer/widgets/LegacyWidget.h"

namespace vel::designer {

std::string ConvertLegacySoundAction(const std::string& action) {
  const std::string renamed = action == "Start" ? "Play" : action;
  return renamed == "Play" || renamed == "Stop" ? renamed : "None";
}

}  // namespace vel::designer
