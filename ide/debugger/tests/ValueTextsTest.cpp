/*
 * Checks the conversions between 64-bit values and their decimal and binary texts, largely through
 * tables whose text also labels a failing case. Binary text becomes a signed 64-bit value or is
 * refused with an exception that repeats it. The decimal text depends on a size in bytes and a
 * sign flag, the grouped binary text on a number of digits.
 */
#include "ide/debugger/ValueTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vel::ide {
namespace {

TEST(ValueTexts, UInt64ToDecimalTextCoversTheWholeRange) {
  struct TCase {
    uint64_t Value;
    const char* Text;
  };
  constexpr TCase cases[] = {{0, "0"},
                             {1, "1"},
                             {10, "10"},
                             {0x8000000000000000u, "9223372036854775808"},
                             {~uint64_t{0}, "18446744073709551615"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(UInt64ToDecimalText(c.Value), c.Text);
  }
}

TEST(ValueTexts, BinaryTextReadsDigitsFromTheRight) {
  struct TCase {
    const char* Text;
    int64_t Value;
  };
  // Empty text counts as 0, and 64 ones set every bit, which is -1. The last text has 65 digits
  // and is accepted because the extra leading digit is 0; a 1 there is refused in the next test.
  constexpr TCase cases[] = {
      {"", 0},
      {"1010", 10},
      {"0001", 1},
      {"1111111111111111111111111111111111111111111111111111111111111111", -1},
      {"01000000000000000000000000000000000000000000000000000000000000000", INT64_MIN}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(BinaryTextToInt64(c.Text), c.Value);
  }
}

TEST(ValueTexts, BinaryTextRefusesOtherCharactersAndBitsPast64) {
  for (const char* text :
       {"1012", "%1010", "10 1", "10000000000000000000000000000000000000000000000000000000000000000"}) {
    SCOPED_TRACE(text);
    try {
      BinaryTextToInt64(text);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidBinaryNumber& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Not a valid binary number: 0b") + text);
    }
  }
}

TEST(ValueTexts, DecimalTextFollowsSizeAndSign) {
  struct TCase {
    int64_t Value;
    int32_t Size;
    bool Signed;
    const char* Text;
  };
  // The sign is taken from the top bit of the given size: 0x80 in one byte is 128 - 256 = -128.
  // Size 3 gets no sign treatment, so 0xFFFFFF stays 16777215 although Signed is set.
  constexpr TCase cases[] = {{0xFF, 1, true, "-1"},
                             {0x80, 1, true, "-128"},
                             {0x7F, 1, true, "127"},
                             {0xFF, 1, false, "255"},
                             {0x8000, 2, true, "-32768"},
                             {0xFFFFFFFF, 4, true, "-1"},
                             {0xFFFFFFFF, 4, false, "4294967295"},
                             {-1, 8, true, "-1"},
                             {-1, 8, false, "18446744073709551615"},
                             {0xFFFFFF, 3, true, "16777215"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(WatchDecimalText(c.Value, c.Size, c.Signed), c.Text);
  }
}

TEST(ValueTexts, BinaryGroupsCountFromTheRight) {
  EXPECT_EQ(BinaryGroupsText(0x12, 8), "0001 0010");
  // Ten digits leave a short group of two at the left.
  EXPECT_EQ(BinaryGroupsText(5, 10), "00 0000 0101");
  EXPECT_EQ(BinaryGroupsText(0xFFFFFFFF, 32), "1111 1111 1111 1111 1111 1111 1111 1111");
}

}  // namespace
}  // namespace vel::ide
