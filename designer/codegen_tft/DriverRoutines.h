// The driver's routine section in its fixed order: the set-up section around InitializeTouchPanel,
// the draw procedures, screen selection and drawing, touch dispatch and polling, the board's MCU
// and memory code, the controller set-up routines and Start_TP, which ends the unit. Refused
// settings and missing board code go to the generator's report.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TBoardSettings;
class TCodeGeneratorBase;

// After "implementation": the board's controller routines and InitializeTouchPanel, ahead of the
// routines that call them.
void AddDriverSetup(TStringList& lines, TCodeGeneratorBase& generator, TBoardSettings& settings);
void AddDriverRoutines(TStringList& lines, TCodeGeneratorBase& generator, TBoardSettings& settings);

}  // namespace vel::designer
