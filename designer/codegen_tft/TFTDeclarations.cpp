/*
 * Supplies the gesture and event handler lines of the driver: pointer fields for the screen
 * records, the assignments that fill them, and the procedure declarations. ScreenGestureHandler
 * links a gesture's name to the handler stored in the screen's diagram, and the assignments are
 * limited to gestures the touch controller offers.
 */
#include "designer/codegen_tft/TFTDeclarations.h"

#include <iterator>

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
  // Pads short field names so that the ":=" signs line up; longer names are not cut. "OnZoomInPtr"
  // has 11 characters and gets 9 spaces.
  if (field.size() < 20) field.resize(20, ' ');
  std::string line = "    " + std::string(screen) + "." + field + ":= ";
  // A real handler is assigned by address, whereas "0" is the null pointer and takes no "@".
  if (!SameText(handler, "0")) line += '@';
  lines.Add(line.append(handler).append(";"));
}

namespace {

// Same order as the handlers array in ScreenGestureHandler, which pairs the two by index; a change
// to one needs the same change in the other.
constexpr const char* Gestures[] = {"OnSwipeUp",    "OnSwipeDown", "OnSwipeLeft",
                                    "OnSwipeRight", "OnZoomIn",    "OnZoomOut"};

}  // namespace

std::string ScreenGestureHandler(const TQnScreen& screen, std::string_view gesture) {
  const TQnDiagram& diagram = *screen.QnDiagram();
  const std::string* handlers[] = {&diagram.OnSwipeUp,    &diagram.OnSwipeDown, &diagram.OnSwipeLeft,
                                   &diagram.OnSwipeRight, &diagram.OnZoomIn,    &diagram.OnZoomOut};
  for (std::size_t i = 0; i < std::size(Gestures); ++i)
    if (gesture == Gestures[i]) return *handlers[i];
  // An unknown gesture name gives an empty handler, just like a gesture without one.
  return {};
}

void AddScreenGestureAssignments(TStringList& lines, const TQnScreen* screen,
                                 const TStringList& controllerGestures) {
  if (screen == nullptr) return;
  for (const char* gesture : Gestures)
    if (const std::string handler = ScreenGestureHandler(*screen, gesture);
        !handler.empty() && controllerGestures.IndexOf(gesture) >= 0)
      AddGestureAssignment(lines, gesture, handler, screen->QnDiagram()->GetName());
}

void AddEventHandlerDeclarations(TStringList& lines, const std::vector<std::string>& names, bool external) {
  for (const std::string& name : names) lines.Add("procedure " + name + (external ? "(); external;" : "();"));
}

}  // namespace vel::designer
