// The programs of tests/programs, built by tallix for each of their devices and run in gpsim,
// hold their expected values at the end of main.
#include <gtest/gtest.h>

#include <regex>

#include "tests/programs/ProgramSimulator.h"
#include "tests/programs/ProgramSuite.h"
#include "tests/support/GpsimRun.h"
#include "tests/support/TallixRun.h"

namespace vel::testing {
namespace {

// Data memory as gpsim dumps it: banks of 128 bytes on every family.
constexpr int kDumpSize = 0x1000;

// gpsim's address of a data address: enhanced PIC16 linear memory (80 bytes a bank from 0x2000)
// becomes the banked address.
int32_t DumpAddress(int32_t address) {
  if (address < 0x2000) return address;
  const int32_t n = address - 0x2000;
  return n / 80 * 0x80 + 0x20 + n % 80;
}

class ProgramsInGpsim : public ::testing::TestWithParam<TProgramCase> {};

TEST_P(ProgramsInGpsim, HoldTheExpectedValues) {
  const std::string& device = GetParam().Device;
  const TProgramSpec spec = ReadProgramSpec(GetParam().Program);
  ASSERT_TRUE(spec.Error.empty()) << spec.Error;
  if (spec.GpsimFaults.contains(device)) GTEST_SKIP() << "gpsim fault: " << spec.GpsimFaults.at(device);
  TScratchFolder folder;
  const TBuiltProgram built = BuildProgram(spec, device, folder.Path());
  ASSERT_TRUE(built.Error.empty()) << built.Error;
  SwitchWatchdogOff(built.HexFile, device);
  const std::string commands = "break e " + std::to_string(built.EndAddress) + "\nbreak c " +
                               std::to_string(spec.Cycles) + "\nrun\npc\ndump\n";
  const TGpsimRun run = RunGpsim(built.HexFile, device, commands, folder.Path());
  ASSERT_TRUE(run.Error.empty()) << run.Error;
  std::smatch pc;
  const bool stopped = std::regex_search(run.Output, pc, std::regex(R"(pc = 0x([0-9A-Fa-f]+))"));
  ASSERT_TRUE(stopped && std::stoll(pc[1].str(), nullptr, 16) == built.EndAddress)
      << "did not finish within " << spec.Cycles << " cycles (PC " << (stopped ? pc[0].str() : "?") << ")\n"
      << run.Output.substr(0, run.Output.find("pc = "));
  const std::vector<int> ram = ParseGpsimDump(run.Output, kDumpSize);
  const TGlobals globals = TProgramSimulator(device, built.DebugFile).Globals();
  const std::string failures = CheckValues(spec, globals, [&ram](int32_t a) {
    const int32_t at = DumpAddress(a);
    return at >= 0 && at < kDumpSize ? ram[static_cast<std::size_t>(at)] : -1;
  });
  EXPECT_TRUE(failures.empty()) << failures;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramsInGpsim, ::testing::ValuesIn(AllProgramCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vel::testing
