#include "ide/debugger/WatchClock.h"

#include <gtest/gtest.h>

namespace vel::ide {
namespace {

// At 8 MHz an instruction cycle takes half a microsecond; the unit changes above 1000 us and
// above 10000000 us.
TEST(WatchClock, TimesAtEightMegahertz) {
  struct TCase {
    int64_t Cycles;
    const char* Count;
    const char* Time;
  };
  constexpr TCase cases[] = {
      {0, "0", "0.00 us"},
      {2, "2", "1.00 us"},
      {2000, "2,000", "1000.00 us"},
      {4000, "4,000", "2.00 ms"},
      {20000000, "20,000,000", "10000.00 ms"},
      {40000000, "40,000,000", "20.00 s"},
  };
  TWatchClock clock;
  clock.Initialize();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cycles);
    EXPECT_EQ(TWatchClock::CountText(c.Cycles), c.Count);
    EXPECT_EQ(clock.TimeText(c.Cycles), c.Time);
  }
}

// The stopwatch counts from the last reset, the delta from the last halt.
TEST(WatchClock, ResetToZeroAndDeltaCountFromTheirMarks) {
  TWatchClock clock;
  clock.Initialize();
  TWatchClockTexts texts = clock.Refresh(1000, true);
  EXPECT_EQ(texts.DeltaCycles, "1,000");
  clock.ResetToZero(1000);
  texts = clock.Refresh(1000, false);
  EXPECT_EQ(texts.CurrentCycles, "1,000");
  EXPECT_EQ(texts.StopwatchCycles, "0");
  EXPECT_EQ(texts.StopwatchTime, "0.00 us");
  EXPECT_EQ(texts.DeltaCycles, "0");
  texts = clock.Refresh(1500, true);
  EXPECT_EQ(texts.StopwatchCycles, "500");
  EXPECT_EQ(texts.DeltaCycles, "500");
  EXPECT_EQ(texts.Clock, "8");
}

// Before the first halt of a session the delta keeps counting from the start.
TEST(WatchClock, DeltaWaitsForTheFirstHalt) {
  TWatchClock clock;
  clock.Initialize();
  EXPECT_EQ(clock.Refresh(300, false).DeltaCycles, "300");
  EXPECT_EQ(clock.Refresh(400, false).DeltaCycles, "400");
}

// A clock text that is no number keeps the clock; a new clock changes the times only.
TEST(WatchClock, ClockTextChangesTimesNotCounts) {
  TWatchClock clock;
  clock.Initialize();
  for (const char* text : {"abc", "", "4,5", "0", "-8"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(clock.SetClockText(text));
    EXPECT_EQ(clock.Clock(), 8.0);
  }
  EXPECT_EQ(TWatchClock::InvalidClockMessage("abc"), "abc is not a valid floating point value.");
  EXPECT_TRUE(clock.SetClockText("4.5"));
  EXPECT_EQ(clock.ClockText(), "4.5");
  const TWatchClockTexts texts = clock.Refresh(9, false);
  EXPECT_EQ(texts.CurrentCycles, "9");
  EXPECT_EQ(texts.CurrentTime, "8.00 us");
  EXPECT_EQ(texts.Clock, "4.5");
}

// A clock typed after a halt shows the same delta, timed at the new clock.
TEST(WatchClock, ANewClockKeepsTheDelta) {
  TWatchClock clock;
  clock.Initialize();
  clock.Refresh(1000, true);
  EXPECT_EQ(clock.Refresh(1500, true).DeltaCycles, "500");
  ASSERT_TRUE(clock.SetClockText("4"));
  const TWatchClockTexts texts = clock.Texts(1500);
  EXPECT_EQ(texts.DeltaCycles, "500");
  EXPECT_EQ(texts.DeltaTime, "500.00 us");
  EXPECT_EQ(texts.StopwatchCycles, "1,500");
}

}  // namespace
}  // namespace vel::ide
