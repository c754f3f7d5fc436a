/*
 * Picks the linker's allocation mode from family, size and memory space, and derives from that
 * mode, or from an address already fixed, whether a global stays in one 256-byte block.
 */
#include "compiler/frontend/mcu/RamPlacement.h"

#include "compiler/frontend/symbols/Symbol.h"
#include "compiler/frontend/symbols/SymbolRules.h"

namespace vel {

namespace {

constexpr int32_t AddressBlock = 256;

}  // namespace

uint8_t RamPlacementMode(TPicFamily family, const TSymbol& variable) {
  switch (family) {
    case TPicFamily::PIC16:
      return 1;
    case TPicFamily::PIC16_Enh:
      return variable.Size <= 80 && variable.MemorySpace != TMemorySpace::_msLdm ? 1 : 0;
    default:
      // A bank is a 256-byte block: an aggregate that fits one stays in one.
      if (!IsAggregateKind(variable.TypeKind)) return 2;
      return variable.Size <= AddressBlock ? 1 : 0;
  }
}

bool KeptInOneAddressBlock(TPicFamily family, const TSymbol& variable) {
  if (variable.Kind != TSymbolKind::_skVariable || variable.Owner || variable.Size < 1 ||
      variable.MemorySpace == TMemorySpace::_msCode)
    return false;
  // A fixed address is judged by its first and last byte: 0x1FE with Size 3 ends at 0x200, so
  // blocks 1 and 2 differ.
  if (variable.Address >= 0)
    return variable.Address / AddressBlock == (variable.Address + variable.Size - 1) / AddressBlock;
  return RamPlacementMode(family, variable) != 0;
}

}  // namespace vel
