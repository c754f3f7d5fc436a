// The driver's controller set-up routines: the internal LCD controller, the touch controllers, the
// touch calibration and Start_TP, which ends the driver unit; and the board code sections the
// set-up calls. Each appends whole lines; settings go through the translations of BoardSettings.
#pragma once

#include <cstdint>
#include <string>

#include "platform/StringList.h"

namespace vel::designer {

class TBoardSettings;
class TCodeGeneratorBase;

// TFTIntern_Config; nothing unless the display is the internal controller.
void AddTFTInternConfig(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines);
// TSC2006_Config; on a PIC board the pins are made outputs through their direction bits.
void AddTSC2006Config(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines);
void AddSTMPE610Config(const TCodeGeneratorBase& generator, TBoardSettings& settings, TStringList& lines);
void AddFT5XX6Config(const TCodeGeneratorBase& generator, TStringList& lines);
// Calibrate of the STMPE610 and TSC2006 controllers.
void AddControllerCalibrate(const TCodeGeneratorBase& generator, TStringList& lines);
// Calibrate of a resistive panel read through the display library.
void AddResistiveCalibrate(const TCodeGeneratorBase& generator, TStringList& lines);
// Start_TP and the unit's final "end.".
void AddStartTP(const TCodeGeneratorBase& generator, TStringList& lines);
// The touch controller's ADC_INIT lines after an empty line, with the touch panel on.
void AddTouchAdcInitCode(const TCodeGeneratorBase& generator, TStringList& lines);

// Rotation in degrees to the library's code: 90, 180 and 270 give 1, 2 and 3; others stay.
int32_t GetFT5XRotationCode(int32_t degrees);
// MEMORY_SPACE_OFFSET with "0x" in front unless it holds "0x" already.
std::string MemorySpaceOffsetText(const std::string& offset);

// A project keeping its resources in a binary file needs the board's EXT_MEM code, which defines
// Init_Ext_Mem and TFT_Get_Data: a report error when the board has none.
void CheckExternMemoryCode(TCodeGeneratorBase& generator);

}  // namespace vel::designer
