// What a device's name decides: its family, the folder of its family's run-time libraries, and
// whether it may become part of a file name at all.
#pragma once

#include <string>
#include <string_view>

#include "compiler/frontend/mcu/InstructionTables.h"

namespace vel {

// PIC18 for names beginning with "P18", enhanced PIC16 for enhanced-core names, else PIC16;
// without regard to case.
TPicFamily DeviceFamily(std::string_view deviceName);

// The family's library folder below the program folder: "Uses/P16/", "Uses/P16_Enh/" or "uses/P18/"
// (found without regard to case).
std::string FamilyUsesFolder(std::string_view deviceName);
std::string FamilyUsesFolder(TPicFamily family);

// True for a non-empty name of letters, digits and "_" only.
bool IsValidDeviceName(std::string_view deviceName);

}  // namespace vel
