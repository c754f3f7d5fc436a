/*
 * Checks the console records of the driver at two levels. The first test passes hand-built records
 * straight to the three formatters and compares whole lines, byte for byte. The fixture tests
 * raise messages through a real driver and its builder, catch the printed bytes in a string
 * through the console sink, and look at the error count and the error-printed flag, on which the
 * exit code depends.
 */
#include "compiler/driver/ConsoleMessages.h"

#include <gtest/gtest.h>

#include "compiler/driver/Builder.h"
#include "compiler/driver/TallixDriver.h"

namespace vel {
namespace {

TErrorStructure Record(int32_t number, TMessageKind kind, std::string file, std::string text,
                       int32_t line = 0, int32_t column = 0) {
  TErrorStructure r;
  r.Number = number;
  r.Kind = kind;
  r.FileName = std::move(file);
  r.Text = std::move(text);
  r.Line = line;
  r.Column = column;
  return r;
}

// The info form keeps the record's own number, while the short and long forms shift it by kind:
// error 65 becomes 365, hint 15 becomes 1015 and warning 142 becomes 1500. Information stays at
// 139.
TEST(ConsoleMessages, LineFormsAndOffsets) {
  struct TCase {
    std::string_view Name;
    TErrorStructure Record;
    std::string Info, Short, Long;
  };
  // Info and short lines end in a 0xFF byte before the line break, long lines in a doubled
  // carriage return. The short form drops the column, so 12/7 becomes 12. A kind outside the
  // enumeration keeps its number but is still worded as an error.
  const TCase cases[] = {
      {"information 139", Record(139, TMessageKind::Information, " ", "All files Compiled in 1250 ms"),
       "139\t0/0\t \tAll files Compiled in 1250 ms\xFF\r\n",
       "139\t0\t \tAll files Compiled in 1250 ms\xFF\r\n",
       "error[139]( , Line: 0, Column: 0): All files Compiled in 1250 ms\r\r\n"},
      {"driver error 65",
       Record(65, TMessageKind::Error, "", "device parameter missing (for example -PAT82...)"),
       "65\t0/0\t\tdevice parameter missing (for example -PAT82...)\xFF\r\n",
       "365\t0\t\tdevice parameter missing (for example -PAT82...)\xFF\r\n",
       "error[365](, Line: 0, Column: 0): device parameter missing (for example -PAT82...)\r\r\n"},
      {"driver warning 142", Record(142, TMessageKind::Warning, "", "Bad"), "142\t0/0\t\tBad\xFF\r\n",
       "1500\t0\t\tBad\xFF\r\n", "warning[1500](, Line: 0, Column: 0): Bad\r\r\n"},
      {"compiler error at a position", Record(304, TMessageKind::Error, "a.vrsc", "x", 12, 7),
       "304\t12/7\ta.vrsc\tx\xFF\r\n", "604\t12\ta.vrsc\tx\xFF\r\n",
       "error[604](a.vrsc, Line: 12, Column: 7): x\r\r\n"},
      {"hint", Record(15, TMessageKind::Hint, "u", "h"), "15\t0/0\tu\th\xFF\r\n", "1015\t0\tu\th\xFF\r\n",
       "hint[1015](u, Line: 0, Column: 0): h\r\r\n"},
      {"unknown kind", Record(7, static_cast<TMessageKind>(9), "", "t"), "7\t0/0\t\tt\xFF\r\n",
       "7\t0\t\tt\xFF\r\n", "error[7](, Line: 0, Column: 0): t\r\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FormatInfoRecord(c.Record), c.Info);
    EXPECT_EQ(FormatShortRecord(c.Record), c.Short);
    EXPECT_EQ(FormatLongRecord(c.Record), c.Long);
  }
}

class DriverMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsoleSink([this](std::string_view bytes) { Output += bytes; });
    // The flag outlives a single driver, so an error printed by an earlier test would otherwise
    // still be set here.
    ResetErrorRecordPrinted();
    Driver.CreateGlobalObjects();
    Driver.Builder = std::make_unique<Tbuilder>(Driver);
  }
  // The sink holds a pointer to this fixture and must be gone before Output is destroyed.
  void TearDown() override { SetConsoleSink({}); }

  TTallixDriver Driver;
  std::string Output;
};

// The count goes on past the print limit: of 120 errors 99 appear, yet ErrorCount reaches 120.
TEST_F(DriverMessages, ErrorsArePrintedUpToThe99thAndAllCounted) {
  for (int i = 1; i <= 120; ++i) Driver.Builder->Error(TDriverMessage::NoFiles, 0, "");
  EXPECT_EQ(Driver.ErrorCount, 120);
  std::size_t printed = 0;
  for (std::size_t at = Output.find("error[364]"); at != std::string::npos;
       at = Output.find("error[364]", at + 1))
    ++printed;
  EXPECT_EQ(printed, 99u);
  // A call beyond the limit returns 0, so its result does not tell that an error occurred.
  EXPECT_EQ(Driver.Builder->Error(TDriverMessage::NoFiles, 0, ""), 0);
}

TEST_F(DriverMessages, TextsAreFormattedWithTwoArguments) {
  Driver.Builder->Info(TDriverMessage::ProjectCompleted, 0, " ", "", "17");
  // This text has no place for the argument, so 123456 does not show up in the output.
  Driver.Builder->Info(TDriverMessage::CompilationStarted, 0, "/p/main.vrsc", "123456");
  Driver.Builder->ShortForm = true;
  Driver.Builder->Warning(TDriverMessage::SearchPathMissing, 0, " ", "/nowhere");
  EXPECT_EQ(Output,
            "141\t0/0\t \tProject '' completed: 17 ms\xFF\r\n"
            "133\t0/0\t/p/main.vrsc\tCompilation Started\xFF\r\n"
            "1501\t0\t \tSpecified search path does not exist: '/nowhere'\xFF\r\n");
  EXPECT_EQ(Driver.ErrorCount, 0);
}

// The exit code rests on whether an error record reached the console.
TEST_F(DriverMessages, OnlyErrorRecordsMarkTheRunFailed) {
  Driver.Builder->Info(TDriverMessage::Linked, 0, " ", "3");
  Driver.Builder->Warning(TDriverMessage::BadFosc, 0, "");
  auto hint = std::make_unique<TErrorStructure>();
  hint->Kind = TMessageKind::Hint;
  PrintInfo(std::move(hint));
  auto information = std::make_unique<TErrorStructure>();
  information->Kind = TMessageKind::Information;
  PrintLong(std::move(information));
  EXPECT_FALSE(ErrorRecordPrinted());
  PrintInfo(std::make_unique<TErrorStructure>());  // a compiler error arrives as Kind 0
  EXPECT_TRUE(ErrorRecordPrinted());
}

}  // namespace
}  // namespace vel
