// Destination kinds that accept an integer constant, by the constant's value.
#pragma once

#include <array>
#include <cstdint>

#include "compiler/frontend/symbols/Symbol.h"
#include "platform/EnumSet.h"

namespace vel {

// One row of the table: a span of values and the kinds that can take a constant from it. The value
// 200 falls in the row from 128 to 255, whose set has byte, word and integer but leaves out short,
// as that kind ends at 127.
struct TConstantRange {
  // The row that sets this has to stay first. By its low 32 bits taken as signed, 4294967295 is -1
  // and would land in the row from -128 to -1, which offers short, integer and longint; compared
  // in full it reaches dword.
  bool FullValue = false;  // compare the 64-bit value, else its low 32 bits taken as signed
  // Both bounds belong to the row. The 32-bit rows join without a gap from Min32 to Max32, so when
  // one bound moves, the neighbouring row must follow: 127 is succeeded by 128.
  int64_t Low = 0;
  int64_t High = 0;
  TEnumSet<TSymbolTypeKind> Accepts;
};

namespace constant_ranges {
using K = TSymbolTypeKind;
// The signed 32-bit limits, held in 64 bits to match Low and High; they close the table at its two
// ends.
inline constexpr int64_t Min32 = INT32_MIN;
inline constexpr int64_t Max32 = INT32_MAX;
}  // namespace constant_ranges

// The first row that holds the value decides.
inline constexpr std::array<TConstantRange, 10> ConstantRanges{{
    {.FullValue = true, .Low = 2147483648, .High = 4294967295, .Accepts = {constant_ranges::K::_tkDword}},
    {.Low = 0,
     .High = 1,
     .Accepts = {constant_ranges::K::_tkByte, constant_ranges::K::_tkWord, constant_ranges::K::_tkDword,
                 constant_ranges::K::_tkShort, constant_ranges::K::_tkInteger, constant_ranges::K::_tkLongint,
                 constant_ranges::K::_tkChar, constant_ranges::K::_tkBoolean, constant_ranges::K::_tkBit,
                 constant_ranges::K::_tkSbit}},
    {.Low = 2,
     .High = 127,
     .Accepts = {constant_ranges::K::_tkByte, constant_ranges::K::_tkWord, constant_ranges::K::_tkDword,
                 constant_ranges::K::_tkShort, constant_ranges::K::_tkInteger, constant_ranges::K::_tkLongint,
                 constant_ranges::K::_tkChar, constant_ranges::K::_tkBoolean}},
    {.Low = 128,
     .High = 255,
     .Accepts = {constant_ranges::K::_tkByte, constant_ranges::K::_tkWord, constant_ranges::K::_tkDword,
                 constant_ranges::K::_tkInteger, constant_ranges::K::_tkLongint, constant_ranges::K::_tkChar,
                 constant_ranges::K::_tkBoolean}},
    {.Low = 256,
     .High = 32767,
     .Accepts = {constant_ranges::K::_tkWord, constant_ranges::K::_tkDword, constant_ranges::K::_tkInteger,
                 constant_ranges::K::_tkLongint}},
    {.Low = 32768,
     .High = 65535,
     .Accepts = {constant_ranges::K::_tkWord, constant_ranges::K::_tkDword, constant_ranges::K::_tkLongint}},
    {.Low = 65536,
     .High = constant_ranges::Max32,
     .Accepts = {constant_ranges::K::_tkDword, constant_ranges::K::_tkLongint}},
    {.Low = -128,
     .High = -1,
     .Accepts = {constant_ranges::K::_tkShort, constant_ranges::K::_tkInteger,
                 constant_ranges::K::_tkLongint}},
    {.Low = -32768,
     .High = -129,
     .Accepts = {constant_ranges::K::_tkInteger, constant_ranges::K::_tkLongint}},
    {.Low = constant_ranges::Min32, .High = -32769, .Accepts = {constant_ranges::K::_tkLongint}},
}};

// Whether a destination of the kind accepts the integer constant.
bool ConstantFits(int64_t value, TSymbolTypeKind kind);

}  // namespace vel
