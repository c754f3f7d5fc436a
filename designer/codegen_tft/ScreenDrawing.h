// The driver's routines that work on whole screens: SetCurrentQnScreenByIndex, which copies a
// screen's record into CurrentQnScreen when const screens exist, and DrawScreen, which makes a
// screen current, fits the display to its size and draws its objects in ascending Order.
#pragma once

#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// "CurrentQnScreen." with const screens, else "CurrentScreen^.".
std::string ScreenAccessPrefix(const TCodeGeneratorBase& generator);

// Clears CurrentQnScreen, then copies the const or the dynamic screen of the ID, with its
// gesture pointers.
void AddSetCurrentScreenByIndex(TStringList& lines, const TCodeGeneratorBase& generator);
void AddDrawScreen(TStringList& lines, const TCodeGeneratorBase& generator);

}  // namespace vel::designer
