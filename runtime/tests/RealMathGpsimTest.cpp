// The 32-bit real routines of every family, run in gpsim and in our simulator and compared with
// the host's single and double precision arithmetic rounded to the routines' format.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tests/RuntimeProgram.h"

namespace vel {
namespace {

using testing::ByteMask;
using testing::TRuntimeCall;

constexpr uint32_t LargestPositive = 0xFF7FFFFFu;  // exponent 255, every fraction bit set

// The routines' format: exponent in byte 3, sign in bit 23, fraction below; zero is all zero.
uint32_t ToPic(float x) {
  const uint32_t ieee = std::bit_cast<uint32_t>(x);
  const uint32_t exponent = (ieee >> 23) & 0xFF;
  if (exponent == 0) return 0;
  return exponent << 24 | (ieee >> 31) << 23 | (ieee & 0x7FFFFF);
}

float FromPic(uint32_t bits) {
  const uint32_t exponent = bits >> 24;
  if (exponent == 0) return 0.0f;
  return std::bit_cast<float>(((bits >> 23) & 1) << 31 | exponent << 23 | (bits & 0x7FFFFF));
}

// A value computed in double precision, rounded to the routines' format (24-bit mantissa,
// nearest, ties to even; exponent 255 is an ordinary value): too large gives the largest value
// of its sign, too small gives zero.
uint32_t Rounded(double x) {
  if (x == 0) return 0;
  int exponent = 0;
  double mantissa = std::nearbyint(std::ldexp(std::frexp(std::fabs(x), &exponent), 24));
  if (mantissa >= 16777216.0) {
    mantissa /= 2;
    ++exponent;
  }
  const int biased = exponent - 1 + 127;
  const uint32_t sign = x < 0 ? 0x00800000u : 0;
  if (biased > 255) return LargestPositive | sign;
  if (biased < 1) return 0;
  return static_cast<uint32_t>(biased) << 24 | sign | (static_cast<uint32_t>(mantissa) & 0x7FFFFF);
}

const std::vector<float> BinaryOperands = {0.0f,   1.0f,        -1.0f,    0.5f,     3.0f,     -2.75f,
                                           1e-30f, -7.5e-20f,   1e30f,    -3e38f,   123.456f, 0.1f,
                                           -1e7f,  16777215.0f, 2.5e-38f, 1.00001f, -0.99999f};

enum class TKind { Add, Sub, Mul, Div, Compare, Equals };

struct TBinary {
  const char* Name;
  TKind Kind;
};

constexpr TBinary Binaries[] = {
    {"_Add_32x32_FP", TKind::Add}, {"_Sub_32x32_FP", TKind::Sub},       {"_Mul_32x32_FP", TKind::Mul},
    {"_Div_32x32_FP", TKind::Div}, {"_Compare_Double", TKind::Compare}, {"_Equals_Double", TKind::Equals},
};

// Pairs beside the operand table: ties to even, a long cancellation, a difference below the
// smallest value, a rounding carry into the next byte, the exponent and beyond the largest, sums,
// products and quotients beyond the largest or below the smallest, a product of two and more, a
// divisor's mantissa above the dividend's.
struct TEdgePair {
  TKind Kind;
  float A;
  float B;
};

constexpr float Ulp = 1.1920929e-7f;   // 2^-23
constexpr float Half = 5.9604645e-8f;  // 2^-24
constexpr float Smallest = 1.17549435e-38f;
constexpr float Largest = 3.4028235e38f;

constexpr TEdgePair EdgePairs[] = {
    {TKind::Add, 1.0f, Half},
    {TKind::Add, 1.0f + Ulp, Half},
    {TKind::Sub, -1.0f - Ulp, -Half},
    {TKind::Sub, 1.0f + Ulp, 1.0f},
    {TKind::Sub, 1.0f, 1.0f + Ulp},
    {TKind::Sub, (1.0f + Ulp) * Smallest, Smallest},
    {TKind::Add, Smallest * 2.0f, -(1.0f + Ulp) * Smallest},
    {TKind::Add, 1.0f + 255 * Ulp, 0.75f * Ulp},
    {TKind::Add, 2.0f - Ulp, 0.75f * Ulp},
    {TKind::Add, Largest, 1.0141205e31f},
    {TKind::Add, Largest, Largest},
    {TKind::Sub, -Largest, Largest},
    {TKind::Mul, 1.5f, -1.5f},
    {TKind::Mul, 1.0f + Ulp, 1.0f + Ulp},
    {TKind::Mul, 1.00024414f, 1.00024414f},
    {TKind::Mul, 1e-20f, 1e-20f},
    {TKind::Mul, Largest, 2.0f},
    {TKind::Div, 1.0f, 3.0f},
    {TKind::Div, -2.0f, 3.0f},
    {TKind::Div, 1.0f, 1.0f + Ulp},
    {TKind::Div, Largest, 0.5f},
    {TKind::Div, Smallest, 2.0f},
    {TKind::Div, Smallest, 1.0f + Ulp},
};

struct TRealCase {
  TRuntimeCall Call;
  std::string Trace;
  uint32_t Expected;
  uint32_t Mask;    // the bits of R0..R3 that are compared
  bool FlagResult;  // Expected is the carry (Compare) or zero (Equals) flag
};

uint32_t BinaryResult(TKind kind, float a, float b) {
  switch (kind) {
    case TKind::Add:
      return Rounded(double{a} + b);
    case TKind::Sub:
      return Rounded(double{a} - b);
    case TKind::Mul:
      return Rounded(double{a} * b);
    case TKind::Div:
      return b == 0 ? LargestPositive | ((std::signbit(a) != std::signbit(b)) ? 0x00800000u : 0)
                    : Rounded(double{a} / b);
    case TKind::Compare:
      return a >= b ? 1 : 0;
    default:
      return a == b ? 1 : 0;
  }
}

// Conversions from integers: the value in R0.. (1, 2 or 4 bytes, signed or not).
struct TFromInteger {
  const char* Name;
  int Bytes;
  bool Signed;
};

constexpr TFromInteger FromIntegers[] = {
    {"_byte2double", 1, false},   {"_int2double", 2, true},       {"_word2double", 2, false},
    {"_longint2double", 4, true}, {"_longword2double", 4, false},
};

const std::vector<uint32_t> IntegerOperands = {
    0,          1,          0xFF,       0x80,     0x7F,       0xFFFF,     0x8000,     0x7FFF,    0x12345678,
    0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 16777217, 0xFFFFFF01, 0x80000080, 0x80000180, 0x7FFFFFC0};

int64_t IntegerValue(uint32_t raw, int bytes, bool isSigned) {
  const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  const uint32_t v = raw & mask;
  if (!isSigned || !(v >> (8 * bytes - 1) & 1)) return v;
  return static_cast<int64_t>(v) - (int64_t{1} << (8 * bytes));
}

// Conversions to integers truncate toward zero; the value is taken modulo 2^32, magnitudes of
// 2^32 and more give every bit set.
struct TToInteger {
  const char* Name;
  int Bytes;
};

constexpr TToInteger ToIntegers[] = {
    {"_double2byte", 1},    {"_double2int", 2},      {"_double2word", 2},
    {"_double2longint", 4}, {"_double2longword", 4},
};

const std::vector<float> RealOperands = {0.0f,           0.99f,   1.0f,          -1.0f,     -0.5f,    255.9f,
                                         256.0f,         -128.7f, 32767.0f,      -32768.0f, 65535.5f, 1e9f,
                                         -2147483648.0f, 3e9f,    4294967296.0f, -5e12f,    1e-20f};

uint32_t Truncated(float x) {
  if (std::fabs(x) >= 4294967296.0f) return 0xFFFFFFFFu;
  const double t = std::trunc(static_cast<double>(x));
  return t < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(-t))
               : static_cast<uint32_t>(static_cast<int64_t>(t));
}

std::vector<TRealCase> AllRealCases() {
  std::vector<TRealCase> cases;
  for (const TBinary& op : Binaries)
    for (float a : BinaryOperands)
      for (float b : BinaryOperands) {
        const bool flag = op.Kind == TKind::Compare || op.Kind == TKind::Equals;
        cases.push_back({{op.Name, ToPic(a), ToPic(b), ""},
                         std::string(op.Name) + " " + std::to_string(a) + ", " + std::to_string(b),
                         BinaryResult(op.Kind, a, b),
                         0xFFFFFFFFu,
                         flag});
      }
  for (const TEdgePair& pair : EdgePairs) {
    const char* name = Binaries[static_cast<int>(pair.Kind)].Name;
    cases.push_back({{name, ToPic(pair.A), ToPic(pair.B), ""},
                     std::string(name) + " " + std::to_string(pair.A) + ", " + std::to_string(pair.B),
                     BinaryResult(pair.Kind, pair.A, pair.B),
                     0xFFFFFFFFu,
                     false});
  }
  // -0.0 equals and compares equal to 0.0.
  for (const char* name : {"_Compare_Double", "_Equals_Double"})
    cases.push_back({{name, 0x00800000u, 0, ""}, std::string(name) + " -0.0, 0.0", 1, 0xFFFFFFFFu, true});
  for (const TFromInteger& c : FromIntegers)
    for (uint32_t raw : IntegerOperands) {
      const uint32_t v = raw & ByteMask(c.Bytes);
      cases.push_back({{c.Name, v, 0, ""},
                       std::string(c.Name) + " " + std::to_string(v),
                       ToPic(static_cast<float>(IntegerValue(v, c.Bytes, c.Signed))),
                       0xFFFFFFFFu,
                       false});
    }
  for (const TToInteger& c : ToIntegers)
    for (float x : RealOperands)
      cases.push_back({{c.Name, ToPic(x), 0, ""},
                       std::string(c.Name) + " " + std::to_string(x),
                       Truncated(x) & ByteMask(c.Bytes),
                       ByteMask(c.Bytes),
                       false});
  return cases;
}

// The comparisons answer only in STATUS: the carry for the ordered one, the zero flag for equality.
std::string FlagOf(const std::string& name) {
  return name == "_Compare_Double" ? "C" : name == "_Equals_Double" ? "Z" : "";
}

void CheckRealMath(const std::string& device) {
  const std::vector<TRealCase> cases = AllRealCases();
  const std::size_t chunk = testing::CallsPerProgram(testing::FamilyOf(device));
  for (std::size_t start = 0; start < cases.size(); start += chunk) {
    std::vector<TRuntimeCall> calls;
    for (std::size_t i = start; i < cases.size() && i < start + chunk; ++i) {
      calls.push_back(cases[i].Call);
      calls.back().Flag = FlagOf(calls.back().Routine);
    }
    const testing::TRuntimeRun run =
        testing::RunRuntimeCalls(device, calls, 4000 * static_cast<int>(calls.size()) + 500);
    ASSERT_EQ(run.Error, "");
    const bool simulated = testing::FamilyOf(device) != testing::TRuntimeFamily::P16Enh;
    ASSERT_EQ(run.SimulatorResults.size(), simulated ? calls.size() : 0);
    for (const auto* results : {&run.Results, &run.SimulatorResults}) {
      SCOPED_TRACE(results == &run.Results ? "gpsim" : "our simulator");
      for (std::size_t i = 0; i < results->size(); ++i) {
        const TRealCase& c = cases[start + i];
        SCOPED_TRACE(c.Trace);
        const uint32_t got = c.FlagResult ? (*results)[i].Flag : (*results)[i].R0 & c.Mask;
        EXPECT_EQ(got, c.Expected) << std::hex << "got 0x" << got << " expected 0x" << c.Expected
                                   << (c.FlagResult ? "" : " = " + std::to_string(FromPic(c.Expected)));
      }
    }
  }
}

class RealMathGpsim : public ::testing::TestWithParam<const char*> {};

TEST_P(RealMathGpsim, ArithmeticComparisonsAndConversionsMatchTheHost) {
  CheckRealMath(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Devices, RealMathGpsim,
                         ::testing::Values("P16F887", "P16F1825", "P18F4520", "P18F4620"));

}  // namespace
}  // namespace vel
