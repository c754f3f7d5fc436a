// The FT8xx driver's default configuration records (display timing, touch engine, touch
// transform, GPIO, backlight PWM, interrupts, sound and audio) in the defining or external form.
#pragma once

#include <string>

#include "designer/codegen/GenerationReport.h"
#include "platform/StringList.h"

namespace vel::designer {

class TBoard;

// `family` is the FT8xx family name of the generation ("FT800", "FT810" or "FT812"). The touch
// records are written only with the touch panel enabled: TOUCH on a board with a resistive touch
// engine, TOUCHTRANSFORM on one with a preset calibration. In the defining form a board setting
// that gives an element no value is a report error naming it.
void AddDefaultConfiguration(TStringList& lines, bool external, const TBoard& board,
                             const std::string& family, bool touchEnabled, TGenerationReport& report);

}  // namespace vel::designer
