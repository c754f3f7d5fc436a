// The programs of tests/programs, built by tallix for each of their devices and run in gpsim,
// hold their expected values at the end of main at each optimisation level, built by the plain
// command line and by the IDE's.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/programs/ProgramSimulator.h"
#include "tests/programs/ProgramSuite.h"
#include "tests/support/GpsimRun.h"
#include "tests/support/TallixRun.h"
#include "tests/support/TextScan.h"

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

// Empty when the program ran in gpsim to the end of main and its globals hold the expected
// values, else what went wrong.
std::string RunInGpsim(const TProgramSpec& spec, const std::string& device, const TBuiltProgram& built) {
  SwitchWatchdogOff(built.HexFile, device);
  const std::string commands = "break e " + std::to_string(built.EndAddress) + "\nbreak c " +
                               std::to_string(spec.Cycles) + "\nrun\npc\ndump\n";
  const std::string folder = std::filesystem::path(built.HexFile).parent_path().string() + "/";
  const TGpsimRun run = RunGpsim(built.HexFile, device, commands, folder);
  if (!run.Error.empty()) return run.Error;
  const std::optional<int64_t> pc = NumberAfter(run.Output, "pc = 0x", 16);
  if (pc != built.EndAddress)
    return "did not finish within " + std::to_string(spec.Cycles) + " cycles (PC " +
           (pc ? std::to_string(*pc) : "?") + ")\n" + run.Output.substr(0, run.Output.find("pc = "));
  const std::vector<int> ram = ParseGpsimDump(run.Output, kDumpSize);
  const TGlobals globals = TProgramSimulator(device, built.DebugFile).Globals();
  return CheckValues(spec, globals, [&ram](int32_t a) {
    const int32_t at = DumpAddress(a);
    return at >= 0 && at < kDumpSize ? ram[static_cast<std::size_t>(at)] : -1;
  });
}

// Empty when every record of the HEX file is well formed (upper-case digits, CR LF, at most 16
// data bytes, a valid checksum) and the file ends with the end record.
std::string CheckHexRecords(const std::string& hexFile) {
  const std::string hex = ReadFileText(hexFile);
  if (!hex.ends_with(":00000001FF\r\n")) return "the HEX file does not end with the end record";
  std::size_t at = 0;
  for (int line = 1; at < hex.size(); ++line) {
    const std::size_t eol = hex.find("\r\n", at);
    if (eol == std::string::npos) return "line " + std::to_string(line) + " does not end with CR LF";
    const std::string record = hex.substr(at, eol - at);
    at = eol + 2;
    const bool digits = record.size() >= 11 && record.size() % 2 == 1 && record[0] == ':' &&
                        record.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
    if (!digits) return "line " + std::to_string(line) + " is not a record in upper-case digits";
    unsigned sum = 0;
    for (std::size_t i = 1; i < record.size(); i += 2) sum += std::stoul(record.substr(i, 2), nullptr, 16);
    const std::size_t count = std::stoul(record.substr(1, 2), nullptr, 16);
    if (count > 16 || record.size() != 11 + 2 * count || sum % 256 != 0)
      return "line " + std::to_string(line) + " has a wrong length or checksum: " + record;
  }
  return "";
}

// Empty when gpdasm decodes the HEX file, else what it printed.
std::string CheckDisassembly(const std::string& device, const std::string& hexFile) {
  const TTallixRun gpdasm = RunProgram("gpdasm", {"-p", GpsimProcessor(device), hexFile}, {}, {}, true);
  // gputils describes no device of the newer PIC18 kinds: nothing decodes those.
  if (gpdasm.Output.find("Didn't find any processor named") != std::string::npos) return "";
  const bool decoded =
      gpdasm.ExitCode == 0 && !gpdasm.Output.empty() && gpdasm.Output.find("rror") == std::string::npos;
  return decoded ? "" : "gpdasm: " + gpdasm.Output;
}

// Each level is a case of its own.
const std::vector<std::vector<int>> kGpsimLevels = {{0}, {1}, {2}, {3}, {4}, {5}, {6}};

class ProgramsInGpsim : public ::testing::TestWithParam<TProgramCase> {};

// The HEX file is well formed and gpdasm decodes it; run in gpsim, the program holds the expected
// values at the end of main.
TEST_P(ProgramsInGpsim, HaveWellFormedHexAndHoldTheExpectedValues) {
  const std::string& device = GetParam().Device;
  const TProgramSpec spec = ReadProgramSpec(GetParam().Program);
  ASSERT_TRUE(spec.Error.empty()) << spec.Error;
  const TProgramBuilds builds(spec, device, GetParam().Levels);
  ASSERT_TRUE(builds.Errors().empty()) << builds.Errors();
  for (const TBuiltProgram& built : builds.Builds()) {
    EXPECT_EQ(CheckHexRecords(built.HexFile), "") << "at " << BuildName(built);
    // gpdasm decodes the two ends of the plain builds; the levels between come from the same
    // generators, and gpsim runs every level.
    const bool end = built.Level == kNoOptimization || built.Level == kHighestOptimization;
    if (end && built.Line == TCommandLine::Plain) {
      EXPECT_EQ(CheckDisassembly(device, built.HexFile), "") << "at " << BuildName(built);
    }
  }
  if (spec.GpsimFaults.contains(device)) GTEST_SKIP() << "gpsim fault: " << spec.GpsimFaults.at(device);
  for (const TBuiltProgram* built : builds.Runs()) {
    const std::string failures = RunInGpsim(spec, device, *built);
    EXPECT_TRUE(failures.empty()) << "at " << BuildName(*built) << ":\n" << failures;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramsInGpsim, ::testing::ValuesIn(AllProgramCases(kGpsimLevels)),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace vel::testing
