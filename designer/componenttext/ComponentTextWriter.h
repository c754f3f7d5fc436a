// Writes the tree of TTextObject as component text in the one form the reader reads back byte
// for byte: two blanks of indent per level, lines ended by CR LF, reals in their shortest exact
// form, strings cut into lines of 64 characters joined by " +", binary values 32 bytes a line.
#pragma once

#include <string>

#include "designer/componenttext/TextValue.h"

namespace vel::designer {

std::string WriteComponentText(const TTextObject& object);
// One value as it stands after "Name = " (on one line when it fits one).
std::string WriteComponentValue(const TTextValue& value);

}  // namespace vel::designer
