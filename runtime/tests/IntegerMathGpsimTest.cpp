// The integer multiplication and division routines of every family, run in gpsim and in our
// simulator and compared with the products, quotients and remainders computed here.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/tests/RuntimeProgram.h"

namespace vel {
namespace {

using testing::ByteMask;
using testing::TRuntimeCall;

enum class TOp { Mul, Div };

struct TRoutine {
  const char* Name;  // assembler name
  TOp Op;
  int Bytes;
  bool Signed;
  int SecondBytes = 0;  // the second operand's, when it differs
  bool Pic16Only = false;
};

constexpr TRoutine Routines[] = {
    {"_Mul_8X8_U", TOp::Mul, 1, false},
    {"_Mul_8X8_S", TOp::Mul, 1, true},
    {"_Mul_16X8_U", TOp::Mul, 1, false, 2, true},
    {"_Mul_16X16_U", TOp::Mul, 2, false},
    {"_Mul_32x32_U", TOp::Mul, 4, false},
    {"_Div_8X8_U", TOp::Div, 1, false},
    {"_Div_8X8_S", TOp::Div, 1, true},
    {"_Div_16X16_U", TOp::Div, 2, false},
    {"_Div_16x16_S", TOp::Div, 2, true},
    {"_Div_32x32_U", TOp::Div, 4, false},
    {"_Div_32x32_S", TOp::Div, 4, true},
};

int64_t AsSigned(uint32_t value, int bytes) {
  const int shift = 64 - 8 * bytes;
  return static_cast<int64_t>(static_cast<uint64_t>(value) << shift) >> shift;
}

// Operands at the boundaries of each width: 0, 1, -1 (all ones), the largest and smallest
// signed values and a few ordinary ones.
std::vector<uint32_t> Operands(int bytes) {
  const uint32_t m = ByteMask(bytes);
  const uint32_t top = (m >> 1) + 1;  // the smallest signed value
  std::vector<uint32_t> values{0, 1, m, top - 1, top, 7, (m / 3) & m, (0x9E3779B9u & m) | 1};
  if (bytes > 1) values.push_back(0x100 & m);
  return values;
}

int SecondBytes(const TRoutine& r) {
  return r.SecondBytes != 0 ? r.SecondBytes : r.Bytes;
}

struct TExpected {
  uint32_t Result;
  uint32_t Remainder;
  int ResultBytes;
};

// Products: 8 x 8, 8 x 16 and 16 x 16 bits give the sum of the widths, 32 bits the low half. Division
// truncates toward zero, the remainder takes the dividend's sign; by zero, the unsigned quotient
// has every bit set and the signed one is -1 (dividend >= 0) or 1, with the dividend as remainder.
TExpected Expected(const TRoutine& r, uint32_t a, uint32_t b) {
  const uint32_t m = ByteMask(r.Bytes);
  if (r.Op == TOp::Mul) {
    const int width = r.Bytes == 4 ? 4 : r.Bytes + SecondBytes(r);
    const int64_t x = r.Signed ? AsSigned(a, r.Bytes) : a;
    const int64_t y = r.Signed ? AsSigned(b, SecondBytes(r)) : b;
    // The low bits of the product, wrapping as the device does.
    const uint64_t product = static_cast<uint64_t>(x) * static_cast<uint64_t>(y);
    return {static_cast<uint32_t>(product) & ByteMask(width), 0, width};
  }
  if (!r.Signed) {
    if (b == 0) return {m, a, r.Bytes};
    return {a / b, a % b, r.Bytes};
  }
  const int64_t x = AsSigned(a, r.Bytes);
  const int64_t y = AsSigned(b, r.Bytes);
  if (y == 0) return {static_cast<uint32_t>(x >= 0 ? -1 : 1) & m, a, r.Bytes};
  return {static_cast<uint32_t>(x / y) & m, static_cast<uint32_t>(x % y) & m, r.Bytes};
}

struct TCase {
  const TRoutine* Routine;
  uint32_t A;
  uint32_t B;
};

std::vector<TCase> AllCases(bool pic16) {
  std::vector<TCase> cases;
  for (const TRoutine& r : Routines)
    if (pic16 || !r.Pic16Only)
      for (uint32_t a : Operands(r.Bytes))
        for (uint32_t b : Operands(SecondBytes(r))) cases.push_back({&r, a, b});
  return cases;
}

void CheckDevice(const std::string& device) {
  const std::vector<TCase> cases = AllCases(testing::FamilyOf(device) != testing::TRuntimeFamily::P18);
  const std::size_t chunk = testing::CallsPerProgram(testing::FamilyOf(device));
  for (std::size_t start = 0; start < cases.size(); start += chunk) {
    std::vector<TRuntimeCall> calls;
    for (std::size_t i = start; i < cases.size() && i < start + chunk; ++i)
      calls.push_back({cases[i].Routine->Name, cases[i].A, cases[i].B, ""});
    const testing::TRuntimeRun run =
        testing::RunRuntimeCalls(device, calls, 2500 * static_cast<int>(calls.size()) + 500);
    ASSERT_EQ(run.Error, "");
    const bool simulated = testing::FamilyOf(device) != testing::TRuntimeFamily::P16Enh;
    ASSERT_EQ(run.SimulatorResults.size(), simulated ? calls.size() : 0);
    for (const auto* results : {&run.Results, &run.SimulatorResults}) {
      SCOPED_TRACE(results == &run.Results ? "gpsim" : "our simulator");
      for (std::size_t i = 0; i < results->size(); ++i) {
        const TCase& c = cases[start + i];
        SCOPED_TRACE(std::string(c.Routine->Name) + " " + std::to_string(c.A) + ", " + std::to_string(c.B));
        const TExpected e = Expected(*c.Routine, c.A, c.B);
        EXPECT_EQ((*results)[i].R0 & ByteMask(e.ResultBytes), e.Result);
        if (c.Routine->Op == TOp::Div) {
          EXPECT_EQ((*results)[i].R8 & ByteMask(c.Routine->Bytes), e.Remainder);
        }
      }
    }
  }
}

class IntegerMathGpsim : public ::testing::TestWithParam<const char*> {};

TEST_P(IntegerMathGpsim, ProductsQuotientsAndRemaindersMatchTheHost) {
  CheckDevice(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Devices, IntegerMathGpsim,
                         ::testing::Values("P16F887", "P16F1825", "P18F4520", "P18F4620"));

}  // namespace
}  // namespace vel
