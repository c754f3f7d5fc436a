// The interrupt vectors a debug session can jump to, and the jump into the chosen one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/frontend/mcu/McuInfo.h"

namespace vel {
class TPicSimulator;
}

namespace vel::ide {

// A PIC18 in vector-table mode offers its table's vectors (Address holds the vector number);
// every other device its interrupt vectors by address.
bool OffersVectorTable(const TMcuInfoPIC& mcu);
const std::vector<TMcuVector>& OfferedVectors(const TMcuInfoPIC& mcu);
// The number jumped to without asking when the device offers exactly one vector.
std::optional<int64_t> OnlyOfferedVector(const TMcuInfoPIC& mcu);

// A row of the "Available Interrupts" list: "0x" + at least four upper-case hex digits of the
// number + " : " + the name.
std::string InterruptRowText(const TMcuVector& vector);

// The simulator of the family enters the routine of the vector: PIC16 and enhanced PIC16 that
// at 4, PIC18 the vector `number` (a vector number in vector-table mode, else an address).
void JumpToInterrupt(TPicSimulator& simulator, int64_t number);

}  // namespace vel::ide
