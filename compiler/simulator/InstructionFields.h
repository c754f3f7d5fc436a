// Operand fields of an instruction word, shared by the handlers of the simulator families.
#pragma once

#include <cstdint>

#include "compiler/simulator/PicSimulator.h"

namespace vel::InstructionFields {

inline uint32_t Word(const TDebugCodeStruct& r) {
  return TPicSimulator::GetOpcodeUnsigned(r);
}
// The 8-bit literal kkkk kkkk in the low byte.
inline int32_t Literal(const TDebugCodeStruct& r) {
  return static_cast<int32_t>(Word(r) & 0xFF);
}
// The low `bits` bits of the word as a signed number.
inline int32_t Signed(uint32_t w, int bits) {
  auto n = static_cast<int32_t>(w & ((1u << bits) - 1));
  TAbstractDebuger::SignExtend(n, bits);
  return n;
}

}  // namespace vel::InstructionFields
