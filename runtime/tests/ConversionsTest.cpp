// Unit Conversions of bin/Uses/P18: IntToStr's texts, built by tallix for P18F4520 into one
// program and run in our simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tests/BusProgram.h"
#include "tests/support/DisplayBus.h"

namespace vel::testing {
namespace {

// Each text at $300 + 8 * its index.
constexpr std::string_view IntToStrCalls = R"(program IntToStrCalls;
var
  t0 : string[7]; absolute $300;
  t1 : string[7]; absolute $308;
  t2 : string[7]; absolute $310;
  t3 : string[7]; absolute $318;
  t4 : string[7]; absolute $320;
  t5 : string[7]; absolute $328;
begin
  IntToStr(0, t0);
  IntToStr(7, t1);
  IntToStr(-7, t2);
  IntToStr(100, t3);
  IntToStr(32767, t4);
  IntToStr(-32768, t5);
end.
)";

// Six characters, right-aligned, a minus before a negative number; zero-terminated.
TEST(Conversions, IntToStrRightAlignsInSixCharacters) {
  TScratchFolder folder;
  folder.Write("IntToStrCalls.vrsc", std::string(IntToStrCalls));
  const TTallixRun built =
      RunTallix({"-P" + kBusDevice, "-DBG", "-SP" + folder.Path(), "IntToStrCalls.vrsc", "Conversions.vlb"},
                folder.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  TDisplayBusRecorder recorder(kBusDevice, TBusPins{});
  ASSERT_EQ(recorder.Run(folder.Path() + "IntToStrCalls.dbg", 200'000).Error, "");
  std::vector<std::string> texts;
  for (int32_t at = 0x300; at < 0x330; at += 8) {
    std::string text;
    for (int32_t i = 0; i < 7; ++i) text += static_cast<char>(recorder.Ram(at + i));
    texts.push_back(text);
  }
  using namespace std::string_literals;
  EXPECT_EQ(texts, (std::vector<std::string>{"     0\0"s, "     7\0"s, "    -7\0"s, "   100\0"s, " 32767\0"s,
                                             "-32768\0"s}));
}

}  // namespace
}  // namespace vel::testing
