/*
 * Checks the conversion between time_t and a packed 32-bit local date, and reading and setting
 * such dates on files. Packed builds the expected bits independently of the tested functions, and
 * Local supplies the matching time_t, so both directions are held against values computed here.
 */
#include "platform/FileDates.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "platform/tests/TempFolder.h"

using namespace vel;

namespace {
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime find out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// From the top: 7 bits of year since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and 5 of
// half seconds. The shifts are unsigned because a year from 2044 on reaches the sign bit.
int32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<int32_t>((static_cast<uint32_t>(year - 1980) << 25) |
                              (static_cast<uint32_t>(month) << 21) | (static_cast<uint32_t>(day) << 16) |
                              (static_cast<uint32_t>(hour) << 11) | (static_cast<uint32_t>(minute) << 5) |
                              static_cast<uint32_t>(second / 2));
}
}  // namespace

TEST(FileDates, PackedLayoutAndRoundTrip) {
  struct TCase {
    int Y, Mo, D, H, Mi, S;
  };
  static constexpr TCase Cases[] = {
      {.Y = 2021, .Mo = 3, .D = 4, .H = 5, .Mi = 6, .S = 7},
      {.Y = 1980, .Mo = 1, .D = 1, .H = 0, .Mi = 0, .S = 0},
      {.Y = 1999, .Mo = 12, .D = 31, .H = 23, .Mi = 59, .S = 58},
      {.Y = 2107, .Mo = 12, .D = 31, .H = 23, .Mi = 59, .S = 59},  // top bit of the year set
      {.Y = 2024, .Mo = 2, .D = 29, .H = 12, .Mi = 30, .S = 1},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(testing::Message() << c.Y << "-" << c.Mo << "-" << c.D << " " << c.H << ":" << c.Mi << ":"
                                    << c.S);
    const int32_t packed = DateTimeToFileDate(Local(c.Y, c.Mo, c.D, c.H, c.Mi, c.S));
    EXPECT_EQ(packed, Packed(c.Y, c.Mo, c.D, c.H, c.Mi, c.S));
    // Two-second resolution: odd seconds come back one lower.
    EXPECT_EQ(FileDateToDateTime(packed), Local(c.Y, c.Mo, c.D, c.H, c.Mi, c.S / 2 * 2));
  }
  // A year before 1980 has no packed form and gives 0.
  EXPECT_EQ(DateTimeToFileDate(Local(1979, 12, 31, 23, 59, 58)), 0);
  EXPECT_EQ(FileDateToDateTime(0), -1);  // month 0
  // Month 13 and hour 24 fit into their bits, yet must be refused rather than carried over into
  // the next year or day.
  EXPECT_EQ(FileDateToDateTime(Packed(2000, 13, 1, 0, 0, 0)), -1);
  EXPECT_EQ(FileDateToDateTime(Packed(2000, 1, 1, 24, 0, 0)), -1);
}

TEST(FileDates, FileAgeAndFileSetDate) {
  test::TTempFolder dir;
  ASSERT_TRUE(WriteFileBytes(dir / "Unit.pas", "x"));
  const int32_t when = Packed(2020, 6, 15, 10, 20, 30);
  // The name is given in another case than the file was written with, so the lookup has to resolve
  // it.
  ASSERT_TRUE(FileSetDate(dir / "unit.PAS", when));
  EXPECT_EQ(FileAge(dir / "UNIT.pas"), when);
  EXPECT_EQ(FileAge(dir / "missing.pas"), -1);
  // A folder has no age, just as a missing file or an empty name has none.
  EXPECT_EQ(FileAge(dir.Path()), -1);
  EXPECT_EQ(FileAge(""), -1);
  EXPECT_FALSE(FileSetDate(dir / "missing.pas", when));
  // 0 is not a date, so it is refused although the file exists.
  EXPECT_FALSE(FileSetDate(dir / "Unit.pas", 0));
  // A file written now is younger than the date set before.
  ASSERT_TRUE(WriteFileBytes(dir / "Other.pas", "y"));
  EXPECT_GT(FileAge(dir / "other.pas"), when);
}
