/*
 * Checks the way from raw compiler output to numbered messages. The splitter collects chunks and
 * hands over a record at each 0xFF byte; SplitCompilerLine cuts a record into fields;
 * ParseCompilerRecord turns these into a message whose kind follows from its number. Most tests
 * run tables of input and expected results, with the case named in the failure output.
 */
#include "ide/build/CompilerMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::ide {
namespace {

struct TRecordCase {
  std::string Record;
  int32_t Number, Line, Column;
  TMessageKind Kind;
  std::string FileName, Text;
};

TEST(CompilerMessagesTest, RecordsParseIntoNumberedMessagesByBand) {
  // The table covers the exceptions to plain field copying. Number 1002 with a text starting
  // "Warning:" gains 500 and becomes the warning 1502, but lower-case "warning:" leaves it a hint.
  // 102 is an error inside the diagnostics band. A negative column, as in 1/-3, reads as 0. A
  // record without leading digits still gives a message, with number 0. Blanks and line breaks
  // around the record are trimmed, and a field after the text does not join it.
  const std::vector<TRecordCase> cases{
      {"324\t12/5\tA.vrsc\tUndeclared identifier", 324, 12, 5, TMessageKind::Error, "A.vrsc",
       "Undeclared identifier"},
      {"1002\t3/1\tA.vrsc\tWarning: variable unused", 1502, 3, 1, TMessageKind::Warning, "A.vrsc",
       "Warning: variable unused"},
      {"1002\t3/1\tA.vrsc\twarning: lower case stays a hint", 1002, 3, 1, TMessageKind::Hint, "A.vrsc",
       "warning: lower case stays a hint"},
      // An empty file field cannot be told apart: the text fills both.
      {"1501\t0\t\tSpecified search path does not exist: '/x'", 1501, 0, 0, TMessageKind::Warning,
       "Specified search path does not exist: '/x'", "Specified search path does not exist: '/x'"},
      {"102\t \tP.vrprj\tFinished (with errors): 01 Jan 2026, 10:00:00", 102, 0, 0, TMessageKind::Error,
       "P.vrprj", "Finished (with errors): 01 Jan 2026, 10:00:00"},
      {"103\t \tP.vrprj\tFinished successfully", 103, 0, 0, TMessageKind::Diagnostics, "P.vrprj",
       "Finished successfully"},
      {"139\t0/0\t \tAll files Compiled in 20 ms", 139, 0, 0, TMessageKind::Diagnostics, " ",
       "All files Compiled in 20 ms"},
      {"  \r 133\t0/0\tB.vrsc\tCompilation Started \n", 133, 0, 0, TMessageKind::Diagnostics, "B.vrsc",
       "Compilation Started"},
      {"155        0/0        x.vrsc\tRAM", 155, 0, 0, TMessageKind::Diagnostics, "x.vrsc", "RAM"},
      {"2000\t1/-3\tf\tbeyond the bands", 2000, 1, 0, TMessageKind::None, "f", "beyond the bands"},
      {"-4\t1\tf\tnegative", -4, 1, 0, TMessageKind::None, "f", "negative"},
      {"no digits\there", 0, 0, 0, TMessageKind::None, "", ""},
      {"360\t0\tBlink.vrsc\tUnresolved '?fake_x' \xE9\xFE", 360, 0, 0, TMessageKind::Error, "Blink.vrsc",
       "Unresolved '?fake_x' \xE9\xFE"},
      {"1\t0\t \ttallix -MSF \"a b.vrsc\"\textra\tignored", 1, 0, 0, TMessageKind::None, " ",
       "tallix -MSF \"a b.vrsc\""},
  };
  for (const TRecordCase& c : cases) {
    SCOPED_TRACE(c.Record);
    TIdeMessage m;
    // ASSERT leaves the whole test at the first record that fails to parse, because the message's
    // fields would mean nothing.
    ASSERT_TRUE(ParseCompilerRecord(c.Record, m));
    EXPECT_EQ(m.Number, c.Number);
    EXPECT_EQ(m.Line, c.Line);
    EXPECT_EQ(m.Column, c.Column);
    EXPECT_EQ(m.Kind, c.Kind);
    EXPECT_EQ(m.FileName, c.FileName);
    EXPECT_EQ(m.Text, c.Text);
  }
}

TEST(CompilerMessagesTest, BlankRecordsGiveNoMessage) {
  for (std::string record : {"", "   ", "\r\n\t "}) {
    TIdeMessage m;
    EXPECT_FALSE(ParseCompilerRecord(record, m)) << record;
  }
}

TEST(CompilerMessagesTest, RunsOfEightBlanksBecomeTabsFromTheLeft) {
  // Nine blanks are a tab and a blank; sixteen are two tabs and collapse like any run of tabs.
  const TRecordFields nine = SplitCompilerLine("7         a\tb");
  EXPECT_EQ(nine.Number, "7");
  // The ninth blank stays in the field: splitting does not trim.
  EXPECT_EQ(nine.Position, " a");
  EXPECT_EQ(nine.FileName, "b");
  // After the collapse x follows 1 directly as the file name. The sixth field, w, does not end up
  // in Extra.
  const TRecordFields sixteen = SplitCompilerLine("7\t1                x\ty\tz\tw");
  EXPECT_EQ(sixteen.Position, "1");
  EXPECT_EQ(sixteen.FileName, "x");
  EXPECT_EQ(sixteen.Text, "y");
  EXPECT_EQ(sixteen.Extra, "z");
}

TEST(CompilerMessagesTest, LeadingIntegersReadAsFarAsTheyGo) {
  // Reading skips leading blanks, takes a sign and a $ or 0x prefix for hexadecimal, and stops at
  // the first character that does not fit: "$1F" is 16 + 15 = 31 and "12abc" is 12. Nothing
  // readable gives 0, and values beyond 32 bits stop at the nearest limit.
  const std::vector<std::pair<std::string, int32_t>> cases{
      {"12 ", 12},
      {" -5", -5},
      {"+7", 7},
      {"$1F", 31},
      {"0x10", 16},
      {"0xg", 0},
      {"12abc", 12},
      {"", 0},
      {"x1", 0},
      {"-", 0},
      {"0", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadLeadingInteger(text), value) << text;
}

TEST(CompilerMessagesTest, BandsGiveKindsAndOnlyErrorsCount) {
  struct TBandCase {
    int32_t Number;
    TMessageKind Kind;
    bool Counted;
  };
  // Pairs such as 299/300 and 999/1000 pin the band edges. 102 has the error kind but is not
  // counted, so kind and count must be tested separately.
  const std::vector<TBandCase> cases{
      {99, TMessageKind::None, false},      {100, TMessageKind::Diagnostics, false},
      {102, TMessageKind::Error, false},    {299, TMessageKind::Diagnostics, false},
      {300, TMessageKind::Error, true},     {999, TMessageKind::Error, true},
      {1000, TMessageKind::Hint, false},    {1499, TMessageKind::Hint, false},
      {1500, TMessageKind::Warning, false}, {1999, TMessageKind::Warning, false},
      {2000, TMessageKind::None, false},    {0, TMessageKind::None, false},
  };
  for (const TBandCase& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(MessageKindOf(c.Number), c.Kind);
    EXPECT_EQ(IsCountedError(c.Number), c.Counted);
  }
}

// Pending is what the splitter still holds after the last chunk, with no 0xFF seen behind it.
struct TSplitCase {
  std::string Name;
  std::vector<std::string> Chunks;
  std::vector<std::string> Records;  // handed over by Feed
  std::string Pending;
};

TEST(CompilerMessagesTest, OutputSplitsIntoRecordsOnlyAtFF) {
  // CR and LF each become one blank, so a line break after 0xFF leaves two blanks at the start of
  // the next record, or pending if nothing follows. The zero-byte string needs its length of 10,
  // or the constructor would stop at the zero; "b" and the 0xFF behind it are dropped, and "c"
  // from the next chunk joins "a" to give "ac".
  const std::vector<TSplitCase> cases{
      {"record across reads", {"324\t12/5\tA.vrsc\tbad", "\xFF\r\n"}, {"324\t12/5\tA.vrsc\tbad"}, "  "},
      {"line breaks become blanks", {"1\t0\tf\ta\r\nb\xFF"}, {"1\t0\tf\ta  b"}, ""},
      {"question marks stay in texts",
       {"1010\t1/1\tA.vrsc\tunknown '?fake_1' ?", "? more\xFF\r\n133\t0/0\tx\tok\xFF"},
       {"1010\t1/1\tA.vrsc\tunknown '?fake_1' ?? more", "  133\t0/0\tx\tok"},
       ""},
      {"8-bit bytes pass", {"5\t1\tf\t\xE4\xF6\xFC\xFE", "\xFF"}, {"5\t1\tf\t\xE4\xF6\xFC\xFE"}, ""},
      {"a zero byte ends the chunk", {std::string("1\t0\tf\ta\0b\xFF", 10), "c\xFF"}, {"1\t0\tf\tac"}, ""},
      {"no separator yet", {"139\t0/0\t \tAll files"}, {}, "139\t0/0\t \tAll files"},
  };
  for (const TSplitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> records;
    TCompilerOutputSplitter splitter([&](const std::string& r) { records.push_back(r); });
    for (const std::string& chunk : c.Chunks) splitter.Feed(chunk);
    EXPECT_EQ(records, c.Records);
    EXPECT_EQ(splitter.Pending(), c.Pending);
  }
}

TEST(CompilerMessagesTest, FlushHandsOverTheRestOnce) {
  std::vector<std::string> records;
  TCompilerOutputSplitter splitter([&](const std::string& r) { records.push_back(r); });
  splitter.Feed("139\t0/0\t \tAll files Compiled");
  splitter.Flush();
  splitter.Flush();
  EXPECT_EQ(records, std::vector<std::string>{"139\t0/0\t \tAll files Compiled"});
  splitter.Feed("half");
  // Clear drops the unfinished record, so the Flush after it hands over nothing and the count
  // stays at 1.
  splitter.Clear();
  splitter.Flush();
  EXPECT_EQ(records.size(), 1U);
}

}  // namespace
}  // namespace vel::ide
