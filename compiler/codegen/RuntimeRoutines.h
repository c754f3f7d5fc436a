// The routines of the family run-time libraries that generated code calls by name, as the
// compiler's call-reference service receives them (assembler names).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vel {

enum class TRuntime : uint8_t {
  Mul8x8U,
  Mul16x8U,  // R0..R2 := R0 (a byte) * R4..R5 (a word)
  Mul16x16U,
  Mul32x32U,
  Mul8x8S,
  Div8x8U,
  Div16x16U,
  Div32x32U,
  Div8x8S,
  Div16x16S,
  Div32x32S,
  AddReal,
  SubReal,
  MulReal,
  DivReal,
  CompareReal,
  EqualsReal,
  ByteToReal,
  IntToReal,
  WordToReal,
  LongIntToReal,
  DWordToReal,
  RealToByte,
  RealToInt,
  RealToWord,
  RealToLongInt,
  RealToDWord,
  IndirectCall,  // jumps to the program address handed over
  ReadProgram,   // PIC16: W := the program-memory byte at "__DoICPAddr"
  BlockCopy,     // copies a count of bytes from program memory to data memory
  Count
};

struct TRuntimeRow {
  TRuntime Id;
  std::string_view Name;
};

inline constexpr std::array<TRuntimeRow, static_cast<std::size_t>(TRuntime::Count)> RuntimeRoutines{{
    {.Id = TRuntime::Mul8x8U, .Name = "_Mul_8X8_U"},
    {.Id = TRuntime::Mul16x8U, .Name = "_Mul_16X8_U"},
    {.Id = TRuntime::Mul16x16U, .Name = "_Mul_16X16_U"},
    {.Id = TRuntime::Mul32x32U, .Name = "_Mul_32x32_U"},
    {.Id = TRuntime::Mul8x8S, .Name = "_Mul_8X8_S"},
    {.Id = TRuntime::Div8x8U, .Name = "_Div_8X8_U"},
    {.Id = TRuntime::Div16x16U, .Name = "_Div_16X16_U"},
    {.Id = TRuntime::Div32x32U, .Name = "_Div_32x32_U"},
    {.Id = TRuntime::Div8x8S, .Name = "_Div_8X8_S"},
    {.Id = TRuntime::Div16x16S, .Name = "_Div_16x16_S"},
    {.Id = TRuntime::Div32x32S, .Name = "_Div_32x32_S"},
    {.Id = TRuntime::AddReal, .Name = "_Add_32x32_FP"},
    {.Id = TRuntime::SubReal, .Name = "_Sub_32x32_FP"},
    {.Id = TRuntime::MulReal, .Name = "_Mul_32x32_FP"},
    {.Id = TRuntime::DivReal, .Name = "_Div_32x32_FP"},
    {.Id = TRuntime::CompareReal, .Name = "_Compare_Double"},
    {.Id = TRuntime::EqualsReal, .Name = "_Equals_Double"},
    {.Id = TRuntime::ByteToReal, .Name = "_byte2double"},
    {.Id = TRuntime::IntToReal, .Name = "_int2double"},
    {.Id = TRuntime::WordToReal, .Name = "_word2double"},
    {.Id = TRuntime::LongIntToReal, .Name = "_longint2double"},
    {.Id = TRuntime::DWordToReal, .Name = "_longword2double"},
    {.Id = TRuntime::RealToByte, .Name = "_double2byte"},
    {.Id = TRuntime::RealToInt, .Name = "_double2int"},
    {.Id = TRuntime::RealToWord, .Name = "_double2word"},
    {.Id = TRuntime::RealToLongInt, .Name = "_double2longint"},
    {.Id = TRuntime::RealToDWord, .Name = "_double2longword"},
    {.Id = TRuntime::IndirectCall, .Name = "_____DoIFC"},
    {.Id = TRuntime::ReadProgram, .Name = "_____DoICP"},
    {.Id = TRuntime::BlockCopy, .Name = "___CC2DW"},
}};

consteval bool RuntimeRowsFollowEnum() {
  for (std::size_t i = 0; i < RuntimeRoutines.size(); ++i)
    if (static_cast<std::size_t>(RuntimeRoutines[i].Id) != i) return false;
  return true;
}
static_assert(RuntimeRowsFollowEnum(), "RuntimeRoutines must list every TRuntime in order");

constexpr std::string_view RuntimeName(TRuntime id) {
  return RuntimeRoutines[static_cast<std::size_t>(id)].Name;
}

constexpr bool IsRuntimeRoutineName(std::string_view name) {
  for (const TRuntimeRow& row : RuntimeRoutines)
    if (row.Name == name) return true;
  return false;
}

// Variables of the run-time libraries that generated code reads and writes by name.
inline constexpr std::string_view ProgramAddressVariable = "__DoICPAddr";  // PIC16, two bytes
inline constexpr std::string_view IndirectCallRoutine = "____DoIFC";       // its own name

}  // namespace vel
