// Microchip's 32-bit float layout beside IEEE 754 single precision: the same fields, with the
// exponent in the top byte and the sign in bit 23.
#pragma once

#include <cstdint>

namespace vel::ide {

// The Microchip pattern of a value (rounded to single precision); magnitudes below 2^-127 keep
// their exponent through a halving and a correction.
uint32_t IeeeToMchp(double value);
// The single-precision value of a Microchip pattern.
float MchpToIeee(uint32_t pattern);

}  // namespace vel::ide
