#include "designer/codegen_tft/TFTDeclarations.h"

#include <utility>

#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

void AddGesturePointerFields(TStringList& lines, const TStringList& gestures) {
  for (int i = 0; i < gestures.Count(); ++i) lines.Add("   " + gestures[i] + "Ptr: ^TOnEventPtr;");
}

void AddGestureAssignment(TStringList& lines, std::string_view gesture, std::string_view handler,
                          std::string_view screen) {
  std::string field = std::string(gesture) + "Ptr";
  if (field.size() < 20) field.resize(20, ' ');
  std::string line = "    " + std::string(screen) + "." + field + ":= ";
  if (!SameText(handler, "0")) line += '@';
  lines.Add(line.append(handler).append(";"));
}

void AddScreenGestureAssignments(TStringList& lines, const TQnScreen* screen,
                                 const TStringList& controllerGestures) {
  if (screen == nullptr) return;
  const TQnDiagram& diagram = *screen->QnDiagram();
  const std::pair<const char*, const std::string*> gestures[] = {
      {"OnSwipeUp", &diagram.OnSwipeUp},     {"OnSwipeDown", &diagram.OnSwipeDown},
      {"OnSwipeLeft", &diagram.OnSwipeLeft}, {"OnSwipeRight", &diagram.OnSwipeRight},
      {"OnZoomIn", &diagram.OnZoomIn},       {"OnZoomOut", &diagram.OnZoomOut}};
  for (const auto& [gesture, handler] : gestures)
    if (!handler->empty() && controllerGestures.IndexOf(gesture) >= 0)
      AddGestureAssignment(lines, gesture, *handler, diagram.GetName());
}

void AddEventHandlerDeclarations(TStringList& lines, const std::vector<std::string>& names, bool external) {
  for (const std::string& name : names) lines.Add("procedure " + name + (external ? "(); external;" : "();"));
}

}  // namespace vel::designer
