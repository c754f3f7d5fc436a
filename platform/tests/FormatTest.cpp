/*
 * Pins down the texts that Format and FloatToStr produce, with tables of cases run in a loop. The
 * tests for integers, strings and reals compare the result with the expected text. The error test
 * uses the same row type, but there the text is the message of the EConvertError that must be
 * thrown. Rows are traced by format or expected text, so a failure points to its row.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vel;

namespace {
struct TCase {
  const char* Fmt;
  std::vector<TFormatArg> Args;
  const char* Expected;
};
}  // namespace

// Width pads but does not cut, while precision cuts a string and sets the least number of digits
// of an integer: "%6.4d" of 12 becomes 0012, then gets two spaces. An index also moves the
// position for later specifiers, so "%1:s %s" of a, b, c gives "b c". A "*" takes its number from
// the arguments ahead of the value.
TEST(Format, IntegersAndStrings) {
  const TCase cases[] = {
      {"%s|%d", {"a", 5}, "a|5"},
      {"%5s|", {"ab"}, "   ab|"},
      {"%-5s|", {"ab"}, "ab   |"},
      {"%.2s|", {"abc"}, "ab|"},
      {"%5.2s|", {"abc"}, "   ab|"},
      {"%s", {'x'}, "x"},
      {"%d", {-12}, "-12"},
      {"%5d|", {-12}, "  -12|"},
      {"%-5d|", {-12}, "-12  |"},
      {"%.4d", {-12}, "-0012"},
      {"%6.4d", {12}, "  0012"},
      {"%05d", {-12}, "-0012"},
      {"%-05d|", {12}, "12   |"},
      {"%03d", {1234}, "1234"},
      {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"%u", {-1}, "4294967295"},
      {"%u", {5u}, "5"},
      {"%x", {255}, "FF"},
      {"%X", {255}, "FF"},
      {"%.4x", {31}, "001F"},
      {"%04X", {31}, "001F"},
      {"%6.4X|", {31}, "  001F|"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {0x1FFFFFFFFLL}, "1FFFFFFFF"},
      {"100%%", {}, "100%"},
      {"%*d|", {5, 42}, "   42|"},
      {"%-*d|", {4, 7}, "7   |"},
      {"%.*d", {3, 7}, "007"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%1:s %s", {"a", "b", "c"}, "b c"},
      {"%0:s%0:s", {"a"}, "aa"},
      {"%0:-3s|", {"a"}, "a  |"},
      {"%d", {1, 2}, "1"},
      {"no specs", {1}, "no specs"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fmt);
    EXPECT_EQ(Format(c.Fmt, c.Args), c.Expected);
  }
  // Kept out of the table because Expected is a C string and would end at the zero byte; the
  // explicit lengths 3 and 5 preserve it.
  EXPECT_EQ(Format("<%s>", {std::string("a\0b", 3)}), std::string("<a\0b>", 5));
}

TEST(Format, Reals) {
  const TCase cases[] = {
      {"%f", {3.14159}, "3.14"},
      {"%.3f", {2.0}, "2.000"},
      {"%.0f", {2.5}, "3"},  // halves round away from zero on the decimal digits
      {"%.1f", {0.25}, "0.3"},
      {"%.1f", {-0.25}, "-0.3"},
      {"%.2f", {-0.001}, "0.00"},
      {"%.2f", {9.999}, "10.00"},
      {"%.2f", {0.004}, "0.00"},
      {"%.2f", {0.005}, "0.01"},
      {"%8.2f|", {-3.14159}, "   -3.14|"},
      {"%-8.2f|", {-3.14159}, "-3.14   |"},
      {"%08.2f", {-3.14159}, "-0003.14"},
      {"%.1f", {123456789.0}, "123456789.0"},
      {"%f", {1e20}, "100000000000000000000.00"},
      {"%.*f", {1, 2.25}, "2.3"},
      {"%.*f", {-1, 2.25}, "2.25"},  // a negative "*" precision is no precision
      {"%.f", {2.25}, "2"},
      {"%.0n", {20000000.0}, "20,000,000"},
      {"%.0n", {999.0}, "999"},
      {"%n", {1000.0}, "1,000.00"},
      {"%.2n", {-1234567.891}, "-1,234,567.89"},
      {"%8.0n|", {1234.0}, "   1,234|"},
      {"%e", {1000.0}, "1.00000000000000E+003"},
      {"%.3e", {12345.678}, "1.23E+004"},
      {"%e", {-0.00123}, "-1.23000000000000E-003"},
      {"%e", {0.0}, "0.00000000000000E+000"},
      {"%.2e", {9.99}, "1.0E+001"},
      {"%12.2e|", {1.0}, "    1.0E+000|"},
      {"%g", {0.1}, "0.1"},
      {"%g", {123456.0}, "123456"},
      {"%g", {1.0 / 3}, "0.333333333333333"},
      {"%g", {0.0001}, "0.0001"},
      {"%g", {0.00001}, "1E-005"},
      {"%g", {1e14}, "100000000000000"},
      {"%g", {1e15}, "1E015"},
      {"%g", {-2.5}, "-2.5"},
      {"%g", {0.0}, "0"},
      {"%.3g", {1234.5}, "1.23E003"},
      {"%.3g", {12.345}, "12.3"},
      {"%g", {std::numeric_limits<double>::infinity()}, "INF"},
      {"%f", {-std::numeric_limits<double>::infinity()}, "-INF"},
      {"%g", {std::numeric_limits<double>::quiet_NaN()}, "NAN"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fmt);
    EXPECT_EQ(Format(c.Fmt, c.Args), c.Expected);
  }
}

// The message quotes the whole format, not just the failing specifier. Integers and reals are not
// converted into each other: "%f" refuses 5 and "%x" refuses 1.5.
TEST(Format, BadArgumentsRaiseNamingTheFormat) {
  const TCase cases[] = {
      {"%d", {}, "No argument for format '%d'"},
      {"%s %s", {"a"}, "No argument for format '%s %s'"},
      {"%1:s", {"a"}, "No argument for format '%1:s'"},
      {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
      {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
      {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
      {"%x", {1.5}, "Format '%x' invalid or incompatible with argument"},
      {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
      {"abc%", {1}, "Format 'abc%' invalid or incompatible with argument"},
      {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
      {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fmt);
    try {
      Format(c.Fmt, c.Args);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.Expected);
    }
  }
}

TEST(Format, FloatToStr) {
  struct TFloat {
    long double Value;
    const char* Text;
  };
  // Exponents carry no padding here, unlike those of "%g". The sum 0.1 + 0.2 is made in double and
  // lies slightly above 0.3, so its row shows that the text is rounded to hide such noise.
  static constexpr TFloat Cases[] = {
      {.Value = 0.1L, .Text = "0.1"},       {.Value = 1e20L, .Text = "1E20"},
      {.Value = 1.5e-7L, .Text = "1.5E-7"}, {.Value = -2.5L, .Text = "-2.5"},
      {.Value = 100.0L, .Text = "100"},     {.Value = 0.0L, .Text = "0"},
      {.Value = 0.1 + 0.2, .Text = "0.3"},
  };
  for (const TFloat& c : Cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FloatToStr(c.Value), c.Text);
  }
}
