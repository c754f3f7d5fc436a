// The driver's touch dispatch: Get_Object finds the topmost active object under a point, and the
// processing routines fire the press, down, up, click and gesture events of the current screen.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// The type of PressedObject and the cast to it: a pointer into code memory needs "TPointer" once
// const objects exist, else "TBytePtr".
std::string PressedObjectTypeName(const TCodeGeneratorBase& generator);

void AddGetObject(TStringList& lines, const TCodeGeneratorBase& generator);
void AddProcessTPPress(TStringList& lines, const TCodeGeneratorBase& generator);
void AddProcessTPUp(TStringList& lines, const TCodeGeneratorBase& generator);
void AddProcessTPDown(TStringList& lines, const TCodeGeneratorBase& generator);
// Nothing unless the touch controller reports gestures. A handler is called only when the current
// screen has one.
void AddProcessTPGesture(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
