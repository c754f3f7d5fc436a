// Where the linker may place a variable in data memory, as the linker allocates and as the code
// generators rely on when they build an address from a base and a byte.
#pragma once

#include <cstdint>

#include "compiler/frontend/mcu/InstructionTables.h"

namespace vel {

class TSymbol;

// The allocation mode of a variable: 0 anywhere, 1 within one bank, 2 (PIC18 scalars) within one
// bank and not across the end of the access bank.
uint8_t RamPlacementMode(TPicFamily family, const TSymbol& variable);

// Whether a global the linker places keeps all its bytes in one 256-byte block of addresses, so
// that the address of any element is its base plus an 8-bit offset without a carry.
bool KeptInOneAddressBlock(TPicFamily family, const TSymbol& variable);

}  // namespace vel
