// The driver's touch polling and start-up: Check_TP, which the main loop calls to read the panel
// and dispatch its events, and the set-up section around InitializeTouchPanel with the board's own
// controller routines, the controller set-up routines and the calibration.
#pragma once

#include "platform/StringList.h"

namespace vel::designer {

class TBoardSettings;
class TCodeGeneratorBase;

void AddCheckTP(TStringList& lines, const TCodeGeneratorBase& generator);
// The board's ADDITIONAL_CODE, SET_INDEX, WRITE_COMMAND and WRITE_DATA lines when it sets
// CUSTOM_TFT_ROUTINES, each after an empty line.
void AddCustomTftRoutines(TStringList& lines, const TCodeGeneratorBase& generator);
// A board that sets CUSTOM_TFT_ROUTINES must define Set_Index, Write_Command and Write_Data in
// its code lists: a report error names the board and the missing routines.
void CheckCustomTftRoutines(TCodeGeneratorBase& generator);
// The custom routines, the board code and set-up routines InitializeTouchPanel calls, the routine
// itself and the calibration behind it.
void AddInitializeTouchPanel(TStringList& lines, const TCodeGeneratorBase& generator, TBoardSettings& settings);

}  // namespace vel::designer
