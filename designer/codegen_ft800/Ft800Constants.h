// The FT8xx driver's constant blocks, each in the defining form (the driver unit) or the external
// form (its include file): text alignment, sound actions, resource loading, display effects.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

void AddTextAlignmentConstants(TStringList& lines, bool external);
void AddSoundActionConstants(TStringList& lines, bool external);
// Bits 0 and 1 of DrawScreenO's options byte.
void AddResourceLoadingConstants(TStringList& lines, bool external);
// Bits 2 and 3 of the same byte.
void AddDisplayEffectConstants(TStringList& lines, bool external);

// The external form of a defining line "const <name>: <type> = <value>; ...": what stands before
// " = ", then "; external;".
std::string ExternalConstantLine(const std::string& defining);

}  // namespace vel::designer
