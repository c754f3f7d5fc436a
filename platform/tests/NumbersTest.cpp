/*
 * Checks the conversions between numbers and text, and the rounding of reals to 64-bit integers.
 * Tables pair each input with its expected results, and for parsing also with whether the text is
 * valid. Every text goes through both the Try function, which reports success, and the Def
 * function, which returns a fallback, so the two have to agree. Integer texts are tried at 32 and
 * 64 bits side by side, since many are valid at only one width.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vel;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, unlike the halves in Format, which
// move away from zero. The tie at 1e15 + 0.5 shows that the fraction still counts for large
// values. A value beyond the range, such as 1e30, yields the largest int64_t from both functions.
TEST(Numbers, RoundTiesToEvenTruncTowardZero) {
  struct TCase {
    long double X;
    int64_t Round;
    int64_t Trunc;
  };
  static constexpr TCase Cases[] = {
      {.X = 0.5L, .Round = 0, .Trunc = 0},
      {.X = 1.5L, .Round = 2, .Trunc = 1},
      {.X = 2.5L, .Round = 2, .Trunc = 2},
      {.X = -2.5L, .Round = -2, .Trunc = -2},
      {.X = -0.5L, .Round = 0, .Trunc = 0},
      {.X = -1.5L, .Round = -2, .Trunc = -1},
      {.X = 3.5L, .Round = 4, .Trunc = 3},
      {.X = 0.49999L, .Round = 0, .Trunc = 0},
      {.X = 2.5000001L, .Round = 3, .Trunc = 2},
      {.X = -2.6L, .Round = -3, .Trunc = -2},
      {.X = 2.9L, .Round = 3, .Trunc = 2},
      {.X = -2.9L, .Round = -3, .Trunc = -2},
      {.X = 1e15L + 0.5L, .Round = 1000000000000000, .Trunc = 1000000000000000},
      {.X = 1e30L,
       .Round = std::numeric_limits<int64_t>::max(),
       .Trunc = std::numeric_limits<int64_t>::max()},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.X));
    EXPECT_EQ(Round(c.X), c.Round);
    EXPECT_EQ(Trunc(c.X), c.Trunc);
  }
}

// Leading spaces are accepted but trailing ones are not, and a sign may stand before a hex prefix,
// so "-$10" is -16. The limit for hex is the number of bits the value needs, not the number of
// digits: "$000000001" fits in 32 bits, "$100000000" does not. "$FFFFFFFF" is therefore -1 at 32
// bits but 4294967295 at 64.
TEST(Numbers, IntegerTexts) {
  struct TCase {
    const char* Text;
    bool Ok32;
    int32_t Value32;
    bool Ok64;
    int64_t Value64;
  };
  static constexpr TCase Cases[] = {
      {.Text = "$1F", .Ok32 = true, .Value32 = 31, .Ok64 = true, .Value64 = 31},
      {.Text = "0x1F", .Ok32 = true, .Value32 = 31, .Ok64 = true, .Value64 = 31},
      {.Text = "0X1f", .Ok32 = true, .Value32 = 31, .Ok64 = true, .Value64 = 31},
      {.Text = "x1F", .Ok32 = true, .Value32 = 31, .Ok64 = true, .Value64 = 31},
      {.Text = "X1F", .Ok32 = true, .Value32 = 31, .Ok64 = true, .Value64 = 31},
      {.Text = " -12", .Ok32 = true, .Value32 = -12, .Ok64 = true, .Value64 = -12},
      {.Text = "+7", .Ok32 = true, .Value32 = 7, .Ok64 = true, .Value64 = 7},
      {.Text = "0012", .Ok32 = true, .Value32 = 12, .Ok64 = true, .Value64 = 12},
      {.Text = "-$10", .Ok32 = true, .Value32 = -16, .Ok64 = true, .Value64 = -16},
      {.Text = "12a", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "12 ", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "  ", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "-", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "$", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "0x", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "- 5", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "$1G", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "1.0", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "2147483647", .Ok32 = true, .Value32 = 2147483647, .Ok64 = true, .Value64 = 2147483647},
      {.Text = "2147483648", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = 2147483648},
      {.Text = "-2147483648", .Ok32 = true, .Value32 = INT32_MIN, .Ok64 = true, .Value64 = -2147483648LL},
      {.Text = "-2147483649", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = -2147483649LL},
      // Hex texts use every bit and wrap into the signed range.
      {.Text = "$FFFFFFFF", .Ok32 = true, .Value32 = -1, .Ok64 = true, .Value64 = 0xFFFFFFFFLL},
      {.Text = "$80000000", .Ok32 = true, .Value32 = INT32_MIN, .Ok64 = true, .Value64 = 0x80000000LL},
      {.Text = "$000000001", .Ok32 = true, .Value32 = 1, .Ok64 = true, .Value64 = 1},
      {.Text = "$100000000", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = 0x100000000LL},
      {.Text = "$FFFFFFFFFFFFFFFF", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = -1},
      {.Text = "$10000000000000000", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "9223372036854775807", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = INT64_MAX},
      {.Text = "9223372036854775808", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
      {.Text = "-9223372036854775808", .Ok32 = false, .Value32 = 0, .Ok64 = true, .Value64 = INT64_MIN},
      {.Text = "99999999999999999999", .Ok32 = false, .Value32 = 0, .Ok64 = false, .Value64 = 0},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\"");
    // No row has the value 77, so finding it afterwards proves that a failed parse left the
    // variable untouched. The zeros in rows marked as failing are never compared.
    int32_t v32 = 77;
    EXPECT_EQ(TryStrToInt(c.Text, v32), c.Ok32);
    EXPECT_EQ(v32, c.Ok32 ? c.Value32 : 77);
    EXPECT_EQ(StrToIntDef(c.Text, 77), c.Ok32 ? c.Value32 : 77);
    int64_t v64 = 77;
    EXPECT_EQ(TryStrToInt64(c.Text, v64), c.Ok64);
    EXPECT_EQ(v64, c.Ok64 ? c.Value64 : 77);
    EXPECT_EQ(StrToInt64Def(c.Text, 77), c.Ok64 ? c.Value64 : 77);
  }
}

// Unlike integer texts, these may end in a space. Infinity, NaN and hex are refused, though the C
// library's strtold would take them, and so is "1e99999", which exceeds the range of long double.
TEST(Numbers, FloatTexts) {
  struct TCase {
    const char* Text;
    bool Ok;
    long double Value;
  };
  static constexpr TCase Cases[] = {
      {.Text = "1.5", .Ok = true, .Value = 1.5L},   {.Text = " -2.5e3 ", .Ok = true, .Value = -2500.0L},
      {.Text = ".5", .Ok = true, .Value = 0.5L},    {.Text = "5.", .Ok = true, .Value = 5.0L},
      {.Text = "+3", .Ok = true, .Value = 3.0L},    {.Text = "1E-2", .Ok = true, .Value = 0.01L},
      {.Text = "1e", .Ok = false, .Value = 0},      {.Text = "abc", .Ok = false, .Value = 0},
      {.Text = "1,5", .Ok = false, .Value = 0},     {.Text = "", .Ok = false, .Value = 0},
      {.Text = ".", .Ok = false, .Value = 0},       {.Text = "inf", .Ok = false, .Value = 0},
      {.Text = "nan", .Ok = false, .Value = 0},     {.Text = "0x10", .Ok = false, .Value = 0},
      {.Text = "1e99999", .Ok = false, .Value = 0},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\"");
    long double v = -1;
    EXPECT_EQ(TryStrToFloat(c.Text, v), c.Ok);
    if (c.Ok) {
      // Compared exactly, so "1E-2" has to yield the same long double as the literal 0.01L;
      // parsing by way of double would be too coarse where long double is wider.
      EXPECT_EQ(v, c.Value);
    }
    // The fallback -9 is not the value of any row, so it cannot be mistaken for a parsed result.
    EXPECT_EQ(StrToFloatDef(c.Text, -9), c.Ok ? c.Value : -9);
  }
}

TEST(Numbers, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(-42), "-42");
  // The lowest value has no positive counterpart in int64_t, so it would break a conversion that
  // simply negates first.
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  struct TCase {
    int64_t Value;
    int Digits;
    const char* Hex;
  };
  // Digits is a minimum: 255 is padded to "00FF", while 0xABC keeps its three digits when one is
  // asked for. A negative value that fits in 32 bits is written with eight digits, so -1 gives
  // "FFFFFFFF"; a lower one, such as -0x100000000, takes all sixteen.
  static constexpr TCase Cases[] = {
      {.Value = 255, .Digits = 4, .Hex = "00FF"},
      {.Value = 0, .Digits = 0, .Hex = "0"},
      {.Value = 0xABC, .Digits = 1, .Hex = "ABC"},
      {.Value = -1, .Digits = 2, .Hex = "FFFFFFFF"},
      {.Value = INT32_MIN, .Digits = 0, .Hex = "80000000"},
      {.Value = 0x123456789LL, .Digits = 1, .Hex = "123456789"},
      {.Value = -0x100000000LL, .Digits = 1, .Hex = "FFFFFFFF00000000"},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Hex);
    EXPECT_EQ(IntToHex(c.Value, c.Digits), c.Hex);
  }
}
