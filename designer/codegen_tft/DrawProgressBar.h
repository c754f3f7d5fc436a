// The routines of progress bars: the colour interpolation, the percentage of a position, the caption,
// the partial redraw, the position update for the user's code and the whole drawing.
#pragma once

#include "designer/codegen_tft/DrawPieces.h"

namespace vel::designer {

// GetColorFromGradientRange, GetPBPercentage, Update_Percentage, Update_Sector and UpdatePBPosition.
void AddProgressBarHelpers(TStringList& lines, const TDrawNames& names);
void AddDrawProgressBar(TStringList& lines, const TDrawNames& names);

}  // namespace vel::designer
