/*
 * Checks both directions between the bits of a watched variable and the text shown for editing.
 * EditValueText turns a TEditedValue into text, and ParseEditValue takes the same struct with the
 * typed text and returns the new bits. On success Result repeats the representation and Content is
 * empty; on unreadable text Result is -1 and Content and Details hold the message. The struct also
 * carries the old value, which some texts leave unchanged.
 */
#include "ide/debugger/EditWatch.h"

#include <gtest/gtest.h>

#include <string>

namespace vel::ide {
namespace {

TEST(EditWatch, ShowsTheValueInEachRepresentation) {
  struct TCase {
    TEditedValue Value;
    const char* Text;
  };
  // Hexadecimal and binary show 32 bits whatever the Size here: one byte 0xFF still gives eight
  // digits. Signed decimal extends from Size, so 0xFF in one byte is -1. The floats hold the
  // exponent in the top byte and the sign in bit 23: in 0x80A00000 the exponent 0x80 gives 2, the
  // set bit 23 the minus and the rest 1.25, together -2.5.
  const TCase cases[] = {
      {{.Size = 1, .Value = 0xFF, .Signed = true, .ShowType = kShowDec}, "-1"},
      {{.Size = 8, .Value = -1, .Signed = false, .ShowType = kShowDec}, "18446744073709551615"},
      {{.Size = 1, .Value = 0xFF, .ShowType = kShowHex}, "0000 00FF"},
      {{.Size = 4, .Value = 0x12345678, .ShowType = kShowHex}, "1234 5678"},
      {{.Size = 1, .Value = 10, .ShowType = kShowBin}, "0000 0000 0000 0000 0000 0000 0000 1010"},
      {{.Size = 1, .Value = 0x80000000, .ShowType = kShowBin}, "1000 0000 0000 0000 0000 0000 0000 0000"},
      {{.Size = 4, .Value = 0x7F000000, .ShowType = kShowFloat}, "1.000000E+000"},
      {{.Size = 4, .Value = 0x80A00000, .ShowType = kShowFloat}, "-2.500000E+000"},
      {{.Size = 1, .Value = 0x41, .ShowType = kShowChar}, "A"},
      {{.Size = 4, .Aggregate = true, .Value = 1, .ShowType = kShowDec}, "{...}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(EditValueText(c.Value), c.Text);
  }
}

// Hexadecimal with or without "$" or "0x", binary with or without "%", decimal; the unsigned
// 8-byte variable reaches every bit.
TEST(EditWatch, ReadsTheTypedNumber) {
  struct TCase {
    TEditedValue Value;
    const char* Text;
    // The expected bits as a signed 64-bit number, so sixteen F digits are written as -1.
    int64_t Read;
  };
  // Blanks between hexadecimal digits are dropped, which lets the grouped text of EditValueText be
  // read back. A character takes the first one typed, so "AB" gives 0x41, while an empty text
  // gives 0 and a blank counts as 0x20. The bits of -2.5 come back sign-extended from 32 bits,
  // hence the cast.
  const TCase cases[] = {
      {{.Size = 1, .ShowType = kShowHex}, "FF", 255},
      {{.Size = 1, .ShowType = kShowHex}, "0xff", 255},
      {{.Size = 1, .ShowType = kShowHex}, "$10", 16},
      {{.Size = 2, .ShowType = kShowHex}, "12 34", 0x1234},
      {{.Size = 8, .Signed = false, .ShowType = kShowHex}, "FFFFFFFFFFFFFFFF", -1},
      {{.Size = 8, .Signed = false, .ShowType = kShowHex}, "0x8000000000000000", INT64_MIN},
      {{.Size = 1, .ShowType = kShowBin}, "%1010", 10},
      {{.Size = 1, .ShowType = kShowBin}, "1010", 10},
      {{.Size = 1, .ShowType = kShowDec}, "-5", -5},
      {{.Size = 8, .Signed = false, .ShowType = kShowDec}, "18446744073709551615", -1},
      {{.Size = 8, .Signed = false, .ShowType = kShowDec}, "$FF", 255},
      {{.Size = 1, .ShowType = kShowChar}, "AB", 0x41},
      {{.Size = 1, .ShowType = kShowChar}, "", 0},
      {{.Size = 1, .ShowType = kShowChar}, " ", 0x20},
      {{.Size = 4, .ShowType = kShowFloat}, "1.0", 0x7F000000},
      {{.Size = 4, .ShowType = kShowFloat}, "-2.5", static_cast<int32_t>(0x80A00000)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TEditValueResult result = ParseEditValue(c.Value, c.Text);
    // A prefix does not switch the representation: "$FF" typed under kShowDec reads as 255 and
    // still returns kShowDec.
    EXPECT_EQ(result.Result, c.Value.ShowType);
    EXPECT_EQ(result.Value, c.Read);
    EXPECT_EQ(result.Content, "");
  }
}

TEST(EditWatch, TextsThatDoNotReadGiveTheRepresentationsError) {
  struct TCase {
    int32_t ShowType;
    int32_t Size;
    const char* Text;
    const char* Content;
    const char* Details;
  };
  // The seventeen hexadecimal digits need 65 bits and are refused, not cut. "-1" is refused for
  // this 8-byte variable, though "-5" reads for a 1-byte one.
  constexpr TCase cases[] = {
      {kShowBin, 1, "1012", "Invalid binary number supplied",
       "1012 is not a valid binary number. Use \"%\" as binary prefix"},
      {kShowBin, 8, "1012", "Invalid binary number supplied",
       "1012 is not a valid binary number. Use \"%\" as binary prefix"},
      {kShowHex, 1, "FG", "Invalid hexadecimal number supplied",
       "FG is not a valid hexadecimal number. Use \"0x\" or \"$\" as hexadecimal prefix"},
      {kShowHex, 8, "1FFFFFFFFFFFFFFFF", "Invalid hexadecimal number supplied",
       "1FFFFFFFFFFFFFFFF is not a valid hexadecimal number. Use \"0x\" or \"$\" as hexadecimal prefix"},
      {kShowDec, 1, "12a", "Invalid decimal number supplied", "12a is not a valid decimal number"},
      {kShowDec, 8, "-1", "Invalid decimal number supplied", "-1 is not a valid decimal number"},
      {kShowFloat, 4, "1,5", "Invalid floating point number supplied",
       "1,5 is not a valid floating point number"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TEditValueResult result =
        ParseEditValue({.Size = c.Size, .Value = 3, .ShowType = c.ShowType}, c.Text);
    EXPECT_EQ(result.Result, -1);
    // The old value 3 is not handed back. Value alone does not tell a failure, since a valid
    // 8-byte entry can also read as -1.
    EXPECT_EQ(result.Value, -1);
    EXPECT_EQ(result.Content, c.Content);
    EXPECT_EQ(result.Details, c.Details);
  }
}

// "nan" and "inf" and an aggregate change the representation only; the float shown and
// confirmed keeps the bits even where the text does not give them back.
TEST(EditWatch, SomeTextsKeepTheValue) {
  // None of these is a hexadecimal number, yet under kShowHex they give no error, in whatever case
  // they are typed.
  for (const char* text : {"nan", "INF", "-Inf"}) {
    SCOPED_TRACE(text);
    const TEditValueResult result = ParseEditValue({.Size = 4, .Value = 77, .ShowType = kShowHex}, text);
    EXPECT_EQ(result.Result, kShowHex);
    EXPECT_EQ(result.Value, 77);
  }
  const TEditValueResult aggregate =
      ParseEditValue({.Size = 4, .Aggregate = true, .Value = 5, .ShowType = kShowBin}, "{...}");
  EXPECT_EQ(aggregate.Result, kShowBin);
  EXPECT_EQ(aggregate.Value, 5);
  // 0x7F000001 is one ulp above 1.0: seven digits do not reach it.
  const TEditedValue value{.Size = 4, .Value = 0x7F000001, .ShowType = kShowFloat};
  const std::string shown = EditValueText(value);
  EXPECT_EQ(shown, "1.000000E+000");
  // The text equals the one shown, so the old bits return without a conversion that would lose the
  // lowest one.
  EXPECT_EQ(ParseEditValue(value, shown).Value, 0x7F000001);
  // The same number in another spelling is not the shown text, so it is converted.
  EXPECT_EQ(ParseEditValue(value, "1.0").Value, 0x7F000000);
}

}  // namespace
}  // namespace vel::ide
