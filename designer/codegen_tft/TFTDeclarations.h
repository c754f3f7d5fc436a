// Small declaration emitters of the TFT units: gesture pointer fields and their assignments, the
// declarations of the user's event handlers. Each appends whole lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

class TQnScreen;

// "   <gesture>Ptr: ^TOnEventPtr;" for each gesture.
void AddGesturePointerFields(TStringList& lines, const TStringList& gestures);
// "    <screen>.<gesture>Ptr<padded to 20>:= @<handler>;"; a handler "0" is written without "@".
void AddGestureAssignment(TStringList& lines, std::string_view gesture, std::string_view handler,
                          std::string_view screen);
// The screen's handler of the gesture ("OnSwipeUp" ... "OnZoomOut"); empty for none.
std::string ScreenGestureHandler(const TQnScreen& screen, std::string_view gesture);
// The screen's gesture handlers that the touch controller reports; nothing for no screen.
void AddScreenGestureAssignments(TStringList& lines, const TQnScreen* screen,
                                 const TStringList& controllerGestures);
// "procedure <name>();", with " external;" before the end when external.
void AddEventHandlerDeclarations(TStringList& lines, const std::vector<std::string>& names, bool external);

}  // namespace vel::designer
