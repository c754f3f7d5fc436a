// The resources unit of a TFT project that keeps its fonts and pictures in code.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TCodeGeneratorBase;

// Appends the arrays of the generator's pictures, JPEG pictures decoded as 16-bit bitmaps (a PIC18
// has no RAM for a JPEG decoder), and notes on the generator the kinds written.
void AddPictureArrays(TCodeGeneratorBase& generator, TStringList& lines);
// The unit of the fonts and pictures the generator collected: each font's data, then the pictures.
TStringList GenerateTftResourcesUnit(TCodeGeneratorBase& generator);

}  // namespace vel::designer
