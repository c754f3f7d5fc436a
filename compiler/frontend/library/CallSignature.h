// The call-site signature that the code generator stores after a CALL and the linker compares
// with the called routine's own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "compiler/frontend/library/VLBFile.h"

namespace vel {

class TSymbol;

// n + 2 bytes for a routine with n parameters: the result's type code, each parameter's type
// code (plus 100 in working-register space, plus 50 by reference; byte arithmetic), then the
// parameters' memory space. A type code is the type kind without bit 7, minus one.
std::vector<uint8_t> CallSignature(TSymbol* routine);

// The bytes as signature data records of up to 18 bytes each, laid out as a record's fields.
std::vector<TCodeStruct> SignatureRecords(std::span<const uint8_t> bytes);

}  // namespace vel
