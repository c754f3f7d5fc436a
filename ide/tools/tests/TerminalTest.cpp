// The terminal's receive pipeline and send path over a port in memory.
#include "ide/tools/Terminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ide/tools/tests/FakeSerialPort.h"
#include "ide/tools/tests/FileText.h"

namespace vel::ide {
namespace {

namespace fs = std::filesystem;

// Bytes go straight into `ProcessReceived` and texts into `SendText`, and the tests compare the
// lines kept for the view, the log file and what the fake port recorded. No window or event loop
// takes part, so each effect can be checked right after the call. The fixture opens the port
// first, because a closed one neither takes nor sends bytes. Its clock returns `Second`, so a test
// moves time by setting that field, and log messages are collected in `Messages`. The table tests
// build a new port and terminal for each case, so no open line or option carries over.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Port.Open({});
    Terminal.Clock = [this] { return Second; };
    Terminal.Log().AddMessage = [this](const std::string& text) { Messages.push_back(text); };
    Folder = fs::temp_directory_path() /
             ("terminal-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // Declared before the terminal, which refers to it and so must be destroyed first.
  TFakeSerialPort Port;
  TTerminal Terminal{Port};
  // Counted in seconds from midnight: 3600 gives the stamp 01:00:00.
  int Second = 3600;
  std::vector<std::string> Messages;
  fs::path Folder;
};

TEST_F(TerminalTest, ReceivedBytesBecomeLinesAndLogLinesByTheNewLineMode) {
  struct TCase {
    const char* Name;
    TNewLineMode Mode;
    std::string Bytes;
    std::vector<std::string> Lines;
    std::string Log;  // after Stop Logging
  };
  // In CR mode each CR ends a line, so "AB", CR, "C", CR gives two lines and an empty open one.
  // The NUL case passes its length, as the literal would otherwise end at the NUL, and expects
  // that byte to be dropped from both view and log.
  const std::vector<TCase> cases = {
      // The empty line the first byte opens is logged; C waits until logging stops.
      {"CR+LF", TNewLineMode::CrLf, "AB\r\nC", {"AB\r", "C"}, "\r\nAB\r\nC"},
      {"LF", TNewLineMode::Lf, "AB\r\n", {"AB\r\r", ""}, "\r\nAB\r\r\r\n"},
      {"CR", TNewLineMode::Cr, "AB\rC\r", {"AB", "C", ""}, "\r\nAB\r\nC\r\n"},
      // A lone LF in CR+LF mode stays in the line; a CR after the first one is single.
      {"CR+LF lone LF", TNewLineMode::CrLf, "A\nB\rC\r", {"A\nB\r\rC\r"}, "\r\nA\nB\rC\r"},
      {"NUL", TNewLineMode::CrLf, std::string("A\0B", 3), {"AB"}, "\r\nAB"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSerialPort port;
    port.Open({});
    TTerminal terminal(port);
    terminal.Options.NewLine = c.Mode;
    const fs::path log = Folder / "log.txt";
    ASSERT_TRUE(terminal.Log().Start(log.string(), false));
    terminal.ProcessReceived(c.Bytes);
    // The view already has the unfinished line here, while the log gets it only from `Stop` below.
    EXPECT_EQ(terminal.ReceiveLines().Lines(), c.Lines);
    terminal.Log().Stop();
    EXPECT_EQ(testing::FileText(log), c.Log);
  }
}

TEST_F(TerminalTest, FormatsShowEachByteAndTheCrLfPairDropsItsCr) {
  struct TCase {
    TDataFormat Format;
    std::vector<std::string> Lines;
  };
  // Of the four bytes, A is shown as a number, CR LF only starts a new line, and NUL is shown as
  // zero, although the text format drops it.
  const std::vector<TCase> cases = {
      {TDataFormat::Hex, {"0x41 ", "0x00 "}},
      {TDataFormat::Dec, {"065 ", "000 "}},
      {TDataFormat::Bin, {"0b01000001 ", "0b00000000 "}},
  };
  for (const TCase& c : cases) {
    TFakeSerialPort port;
    port.Open({});
    TTerminal terminal(port);
    terminal.Options.Format = c.Format;
    terminal.ProcessReceived(std::string("A\r\n\0", 4));
    EXPECT_EQ(terminal.ReceiveLines().Lines(), c.Lines);
  }
}

TEST_F(TerminalTest, ANewSecondStartsAStampedLineInTheViewAndTheLog) {
  Terminal.Options.AddTimeReceive = true;
  const fs::path log = Folder / "log.txt";
  ASSERT_TRUE(Terminal.Log().Start(log.string(), false));
  Terminal.ProcessReceived("AB");
  // No line end arrives between the two calls; the change of second alone closes "AB" and opens a
  // new stamped line.
  Second = 3601;
  Terminal.ProcessReceived("C");
  EXPECT_EQ(Terminal.ReceiveLines().Lines(), (std::vector<std::string>{"01:00:00 AB", "01:00:01 C"}));
  Terminal.Log().Stop();
  EXPECT_EQ(testing::FileText(log), "\r\n01:00:00 AB\r\n01:00:01 C");
}

TEST_F(TerminalTest, NothingIsReceivedWhileThePortIsClosed) {
  // The bytes are handed to the terminal directly, so it is the terminal itself that has to drop
  // them.
  Port.Close();
  Terminal.ProcessReceived("AB");
  EXPECT_TRUE(Terminal.ReceiveLines().Empty());
}

TEST_F(TerminalTest, SendTextWritesCodesAndNewLineAndShowsTheStampOnly) {
  struct TCase {
    const char* Text;
    TTerminalOptions Options;
    std::string Written;
    std::vector<std::string> Lines;
  };
  // In the first case "#41" becomes the letter A, "#4G" stays because G is no hex digit, and the
  // last "#" stays because nothing follows it. The stamp appears in the expected lines but not in
  // the written bytes.
  const std::vector<TCase> cases = {
      {"A#41#4G#", {.SupportAscii = true}, "AA#4G#", {"AA#4G#"}},
      {"#", {.SupportAscii = true}, "#", {"#"}},
      {"#4", {.SupportAscii = true}, "#4", {"#4"}},
      {"A#41", {}, "A#41", {"A#41"}},
      {"Hi", {.NewLine = TNewLineMode::CrLf, .AppendNewLine = true}, "Hi\r\n", {"Hi", ""}},
      {"Hi", {.NewLine = TNewLineMode::Lf, .AppendNewLine = true}, "Hi\n", {"Hi", ""}},
      {"Hi", {.NewLine = TNewLineMode::Cr, .AppendNewLine = true}, "Hi\r", {"Hi", ""}},
      {"Hi", {.AddTimeSend = true, .AppendNewLine = true}, "Hi\r\n", {"01:00:00 Hi", ""}},
      {"Hi", {.AddTimeSend = true}, "Hi", {"\r\r\n01:00:00 Hi"}},
      {"A", {.Format = TDataFormat::Hex}, "A", {"0x41 "}},
      {"", {}, "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TFakeSerialPort port;
    port.Open({});
    TTerminal terminal(port);
    terminal.Clock = [] { return 3600; };
    terminal.Options = c.Options;
    EXPECT_EQ(terminal.SendText(c.Text), "");
    EXPECT_EQ(port.Written, c.Written);
    // Text, converted codes and line end go out in a single write; an empty text causes none.
    EXPECT_EQ(port.Writes, c.Written.empty() ? 0 : 1);
    EXPECT_EQ(terminal.SendLines().Lines(), c.Lines);
  }
}

TEST_F(TerminalTest, HardwareFlowWithoutCtsOrAClosedPortSendsNothing) {
  Terminal.Options.HardwareFlow = true;
  // Holding a text back is no error: the result is empty, just as after a successful send, and the
  // view gets no line either.
  EXPECT_EQ(Terminal.SendText("Hi"), "");
  EXPECT_EQ(Port.Written, "");
  EXPECT_TRUE(Terminal.SendLines().Empty());
  Terminal.Cts = true;
  Terminal.SendText("Hi");
  EXPECT_EQ(Port.Written, "Hi");
  Port.Close();
  Terminal.SendText("Ho");
  EXPECT_EQ(Port.Written, "Hi");
}

TEST_F(TerminalTest, AStreamCollectsTheBytesInsteadOfThePort) {
  Terminal.Options.AppendNewLine = true;
  std::string stream;
  // The port is open, yet it sees no write. The second call appends to the stream and keeps what
  // the first one put there.
  Terminal.SendText("a", &stream);
  Terminal.SendText("b", &stream);
  EXPECT_EQ(stream, "a\r\nb\r\n");
  EXPECT_EQ(Port.Writes, 0);
}

TEST(TerminalText, TypingSendsOnlyWhatWasAdded) {
  struct TCase {
    const char* Before;
    const char* After;
    const char* Sent;
  };
  // What is sent matches the part of the new text between the start and the end it shares with the
  // old one. From "abcd" to "aXYd" these are "a" and "d", which leaves "XY". From "aa" to "aaa"
  // the shared parts must not overlap, which leaves one "a". A mere deletion leaves nothing.
  const std::vector<TCase> cases = {
      {"", "abc", "abc"},  {"ab", "abc", "c"}, {"abc", "xabc", "x"}, {"abc", "ab", ""},      {"abc", "", ""},
      {"abc", "aXc", "X"}, {"abc", "abc", ""}, {"aa", "aaa", "a"},   {"abcd", "aXYd", "XY"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TypingDelta(c.Before, c.After), c.Sent) << c.Before << " -> " << c.After;
}

TEST_F(TerminalTest, ALogThatCannotBeOpenedOrWrittenStopsWithAMessage) {
  // The parent folder does not exist, and starting a log does not create it.
  EXPECT_FALSE(Terminal.Log().Start((Folder / "missing" / "log.txt").string(), true));
  EXPECT_FALSE(Terminal.Log().Active());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0],
            "Log file " + (Folder / "missing" / "log.txt").string() + " cannot be opened/created.");
  // The device that fails each write for lack of space is not found on every system; without it
  // the test ends here.
  if (!fs::exists("/dev/full")) return;
  int stopped = 0;
  Terminal.Log().OnStopped = [&] { ++stopped; };
  ASSERT_TRUE(Terminal.Log().Start("/dev/full", true));
  // Three lines are due for the log, but the first failure switches it off, so there is one
  // callback and one message.
  Terminal.ProcessReceived("A\r\nB\r\nC\r\n");
  EXPECT_FALSE(Terminal.Log().Active());
  EXPECT_EQ(stopped, 1);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], "Log file /dev/full cannot be written: logging stopped.");
  // Reception goes on without the log: three lines and the empty open one.
  EXPECT_EQ(Terminal.ReceiveLines().Lines().size(), 4u);
}

TEST_F(TerminalTest, AnExistingLogIsAppendedToOrEmptied) {
  const fs::path log = Folder / "log.txt";
  std::ofstream(log, std::ios::binary) << "old";
  ASSERT_TRUE(Terminal.Log().Start(log.string(), true));
  // Text that waits to be written; `Stop` puts it directly after the old content, without a line
  // end.
  Terminal.Log().Pending = "x";
  Terminal.Log().Stop();
  EXPECT_EQ(testing::FileText(log), "oldx");
  EXPECT_EQ(Messages.back(), "Log file " + log.string() + " closed.");
  // With false the file is emptied as soon as logging starts, even if nothing is ever logged.
  ASSERT_TRUE(Terminal.Log().Start(log.string(), false));
  Terminal.Log().Stop();
  EXPECT_EQ(testing::FileText(log), "");
  // A name passes if the file exists or could be created in an existing folder; a folder itself or
  // a missing parent does not.
  EXPECT_TRUE(CheckLogFileName(log.string()));
  EXPECT_TRUE(CheckLogFileName((Folder / "new.log").string()));
  EXPECT_FALSE(CheckLogFileName(Folder.string()));
  EXPECT_FALSE(CheckLogFileName((Folder / "missing" / "new.log").string()));
}

TEST(TerminalLines, AnUpdateHandsOverTheNewLinesAndKeepsTheLastForChanges) {
  TTerminalLines lines;
  lines.Add("a");
  lines.Add("b");
  // Nothing was handed over before, so there is no last line to replace. "b" stays in the object,
  // because it may still grow.
  TTerminalLines::TUpdate first = lines.TakeUpdate();
  EXPECT_FALSE(first.ReplaceLast);
  EXPECT_EQ(first.Lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(lines.Changed());
  // "b" is already with the receiver, so its longer form "bc" must replace it there, and "d"
  // follows as a new line.
  lines.AppendToLast("c");
  lines.Add("d");
  TTerminalLines::TUpdate second = lines.TakeUpdate();
  EXPECT_TRUE(second.ReplaceLast);
  EXPECT_EQ(second.Lines, (std::vector<std::string>{"bc", "d"}));
  // Lines that can no longer change are dropped once handed over, so only the last one is kept.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"d"}));
}

}  // namespace
}  // namespace vel::ide
